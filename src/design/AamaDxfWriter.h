#pragma once
// The pattern-exchange DXF of the apparel industry (ASTM D6673, the AAMA form): each pattern a
// BLOCK named after the piece, inserted at its place on the layout, with its lines on numbered
// layers: 1 the cut line and the piece's text ("Piece Name: ...", "Quantity: ..."), 4 the
// notches, 7 the grain line, 8 internal lines (the mesh lines, when asked), 14 the sew line
// (when there is a seam allowance) and 15 annotation (the seams' ids). Millimetres, R12.
//
// The cut line is the true line: the file is an exchange of pattern shapes, and the machine
// that cuts them adds its own kerf (the layered pattern DXF, written for a cutter, carries it).

#include "design/PatternOutline.h"

#include <span>
#include <string>

inline constexpr const char* zvAamaCutLayer = "1";
inline constexpr const char* zvAamaNotchLayer = "4";
inline constexpr const char* zvAamaGrainLayer = "7";
inline constexpr const char* zvAamaInternalLayer = "8";
inline constexpr const char* zvAamaSewLayer = "14";
inline constexpr const char* zvAamaAnnotationLayer = "15";

/// The file's text. A pattern without a finish is written with its outline as the cut line.
/// `meshLines` writes the patterns' mesh lines as internal lines.
std::string AamaDxfText(std::span<const TzvPatternOutline> patterns, bool meshLines);
/// Writes the file atomically; false with a message naming the file.
bool WriteAamaDxf(const std::string& path, std::span<const TzvPatternOutline> patterns, bool meshLines,
                  std::string& error);
