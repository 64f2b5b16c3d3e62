#pragma once
// Generated surfaces for the automatic-pieces benchmark: closed and open shapes as
// triangle lists (shared corners computed once, so they are bit-identical), turned into
// face models through the face-model builder, or written as binary STL for the batch tool.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelFaceModelImporter.h"

namespace piecemodels {

struct Surface {
  std::vector<TmvPoint> points;
  std::vector<std::array<int, 3>> triangles;  // counter-clockwise seen from outside
};

constexpr double kTurn = 6.283185307179586;

// A grid of u x v cells over a parameter rectangle; with closedU the last column is the
// first; poles (rows where every point is the same) collapse to one point.
template <class Place>
Surface ParameterGrid(int nu, int nv, bool closedU, Place place) {
  Surface s;
  std::map<std::tuple<double, double, double>, int> index;
  std::vector<int> at(static_cast<size_t>((nu + 1) * (nv + 1)));
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i) {
      const TmvPoint p = place(closedU ? i % nu : i, j);
      const auto key = std::make_tuple(p.x, p.y, p.z);
      auto it = index.find(key);
      if (it == index.end()) {
        it = index.emplace(key, static_cast<int>(s.points.size())).first;
        s.points.push_back(p);
      }
      at[static_cast<size_t>(j * (nu + 1) + i)] = it->second;
    }
  const auto id = [&](int i, int j) { return at[static_cast<size_t>(j * (nu + 1) + i)]; };
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
      if (a != b && b != c && a != c) s.triangles.push_back({a, b, c});
      if (a != c && c != d && a != d) s.triangles.push_back({a, c, d});
    }
  return s;
}

// A closed organic shape: a cube's six faces of n x n cells pushed onto a sphere and
// given smooth bumps (about 12 n^2 triangles; n = 18 gives 3,888).
inline Surface BumpySphere(int n) {
  Surface s;
  std::map<std::tuple<int, int, int>, int> index;
  const auto point = [&](int x, int y, int z) {
    const auto key = std::make_tuple(x, y, z);
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    const double px = x / len, py = y / len, pz = z / len;
    const double r = 1.0 + 0.12 * std::sin(3 * px + 1) * std::sin(2 * py) * std::cos(3 * pz) +
                     0.08 * std::sin(5 * py + 2 * pz) + 0.1 * px * pz;
    s.points.push_back(MakePoint(r * px, r * py, r * pz));
    return index[key] = static_cast<int>(s.points.size()) - 1;
  };
  // Each face: a fixed axis at +-n, the other two running -n..n in steps of 2.
  for (int axis = 0; axis < 3; ++axis)
    for (int sign : {-1, 1})
      for (int a = -n; a < n; a += 2)
        for (int b = -n; b < n; b += 2) {
          const auto corner = [&](int u, int v) {
            int c[3];
            c[axis] = sign * n;
            c[(axis + 1) % 3] = u;
            c[(axis + 2) % 3] = v;
            return point(c[0], c[1], c[2]);
          };
          int p = corner(a, b), q = corner(a + 2, b), r = corner(a + 2, b + 2), t = corner(a, b + 2);
          if (sign < 0) std::swap(q, t);
          s.triangles.push_back({p, q, r});
          s.triangles.push_back({p, r, t});
        }
  return s;
}

inline Surface Hemisphere(int around, int rings) {
  return ParameterGrid(around, rings, true, [&](int i, int j) {
    const double polar = kTurn / 4 * j / rings, a = kTurn * i / around;
    return MakePoint(std::sin(polar) * std::cos(a), std::sin(polar) * std::sin(a), std::cos(polar));
  });
}

inline Surface Torus(int around, int tube) {
  Surface s = ParameterGrid(around, tube, true, [&](int i, int j) {
    const double u = kTurn * i / around, v = kTurn * (j % tube) / tube, r = 1.0 + 0.4 * std::cos(v);
    return MakePoint(r * std::cos(u), r * std::sin(u), 0.4 * std::sin(v));
  });
  return s;
}

// A cylinder of radius 0.5 and length 2 with half-sphere ends.
inline Surface Capsule(int around, int rows) {
  return ParameterGrid(around, rows, true, [&](int i, int j) {
    // The profile: a quarter circle, the straight side, a quarter circle (by arc length).
    const double cap = kTurn / 8, total = 2 * cap + 2.0, t = total * j / rows;
    double radius, z;
    if (t < cap) {
      radius = 0.5 * std::sin(t / 0.5);
      z = 1.0 + 0.5 * std::cos(t / 0.5);
    } else if (t <= cap + 2.0) {
      radius = 0.5;
      z = 1.0 - (t - cap);
    } else {
      const double w = (total - t) / 0.5;
      radius = 0.5 * std::sin(w);
      z = -1.0 - 0.5 * std::cos(w);
    }
    if (j == 0 || j == rows) radius = 0.0;
    const double a = kTurn * i / around;
    return MakePoint(radius * std::cos(a), radius * std::sin(a), z);
  });
}

inline Surface Saddle(int n) {
  return ParameterGrid(n, n, false, [&](int i, int j) {
    const double x = 2.0 * i / n - 1, y = 2.0 * j / n - 1;
    return MakePoint(x, y, 0.5 * (x * x - y * y));
  });
}

class SurfaceSource : public TzvFACSourceImporter {
 public:
  explicit SurfaceSource(const Surface& s) : s_(s) {}
  bool Import() override {
    for (const auto& t : s_.triangles) {
      TzvFACFaceData data;
      for (int v : t) data.AddPoint(s_.points[static_cast<size_t>(v)]);
      AddFace(data);
    }
    return true;
  }

 private:
  const Surface& s_;
};

// The first model the builder makes of the surface (null when it fails).
inline std::unique_ptr<TzvFACModel> ModelOf(const Surface& s) {
  TzvFACImporter builder(std::make_unique<SurfaceSource>(s), nullptr);
  if (!builder.Execute() || builder.ModelCount() < 1) return nullptr;
  std::unique_ptr<TzvFACModel> model(builder.ModelAt(0));
  for (int i = 1; i < builder.ModelCount(); ++i) delete builder.ModelAt(i);
  builder.ReleaseModels();
  return model;
}

inline bool WriteBinarySTL(const std::string& path, const Surface& s) {
  std::ofstream out(path, std::ios::binary);
  char header[80] = "ovenna generated surface";
  out.write(header, 80);
  const uint32_t count = static_cast<uint32_t>(s.triangles.size());
  out.write(reinterpret_cast<const char*>(&count), 4);
  for (const auto& t : s.triangles) {
    float values[12] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      const TmvPoint& p = s.points[static_cast<size_t>(t[k])];
      values[3 + 3 * k] = static_cast<float>(p.x);
      values[4 + 3 * k] = static_cast<float>(p.y);
      values[5 + 3 * k] = static_cast<float>(p.z);
    }
    out.write(reinterpret_cast<const char*>(values), sizeof values);
    const uint16_t attribute = 0;
    out.write(reinterpret_cast<const char*>(&attribute), 2);
  }
  return static_cast<bool>(out);
}

}  // namespace piecemodels
