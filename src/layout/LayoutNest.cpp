/*
 * Turns a layout's mesh patterns into nesting-engine items, runs the engine on the material size
 * from the options, and writes the returned placements back as the parts' transforms. PrepareNest
 * fills a job whose Parts and Items share indices. RunNest reads only that job. ApplyNest reaches
 * Parts through the result's item indices, so the layout's parts must not change between the
 * calls. Sheets are laid along X one pitch apart, pieces the engine could not place follow in a
 * row after the material, and the material outlines are reported for DrawNestMaterial.
 */
#include "layout/LayoutNest.h"

#include <algorithm>
#include <cmath>

#include "design/MeshPatternPart.h"
#include "design/PatternOutlines.h"
#include "foundation/ZelOptions.h"
#include "layout/LayoutPart.h"
#include "views/ZelCADStream.h"

namespace {

// The pattern's flat border loops as a polygon: the largest loop is the outline, the others
// are holes. Nothing for a pattern without a flat mesh.
NestPolygon PatternPolygon(const MeshPatternPartyp& pattern) {
  const TzvPatternOutline outline = PatternOutlineOf(pattern, false);
  NestPolygon polygon;
  double largest = 0.0;
  std::vector<NestRing> loops;
  for (const auto& border : outline.Borders) {
    NestRing ring;
    for (const Tmv2DPoint& p : border) ring.push_back({p.x, p.y});
    // Loops with fewer than three points enclose no area, so they are dropped before the outline
    // is chosen.
    if (ring.size() >= 3) loops.push_back(std::move(ring));
  }
  // One past the end means no outline was found. It stays there when there are no loops or every
  // loop has zero area.
  size_t outer = loops.size();
  for (size_t i = 0; i < loops.size(); ++i) {
    // The absolute area makes the choice independent of the loop's winding. On a tie the earlier
    // loop is kept, since only a strictly larger area replaces it.
    const double area = std::abs(RingArea(loops[i]));
    if (area > largest) {
      largest = area;
      outer = i;
    }
  }
  if (outer == loops.size()) return polygon;
  polygon.Outer = loops[outer];
  for (size_t i = 0; i < loops.size(); ++i)
    if (i != outer) polygon.Holes.push_back(loops[i]);
  return polygon;
}

std::vector<double> Angles(NestRotation rotation) {
  switch (rotation) {
    case NestRotation::Free: return {};
    case NestRotation::GrainOnly: return {0.0, 180.0};
    case NestRotation::QuarterTurns: break;
  }
  return {0.0, 90.0, 180.0, 270.0};
}

}  // namespace

LayoutNestOptions LayoutNestOptions::FromSettings() {
  TzvOptionVariables& v = TzvOptionVariables::Instance();
  LayoutNestOptions o;
  o.SheetWidth = v.SheetWidth.Value();
  o.SheetHeight = v.SheetHeight.Value();
  o.Spacing = v.NestSpacing.Value();
  // Setting values outside the enum's range are clamped: for example 5 becomes 2, which is
  // GrainOnly, and -1 becomes 0, which is Free.
  o.Rotation = static_cast<NestRotation>(std::clamp(v.NestRotation.Value(), 0, 2));
  return o;
}

LayoutNestJob PrepareNest(LayoutAssemblytyp& layout, const LayoutNestOptions& options) {
  LayoutNestJob job;
  job.Options = options;
  for (int i = 1; i <= layout.Count(); ++i) {
    auto* pattern = dynamic_cast<MeshPatternPartyp*>(layout.Part(i));
    if (!pattern) continue;
    NestItem item;
    item.Shape = PatternPolygon(*pattern);
    // The negated comparison also skips a NaN area, not just zero or negative ones.
    if (item.Shape.Outer.empty() || !(PolygonArea(item.Shape) > 0.0)) continue;
    item.Angles = Angles(options.Rotation);
    // Parts and Items are pushed together, so index i of one always matches index i of the other.
    job.Parts.push_back(pattern);
    job.Items.push_back(std::move(item));
  }
  return job;
}

NestResult RunNest(const LayoutNestJob& job, const NestControl& control, std::uint64_t steps) {
  // An empty job returns a default result without calling the engine.
  if (job.Items.empty()) return {};
  NestOptions nest;
  nest.Width = job.Options.SheetWidth;
  // The layout's sheet height runs along the material, which the engine calls the sheet length.
  nest.SheetLength = job.Options.SheetHeight;
  nest.Spacing = job.Options.Spacing;
  nest.RotationStep = 5.0;
  nest.Steps = steps;
  return Nest(job.Items, nest, control);
}

LayoutNestReport ApplyNest(const LayoutNestJob& job, const NestResult& result) {
  LayoutNestReport report;
  if (job.Items.empty()) return report;
  const LayoutNestOptions& options = job.Options;
  // Sheets are spaced 1.1 heights apart along X, which leaves a gap of a tenth of a sheet. For
  // example, a height of 1000 puts the sheets at 0, 1100 and 2200.
  const double pitch = options.SheetHeight * 1.1;
  for (const NestPlacement& p : result.Placements) {
    // Row vectors: turned about the pattern's own origin first, then moved.
    const TmvTransform placement = Multiply(RotationZ(p.Angle * kPi / 180.0),
                                            Translation(p.X + p.Sheet * pitch, p.Y, 0.0));
    // p.Item indexes the job's Items, and so also its Parts.
    job.Parts[p.Item]->SetTransform(placement);
  }
  // Pieces too large for the material: in a row after the material, bottoms on the X axis.
  double x = (options.SheetHeight > 0.0 ? std::max(result.Sheets, 1) * pitch : result.Length + options.Spacing);
  for (int item : result.Unplaced) {
    const NestBox box = RingBounds(job.Items[item].Shape.Outer);
    // Subtracting the outline's bounding minimum puts its left edge at x and its bottom on Y = 0.
    // No turn is applied to these pieces.
    job.Parts[item]->SetTransform(Translation(x - box.MinX, -box.MinY, 0.0));
    x += box.Width() + options.Spacing;
    report.Unplaced.push_back(job.Parts[item]->Name());
  }
  report.Sheets = result.Sheets;
  report.Utilisation = result.Utilisation;
  report.Length = result.Length;
  if (options.SheetHeight > 0.0) {
    // Sheet s spans s*pitch to s*pitch + height along X and the full width along Y.
    for (int s = 0; s < result.Sheets; ++s)
      report.Material.push_back({s * pitch, 0.0, s * pitch + options.SheetHeight, options.SheetWidth});
  } else if (result.Sheets > 0) {
    // A roll is reported as one box, as long as the used length, and only when at least one sheet
    // was counted.
    report.Material.push_back({0.0, 0.0, result.Length, options.SheetWidth});
  }
  return report;
}

LayoutNestReport NestLayout(LayoutAssemblytyp& layout, const LayoutNestOptions& options, const NestControl& control,
                            std::uint64_t steps) {
  const LayoutNestJob job = PrepareNest(layout, options);
  return ApplyNest(job, RunNest(job, control, steps));
}

void DrawNestSheet(TzvCADStream& stream, const NestBox& b, int number) {
  // The first corner is repeated so that the polyline closes.
  const TmvPoint corners[] = {MakePoint(b.MinX, b.MinY, 0.0), MakePoint(b.MaxX, b.MinY, 0.0),
                              MakePoint(b.MaxX, b.MaxY, 0.0), MakePoint(b.MinX, b.MaxY, 0.0),
                              MakePoint(b.MinX, b.MinY, 0.0)};
  stream.Polyline(corners);
  // Numbered above the sheet's far edge, where no pattern lies.
  if (number > 0) stream.Text(std::to_string(number), MakePoint(b.MinX, b.MaxY, 0.0), TzvTextCodes{}, 0.0);
}

void DrawNestMaterial(TzvCADStream& stream, const std::vector<NestBox>& material) {
  // A single sheet or roll gets number 0, so it is drawn without a label. Several sheets are
  // numbered from 1.
  for (size_t i = 0; i < material.size(); ++i)
    DrawNestSheet(stream, material[i], material.size() > 1 ? static_cast<int>(i) + 1 : 0);
}
