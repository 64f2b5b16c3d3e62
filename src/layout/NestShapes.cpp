#include "layout/NestShapes.h"

#include <cmath>

int NestShapes::Add(NestShape shape) {
  shape.Hull = ConvexHull(shape.Rings.front());
  shape.Heft = std::sqrt(std::abs(RingArea(shape.Rings.front())));
  FShapes.push_back(std::move(shape));
  return Count() - 1;
}

bool NestShapes::Fixed(int a, int b) const {
  const size_t ha = FShapes[a].Rings.size(), hb = FShapes[b].Rings.size();
  if (ha != hb) return ha > hb;
  return a < b;
}

const NestRegion& NestShapes::Region(int a, int b, int& sign) {
  sign = Fixed(a, b) ? 1 : -1;
  const int fixed = sign > 0 ? a : b;
  const int moving = sign > 0 ? b : a;
  const std::uint64_t key = (static_cast<std::uint64_t>(fixed) << 32) | static_cast<std::uint32_t>(moving);
  if (FHulls) {
    auto [it, added] = FHullRegions.try_emplace(key);
    if (added) it->second = std::make_unique<NestRegion>(ConvexNoFitRegion(FShapes[fixed].Hull, FShapes[moving].Hull));
    return *it->second;
  }
  auto [it, added] = FRegions.try_emplace(key);
  if (added)
    it->second = std::make_unique<NestRegion>(NoFitRegion(FShapes[fixed].Rings, FShapes[moving].Rings));
  return *it->second;
}

double NestShapes::Penetration(int a, double ax, double ay, int b, double bx, double by) {
  int sign = 1;
  const NestRegion& region = Region(a, b, sign);
  return region.Depth(sign * (bx - ax), sign * (by - ay));
}

NestPoint NestShapes::Escape(int a, double ax, double ay, int b, double bx, double by) {
  int sign = 1;
  const NestRegion& region = Region(a, b, sign);
  const NestPoint q = region.Nearest(sign * (bx - ax), sign * (by - ay));
  return {ax + sign * q.X, ay + sign * q.Y};
}

bool NestShapes::Overlaps(int a, double ax, double ay, int b, double bx, double by, double tolerance) {
  int sign = 1;
  const NestRegion& region = Region(a, b, sign);
  return region.Inside(sign * (bx - ax), sign * (by - ay), tolerance);
}
