#pragma once
// Polygon work of pattern finishing on Clipper: loops of the pattern plane in millimetres are
// scaled to Clipper's integers (a tenth of a micrometre each), offset, merged, intersected and
// measured there, and scaled back.

#include "design/PatternOutline.h"

#include <polyclipping/clipper.hpp>

#include <span>
#include <vector>

/// How the corners of an outward offset are joined.
enum class TzvOffsetCorners { Mitre, Round };

/// The loops (an outline with its holes; orientation does not matter, overlapping parts count
/// once) merged into outer loops and holes, then moved outwards by `distance` millimetres:
/// outer loops grow, holes shrink. Mitred corners further out than `mitreLimit` times the
/// distance are squared off; round corners keep within 2 micrometres of the true arc.
/// O(n log n) in the loops' points.
std::vector<TzvPatternLoop> OffsetLoops(std::span<const TzvPatternLoop> loops, double distance,
                                        TzvOffsetCorners corners, double mitreLimit = 4.0);

/// The loops of both sets merged into one region (outer loops and holes).
std::vector<TzvPatternLoop> UniteLoops(std::span<const TzvPatternLoop> a, std::span<const TzvPatternLoop> b);

/// Area in square millimetres that the region of `loops` (even-odd) shares with `polygon`.
double OverlapArea(std::span<const TzvPatternLoop> loops, const TzvPatternLoop& polygon);

/// The area of a closed loop (positive when counter-clockwise).
double SignedArea(const TzvPatternLoop& loop);

/// A region for repeated point tests: the loops in Clipper's integers with their boxes.
class TzvLoopRegion {
 public:
  explicit TzvLoopRegion(std::span<const TzvPatternLoop> loops);
  /// Inside by the even-odd rule (a point on a line counts as inside). O(points of the loops
  /// whose box holds p)
  bool Contains(const Tmv2DPoint& p) const;

 private:
  struct Loop {
    ClipperLib::Path Path;
    ClipperLib::IntRect Box;
  };
  std::vector<Loop> FLoops;
};
