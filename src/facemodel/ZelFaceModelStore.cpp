/*
 * Writes a face model as the binary record laid out in the store header and reads it back. Faces
 * are rebuilt from their corners first, then ridges from stored edge pairs, then nodes from stored
 * ridge ends, so every list keeps its stored order. Writing refers to groups, faces, edges and
 * ridges by their list positions. Reading checks each index against the elements it has already
 * made and stops with a message at the first bad one; borders are rebuilt from the ridges only
 * when the flag byte says they were built.
 */
#include "facemodel/ZelFaceModelStore.h"

#include <unordered_map>
#include <vector>

#include "facemodel/ZelFaceModel.h"
#include "foundation/ZelBinary.h"

namespace {

// Presents the corners read for one face as the polygon that NewFaceFromPolygon takes. It holds a
// reference to the vector, not a copy, so it is only usable while that vector is unchanged; Read
// passes a temporary for each face before refilling the vector.
class CornerList final : public TzvFACPolygonSource {
 public:
  explicit CornerList(const std::vector<TmvPoint>& corners) : fCorners(corners) {}
  int PolygonCornerCount() const override { return static_cast<int>(fCorners.size()); }
  TmvPoint PolygonCorner(int i) const override { return fCorners[static_cast<size_t>(i)]; }

 private:
  const std::vector<TmvPoint>& fCorners;
};

// An edge is stored as its face's position in the face list and its own position in that face. A
// missing edge is stored as -1 -1, which edgeAt in Read turns back into no edge.
void WriteEdge(TzvByteWriter& out, const TzvFACEdge* edge) {
  out.I32(edge ? edge->Face()->Index() : -1);
  out.I32(edge ? edge->Index() : -1);
}

}  // namespace

void TzvFACModelStore::Write(TzvFACModel& model, TzvByteWriter& out) {
  out.U32(static_cast<uint32_t>(model.GroupCount()));
  // Maps each group to its position so faces can store an index. A face with no group, or with a
  // group not in this model's list, is not found in the map and writes -1.
  std::unordered_map<const TzvFACGroup*, int32_t> groupIndex;
  for (int g = 0; g < model.GroupCount(); ++g) {
    out.Text(model.GroupAt(g)->Name());
    groupIndex.emplace(model.GroupAt(g), g);
  }
  out.U32(static_cast<uint32_t>(model.FaceCount()));
  for (int i = 0; i < model.FaceCount(); ++i) {
    TzvFACFace* face = model.FaceAt(i);
    out.U32(static_cast<uint32_t>(face->PointCount()));
    const auto group = groupIndex.find(face->Group());
    out.I32(group == groupIndex.end() ? -1 : group->second);
    for (int k = 0; k < face->PointCount(); ++k) {
      const TmvPoint p = face->PointAt(k)->Position();
      out.F64(p.x);
      out.F64(p.y);
      out.F64(p.z);
    }
  }
  out.U32(static_cast<uint32_t>(model.RidgeCount()));
  for (int i = 0; i < model.RidgeCount(); ++i) {
    const TzvFACRidge* ridge = model.RidgeAt(i);
    WriteEdge(out, ridge->FirstEdge());
    WriteEdge(out, ridge->SecondEdge());
  }
  out.U32(static_cast<uint32_t>(model.NodeCount()));
  for (int i = 0; i < model.NodeCount(); ++i) {
    const TzvFACNode* node = model.NodeAt(i);
    out.U32(static_cast<uint32_t>(node->RidgeEndCount()));
    // Ends are written in the node's current order, so reading hands them to NewNodeFromEnds in
    // that same order.
    for (const TzvFACRidgeEnd* end : node->RidgeEnds()) {
      out.I32(end->RidgeIndex());
      out.U8(static_cast<uint8_t>(end->Side()));
    }
  }
  out.U8(model.HasFlag(TzvFACModel::kBordersBuilt) ? 1 : 0);
}

std::unique_ptr<TzvFACModel> TzvFACModelStore::Read(TzvByteReader& in, std::string& error) {
  auto model = std::make_unique<TzvFACModel>();
  auto fail = [&error](const char* what) {
    error = what;
    return nullptr;
  };
  // Each Count call is given the fewest bytes one element of its list takes: 4 for a name length,
  // 8 for a face's corner count and group, 24 for a corner, 16 for a ridge's four indexes, 4 for a
  // node's end count, and 5 for an end.
  const uint32_t groupCount = in.Count(4);
  std::vector<TzvFACGroup*> groups;
  for (uint32_t g = 0; g < groupCount && in.Ok(); ++g) {
    const std::string name = in.Text();
    // Stored group indexes are positions in `groups`. A name that FindGroup already finds would
    // make two indexes resolve to one group, so it is refused.
    if (name.empty() || model->FindGroup(name)) return fail("a face group without a name or named twice");
    groups.push_back(model->GroupByName(name));
  }
  const uint32_t faceCount = in.Count(8);
  std::vector<TzvFACFace*> faces;
  faces.reserve(faceCount);
  std::vector<TmvPoint> corners;
  for (uint32_t i = 0; i < faceCount && in.Ok(); ++i) {
    const uint32_t n = in.Count(24);
    const int32_t group = in.I32();
    // Example: with two groups, the valid group values are -1, 0 and 1; a face with fewer than
    // three corners is refused.
    if (n < 3 || group < -1 || group >= static_cast<int32_t>(groups.size())) return fail("a face out of range");
    corners.clear();
    for (uint32_t k = 0; k < n; ++k) {
      const double x = in.F64(), y = in.F64(), z = in.F64();
      corners.push_back(MakePoint(x, y, z));
    }
    // When input runs out partway through a face, no face is made. The check after the flags byte
    // then reports the early end.
    if (!in.Ok()) break;
    TzvFACFace* face = model->NewFaceFromPolygon(nullptr, CornerList(corners));
    if (group >= 0) face->SetGroup(groups[static_cast<size_t>(group)]);
    faces.push_back(face);
  }
  // The pair -1 -1 means no edge. Otherwise the face index must be in range and EdgeAt must give
  // an edge. An edge that already carries a ridge is refused, so a second ridge naming an edge
  // fails.
  auto edgeAt = [&](int32_t face, int32_t edge, TzvFACEdge*& result) {
    result = nullptr;
    if (face == -1 && edge == -1) return true;
    if (face < 0 || static_cast<size_t>(face) >= faces.size()) return false;
    result = faces[static_cast<size_t>(face)]->EdgeAt(edge);
    return result && !result->Ridge();
  };
  const uint32_t ridgeCount = in.Count(16);
  for (uint32_t i = 0; i < ridgeCount && in.Ok(); ++i) {
    const int32_t f1 = in.I32(), e1 = in.I32(), f2 = in.I32(), e2 = in.I32();
    TzvFACEdge* first = nullptr;
    TzvFACEdge* second = nullptr;
    if (!in.Ok()) break;
    // A ridge must have at least one edge. first == second catches the same edge named in both
    // slots, which edgeAt alone cannot catch, because neither edge has its ridge until NewRidge
    // runs.
    if (!edgeAt(f1, e1, first) || !edgeAt(f2, e2, second) || (!first && !second) || first == second)
      return fail("a ridge whose edges are out of range or paired twice");
    model->NewRidge(nullptr, first, second);
  }
  const uint32_t nodeCount = in.Count(4);
  std::vector<TzvFACRidgeEnd*> ends;
  // One byte per ridge end, at ridge * 2 + side; for example, the end side of ridge 3 is slot 7.
  // The post-increment in the check yields the old value, so naming an end a second time fails.
  std::vector<uint8_t> listed(static_cast<size_t>(model->RidgeCount()) * 2, 0);  // ends already in a node
  for (uint32_t i = 0; i < nodeCount && in.Ok(); ++i) {
    const uint32_t n = in.Count(5);
    ends.clear();
    for (uint32_t k = 0; k < n && in.Ok(); ++k) {
      const int32_t ridge = in.I32();
      const uint8_t side = in.U8();
      TzvFACRidge* r = ridge >= 0 && ridge < model->RidgeCount() ? model->RidgeAt(ridge) : nullptr;
      if (!in.Ok()) break;
      if (!r || side > 1 || listed[static_cast<size_t>(ridge) * 2 + side]++)
        return fail("a node end out of range or listed twice");
      ends.push_back(r->End(side));
    }
    if (!in.Ok()) break;
    if (ends.empty()) return fail("a node without ridge ends");
    model->NewNodeFromEnds(ends);
  }
  const uint8_t flags = in.U8();
  // Every earlier break for exhausted input ends here.
  if (!in.Ok()) return fail("the model record ends early");
  // A record can leave edges unpaired or ridge ends outside every node; both checks refuse such a
  // model rather than return it half-connected.
  for (int i = 0; i < model->FaceCount(); ++i)
    for (int k = 0; k < model->FaceAt(i)->EdgeCount(); ++k)
      if (!model->FaceAt(i)->EdgeAt(k)->Ridge()) return fail("an edge without a ridge");
  for (int i = 0; i < model->RidgeCount(); ++i)
    if (!model->RidgeAt(i)->StartNode() || !model->RidgeAt(i)->EndNode()) return fail("a ridge end without a node");
  // Borders are never stored; they are rebuilt from the ridges just read.
  if (flags & 1U) model->BuildBorders(nullptr);
  return model;
}
