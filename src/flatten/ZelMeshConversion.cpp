// Face model and grid to flat mesh.

#include "flatten/ZelMeshConversion.h"

#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelPolylineMesh.h"

// The cast assumes Tag holds a mesh node, as the first loop of FlatMeshFromFaceModel leaves it, so
// the result only means something after that conversion has tagged the node.
TzvMESH2DNode* TzvMESHConversion::NodeOfFaceNode(const TzvFACNode* node) {
  return node ? static_cast<TzvMESH2DNode*>(node->Tag) : nullptr;
}

std::unique_ptr<TzvMESHFlatMesh> TzvMESHConversion::FlatMeshFromFaceModel(TzvFACModel& model,
                                                                         const TzvMESHOptionsData& options) {
  auto mesh = std::make_unique<TzvMESHFlatMesh>();
  mesh->Options = options;
  const int count = model.NodeCount();
  mesh->Nodes.reserve(static_cast<std::size_t>(count));
  // Every mesh node is created and tagged before any neighbour is linked, because the second loop
  // looks neighbours up through Tag and a node not yet tagged would come back as the wrong or a
  // stale node.
  for (int i = 0; i < count; ++i) {
    TzvFACNode* faceNode = model.NodeAt(i);
    TzvMESH2DNode* node = mesh->AddNode(std::make_unique<TzvMESH2DNode>(faceNode->GetPosition()));
    node->Source = faceNode;
    faceNode->Tag = node;
  }
  // Mesh node i is taken as the node added at step i of the first loop, so face node i and mesh
  // node i stay paired.
  for (int i = 0; i < count; ++i) {
    const TzvFACNode* faceNode = model.NodeAt(i);
    TzvMESH2DNode* node = mesh->Node(i);
    // One next per end plus a gap after each open one: sized once instead of grown.
    std::size_t nexts = 0;
    // For example, three ridge ends of which one has no edge on its side reserve 1 + 1 + 2 = 4
    // nexts.
    for (const TzvFACRidgeEnd* end : faceNode->RidgeEnds())
      nexts += end->Ridge()->EdgeByIndex(end->Side()) ? 1 : 2;
    node->Nexts.reserve(nexts);
    for (const TzvFACRidgeEnd* end : faceNode->RidgeEnds()) {
      const TzvFACRidgeEnd* far = end->OppositeEnd();
      // A far end without a linked node leaves a gap in its place.
      node->AddNext(far ? NodeOfFaceNode(far->Node()) : nullptr);
      // The gap goes right after the neighbour, so the open side keeps its place in the fan order.
      if (!end->Ridge()->EdgeByIndex(end->Side())) node->AddNext(nullptr);
    }
  }
  mesh->Finish();
  return mesh;
}

std::unique_ptr<TzvMESHFlatMesh> TzvMESHConversion::FlatMeshFromGrid(TzvPLMPolylineMesh& grid,
                                                                     const TzvMESHOptionsData& options, int& status) {
  // There is no failure path here, so status only ever comes back 0.
  status = 0;
  auto mesh = std::make_unique<TzvMESHFlatMesh>();
  mesh->Options = options;
  // The grid's rows may differ in length; a place without a point is a gap.
  std::vector<std::vector<TzvMESH2DNode*>> at(static_cast<std::size_t>(grid.Rows()));
  for (int row = 0; row < grid.Rows(); ++row) {
    const TzvPLMLine* line = grid.LineAt(row);
    for (int column = 0; column < line->NodeCount(); ++column) {
      TzvPLM3DNode* point = line->NodeInRow(column);
      const TmvPoint p = MakePoint(point->Position.x, point->Position.y, point->Position.z);
      TzvMESH2DNode* node = mesh->AddNode(std::make_unique<TzvMESH2DNode>(p));
      node->Source = point;
      at[static_cast<std::size_t>(row)].push_back(node);
    }
  }
  // Any row or column outside the stored points gives null, which becomes a gap; when the next row
  // is shorter, (column, row + 1) is null too.
  auto nodeAt = [&at](int column, int row) -> TzvMESH2DNode* {
    if (row < 0 || row >= static_cast<int>(at.size())) return nullptr;
    const auto& line = at[static_cast<std::size_t>(row)];
    return column >= 0 && column < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column)] : nullptr;
  };
  // Each node gets exactly four nexts in the order right, down, left, up, gaps included; the
  // corner (0, 0) gets its right and down neighbours, then two gaps.
  for (int row = 0; row < static_cast<int>(at.size()); ++row)
    for (int column = 0; column < static_cast<int>(at[static_cast<std::size_t>(row)].size()); ++column) {
      TzvMESH2DNode* node = nodeAt(column, row);
      node->AddNext(nodeAt(column + 1, row));
      node->AddNext(nodeAt(column, row + 1));
      node->AddNext(nodeAt(column - 1, row));
      node->AddNext(nodeAt(column, row - 1));
    }
  mesh->Finish();
  return mesh;
}
