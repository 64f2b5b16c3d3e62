#pragma once
// Pattern DXF: every pattern's border loops as closed polylines (or LINE entities) on the XY
// plane, in millimetres at true scale with the layout placement applied; optionally each
// pattern as a block with an INSERT. Layers: "OUTLINE" for borders, "MESH" for mesh lines.
// A pattern finished for production is written in layers instead: "CUT" the cutter's path,
// "SEW" the outline (when there is a seam allowance), "NOTCH", "GRAIN", "LABEL" and "TAB".
// Patterns nested on sheets are grouped in one block per sheet.

#include "design/PatternOutline.h"

#include <span>
#include <string>

struct TzvPatternDxfOptions {
  bool Polylines = true;  ///< "DXF_POLYLINES": false writes LINE entities
  bool Blocks = false;    ///< "DXF_BLOCKS": each pattern a block placed by an INSERT
  bool MeshLines = true;  ///< write the patterns' mesh lines (when they have any)

  /// The options from the settings "DXF_POLYLINES" and "DXF_BLOCKS".
  static TzvPatternDxfOptions FromSettings();
};

inline constexpr const char* zvOutlineLayer = "OUTLINE";
inline constexpr const char* zvMeshLayer = "MESH";
inline constexpr const char* zvCutLayer = "CUT";
inline constexpr const char* zvSewLayer = "SEW";
inline constexpr const char* zvNotchLayer = "NOTCH";
inline constexpr const char* zvGrainLayer = "GRAIN";
inline constexpr const char* zvLabelLayer = "LABEL";
inline constexpr const char* zvTabLayer = "TAB";

/// The block that holds the patterns of a nest's sheet (1-based): "SHEET-1", ..
inline std::string DxfSheetBlockName(int sheet) { return "SHEET-" + std::to_string(sheet); }

/// The file's text. Patterns with a Sheet go into their sheet's block, inserted at the origin.
/// `nonFinite` (optional) receives how many coordinates were not finite (written as 0).
std::string PatternDxfText(std::span<const TzvPatternOutline> patterns, const TzvPatternDxfOptions& options,
                           std::size_t* nonFinite = nullptr);
/// Writes the file atomically; false with a message naming the file.
bool WritePatternDxf(const std::string& path, std::span<const TzvPatternOutline> patterns,
                     const TzvPatternDxfOptions& options, std::string& error);
