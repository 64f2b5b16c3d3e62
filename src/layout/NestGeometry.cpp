#include "layout/NestGeometry.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

namespace cl = ClipperLib;

// Thickness (twice the area over the perimeter) below which a hole of a no-fit region is dropped.
constexpr double kThinnestHole = 4.0;

cl::Path ToPath(const NestRing& ring) {
  cl::Path path;
  path.reserve(ring.size());
  for (const NestPoint& p : ring) path.emplace_back(std::llround(p.X), std::llround(p.Y));
  return path;
}

NestRing ToRing(const cl::Path& path) {
  NestRing ring;
  ring.reserve(path.size());
  for (const cl::IntPoint& p : path)
    ring.push_back({static_cast<double>(p.X), static_cast<double>(p.Y)});
  return ring;
}

// Outlines first (largest first), then the holes.
std::vector<NestRing> OrderedRings(cl::Paths paths) {
  std::stable_sort(paths.begin(), paths.end(),
                   [](const cl::Path& a, const cl::Path& b) { return cl::Area(a) > cl::Area(b); });
  std::vector<NestRing> rings;
  rings.reserve(paths.size());
  for (const cl::Path& p : paths) rings.push_back(ToRing(p));
  return rings;
}

// Whether the ray from (x, y) towards +X crosses the edge from a to b (even-odd rule).
bool Crosses(const NestPoint& a, const NestPoint& b, double x, double y) {
  return (a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X;
}

// Squared distance from (x, y) to the segment from a to b; t is where the nearest point lies
// on it (0 at a, 1 at b).
double SegmentDistance2(const NestPoint& a, const NestPoint& b, double x, double y, double& t) {
  const double ex = b.X - a.X, ey = b.Y - a.Y, px = x - a.X, py = y - a.Y;
  const double len2 = ex * ex + ey * ey;
  t = len2 > 0.0 ? std::clamp((px * ex + py * ey) / len2, 0.0, 1.0) : 0.0;
  const double dx = px - t * ex, dy = py - t * ey;
  return dx * dx + dy * dy;
}

}  // namespace

double RingArea(const NestRing& ring) {
  double twice = 0.0;
  for (size_t i = 0, n = ring.size(); i < n; ++i) {
    const NestPoint& a = ring[i];
    const NestPoint& b = ring[(i + 1) % n];
    twice += a.X * b.Y - b.X * a.Y;
  }
  return twice / 2.0;
}

double PolygonArea(const NestPolygon& polygon) {
  double area = std::abs(RingArea(polygon.Outer));
  for (const NestRing& hole : polygon.Holes) area -= std::abs(RingArea(hole));
  return area;
}

NestBox RingBounds(const NestRing& ring) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  NestBox box{inf, inf, -inf, -inf};
  for (const NestPoint& p : ring) {
    box.MinX = std::min(box.MinX, p.X);
    box.MinY = std::min(box.MinY, p.Y);
    box.MaxX = std::max(box.MaxX, p.X);
    box.MaxY = std::max(box.MaxY, p.Y);
  }
  return box;
}

NestPolygon TurnPolygon(const NestPolygon& polygon, double degrees, bool mirrored, double scale) {
  const double radians = degrees * std::numbers::pi / 180.0;
  // Exact quarter turns keep axis-parallel edges exact.
  double c = std::cos(radians), s = std::sin(radians);
  if (std::fmod(std::abs(degrees), 90.0) == 0.0) {
    c = std::round(c);
    s = std::round(s);
  }
  auto turn = [&](const NestRing& ring) {
    NestRing out;
    out.reserve(ring.size());
    for (const NestPoint& p : ring) {
      const double x = mirrored ? -p.X : p.X;
      out.push_back({(c * x - s * p.Y) * scale, (s * x + c * p.Y) * scale});
    }
    return out;
  };
  NestPolygon turned{turn(polygon.Outer), {}};
  for (const NestRing& hole : polygon.Holes) turned.Holes.push_back(turn(hole));
  return turned;
}

NestRegion::NestRegion(std::vector<NestRing> rings) : FRings(std::move(rings)) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  FBox = {inf, inf, -inf, -inf};
  for (const NestRing& ring : FRings) {
    const NestBox b = RingBounds(ring);
    FBox = {std::min(FBox.MinX, b.MinX), std::min(FBox.MinY, b.MinY), std::max(FBox.MaxX, b.MaxX),
            std::max(FBox.MaxY, b.MaxY)};
  }
}

bool NestRegion::Contains(double x, double y) const {
  if (x <= FBox.MinX || x >= FBox.MaxX || y <= FBox.MinY || y >= FBox.MaxY) return false;
  bool inside = false;
  for (const NestRing& ring : FRings)
    for (size_t i = 0, n = ring.size(), j = n - 1; i < n; j = i++)
      if (Crosses(ring[i], ring[j], x, y)) inside = !inside;
  return inside;
}

NestRegion NestRegion::Convex(NestRing ring) {
  NestRegion region({std::move(ring)});
  const NestRing& r = region.FRings.front();
  for (size_t i = 0, n = r.size(); i < n; ++i) {
    const NestPoint& a = r[i];
    const NestPoint& b = r[(i + 1) % n];
    const double length = std::hypot(b.X - a.X, b.Y - a.Y);
    region.FInverseLengths.push_back(length > 0.0 ? 1.0 / length : 0.0);
  }
  return region;
}

bool NestRegion::Inside(double x, double y, double tolerance) const {
  if (x <= FBox.MinX || x >= FBox.MaxX || y <= FBox.MinY || y >= FBox.MaxY) return false;
  if (!FInverseLengths.empty()) {
    // Left of every edge by more than the tolerance; most points fail on an early edge.
    const NestRing& r = FRings.front();
    for (size_t i = 0, n = r.size(); i < n; ++i) {
      const NestPoint& a = r[i];
      const NestPoint& b = r[i + 1 < n ? i + 1 : 0];
      if (FInverseLengths[i] == 0.0) continue;
      if (((b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X)) * FInverseLengths[i] <= tolerance) return false;
    }
    return true;
  }
  const double tolerance2 = tolerance * tolerance;
  bool inside = false;
  for (const NestRing& ring : FRings) {
    for (size_t i = 0, n = ring.size(), j = n - 1; i < n; j = i++) {
      if (Crosses(ring[i], ring[j], x, y)) inside = !inside;
      double t = 0.0;
      if (SegmentDistance2(ring[i], ring[j], x, y, t) <= tolerance2) return false;
    }
  }
  return inside;
}

NestPoint NestRegion::Nearest(double x, double y) const {
  double best = std::numeric_limits<double>::infinity();
  NestPoint nearest{x, y};
  for (const NestRing& ring : FRings) {
    for (size_t i = 0, n = ring.size(), j = n - 1; i < n; j = i++) {
      double t = 0.0;
      const double d2 = SegmentDistance2(ring[j], ring[i], x, y, t);
      if (d2 < best) {
        best = d2;
        nearest = {ring[j].X + t * (ring[i].X - ring[j].X), ring[j].Y + t * (ring[i].Y - ring[j].Y)};
      }
    }
  }
  return nearest;
}

double NestRegion::Depth(double x, double y) const {
  // One pass over the edges for both the even-odd test and the nearest edge.
  if (x <= FBox.MinX || x >= FBox.MaxX || y <= FBox.MinY || y >= FBox.MaxY) return 0.0;
  bool inside = false;
  double nearest = std::numeric_limits<double>::infinity();
  for (const NestRing& ring : FRings) {
    for (size_t i = 0, n = ring.size(), j = n - 1; i < n; j = i++) {
      if (Crosses(ring[i], ring[j], x, y)) inside = !inside;
      double t = 0.0;
      nearest = std::min(nearest, SegmentDistance2(ring[j], ring[i], x, y, t));
    }
  }
  return inside ? std::sqrt(nearest) : 0.0;
}

std::vector<NestRing> GrowPolygon(const NestPolygon& polygon, double delta) {
  cl::Paths paths{ToPath(polygon.Outer)};
  if (!cl::Orientation(paths[0])) cl::ReversePath(paths[0]);
  for (const NestRing& hole : polygon.Holes) {
    paths.push_back(ToPath(hole));
    if (cl::Orientation(paths.back())) cl::ReversePath(paths.back());
  }
  cl::Paths grown;
  if (delta > 0.0) {
    cl::ClipperOffset offset(2.0);
    offset.AddPaths(paths, cl::jtMiter, cl::etClosedPolygon);
    offset.Execute(grown, delta);
  } else {
    cl::SimplifyPolygons(paths, grown, cl::pftNonZero);
  }
  cl::CleanPolygons(grown, 1.0);
  return OrderedRings(std::move(grown));
}

NestRegion NoFitRegion(const std::vector<NestRing>& fixed, const std::vector<NestRing>& moving) {
  cl::Path pattern;
  pattern.reserve(moving.front().size());
  for (const NestPoint& p : moving.front()) pattern.emplace_back(-std::llround(p.X), -std::llround(p.Y));
  cl::Paths rings;
  for (const NestRing& ring : fixed) rings.push_back(ToPath(ring));
  // Clipper adds each fixed ring moved by the pattern's first point to the swept quads, so
  // the region is filled inside the outline (the fixed shape inside the moving one) and open
  // inside the holes. The moving shape around the whole fixed one fills the rest.
  cl::Paths sum;
  cl::MinkowskiSum(pattern, rings, sum, true);
  cl::Path around = pattern;
  if (!cl::Orientation(around)) cl::ReversePath(around);
  for (cl::IntPoint& p : around) {
    p.X += rings.front().front().X;
    p.Y += rings.front().front().Y;
  }
  cl::Clipper clipper;
  clipper.AddPaths(sum, cl::ptSubject, true);
  clipper.AddPath(around, cl::ptClip, true);
  cl::Paths region;
  clipper.Execute(cl::ctUnion, region, cl::pftNonZero, cl::pftNonZero);
  // Parallel edges of the two shapes leave slivers of holes in the union where the shapes
  // overlap fully; a hole thinner than a few grid units is never a real place to put a piece.
  std::erase_if(region, [](const cl::Path& ring) {
    const double area = cl::Area(ring);
    if (area >= 0.0) return false;
    double perimeter = 0.0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
      const cl::IntPoint& a = ring[i];
      const cl::IntPoint& b = ring[(i + 1) % n];
      perimeter += std::hypot(static_cast<double>(b.X - a.X), static_cast<double>(b.Y - a.Y));
    }
    return -2.0 * area < kThinnestHole * perimeter;
  });
  return NestRegion(OrderedRings(std::move(region)));
}

NestRing ThinRing(const NestRing& ring, double tolerance) {
  const size_t n = ring.size();
  if (n < 4) return ring;
  // Split the closed ring at its first point and the point farthest from it, then keep, in
  // each half, the point farthest from the chord while it lies beyond the tolerance.
  size_t far = 0;
  double farthest = -1.0;
  for (size_t i = 1; i < n; ++i) {
    const double d = std::hypot(ring[i].X - ring[0].X, ring[i].Y - ring[0].Y);
    if (d > farthest) farthest = d, far = i;
  }
  std::vector<char> keep(n, 0);
  keep[0] = keep[far] = 1;
  std::vector<std::pair<size_t, size_t>> spans{{0, far}, {far, n}};  // index n is point 0 again
  while (!spans.empty()) {
    const auto [from, to] = spans.back();
    spans.pop_back();
    const NestPoint a = ring[from], b = ring[to % n];
    const double dx = b.X - a.X, dy = b.Y - a.Y, length = std::hypot(dx, dy);
    size_t worst = from;
    double worstDistance = tolerance;
    for (size_t i = from + 1; i < to; ++i) {
      const double px = ring[i].X - a.X, py = ring[i].Y - a.Y;
      double d;
      if (length == 0.0) {
        d = std::hypot(px, py);
      } else {
        const double t = std::clamp((px * dx + py * dy) / (length * length), 0.0, 1.0);
        d = std::hypot(px - t * dx, py - t * dy);
      }
      if (d > worstDistance) worstDistance = d, worst = i;
    }
    if (worst == from) continue;
    keep[worst] = 1;
    spans.push_back({from, worst});
    spans.push_back({worst, to});
  }
  NestRing thinned;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) thinned.push_back(ring[i]);
  return thinned.size() >= 3 ? thinned : ring;
}

NestRing ConvexHull(const NestRing& ring) {
  NestRing points = ring;
  std::sort(points.begin(), points.end(),
            [](const NestPoint& a, const NestPoint& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
  if (points.size() < 3) return points;
  auto cross = [](const NestPoint& o, const NestPoint& a, const NestPoint& b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
  };
  NestRing hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

NestRegion ConvexNoFitRegion(const NestRing& fixed, const NestRing& moving) {
  NestRing mirrored;
  mirrored.reserve(moving.size());
  for (const NestPoint& p : moving) mirrored.push_back({-p.X, -p.Y});
  // Both rings start at their lowest (then leftmost) corner; edges merge by angle.
  auto lowest = [](const NestRing& r) {
    size_t best = 0;
    for (size_t i = 1; i < r.size(); ++i)
      if (r[i].Y < r[best].Y || (r[i].Y == r[best].Y && r[i].X < r[best].X)) best = i;
    return best;
  };
  const size_t n = fixed.size(), m = mirrored.size();
  const size_t i0 = lowest(fixed), j0 = lowest(mirrored);
  NestRing sum;
  sum.reserve(n + m);
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    const NestPoint& a = fixed[(i0 + i) % n];
    const NestPoint& b = mirrored[(j0 + j) % m];
    sum.push_back({a.X + b.X, a.Y + b.Y});
    const NestPoint& a2 = fixed[(i0 + i + 1) % n];
    const NestPoint& b2 = mirrored[(j0 + j + 1) % m];
    const double ex = a2.X - a.X, ey = a2.Y - a.Y, fx = b2.X - b.X, fy = b2.Y - b.Y;
    const double turn = ex * fy - ey * fx;
    if (j >= m || (i < n && turn > 0.0)) ++i;
    else if (i >= n || turn < 0.0) ++j;
    else {
      ++i;
      ++j;
    }
  }
  return NestRegion::Convex(std::move(sum));
}
