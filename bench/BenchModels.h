#pragma once
// Generated models for benchmarks: a hemisphere as a binary STL of about N triangles.
// Header-only so that every benchmark can make its input without a file on disk.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace benchmodels {

/// A unit hemisphere (z >= 0) of `segments` around and `rings` down from the pole:
/// a fan of triangles at the pole and two triangles per quadrilateral below it, all
/// wound counter-clockwise seen from outside, so neighbours share sides in opposite
/// directions and the open rim is the only border. Every vertex is computed once, so
/// shared corners are bit-identical.
struct Hemisphere {
  int segments = 8;
  int rings = 4;

  /// Segments and rings giving about `triangles` triangles (at least 8 x 1).
  static Hemisphere ForTriangles(int64_t triangles) {
    Hemisphere h;
    h.segments = std::max<int>(8, static_cast<int>(std::sqrt(static_cast<double>(triangles))));
    h.rings = std::max<int>(1, static_cast<int>((triangles / h.segments + 1) / 2));
    return h;
  }
  int64_t TriangleCount() const { return static_cast<int64_t>(segments) * (2 * rings - 1); }

  /// The binary STL bytes (80-byte header, count, 50-byte records).
  std::string BinarySTL() const {
    const double pi = 3.14159265358979323846;
    // ring r = 1..rings at polar angle r * (pi/2) / rings; ring 0 is the pole.
    std::vector<float> grid(static_cast<size_t>(rings + 1) * segments * 3);
    auto at = [&](int r, int s) { return &grid[(static_cast<size_t>(r) * segments + (s % segments)) * 3]; };
    for (int r = 0; r <= rings; ++r) {
      double polar = (pi / 2) * r / rings;
      for (int s = 0; s < segments; ++s) {
        double azimuth = 2 * pi * s / segments;
        float* v = at(r, s);
        v[0] = static_cast<float>(std::sin(polar) * std::cos(azimuth));
        v[1] = static_cast<float>(std::sin(polar) * std::sin(azimuth));
        v[2] = static_cast<float>(std::cos(polar));
      }
    }
    std::string out(80, '\0');
    std::memcpy(out.data(), "ovenna hemisphere", 17);
    out.reserve(84 + 50 * static_cast<size_t>(TriangleCount()));
    Put32(out, static_cast<uint32_t>(TriangleCount()));
    for (int s = 0; s < segments; ++s) Triangle(out, at(0, 0), at(1, s), at(1, s + 1));
    for (int r = 1; r < rings; ++r) {
      for (int s = 0; s < segments; ++s) {
        Triangle(out, at(r, s), at(r + 1, s), at(r + 1, s + 1));
        Triangle(out, at(r, s), at(r + 1, s + 1), at(r, s + 1));
      }
    }
    return out;
  }

 private:
  static void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  static void PutFloat(std::string& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Put32(out, bits);
  }
  static void Triangle(std::string& out, const float* a, const float* b, const float* c) {
    for (int i = 0; i < 3; ++i) PutFloat(out, 0.0f);  // normal: not read
    for (const float* v : {a, b, c}) {
      for (int i = 0; i < 3; ++i) PutFloat(out, v[i]);
    }
    out.push_back(0);
    out.push_back(0);
  }
};

}  // namespace benchmodels
