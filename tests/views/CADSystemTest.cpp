/*
 * Tests for the CAD system that drives a drawing panel. FakeHost records what the system asks of
 * its window (activation, redraws, cursor, capture, beeps, timer) and what it passes to the
 * command (presses, enter, hover, leave). A 400 by 300 recording canvas receives the drawing. The
 * tests cover manipulation modes and how Shift swaps them, drags that pan or rotate or go to the
 * command, activation on the first click, spinning, wheel zoom about the mouse, hover and leave,
 * zoom extents, the axis icon and its grips, and painting.
 */
#include "views/ZelCADSystem.h"
#include "views/ZelEntityPick.h"
#include "views/ZelRecordingCanvas.h"

#include "ScopedOption.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A window that records what the CAD system asks of it.
struct FakeHost : TzvCADPanelHost {
  // Starts true so that a press is handled at once instead of only activating the window.
  bool active = true;
  int activations = 0, redraws = 0, beeps = 0, presses = 0, leaves = 0, enters = 0, hovers = 0;
  // takePress is what ActionPress returns; false means no action took the press, and the system
  // then beeps.
  bool capture = false, takePress = false, timer = false;
  TzvCursor cursor = TzvCursor::Default;
  std::function<void(TzvCADStream&)> design;

  bool FormActive() const override { return active; }
  void ActivateForm() override { ++activations; active = true; }
  void Redraw() override { ++redraws; }
  void SetCursor(TzvCursor c) override { cursor = c; }
  void SetMouseCapture(bool on) override { capture = on; }
  bool HasMouseCapture() const override { return capture; }
  void Beep() override { ++beeps; }
  void StartTimer(int) override { timer = true; }
  void StopTimer() override { timer = false; }
  // With no design function set, the design draws nothing.
  void DrawDesign(TzvCADStream& s) override {
    if (design) design(s);
  }
  bool ActionPress(const TzvMouseEvent&) override {
    ++presses;
    return takePress;
  }
  void ActionEnter() override { ++enters; }
  void ActionHover(double, double) override { ++hovers; }
  void ActionLeave() override { ++leaves; }
};

// The left button's held flag is set as well. A move that carries no held button ends a pan, as
// the test of the default activity button shows.
TzvMouseEvent Left(double x, double y, bool shift = false, bool ctrl = false) {
  TzvMouseEvent e;
  e.Button = zvLeftButton;
  e.Shift.Left = true;
  e.Shift.Shift = shift;
  e.Shift.Ctrl = ctrl;
  e.X = x;
  e.Y = y;
  return e;
}

struct CADSystemFixture : ::testing::Test {
  FakeHost host;
  TzvCADSystem cad{host, std::make_unique<TzvRecordingCanvas>(TzvRect2D{0, 0, 400, 300})};

  // Press at (100, 100), move to (130, 90), release there.
  void Drag(bool shift, bool ctrl = false) {
    // A drag of +30 pixels in x and -10 in y.
    cad.PanelMouseDown(Left(100, 100, shift, ctrl));
    cad.PanelMouseMove(Left(130, 90, shift, ctrl));
    cad.PanelMouseUp(Left(130, 90, shift, ctrl));
  }
};

TEST(ViewManipulatorTest, ShiftSwapsPanAndRotate) {
  TzvViewManipulator m;
  int changes = 0;
  m.SetChangeCallback([&](TzvViewManipulator&) { ++changes; });
  TzvShiftState plain, shift;
  shift.Shift = true;
  // Shift swaps modes 1 and 2 and leaves mode 0 unchanged.
  const std::uint8_t expected[3][2] = {{0, 0}, {1, 2}, {2, 1}};
  for (std::uint8_t mode = 0; mode < 3; ++mode) {
    m.SetManipulationMode(mode);
    EXPECT_EQ(m.MouseMode(plain), expected[mode][0]);
    EXPECT_EQ(m.MouseMode(shift), expected[mode][1]);
  }
  // One change callback for each of the three SetManipulationMode calls.
  EXPECT_EQ(changes, 3);
}

TEST_F(CADSystemFixture, StartsNormalWithTheIsometricView) {
  EXPECT_EQ(cad.CurrentActivityKind(), TzvCADSystem::NormalActivity);
  EXPECT_EQ(cad.View().ViewDirectionIndex(), TzvViewManager::Isometric);
  EXPECT_TRUE(cad.IsStandardView(TzvViewManager::Isometric));
  EXPECT_FALSE(cad.IsStandardView(TzvViewManager::XY));
  // Both views draw on the system's own canvas.
  EXPECT_EQ(cad.View().Canvas(), cad.Canvas());
  EXPECT_EQ(cad.PlainView().Canvas(), cad.Canvas());
}

TEST_F(CADSystemFixture, PanModeDragPansPixelForPixel) {
  cad.Manipulator().SetManipulationMode(TzvViewManipulator::PanMode);
  const TmvPoint before = cad.View().Origin();
  cad.PanelMouseDown(Left(100, 100));
  EXPECT_EQ(cad.CurrentActivityKind(), TzvCADSystem::PanningActivity);
  EXPECT_TRUE(host.capture);
  EXPECT_EQ(host.cursor, TzvCursor::Pan);
  cad.PanelMouseMove(Left(130, 90));
  // The origin follows the mouse pixel for pixel: +30 in x and -10 in y.
  EXPECT_TRUE(SamePoint(cad.View().Origin(), MakePoint(before.x + 30, before.y - 10, before.z)));
  cad.PanelMouseUp(Left(130, 90));
  EXPECT_EQ(cad.CurrentActivityKind(), TzvCADSystem::NormalActivity);
  EXPECT_FALSE(host.capture);
  EXPECT_EQ(host.cursor, TzvCursor::Default);
  EXPECT_EQ(host.presses, 0);  // the command never saw the press
}

TEST_F(CADSystemFixture, ShiftDragInPanModeRotates) {
  cad.Manipulator().SetManipulationMode(TzvViewManipulator::PanMode);
  const TmvPoint origin = cad.View().Origin();
  Drag(true);
  // Rotating leaves no standard view, so the index is -1, and the origin does not move. Without
  // Ctrl no spin timer starts.
  EXPECT_EQ(cad.View().ViewDirectionIndex(), -1);
  EXPECT_TRUE(SamePoint(cad.View().Origin(), origin));
  EXPECT_EQ(cad.CurrentActivityKind(), TzvCADSystem::NormalActivity);
  EXPECT_FALSE(host.timer);
}

TEST_F(CADSystemFixture, ShiftDragInRotateModePans) {
  cad.Manipulator().SetManipulationMode(TzvViewManipulator::RotateMode);
  Drag(true);
  EXPECT_EQ(cad.View().ViewDirectionIndex(), TzvViewManager::Isometric);
  // The origin starts at (0,0,0), so the drag's +30 and -10 pixels pan it to (30,-10,0).
  EXPECT_TRUE(SamePoint(cad.View().Origin(), MakePoint(30, -10, 0)));
}

TEST_F(CADSystemFixture, SelectModeSendsThePressToTheCommandWithOrWithoutShift) {
  cad.Manipulator().SetManipulationMode(TzvViewManipulator::SelectMode);
  for (bool shift : {false, true}) {
    Drag(shift);
    EXPECT_EQ(cad.View().ViewDirectionIndex(), TzvViewManager::Isometric);
    EXPECT_TRUE(SamePoint(cad.View().Origin(), MakePoint(0, 0, 0)));
  }
  EXPECT_EQ(host.presses, 2);
  // The view stays untouched. Each press reaches the command, and because ActionPress returned
  // false, each press beeps once.
  EXPECT_EQ(host.beeps, 2);  // no action took the presses
  host.takePress = true;
  Drag(false);
  EXPECT_EQ(host.beeps, 2);
}

TEST_F(CADSystemFixture, DragsStartOnlyWithTheDefaultActivityButton) {
  // Option value 1 makes the right button the activity button, so a left drag goes to the command
  // instead of panning.
  ScopedOption right(Options().DefaultActivityMouseButton, 1);
  cad.Manipulator().SetManipulationMode(TzvViewManipulator::PanMode);
  Drag(false);
  EXPECT_TRUE(SamePoint(cad.View().Origin(), MakePoint(0, 0, 0)));
  EXPECT_EQ(host.presses, 1);  // the left press went to the command
  TzvMouseEvent press;
  press.Button = zvRightButton;
  press.Shift.Right = true;
  cad.PanelMouseDown(press);
  EXPECT_EQ(cad.CurrentActivityKind(), TzvCADSystem::PanningActivity);
  // A move without the button (its release was lost) ends the pan.
  cad.PanelMouseMove(TzvMouseEvent{});
  EXPECT_EQ(cad.CurrentActivityKind(), TzvCADSystem::NormalActivity);
}

TEST_F(CADSystemFixture, AGivenManipulatorIsShared) {
  TzvViewManipulator shared;
  shared.SetManipulationMode(TzvViewManipulator::PanMode);
  cad.SetManipulator(&shared);
  cad.PanelMouseDown(Left(10, 10));
  EXPECT_EQ(cad.CurrentActivityKind(), TzvCADSystem::PanningActivity);
  cad.PanelMouseUp(Left(10, 10));
  cad.SetManipulator(nullptr);
  // Passing nullptr returns to the system's own manipulator, which is still in SelectMode.
  EXPECT_EQ(cad.Manipulator().ManipulationMode(), TzvViewManipulator::SelectMode);
}

TEST_F(CADSystemFixture, FirstClickIntoAnInactiveWindowOnlyActivatesIt) {
  cad.Manipulator().SetManipulationMode(TzvViewManipulator::PanMode);
  host.active = false;
  cad.PanelMouseDown(Left(10, 10));
  EXPECT_EQ(host.activations, 1);
  EXPECT_EQ(cad.CurrentActivityKind(), TzvCADSystem::NormalActivity);
  // The press neither starts a pan nor reaches the command.
  EXPECT_EQ(host.presses, 0);
}

TEST_F(CADSystemFixture, RotateWithCtrlKeepsSpinningUntilTheNextPress) {
  cad.Manipulator().SetManipulationMode(TzvViewManipulator::RotateMode);
  const TmvTransform start = cad.View().ViewTransform();
  Drag(false, true);
  const TmvTransform released = cad.View().ViewTransform();
  EXPECT_TRUE(cad.Spinning());
  EXPECT_TRUE(host.timer);
  // step is the rotation the drag applied. Each SpinTick multiplies the view transform by it once
  // more.
  const TmvTransform step = Multiply(Inverse(start), released);
  cad.SpinTick();
  EXPECT_TRUE(SameTransform(cad.View().ViewTransform(), Multiply(released, step)));
  cad.PanelMouseDown(Left(5, 5));  // a press that is no rotate press: back to normal, transform kept
  EXPECT_FALSE(cad.Spinning());
  EXPECT_FALSE(host.timer);
  cad.SpinTick();
  // Once spinning has stopped, further ticks leave the transform unchanged.
  EXPECT_TRUE(SameTransform(cad.View().ViewTransform(), Multiply(released, step)));
}

TEST_F(CADSystemFixture, WheelZoomsAboutTheMousePoint) {
  struct Case {
    int delta;
    bool shift;
    double factor;
  };
  // Wheel +120 zooms by 1.3, with Shift by 2.2, and -120 by 1/1.3.
  for (const Case& c : {Case{120, false, 1.3}, Case{120, true, 2.2}, Case{-120, false, 1 / 1.3}}) {
    const double before = cad.View().Scale();
    const TmvPoint under = cad.View().Unproject(MakePoint(50, 60, 0));
    TzvWheelEvent e;
    e.Delta = c.delta;
    e.Shift.Shift = c.shift;
    e.X = 50;
    e.Y = 60;
    EXPECT_TRUE(cad.PanelMouseWheel(e));
    EXPECT_NEAR(cad.View().Scale() / before, c.factor, 1e-9);
    // The world point that was under (50,60) before the zoom projects back to (50,60), so the zoom
    // is about the mouse.
    const Tmv2DPoint q = cad.View().Project(under);
    EXPECT_NEAR(q.x, 50, 1e-9);
    EXPECT_NEAR(q.y, 60, 1e-9);
  }
}

TEST_F(CADSystemFixture, NormalMovesHoverInsideAndLeaveOutside) {
  cad.PanelMouseMove(Left(10, 10));
  EXPECT_EQ(host.enters, 1);
  EXPECT_EQ(host.hovers, 1);
  // The first move inside enters once and captures the mouse, so the move that leaves the panel is
  // still received.
  EXPECT_TRUE(host.capture);
  cad.PanelMouseMove(Left(20, 10));
  EXPECT_EQ(host.enters, 1);
  // x 401 is past the 400-wide canvas, so this move leaves the panel and releases the capture.
  cad.PanelMouseMove(Left(401, 10));
  EXPECT_EQ(host.leaves, 1);
  EXPECT_FALSE(host.capture);
}

TEST_F(CADSystemFixture, ZoomExtentsOfAnEmptyDesignIsTheDefaultZoom) {
  cad.SetCountIconsInExtents(false);
  cad.ZoomExtents();
  Tzv3DView reference(cad.Canvas());
  reference.SetViewDirection(TzvViewManager::Isometric);
  reference.ZoomDefault();
  // With icons excluded and an empty design, ZoomExtents gives the same scale as a fresh isometric
  // view's default zoom.
  EXPECT_NEAR(cad.View().Scale(), reference.Scale(), 1e-12);
  reference.SetCanvas(nullptr);
  host.design = [](TzvCADStream& s) { s.Line(MakePoint(0, 0, 0), MakePoint(10, 20, 30)); };
  cad.SetStandardView(TzvViewManager::XY);
  EXPECT_TRUE(cad.IsStandardView(TzvViewManager::XY));
  // The rotation centre becomes the centre of the line's extents, (5,10,15).
  EXPECT_TRUE(SamePoint(cad.View().RotationCenter(), MakePoint(5, 10, 15)));
}

TEST_F(CADSystemFixture, AxisIconTipStaysAtOneSymbolSizeFromTheUserOrigin) {
  cad.View().UserCoordinates()->SetUserTransform(Translation(5, 6, 7));
  for (double zoom : {1.0, 3.0}) {
    // ZoomByFactor accumulates, so the second pass is three times the first scale.
    cad.View().ZoomByFactor(zoom);
    TzvEntities& icon = cad.IconManager().IconEntities();
    ASSERT_FALSE(icon.IsEmpty());
    const double size = cad.IconScale().SymbolSize();
    const auto* first = dynamic_cast<const TzvLineEntity*>(icon.Item(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(SamePoint(first->Start(), MakePoint(5, 6, 7)));
    // The first icon line runs from the user origin along x, one symbol size long, at every zoom.
    EXPECT_TRUE(SamePoint(first->End(), MakePoint(5 + size, 6, 7)));
  }
}

TEST_F(CADSystemFixture, IconGripsCarryTheirCodesAndPickedPlaneGripsAllowTheLocateActivity) {
  TzvEntities& grips = cad.IconManager().GripEntities();
  ASSERT_EQ(grips.Count(), 10);
  EXPECT_EQ(dynamic_cast<TzvNodeGripEntity*>(grips.Item(1))->Code(), 4);
  auto* plane = dynamic_cast<TzvCoordsGripEntity*>(grips.Item(9));
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->Code(), 36);
  cad.IconManager().SetGripsShown(true);
  // Picking the plane grip tells the icon, which tells the manager.
  TzvSelectEntityPacket packet(&grips, nullptr, plane->PointAt(2), {});
  // The filter sees the collection first, then its members.
  packet.SetFilter([plane](const TzvEntity& e) { return &e == plane || dynamic_cast<const TzvEntities*>(&e); });
  // The filter accepts the grip collection so that the search can descend into its members.
  ASSERT_EQ(packet.Run(), plane);
  EXPECT_EQ(cad.IconManager().PickedGrip(), plane);
  cad.PanelMouseDown(Left(10, 10));
  // With a plane grip picked, a press starts UCSLocateActivity, and the release returns to normal.
  EXPECT_EQ(cad.CurrentActivityKind(), TzvCADSystem::UCSLocateActivity);
  cad.PanelMouseUp(Left(10, 10));
  EXPECT_EQ(cad.CurrentActivityKind(), TzvCADSystem::NormalActivity);
}

TEST_F(CADSystemFixture, HiddenIconDrawsNothingAndAddsNoExtents) {
  ScopedOption hidden(Options().ShowViewIcon, false);
  EXPECT_TRUE(cad.IconManager().IconEntities().IsEmpty());
  EXPECT_TRUE(cad.IconManager().GripEntities().IsEmpty());
  TzvExtents box;
  cad.IconManager().Icon()->AddExtents(box, Identity());
  EXPECT_FALSE(box.Valid);
  cad.Paint();
  // With the icon hidden and no design, Paint records no canvas calls at all.
  EXPECT_TRUE(static_cast<TzvRecordingCanvas&>(*cad.Canvas()).Calls().empty());
}

TEST_F(CADSystemFixture, PaintDrawsTheDesignAndTheIcon) {
  host.design = [](TzvCADStream& s) { s.Line(MakePoint(0, 0, 0), MakePoint(1, 0, 0)); };
  cad.Paint();
  const auto& canvas = static_cast<TzvRecordingCanvas&>(*cad.Canvas());
  // The design's line, then the icon: 8 + 6 line-tos of the outlines and 5 lines.
  ASSERT_EQ(canvas.Calls().size(), 2u + 2u * (8 + 6 + 5));
  // Index 2 is the first icon call after the design's two calls; it uses the default packet's
  // state-8 pen.
  EXPECT_EQ(canvas.Calls()[2].Pen, TzvDrawColorPacket::Default().PenColor(8));
}

}  // namespace
