// Node mode, face mode and the torch animation as commands of a design manager: clicks on the
// drawing panel pick nodes and faces, the dialogs' buttons clear, delete, split and close, and
// the torch runs on the bar's timer. Driven through the scripted platform and a recording canvas.
#include <gtest/gtest.h>

#include "../flatten/FaceModelFixtures.h"
#include "CommandFixtures.h"
#include "commands/AnimateCommand.h"
#include "commands/MeshFaceModeCommand.h"
#include "commands/MeshNodeModeCommand.h"
#include "design/DesignManager.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "layout/LayoutDesignManager.h"
#include "facemodel/ZelFaceModelCheck.h"
#include "platform/TzvScriptedPlatform.h"

namespace {

// The command at the bottom of the tree, as the selection command is in a design window.
class Bottom : public TzvManagedCommand {
 public:
  Bottom() { SetPrompt("Select Objects"); }
};

// A design of two flat grids of unit quads on a panel looking down on the XY plane, 20 output
// units per world unit.
struct ModeFixture {
  TzvScriptedPlatform platform;
  RecordingDisplayer displayer;
  TranscriptCapture transcript;
  CountingWindow window;
  std::unique_ptr<TzvDesignCADPanel> panel = MakePanel(&window);
  TzvCommandDesignManager* manager = nullptr;
  MeshPartyp* grid = nullptr;
  MeshPartyp* other = nullptr;
  Bottom* bottom = nullptr;

  ModeFixture(int columns, int rows) {
    auto design = std::make_unique<Assemblytyp>();
    auto first = std::make_unique<MeshPartyp>(fixtures::Grid(columns, rows));
    auto second = std::make_unique<MeshPartyp>(fixtures::Grid(2, 2));
    grid = first.get();
    other = second.get();
    design->AddPart(std::move(first));
    design->AddPart(std::move(second));
    panel->SetDesign(std::move(design));
    panel->SetDesignManager(std::make_unique<TzvCommandDesignManager>());
    manager = panel->DesignManager();
    panel->View().SetViewDirection(TzvViewManager::XY);
    panel->View().SetScale(20.0);
    panel->View().SetOrigin(MakePoint(10, 10, 0));
    bottom = manager->StartNew(std::make_unique<Bottom>());
  }

  // A left click on the screen point of a world point.
  void ClickAt(double x, double y) {
    const Tmv2DPoint s = panel->View().Project(MakePoint(x, y, 0));
    panel->MouseDown(LeftAt(s.x, s.y));
    panel->MouseUp(LeftAt(s.x, s.y));
  }
  TzvFACNode* Node(int x, int y) const { return fixtures::NodeAt(grid->FaceModel(), x, y); }
  TzvRecordingCanvas& Canvas() { return static_cast<TzvRecordingCanvas&>(*panel->CADSystem().Canvas()); }
};

std::string Problems(TzvFACModel& model) {
  TzvFACCheckOptions edited;
  edited.Connected = false;
  edited.Sorted = false;
  std::string all;
  for (const std::string& p : FACCheckModel(model, edited)) all += p + "\n";
  return all;
}

}  // namespace

TEST(MeshNodeModeCommand, ClicksPickAndExtendTheChainAndSplitEndsTheMode) {
  ModeFixture f(6, 3);
  auto* mode = f.manager->StartNew(std::make_unique<TzvMeshNodeModeCommand>(f.grid));
  EXPECT_EQ(f.manager->RunningCommand(), mode);
  EXPECT_EQ(mode->DisplayName(), "select-node-mode");
  EXPECT_EQ(f.displayer.Last(), "Select Node");
  EXPECT_TRUE(mode->Form().Shown());
  EXPECT_EQ(mode->Form().Caption(), "Select Node");
  EXPECT_EQ(mode->Form().PreferredDockHeight(), 25);
  ASSERT_EQ(mode->Form().ButtonsFromRight().size(), 2u);
  EXPECT_EQ(mode->Form().ButtonsFromRight()[0]->Caption(), "Close");
  EXPECT_EQ(mode->PickableEntities().Count(), 7 * 4);
  TzvFACNodePatch& chain = f.grid->Patterns().NodePatch();

  f.ClickAt(0, 1);
  ASSERT_EQ(chain.Count(), 1);
  EXPECT_EQ(mode->PickedItem(), f.Node(0, 1));
  f.ClickAt(5.1, 0.95);  // near (5, 1): reached over the row
  ASSERT_EQ(chain.Count(), 6);
  for (int x = 0; x <= 5; ++x) EXPECT_EQ(chain.Node(x), f.Node(x, 1));
  EXPECT_EQ(mode->Highlights().Count(), 6);
  // The same node twice: chosen, then unchosen.
  f.ClickAt(5, 1);
  EXPECT_EQ(chain.Count(), 5);
  // A click far from every node changes nothing but repaints.
  const int redraws = f.window.redraws;
  f.ClickAt(40, 40);
  EXPECT_EQ(chain.Count(), 5);
  EXPECT_GT(f.window.redraws, redraws);

  // The chosen nodes are marked in the highlight colour over the design.
  f.Canvas().Clear();
  f.panel->DrawFeedback();
  int marked = 0;
  for (const TzvCanvasCall& call : f.Canvas().Calls()) marked += call.Pen == zvColors::Yellow ? 1 : 0;
  EXPECT_GE(marked, 5 * 4);

  // Clear forgets the chosen nodes of every mesh part.
  f.other->Patterns().ToggleNode(f.other->FaceModel().NodeAt(0));
  mode->Form().ClearButton.Click();
  EXPECT_EQ(chain.Count(), 0);
  EXPECT_EQ(f.other->Patterns().NodeCount(), 0);
  EXPECT_EQ(mode->Highlights().Count(), 0);

  // Across the whole row: the split replaces the part by two and ends node mode.
  f.ClickAt(0, 1);
  f.ClickAt(6, 1);
  EXPECT_TRUE(mode->CanSplit());
  TzvMeshSplitResult split = mode->SplitSelected();
  ASSERT_EQ(split.Outcome, TzvMeshSplitOutcome::Split);
  EXPECT_EQ(f.panel->Design()->Count(), 3);
  EXPECT_EQ(f.manager->RunningCommand(), f.bottom);
  EXPECT_FALSE(f.grid == nullptr);
  for (MeshPartyp* piece : split.Pieces) EXPECT_EQ(Problems(piece->FaceModel()), "");
}

TEST(MeshNodeModeCommand, CloseEndsTheModeAndTheChosenNodesStay) {
  ModeFixture f(4, 2);
  auto* mode = f.manager->StartNew(std::make_unique<TzvMeshNodeModeCommand>(f.grid));
  f.ClickAt(1, 1);
  mode->Form().CloseButton.Click();
  EXPECT_EQ(f.manager->RunningCommand(), f.bottom);
  EXPECT_EQ(f.grid->Patterns().NodeCount(), 1);
  // A new node mode shows them again.
  auto* again = f.manager->StartNew(std::make_unique<TzvMeshNodeModeCommand>(f.grid));
  EXPECT_EQ(again->Highlights().Count(), 1);
  // Escape cancels the mode.
  EXPECT_TRUE(f.manager->Cancel());
  EXPECT_EQ(f.manager->RunningCommand(), f.bottom);
}

TEST(MeshFaceModeCommand, PickDeleteAndEmptyTheModel) {
  ModeFixture f(3, 2);
  auto* mode = f.manager->StartNew(std::make_unique<TzvMeshFaceModeCommand>(f.grid));
  EXPECT_EQ(mode->DisplayName(), "select-face-mode");
  EXPECT_EQ(f.displayer.Last(), "Select Face");
  ASSERT_EQ(mode->Form().ButtonsFromRight().size(), 3u);
  EXPECT_EQ(mode->Form().ButtonsFromRight()[2]->Caption(), "Delete");
  EXPECT_FALSE(mode->Form().DeleteButton.Enabled());
  EXPECT_FALSE(mode->Form().DeleteButton.Click());  // disabled: nothing happens

  TzvFACModel& model = f.grid->FaceModel();
  TzvFACFace* corner = model.FaceAt(0);
  f.ClickAt(0.5, 0.02);  // on the border side only the corner face has
  ASSERT_EQ(f.grid->Patterns().FaceCount(), 1);
  EXPECT_EQ(f.grid->Patterns().Face(0), corner);
  EXPECT_TRUE(mode->Form().DeleteButton.Enabled());
  f.ClickAt(1.5, 1.98);  // the top middle face
  EXPECT_EQ(f.grid->Patterns().FaceCount(), 2);

  // Clear: this part's faces only.
  mode->Form().ClearButton.Click();
  EXPECT_FALSE(mode->HasChosenFaces());
  EXPECT_FALSE(mode->Form().DeleteButton.Enabled());

  f.ClickAt(0.5, 0.02);
  f.ClickAt(1.5, 1.98);
  ASSERT_TRUE(mode->Form().DeleteButton.Click());
  EXPECT_EQ(model.FaceCount(), 4);
  EXPECT_EQ(Problems(model), "");
  EXPECT_EQ(f.manager->RunningCommand(), mode);  // still running, nothing chosen
  EXPECT_FALSE(mode->Form().DeleteButton.Enabled());
  EXPECT_EQ(mode->PickableEntities().Count(), 4);

  // Choosing every remaining face and deleting them empties the model and ends the mode.
  for (int i = 0; i < model.FaceCount(); ++i) f.grid->Patterns().ToggleFace(model.FaceAt(i));
  f.manager->NotifyDesignChanged();
  EXPECT_TRUE(mode->Form().DeleteButton.Enabled());
  mode->Form().DeleteButton.Click();
  EXPECT_TRUE(f.grid->ModelIsEmpty());
  EXPECT_EQ(f.manager->RunningCommand(), f.bottom);
  EXPECT_FALSE(mode->Form().Shown());
}

namespace {
std::unique_ptr<TzvRBTPath> Square() {
  auto path = std::make_unique<TzvRBTPath>();
  path->AddLine(MakePoint(0, 0, 0), MakePoint(100, 0, 0));
  path->AddLine(MakePoint(100, 0, 0), MakePoint(100, 100, 0));
  return path;
}
}  // namespace

TEST(AnimateCommand, TorchButtonsFollowTheAnimatorAndCloseEndsIt) {
  ModeFixture f(1, 1);
  auto* command = f.manager->StartNew(TzvAnimateCommand::ForTorch(Square()));
  TzvAnimateDialogForm& bar = command->Form();
  EXPECT_TRUE(bar.Shown());
  EXPECT_TRUE(command->Showing());
  EXPECT_FALSE(bar.StepToolBarVisible());
  EXPECT_FALSE(bar.DebugToolButton.Visible());
  EXPECT_EQ(bar.Timer1().Interval(), 40);
  EXPECT_TRUE(bar.ForwardToolButton.Enabled());
  EXPECT_TRUE(bar.ReverseToolButton.Enabled());
  EXPECT_FALSE(bar.PauseToolButton.Enabled());
  EXPECT_FALSE(bar.StopToolButton.Enabled());

  bar.ForwardToolButton.Click();
  EXPECT_TRUE(bar.Timer1().Enabled());
  EXPECT_FALSE(bar.ForwardToolButton.Enabled());
  EXPECT_TRUE(bar.PauseToolButton.Enabled());
  EXPECT_TRUE(bar.StopToolButton.Enabled());
  f.Canvas().Clear();
  for (int i = 0; i < 5; ++i) bar.Timer1().Fire();
  EXPECT_EQ(bar.ProgressBar1.Position(), 25);  // 50 of 200 units
  EXPECT_FALSE(f.Canvas().Calls().empty());    // the torch drawn in the panel's view

  bar.PauseToolButton.Click();
  EXPECT_TRUE(bar.ForwardToolButton.Enabled());
  EXPECT_TRUE(bar.StopToolButton.Enabled());
  bar.StepForwardToolButton.Click();
  EXPECT_EQ(bar.ProgressBar1.Position(), 50);
  // Dragging the bar moves the torch there.
  bar.ProgressBar1.UserSetPosition(75);
  auto& torch = static_cast<TzvTorchAnimator&>(command->Animator());
  EXPECT_NEAR(torch.TorchPose().Position.y, 50.0, 1e-9);
  EXPECT_NEAR(torch.Time(), 150.0 / 250.0, 1e-12);

  bar.CloseButton.Click();
  EXPECT_EQ(f.manager->RunningCommand(), f.bottom);
  EXPECT_FALSE(bar.Shown());
  EXPECT_FALSE(command->Showing());
  EXPECT_FALSE(bar.Timer1().Enabled());
}

TEST(AnimateCommand, WithoutAPathEveryMotionButtonIsDisabled) {
  ModeFixture f(1, 1);
  auto* command = f.manager->StartNew(TzvAnimateCommand::ForTorch(nullptr));
  TzvAnimateDialogForm& bar = command->Form();
  for (TzvDialogButton* b : {&bar.ForwardToolButton, &bar.ReverseToolButton, &bar.PauseToolButton, &bar.StopToolButton})
    EXPECT_FALSE(b->Enabled()) << b->Caption();
  bar.StepForwardToolButton.Click();
  EXPECT_EQ(bar.ProgressBar1.Position(), 0);
  bar.CloseButton.Click();
  EXPECT_EQ(f.manager->RunningCommand(), f.bottom);
}

namespace {
// A layout part that supplies a cutting path.
class PathPart : public SquarePart {
 public:
  PathPart() : fPath(Square()) {}
  TzvEventObject* CutPath() const override { return fPath.get(); }

 private:
  std::unique_ptr<TzvRBTPath> fPath;
};
}  // namespace

TEST(AnimateCommand, RobotCutOfALayoutWindowAnimatesACopyOfThePartsPath) {
  TzvScriptedPlatform platform;
  RecordingDisplayer displayer;
  CountingWindow window;
  std::unique_ptr<TzvDesignCADPanel> panel = MakePanel(&window);
  auto design = std::make_unique<LayoutAssemblytyp>();
  auto part = std::make_unique<PathPart>();
  PathPart* cut = part.get();
  design->AddPart(std::move(part));
  panel->SetDesign(std::move(design));
  panel->SetDesignManager(std::make_unique<TzvLayoutDesignManager>());
  auto* manager = static_cast<TzvLayoutDesignManager*>(panel->DesignManager());
  manager->StartNew(std::make_unique<Bottom>());
  manager->SetSelection({cut});

  TzvAnimateCommand::InstallRobotCut();
  ASSERT_TRUE(manager->StartRobotCut());
  auto* command = dynamic_cast<TzvAnimateCommand*>(manager->RunningCommand());
  ASSERT_NE(command, nullptr);
  auto& torch = static_cast<TzvTorchAnimator&>(command->Animator());
  ASSERT_NE(torch.Path(), nullptr);
  EXPECT_NE(torch.Path(), cut->CutPath());  // the part keeps its own
  EXPECT_NEAR(torch.PathLength(), 200.0, 1e-9);
  EXPECT_TRUE(command->Form().ForwardToolButton.Enabled());
  command->Form().CloseButton.Click();
  TzvLayoutDesignManager::SetRobotCutFactory(nullptr);
}
