// Separate and recombine splitters on planar grids.
#include <gtest/gtest.h>

#include "FaceModelFixtures.h"
#include "flatten/ZelFaceModelNodePattern.h"
#include "flatten/ZelFaceModelSplitter.h"

using fixtures::Grid;
using fixtures::NodeAt;
using fixtures::OpenRidgeCount;

namespace {

std::vector<TzvFACNode*> Chain(TzvFACModel& model, std::initializer_list<std::pair<int, int>> cells) {
  std::vector<TzvFACNode*> nodes;
  for (auto [x, y] : cells) nodes.push_back(NodeAt(model, x, y));
  return nodes;
}

TEST(SeparateSplitterTest, ChainFromBorderToBorderSplitsAStripIntoTwoModels) {
  auto model = Grid(4, 2);
  ASSERT_NE(model, nullptr);
  TzvFACSeparateSplitter splitter(model.get(), Chain(*model, {{2, 0}, {2, 1}, {2, 2}}));
  ASSERT_TRUE(splitter.Execute());
  EXPECT_EQ(splitter.CutRidges().size(), 2u);
  ASSERT_EQ(splitter.ResultCount(), 2);
  for (int i = 0; i < 2; ++i) {
    TzvFACModel* piece = splitter.Result(i);
    EXPECT_EQ(piece->FaceCount(), 4);
    EXPECT_EQ(piece->NodeCount(), 9);
    EXPECT_EQ(piece->BorderCount(), 1);
    EXPECT_EQ(OpenRidgeCount(*piece), 8);  // the border of a 2 x 2 block
  }
  EXPECT_EQ(model->FaceCount(), 0);  // the pieces left the source model

  auto taken = splitter.ClearResults();
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_EQ(splitter.ResultCount(), 0);
}

TEST(SeparateSplitterTest, ChainEndingInsideCutsASlitButReturnsNoModel) {
  auto model = Grid(4, 4);
  ASSERT_NE(model, nullptr);
  TzvFACSeparateSplitter splitter(model.get(), Chain(*model, {{2, 0}, {2, 1}, {2, 2}}));
  ASSERT_TRUE(splitter.Execute());
  EXPECT_EQ(splitter.ResultCount(), 0);
  EXPECT_EQ(model->FaceCount(), 16);
  EXPECT_EQ(OpenRidgeCount(*model), 16 + 4);  // the outer border plus both sides of the slit
  EXPECT_EQ(model->BorderCount(), 1);
}

TEST(SeparateSplitterTest, ClosedLoopAlsoCutsTheClosingRidge) {
  auto model = Grid(4, 4);
  ASSERT_NE(model, nullptr);
  // Around the cell (1, 1): the last node is joined to the first.
  TzvFACSeparateSplitter splitter(model.get(), Chain(*model, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
  ASSERT_TRUE(splitter.Execute());
  EXPECT_EQ(splitter.CutRidges().size(), 4u);
  ASSERT_EQ(splitter.ResultCount(), 2);
  EXPECT_EQ(splitter.Result(0)->FaceCount() + splitter.Result(1)->FaceCount(), 16);
  EXPECT_TRUE(splitter.Result(0)->FaceCount() == 1 || splitter.Result(1)->FaceCount() == 1);
}

TEST(SeparateSplitterTest, EmptyChainFails) {
  auto model = Grid(2, 2);
  ASSERT_NE(model, nullptr);
  TzvFACSeparateSplitter splitter(model.get(), {});
  EXPECT_FALSE(splitter.Execute());
  EXPECT_EQ(model->FaceCount(), 4);
}

TEST(SeparateSplitterTest, NodePatchSeparateHandsThePiecesOverAndClearsTheSelection) {
  auto model = Grid(4, 2);
  ASSERT_NE(model, nullptr);
  TzvFACNodePatch patch(model.get());
  ASSERT_TRUE(patch.ToggleNode(NodeAt(*model, 2, 0)));
  ASSERT_TRUE(patch.ToggleNode(NodeAt(*model, 2, 2)));  // extends through (2, 1)
  ASSERT_EQ(patch.Count(), 3);
  auto pieces = patch.Separate();
  EXPECT_EQ(pieces.size(), 2u);
  EXPECT_EQ(patch.Count(), 0);
}

TEST(RecombineSplitterTest, PiecesThatTouchAreJoinedAgain) {
  auto model = Grid(4, 4);
  ASSERT_NE(model, nullptr);
  // A slit: the model stays one piece, its cut ridges open.
  TzvFACSeparateSplitter cut(model.get(), Chain(*model, {{2, 0}, {2, 1}, {2, 2}}));
  ASSERT_TRUE(cut.Execute());
  ASSERT_EQ(OpenRidgeCount(*model), 20);

  TzvFACRecombineSplitter recombine(model.get(), std::make_unique<TzvFACProgresser>());
  ASSERT_TRUE(recombine.Execute());
  ASSERT_EQ(recombine.ResultCount(), 1);  // rebuilt even though it was in one piece
  TzvFACModel* joined = recombine.Result(0);
  EXPECT_EQ(joined->FaceCount(), 16);
  EXPECT_EQ(joined->NodeCount(), 25);
  EXPECT_EQ(OpenRidgeCount(*joined), 16);  // the slit is closed again
  EXPECT_EQ(joined->BorderCount(), 1);
  EXPECT_EQ(model->FaceCount(), 16);  // the import copies; the source keeps its faces
}

TEST(RecombineSplitterTest, SeparateGroupsOfOneModelBecomeSeparateModels) {
  auto model = Grid(4, 2);
  ASSERT_NE(model, nullptr);
  // Open every ridge of the middle column without collecting the pieces.
  for (auto* ridge : {NodeAt(*model, 2, 0)->EndTowards(NodeAt(*model, 2, 1))->Ridge(),
                      NodeAt(*model, 2, 1)->EndTowards(NodeAt(*model, 2, 2))->Ridge()})
    ASSERT_TRUE(ridge->Separate());
  TzvFACRecombineSplitter recombine(model.get());
  ASSERT_TRUE(recombine.Execute());
  ASSERT_EQ(recombine.ResultCount(), 2);
  EXPECT_EQ(recombine.Result(0)->FaceCount(), 4);
  EXPECT_EQ(recombine.Result(1)->FaceCount(), 4);
}

TEST(RecombineSplitterTest, FailedImportFailsTheSplitter) {
  auto model = Grid(2, 1);
  ASSERT_NE(model, nullptr);
  auto progresser = std::make_unique<TzvFACProgresser>();
  progresser->Cancel();  // a cancelled build fails
  TzvFACRecombineSplitter recombine(model.get(), std::move(progresser));
  EXPECT_FALSE(recombine.Execute());
  EXPECT_EQ(recombine.ResultCount(), 0);
  EXPECT_EQ(model->FaceCount(), 2);
}

}  // namespace
