#include "flatten/ZelMeshCoarseCopy.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>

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

// A directed edge as one number, and its ends.
std::uint64_t Key(unsigned a, unsigned b) { return (static_cast<std::uint64_t>(a) << 32) | b; }
unsigned From(std::uint64_t key) { return static_cast<unsigned>(key >> 32); }
unsigned To(std::uint64_t key) { return static_cast<unsigned>(key & 0xffffffffu); }

// How often each directed edge occurs in the triangles.
std::unordered_map<std::uint64_t, int> DirectedEdges(const std::vector<unsigned>& indices) {
  std::unordered_map<std::uint64_t, int> edges;
  edges.reserve(indices.size());
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
    for (std::size_t k = 0; k < 3; ++k) ++edges[Key(indices[t + k], indices[t + (k + 1) % 3])];
  return edges;
}

// Whether every edge is used once each way at most (no folds, no fins).
bool Manifold(const std::unordered_map<std::uint64_t, int>& edges) {
  return std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 1; });
}

// Quadric collapse does not keep the surface's topology everywhere: around thin
// triangles it can leave a triangle folded onto another one, an edge run the same way
// twice. Those triangles go (with `points`, also every triangle folded back against a
// neighbour: their normals facing apart), and each hole they leave is closed by a fan,
// so that the copy again has just the borders of the original (`onBorder`: the
// original's border corners, `borderEdges` its border edges; a hole that takes in one
// of those edges is left open as a notch in the border, a hole that only touches a
// border corner is closed). False when no clean surface comes out.
bool MendFolds(std::vector<unsigned>& indices, const std::unordered_set<unsigned>& onBorder,
               const std::unordered_set<std::uint64_t>& borderEdges, const std::vector<TmvPoint>* points) {
  std::unordered_map<std::uint64_t, int> edges = DirectedEdges(indices);
  std::unordered_map<std::uint64_t, std::size_t> triangleOf;
  const auto normal = [&](std::size_t t) {
    const TmvPoint& a = (*points)[indices[t]];
    const TmvVector n = Cross(VectorBetween(a, (*points)[indices[t + 1]]), VectorBetween(a, (*points)[indices[t + 2]]));
    return IsZeroVector(n) ? n : Normalize(n);
  };
  for (int round = 0; round < 4; ++round) {
    if (points) {
      triangleOf.clear();
      for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
        for (std::size_t k = 0; k < 3; ++k) triangleOf[Key(indices[t + k], indices[t + (k + 1) % 3])] = t;
    }
    std::vector<unsigned> kept;
    kept.reserve(indices.size());
    // With the points, every triangle around an inner corner of a fold goes: the fan that
    // closes a hole of the fold alone tends to fold again where the corner was pushed
    // through its neighbours.
    std::unordered_set<unsigned> pushed;
    std::vector<bool> folded(indices.size() / 3, false);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      // An edge with more than two triangles has one of its directions twice, too.
      for (std::size_t k = 0; k < 3 && !folded[t / 3]; ++k) {
        const unsigned a = indices[t + k], b = indices[t + (k + 1) % 3];
        const auto other = points ? triangleOf.find(Key(b, a)) : triangleOf.end();
        folded[t / 3] = edges[Key(a, b)] > 1 || (other != triangleOf.end() && Dot(normal(t), normal(other->second)) < 0);
      }
      if (points && folded[t / 3])
        for (std::size_t k = 0; k < 3; ++k)
          if (!onBorder.count(indices[t + k])) pushed.insert(indices[t + k]);
    }
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      bool drop = folded[t / 3];
      for (std::size_t k = 0; k < 3 && !drop; ++k) drop = pushed.count(indices[t + k]) > 0;
      if (!drop) kept.insert(kept.end(), indices.begin() + static_cast<long>(t), indices.begin() + static_cast<long>(t) + 3);
    }
    const bool dropped = kept.size() < indices.size();
    indices.swap(kept);
    edges = DirectedEdges(indices);
    if (!dropped) break;
  }
  if (!Manifold(edges)) return false;
  // The holes: loops of edges without a partner that keep off the original's border
  // edges (a loop along one is left open: the border only gets a notch). Two holes may
  // meet at a corner: each closed walk along them is cut into simple loops.
  std::unordered_multimap<unsigned, unsigned> next;
  for (const auto& [key, count] : edges)
    if (!edges.count(Key(To(key), From(key)))) next.emplace(From(key), To(key));
  // A hole is closed by a fan from the first of its corners that has no edge yet to any
  // other corner of the hole it is not next to.
  const auto fan = [&](const unsigned* loop, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
      if (borderEdges.count(Key(loop[i], loop[(i + 1) % size]))) return;
    for (std::size_t apex = 0; apex < size; ++apex) {
      const auto corner = [&](std::size_t i) { return loop[(apex + i) % size]; };
      bool free = true;
      for (std::size_t i = 2; i + 1 < size && free; ++i)
        free = !edges.count(Key(corner(0), corner(i))) && !edges.count(Key(corner(i), corner(0)));
      if (!free) continue;
      for (std::size_t i = 1; i + 1 < size; ++i) {
        const unsigned triangle[3] = {corner(0), corner(i + 1), corner(i)};
        indices.insert(indices.end(), triangle, triangle + 3);
        for (int k = 0; k < 3; ++k) ++edges[Key(triangle[k], triangle[(k + 1) % 3])];
      }
      return;
    }
  };
  std::vector<unsigned> loop;
  while (!next.empty()) {
    const auto first = next.begin();
    const unsigned start = first->first;
    unsigned at = first->second;
    next.erase(first);
    loop.assign(1, start);
    while (at != start) {
      if (const auto seen = std::find(loop.begin(), loop.end(), at); seen != loop.end()) {
        fan(&*seen, static_cast<std::size_t>(loop.end() - seen));
        loop.erase(seen + 1, loop.end());
      } else {
        loop.push_back(at);
      }
      const auto it = next.find(at);
      if (it == next.end()) return false;
      at = it->second;
      next.erase(it);
    }
    fan(loop.data(), loop.size());
  }
  return Manifold(DirectedEdges(indices));
}

// The angle at corner p of the triangle p, q, r.
double AngleAt(const TmvPoint& p, const TmvPoint& q, const TmvPoint& r) {
  const TmvVector u = VectorBetween(p, q), w = VectorBetween(p, r);
  return std::atan2(Length(Cross(u, w)), Dot(u, w));
}

// Quadric collapse minds the shape of the surface, not of its triangles: on a smooth
// surface it leaves many flat caps (an angle near 180 degrees) and triangles folded
// back onto their neighbours, which no flattening keeps in shape, so a plan made on
// them would split every piece that holds one. An edge is flipped where the two angles
// facing it add up to more than 180 degrees (toward the Delaunay triangulation of the
// surface) or where its two triangles are folded, when the new edge does not exist
// yet and the two new triangles meet at a gentler angle.
void FlipToDelaunay(std::vector<unsigned>& indices, const std::vector<TmvPoint>& points) {
  std::unordered_map<std::uint64_t, std::size_t> triangleOf;  // directed edge -> its triangle's first index
  triangleOf.reserve(indices.size());
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
    for (std::size_t k = 0; k < 3; ++k) triangleOf[Key(indices[t + k], indices[t + (k + 1) % 3])] = t;
  const auto at = [&](unsigned v) -> const TmvPoint& { return points[v]; };
  const auto normal = [&](unsigned a, unsigned b, unsigned c) {
    const TmvVector n = Cross(VectorBetween(at(a), at(b)), VectorBetween(at(a), at(c)));
    return IsZeroVector(n) ? n : Normalize(n);
  };
  for (int pass = 0; pass < 16; ++pass) {
    int flips = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
      for (std::size_t k = 0; k < 3; ++k) {
        const unsigned a = indices[t + k], b = indices[t + (k + 1) % 3], c = indices[t + (k + 2) % 3];
        const auto other = triangleOf.find(Key(b, a));
        if (other == triangleOf.end()) continue;
        const std::size_t u = other->second;
        unsigned d = indices[u];
        for (std::size_t j = 0; j < 3; ++j)
          if (indices[u + j] != a && indices[u + j] != b) d = indices[u + j];
        if (d == c || triangleOf.count(Key(c, d)) || triangleOf.count(Key(d, c))) continue;
        const double now = Dot(normal(a, b, c), normal(b, a, d)), flipped = Dot(normal(a, d, c), normal(b, c, d));
        const bool delaunay = AngleAt(at(c), at(a), at(b)) + AngleAt(at(d), at(b), at(a)) <= kPi + 1e-9;
        // A fold (the two triangles facing apart) is flipped whenever that mends it.
        const bool folded = now < 0.5;
        if (flipped < 0.5 || (!folded && (delaunay || flipped <= now))) continue;
        for (std::uint64_t e : {Key(a, b), Key(b, c), Key(c, a), Key(b, a), Key(a, d), Key(d, b)}) triangleOf.erase(e);
        const unsigned first[3] = {a, d, c}, second[3] = {b, c, d};
        for (std::size_t j = 0; j < 3; ++j) {
          indices[t + j] = first[j];
          indices[u + j] = second[j];
        }
        for (std::size_t j = 0; j < 3; ++j) {
          triangleOf[Key(first[j], first[(j + 1) % 3])] = t;
          triangleOf[Key(second[j], second[(j + 1) % 3])] = u;
        }
        ++flips;
        break;  // this triangle has new corners
      }
    if (flips == 0) break;
  }
}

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
  // The original's border corners: the ends of edges without a partner.
  const std::unordered_map<std::uint64_t, int> original = DirectedEdges(indices);
  std::unordered_set<unsigned> onBorder;
  std::unordered_set<std::uint64_t> borderEdges;
  for (const auto& [key, count] : original)
    if (!original.count(Key(To(key), From(key)))) {
      onBorder.insert({From(key), To(key)});
      borderEdges.insert(key);
    }
  if (!MendFolds(simplified, onBorder, borderEdges, nullptr)) return nullptr;
  FlipToDelaunay(simplified, points);
  // The folds no flip mended go as well (kept as they are when that fails).
  for (int round = 0; round < 4; ++round) {
    std::vector<unsigned> unbent = simplified;
    if (!MendFolds(unbent, onBorder, borderEdges, &points)) break;
    simplified.swap(unbent);
    FlipToDelaunay(simplified, points);
  }
  if (simplified.size() < 12) return nullptr;
  TzvFACImporter builder(std::make_unique<TriangleSource>(points, std::move(simplified)), nullptr);
  if (!builder.Execute() || builder.ModelCount() < 1) return nullptr;
  // Take every model; a few triangles left over by the mending (a pair folded onto
  // itself) may come out as models of their own beside the copy.
  std::vector<std::unique_ptr<TzvFACModel>> models;
  for (int m = 0; m < builder.ModelCount(); ++m) models.emplace_back(builder.ModelAt(m));
  builder.ReleaseModels();
  const auto largest = std::max_element(models.begin(), models.end(),
                                        [](const auto& a, const auto& b) { return a->FaceCount() < b->FaceCount(); });
  std::unique_ptr<TzvFACModel> model = std::move(*largest);
  long others = 0;
  for (const auto& m : models)
    if (m) others += m->FaceCount();
  if (others * 100 > model->FaceCount()) return nullptr;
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
