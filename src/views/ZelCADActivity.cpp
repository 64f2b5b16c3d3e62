// The activities of a CAD system: who owns the mouse between a press and its release.

#include "views/ZelCADSystem.h"
#include "views/ZelViewOptions.h"

bool TzvCADActivity::IsCurrent() const { return &FOwner.CurrentActivity() == this; }

bool TzvCADActivity::AcceptPress(const TzvMouseEvent& e) {
  const bool wanted = WantsPress(e);
  if (wanted) FPress = e;
  return wanted;
}

namespace {
// The drag activities start from the normal activity with the configured button.
bool DragPress(const TzvCADSystem& owner, const TzvMouseEvent& e) {
  return owner.CurrentActivityKind() == TzvCADSystem::NormalActivity &&
         e.Button == zvViewOption::DefaultActivityMouseButton();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Normal: the mouse goes to the running command's actions.

void TzvCADNormalActivity::Activate() { FOwner.Host().SetCursor(TzvCursor::Default); }

void TzvCADNormalActivity::MouseDown(const TzvMouseEvent& e) {
  TzvCADPanelHost& host = FOwner.Host();
  if (host.PressHook(e)) return;
  host.ActionCursorPosition(e.X, e.Y);
  if (e.Button == zvLeftButton && !host.ActionPress(e)) host.Beep();
}

void TzvCADNormalActivity::MouseMove(const TzvMouseEvent& e) {
  TzvCADPanelHost& host = FOwner.Host();
  host.EraseFeedback();
  if (!host.HasMouseCapture()) {
    host.SetMouseCapture(true);
    host.ActionEnter();
  }
  host.ActionCursorPosition(e.X, e.Y);
  const TzvRect2D client = FOwner.View().Window();
  if (e.X < 0.0 || e.Y < 0.0 || e.X > client.Width() || e.Y > client.Height()) {
    host.ActionLeave();
    host.SetMouseCapture(false);
  } else {
    host.ActionHover(e.X, e.Y);
  }
  host.DrawFeedback();
}

// ---------------------------------------------------------------------------------------------
// Panning: the drawing follows the mouse pixel for pixel.

bool TzvCADPanningActivity::WantsPress(const TzvMouseEvent& e) const {
  return DragPress(FOwner, e) && FOwner.MouseMode(e.Shift) == TzvViewManipulator::PanMode;
}

bool TzvCADPanningActivity::WantsMoveEnd(const TzvMouseEvent& e) const {
  return IsCurrent() && !e.Shift.Holds(FPress.Button);
}

void TzvCADPanningActivity::MouseDown(const TzvMouseEvent&) {
  FOwner.Host().SetMouseCapture(true);
  FOwner.Host().SetCursor(TzvCursor::Pan);
  FOriginAtPress = FOwner.View().Origin();
}

void TzvCADPanningActivity::MouseMove(const TzvMouseEvent& e) {
  FOwner.View().SetOrigin(
      MakePoint(FOriginAtPress.x + (e.X - FPress.X), FOriginAtPress.y + (e.Y - FPress.Y), FOriginAtPress.z));
  FOwner.Host().Redraw();
}

void TzvCADPanningActivity::MouseUp(const TzvMouseEvent&) {
  FOwner.Host().SetMouseCapture(false);
  FOwner.SetActivityKind(TzvCADSystem::NormalActivity);
}

// ---------------------------------------------------------------------------------------------
// Rotating: the arc ball turns the view; with Ctrl at the press the view keeps spinning.

bool TzvCADRotateActivity::WantsPress(const TzvMouseEvent& e) const {
  return DragPress(FOwner, e) && FOwner.MouseMode(e.Shift) == TzvViewManipulator::RotateMode;
}

void TzvCADRotateActivity::MouseDown(const TzvMouseEvent&) {
  FOwner.Host().SetMouseCapture(true);
  FOwner.Host().SetCursor(TzvCursor::Rotate);
  FTransformAtPress = FOwner.View().ViewTransform();
}

void TzvCADRotateActivity::MouseMove(const TzvMouseEvent& e) {
  Tzv3DView& view = FOwner.View();
  const TmvTransform r = view.ArcBallRotation({FPress.X, FPress.Y}, {e.X, e.Y}, FTransformAtPress);
  view.SetViewTransformSilently(Multiply(r, FTransformAtPress));
  FOwner.Host().Redraw();
}

void TzvCADRotateActivity::MouseUp(const TzvMouseEvent&) {
  Tzv3DView& view = FOwner.View();
  const TmvTransform last = view.ViewTransform();
  FOwner.Host().SetMouseCapture(false);
  if (FPress.Shift.Ctrl) FOwner.StartSpin(Multiply(Inverse(FTransformAtPress), last));
  FOwner.SetActivityKind(TzvCADSystem::NormalActivity);
  view.SetViewTransform(last);
}

// ---------------------------------------------------------------------------------------------
// Dragging a dimension's grip or a plane grip of the axis icon. No window of this system
// enables either; they only accept their presses and return to normal on the release.

bool TzvCADDimensionActivity::WantsPress(const TzvMouseEvent& e) const {
  return FOwner.CurrentActivityKind() == TzvCADSystem::NormalActivity && e.Shift.LeftAlone() &&
         FOwner.Host().DimensionGripPicked();
}

void TzvCADDimensionActivity::MouseUp(const TzvMouseEvent&) {
  FOwner.Host().EraseFeedback();
  FOwner.SetActivityKind(TzvCADSystem::NormalActivity);
}

bool TzvCADUCSLocateActivity::WantsPress(const TzvMouseEvent& e) const {
  TzvCADIconManager& icons = FOwner.IconManager();
  return FOwner.CurrentActivityKind() == TzvCADSystem::NormalActivity && e.Shift.LeftAlone() &&
         icons.GripsShown() && dynamic_cast<TzvCoordsGripEntity*>(icons.PickedGrip()) != nullptr;
}

void TzvCADUCSLocateActivity::MouseUp(const TzvMouseEvent&) {
  FOwner.Host().EraseFeedback();
  FOwner.SetActivityKind(TzvCADSystem::NormalActivity);
}
