#pragma once
// Writes unfolded meshes as one Wavefront OBJ file with a UV map: `v` the 3D node positions,
// `vt` their flat (x, y) positions, faces `f v/vt ...` with the face model's corners, and one
// `o` group per mesh part, so other tools can read the pattern as texture coordinates.

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

class TzvFACModel;
class TzvMESHFlatMesh;

// One unfolded mesh part: the face model that gives the faces and the flat mesh made from it
// (its nodes' sources are the model's nodes).
struct TzvObjUvMesh {
  std::string Name;
  TzvFACModel* Model = nullptr;
  const TzvMESHFlatMesh* Mesh = nullptr;
  // The model's faces the mesh is made of (indexes; a piece of the model), all when null.
  const std::vector<int>* Faces = nullptr;
};

// Writes the meshes in order. Faces with a corner whose node has no flat-mesh node are left out
// (an OBJ face must index existing vertices). O(nodes + corners)
/// @return how many numbers were not finite (written as 0; the file form then refuses the file).
std::size_t WriteObjUv(std::ostream& out, std::span<const TzvObjUvMesh> meshes);

// The file form: written to a temporary name beside the file and renamed over it, so a failure
// never leaves a half-written file. False with a message (file name and reason) on failure.
bool WriteObjUvFile(const std::string& fileName, std::span<const TzvObjUvMesh> meshes, std::string& error);
