#include "layout/PatternClip.h"

#include <algorithm>
#include <cmath>

namespace {

// Clipper works on integers: a tenth of a micrometre keeps offsets well inside the hundredth of
// a millimetre a cutting table needs, and a pattern of 100 m still inside Clipper's fast range.
constexpr double kScale = 1e4;
// How far a round corner's chords may fall inside the true arc, in Clipper units (2 µm).
constexpr double kArcTolerance = 0.002 * kScale;

ClipperLib::IntPoint ToInt(const Tmv2DPoint& p) {
  return {static_cast<ClipperLib::cInt>(std::llround(p.x * kScale)),
          static_cast<ClipperLib::cInt>(std::llround(p.y * kScale))};
}

ClipperLib::Path ToPath(const TzvPatternLoop& loop) {
  ClipperLib::Path path;
  path.reserve(loop.size());
  for (const Tmv2DPoint& p : loop) path.push_back(ToInt(p));
  return path;
}

ClipperLib::Paths ToPaths(std::span<const TzvPatternLoop> loops) {
  ClipperLib::Paths paths;
  paths.reserve(loops.size());
  for (const TzvPatternLoop& loop : loops)
    if (loop.size() >= 3) paths.push_back(ToPath(loop));
  return paths;
}

std::vector<TzvPatternLoop> FromPaths(const ClipperLib::Paths& paths) {
  std::vector<TzvPatternLoop> loops;
  loops.reserve(paths.size());
  for (const ClipperLib::Path& path : paths) {
    TzvPatternLoop& loop = loops.emplace_back();
    loop.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path) loop.push_back({double(p.X) / kScale, double(p.Y) / kScale});
  }
  return loops;
}

// The loops as one region with Clipper's orientation (outer loops counter-clockwise, holes
// clockwise), which its offsetting needs to tell the two apart.
ClipperLib::Paths Merged(const ClipperLib::Paths& paths, ClipperLib::PolyFillType fill) {
  ClipperLib::Clipper clipper;
  clipper.AddPaths(paths, ClipperLib::ptSubject, true);
  ClipperLib::Paths merged;
  clipper.Execute(ClipperLib::ctUnion, merged, fill, fill);
  return merged;
}

}  // namespace

std::vector<TzvPatternLoop> OffsetLoops(std::span<const TzvPatternLoop> loops, double distance,
                                        TzvOffsetCorners corners, double mitreLimit) {
  // Even-odd: a hole is a hole whichever way its border loop runs.
  const ClipperLib::Paths region = Merged(ToPaths(loops), ClipperLib::pftEvenOdd);
  if (distance <= 0.0) return FromPaths(region);
  ClipperLib::ClipperOffset offset(std::max(mitreLimit, 1.0), kArcTolerance);
  offset.AddPaths(region, corners == TzvOffsetCorners::Round ? ClipperLib::jtRound : ClipperLib::jtMiter,
                  ClipperLib::etClosedPolygon);
  ClipperLib::Paths result;
  offset.Execute(result, distance * kScale);
  return FromPaths(result);
}

std::vector<TzvPatternLoop> UniteLoops(std::span<const TzvPatternLoop> a, std::span<const TzvPatternLoop> b) {
  ClipperLib::Paths paths = ToPaths(a);
  // A loop of `b` that only touches `a` (a tab on its fold line) may lie a grid step beside it
  // once rounded: grown by two steps (0.2 µm), it overlaps and joins. Each adds its area
  // whichever way it runs.
  ClipperLib::ClipperOffset grow;
  for (ClipperLib::Path& path : ToPaths(b)) {
    if (!ClipperLib::Orientation(path)) ClipperLib::ReversePath(path);
    grow.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  }
  ClipperLib::Paths grown;
  grow.Execute(grown, 2.0);
  paths.insert(paths.end(), grown.begin(), grown.end());
  // The hair-thin slivers such joins may leave along the fold are no holes.
  ClipperLib::Paths merged = Merged(paths, ClipperLib::pftNonZero);
  constexpr double kSliver = 0.01 * kScale * kScale;  // 0.01 mm²
  std::erase_if(merged, [](const ClipperLib::Path& path) { return std::abs(ClipperLib::Area(path)) < kSliver; });
  return FromPaths(merged);
}

double OverlapArea(std::span<const TzvPatternLoop> loops, const TzvPatternLoop& polygon) {
  ClipperLib::Clipper clipper;
  clipper.AddPaths(ToPaths(loops), ClipperLib::ptSubject, true);
  clipper.AddPath(ToPath(polygon), ClipperLib::ptClip, true);
  ClipperLib::Paths common;
  clipper.Execute(ClipperLib::ctIntersection, common, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero);
  double area = 0.0;
  for (const ClipperLib::Path& path : common) area += ClipperLib::Area(path);
  return std::abs(area) / (kScale * kScale);
}

double SignedArea(const TzvPatternLoop& loop) {
  double twice = 0.0;
  for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
    const Tmv2DPoint& a = loop[i];
    const Tmv2DPoint& b = loop[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2.0;
}

TzvLoopRegion::TzvLoopRegion(std::span<const TzvPatternLoop> loops) {
  for (ClipperLib::Path& path : ToPaths(loops)) {
    ClipperLib::IntRect box{path[0].X, path[0].Y, path[0].X, path[0].Y};
    for (const ClipperLib::IntPoint& p : path) {
      box.left = std::min(box.left, p.X);
      box.right = std::max(box.right, p.X);
      box.top = std::min(box.top, p.Y);
      box.bottom = std::max(box.bottom, p.Y);
    }
    FLoops.push_back({std::move(path), box});
  }
}

bool TzvLoopRegion::Contains(const Tmv2DPoint& p) const {
  const ClipperLib::IntPoint q = ToInt(p);
  bool inside = false;
  for (const Loop& loop : FLoops) {
    if (q.X < loop.Box.left || q.X > loop.Box.right || q.Y < loop.Box.top || q.Y > loop.Box.bottom) continue;
    const int where = ClipperLib::PointInPolygon(q, loop.Path);
    if (where < 0) return true;
    if (where > 0) inside = !inside;
  }
  return inside;
}
