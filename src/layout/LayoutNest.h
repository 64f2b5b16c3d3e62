#pragma once
// Nesting a layout's patterns on the material: each pattern's flat outline goes to the nesting
// engine, and the placements it returns become the patterns' placements. Sheets lie side by
// side along +X, a tenth of a sheet apart; the material's width runs along Y.
//
// The work has three steps so that a window can run the search between the other two and
// still leave the layout as it was (PrepareNest reads the layout, RunNest touches nothing of
// it, ApplyNest writes the placements):
//
//   LayoutNestJob job = PrepareNest(layout, options);
//   const NestResult result = RunNest(job, control);       // Stop: the best so far
//   if (!cancelled) report = ApplyNest(job, result);

#include <limits>
#include <string>
#include <vector>

#include "layout/NestEngine.h"

class LayoutAssemblytyp;
class LayoutPartyp;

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
  /// The material on the layout: every sheet whole, or the roll as far as it is used.
  std::vector<NestBox> Material;
};

/// The patterns of a layout taken for nesting: the parts and their outlines as engine items.
struct LayoutNestJob {
  LayoutNestOptions Options;
  std::vector<LayoutPartyp*> Parts;  // Parts[i] is placed by Items[i]
  std::vector<NestItem> Items;
};

/// Takes every pattern part of the layout that has a flat outline; the others stay put.
LayoutNestJob PrepareNest(LayoutAssemblytyp& layout, const LayoutNestOptions& options);
/// The search, until control.Stop says so or after `steps` piece moves. Throws
/// std::invalid_argument on material without room. Reads only the job.
NestResult RunNest(const LayoutNestJob& job, const NestControl& control,
                   std::uint64_t steps = std::numeric_limits<std::uint64_t>::max());
/// Places the job's parts as the result says (pieces that do not fit in a row after the
/// material). The layout's parts must still be those of the job.
LayoutNestReport ApplyNest(const LayoutNestJob& job, const NestResult& result);

/// The three steps at once.
LayoutNestReport NestLayout(LayoutAssemblytyp& layout, const LayoutNestOptions& options, const NestControl& control,
                            std::uint64_t steps = std::numeric_limits<std::uint64_t>::max());

class TzvCADStream;
/// Draws one sheet's outline, with its number when number > 0.
void DrawNestSheet(TzvCADStream& stream, const NestBox& sheet, int number);
/// Draws the material's outlines (NestLayout's report.Material), each sheet with its number.
void DrawNestMaterial(TzvCADStream& stream, const std::vector<NestBox>& material);
