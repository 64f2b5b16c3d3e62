#pragma once
// Small model files made in memory for the reader tests.
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace fixtures {

inline void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

inline void PutU32(std::string& out, uint32_t v) {
  PutU16(out, static_cast<uint16_t>(v & 0xFFFF));
  PutU16(out, static_cast<uint16_t>(v >> 16));
}

inline void PutFloat(std::string& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  PutU32(out, bits);
}

struct Tri {
  float c[3][3];
};

/// A binary STL: header text (padded with zeros to 80 bytes), the count (the number of
/// triangles unless given) and the records.
inline std::string BinarySTL(const std::vector<Tri>& tris, const std::string& header = "binary",
                             int64_t count = -1) {
  std::string out = header.substr(0, 80);
  out.resize(80, '\0');
  PutU32(out, static_cast<uint32_t>(count < 0 ? tris.size() : count));
  for (const Tri& t : tris) {
    for (int i = 0; i < 3; ++i) PutFloat(out, 0.0f);
    for (const auto& corner : t.c) {
      for (float v : corner) PutFloat(out, v);
    }
    PutU16(out, 0);
  }
  return out;
}

/// A 3DS chunk: id, length (6 + content unless given) and content.
inline std::string Chunk(uint16_t id, const std::string& content, int64_t length = -1) {
  std::string out;
  PutU16(out, id);
  PutU32(out, static_cast<uint32_t>(length < 0 ? 6 + content.size() : length));
  return out + content;
}

inline std::string VertexList(const std::vector<std::vector<float>>& vertices, int64_t count = -1) {
  std::string out;
  PutU16(out, static_cast<uint16_t>(count < 0 ? vertices.size() : count));
  for (const auto& v : vertices) {
    for (float c : v) PutFloat(out, c);
  }
  return Chunk(0x4110, out);
}

inline std::string FaceList(const std::vector<std::vector<uint16_t>>& faces, const std::string& subChunks = {},
                            int64_t count = -1) {
  std::string out;
  PutU16(out, static_cast<uint16_t>(count < 0 ? faces.size() : count));
  for (const auto& f : faces) {
    for (uint16_t i : f) PutU16(out, i);
    PutU16(out, 0);
  }
  return Chunk(0x4120, out + subChunks);
}

inline std::string Object(const std::string& name, const std::string& meshContent) {
  return Chunk(0x4000, name + std::string(1, '\0') + Chunk(0x4100, meshContent));
}

/// main { editor { mesh version, objects... } }
inline std::string File3DS(const std::string& objects, const std::string& mainExtra = {}) {
  std::string meshVersion;
  PutU32(meshVersion, 3);
  return Chunk(0x4D4D, mainExtra + Chunk(0x3D3D, Chunk(0x3D3E, meshVersion) + objects));
}

/// A DXF text from group-code pairs, each line ended by end.
inline std::string DXF(std::initializer_list<std::pair<const char*, const char*>> pairs,
                       const std::string& end = "\r\n") {
  std::string out;
  for (const auto& [code, value] : pairs) out += std::string(code) + end + value + end;
  return out;
}

/// A POLYLINE mesh of rows x columns vertices at (column, row, 0); flags as given
/// (nullptr: no group code 70); only `vertices` VERTEX entities when given; with pole,
/// row 0 collapses to the origin.
inline std::string PolylineMesh(int rows, int columns, const char* flags, int vertices = -1, bool pole = false) {
  std::string rowsText = std::to_string(rows), columnsText = std::to_string(columns);
  std::string out = DXF({{"  0", "POLYLINE"}, {"  8", "0"}, {" 66", "1"}});
  if (flags) out += DXF({{" 70", flags}});
  out += DXF({{" 71", rowsText.c_str()}, {" 72", columnsText.c_str()}});
  int count = vertices < 0 ? rows * columns : vertices;
  for (int k = 0; k < count; ++k) {
    int row = k / columns, column = k % columns;
    std::string x = std::to_string(pole && row == 0 ? 0 : column), y = std::to_string(pole && row == 0 ? 0 : row);
    out += DXF({{"  0", "VERTEX"}, {"  8", "0"}, {" 10", x.c_str()}, {" 20", y.c_str()}, {" 30", "0"}, {" 70", "64"}});
  }
  return out + DXF({{"  0", "SEQEND"}});
}

/// A polyface mesh (POLYLINE flag 64) on a layer: the vertex records, then one face record
/// per face listing its vertex numbers (from 1; negative marks an invisible edge; fewer than
/// four numbers leave the other codes out).
inline std::string Polyface(const std::vector<std::vector<float>>& vertices, const std::vector<std::vector<int>>& faces,
                            const char* layer = "0") {
  auto number = [](double v) { return std::to_string(v); };
  std::string out = DXF({{"  0", "POLYLINE"}, {"  8", layer}, {" 66", "1"}, {" 70", "64"}});
  out += DXF({{" 71", std::to_string(vertices.size()).c_str()}, {" 72", std::to_string(faces.size()).c_str()}});
  for (const auto& v : vertices) {
    out += DXF({{"  0", "VERTEX"}, {"  8", layer}, {" 10", number(v[0]).c_str()}, {" 20", number(v[1]).c_str()},
                {" 30", number(v[2]).c_str()}, {" 70", "192"}});
  }
  for (const auto& f : faces) {
    out += DXF({{"  0", "VERTEX"}, {"  8", layer}, {" 10", "0"}, {" 20", "0"}, {" 30", "0"}, {" 70", "128"}});
    for (size_t k = 0; k < f.size(); ++k) {
      out += DXF({{(" " + std::to_string(71 + k)).c_str(), std::to_string(f[k]).c_str()}});
    }
  }
  return out + DXF({{"  0", "SEQEND"}});
}

/// 3DFACE entities of the given faces (corner numbers from 1 into vertices).
inline std::string Faces3D(const std::vector<std::vector<float>>& vertices, const std::vector<std::vector<int>>& faces) {
  std::string out;
  for (const auto& f : faces) {
    out += DXF({{"  0", "3DFACE"}, {"  8", "0"}});
    for (size_t k = 0; k < 4; ++k) {
      const auto& v = vertices[static_cast<size_t>(f[std::min(k, f.size() - 1)] - 1)];
      for (int axis = 0; axis < 3; ++axis) {
        out += DXF({{std::to_string(10 + 10 * axis + static_cast<int>(k)).c_str(), std::to_string(v[static_cast<size_t>(axis)]).c_str()}});
      }
    }
  }
  return out;
}

/// The corners of the unit cube, numbered as OBJ numbers them (from 1).
inline const std::vector<std::vector<float>>& CubeCorners() {
  static const std::vector<std::vector<float>> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  return corners;
}

/// The cube's six sides as corner numbers (from 1), counter-clockwise seen from outside.
inline const std::vector<std::vector<int>>& CubeQuads() {
  static const std::vector<std::vector<int>> quads = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5},
                                                       {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};
  return quads;
}

/// The cube as 12 triangles, each side split along its first diagonal.
inline std::vector<Tri> CubeTriangles() {
  std::vector<Tri> out;
  auto corner = [](int n, float* c) {
    for (int i = 0; i < 3; ++i) c[i] = CubeCorners()[static_cast<size_t>(n - 1)][static_cast<size_t>(i)];
  };
  for (const auto& q : CubeQuads()) {
    for (const auto& tri : {std::vector<int>{q[0], q[1], q[2]}, std::vector<int>{q[0], q[2], q[3]}}) {
      Tri t;
      for (int k = 0; k < 3; ++k) corner(tri[static_cast<size_t>(k)], t.c[k]);
      out.push_back(t);
    }
  }
  return out;
}

/// The cube as an ASCII STL (normals left zero: every triangle then arrives reversed, so
/// the corners are written in reverse to arrive as made).
inline std::string CubeAsciiSTL() {
  std::string out = "solid cube\n";
  for (const Tri& t : CubeTriangles()) {
    out += "facet normal 0 0 0\nouter loop\n";
    for (int k = 2; k >= 0; --k) {
      out += "vertex " + std::to_string(t.c[k][0]) + " " + std::to_string(t.c[k][1]) + " " +
             std::to_string(t.c[k][2]) + "\n";
    }
    out += "endloop\nendfacet\n";
  }
  return out + "endsolid cube\n";
}

/// The cube as an OBJ of six quadrilaterals, without any group line.
inline std::string CubeOBJ() {
  std::string out;
  for (const auto& c : CubeCorners()) {
    out += "v " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
  }
  for (const auto& q : CubeQuads()) {
    out += "f " + std::to_string(q[0]) + " " + std::to_string(q[1]) + " " + std::to_string(q[2]) + " " +
           std::to_string(q[3]) + "\n";
  }
  return out;
}

}  // namespace fixtures
