#pragma once
// Nesting a layout's patterns on the material: each pattern's flat outline goes to the nesting
// engine, and the placements it returns become the patterns' placements. Sheets lie side by
// side along +X, a tenth of a sheet apart; the material's width runs along Y.

#include <string>
#include <vector>

#include "layout/NestEngine.h"

class LayoutAssemblytyp;

/// "Nest Rotation": which turns a pattern may take.
enum class NestRotation { Free = 0, QuarterTurns = 1, GrainOnly = 2 };

struct LayoutNestOptions {
  double SheetWidth = 1500.0;  // across the material ("Sheet Width")
  double SheetHeight = 0.0;    // along it, 0 for a roll ("Sheet Height")
  double Spacing = 5.0;        // "Nest Spacing"
  NestRotation Rotation = NestRotation::QuarterTurns;
  /// From the settings "Sheet Width", "Sheet Height", "Nest Spacing" and "Nest Rotation".
  static LayoutNestOptions FromSettings();
};

struct LayoutNestReport {
  int Sheets = 0;
  double Utilisation = 0.0;
  double Length = 0.0;  // used on the roll or the last sheet
  /// Names of the patterns that fit the material in no allowed turn: they keep their shape and
  /// are set in a row after the last sheet.
  std::vector<std::string> Unplaced;
};

/// Nests every pattern part of the layout that has a flat outline. The search stops when
/// control.Stop says so (or after options' step budget); parts without an outline stay put.
/// Throws std::invalid_argument on material without room.
LayoutNestReport NestLayout(LayoutAssemblytyp& layout, const LayoutNestOptions& options, const NestControl& control,
                            std::uint64_t steps = std::numeric_limits<std::uint64_t>::max());
