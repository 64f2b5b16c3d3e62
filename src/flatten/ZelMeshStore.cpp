/*
 * Turns a flat mesh into a binary record and back, in the layout given in the header. Write puts
 * down the options and draw set, then each node with its position, face-model index, level, strain
 * snapshot, world matrix and nexts. Read rebuilds the mesh in two passes. The first pass creates
 * every node and its nexts and sets the neighbour indexes aside. The second pass checks those
 * indexes and links the neighbours, since a neighbour may come later in the list. Face-model links
 * are written as indexes into the source model's live nodes and turned back into pointers through
 * the same source.
 */
#include "flatten/ZelMeshStore.h"

#include <unordered_map>

#include "facemodel/ZelFaceModel.h"
#include "flatten/ZelMesh.h"
#include "foundation/ZelBinary.h"

void TzvMESHFlatMeshStore::WriteOptions(const TzvMESHOptionsData& o, TzvByteWriter& out) {
  out.F64(o.Thickness);
  // These seven bytes must stay in the same order as the reads in ReadOptions; the booleans are
  // written as 0 or 1.
  for (uint8_t v : {uint8_t(o.Curvature), o.Passes, o.UnfoldType, o.LocalDraw, o.LocalOptions, uint8_t(o.Relaxation),
                    uint8_t(o.AutoCut)})
    out.U8(v);
}

TzvMESHOptionsData TzvMESHFlatMeshStore::ReadOptions(TzvByteReader& in) {
  TzvMESHOptionsData o;
  o.Thickness = in.F64();
  // Any nonzero byte reads as true.
  o.Curvature = in.U8() != 0;
  o.Passes = in.U8();
  o.UnfoldType = in.U8();
  o.LocalDraw = in.U8();
  o.LocalOptions = in.U8();
  o.Relaxation = in.U8() != 0;
  o.AutoCut = in.U8() != 0;
  return o;
}

void TzvMESHFlatMeshStore::Write(const TzvMESHFlatMesh& mesh, TzvFACModel* source, TzvByteWriter& out) {
  WriteOptions(mesh.Options, out);
  out.U8(mesh.DrawSet);
  // A mesh node's Source may name a face-model node that has gone since (faces deleted after
  // the unfold), so it is never followed: it is looked up among the model's live nodes.
  std::unordered_map<const void*, int> sourceIndex;
  // With a null source the map stays empty, so every node records -1.
  if (source) {
    sourceIndex.reserve(static_cast<size_t>(source->NodeCount()));
    for (int i = 0; i < source->NodeCount(); ++i) sourceIndex.emplace(source->NodeAt(i), i);
  }
  out.U32(static_cast<uint32_t>(mesh.NodeCount()));
  for (int i = 0; i < mesh.NodeCount(); ++i) {
    const TzvMESH2DNode* node = mesh.Node(i);
    out.F64(node->Position.x);
    out.F64(node->Position.y);
    out.F64(node->Position.z);
    const auto found = sourceIndex.find(node->Source);
    // A Source not found among the live nodes is written as -1. For example, a node whose
    // face-model node was deleted after the unfold.
    out.I32(found == sourceIndex.end() ? -1 : found->second);
    out.I32(node->Level);
    out.F64(node->StrainSnapshot);
    for (double v : node->WorldMatrix().m) out.F64(v);
    out.U32(static_cast<uint32_t>(node->NextCount()));
    for (int k = 0; k < node->NextCount(); ++k) {
      const TzvMESH2DNext* next = node->Next(k);
      // A gap, meaning a next with no neighbour, is written as -1, which Read turns back into a
      // null neighbour.
      out.I32(next->Neighbour ? next->Neighbour->Index() : -1);
      out.F64(next->Local.Position.x);
      out.F64(next->Local.Position.y);
      out.F64(next->Local.Position.z);
      out.U8(next->Local.Valid ? 1 : 0);
    }
  }
}

std::unique_ptr<TzvMESHFlatMesh> TzvMESHFlatMeshStore::Read(TzvByteReader& in, TzvFACModel* source,
                                                            std::string& error) {
  auto mesh = std::make_unique<TzvMESHFlatMesh>();
  mesh->Options = ReadOptions(in);
  mesh->DrawSet = in.U8();
  // Smallest size of each entry: a node without nexts takes 3·8 + 4 + 4 + 8 + 16·8 + 4 = 172
  // bytes, and a next takes 4 + 24 + 1 = 29 bytes.
  constexpr size_t kNodeBytes = 3 * 8 + 4 + 4 + 8 + 16 * 8 + 4;
  constexpr size_t kNextBytes = 4 + 3 * 8 + 1;
  const uint32_t count = in.Count(kNodeBytes);
  mesh->Nodes.reserve(count);
  // Neighbours may come later in the list: nodes first, links once every node exists.
  std::vector<std::vector<int32_t>> neighbours(count);
  for (uint32_t i = 0; i < count && in.Ok(); ++i) {
    // Each declarator's initializer is sequenced before the next one, so the reads go x, y, z.
    // Three reads passed straight as call arguments would have no fixed order.
    const double x = in.F64(), y = in.F64(), z = in.F64();
    TzvMESH2DNode* node = mesh->AddNode(std::make_unique<TzvMESH2DNode>(MakePoint(x, y, z)));
    const int32_t faceNode = in.I32();
    // A negative or out-of-range index just leaves the node without a Source; it is not an error.
    if (source && faceNode >= 0 && faceNode < source->NodeCount()) {
      node->Source = source->NodeAt(faceNode);
      // The face-model node's Tag points back at its mesh node, so the link works in both
      // directions.
      source->NodeAt(faceNode)->Tag = node;
    }
    node->Level = in.I32();
    node->StrainSnapshot = in.F64();
    TmvTransform world;
    for (double& v : world.m) v = in.F64();
    node->SetCorrection(world);  // unplaced: the correction alone is the node's flat matrix
    const uint32_t nexts = in.Count(kNextBytes);
    node->Nexts.reserve(nexts);
    for (uint32_t k = 0; k < nexts && in.Ok(); ++k) {
      neighbours[i].push_back(in.I32());
      // Added with no neighbour for now; the second pass fills it in with SetNeighbour.
      TzvMESH2DNext* next = node->AddNext(nullptr);
      const double lx = in.F64(), ly = in.F64(), lz = in.F64();  // in this order
      next->Local.Position = MakePoint(lx, ly, lz);
      next->Local.Valid = in.U8() != 0;
    }
  }
  // The loops stop as soon as the reader fails, so a short record is caught here, before any
  // linking.
  if (!in.Ok()) {
    error = "the flat mesh record ends early";
    return nullptr;
  }
  for (uint32_t i = 0; i < count; ++i)
    for (size_t k = 0; k < neighbours[i].size(); ++k) {
      const int32_t n = neighbours[i][k];
      // -1 is allowed (a gap). Any other index outside 0..count-1 rejects the whole record, and
      // the partly built mesh is freed with its unique_ptr.
      if (n < -1 || n >= static_cast<int32_t>(count)) {
        error = "a flat mesh neighbour out of range";
        return nullptr;
      }
      mesh->Node(static_cast<int>(i))->SetNeighbour(static_cast<int>(k), n < 0 ? nullptr : mesh->Node(n));
    }
  // Called only once every neighbour link is in place.
  mesh->Finish();
  return mesh;
}
