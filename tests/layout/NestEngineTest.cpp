#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout/NestEngine.h"
#include "layout/NestGeometry.h"
#include "layout/NestShapes.h"

namespace {

// The engine works on an integer grid of about 2^28 steps across the material.
constexpr double kTolerance = 1e-6;

NestItem Rectangle(double w, double h, int copies, std::vector<double> angles) {
  NestItem item;
  item.Shape.Outer = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  item.Copies = copies;
  item.Angles = std::move(angles);
  return item;
}

// The placed rectangle's extent worked out by hand for quarter turns: a w x h rectangle
// turned by 90 or 270 degrees about its corner spans -h..0 or 0..h in X.
struct Span {
  double MinX, MinY, MaxX, MaxY;
};
Span Placed(const NestItem& item, const NestPlacement& p) {
  const double w = item.Shape.Outer[2].X, h = item.Shape.Outer[2].Y;
  const int quarter = static_cast<int>(std::lround(p.Angle / 90.0)) % 4;
  const Span turned[4] = {{0, 0, w, h}, {-h, 0, 0, w}, {-w, -h, 0, 0}, {0, -w, h, 0}};
  const Span& s = turned[quarter];
  return {s.MinX + p.X, s.MinY + p.Y, s.MaxX + p.X, s.MaxY + p.Y};
}

// Distance between two axis-parallel rectangles (negative when they overlap).
double Gap(const Span& a, const Span& b) {
  return std::max(std::max(b.MinX - a.MaxX, a.MinX - b.MaxX), std::max(b.MinY - a.MaxY, a.MinY - b.MaxY));
}

NestOptions Material(double width, double sheetLength, std::uint64_t steps) {
  NestOptions o;
  o.Width = width;
  o.SheetLength = sheetLength;
  o.Steps = steps;
  return o;
}

TEST(NestEngine, TwoSquaresThatFitSideBySideArePlacedSideBySide) {
  const std::vector<NestItem> items = {Rectangle(10, 10, 2, {0})};
  for (double sheet : {0.0, 20.0}) {
    const NestResult r = Nest(items, Material(10, sheet, 200));
    ASSERT_EQ(r.Placements.size(), 2u);
    EXPECT_EQ(r.Sheets, 1);
    const Span a = Placed(items[0], r.Placements[0]), b = Placed(items[0], r.Placements[1]);
    EXPECT_GE(Gap(a, b), -kTolerance);
    EXPECT_NEAR(std::abs(a.MinX - b.MinX), 10.0, 1e-3);
    EXPECT_NEAR(a.MinY, 0.0, 1e-3);
    EXPECT_NEAR(b.MinY, 0.0, 1e-3);
    EXPECT_NEAR(r.Length, 20.0, 1e-3);
    EXPECT_NEAR(r.Utilisation, 1.0, 1e-4);
  }
}

TEST(NestEngine, PieceThatFitsOnlyWhenTurnedIsTurnedWhenAllowed) {
  // 4 wide and 10 high: across a 5 wide strip only when turned by a quarter.
  const NestResult turned = Nest({Rectangle(4, 10, 1, {0, 90})}, Material(5, 0, 100));
  ASSERT_EQ(turned.Placements.size(), 1u);
  EXPECT_EQ(turned.Placements[0].Angle, 90.0);
  EXPECT_TRUE(turned.Unplaced.empty());
  const Span s = Placed(Rectangle(4, 10, 1, {}), turned.Placements[0]);
  EXPECT_GE(s.MinY, -kTolerance);
  EXPECT_LE(s.MaxY, 5.0 + kTolerance);

  const NestResult refused = Nest({Rectangle(4, 10, 1, {0, 180}), Rectangle(2, 2, 1, {0})}, Material(5, 0, 100));
  ASSERT_EQ(refused.Unplaced, std::vector<int>{0});
  ASSERT_EQ(refused.Placements.size(), 1u);
  EXPECT_EQ(refused.Placements[0].Item, 1);
}

TEST(NestEngine, PieceLargerThanTheSheetIsReportedNotLost) {
  const std::vector<NestItem> items = {Rectangle(3, 3, 2, {0, 90}), Rectangle(20, 20, 1, {0, 90}),
                                       Rectangle(12, 2, 1, {0, 90})};
  const NestResult r = Nest(items, Material(10, 10, 100));
  std::vector<int> unplaced = r.Unplaced;
  std::sort(unplaced.begin(), unplaced.end());
  EXPECT_EQ(unplaced, (std::vector<int>{1, 2}));  // 12 long fits neither way on a 10 x 10 sheet
  EXPECT_EQ(r.Placements.size(), 2u);
  EXPECT_EQ(r.Placements.size() + r.Unplaced.size(), 4u);
}

TEST(NestEngine, SpacingHoldsBetweenPiecesAndFromTheEdges) {
  const std::vector<NestItem> items = {Rectangle(4, 3, 5, {0, 90, 180, 270}), Rectangle(2, 6, 4, {0, 90})};
  for (double spacing : {0.5, 1.0}) {
    NestOptions o = Material(12, 0, 3000);
    o.Spacing = spacing;
    const NestResult r = Nest(items, o);
    ASSERT_EQ(r.Placements.size(), 9u);
    std::vector<Span> spans;
    for (const NestPlacement& p : r.Placements) spans.push_back(Placed(items[p.Item], p));
    double right = 0.0;
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_GE(spans[i].MinX, spacing - kTolerance);
      EXPECT_GE(spans[i].MinY, spacing - kTolerance);
      EXPECT_LE(spans[i].MaxY, 12.0 - spacing + kTolerance);
      right = std::max(right, spans[i].MaxX);
      for (size_t j = i + 1; j < spans.size(); ++j) EXPECT_GE(Gap(spans[i], spans[j]), spacing - kTolerance) << i << " " << j;
    }
    EXPECT_NEAR(r.Length, right + spacing, kTolerance);
  }
}

// Outlines with a point every few units (as an unfolded pattern's border has) are thinned for
// the search; the spacing still holds against the true outlines.
TEST(NestEngine, SpacingHoldsForDenseOutlines) {
  auto dense = [](double w, double h, int copies) {
    NestItem item;
    const NestPoint corners[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int side = 0; side < 4; ++side)
      for (int i = 0; i < 50; ++i) {
        const NestPoint a = corners[side], b = corners[(side + 1) % 4];
        item.Shape.Outer.push_back({a.X + (b.X - a.X) * i / 50.0, a.Y + (b.Y - a.Y) * i / 50.0});
      }
    item.Copies = copies;
    item.Angles = {0, 90, 180, 270};
    return item;
  };
  const std::vector<NestItem> items = {dense(4, 3, 4), dense(2, 6, 3)};
  NestOptions o = Material(12, 0, 2000);
  o.Spacing = 0.5;
  const NestResult r = Nest(items, o);
  ASSERT_EQ(r.Placements.size(), 7u);
  std::vector<Span> spans;
  for (const NestPlacement& p : r.Placements) {
    const double c = std::cos(p.Angle * std::numbers::pi / 180.0), s = std::sin(p.Angle * std::numbers::pi / 180.0);
    Span span{1e9, 1e9, -1e9, -1e9};
    for (const NestPoint& v : items[p.Item].Shape.Outer) {
      const double x = v.X * c - v.Y * s + p.X, y = v.X * s + v.Y * c + p.Y;
      span = {std::min(span.MinX, x), std::min(span.MinY, y), std::max(span.MaxX, x), std::max(span.MaxY, y)};
    }
    spans.push_back(span);
  }
  for (size_t i = 0; i < spans.size(); ++i) {
    EXPECT_GE(spans[i].MinX, 0.5 - kTolerance);
    EXPECT_GE(spans[i].MinY, 0.5 - kTolerance);
    EXPECT_LE(spans[i].MaxY, 11.5 + kTolerance);
    for (size_t j = i + 1; j < spans.size(); ++j) EXPECT_GE(Gap(spans[i], spans[j]), 0.5 - kTolerance) << i << " " << j;
  }
}

TEST(NestGeometry, ThinRingKeepsEveryPointWithinTheTolerance) {
  NestRing circle;
  for (int i = 0; i < 400; ++i)
    circle.push_back({50.0 * std::cos(i * std::numbers::pi / 200.0), 50.0 * std::sin(i * std::numbers::pi / 200.0)});
  const NestRing thin = ThinRing(circle, 0.5);
  EXPECT_LT(thin.size(), 40u);
  EXPECT_GE(thin.size(), 8u);
  for (const NestPoint& p : circle) {
    double nearest = 1e9;
    for (size_t i = 0; i < thin.size(); ++i) {
      const NestPoint a = thin[i], b = thin[(i + 1) % thin.size()];
      const double dx = b.X - a.X, dy = b.Y - a.Y;
      const double t = std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      nearest = std::min(nearest, std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy));
    }
    EXPECT_LE(nearest, 0.5 + 1e-9);
  }
  // A triangle has nothing to drop.
  const NestRing triangle = {{0, 0}, {1, 0}, {0, 1}};
  EXPECT_EQ(ThinRing(triangle, 10.0).size(), 3u);
}

TEST(NestEngine, ManyPiecesGetAFirstLayoutWithoutOverlap) {
  // Enough pieces for the quick first layout on convex hulls (L shapes are not convex).
  NestItem ell;
  ell.Shape.Outer = {{0, 0}, {5, 0}, {5, 1}, {1, 1}, {1, 4}, {0, 4}};
  ell.Copies = 40;
  ell.Angles = {0, 90, 180, 270};
  const std::vector<NestItem> items = {ell, Rectangle(3, 2, 40, {0, 90})};
  const NestResult r = Nest(items, Material(20, 0, 0));
  ASSERT_EQ(r.Placements.size(), 80u);
  // Each L as its two rectangles, turned by hand.
  std::vector<Span> spans;
  for (const NestPlacement& p : r.Placements) {
    if (p.Item == 1) {
      spans.push_back(Placed(items[1], p));
      continue;
    }
    for (const NestItem& part : {Rectangle(5, 1, 1, {}), Rectangle(1, 4, 1, {})}) spans.push_back(Placed(part, p));
  }
  size_t first = 0;
  for (size_t i = 0; i < r.Placements.size(); ++i) {
    const size_t parts = r.Placements[i].Item == 0 ? 2 : 1;
    for (size_t a = first; a < first + parts; ++a) {
      EXPECT_GE(spans[a].MinY, -kTolerance);
      EXPECT_LE(spans[a].MaxY, 20.0 + kTolerance);
      for (size_t b = first + parts; b < spans.size(); ++b) EXPECT_GE(Gap(spans[a], spans[b]), -kTolerance);
    }
    first += parts;
  }
}

TEST(NestEngine, SheetsAreFilledBeforeANewOneIsStarted) {
  // Two 10 x 10 squares per 20 x 10 sheet: five squares take three sheets, half the last.
  const std::vector<NestItem> items = {Rectangle(10, 10, 5, {0})};
  const NestResult r = Nest(items, Material(10, 20, 500));
  EXPECT_EQ(r.Sheets, 3);
  std::vector<int> perSheet(3, 0);
  for (const NestPlacement& p : r.Placements) {
    ASSERT_GE(p.Sheet, 0);
    ASSERT_LT(p.Sheet, 3);
    ++perSheet[p.Sheet];
    const Span s = Placed(items[0], p);
    EXPECT_GE(s.MinX, -kTolerance);
    EXPECT_LE(s.MaxX, 20.0 + kTolerance);
  }
  EXPECT_EQ(perSheet, (std::vector<int>{2, 2, 1}));
  EXPECT_NEAR(r.Length, 10.0, 1e-3);
  EXPECT_NEAR(r.Utilisation, 5 * 100.0 / (10 * 50.0), 1e-4);
}

TEST(NestEngine, APieceGoesIntoAnotherPiecesHole) {
  NestItem frame;
  frame.Shape.Outer = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  frame.Shape.Holes = {{{2, 2}, {2, 8}, {8, 8}, {8, 2}}};
  frame.Angles = {0};
  const NestResult r = Nest({frame, Rectangle(5, 5, 1, {0})}, Material(10, 0, 50));
  ASSERT_EQ(r.Placements.size(), 2u);
  EXPECT_NEAR(r.Length, 10.0, 1e-3);
  const NestPlacement& square = r.Placements[0].Item == 1 ? r.Placements[0] : r.Placements[1];
  EXPECT_GE(square.X, 2.0 - kTolerance);
  EXPECT_LE(square.X, 3.0 + kTolerance);
}

TEST(NestEngine, SameSeedAndStepsGiveTheSameLayoutAndLayoutsOnlyGetBetter) {
  std::vector<NestItem> items = {Rectangle(4, 3, 4, {0, 90}), Rectangle(5, 2, 4, {0, 90})};
  NestItem triangle;
  triangle.Shape.Outer = {{0, 0}, {6, 0}, {0, 4}};
  triangle.Copies = 4;
  triangle.Angles = {0, 90, 180, 270};
  items.push_back(triangle);
  NestOptions o = Material(10, 0, 4000);
  o.Seed = 7;
  std::vector<double> lengths;
  NestControl control;
  control.Improved = [&](const NestResult& r) { lengths.push_back(r.Length); };
  const NestResult a = Nest(items, o, control);
  const NestResult b = Nest(items, o);
  ASSERT_EQ(a.Placements.size(), 12u);
  ASSERT_EQ(a.Placements.size(), b.Placements.size());
  for (size_t i = 0; i < a.Placements.size(); ++i) {
    EXPECT_EQ(a.Placements[i].Item, b.Placements[i].Item);
    EXPECT_EQ(a.Placements[i].Angle, b.Placements[i].Angle);
    EXPECT_EQ(a.Placements[i].X, b.Placements[i].X);
    EXPECT_EQ(a.Placements[i].Y, b.Placements[i].Y);
  }
  ASSERT_GE(lengths.size(), 2u);  // the first layout, then at least one shorter one
  for (size_t i = 1; i < lengths.size(); ++i) EXPECT_LT(lengths[i], lengths[i - 1]);
  EXPECT_EQ(lengths.back(), a.Length);
  EXPECT_LE(a.Steps, 4000u + 12u);
}

TEST(NestEngine, StopEndsTheSearchWithTheBestLayoutSoFar) {
  int asked = 0;
  NestControl control;
  control.Stop = [&] { return ++asked > 50; };
  const NestResult r = Nest({Rectangle(3, 2, 10, {0, 90})}, Material(7, 0, 1'000'000'000), control);
  EXPECT_EQ(r.Placements.size(), 10u);
  EXPECT_LT(r.Steps, 1000u);
}

TEST(NestEngine, RejectsMaterialWithoutRoom) {
  EXPECT_THROW(Nest({Rectangle(1, 1, 1, {0})}, Material(0, 0, 10)), std::invalid_argument);
  NestOptions o = Material(4, 0, 10);
  o.Spacing = 2;
  EXPECT_THROW(Nest({Rectangle(1, 1, 1, {0})}, o), std::invalid_argument);
  NestItem flat;
  flat.Shape.Outer = {{0, 0}, {1, 0}, {2, 0}};
  EXPECT_THROW(Nest({flat}, Material(4, 0, 10)), std::invalid_argument);
}

// Two copies of a point-symmetric outline, one turned half way, lie exactly on each other:
// Clipper's union leaves a sliver of a hole there that must not count as room.
TEST(NestNoFitRegion, FullOverlapOfSymmetricShapesIsDeep) {
  const NestPolygon octagon{{{2, 24}, {0, 18}, {0, 6}, {2, 0}, {9, 0}, {11, 6}, {11, 18}, {9, 24}}, {}};
  const double scale = 1e5;
  NestShapes shapes;
  for (double angle : {0.0, 180.0}) {
    NestShape s;
    s.Rings = GrowPolygon(TurnPolygon(octagon, angle, false, scale), 2.0);
    s.Box = RingBounds(s.Rings.front());
    shapes.Add(std::move(s));
  }
  EXPECT_GT(shapes.Penetration(0, 0, 0, 1, 11 * scale, 24 * scale), 5 * scale);
  EXPECT_GT(shapes.Penetration(1, 11 * scale, 24 * scale, 0, 0, 0), 5 * scale);
  EXPECT_EQ(shapes.Penetration(0, 0, 0, 1, 22 * scale + 10, 24 * scale), 0.0);  // side by side
}


// A run with thousands of shapes (free turns of many pieces) keeps its regions by the pairs
// asked for instead of in a table of every pair: the regions must read the same either way.
TEST(NestNoFitRegion, ManyShapesGiveTheSameRegionsAsFew) {
  const NestPolygon ell{{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}, {}};
  const auto shape = [&](double angle) {
    NestShape s;
    s.Rings = GrowPolygon(TurnPolygon(ell, angle, false, 1.0), 0.0);
    s.Box = RingBounds(s.Rings.front());
    return s;
  };
  NestShapes few, many;
  for (NestShapes* shapes : {&few, &many}) {
    shapes->Add(shape(0.0));
    shapes->Add(shape(90.0));
  }
  for (int i = 0; i < 2100; ++i) many.Add(shape(5.0 * (i % 72)));
  for (const auto& [x, y] : {std::pair{1.0, 1.0}, {5.0, 1.0}, {1.5, 4.0}, {7.0, 0.0}}) {
    EXPECT_EQ(many.Penetration(0, 0, 0, 1, x, y), few.Penetration(0, 0, 0, 1, x, y)) << x << ", " << y;
    EXPECT_EQ(many.Penetration(1, x, y, 0, 0, 0), few.Penetration(1, x, y, 0, 0, 0)) << x << ", " << y;
  }
  EXPECT_GT(few.Penetration(0, 0, 0, 1, 1, 1), 0.5);
  EXPECT_EQ(few.Penetration(0, 0, 0, 1, 20, 0), 0.0);
}

}  // namespace
