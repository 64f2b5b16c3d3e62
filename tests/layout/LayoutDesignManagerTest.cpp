/*
 * Tests of the layout design manager, driven through a scripted panel by mouse events, keys, named
 * operations and form entries. Each test builds a fresh LayoutWindow holding two square parts, a
 * design manager that has started a Toggle selection, and the XY standard view. Tests check where
 * a part has gone by passing a local point through the part's transform. The cases cover moving
 * with a turn, a typed relative move, duplicating with and without cancelling, moving and
 * duplicating by dragging, a printer page grid that follows the layout, and the window caption.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../commands/CommandFixtures.h"
#include "layout/LayoutDesignManager.h"
#include "layout/ZelPrinterPagesDlg.h"
#include "platform/TzvScriptedPlatform.h"
#include "views/ZelView.h"

namespace {

// Fixture shared by the tests. Members are built in declaration order, so window exists before
// MakePanel receives its address.
struct LayoutWindow {
  TzvScriptedPlatform platform;
  RecordingDisplayer displayer;
  TranscriptCapture transcript;
  CountingWindow window;
  std::unique_ptr<TzvDesignCADPanel> panel = MakePanel(&window);
  // Non-owning: it points at the manager the panel owns after SetDesignManager, and is valid only
  // while panel lives.
  TzvMeshPatternDesignManager* manager = nullptr;
  // Non-owning pointers to the parts moved into the layout, in the order they were added; parts[0]
  // is design part 1.
  std::vector<SquarePart*> parts;

  LayoutWindow() {
    auto layout = std::make_unique<LayoutAssemblytyp>();
    for (int i = 0; i < 2; ++i) {
      auto part = std::make_unique<SquarePart>();
      parts.push_back(part.get());
      layout->AddPart(std::move(part));
    }
    layout->Arrange();  // x = 0 and 11
    panel->SetDesign(std::move(layout));
    // The raw pointer is taken before the move, because owned is empty once ownership passes to
    // the panel.
    auto owned = TzvOperationsObject::Make<TzvMeshPatternDesignManager>();
    manager = owned.get();
    panel->SetDesignManager(std::move(owned));
    // Moves and drags hand control back to this selection command, as the tests check against
    // SelectionCommand().
    manager->StartSelection(TzvSelectMultipleObjectsCommand::Toggle);
    panel->CADSystem().SetStandardView(TzvViewManager::XY);
  }
  // The panel, and the design, manager and parts it owns, go in the destructor body before any
  // member is destroyed; manager and parts dangle after this.
  ~LayoutWindow() { panel.reset(); }

  // Maps a design point at z = 0 to screen coordinates, so clicks and drags land on known world
  // positions.
  Tmv2DPoint Screen(double x, double y) { return panel->View().Project(MakePoint(x, y, 0)); }
  // The move comes first so the panel sees the cursor there; press and release at one spot make a
  // click rather than a drag.
  void Click(Tmv2DPoint at) {
    panel->MouseMove(MoveTo(at.x, at.y));
    panel->MouseDown(LeftAt(at.x, at.y));
    panel->MouseUp(LeftAt(at.x, at.y));
  }
  void Move(Tmv2DPoint at) { panel->MouseMove(MoveTo(at.x, at.y)); }
  /// Press at `from`, move with the button held (through the middle), release at `to`.
  void Drag(Tmv2DPoint from, Tmv2DPoint to) {
    panel->MouseMove(MoveTo(from.x, from.y));
    panel->MouseDown(LeftAt(from.x, from.y));
    // Two held moves, half way and then at the target. From (0,0) to (10,4) they go to (5,2) and
    // then (10,4) before the release.
    for (double t : {0.5, 1.0}) {
      TzvMouseEvent held = LeftAt(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y));
      panel->MouseMove(held);
    }
    panel->MouseUp(LeftAt(to.x, to.y));
  }
  // Looks an operation up by name; the tests use the result directly.
  TzvOperation* Op(const char* name) { return manager->FindOperation(std::string(name)); }
  /// Where the part's local point lands.
  static TmvPoint Placed(const SquarePart& part, double x, double y) {
    return TransformPoint(part.GetTransform(), MakePoint(x, y, 0));
  }
};

// Picks the from point at part 1's origin, turns 10 degrees with two 5-degree steps, then clicks
// the to point. The origin lands at (50,20) and the local (10,0) at about (59.848, 21.736).
TEST(LayoutDesign, MoveTurnsThePartsAboutTheVerticalThroughTheCursorPoint) {
  LayoutWindow w;
  EXPECT_FALSE(w.Op("MoveParts")->IsEnabled());
  w.manager->RequestSelect(1);
  ASSERT_TRUE(w.Op("MoveParts")->IsEnabled());
  // The && short-circuits, so StartRobotCut runs only if RobotCut is enabled.
  EXPECT_FALSE(w.Op("RobotCut")->IsEnabled() && w.manager->StartRobotCut());  // no cutting path
  w.Op("MoveParts")->Execute();
  // The running command is the point select two levels below the move command, so the move is its
  // grandparent.
  auto* move = dynamic_cast<TzvLayoutPartMovePointSelectCommand*>(w.manager->RunningCommand()->Parent()->Parent());
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(w.displayer.Last(), "Move Parts > Select From Point > Select Point");

  w.Click(w.Screen(0, 0));
  TzvLayoutRelativePointFormModel& form = move->LayoutForm();
  EXPECT_NEAR(form.IncrementDegrees(), 5, 1e-9);
  form.Anticlockwise();
  form.Anticlockwise();  // "<" twice: 10 degrees anticlockwise
  EXPECT_NEAR(form.AngleDegrees(), 10, 1e-9);
  w.Move(w.Screen(50, 20));
  w.Click(w.Screen(50, 20));

  const double a = DegToRad(10);
  const TmvPoint pivot = LayoutWindow::Placed(*w.parts[0], 0, 0);
  const TmvPoint arm = LayoutWindow::Placed(*w.parts[0], 10, 0);
  EXPECT_NEAR(pivot.x, 50, 1e-6);
  EXPECT_NEAR(pivot.y, 20, 1e-6);
  EXPECT_NEAR(arm.x, 50 + 10 * std::cos(a), 1e-6);
  EXPECT_NEAR(arm.y, 20 + 10 * std::sin(a), 1e-6);
  // The other part stayed where it was.
  EXPECT_NEAR(LayoutWindow::Placed(*w.parts[1], 0, 0).x, 11, 1e-9);
  EXPECT_EQ(w.manager->RunningCommand(), w.manager->SelectionCommand());
}

// Part 2's corner (11,0) is typed as the from point. The typed angle 90 replaces the -45 from the
// clockwise step, and the relative (5,5) puts the origin at (16,5) and the local (10,0) at
// (16,15).
TEST(LayoutDesign, MoveByATypedRelativePointWithAnAngle) {
  LayoutWindow w;
  w.manager->RequestSelect(2);
  auto* move = w.manager->StartMoveParts();
  ASSERT_NE(move, nullptr);
  move->FromForm().EnterPoint(MakePoint(11, 0, 0));  // the part's own corner, typed
  TzvLayoutRelativePointFormModel& form = move->LayoutForm();
  form.ChooseDatum(TzvSelectPointFormModel::Relative);
  form.EnterIncrement(45);
  form.Clockwise();  // ">": -45 degrees
  form.EnterAngle(90);
  form.EnterPoint2D(5, 5);
  const TmvPoint pivot = LayoutWindow::Placed(*w.parts[1], 0, 0);
  const TmvPoint arm = LayoutWindow::Placed(*w.parts[1], 10, 0);
  EXPECT_NEAR(pivot.x, 16, 1e-6);
  EXPECT_NEAR(pivot.y, 5, 1e-6);
  EXPECT_NEAR(arm.x, 16, 1e-6);
  EXPECT_NEAR(arm.y, 15, 1e-6);
}

// Each pass builds its own fixture; SCOPED_TRACE names the failing pass.
TEST(LayoutDesign, DuplicateMovesCopiesAndCancellingRemovesThem) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "completed");
    LayoutWindow w;
    w.manager->RequestSelect(1);
    ASSERT_TRUE(w.Op("DuplicateParts")->IsEnabled());
    w.Op("DuplicateParts")->Execute();
    Assemblytyp* design = w.panel->Design();
    ASSERT_EQ(design->Count(), 3);
    // Parts are numbered from 1, so the copy is part 3.
    Partyp* copy = design->Part(3);
    EXPECT_NE(copy, w.parts[0]);
    // The first click sets the from point and the move drags the copy. Escape removes the copy,
    // while a second click places it at y = 30.
    w.Click(w.Screen(0, 0));
    w.Move(w.Screen(0, 30));
    if (cancel) {
      TzvKeyEvent escape;
      escape.Key = TzvDesignCADPanel::KeyEscape;
      EXPECT_TRUE(w.panel->KeyDown(escape));
      EXPECT_EQ(design->Count(), 2);
    } else {
      w.Click(w.Screen(0, 30));
      EXPECT_EQ(design->Count(), 3);
      EXPECT_NEAR(LayoutWindow::Placed(*static_cast<SquarePart*>(design->Part(3)), 0, 0).y, 30, 1e-6);
      EXPECT_NEAR(LayoutWindow::Placed(*w.parts[0], 0, 0).y, 0, 1e-9);  // the source stays
    }
    // In both passes, the displayed parts match the design's count.
    EXPECT_EQ(w.manager->DisplayedParts().Count(), design->Count());
  }
}

// A press inside a pattern's outline (away from its lines) picks it; held and dragged, the
// pattern follows and lands where the button is released, in one stroke; a click without
// moving only selects.
TEST(LayoutDesign, DraggingAPatternFromInsideItsOutlineMovesIt) {
  LayoutWindow w;
  w.panel->CADSystem().ZoomExtents();
  // A click inside part 1's outline selects it without moving it.
  w.Click(w.Screen(5, 5));
  EXPECT_EQ(w.manager->SelectedParts().Count(), 1);
  EXPECT_NEAR(LayoutWindow::Placed(*w.parts[0], 0, 0).x, 0, 1e-9);
  w.manager->SetSelection(std::vector<Partyp*>{});  // start again from nothing selected

  w.Drag(w.Screen(5, 5), w.Screen(8, 2));
  const TmvPoint moved = LayoutWindow::Placed(*w.parts[0], 0, 0);
  // Difference(from, to) is to - from.
  const TmvVector expected = Difference(w.panel->View().Unproject(MakePoint(w.Screen(5, 5).x, w.Screen(5, 5).y, 0)),
                                        w.panel->View().Unproject(MakePoint(w.Screen(8, 2).x, w.Screen(8, 2).y, 0)));
  EXPECT_NEAR(moved.x, expected.x, 1e-6);
  EXPECT_NEAR(moved.y, expected.y, 1e-6);
  EXPECT_NEAR(LayoutWindow::Placed(*w.parts[1], 0, 0).x, 11, 1e-9);  // the other one stays
  EXPECT_EQ(w.manager->RunningCommand(), w.manager->SelectionCommand()) << "the drag ends with the release";
}

// "Duplicate Selected" takes its from and to points from one press-drag-release too.
TEST(LayoutDesign, DuplicateByDragging) {
  LayoutWindow w;
  w.panel->CADSystem().ZoomExtents();
  w.manager->RequestSelect(2);
  w.Op("DuplicateParts")->Execute();
  Assemblytyp* design = w.panel->Design();
  ASSERT_EQ(design->Count(), 3);
  // Drags from part 2's corner to (11,8); the copy lands within 0.5 of y = 8 while the source
  // stays.
  w.Drag(w.Screen(11, 0), w.Screen(11, 8));
  EXPECT_EQ(design->Count(), 3);
  EXPECT_NEAR(LayoutWindow::Placed(*static_cast<SquarePart*>(design->Part(3)), 0, 0).y, 8, 0.5);
  EXPECT_NEAR(LayoutWindow::Placed(*w.parts[1], 0, 0).y, 0, 1e-9);
  EXPECT_EQ(w.manager->RunningCommand(), w.manager->SelectionCommand());
}

// The printer page grid covers every pattern after each move, duplicate and delete, wherever
// the patterns went (also below the origin); set by hand it stays as set.
TEST(LayoutDesign, PageGridAfterAMoveContainsEveryPattern) {
  LayoutWindow w;
  Assemblytyp* design = w.panel->Design();
  TzvPrintPagesIcon pages;
  pages.SetPageSize(30, 20);
  pages.Follow(design);
  // Checks that every part's extents lie within the grid, with 1e-9 slack, and names the first
  // part that leaves it.
  const auto covers = [&] {
    const TzvExtents grid = pages.Extents();
    for (int i = 1; i <= design->Count(); ++i) {
      const TzvExtents part = design->Part(i)->Extents();
      if (part.Min.x < grid.Min.x - 1e-9 || part.Min.y < grid.Min.y - 1e-9 || part.Max.x > grid.Max.x + 1e-9 ||
          part.Max.y > grid.Max.y + 1e-9)
        return testing::AssertionFailure() << "part " << i << " leaves the grid";
    }
    return testing::AssertionSuccess();
  };
  ASSERT_TRUE(covers());
  // Selects one part, starts a move or duplicate, and enters its placed origin as the from point
  // and (x, y) as the to point. The ASSERT_NE only leaves the lambda, not the test.
  const auto moveTo = [&](int index, bool duplicate, double x, double y) {
    w.manager->SetSelection({design->Part(index)});
    TzvLayoutPartMovePointSelectCommand* move =
        duplicate ? w.manager->StartDuplicateParts() : w.manager->StartMoveParts();
    ASSERT_NE(move, nullptr);
    const TmvPoint from = LayoutWindow::Placed(*static_cast<SquarePart*>(design->Part(index)), 0, 0);
    move->FromForm().EnterPoint(from);
    move->LayoutForm().EnterPoint2D(x, y);
  };
  // Takes part 1 left of the origin, and the next call sends a copy of part 2 below it, so the
  // grid must grow both ways.
  moveTo(1, false, -100, 60);
  EXPECT_NEAR(LayoutWindow::Placed(*w.parts[0], 0, 0).x, -100, 1e-6);
  EXPECT_TRUE(covers());
  moveTo(2, true, 200, -50);
  ASSERT_EQ(design->Count(), 3);
  EXPECT_TRUE(covers());
  const int pagesBefore = pages.PageCount();
  design->DeletePart(3);
  // The change notice is what makes the following grid recompute after the deletion.
  design->NotifyChanged();
  EXPECT_TRUE(covers());
  EXPECT_LT(pages.PageCount(), pagesBefore) << "the grid shrinks with the layout";

  // Set by hand in the printer pages dialog: the grid stays as the user left it.
  TzvPrinterPagesDlg dialog;
  dialog.Load(pages);
  EXPECT_TRUE(dialog.AutoArrangePages);
  // A hand-set grid of 1 x 1 pages stops following the layout, so a later move to (500,500) still
  // leaves one page.
  dialog.AutoArrangePages = false;
  dialog.Wide = dialog.High = 1;
  dialog.Accepted = true;
  ASSERT_TRUE(ApplyPrinterPagesAnswer(dialog, pages, design->Extents()));
  EXPECT_FALSE(pages.FollowsLayout());
  moveTo(1, false, 500, 500);
  EXPECT_EQ(pages.PageCount(), 1);
  dialog.Load(pages);
  EXPECT_FALSE(dialog.AutoArrangePages);
  dialog.AutoArrangePages = true;  // back to automatic: it covers the layout again
  ASSERT_TRUE(ApplyPrinterPagesAnswer(dialog, pages, design->Extents()));
  EXPECT_TRUE(covers());
}

TEST(LayoutDesign, WindowCaptionNamesThePositionAndTheDesign) {
  // The position is counted from zero but shown from one: 0 gives "1 of" and 2 gives "3 of".
  EXPECT_EQ(LayoutWindowCaption("Pattern", 0, "Design"), "Pattern: 1 of [Design]");
  EXPECT_EQ(LayoutWindowCaption("Layout", 2, "dome.stl"), "Layout: 3 of [dome.stl]");
}

}  // namespace
