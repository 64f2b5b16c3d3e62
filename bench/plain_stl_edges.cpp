// A plain reference for the import benchmark: what a minimal STL tool does with a binary STL
// file, so that `ovenna-unfold --info` can be timed next to it in the same run.
//   plain_stl_edges FILE.stl
// Reads the whole file, merges corners with equal coordinates through a hash map, pairs each
// triangle side with its opposite through a second hash map (edge connectivity) and prints
// the counts. No face model, no validation, no splitting into pieces.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct CornerKey {
  uint32_t bits[3];
  bool operator==(const CornerKey& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};

struct CornerHash {
  size_t operator()(const CornerKey& k) const {
    uint64_t h = k.bits[0] * 0x9E3779B97F4A7C15ULL;
    h ^= (h >> 29) + k.bits[1] * 0xBF58476D1CE4E5B9ULL;
    h ^= (h >> 31) + k.bits[2] * 0x94D049BB133111EBULL;
    return static_cast<size_t>(h ^ (h >> 32));
  }
};

uint64_t EdgeKey(uint32_t from, uint32_t to) { return (static_cast<uint64_t>(from) << 32) | to; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plain_stl_edges FILE.stl\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 84) {
    std::fprintf(stderr, "not a binary STL file\n");
    return 1;
  }
  uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 80, 4);
  if ((bytes.size() - 84) / 50 < count) {
    std::fprintf(stderr, "file ends inside the triangles\n");
    return 1;
  }

  std::unordered_map<CornerKey, uint32_t, CornerHash> corners;
  corners.reserve(count);
  std::vector<uint32_t> triangles(3 * static_cast<size_t>(count));
  for (uint32_t t = 0; t < count; ++t) {
    const char* record = bytes.data() + 84 + 50 * static_cast<size_t>(t) + 12;
    for (int c = 0; c < 3; ++c) {
      CornerKey key;
      std::memcpy(key.bits, record + 12 * c, 12);
      auto [it, added] = corners.try_emplace(key, static_cast<uint32_t>(corners.size()));
      triangles[3 * static_cast<size_t>(t) + c] = it->second;
    }
  }
  bytes = {};

  // Each side from a to b looks for its opposite side from b to a; unpaired sides are borders.
  std::unordered_map<uint64_t, uint32_t> open;
  open.reserve(count);
  std::vector<uint32_t> opposite(3 * static_cast<size_t>(count), UINT32_MAX);
  uint64_t edges = 0;
  for (size_t side = 0; side < triangles.size(); ++side) {
    const size_t first = side - side % 3;
    const uint32_t from = triangles[side], to = triangles[first + (side + 1) % 3];
    auto it = open.find(EdgeKey(to, from));
    if (it != open.end()) {
      opposite[side] = it->second;
      opposite[it->second] = static_cast<uint32_t>(side);
      open.erase(it);
    } else {
      open.emplace(EdgeKey(from, to), static_cast<uint32_t>(side));
      ++edges;
    }
  }
  std::printf("triangles %u, vertices %zu, edges %llu, border edges %zu\n", count, corners.size(),
              static_cast<unsigned long long>(edges), open.size());
  return 0;
}
