// The face model of a POLYLINE mesh: one face per grid cell, made directly in the model
// (no builder, no snapping, no group, no splitting into components).
#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelPolylineMesh.h"

namespace {

TmvPoint Position(const TzvPLM3DNode* node) {
  return MakePoint(node->Position.x, node->Position.y, node->Position.z);
}

}  // namespace

std::unique_ptr<TzvFACModel> FaceModelFromPolylineMesh(const TzvPLMPolylineMesh& mesh) {
  auto model = std::make_unique<TzvFACModel>();
  const int columns = mesh.Columns(), rows = mesh.Rows();
  TzvFACFaceData data;
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < columns; ++c) {
      const TzvPLM3DNode* nodes[4] = {mesh.GridNode(c, r), mesh.GridNode(c + 1, r), mesh.GridNode(c + 1, r + 1),
                                      mesh.GridNode(c, r + 1)};
      if (!nodes[0] || !nodes[1] || !nodes[2] || !nodes[3]) continue;
      const TmvPoint p = Position(nodes[0]), q = Position(nodes[1]), s = Position(nodes[2]), t = Position(nodes[3]);
      const bool pqZero = IsZero(Distance(p, q)), qsZero = IsZero(Distance(q, s));
      const bool stZero = IsZero(Distance(s, t)), tpZero = IsZero(Distance(t, p));
      data.Clear();
      // Corner k marks edge k (from corner k to the next) as a side of the grid's outer
      // rows and columns: such edges are paired only by the local probe.
      bool marks[TzvFACFaceData::kMaxCorners] = {};
      auto add = [&](const TmvPoint& corner, bool skip, bool outer) {
        if (skip) return;
        int k = data.AddOrFindPoint(corner);
        if (k >= 0 && outer) marks[k] = true;
      };
      add(p, tpZero && pqZero, r == 0 && !pqZero);
      add(q, pqZero && qsZero, c == columns - 2 && !qsZero);
      add(s, qsZero && stZero, r == rows - 2 && !stZero);
      add(t, stZero && tpZero, c == 0 && !tpZero);
      if (data.CornerCount <= 2) continue;
      TzvFACFace* face = model->NewFace(nullptr, data);
      for (int k = 0; k < data.CornerCount; ++k) {
        if (marks[k]) face->EdgeAt(k)->SetFlag(TzvFACEdge::kNoOpenRidgeSearch, true);
      }
    }
  }
  model->Build();
  return model;
}
