#include "layout/NestEngine.h"

#include <cmath>
#include <stdexcept>

#include "layout/NestStrip.h"

namespace {

// Engine units across the material's width: fine enough that rounding turned outlines to
// Clipper's integer grid moves an edge by a ten-millionth of a piece at most (touching pieces
// overlap by less than that), coarse enough that shapes up to four widths long stay in the
// range of Clipper's fast 64-bit arithmetic.
constexpr double kUnitsAcross = 268435456.0;

NestPolygon Opened(NestPolygon polygon) {
  auto open = [](NestRing& ring) {
    if (ring.size() > 1 && ring.front().X == ring.back().X && ring.front().Y == ring.back().Y) ring.pop_back();
  };
  open(polygon.Outer);
  for (NestRing& hole : polygon.Holes) open(hole);
  return polygon;
}

std::vector<double> Turns(const NestItem& item, double step) {
  if (!item.Angles.empty()) return item.Angles;
  std::vector<double> turns;
  for (int i = 0; i * step < 360.0 - 1e-9; ++i) turns.push_back(i * step);
  return turns;
}

// The shape the search uses: the polygon grown by margin. A dense outline is thinned to within
// `thin` first and grown by `thin` more, so that it still holds the polygon grown by margin.
std::vector<NestRing> Grown(const NestPolygon& polygon, double margin, double thin) {
  if (!(thin > 0.0)) return GrowPolygon(polygon, margin);
  NestPolygon thinned{ThinRing(polygon.Outer, thin), {}};
  size_t dropped = polygon.Outer.size() - thinned.Outer.size();
  for (const NestRing& hole : polygon.Holes) {
    thinned.Holes.push_back(ThinRing(hole, thin));
    dropped += hole.size() - thinned.Holes.back().size();
  }
  return dropped > 0 ? GrowPolygon(thinned, margin + thin) : GrowPolygon(polygon, margin);
}

struct Material {
  double Scale, Width, Margin, SheetLength, Spacing;
};

class Layouts {
 public:
  Layouts(const NestShapes& shapes, const std::vector<double>& areas, const Material& m)
      : FShapes(shapes), FAreas(areas), FMaterial(m) {}

  NestResult Make(const std::vector<std::vector<NestPiece>>& sheets, const std::vector<int>& unplaced,
                  std::uint64_t steps) const {
    NestResult result;
    result.Unplaced = unplaced;
    result.Steps = steps;
    result.Sheets = static_cast<int>(sheets.size());
    double area = 0.0, right = 0.0;
    for (size_t s = 0; s < sheets.size(); ++s) {
      right = 0.0;
      for (const NestPiece& p : sheets[s]) {
        const NestShape& shape = FShapes[p.Shape];
        result.Placements.push_back({shape.Item, static_cast<int>(s), shape.Angle, shape.Mirrored,
                                     p.X / FMaterial.Scale, p.Y / FMaterial.Scale});
        area += FAreas[shape.Item];
        right = std::max(right, (p.X + shape.TrueBox.MaxX) / FMaterial.Scale);
      }
    }
    if (sheets.empty()) return result;
    result.Length = right + FMaterial.Spacing;
    const double used = FMaterial.SheetLength > 0.0
                            ? (result.Sheets - 1) * FMaterial.SheetLength + result.Length
                            : result.Length;
    result.Utilisation = used > 0.0 ? area / (FMaterial.Width * used) : 0.0;
    return result;
  }

 private:
  const NestShapes& FShapes;
  const std::vector<double>& FAreas;
  Material FMaterial;
};

}  // namespace

NestResult Nest(const std::vector<NestItem>& items, const NestOptions& options, const NestControl& control) {
  if (!(options.Width > 0.0) || !std::isfinite(options.Width))
    throw std::invalid_argument("the material's width must be a positive number");
  if (!(options.Spacing >= 0.0) || 2.0 * options.Spacing >= options.Width)
    throw std::invalid_argument("the spacing must be at least 0 and leave room across the material");
  if (!(options.SheetLength >= 0.0) || !std::isfinite(options.SheetLength))
    throw std::invalid_argument("the sheet length must be 0 (a roll) or a positive number");
  if (!(options.RotationStep > 0.0))
    throw std::invalid_argument("the rotation step must be a positive number of degrees");

  const double scale = kUnitsAcross / options.Width;
  const Material material{scale, options.Width, options.Spacing * scale / 2.0, options.SheetLength,
                          options.Spacing};
  const double width = options.Width * scale;
  const double length = options.SheetLength > 0.0 ? options.SheetLength * scale : std::numeric_limits<double>::infinity();

  // Outlines of unfolded patterns have a point per mesh node of their border: hundreds of
  // points a few millimetres apart, and no-fit regions cost the product of two point counts.
  // The search thins them to a tenth of the spacing.
  const double thin = options.Spacing * 0.1 * scale;
  NestShapes shapes;
  std::vector<double> areas;
  std::vector<NestPiece> pieces;
  std::vector<int> unplaced;
  for (size_t i = 0; i < items.size(); ++i) {
    const NestPolygon polygon = Opened(items[i].Shape);
    const double area = PolygonArea(polygon);
    if (polygon.Outer.size() < 3 || !(area > 0.0))
      throw std::invalid_argument("item " + std::to_string(i) + " has no area");
    areas.push_back(area);
    std::vector<int> fitting;
    for (double angle : Turns(items[i], options.RotationStep)) {
      for (int mirrored = 0; mirrored <= (items[i].Mirror ? 1 : 0); ++mirrored) {
        const NestPolygon turned = TurnPolygon(polygon, angle, mirrored != 0, scale);
        NestShape shape{static_cast<int>(i), angle, mirrored != 0, Grown(turned, material.Margin, thin),
                        {}, RingBounds(turned.Outer), 0.0, {}};
        shape.Box = RingBounds(shape.Rings.front());
        shape.Size = std::max(shape.Box.Width(), shape.Box.Height());
        if (shape.Box.Height() + 2.0 * material.Margin > width || shape.Box.Width() + 2.0 * material.Margin > length)
          continue;
        fitting.push_back(shapes.Add(std::move(shape)));
      }
    }
    for (int c = 0; c < items[i].Copies; ++c) {
      if (fitting.empty())
        unplaced.push_back(static_cast<int>(i));
      else
        pieces.push_back({fitting, fitting.front(), 0.0, 0.0});
    }
  }

  NestRandom random(options.Seed);
  NestBudget budget{0, options.Steps, control.Stop};
  const Layouts layouts(shapes, areas, material);
  std::vector<std::vector<NestPiece>> sheets;
  // Sheets are filled one after the other; the search then shortens what the last one uses
  // (on a roll, the roll is the last sheet).
  while (!pieces.empty()) {
    NestStrip strip(shapes, std::move(pieces), width, material.Margin, length, random, budget);
    pieces = strip.Fill();
    if (!pieces.empty() && strip.Pieces().empty()) {
      // Every piece fits an empty sheet by its extent; should one still find no room, it is
      // reported rather than lost.
      for (const NestPiece& p : pieces) unplaced.push_back(shapes[p.Shapes.front()].Item);
      break;
    }
    if (!pieces.empty()) {
      sheets.push_back(strip.Pieces());
      continue;
    }
    sheets.emplace_back();
    auto report = [&] {
      sheets.back() = strip.Pieces();
      if (control.Improved) control.Improved(layouts.Make(sheets, unplaced, budget.Used));
    };
    report();
    strip.Shorten(report);
    sheets.back() = strip.Pieces();
  }
  return layouts.Make(sheets, unplaced, budget.Used);
}
