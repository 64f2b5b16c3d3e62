// The hidden debugging aids of the mesh and pattern frames: the step view of the unfold's
// placement order ("Increment Pattern", "Decrement Pattern" and "Single Node View" change what
// the pattern drawing shows, from the mesh frame's Test menu and from the pattern frame's hidden
// buttons alike), "Debug Unfold", which opens the "Geometric Stepper", and "Draw Flatten
// Progress", which plays the placement order in the docked animation bar.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QLabel>
#include <QPushButton>

#include "LayoutTestSupport.h"
#include "ShellTestSupport.h"
#include "design/MeshDesignImporter.h"
#include "design/UnfoldDesign.h"
#include "flatten/ZelMeshFlattener.h"
#include "shell/DesignChildwin.h"
#include "shell/FormPresenter.h"
#include "ui/AnimateDialogBar.h"
#include "shell/MeshToolbar.h"
#include "shell/PatternToolbar.h"
#include "ui/StepperForm.h"
#include "views/ZelRecordingCanvas.h"
#include "views/ZelView.h"

namespace {

using shelltest::ShellTest;

class DebugAids : public ShellTest {
 protected:
  void TearDown() override {
    TzvMESHFlattener::PatternStepCount = 0;
    TzvMESHFlattener::SingleNodeIndex = -1;
    ShellTest::TearDown();  // the windows go before the mesh parts their patterns refer to
    source.reset();
  }
  // A layout window of two unfolded flat pieces (a square and a rectangle).
  TMDILayoutChild* OpenLayout() {
    const std::string obj =
        "v 0 0 0\nv 100 0 0\nv 100 100 0\nv 0 100 0\nv 50 50 0\n"
        "v 500 0 0\nv 700 0 0\nv 700 300 0\nv 500 300 0\n"
        "f 1 2 5\nf 2 3 5\nf 3 4 5\nf 4 1 5\nf 6 7 8\nf 6 8 9\n";
    std::unique_ptr<LayoutAssemblytyp> layout = UnfoldedLayoutOf(obj, source);
    return layout ? TPatternToolBarFrame::Instance()->OpenLayoutDesign(std::move(layout)) : nullptr;
  }
  std::unique_ptr<Assemblytyp> source;
  // The lines the layout draws in the pattern colour.
  static int PatternLines(TMDILayoutChild& window) {
    TzvRecordingCanvas canvas;
    Tzv3DView view(&canvas);
    TzvViewCADStream stream(&view);
    window.Design()->Draw(stream);
    int lines = 0;
    for (const TzvCanvasCall& call : canvas.Calls()) lines += call.Kind == "LineTo" && call.Pen == zvColors::Aqua;
    return lines;
  }
  void Trigger(TDesignToolBarFrame* frame, const char* name) {
    QAction* action = frame->Action(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
};

TEST_F(DebugAids, StepsThroughThePlacementOrderFromBothFrames) {
  TPatternToolBarFrame* patterns = TPatternToolBarFrame::Instance();
  TMeshToolBarFrame* mesh = TMeshToolBarFrame::Instance();
  ASSERT_NE(patterns, nullptr);
  ASSERT_NE(mesh, nullptr);
  TMDILayoutChild* window = OpenLayout();
  ASSERT_NE(window, nullptr);
  for (const char* hidden : {"IncPatternToolButton", "DecPatternToolButton", "SingleNodeViewToolButton"})
    EXPECT_FALSE(patterns->Action(hidden)->isVisible()) << hidden;

  EXPECT_EQ(PatternLines(*window), 0);
  Trigger(patterns, "IncPatternToolButton");
  EXPECT_EQ(TzvMESHFlattener::PatternStepCount, 1);
  const int one = PatternLines(*window);
  EXPECT_GT(one, 0);
  // The mesh window's Test menu changes the same count the drawing reads.
  Trigger(mesh, "IncPattern1");
  EXPECT_EQ(TzvMESHFlattener::PatternStepCount, 2);
  EXPECT_GT(PatternLines(*window), one);
  for (int i = 0; i < 4; ++i) Trigger(mesh, "DecPattern1");
  EXPECT_EQ(TzvMESHFlattener::PatternStepCount, 0);  // never below 0
  EXPECT_EQ(PatternLines(*window), 0);
}

TEST_F(DebugAids, SingleNodeViewAsksTheNodeAndDrawsItAlone) {
  TPatternToolBarFrame* patterns = TPatternToolBarFrame::Instance();
  TMDILayoutChild* window = OpenLayout();
  ASSERT_NE(window, nullptr);
  Trigger(patterns, "IncPatternToolButton");
  Trigger(patterns, "IncPatternToolButton");
  const int twoSteps = PatternLines(*window);

  platform.dialogs.inputs = {"1"};
  Trigger(patterns, "SingleNodeViewToolButton");
  ASSERT_FALSE(platform.dialogs.asked.empty());
  EXPECT_EQ(platform.dialogs.asked.back().what, "input");
  EXPECT_EQ(platform.dialogs.asked.back().caption, "Node Value");
  EXPECT_EQ(platform.dialogs.asked.back().text, "Node");
  EXPECT_EQ(TzvMESHFlattener::PatternStepCount, 0);
  EXPECT_EQ(TzvMESHFlattener::SingleNodeIndex, 1);
  const int single = PatternLines(*window);
  EXPECT_GT(single, 0);
  EXPECT_LT(single, twoSteps);

  // Not a whole number: an error box, nothing changes.
  platform.dialogs.inputs = {"2x"};
  Trigger(patterns, "SingleNodeViewToolButton");
  EXPECT_EQ(platform.dialogs.asked.back().what, "message");
  EXPECT_EQ(TzvMESHFlattener::SingleNodeIndex, 1);
  // Cancelled: nothing changes.
  Trigger(patterns, "SingleNodeViewToolButton");
  EXPECT_EQ(TzvMESHFlattener::SingleNodeIndex, 1);
  // A node outside the mesh draws nothing.
  platform.dialogs.inputs = {"99"};
  Trigger(TMeshToolBarFrame::Instance(), "SingleNodeView1");
  EXPECT_EQ(TzvMESHFlattener::SingleNodeIndex, 99);
  EXPECT_EQ(PatternLines(*window), 0);
}

TEST_F(DebugAids, DebugUnfoldOpensTheGeometricStepperWithNothingToStep) {
  Trigger(TMeshToolBarFrame::Instance(), "DebugUnfold1");
  TzvStepperGUIForm* stepper = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* s = qobject_cast<TzvStepperGUIForm*>(w); s && s->isVisible()) stepper = s;
  ASSERT_NE(stepper, nullptr);
  EXPECT_EQ(stepper->windowTitle(), "Geometric Stepper");
  EXPECT_EQ(stepper->CountLabel()->text(), "0");
  EXPECT_FALSE(stepper->ExecuteButton()->isEnabled());
  EXPECT_FALSE(stepper->StepButton()->isEnabled());
  stepper->close();
}

TEST_F(DebugAids, DrawFlattenProgressPlaysThePlacementOrderOfTheSelectedPartInTheBar) {
  TzvDockFormPresenter presenter(*main);
  // A 3 x 3 grid of nodes.
  const std::string obj =
      "v 0 0 0\nv 10 0 0\nv 20 0 0\nv 0 10 0\nv 10 10 0\nv 20 10 0\nv 0 20 0\nv 10 20 0\nv 20 20 0\n"
      "f 1 2 5\nf 1 5 4\nf 2 3 6\nf 2 6 5\nf 4 5 8\nf 4 8 7\nf 5 6 9\nf 5 9 8\n";
  TzvMeshDesignImporter importer;
  std::unique_ptr<Assemblytyp> design;
  ASSERT_TRUE(importer.ImportBytes("grid.obj", obj, design));
  TMeshToolBarFrame* mesh = TMeshToolBarFrame::Instance();
  TMDIDesignChild* window = mesh->CreateMeshWindow(std::move(design));
  QAction* button = mesh->Action("DrawFlattenProgressToolButton");
  main->UpdateControls();
  EXPECT_FALSE(button->isEnabled());  // nothing selected
  window->MainDesign()->SetSelection({window->Design()->Part(1)});
  main->UpdateControls();
  ASSERT_TRUE(button->isEnabled());

  button->trigger();
  auto* dock = main->findChild<QDockWidget*>("AnimateDialogDock");
  ASSERT_NE(dock, nullptr);
  auto* bar = qobject_cast<TzvAnimateDialogBar*>(dock->widget());
  ASSERT_NE(bar, nullptr);
  for (const char* hidden : {"Backwards", "Stop", "Step Backwards"}) EXPECT_FALSE(bar->ButtonAction(hidden)->isVisible());
  EXPECT_TRUE(bar->ButtonAction("Forwards")->isVisible());
  EXPECT_FALSE(bar->ButtonAction("Forwards")->isEnabled());  // running
  EXPECT_EQ(bar->Progress()->maximum(), 8);                   // nine nodes

  // The 1 ms ticks walk the nine nodes; at the last the run stops and returns to the first.
  int furthest = 0;
  QObject::connect(bar->Progress(), &QProgressBar::valueChanged, [&furthest](int v) { furthest = std::max(furthest, v); });
  QElapsedTimer clock;
  clock.start();
  while (!bar->ButtonAction("Forwards")->isEnabled() && clock.elapsed() < 10000)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_TRUE(bar->ButtonAction("Forwards")->isEnabled());
  EXPECT_EQ(furthest, 8);
  EXPECT_EQ(bar->Progress()->value(), 0);

  bar->CloseButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(main->findChild<QDockWidget*>("AnimateDialogDock"), nullptr);
}

}  // namespace
