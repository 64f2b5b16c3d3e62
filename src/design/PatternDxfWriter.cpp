#include "design/PatternDxfWriter.h"

#include "design/DxfOutput.h"
#include "foundation/ZelOptions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Writes a pattern's loops through `place` as closed polylines, or as LINE entities.
template <class Place>
void WriteLoops(TzvDXFOutput& dxf, std::string_view layer, std::span<const std::vector<Tmv2DPoint>> loops,
                const TzvPatternDxfOptions& options, Place place) {
  std::vector<TmvPoint> loop;
  for (const auto& border : loops) {
    if (border.empty()) continue;
    loop.clear();
    for (const Tmv2DPoint& p : border) loop.push_back(place(p));
    if (options.Polylines) {
      dxf.Polyline(layer, loop, true);
    } else {
      for (size_t i = 0; i < loop.size(); ++i) dxf.Line(layer, loop[i], loop[(i + 1) % loop.size()]);
    }
  }
}

// The finished pattern's layers. The cut line is the cutter's path: a file for a cutting
// machine carries the kerf.
template <class Place>
void WriteFinish(TzvDXFOutput& dxf, const TzvPatternOutline& pattern, const TzvPatternFinish& finish,
                 const TzvPatternDxfOptions& options, double turn, Place place) {
  WriteLoops(dxf, zvCutLayer, finish.CutterPaths, options, place);
  if (finish.HasAllowance) WriteLoops(dxf, zvSewLayer, pattern.Borders, options, place);
  WriteLoops(dxf, zvTabLayer, finish.Tabs, options, place);
  for (const auto& [a, b] : finish.Notches) dxf.Line(zvNotchLayer, place(a), place(b));
  for (const auto& [a, b] : finish.GrainLine) dxf.Line(zvGrainLayer, place(a), place(b));
  for (const TzvPatternLabel& label : finish.Labels)
    dxf.Text(zvLabelLayer, place(label.At), label.Height, label.Angle + turn, label.Text);
}

// Writes one pattern's lines through `place` (identity inside a block, the placement outside);
// `turn` is the angle `place` turns by. The mesh lines come first: viewers and cutters draw in
// file order, and the mesh's border lines lie on the outline or sew line, which must show.
template <class Place>
void WriteLines(TzvDXFOutput& dxf, const TzvPatternOutline& pattern, const TzvPatternDxfOptions& options,
                double turn, Place place) {
  if (options.MeshLines)
    for (const auto& [a, b] : pattern.MeshLines) dxf.Line(zvMeshLayer, place(a), place(b));
  if (pattern.Finish) WriteFinish(dxf, pattern, *pattern.Finish, options, turn, place);
  else WriteLoops(dxf, zvOutlineLayer, pattern.Borders, options, place);
}

double PlacementTurn(const TmvTransform& m) { return std::atan2(m(0, 1), m(0, 0)); }

}  // namespace

TzvPatternDxfOptions TzvPatternDxfOptions::FromSettings() {
  TzvOptionVariables& o = TzvOptionVariables::Instance();
  TzvPatternDxfOptions options;
  options.Polylines = o.DXFPolylines.Value();
  options.Blocks = o.DXFBlocks.Value();
  return options;
}

std::string PatternDxfText(std::span<const TzvPatternOutline> patterns, const TzvPatternDxfOptions& options,
                           std::size_t* nonFinite) {
  TzvDXFOutput dxf;
  bool finished = false;
  for (const TzvPatternOutline& pattern : patterns) finished = finished || pattern.Finish.has_value();
  const std::string_view plain[] = {zvOutlineLayer, zvMeshLayer};
  const std::string_view layered[] = {zvCutLayer,   zvSewLayer, zvNotchLayer, zvGrainLayer,
                                      zvLabelLayer, zvTabLayer, zvMeshLayer,  zvOutlineLayer};
  dxf.BeginFile(finished ? std::span<const std::string_view>(layered) : std::span<const std::string_view>(plain));
  const auto local = [](const Tmv2DPoint& p) { return MakePoint(p.x, p.y, 0.0); };
  if (options.Blocks) {
    dxf.BeginSection("BLOCKS");
    for (size_t i = 0; i < patterns.size(); ++i) {
      dxf.Pair(0, "BLOCK");
      dxf.Pair(8, "0");
      dxf.Pair(2, DxfBlockName(patterns[i].Name, i));
      dxf.Pair(70, 0);
      dxf.PointPair(10, MakePoint(0.0, 0.0, 0.0));
      WriteLines(dxf, patterns[i], options, 0.0, local);
      dxf.Pair(0, "ENDBLK");
      dxf.Pair(8, "0");
    }
  }
  // A pattern in the file: an INSERT of its block, or its lines placed.
  const auto write = [&](size_t i) {
    const TzvPatternOutline& pattern = patterns[i];
    if (options.Blocks) {
      // A layout placement is a turn about Z and a shift: the INSERT's point and angle.
      const TmvTransform& m = pattern.Placement;
      dxf.Pair(0, "INSERT");
      dxf.Pair(8, pattern.Finish ? zvCutLayer : zvOutlineLayer);
      dxf.Pair(2, DxfBlockName(pattern.Name, i));
      dxf.PointPair(10, FrameOrigin(m));
      dxf.Pair(50, PlacementTurn(m) * 180.0 / kPi);
    } else {
      WriteLines(dxf, pattern, options, PlacementTurn(pattern.Placement),
                 [&](const Tmv2DPoint& p) { return PlacedPoint(pattern, p); });
    }
  };
  // The sheets of a nest: each sheet's patterns in a block of their own ("SHEET-1", ..), placed
  // where they lie, so that a sheet is picked, hidden or cut as one.
  int sheets = 0;
  for (const TzvPatternOutline& pattern : patterns) sheets = std::max(sheets, pattern.Sheet);
  if (sheets > 0) {
    if (!options.Blocks) dxf.BeginSection("BLOCKS");
    for (int sheet = 1; sheet <= sheets; ++sheet) {
      dxf.Pair(0, "BLOCK");
      dxf.Pair(8, "0");
      dxf.Pair(2, DxfSheetBlockName(sheet));
      dxf.Pair(70, 0);
      dxf.PointPair(10, MakePoint(0.0, 0.0, 0.0));
      for (size_t i = 0; i < patterns.size(); ++i)
        if (patterns[i].Sheet == sheet) write(i);
      dxf.Pair(0, "ENDBLK");
      dxf.Pair(8, "0");
    }
  }
  dxf.BeginSection("ENTITIES");
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    dxf.Pair(0, "INSERT");
    dxf.Pair(8, "0");
    dxf.Pair(2, DxfSheetBlockName(sheet));
    dxf.PointPair(10, MakePoint(0.0, 0.0, 0.0));
  }
  for (size_t i = 0; i < patterns.size(); ++i)
    if (patterns[i].Sheet <= 0) write(i);
  dxf.EndFile();
  if (nonFinite) *nonFinite = dxf.NonFinite();
  return dxf.Text();
}

bool WritePatternDxf(const std::string& path, std::span<const TzvPatternOutline> patterns,
                     const TzvPatternDxfOptions& options, std::string& error) {
  std::size_t nonFinite = 0;
  const std::string text = PatternDxfText(patterns, options, &nonFinite);
  return SaveFiniteText(path, text, nonFinite, error);
}
