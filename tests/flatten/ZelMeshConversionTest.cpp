// Face model to flat mesh: nodes in model order, fans with gaps, links both ways.

#include <gtest/gtest.h>

#include <memory>

#include "FaceModelFixtures.h"
#include "facemodel/ZelPolylineMesh.h"
#include "flatten/ZelMeshConversion.h"
#include "flatten/ZelMeshFlattener.h"

namespace {
TzvMESHOptionsData Local(int passes) {
  TzvMESHOptionsData o;
  o.Passes = static_cast<std::uint8_t>(passes);
  o.UnfoldType = 0;
  o.LocalOptions = 1;
  return o;
}
}  // namespace

TEST(ZelMeshConversion, GridModelBecomesFlatMeshWithLinksBothWays) {
  auto model = fixtures::Grid(3, 2);
  ASSERT_TRUE(model);
  auto mesh = TzvMESHConversion::FlatMeshFromFaceModel(*model, Local(1));
  ASSERT_EQ(mesh->NodeCount(), model->NodeCount());
  EXPECT_EQ(mesh->Options.Passes, 1);
  for (int i = 0; i < model->NodeCount(); ++i) {
    TzvFACNode* faceNode = model->NodeAt(i);
    TzvMESH2DNode* node = mesh->Node(i);
    EXPECT_EQ(node->Source, faceNode);
    EXPECT_EQ(TzvMESHConversion::NodeOfFaceNode(faceNode), node);
    EXPECT_TRUE(SamePoint(node->Position, faceNode->GetPosition()));
    EXPECT_EQ(static_cast<int>(node->NeighbourCount), faceNode->RidgeEndCount());
    // Every neighbour is a ridge neighbour, and back.
    for (const auto& next : node->Nexts)
      if (next->Neighbour) {
        EXPECT_TRUE(next->Neighbour->HasNeighbour(node));
      }
  }
  // Corners have two neighbours and one gap; the two interior nodes have no gap.
  EXPECT_EQ(mesh->FindNode(fixtures::NodeAt(*model, 0, 0))->NextCount(), 3);
  EXPECT_TRUE(mesh->FindNode(fixtures::NodeAt(*model, 1, 1))->IsInterior());
  EXPECT_TRUE(mesh->FindNode(fixtures::NodeAt(*model, 2, 1))->IsInterior());
  ASSERT_EQ(mesh->BorderCount(), 1);
  EXPECT_EQ(mesh->Border(0)->NodeCount(), 10);
  EXPECT_NEAR(mesh->IdealPerimeter(), 10.0, 1e-12);

  // A second conversion takes the links over.
  auto second = TzvMESHConversion::FlatMeshFromFaceModel(*model, Local(0));
  for (int i = 0; i < model->NodeCount(); ++i)
    EXPECT_EQ(TzvMESHConversion::NodeOfFaceNode(model->NodeAt(i)), second->Node(i));
}

TEST(ZelMeshConversion, ConvertedPlanarModelUnfoldsCongruent) {
  auto model = fixtures::Grid(5, 4, {}, [](double x, double y) { return 0.3 * x - 0.2 * y; });
  ASSERT_TRUE(model);
  auto mesh = TzvMESHConversion::FlatMeshFromFaceModel(*model, Local(1));
  TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(flattener.Run());
  EXPECT_EQ(flattener.PlacedCount(), mesh->NodeCount());
  for (int i = 0; i < mesh->NodeCount(); ++i)
    for (const auto& next : mesh->Node(i)->Nexts)
      if (next->Neighbour) {
        EXPECT_NEAR(next->FlatLength(), next->Chord(), 1e-9);
      }
}

// A 2 x 2 grid: every node has its four places, two of them outside (gaps).
TEST(ZelMeshConversion, GridPointsBecomeNodesWithFourPlaces) {
  TzvPLMPolylineMesh grid;
  for (int row = 0; row < 2; ++row) {
    auto line = std::make_unique<TzvPLMLine>();
    for (int column = 0; column < 2; ++column)
      line->AddNode(std::make_unique<TzvPLM3DNode>(TzvReadPoint{double(column), double(row), 0.0}));
    grid.AddLine(std::move(line));
  }
  int status = -1;
  auto mesh = TzvMESHConversion::FlatMeshFromGrid(grid, Local(1), status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(mesh->NodeCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(mesh->Node(i)->NextCount(), 4);
    EXPECT_EQ(mesh->Node(i)->NeighbourCount, 2u);
  }
  // Node (0, 0): right neighbour (1, 0), up neighbour (0, 1), then two gaps.
  EXPECT_EQ(mesh->Node(0)->Neighbour(0), mesh->Node(1));
  EXPECT_EQ(mesh->Node(0)->Neighbour(1), mesh->Node(2));
  EXPECT_EQ(mesh->Node(0)->Neighbour(2), nullptr);
  EXPECT_EQ(mesh->Node(0)->Source, grid.GridNode(0, 0));
}
