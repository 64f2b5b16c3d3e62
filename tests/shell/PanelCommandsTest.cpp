// The interactive commands of the design windows driven by the mouse on the drawing panel, as
// a user does: node mode from its tool button with clicks on nodes and Split Selected, face
// mode with Delete in its docked bar, the window zoom by two corners, the spin form on its
// timer, and Move and Snap Point in a layout window by two clicks.
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QWheelEvent>

#include "../flatten/FaceModelFixtures.h"
#include "LayoutTestSupport.h"
#include "PanelTestSupport.h"
#include "commands/MeshFaceModeCommand.h"
#include "commands/MeshNodeModeCommand.h"
#include "commands/MoveCommands.h"
#include "commands/SpinCommand.h"
#include "design/MeshDesignManager.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "layout/LayoutDesignManager.h"
#include "shell/DesignChildwin.h"
#include "shell/MeshToolbar.h"
#include "shell/PatternToolbar.h"
#include "ui/CommandForms.h"

using namespace shelltest;

namespace {

// The forms docked now (hidden ones are gone once deferred deletions ran).
template <class Form>
QList<Form*> Docked(QWidget& main) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return main.findChildren<Form*>();
}

class PanelCommandsTest : public PanelTest {
 protected:
  // A mesh window over one flat grid of unit quads, seen from above at 40 pixels per unit.
  TMDIDesignChild* GridWindow(int columns, int rows) {
    auto design = std::make_unique<Assemblytyp>();
    auto part = std::make_unique<MeshPartyp>(fixtures::Grid(columns, rows));
    grid = part.get();
    design->AddPart(std::move(part));
    TMDIDesignChild* window = TMeshToolBarFrame::Instance()->CreateMeshWindow(std::move(design));
    QApplication::processEvents();
    LookFromAbove(window->Panel());
    return window;
  }
  QPoint At(double x, double y) const { return Pixel(panel->View().Project(MakePoint(x, y, 0))); }
  void Click(double x, double y) { QTest::mouseClick(panel, Qt::LeftButton, {}, At(x, y)); }
  QAction* MeshAction(const char* name) const { return TMeshToolBarFrame::Instance()->Action(name); }

  MeshPartyp* grid = nullptr;
};

}  // namespace

TEST_F(PanelCommandsTest, NodeModeFromItsButtonPicksClickedNodesAndSplitSelectedCutsThePart) {
  TMDIDesignChild* window = GridWindow(6, 3);
  TzvMeshDesignManager* manager = window->Manager();
  ASSERT_NE(manager, nullptr);
  QAction* nodeMode = MeshAction("SelectNodeModeToolButton");
  QAction* split = MeshAction("SplitSelectedToolButton");
  EXPECT_FALSE(nodeMode->isEnabled());  // nothing selected
  EXPECT_FALSE(split->isEnabled());

  // A click on the grid's bottom edge selects the part, which enables node mode.
  Click(0.5, 0);
  ASSERT_EQ(window->Selection().size(), 1u);
  EXPECT_EQ(manager->SingleSelectedPart(), grid);
  ASSERT_TRUE(nodeMode->isEnabled());

  ASSERT_TRUE(MeshAction("UnfoldAll1")->isEnabled());
  nodeMode->trigger();
  ASSERT_TRUE(manager->IsNodeModeRunning());
  EXPECT_EQ(main->statusBar()->currentMessage(), "Select Node");
  EXPECT_FALSE(nodeMode->isEnabled());  // running already
  EXPECT_FALSE(MeshAction("UnfoldAll1")->isEnabled());
  QList<TzvMeshSelectFormBar*> bars = Docked<TzvMeshSelectFormBar>(*main);
  ASSERT_EQ(bars.size(), 1);
  ASSERT_NE(bars[0]->Button("Clear"), nullptr);
  ASSERT_NE(bars[0]->Button("Close"), nullptr);
  EXPECT_EQ(bars[0]->Button("Delete"), nullptr);
  EXPECT_EQ(qobject_cast<QDockWidget*>(bars[0]->parentWidget())->windowTitle(), "Select Node");

  // Clicks on the two ends of the middle row choose the row; the split is offered then.
  TzvFACNodePatch& chain = grid->Patterns().NodePatch();
  Click(0, 1);
  ASSERT_EQ(chain.Count(), 1);
  EXPECT_EQ(chain.Node(0), fixtures::NodeAt(grid->FaceModel(), 0, 1));
  EXPECT_FALSE(split->isEnabled());
  Click(6, 1);
  ASSERT_EQ(chain.Count(), 7);
  EXPECT_EQ(chain.Node(6), fixtures::NodeAt(grid->FaceModel(), 6, 1));
  EXPECT_TRUE(split->isEnabled());

  // Split Selected: two parts take the grid's place, node mode ends and its bar goes.
  Assemblytyp* design = window->Design();
  split->trigger();
  QApplication::processEvents();
  ASSERT_EQ(design->Count(), 2);
  std::vector<int> faces;
  for (int i = 1; i <= 2; ++i) {
    auto* piece = dynamic_cast<MeshPartyp*>(design->Part(i));
    ASSERT_NE(piece, nullptr);
    faces.push_back(piece->FaceModel().FaceCount());
  }
  std::sort(faces.begin(), faces.end());
  EXPECT_EQ(faces, (std::vector<int>{6, 12}));  // one row of quads below the cut, two above
  EXPECT_FALSE(manager->IsNodeModeRunning());
  EXPECT_EQ(manager->RunningCommand(), manager->SelectionCommand());
  EXPECT_TRUE(Docked<TzvMeshSelectFormBar>(*main).isEmpty());
  EXPECT_FALSE(split->isEnabled());
  EXPECT_TRUE(window->Selection().empty());  // the split part left the selection
  EXPECT_TRUE(MeshAction("UnfoldAll1")->isEnabled());
}

TEST_F(PanelCommandsTest, FaceModeDeletesTheClickedFacesThroughItsDockedBar) {
  TMDIDesignChild* window = GridWindow(3, 2);
  TzvMeshDesignManager* manager = window->Manager();
  Click(0.5, 0);
  QAction* faceMode = MeshAction("SelectFaceModeToolButton");
  EXPECT_TRUE(faceMode->isVisible());  // face mode has a visible button
  ASSERT_TRUE(faceMode->isEnabled());
  faceMode->trigger();
  ASSERT_TRUE(manager->IsFaceModeRunning());
  QList<TzvMeshSelectFormBar*> bars = Docked<TzvMeshSelectFormBar>(*main);
  ASSERT_EQ(bars.size(), 1);
  QPushButton* remove = bars[0]->Button("Delete");
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->isEnabled());

  Click(0.5, 0.02);  // the corner face
  Click(1.5, 1.98);  // the top middle face
  EXPECT_EQ(grid->Patterns().FaceCount(), 2);
  ASSERT_TRUE(remove->isEnabled());
  remove->click();
  QApplication::processEvents();
  EXPECT_EQ(grid->FaceModel().FaceCount(), 4);
  EXPECT_TRUE(manager->IsFaceModeRunning());  // faces are left: the mode goes on
  EXPECT_FALSE(remove->isEnabled());

  EXPECT_FALSE(MeshAction("UnfoldAll1")->isEnabled());

  // Close in the bar ends the mode; the frame's controls follow at once.
  bars[0]->Button("Close")->click();
  QApplication::processEvents();
  EXPECT_FALSE(manager->IsFaceModeRunning());
  EXPECT_EQ(manager->RunningCommand(), manager->SelectionCommand());
  EXPECT_TRUE(Docked<TzvMeshSelectFormBar>(*main).isEmpty());
  EXPECT_TRUE(MeshAction("UnfoldAll1")->isEnabled());

  // Escape on the panel cancels a mode too.
  ASSERT_TRUE(faceMode->isEnabled());
  faceMode->trigger();
  ASSERT_TRUE(manager->IsFaceModeRunning());
  QTest::keyClick(panel, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(manager->IsFaceModeRunning());
  EXPECT_EQ(manager->RunningCommand(), manager->SelectionCommand());
  EXPECT_TRUE(Docked<TzvMeshSelectFormBar>(*main).isEmpty());
}

TEST_F(PanelCommandsTest, ZoomWindowZoomsToTheRectangleOfTwoClickedCorners) {
  TMDIDesignChild* window = GridWindow(6, 3);
  TzvMeshDesignManager* manager = window->Manager();
  QAction* zoom = MeshAction("ZoomWindow1");
  ASSERT_TRUE(zoom->isEnabled());
  const double scale = panel->View().Scale();
  zoom->trigger();
  EXPECT_NE(manager->RunningCommand(), manager->SelectionCommand());
  EXPECT_FALSE(manager->SelectIsActive());

  // First corner, a move drawing the rubber band, second corner: the unit square from
  // (1.25, 1.25) to (2.25, 2.25) fills the panel's shorter side.
  // A point of the band's edge from the first corner: the screen x halfway to the second
  // corner, the screen y of the first, over the world point (1.25, 1.75) off every grid line.
  const QPoint corner((At(1.25, 1.25).x() + At(2.25, 2.25).x()) / 2, At(1.25, 1.25).y());
  EXPECT_EQ(panel->grab().toImage().pixelColor(corner).rgb() & 0xffffff, 0u);
  EXPECT_EQ(main->statusBar()->currentMessage(), "Select Window > Select First Point");
  QTest::mouseClick(panel, Qt::LeftButton, {}, At(1.25, 1.25));
  EXPECT_EQ(main->statusBar()->currentMessage(), "Select Window > Select Second Point");
  QTest::mouseMove(panel, At(2.25, 2.25));
  EXPECT_NE(panel->grab().toImage().pixelColor(corner).rgb() & 0xffffff, 0u) << "the rubber band is drawn";
  QTest::mouseClick(panel, Qt::LeftButton, {}, At(2.25, 2.25));
  QApplication::processEvents();
  EXPECT_EQ(manager->RunningCommand(), manager->SelectionCommand());
  EXPECT_GT(panel->View().Scale(), 4 * scale);
  // The window's centre is the panel's centre now.
  const Tmv2DPoint centre = panel->View().Project(MakePoint(1.75, 1.75, 0));
  EXPECT_NEAR(centre.x, panel->width() / 2.0, 2.0);
  EXPECT_NEAR(centre.y, panel->height() / 2.0, 2.0);

  // Escape pressed anywhere in the program (here on the main window, not the panel) cancels
  // the running zoom through the application's key hook; the view stays.
  zoom->trigger();
  QTest::mouseClick(panel, Qt::LeftButton, {}, At(1.25, 1.25));
  ASSERT_NE(manager->RunningCommand(), manager->SelectionCommand());
  const double zoomed = panel->View().Scale();
  QTest::keyClick(main.get(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(manager->RunningCommand(), manager->SelectionCommand());
  EXPECT_EQ(panel->View().Scale(), zoomed);
}

// The first look at a model and the frames of a zoom are drawn in motion (a very large model
// draws a sample of its lines); once the view rests, the drawing is full again.
TEST_F(PanelCommandsTest, TheViewIsDrawnInMotionOnlyUntilItRests) {
  GridWindow(6, 3);
  const TzvViewCADStream& stream = panel->CADSystem().ViewStream();
  panel->repaint();
  EXPECT_TRUE(QTest::qWaitFor([&] { return stream.StreamFlags() == 0; }, 2000)) << "after the first look";

  const double scale = panel->View().Scale();
  const QPointF at = At(3, 1.5);
  QWheelEvent wheel(at, panel->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(panel, &wheel);
  EXPECT_NE(panel->View().Scale(), scale);
  EXPECT_EQ(stream.StreamFlags(), kStreamInMotion);
  EXPECT_TRUE(QTest::qWaitFor([&] { return stream.StreamFlags() == 0; }, 2000)) << "after the zoom";
}

TEST_F(PanelCommandsTest, SpinFormTurnsTheDesignOnItsTimerUntilCancelled) {
  TMDIDesignChild* window = GridWindow(2, 2);
  TzvMeshDesignManager* manager = window->Manager();
  manager->StartSpin();
  auto* spin = dynamic_cast<TzvSpinDesignCommand*>(manager->RunningCommand());
  ASSERT_NE(spin, nullptr);
  QList<TzvSpinForm*> forms = Docked<TzvSpinForm>(*main);
  ASSERT_EQ(forms.size(), 1);
  TzvSpinForm& form = *forms[0];
  EXPECT_EQ(qobject_cast<QDockWidget*>(form.parentWidget())->windowTitle(), "Spin Form");
  EXPECT_EQ(form.SpinCheckBox()->text(), "Spin");
  EXPECT_TRUE(form.SpinCheckBox()->isChecked());
  EXPECT_FALSE(form.StepButton()->isEnabled());
  EXPECT_EQ(form.IncrementEdit()->text(), "5");
  ASSERT_TRUE(form.IncrementTimer().isActive());
  EXPECT_EQ(form.IncrementTimer().interval(), 100);

  // The timer turns the design 5 degrees a tick about the vertical through its centre.
  const TmvPoint probe = MakePoint(2, 1, 0);
  auto angle = [&] {
    const TmvPoint turned = TransformPoint(spin->Spun(), probe);
    return std::atan2(turned.y - 1, turned.x - 1);
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return angle() > 9.9 * kPi / 180; }, 10000));  // two ticks or more

  // Unticking stops the turning and offers Step.
  form.SpinCheckBox()->click();
  EXPECT_FALSE(form.IncrementTimer().isActive());
  ASSERT_TRUE(form.StepButton()->isEnabled());
  const TmvTransform stopped = spin->Spun();
  QTest::qWait(250);
  EXPECT_TRUE(SameTransform(spin->Spun(), stopped));
  form.StepButton()->click();
  EXPECT_FALSE(SameTransform(spin->Spun(), stopped));

  // Cancel ends the command: the form goes, the selection runs again.
  form.CancelButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(manager->RunningCommand(), manager->SelectionCommand());
  EXPECT_TRUE(Docked<TzvSpinForm>(*main).isEmpty());
}

TEST_F(PanelCommandsTest, LayoutMoveTakesItsPointsFromTwoClicksWithTheCornerSnapped) {
  auto layout = UnfoldedLayout();
  ASSERT_TRUE(layout);
  TPatternToolBarFrame* frame = TPatternToolBarFrame::Instance();
  ASSERT_NE(frame, nullptr);
  TMDILayoutChild* window = frame->OpenLayoutDesign(std::move(layout));
  QApplication::processEvents();
  panel = window->Panel();
  TzvLayoutDesignManager* manager = window->Manager();
  Assemblytyp* design = window->Design();
  Partyp* square = nullptr;
  for (int i = 1; i <= design->Count(); ++i)
    if (std::abs(design->Part(i)->Extents().Size().x - 100) < 1e-6) square = design->Part(i);
  ASSERT_NE(square, nullptr);
  const TzvExtents before = square->Extents();

  QAction* move = frame->Action("MoveSelected1");
  QAction* snap = frame->Action("SnapPoint1");
  EXPECT_FALSE(move->isEnabled());
  window->PanelDesign()->SetSelection({square});
  ASSERT_TRUE(move->isEnabled());
  EXPECT_FALSE(snap->isEnabled());  // no point pick runs
  move->trigger();
  ASSERT_TRUE(snap->isEnabled());
  snap->trigger();  // the from point snaps to the nearest drawn vertex

  // From: a click within a pixel of the square's corner snaps onto the corner exactly.
  const QPoint from = Pixel(panel->View().Project(before.Min));
  QTest::mouseClick(panel, Qt::LeftButton, {}, from);
  // To: 60 pixels right and 40 up; the square is drawn there under the cursor ("XY" shows world
  // X downwards and Y to the right).
  const QPoint to = from + QPoint(60, -40);
  QTest::mouseMove(panel, to);
  const QImage moving = panel->grab().toImage();
  const QPoint edge = Pixel(panel->View().Project(MakePoint(before.Min.x + 50, before.Max.y, 0))) + QPoint(60, -40);
  // Within a pixel: the corner follows the plane point under the cursor, which rounds either way.
  bool drawn = false;
  for (int dx = -1; dx <= 1; ++dx) drawn |= (moving.pixelColor(edge + QPoint(dx, 0)).rgb() & 0xffffff) != 0u;
  EXPECT_TRUE(drawn) << "the moving square is drawn under the cursor";
  QTest::mouseClick(panel, Qt::LeftButton, {}, to);
  QApplication::processEvents();

  // The snapped corner went exactly to the point under the second click (unsnapped, the from
  // point would be the plane point under the rounded pixel, off the corner).
  TmvPoint target, unsnapped;
  ASSERT_TRUE(manager->CursorPlane().ScreenToPlane(panel->View(), to.x(), to.y(), target));
  ASSERT_TRUE(manager->CursorPlane().ScreenToPlane(panel->View(), from.x(), from.y(), unsnapped));
  EXPECT_GT(Distance(unsnapped, before.Min), 1e-3);
  const TzvExtents after = square->Extents();
  EXPECT_NEAR(after.Min.x, target.x, 1e-6);
  EXPECT_NEAR(after.Min.y, target.y, 1e-6);
  EXPECT_NEAR(after.Max.x - after.Min.x, 100, 1e-6);
  EXPECT_NEAR(after.Max.y - after.Min.y, 100, 1e-6);
  EXPECT_LT(after.Min.x - before.Min.x, -10.0);  // 40 pixels up
  EXPECT_GT(after.Min.y - before.Min.y, 10.0);   // 60 pixels right
  EXPECT_EQ(manager->RunningCommand(), manager->SelectionCommand());
  EXPECT_TRUE(move->isEnabled());
}
