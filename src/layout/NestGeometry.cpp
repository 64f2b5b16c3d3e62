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
  for (const NestRing& ring : FRings) {
    const size_t n = ring.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const NestPoint& a = ring[i];
      const NestPoint& b = ring[j];
      if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
        inside = !inside;
    }
  }
  return inside;
}

NestPoint NestRegion::Nearest(double x, double y) const {
  double best = std::numeric_limits<double>::infinity();
  NestPoint nearest{x, y};
  for (const NestRing& ring : FRings) {
    const size_t n = ring.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const double ax = ring[j].X, ay = ring[j].Y;
      const double ex = ring[i].X - ax, ey = ring[i].Y - ay;
      const double px = x - ax, py = y - ay;
      const double len2 = ex * ex + ey * ey;
      const double t = len2 > 0.0 ? std::clamp((px * ex + py * ey) / len2, 0.0, 1.0) : 0.0;
      const double dx = px - t * ex, dy = py - t * ey;
      const double d2 = dx * dx + dy * dy;
      if (d2 < best) {
        best = d2;
        nearest = {ax + t * ex, ay + t * ey};
      }
    }
  }
  return nearest;
}

double NestRegion::Depth(double x, double y) const {
  if (!Contains(x, y)) return 0.0;
  const NestPoint q = Nearest(x, y);
  return std::hypot(q.X - x, q.Y - y);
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
