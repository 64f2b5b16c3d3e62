// Outline crossings of a pattern: a loop that crosses itself, two loops that cross each other,
// and outlines that only touch or share corners, which count nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "design/PatternChecks.h"

namespace {

TzvPatternOutline Outline(std::vector<std::vector<Tmv2DPoint>> loops) {
  TzvPatternOutline outline;
  outline.Borders = std::move(loops);
  return outline;
}

// A closed polygon of n corners on a circle, each step `turn` corners on (turn 2 of 5 is a
// pentagram, whose five sides cross five times).
std::vector<Tmv2DPoint> Star(int n, int turn, double radius = 10.0) {
  std::vector<Tmv2DPoint> loop;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * double(i * turn % n) / n;
    loop.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return loop;
}

}  // namespace

TEST(PatternChecks, CountsEveryPairOfOutlineSidesThatCross) {
  const std::vector<Tmv2DPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<Tmv2DPoint> bowTie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  const std::vector<Tmv2DPoint> shifted = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  const std::vector<Tmv2DPoint> inside = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
  const std::vector<Tmv2DPoint> touching = {{10, 0}, {20, 0}, {20, 10}, {10, 10}};  // shares a side
  struct Case {
    const char* name;
    std::vector<std::vector<Tmv2DPoint>> loops;
    int crossings;
  };
  const Case cases[] = {
      {"square", {square}, 0},
      {"bow tie", {bowTie}, 1},
      {"pentagram", {Star(5, 2)}, 5},
      {"two overlapping squares", {square, shifted}, 2},
      {"a hole inside", {square, inside}, 0},
      {"squares sharing a side", {square, touching}, 0},
      {"a fine circle", {Star(2000, 1)}, 0},
      {"a fine star", {Star(201, 100, 50.0)}, 201 * 99},
  };
  for (const Case& c : cases) EXPECT_EQ(CountOutlineCrossings(Outline(c.loops)), c.crossings) << c.name;
}

TEST(PatternChecks, AnOutlineWithoutSidesOrWithInfiniteCornersCountsNothing) {
  EXPECT_EQ(CountOutlineCrossings(Outline({})), 0);
  EXPECT_EQ(CountOutlineCrossings(Outline({{{0, 0}, {1, 1}}})), 0);
  EXPECT_EQ(CountOutlineCrossings(Outline({{{0, 0}, {INFINITY, 0}, {0, 10}, {10, 10}}})), 0);
}
