#pragma once
// True-shape nesting: places copies of polygon items on a roll of fixed width (shortest used
// length) or on sheets of fixed size (fewest sheets, then shortest length on the last one).
// An anytime search: a bottom-left fill on no-fit regions gives the first layout, then the
// strip is shortened again and again and the overlap this makes is pushed out by a guided
// local search. Runs are repeatable: the same items, options, seed and step budget give the
// same layout.

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "layout/NestGeometry.h"

struct NestItem {
  NestPolygon Shape;
  int Copies = 1;
  /// Allowed turns in degrees; empty: any multiple of NestOptions::RotationStep.
  std::vector<double> Angles;
  /// Mirror images allowed as well.
  bool Mirror = false;
};

struct NestOptions {
  double Width = 0.0;        // fixed side of the roll or sheet, along Y
  double SheetLength = 0.0;  // along X; 0 for a roll
  double Spacing = 0.0;      // between pieces and from the material's edges
  double RotationStep = 90.0;
  std::uint64_t Seed = 1;
  std::uint64_t Steps = std::numeric_limits<std::uint64_t>::max();  // piece moves
};

/// One placed copy: the item's polygon turned by Angle about its origin (mirrored about the Y
/// axis first when Mirrored), then moved by (X, Y) on its sheet.
struct NestPlacement {
  int Item = 0;
  int Sheet = 0;
  double Angle = 0.0;
  bool Mirrored = false;
  double X = 0.0, Y = 0.0;
};

struct NestResult {
  std::vector<NestPlacement> Placements;
  /// One entry (the item) per copy that fits the material in no allowed orientation.
  std::vector<int> Unplaced;
  int Sheets = 0;
  double Length = 0.0;  // used along X on the roll or on the last sheet, edge spacing included
  double Utilisation = 0.0;  // item area over the material used
  std::uint64_t Steps = 0;
};

struct NestControl {
  /// Asked between steps: true ends the search (the best layout so far is returned).
  std::function<bool()> Stop;
  /// Called with every better layout found.
  std::function<void(const NestResult&)> Improved;
};

/// Throws std::invalid_argument on a width or spacing that leaves no room, or an item without
/// area.
NestResult Nest(const std::vector<NestItem>& items, const NestOptions& options,
                const NestControl& control = {});
