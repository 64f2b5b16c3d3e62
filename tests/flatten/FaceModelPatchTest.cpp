// Node and face patches: selection by clicks (toggle, extension along the grid) and the
// patches' drawings and queries.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "FaceModelFixtures.h"
#include "flatten/ZelFaceModelFacePattern.h"
#include "flatten/ZelFaceModelNodePattern.h"
#include "views/ZelCADStream.h"

using fixtures::Grid;
using fixtures::NodeAt;

namespace {

using Cell = std::pair<int, int>;

std::vector<Cell> Selection(const TzvFACNodePatch& patch) {
  std::vector<Cell> cells;
  for (const TzvFACNode* n : patch.Nodes()) {
    const TmvPoint p = n->GetPosition();
    cells.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return cells;
}

class NodePatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = Grid(6, 4);
    ASSERT_NE(model, nullptr);
    patch = std::make_unique<TzvFACNodePatch>(model.get());
  }
  TzvFACNode* At(int x, int y) { return NodeAt(*model, x, y); }
  bool Click(int x, int y) { return patch->ToggleNode(At(x, y)); }

  std::unique_ptr<TzvFACModel> model;
  std::unique_ptr<TzvFACNodePatch> patch;
};

TEST_F(NodePatchTest, ClickingASelectedNodeCutsTheChainBackToJustBeforeIt) {
  for (int x = 0; x < 5; ++x) ASSERT_TRUE(Click(x, 1));
  ASSERT_EQ(patch->Count(), 5);
  EXPECT_TRUE(Click(2, 1));
  EXPECT_EQ(Selection(*patch), (std::vector<Cell>{{0, 1}, {1, 1}}));
  EXPECT_TRUE(Click(0, 1));
  EXPECT_EQ(patch->Count(), 0);
}

TEST_F(NodePatchTest, NodeNextToAnySelectedNodeIsAppendedEvenAwayFromTheLast) {
  ASSERT_TRUE(Click(1, 1));
  ASSERT_TRUE(Click(2, 1));
  ASSERT_TRUE(Click(3, 1));
  EXPECT_TRUE(Click(1, 2));  // touches (1, 1), not the last node
  EXPECT_EQ(Selection(*patch), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}, {1, 2}}));
  EXPECT_FALSE(patch->IsChain());
}

TEST_F(NodePatchTest, FarNodeOnTheSameRowSelectsTheRowSegmentInWalkingOrder) {
  ASSERT_TRUE(Click(0, 2));
  EXPECT_TRUE(Click(5, 2));
  EXPECT_EQ(Selection(*patch), (std::vector<Cell>{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
  EXPECT_TRUE(patch->IsChain());
  // And back along a column from the new last node.
  EXPECT_TRUE(Click(5, 0));
  EXPECT_EQ(Selection(*patch).back(), (Cell{5, 0}));
  EXPECT_EQ(Selection(*patch)[6], (Cell{5, 1}));
  EXPECT_TRUE(patch->IsChain());
}

TEST_F(NodePatchTest, DiagonalExtensionWalksAConnectedStaircaseToTheTarget) {
  ASSERT_TRUE(Click(0, 0));
  EXPECT_TRUE(Click(3, 3));
  const auto cells = Selection(*patch);
  ASSERT_EQ(cells.size(), 7u);  // six unit steps on a grid without diagonals
  EXPECT_EQ(cells.back(), (Cell{3, 3}));
  EXPECT_TRUE(patch->IsChain());
  for (size_t i = 1; i < cells.size(); ++i) {  // every step advances in x or in y
    EXPECT_GE(cells[i].first, cells[i - 1].first);
    EXPECT_GE(cells[i].second, cells[i - 1].second);
  }
}

TEST_F(NodePatchTest, ExtendToRefusesWithoutSelectionOrOnTheLastNode) {
  EXPECT_FALSE(patch->ExtendTo(At(3, 3)));
  ASSERT_TRUE(Click(2, 2));
  EXPECT_FALSE(patch->ExtendTo(At(2, 2)));
  EXPECT_EQ(patch->Count(), 1);
}

TEST_F(NodePatchTest, ExtendToFailsWhenNoNeighbourAdvancesAndLeavesTheSelection) {
  // A grid with a row of missing cells: the two halves share no ridge, so from the lower half no
  // walk reaches a node of the upper half.
  auto split = fixtures::BuildModels(std::make_unique<fixtures::GridSource>(3, 3, std::vector<int>{3, 4, 5}));
  ASSERT_EQ(split.size(), 2u);
  TzvFACNodePatch p(split[0].get());
  p.Add(split[0]->NodeAt(0));
  TzvFACNode* far = nullptr;
  for (int i = 0; i < split[1]->NodeCount(); ++i)
    if (split[1]->NodeAt(i)->GetPosition().y > 2.5) far = split[1]->NodeAt(i);
  ASSERT_NE(far, nullptr);
  EXPECT_FALSE(p.ToggleNode(far));
  EXPECT_EQ(p.Count(), 1);
}

TEST_F(NodePatchTest, QueriesOnTheSelection) {
  EXPECT_EQ(patch->Last(), nullptr);
  EXPECT_FALSE(patch->CanSplit());
  ASSERT_TRUE(Click(1, 1));
  EXPECT_FALSE(patch->CanSplit());
  EXPECT_FALSE(patch->IsChain());
  ASSERT_TRUE(Click(2, 1));
  EXPECT_TRUE(patch->CanSplit());
  EXPECT_EQ(patch->Last(), At(2, 1));
  EXPECT_EQ(patch->IndexOf(At(2, 1)), 1);
  EXPECT_TRUE(patch->TouchesSelection(At(3, 1)));
  EXPECT_FALSE(patch->TouchesSelection(At(4, 1)));
  EXPECT_EQ(patch->CreateSeparateSplitter(nullptr) != nullptr, true);
  patch->Clear();
  EXPECT_EQ(patch->CreateSeparateSplitter(std::make_unique<TzvFACProgresser>()), nullptr);
}

TEST_F(NodePatchTest, OpenRidgesOnlyAlongTheBorder) {
  // Along the bottom border each ridge has a face on one side only.
  ASSERT_TRUE(Click(1, 0));
  ASSERT_TRUE(Click(2, 0));
  ASSERT_TRUE(Click(3, 0));
  EXPECT_FALSE(patch->HasOpenRidges());  // both ridges lack the same side
  patch->Clear();
  ASSERT_TRUE(Click(1, 1));
  ASSERT_TRUE(Click(2, 1));
  EXPECT_FALSE(patch->HasOpenRidges());  // interior ridge: faces on both sides
}

// Records what the patches draw.
class RecordingStream : public TzvCADStream {
 public:
  void Marker(const TmvPoint& p, double) override { markers.push_back(p); }
  void Line(const TmvPoint& a, const TmvPoint& b) override { lines.emplace_back(a, b); }
  std::vector<TmvPoint> markers;
  std::vector<std::pair<TmvPoint, TmvPoint>> lines;
};

TEST_F(NodePatchTest, DrawsMarkersAndTheChainSegments) {
  RecordingStream empty;
  patch->DrawChain(empty);
  EXPECT_TRUE(empty.markers.empty() && empty.lines.empty());

  ASSERT_TRUE(Click(1, 1));
  RecordingStream one;
  patch->DrawChain(one);
  EXPECT_EQ(one.markers.size(), 1u);
  EXPECT_TRUE(one.lines.empty());

  ASSERT_TRUE(Click(2, 1));
  ASSERT_TRUE(Click(2, 2));
  RecordingStream three;
  patch->DrawChain(three);
  patch->DrawNodes(three);
  ASSERT_EQ(three.lines.size(), 2u);
  EXPECT_TRUE(SamePoint(three.lines[1].first, At(2, 1)->GetPosition()));
  EXPECT_TRUE(SamePoint(three.lines[1].second, At(2, 2)->GetPosition()));
  EXPECT_EQ(three.markers.size(), 3u);
}

TEST(FacePatchTest, ToggleTruncateAndDelete) {
  auto model = Grid(3, 2);
  ASSERT_NE(model, nullptr);
  TzvFACFacePatch patch(model.get());
  EXPECT_FALSE(patch.HasAny());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(patch.ToggleFace(model->FaceAt(i)));
  EXPECT_TRUE(patch.ToggleFace(model->FaceAt(1)));  // removes it
  EXPECT_FALSE(patch.Contains(model->FaceAt(1)));
  EXPECT_EQ(patch.Count(), 3);
  EXPECT_EQ(patch.Last(), model->FaceAt(3));
  patch.TruncateFrom(model->FaceAt(2));
  ASSERT_EQ(patch.Count(), 1);
  EXPECT_EQ(patch.Face(0), model->FaceAt(0));

  patch.DeleteSelectedFaces();
  EXPECT_EQ(model->FaceCount(), 5);
  EXPECT_FALSE(patch.HasAny());
  EXPECT_EQ(model->BorderCount(), 1);  // borders rebuilt around what is left
}

}  // namespace
