/*
 * Writes flat meshes as Wavefront OBJ text. Each mesh gets an o line, then one v line (3D
 * position) and one vt line (flat x, y) per node in the same order, so a node's vertex and texture
 * index are equal. Then come f lines for the model faces whose corners all map to nodes. Indices
 * run from 1 across the whole file through a shared base. The file form writes to a temporary
 * name, refuses the text if any number was not finite, and renames it over the target.
 */
#include "design/ObjUvWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "design/DxfOutput.h"
#include "facemodel/ZelFaceModel.h"
#include "flatten/ZelMesh.h"

namespace {
// A number that is not finite is counted and written as 0: the file writer then refuses the
// whole text, so no reader ever meets "nan" or "inf".
void PutNumber(std::ostream& out, double value, std::size_t& nonFinite) {
  if (!std::isfinite(value)) {
    ++nonFinite;
    value = 0.0;
  }
  char buffer[32];
  // to_chars writes the shortest text that reads back as the same double, which fits in 32
  // characters; each number is preceded by one space.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out << ' ';
  out.write(buffer, result.ptr - buffer);
}

// The node at the start of a face's edge: the ridge runs along its first edge, against its
// second one.
const TzvFACNode* StartNodeOf(const TzvFACEdge* edge) {
  const TzvFACRidge* ridge = edge->Ridge();
  if (!ridge) return nullptr;
  return ridge->FirstEdge() == edge ? ridge->StartNode() : ridge->EndNode();
}

void WriteOne(std::ostream& out, const TzvObjUvMesh& part, long long& base, std::size_t& nonFinite) {
  const TzvMESHFlatMesh& mesh = *part.Mesh;
  out << "o " << part.Name << '\n';
  // Maps a face-model node (a flat node's Source) to its index within this mesh; when a source
  // repeats, the first node keeps the entry.
  std::unordered_map<const void*, int> indexOfSource;
  indexOfSource.reserve(static_cast<size_t>(mesh.NodeCount()));
  for (int i = 0; i < mesh.NodeCount(); ++i) {
    const TzvMESH2DNode* node = mesh.Node(i);
    indexOfSource.emplace(node->Source, i);
    out << 'v';
    PutNumber(out, node->Position.x, nonFinite);
    PutNumber(out, node->Position.y, nonFinite);
    PutNumber(out, node->Position.z, nonFinite);
    out << '\n';
  }
  for (int i = 0; i < mesh.NodeCount(); ++i) {
    const TmvPoint flat = mesh.Node(i)->FlatPosition();
    out << "vt";
    PutNumber(out, flat.x, nonFinite);
    PutNumber(out, flat.y, nonFinite);
    out << '\n';
  }
  std::vector<long long> corners;
  if (part.Model) {
    const int count = part.Faces ? static_cast<int>(part.Faces->size()) : part.Model->FaceCount();
    for (int k = 0; k < count; ++k) {
      const TzvFACFace* face = part.Model->FaceAt(part.Faces ? (*part.Faces)[static_cast<size_t>(k)] : k);
      if (!face) continue;
      corners.clear();
      for (int e = 0; e < face->EdgeCount(); ++e) {
        auto it = indexOfSource.find(StartNodeOf(face->EdgeAt(e)));
        if (it == indexOfSource.end()) break;
        // OBJ indices are global and start at 1: if an earlier mesh had 10 nodes, base is 10 and
        // this mesh's node 0 is written as 11.
        corners.push_back(base + it->second + 1);
      }
      // A face is written only when every corner was found and it has at least 3 corners; the
      // break above leaves it short otherwise.
      if (corners.size() != static_cast<size_t>(face->EdgeCount()) || corners.size() < 3) continue;
      out << 'f';
      for (long long c : corners) out << ' ' << c << '/' << c;
      out << '\n';
    }
  }
  // Advances even when no faces were written, since the v and vt lines already used these indices.
  base += mesh.NodeCount();
}
}  // namespace

std::size_t WriteObjUv(std::ostream& out, std::span<const TzvObjUvMesh> meshes) {
  out << "# unfolded meshes: v = 3D position, vt = flat position\n";
  long long base = 0;
  std::size_t nonFinite = 0;
  for (const TzvObjUvMesh& part : meshes)
    if (part.Mesh) WriteOne(out, part, base, nonFinite);
  return nonFinite;
}

bool WriteObjUvFile(const std::string& fileName, std::span<const TzvObjUvMesh> meshes, std::string& error) {
  const std::string temporary = fileName + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "Cannot write \"" + temporary + "\": " + std::strerror(errno);
      return false;
    }
    const std::size_t nonFinite = WriteObjUv(out, meshes);
    out.flush();
    // Non-finite numbers refuse the file before a stream failure is checked; in both cases the
    // temporary is removed and any removal error is ignored.
    if (nonFinite > 0) {
      error = NonFiniteRefusal(fileName, nonFinite);
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
    if (!out) {
      error = "Writing \"" + temporary + "\" failed: " + std::strerror(errno);
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, fileName, ec);
  if (ec) {
    error = "Cannot replace \"" + fileName + "\": " + ec.message();
    // The message is read from ec before ec is reused for the cleanup.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}
