// The form progresser's dialog state, cancel and caption, and what the flattener shows on it.
#include <gtest/gtest.h>

#include <functional>

#include "FaceModelFixtures.h"
#include "flatten/MeshFormProgresser.h"
#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshConversion.h"
#include "flatten/ZelMeshFlattener.h"
#include "flatten/ZelMeshPatterns.h"

namespace {

// Records the dialog's life and checks that the "Locate" bar never moves backwards.
class RecordingDialog : public TzvMeshProgressDialog {
 public:
  // The title passed here is the dialog's base caption; SetCaption adds the part name in brackets
  // after it, as the first test expects.
  RecordingDialog() : TzvMeshProgressDialog("Mesh Flattening Progress") {}
  void Show() override { ++shows; visible = true; }
  void Close() override { visible = false; }
  void Refresh() override { ++refreshes; }
  void StateChanged() override {
    // A drop only counts as backwards while Max is unchanged, so a new Begin with a different
    // maximum is not taken for the bar moving back.
    if (RelativePosition() < lastRelative && Max() == lastMax) ++backwards;
    lastRelative = RelativePosition();
    lastMax = Max();
    // The hook lets a test act in the middle of a run, for example pressing cancel at a chosen bar
    // position.
    if (onChange) onChange(*this);
  }
  int shows = 0, refreshes = 0, backwards = 0, lastRelative = 0, lastMax = 0;
  bool visible = false;
  std::function<void(RecordingDialog&)> onChange;
};

TEST(MeshFormProgresserTest, BeginSetsBothBarsAndCaptionGetsThePartName) {
  auto owned = std::make_unique<RecordingDialog>();
  // The progresser takes ownership of the dialog, so a reference is kept to inspect it after the
  // move.
  RecordingDialog& dialog = *owned;
  TzvMeshFormProgresser progresser(std::move(owned));
  progresser.SetCaption("Mesh-2");
  EXPECT_EQ(dialog.Caption(), "Mesh Flattening Progress [Mesh-2]");
  EXPECT_EQ(progresser.Caption(), "Mesh-2");
  // A position set before Begin does not survive it: Begin puts both phase positions back to 0
  // while setting the maximum.
  progresser.SetPhase1Position(7);
  progresser.Begin(100);
  EXPECT_EQ(dialog.Max(), 100);
  EXPECT_EQ(progresser.Phase1Position(), 0);
  EXPECT_EQ(progresser.Phase2Position(), 0);
  EXPECT_TRUE(dialog.visible);
  progresser.Phase1End();
  EXPECT_EQ(dialog.IndependentPosition(), 100);
  progresser.End();
  EXPECT_FALSE(dialog.visible);
}

TEST(MeshFormProgresserTest, CancelButtonSetsTheFlagAndBeginLeavesItAlone) {
  auto owned = std::make_unique<RecordingDialog>();
  RecordingDialog& dialog = *owned;
  TzvMeshFormProgresser progresser(std::move(owned));
  dialog.CancelButtonClick();
  EXPECT_TRUE(progresser.Cancelled);
  // Begin does not clear the cancel flag; only Reset does.
  progresser.Begin(10);
  EXPECT_TRUE(progresser.Cancelled);
  progresser.Reset();
  EXPECT_FALSE(progresser.Cancelled);
}

TEST(MeshFormProgresserTest, DialogDestroyedElsewhereIsSkippedAfterwards) {
  auto* dialog = new RecordingDialog;
  TzvMeshFormProgresser progresser{std::unique_ptr<TzvMeshProgressDialog>(dialog)};
  // After this deletion the progresser is expected to report no dialog and to skip it in the calls
  // that follow, so its Max stays 0.
  delete dialog;  // the window went by other means
  EXPECT_EQ(progresser.Dialog(), nullptr);
  progresser.Begin(5);
  progresser.SetPhase2Position(3);
  progresser.SetCaption("x");
  progresser.End();
  EXPECT_EQ(progresser.Max(), 0);
}

struct GridUnfold {
  GridUnfold(int cells, uint8_t passes) {
    // A 9 x 9 grid of quads has 10 x 10 = 100 nodes; the height 0.05 (x² − y²) bends it into a
    // saddle so the unfold has work to do.
    model = fixtures::Grid(cells, cells, {}, [](double x, double y) { return 0.05 * (x * x - y * y); });
    TzvMESHOptionsData options;
    options.LocalOptions = 1;
    options.Passes = passes;
    options.UnfoldType = 0;
    mesh = TzvMESHConversion::FlatMeshFromFaceModel(*model, options);
  }
  std::unique_ptr<TzvFACModel> model;
  std::unique_ptr<TzvMESHFlatMesh> mesh;
  TzvMESHCentralPattern pattern;
};

TEST(MeshFormProgresserTest, LocateBarFollowsCompletedNodesAndNeverMovesBackwards) {
  GridUnfold unfold(9, 2);  // 100 nodes, rework on every acceptance
  ASSERT_EQ(unfold.mesh->NodeCount(), 100);
  auto owned = std::make_unique<RecordingDialog>();
  RecordingDialog& dialog = *owned;
  TzvMeshFormProgresser progresser(std::move(owned));
  TzvMESHUnfoldFlattener flattener(unfold.mesh.get(), nullptr, &progresser, &unfold.pattern);
  ASSERT_TRUE(flattener.Run());
  // The maximum equals the node count, and both bars must end on it.
  EXPECT_EQ(dialog.Max(), 100);
  EXPECT_EQ(dialog.IndependentPosition(), 100);
  EXPECT_EQ(dialog.RelativePosition(), 100);
  EXPECT_EQ(dialog.backwards, 0);
  // More refreshes than nodes: the dialog is refreshed more often than once per node.
  EXPECT_GT(dialog.refreshes, 100);
  EXPECT_FALSE(dialog.visible);
}

TEST(MeshFormProgresserTest, CancelDuringTheLocalIdealsStopsBeforeTheNextNode) {
  GridUnfold unfold(9, 1);
  auto owned = std::make_unique<RecordingDialog>();
  RecordingDialog& dialog = *owned;
  dialog.onChange = [](RecordingDialog& d) {
    // Cancel is pressed the moment the independent bar reaches 5.
    if (d.IndependentPosition() == 5) d.CancelButtonClick();
  };
  TzvMeshFormProgresser progresser(std::move(owned));
  TzvMESHUnfoldFlattener flattener(unfold.mesh.get(), nullptr, &progresser, &unfold.pattern);
  EXPECT_FALSE(flattener.Run());
  EXPECT_EQ(dialog.IndependentPosition(), 5);
  // The Locate bar never moved, and the failed run still closes the dialog.
  EXPECT_EQ(dialog.RelativePosition(), 0);
  EXPECT_FALSE(dialog.visible);
}

}  // namespace
