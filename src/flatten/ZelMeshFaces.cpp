/*
 * Reads the faces of a flat mesh from each node's fan of neighbours and counts its edges, then
 * judges the flat layout against them. Of must run first: its Corners feed the signed-area,
 * majority-turning and flip-count functions, and its EdgeCount and AllTriangles feed the disc
 * test.
 */
#include "flatten/ZelMeshFaces.h"

#include "flatten/ZelMesh.h"

TzvMESHFaces TzvMESHFaces::Of(const TzvMESHFlatMesh& mesh) {
  TzvMESHFaces faces;
  faces.Corners.reserve(static_cast<std::size_t>(mesh.NodeCount()) * 2);
  int halfEdges = 0;
  for (int i = 0; i < mesh.NodeCount(); ++i) {
    const TzvMESH2DNode* v = mesh.Node(i);
    const int n = v->NextCount();
    for (int k = 0; k < n; ++k) {
      const TzvMESH2DNode* a = v->Neighbour(k);
      // A null neighbour is a gap in the fan; it is neither an edge nor a face corner.
      if (!a) continue;
      ++halfEdges;
      if (n < 2) continue;
      const TzvMESH2DNode* b = v->NeighbourWrapped(k + 1);
      if (!b || b == a) continue;
      if (a->HasNeighbour(b)) {
        // A triangle is met at all three of its nodes and kept only at its lowest index: 3, 5, 7
        // is kept at 3 and skipped at 5 and 7.
        if (i < a->Index() && i < b->Index()) faces.Corners.push_back({i, a->Index(), b->Index()});
      } else {
        faces.AllTriangles = false;
        faces.Corners.push_back({i, a->Index(), b->Index()});
      }
    }
  }
  // Each edge is counted from both of its ends, so the half-edge count is halved.
  faces.EdgeCount = halfEdges / 2;
  return faces;
}

double FlatDoubleArea(const TzvMESHFlatMesh& mesh, const std::array<int, 3>& f) {
  const TmvPoint a = mesh.Node(f[0])->FlatPosition();
  const TmvPoint b = mesh.Node(f[1])->FlatPosition();
  const TmvPoint c = mesh.Node(f[2])->FlatPosition();
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

namespace {
bool Placed(const TzvMESHFlatMesh& mesh, const std::array<int, 3>& f) {
  return mesh.Node(f[0])->IsPlaced() && mesh.Node(f[1])->IsPlaced() && mesh.Node(f[2])->IsPlaced();
}
}  // namespace

int MajorityTurning(const TzvMESHFlatMesh& mesh, const TzvMESHFaces& faces) {
  long balance = 0;
  for (const auto& f : faces.Corners) {
    if (!Placed(mesh, f)) continue;
    const double area = FlatDoubleArea(mesh, f);
    balance += area > 0 ? 1 : area < 0 ? -1 : 0;
  }
  // A tie, or no face with all nodes placed, counts as counter-clockwise.
  return balance >= 0 ? 1 : -1;
}

int CountFlippedFaces(const TzvMESHFlatMesh& mesh, const TzvMESHFaces& faces) {
  const int turning = MajorityTurning(mesh, faces);
  int flipped = 0;
  for (const auto& f : faces.Corners)
    if (Placed(mesh, f) && turning * FlatDoubleArea(mesh, f) < 0) ++flipped;
  return flipped;
}

int CountFlippedFaces(const TzvMESHFlatMesh& mesh) { return CountFlippedFaces(mesh, TzvMESHFaces::Of(mesh)); }

bool IsDisc(const TzvMESHFlatMesh& mesh, const TzvMESHFaces& faces) {
  if (mesh.BorderCount() != 1) return false;
  if (!faces.AllTriangles) return true;
  const long euler = static_cast<long>(mesh.NodeCount()) - faces.EdgeCount + static_cast<long>(faces.Corners.size());
  return euler == 1;
}
