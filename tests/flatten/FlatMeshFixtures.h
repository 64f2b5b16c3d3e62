#pragma once
// Generated surfaces for the flattener's tests and benchmarks: a triangle list
// turned into a flat mesh the way the face-model conversion does it (one node
// per vertex, neighbours in fan order, a gap after the last neighbour of an open
// fan), without needing a face model.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "flatten/ZelMesh.h"

namespace flatfixtures {

struct Surface {
  std::vector<TmvPoint> points;
  std::vector<std::array<int, 3>> triangles;  // counter-clockwise seen from outside
};

// Flat mesh of a surface: at each vertex the fan runs p0, p1, ... around it
// (triangle (v, p, q) leads from p to q); an open fan starts at its free side and
// ends with a gap.
inline std::unique_ptr<TzvMESHFlatMesh> MakeFlatMesh(const Surface& s, const TzvMESHOptionsData& options) {
  auto mesh = std::make_unique<TzvMESHFlatMesh>();
  mesh->Options = options;
  for (const TmvPoint& p : s.points) mesh->AddNode(std::make_unique<TzvMESH2DNode>(p));
  std::vector<std::map<int, int>> fan(s.points.size());  // v: p -> q
  for (const auto& t : s.triangles)
    for (int k = 0; k < 3; ++k) fan[static_cast<std::size_t>(t[k])][t[(k + 1) % 3]] = t[(k + 2) % 3];
  for (std::size_t v = 0; v < s.points.size(); ++v) {
    const auto& f = fan[v];
    if (f.empty()) continue;
    std::map<int, int> targets;
    for (const auto& [p, q] : f) ++targets[q];
    int start = f.begin()->first;
    bool open = false;
    for (const auto& [p, q] : f)
      if (!targets.count(p)) {
        start = p;
        open = true;
        break;
      }
    TzvMESH2DNode* node = mesh->Node(static_cast<int>(v));
    int p = start;
    for (std::size_t steps = 0; steps <= f.size(); ++steps) {
      node->AddNext(mesh->Node(p));
      auto it = f.find(p);
      if (it == f.end()) break;
      p = it->second;
      if (p == start) break;
    }
    if (open) node->AddNext(nullptr);
  }
  mesh->Finish();
  return mesh;
}

// (n + 1) x (n + 1) points over [0, size]^2 lifted by height(x, y); every cell
// split into two triangles (2 n^2 triangles). Cells for which hole(i, j) is true
// are left out.
template <class Height, class Hole>
Surface Grid(int n, double size, Height height, Hole hole) {
  Surface s;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const double x = size * i / n;
      const double y = size * j / n;
      s.points.push_back(height(x, y));
    }
  auto at = [n](int i, int j) { return j * (n + 1) + i; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (hole(i, j)) continue;
      s.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      s.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  // Points of removed cells that no triangle uses would stay as isolated nodes;
  // drop them (keeping the grid order of the others).
  std::vector<int> index(s.points.size(), -1);
  for (const auto& t : s.triangles)
    for (int v : t) index[static_cast<std::size_t>(v)] = 0;
  Surface out;
  for (std::size_t v = 0; v < s.points.size(); ++v)
    if (index[v] == 0) {
      index[v] = static_cast<int>(out.points.size());
      out.points.push_back(s.points[v]);
    }
  for (auto& t : s.triangles)
    for (int& v : t) v = index[static_cast<std::size_t>(v)];
  out.triangles = s.triangles;
  return out;
}

inline Surface FlatSquare(int n, double size = 1.0) {
  return Grid(
      n, size, [](double x, double y) { return MakePoint(x, y, 0); }, [](int, int) { return false; });
}

// A flat plane in general position (tilted and shifted).
inline Surface TiltedPlane(int n) {
  return Grid(
      n, 2.0, [](double x, double y) { return MakePoint(0.3 + 0.8 * x, 1.0 + 0.2 * x + 0.9 * y, 0.5 * x - 0.4 * y); },
      [](int, int) { return false; });
}

// Hemisphere of radius 1 over the unit disk: the square grid is mapped onto the disk
// and lifted onto the sphere.
inline Surface Dome(int n) {
  return Grid(
      n, 2.0,
      [](double x, double y) {
        const double u = x - 1.0;
        const double v = y - 1.0;
        const double du = u * std::sqrt(std::max(0.0, 1.0 - v * v / 2));
        const double dv = v * std::sqrt(std::max(0.0, 1.0 - u * u / 2));
        return MakePoint(du, dv, std::sqrt(std::max(0.0, 1.0 - du * du - dv * dv)));
      },
      [](int, int) { return false; });
}

inline Surface Saddle(int n) {
  return Grid(
      n, 2.0,
      [](double x, double y) {
        const double u = x - 1.0;
        const double v = y - 1.0;
        return MakePoint(u, v, 0.3 * (u * u - v * v));
      },
      [](int, int) { return false; });
}

// A gently curved sheet with two rectangular holes.
inline Surface WithHoles(int n) {
  return Grid(
      n, 2.0, [](double x, double y) { return MakePoint(x, y, 0.1 * std::sin(x) * std::cos(y)); },
      [n](int i, int j) {
        const bool first = i >= n / 5 && i < n / 5 + 2 && j >= n / 4 && j < n / 4 + 3;
        const bool second = i >= n / 2 + 1 && i < n / 2 + 3 && j >= n / 2 && j < n / 2 + 2;
        return first || second;
      });
}

// A closed surface: an octahedron subdivided k times and pushed onto the unit sphere.
inline Surface Sphere(int k) {
  Surface s;
  s.points = {MakePoint(1, 0, 0), MakePoint(-1, 0, 0), MakePoint(0, 1, 0),
              MakePoint(0, -1, 0), MakePoint(0, 0, 1), MakePoint(0, 0, -1)};
  s.triangles = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  for (int level = 0; level < k; ++level) {
    std::map<std::pair<int, int>, int> mid;
    auto middle = [&](int a, int b) {
      const auto key = std::make_pair(std::min(a, b), std::max(a, b));
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      const TmvPoint& p = s.points[static_cast<std::size_t>(a)];
      const TmvPoint& q = s.points[static_cast<std::size_t>(b)];
      TmvVector m = Normalize(MakeVector(p.x + q.x, p.y + q.y, p.z + q.z));
      s.points.push_back(MakePoint(m.x, m.y, m.z));
      return mid[key] = static_cast<int>(s.points.size()) - 1;
    };
    std::vector<std::array<int, 3>> next;
    for (const auto& t : s.triangles) {
      const int a = middle(t[0], t[1]);
      const int b = middle(t[1], t[2]);
      const int c = middle(t[2], t[0]);
      next.push_back({t[0], a, c});
      next.push_back({a, t[1], b});
      next.push_back({c, b, t[2]});
      next.push_back({a, b, c});
    }
    s.triangles = std::move(next);
  }
  return s;
}

inline TzvMESHOptionsData Options(int passes, bool curvature = false, int unfoldType = 0) {
  TzvMESHOptionsData o;
  o.Passes = static_cast<std::uint8_t>(passes);
  o.Curvature = curvature;
  o.UnfoldType = static_cast<std::uint8_t>(unfoldType);
  o.LocalOptions = 1;
  return o;
}

}  // namespace flatfixtures
