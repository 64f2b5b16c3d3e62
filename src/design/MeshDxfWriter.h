#pragma once
// DXF of a mesh design: "DXF 3D Face" writes a 3DFACE per face (at most four corners; larger
// faces as a fan of triangles), "DXF 3D Wire" a LINE per ridge. Every entity of a part carries
// the 999 comment "EXT=" + the part's name, which our DXF reader uses to bring the parts back
// apart. The mesh window's "Save" and "Save As" use the 3D-face form.

#include "foundation/ZelMath.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

/// What the mesh exports need of one mesh part.
struct TzvMeshOutline {
  std::string Name;  ///< no blanks: the reader takes the name up to the first blank
  std::vector<std::vector<TmvPoint>> Faces;
  std::vector<std::pair<TmvPoint, TmvPoint>> Ridges;
};

enum class TzvMeshDxfKind { Faces, Wire };

/// `faceEdges` is "FACE_EDGES": off marks every 3DFACE edge invisible.
/// `nonFinite` (optional) receives how many coordinates were not finite (written as 0).
std::string MeshDxfText(std::span<const TzvMeshOutline> parts, TzvMeshDxfKind kind, bool faceEdges,
                        std::size_t* nonFinite = nullptr);
bool WriteMeshDxf(const std::string& path, std::span<const TzvMeshOutline> parts, TzvMeshDxfKind kind,
                  bool faceEdges, std::string& error);
