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
  std::unique_ptr<NestRegion>& region = Slot(fixed, moving);
  if (!region)
    region = std::make_unique<NestRegion>(FHulls ? ConvexNoFitRegion(FShapes[fixed].Hull, FShapes[moving].Hull)
                                                 : NoFitRegion(FShapes[fixed].Rings, FShapes[moving].Rings));
  return *region;
}

std::unique_ptr<NestRegion>& NestShapes::Slot(int fixed, int moving) {
  const size_t count = FShapes.size();
  if (count * count > kTableCells) {
    const std::uint64_t key = (static_cast<std::uint64_t>(fixed) << 32) | static_cast<std::uint32_t>(moving);
    return (FHulls ? FHullMap : FMap)[key];
  }
  std::vector<std::unique_ptr<NestRegion>>& table = FHulls ? FHullTable : FTable;
  if (table.size() != count * count) {  // sized on first use, once every shape is added
    table.clear();
    table.resize(count * count);
  }
  return table[static_cast<size_t>(fixed) * count + static_cast<size_t>(moving)];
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
