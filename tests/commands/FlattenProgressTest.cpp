// "Draw Flatten Progress": the animation of a mesh part's placement order run as a command of
// the mesh design manager.
#include <gtest/gtest.h>

#include "CommandFixtures.h"
#include "commands/AnimateCommand.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshDesignManager.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "design/MeshProgressAnimator.h"
#include "platform/TzvScriptedPlatform.h"
#include "views/ZelRecordingCanvas.h"

namespace {

struct MeshWindow {
  TzvScriptedPlatform platform;
  CountingWindow window;
  std::unique_ptr<TzvDesignCADPanel> panel = MakePanel(&window);
  TzvMeshDesignManager* manager = nullptr;

  MeshWindow() {
    // A 3 x 3 grid of nodes (8 triangles) and, apart, one triangle.
    const std::string obj =
        "v 0 0 0\nv 10 0 0\nv 20 0 0\nv 0 10 0\nv 10 10 0\nv 20 10 0\nv 0 20 0\nv 10 20 0\nv 20 20 0\n"
        "v 50 0 0\nv 60 0 0\nv 50 10 0\n"
        "f 1 2 5\nf 1 5 4\nf 2 3 6\nf 2 6 5\nf 4 5 8\nf 4 8 7\nf 5 6 9\nf 5 9 8\nf 10 11 12\n";
    TzvMeshDesignImporter importer;
    std::unique_ptr<Assemblytyp> design;
    EXPECT_TRUE(importer.ImportBytes("grid.obj", obj, design));
    panel->SetDesign(std::move(design));
    auto owned = TzvOperationsObject::Make<TzvMeshDesignManager>();
    manager = owned.get();
    panel->SetDesignManager(std::move(owned));
    manager->StartSelection(0);
  }
  ~MeshWindow() { panel.reset(); }

  MeshPartyp& Grid() const { return *dynamic_cast<MeshPartyp*>(manager->Design()->Part(1)); }
  TzvAnimateCommand* Animation() const { return dynamic_cast<TzvAnimateCommand*>(manager->RunningCommand()); }
  TzvRecordingCanvas& Canvas() const { return *dynamic_cast<TzvRecordingCanvas*>(panel->View().Canvas()); }
  // What the node at `index` of the grid's placement order draws into the panel's view.
  std::vector<std::string> NodeDrawing(int index) {
    Canvas().Clear();
    TzvViewCADStream stream(&panel->View());
    Grid().Patterns().OrderedNode(index)->DrawRidges(stream);
    std::vector<std::string> lines = Canvas().Lines();
    Canvas().Clear();
    return lines;
  }
};

TEST(FlattenProgress, NeedsOneSelectedMeshPart) {
  MeshWindow w;
  EXPECT_FALSE(w.manager->StartFlattenProgress());  // nothing selected
  w.manager->RequestSelectAll();
  ASSERT_EQ(w.manager->SelectedParts().Count(), 2);
  EXPECT_FALSE(w.manager->StartFlattenProgress());  // two parts
  EXPECT_EQ(w.Animation(), nullptr);
}

TEST(FlattenProgress, WalksThePlacementOrderNodeByNodeThenStopsAtTheFirst) {
  MeshWindow w;
  w.manager->RequestSelect(1);
  ASSERT_EQ(w.manager->SelectedParts().Count(), 1);
  const int nodes = w.Grid().Patterns().OrderedNodeCount();
  ASSERT_EQ(nodes, 9);
  // The expected drawing of each node, taken before the animation draws anything.
  std::vector<std::vector<std::string>> drawings;
  for (int i = 0; i < nodes; ++i) drawings.push_back(w.NodeDrawing(i));
  EXPECT_NE(drawings[0], drawings[1]);

  ASSERT_TRUE(w.manager->StartFlattenProgress());
  TzvAnimateCommand* command = w.Animation();
  ASSERT_NE(command, nullptr);
  auto& animator = dynamic_cast<TzvMeshProgressAnimator&>(command->Animator());
  TzvAnimateDialogForm& bar = command->Form();
  // The bar: 1 ms ticks, no way backwards, already running forwards.
  EXPECT_EQ(bar.Timer1().Interval(), 1);
  EXPECT_FALSE(bar.StepBackwardToolButton.Visible());
  EXPECT_FALSE(bar.ReverseToolButton.Visible());
  EXPECT_FALSE(bar.StopToolButton.Visible());
  EXPECT_TRUE(bar.ForwardToolButton.Visible());
  EXPECT_TRUE(bar.PauseToolButton.Enabled());
  EXPECT_TRUE(bar.Timer1().Enabled());
  EXPECT_EQ(animator.Maximum(), nodes - 1);
  EXPECT_EQ(bar.ProgressBar1.Max(), nodes - 1);

  for (int k = 1; k < nodes - 1; ++k) {
    w.Canvas().Clear();
    bar.Timer1().Fire();
    EXPECT_EQ(animator.Counter(), k);
    EXPECT_EQ(bar.ProgressBar1.Position(), k);
    // Each frame ends with the drawing of node k of the placement order.
    const std::vector<std::string> lines = w.Canvas().Lines();
    ASSERT_GE(lines.size(), drawings[k].size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - long(drawings[k].size()), lines.end()), drawings[k]) << k;
  }
  // The step that reaches the last node ends the run: stopped, back at the first node.
  bar.Timer1().Fire();
  EXPECT_FALSE(bar.Timer1().Enabled());
  EXPECT_EQ(animator.Counter(), 0);
  EXPECT_EQ(animator.Mode(), TzvAnimator::StoppedMode);
  EXPECT_TRUE(bar.ForwardToolButton.Enabled());
  EXPECT_FALSE(bar.PauseToolButton.Enabled());

  // "Close" ends the command; the selection runs again.
  bar.CloseButton.Click();
  EXPECT_EQ(w.Animation(), nullptr);
}

TEST(FlattenProgress, StepForwardPausesAndAdvancesOneNode) {
  MeshWindow w;
  w.manager->RequestSelect(1);
  ASSERT_TRUE(w.manager->StartFlattenProgress());
  TzvAnimateCommand* command = w.Animation();
  auto& animator = dynamic_cast<TzvMeshProgressAnimator&>(command->Animator());
  command->Form().StepForwardToolButton.Click();
  EXPECT_FALSE(command->Form().Timer1().Enabled());
  EXPECT_EQ(animator.Counter(), 1);
  command->Form().ForwardToolButton.Click();
  EXPECT_TRUE(command->Form().Timer1().Enabled());
}

TEST(FlattenProgress, ThePartGoingStopsTheAnimation) {
  MeshWindow w;
  w.manager->RequestSelect(1);
  ASSERT_TRUE(w.manager->StartFlattenProgress());
  auto& animator = dynamic_cast<TzvMeshProgressAnimator&>(w.Animation()->Animator());
  w.Animation()->Form().Timer1().Fire();
  w.manager->Design()->DeletePart(1);
  EXPECT_EQ(animator.Part(), nullptr);
  EXPECT_FALSE(animator.CanForward());
  w.Animation()->Form().Timer1().Fire();  // nothing left to draw or advance
  EXPECT_EQ(animator.Counter(), 0);
}

}  // namespace
