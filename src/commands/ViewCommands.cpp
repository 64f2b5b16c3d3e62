/*
 * Zoom and pan commands built from two screen-point child picks. The completion of the first point
 * feeds the second step: it gives the rubber band its fixed corner, or the view and origin to pan
 * from. The window command hands both corners to WindowComplete when it finishes. The pan command
 * moves the view's origin on every cursor move of the second pick and keeps the starting origin so
 * that cancelling can restore it.
 */
#include "commands/ViewCommands.h"

#include "design/DesignManager.h"
#include "foundation/ZelLangbase.h"
#include "views/ZelView.h"

namespace {

template <class A>
std::unique_ptr<TzvSelect2DPointCommand> PointStep(TzvTextKey prompt) {
  return std::make_unique<TzvSelect2DPointCommand>(ZelText(prompt), TzvOwned<TzvAction>(new A));
}

}  // namespace

TzvWindowCommand::TzvWindowCommand() {
  SetCancellable(true);
  SetPrompt(ZelText(TzvTextKey::SELECT_WINDOW_STR));
  fSecond = AddNew(PointStep<TzvWindowAction>(TzvTextKey::SELECT_SECOND_POINT_STR));
  fFirst = AddNew(PointStep<Tzv2DPointAction>(TzvTextKey::SELECT_FIRST_POINT_STR));
  // The cast holds because the second step was built with a TzvWindowAction.
  fBand = static_cast<TzvWindowAction*>(fSecond->Action());
}

void TzvWindowCommand::ChildFinished(TzvCommand* child) {
  if (child != fFirst) return;
  // Anchors the rubber band at the first point.
  fBand->SetFixedCorner(fFirst->Point());
  if (Owner()) Owner()->Redraw();
}

void TzvWindowCommand::Finished() {
  const Tmv2DPoint a = fFirst->Point(), b = fSecond->Point();
  // The corners go in as clicked, so x1 may be greater than x2.
  WindowComplete({a.x, a.y, b.x, b.y});
}

void TzvZoomCommand::WindowComplete(const TzvRect2D& window) {
  TzvView* view = Owner() ? Owner()->View() : nullptr;
  if (!view) return;  // the view went away before the second point
  view->ZoomRectangle(window.x1, window.y1, window.x2, window.y2);
  view->Refresh();
  Owner()->Redraw();
}

TzvPanCommand::TzvPanCommand() {
  SetCancellable(true);
  SetCancelOnRequest(true);
  SetPrompt(ZelText(TzvTextKey::PAN_VIEW_STR));
  SetCursor(MoveCursor);
  fTo = AddNew(PointStep<Tzv2DPointAction>(TzvTextKey::SELECT_PAN_TO_POINT_STR));
  fFrom = AddNew(PointStep<Tzv2DPointAction>(TzvTextKey::SELECT_PAN_FROM_POINT_STR));
  fTo->Action()->Connect(this, &TzvPanCommand::OnMoved, TzvAction::SignalMoved);
}

TzvPanCommand::~TzvPanCommand() {
  if (fView) fView->UnwatchDeletion(this);
}

void TzvPanCommand::SupporterDeleting(TzvEventObject* supporter) {
  if (supporter == fView) fView = nullptr;
}

void TzvPanCommand::ChildFinished(TzvCommand* child) {
  if (child != fFrom) return;
  TzvView* view = fFrom->Action()->Cursor().View;
  // Uses the view the click came from, else the owner's view.
  if (!view && Owner()) view = Owner()->View();
  // Stops watching the previous view before switching, so only one view is ever watched.
  if (fView) fView->UnwatchDeletion(this);
  fView = view;
  if (!fView) return;
  fView->WatchDeletion(this);
  // The origin at the first point is kept as the base of every move and for Reset.
  fOrigin = fView->Origin();
}

void TzvPanCommand::OnMoved() {
  if (!fView || !fFrom->IsComplete()) return;
  const TzvActionInput& at = fTo->Action()->Cursor();
  const Tmv2DPoint from = fFrom->Point();
  // The view moves by the cursor's offset from the first point: from (10, 10) to a cursor at (15,
  // 12) shifts the kept origin by (5, 2); z stays.
  fView->SetOrigin(MakePoint(fOrigin.x + (at.X - from.x), fOrigin.y + (at.Y - from.y), fOrigin.z));
  fView->Refresh();
  if (Owner()) Owner()->Redraw();
}

void TzvPanCommand::Reset() {
  // Before the first point is in there is nothing to put back.
  if (!fView || !fFrom->IsComplete()) return;
  fView->SetOrigin(fOrigin);
  fView->Refresh();
  if (Owner()) Owner()->Redraw();
}
