#include "design/PatternDxfWriter.h"

#include "design/DxfOutput.h"
#include "foundation/ZelOptions.h"

#include <cmath>
#include <vector>

namespace {

// A block name CAD programs accept: letters, digits, '-' and '_' kept, others replaced.
std::string BlockName(const std::string& name, size_t index) {
  std::string out;
  for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  if (out.empty()) out = "PATTERN";
  return out + "_" + std::to_string(index + 1);  // unique even when two patterns share a name
}

// Writes one pattern's lines through `place` (identity inside a block, the placement outside).
template <class Place>
void WriteLines(TzvDXFOutput& dxf, const TzvPatternOutline& pattern, const TzvPatternDxfOptions& options,
                Place place) {
  std::vector<TmvPoint> loop;
  for (const auto& border : pattern.Borders) {
    if (border.empty()) continue;
    loop.clear();
    for (const Tmv2DPoint& p : border) loop.push_back(place(p));
    if (options.Polylines) {
      dxf.Polyline(zvOutlineLayer, loop, true);
    } else {
      for (size_t i = 0; i < loop.size(); ++i) dxf.Line(zvOutlineLayer, loop[i], loop[(i + 1) % loop.size()]);
    }
  }
  if (!options.MeshLines) return;
  for (const auto& [a, b] : pattern.MeshLines) dxf.Line(zvMeshLayer, place(a), place(b));
}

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
  const std::string_view layers[] = {zvOutlineLayer, zvMeshLayer};
  dxf.BeginFile(layers);
  const auto local = [](const Tmv2DPoint& p) { return MakePoint(p.x, p.y, 0.0); };
  if (options.Blocks) {
    dxf.BeginSection("BLOCKS");
    for (size_t i = 0; i < patterns.size(); ++i) {
      dxf.Pair(0, "BLOCK");
      dxf.Pair(8, "0");
      dxf.Pair(2, BlockName(patterns[i].Name, i));
      dxf.Pair(70, 0);
      dxf.PointPair(10, MakePoint(0.0, 0.0, 0.0));
      WriteLines(dxf, patterns[i], options, local);
      dxf.Pair(0, "ENDBLK");
      dxf.Pair(8, "0");
    }
  }
  dxf.BeginSection("ENTITIES");
  for (size_t i = 0; i < patterns.size(); ++i) {
    const TzvPatternOutline& pattern = patterns[i];
    if (options.Blocks) {
      // A layout placement is a turn about Z and a shift: the INSERT's point and angle.
      const TmvTransform& m = pattern.Placement;
      dxf.Pair(0, "INSERT");
      dxf.Pair(8, zvOutlineLayer);
      dxf.Pair(2, BlockName(pattern.Name, i));
      dxf.PointPair(10, FrameOrigin(m));
      dxf.Pair(50, std::atan2(m(0, 1), m(0, 0)) * 180.0 / kPi);
    } else {
      WriteLines(dxf, pattern, options, [&](const Tmv2DPoint& p) { return PlacedPoint(pattern, p); });
    }
  }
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
