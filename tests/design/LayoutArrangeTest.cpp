// Laying patterns out in a row.
#include "layout/LayoutArrange.h"

#include <gtest/gtest.h>

namespace {

// Puts two opposite corners at z 0 into Extents, which gives the part a width of x1 - x0 and a
// height of y1 - y0. Placeable is true unless the caller says otherwise.
TzvRowEntry Box(double x0, double y0, double x1, double y1, bool placeable = true) {
  TzvRowEntry e;
  e.Extents.Add(MakePoint(x0, y0, 0.0));
  e.Extents.Add(MakePoint(x1, y1, 0.0));
  e.Placeable = placeable;
  return e;
}

// Reads the origin of the placement frame. value() throws std::bad_optional_access for an entry
// that was not placed, so call this only where ArrangeRow returned a transform.
TmvPoint Shift(const std::optional<TmvTransform>& t) { return FrameOrigin(t.value()); }

void ExpectSize(const TmvVector& v, double w, double h) {
  EXPECT_NEAR(v.x, w, 1e-9);
  EXPECT_NEAR(v.y, h, 1e-9);
  EXPECT_EQ(v.z, 0.0);
}

}  // namespace

TEST(LayoutArrange, WidthsTenTwentyThirtyGoAtZeroTwelveAndThirtyFour) {
  // The parts are 10, 20 and 30 wide. The expected lefts fit a gap of total width over ten times
  // the part count: 60 / (10 × 3) = 2, so the lefts are 0, 10 + 2 = 12 and 12 + 20 + 2 = 34.
  const std::vector<TzvRowEntry> row = {Box(0, 0, 10, 5), Box(100, 0, 120, 5), Box(-50, 0, -20, 5)};
  const auto placed = ArrangeRow(row);
  ASSERT_EQ(placed.size(), 3u);
  // Where each part's left edge lands: its min.x carried by its placement.
  const double lefts[] = {0.0, 12.0, 34.0};
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(row[i].Extents.Min.x + Shift(placed[i]).x, lefts[i], 1e-9) << i;
  // The row size is the widths added up, 60 with no gaps, by the tallest height of 5.
  ExpectSize(RowSize(row), 60.0, 5.0);
  ExpectSize(LargestPartSize(row), 30.0, 5.0);
}

TEST(LayoutArrange, FirstPartIsShiftedOntoTheAxesAndBottomsSitOnX) {
  const std::vector<TzvRowEntry> row = {Box(-5, -3, 5, 7), Box(0, 4, 10, 9)};
  const auto placed = ArrangeRow(row);
  // The first part's min corner (-5, -3) is moved onto the origin. The second part's bottom at y 4
  // is moved down by 4 onto the x axis.
  EXPECT_TRUE(SamePoint(Shift(placed[0]), MakePoint(5.0, 3.0, 0.0)));
  EXPECT_NEAR(Shift(placed[1]).y, -4.0, 1e-9);
}

TEST(LayoutArrange, PartsWithoutExtentsTakeNoRoomAndOthersAreNotMoved) {
  // Entry 1 has no extents and entry 2 is not placeable. Both still count in n, but neither takes
  // any width. So entry 3 lands right after entry 0, at 10 + 0.75, the same spot as entry 1.
  std::vector<TzvRowEntry> row = {Box(0, 0, 10, 1), TzvRowEntry{}, Box(0, 0, 10, 1, false), Box(0, 0, 10, 1)};
  const auto placed = ArrangeRow(row);
  // W = 30 over n = 4 parts: gap 0.75.
  EXPECT_TRUE(SamePoint(Shift(placed[1]), MakePoint(10.75, 0.0, 0.0)));
  EXPECT_FALSE(placed[2].has_value());
  EXPECT_TRUE(SamePoint(Shift(placed[3]), MakePoint(10.75, 0.0, 0.0)));
  // An empty row gives an empty result rather than failing.
  EXPECT_TRUE(ArrangeRow({}).empty());
}
