#include "layout/LayoutSvgWriter.h"

#include "design/DxfOutput.h"
#include "flatten/ZelMeshStrainMap.h"
#include "layout/PatternFinish.h"
#include "views/ZelSVGCanvas.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr TzvColor kBorderColor = zvColors::Black;
constexpr TzvColor kMeshColor = zvColors::Gray;
constexpr TzvColor kPageColor = zvColors::Blue;

// The canvas and the view that draws the world 1:1 onto it, over the box of the drawing.
struct SvgPage {
  SvgPage(const TzvExtents& box, double margin)
      : canvas(box.Size().x + 2 * margin, box.Size().y + 2 * margin), view(&canvas) {
    const double s = canvas.UnitsPerMM();
    view.SetViewTransformSilently(RotationX(kPi));  // +Y up on a page whose y runs down
    view.SetScale(s);
    view.SetOrigin(MakePoint((margin - box.Min.x) * s, (box.Max.y + margin) * s, 0.0));
  }
  TzvSVGCanvas canvas;
  Tzv3DView view;
};

}  // namespace

namespace {
// The strain map's faces of every pattern, then one legend below all of them.
void DrawStrainFaces(TzvCADStream& stream, std::span<const TzvPatternOutline> patterns) {
  TzvExtents box;
  double limit = 0.0;
  std::array<TmvPoint, 3> corners;
  for (const bool marks : {false, true})
    for (const TzvPatternOutline& pattern : patterns) {
      limit = std::max(limit, pattern.StrainLimit);
      for (const auto& face : pattern.StrainFaces) {
        if (marks && !face.Beyond) continue;
        for (std::size_t k = 0; k < 3; ++k) corners[k] = PlacedPoint(pattern, face.Corners[k]);
        if (marks) {
          stream.SetColor(zvColors::Black);
          stream.Polyline(std::array<TmvPoint, 4>{corners[0], corners[1], corners[2], corners[0]});
          continue;
        }
        for (const TmvPoint& p : corners) box.Add(p);
        stream.SetColor(face.Color);
        stream.SetFillColor(face.Color);
        stream.Polygon(corners);
      }
    }
  DrawStrainLegendBelow(stream, box, limit);
}
}  // namespace

void DrawPatternOutlines(TzvCADStream& stream, std::span<const TzvPatternOutline> patterns) {
  DrawStrainFaces(stream, patterns);
  std::vector<TmvPoint> loop;
  for (const TzvPatternOutline& pattern : patterns) {
    stream.SetColor(kMeshColor);
    for (const auto& [a, b] : pattern.MeshLines) stream.Line(PlacedPoint(pattern, a), PlacedPoint(pattern, b));
    // A finished pattern's outline is its sew line.
    if (pattern.Finish) stream.BeginGroup("sew");
    stream.SetColor(kBorderColor);
    for (const auto& border : pattern.Borders) {
      if (border.empty()) continue;
      loop.clear();
      for (const Tmv2DPoint& p : border) loop.push_back(PlacedPoint(pattern, p));
      loop.push_back(loop.front());
      stream.Polyline(loop);
    }
    if (!pattern.Finish) continue;
    stream.EndGroup();
    DrawPatternFinish(stream, *pattern.Finish, pattern.Placement);
  }
}

std::string LayoutSvgText(const TzvLayoutDrawFunction& drawLayout, const TzvPrintPagesIcon* pages,
                          double marginMM, std::size_t* nonFinite) {
  TzvExtents box = TzvExtentsCADStream::Measure(drawLayout);
  if (nonFinite) *nonFinite = box.NonFinite;
  if (pages) box.Merge(pages->Extents());
  if (!box.Valid) box.Add(MakePoint(0.0, 0.0, 0.0));
  SvgPage page(box, marginMM);
  TzvViewCADStream stream(&page.view);
  if (pages) {
    stream.SetColor(kPageColor);
    pages->Draw(stream);
  }
  drawLayout(stream);
  return page.canvas.Document();
}

bool WriteLayoutSvg(const std::string& path, const TzvLayoutDrawFunction& drawLayout, const TzvPrintPagesIcon* pages,
                    std::string& error, double marginMM) {
  std::size_t nonFinite = 0;
  const std::string text = LayoutSvgText(drawLayout, pages, marginMM, &nonFinite);
  return SaveFiniteText(path, text, nonFinite, error);
}
