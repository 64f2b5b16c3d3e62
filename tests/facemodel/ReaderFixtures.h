#pragma once
// Small model files made in memory for the reader tests.
#include <cstdint>
#include <cstring>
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

}  // namespace fixtures
