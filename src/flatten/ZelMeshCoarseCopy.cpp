#include "flatten/ZelMeshCoarseCopy.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelFaceModelImporter.h"

namespace {

class TriangleSource : public TzvFACSourceImporter {
 public:
  TriangleSource(const std::vector<TmvPoint>& points, std::vector<unsigned> indices)
      : points_(points), indices_(std::move(indices)) {}
  bool Import() override {
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
      TzvFACFaceData data;
      for (std::size_t k = 0; k < 3; ++k) data.AddPoint(points_[indices_[i + k]]);
      AddFace(data);
    }
    return true;
  }

 private:
  const std::vector<TmvPoint>& points_;
  std::vector<unsigned> indices_;
};

}  // namespace

std::unique_ptr<TzvFACModel> SimplifiedCopy(const std::vector<TmvPoint>& points,
                                            const std::vector<std::array<int, 3>>& triangles, int target) {
  std::vector<float> xyz;
  xyz.reserve(points.size() * 3);
  for (const TmvPoint& p : points) {
    xyz.push_back(static_cast<float>(p.x));
    xyz.push_back(static_cast<float>(p.y));
    xyz.push_back(static_cast<float>(p.z));
  }
  std::vector<unsigned> indices;
  indices.reserve(triangles.size() * 3);
  for (const auto& t : triangles)
    for (int v : t) indices.push_back(static_cast<unsigned>(v));
  std::vector<unsigned> simplified(indices.size());
  // An error bound of 1 (the whole size of the mesh) lets the target count decide.
  const std::size_t count =
      meshopt_simplify(simplified.data(), indices.data(), indices.size(), xyz.data(), points.size(),
                       3 * sizeof(float), static_cast<std::size_t>(target) * 3, 1.0f, meshopt_SimplifyLockBorder, nullptr);
  simplified.resize(count);
  if (count < 12) return nullptr;
  TzvFACImporter builder(std::make_unique<TriangleSource>(points, std::move(simplified)), nullptr);
  if (!builder.Execute() || builder.ModelCount() != 1) return nullptr;
  std::unique_ptr<TzvFACModel> model(builder.ModelAt(0));
  builder.ReleaseModels();
  return model;
}

std::vector<int> NearestPoints(const std::vector<TmvPoint>& from, const std::vector<TmvPoint>& to) {
  std::vector<int> nearest(from.size(), -1);
  if (to.empty()) return nearest;
  double lo[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                  std::numeric_limits<double>::infinity()};
  double hi[3] = {-lo[0], -lo[0], -lo[0]};
  for (const TmvPoint& p : to) {
    const double c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], c[k]);
      hi[k] = std::max(hi[k], c[k]);
    }
  }
  // Cells of about one point each over the box's two largest extents (a surface).
  double extent[3];
  for (int k = 0; k < 3; ++k) extent[k] = std::max(hi[k] - lo[k], 1e-12);
  const double area = extent[0] * extent[1] + extent[1] * extent[2] + extent[0] * extent[2];
  const double longest = std::max({extent[0], extent[1], extent[2]});
  const double count = static_cast<double>(to.size());
  // Never finer than the longest extent spread over the points (points along a line).
  const double cell = std::max({std::sqrt(area / 3.0 / count), longest / count, 1e-12});
  const double diagonal = std::sqrt(extent[0] * extent[0] + extent[1] * extent[1] + extent[2] * extent[2]);
  const auto cellOf = [&](const TmvPoint& p, std::int64_t out[3]) {
    const double c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) out[k] = static_cast<std::int64_t>(std::floor((c[k] - lo[k]) / cell));
  };
  const auto key = [](std::int64_t x, std::int64_t y, std::int64_t z) {
    return (x * 73856093LL) ^ (y * 19349663LL) ^ (z * 83492791LL);
  };
  std::unordered_map<std::int64_t, std::vector<int>> grid;
  grid.reserve(to.size());
  for (std::size_t i = 0; i < to.size(); ++i) {
    std::int64_t c[3];
    cellOf(to[i], c);
    grid[key(c[0], c[1], c[2])].push_back(static_cast<int>(i));
  }
  for (std::size_t i = 0; i < from.size(); ++i) {
    std::int64_t c[3];
    cellOf(from[i], c);
    double best = std::numeric_limits<double>::infinity();
    // Rings of cells outward until a point is found and the next ring cannot hold a nearer one.
    // Past this ring every point of `to` has been looked at.
    double outside = 0.0;
    const double c3[3] = {from[i].x, from[i].y, from[i].z};
    for (int k = 0; k < 3; ++k) outside += std::pow(std::max({lo[k] - c3[k], c3[k] - hi[k], 0.0}), 2);
    const auto last = static_cast<std::int64_t>(std::ceil((std::sqrt(outside) + diagonal) / cell)) + 1;
    for (std::int64_t r = 0; r <= last; ++r) {
      for (std::int64_t x = c[0] - r; x <= c[0] + r; ++x)
        for (std::int64_t y = c[1] - r; y <= c[1] + r; ++y)
          for (std::int64_t z = c[2] - r; z <= c[2] + r; ++z) {
            if (std::max({std::llabs(x - c[0]), std::llabs(y - c[1]), std::llabs(z - c[2])}) != r) continue;
            const auto it = grid.find(key(x, y, z));
            if (it == grid.end()) continue;
            for (int j : it->second) {
              const double d = Distance(from[i], to[static_cast<std::size_t>(j)]);
              if (d < best) {
                best = d;
                nearest[i] = j;
              }
            }
          }
      if (nearest[i] >= 0 && best <= static_cast<double>(r) * cell) break;
    }
  }
  return nearest;
}
