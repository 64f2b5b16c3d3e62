/*
 * Hosts a design's drawing surface apart from any window. The constructor builds the CAD system
 * around the canvas, with this panel as its host. SetDesign, SetDesignManager and SetFrame keep
 * the design, its command manager and the shared tool bar frame in step; each ends in a rebuild of
 * the operations or a dropped pick cache. Mouse and key entries run inside a processing frame and
 * go to the CAD system first. On top of that the panel adds window selection, part dragging and
 * press-drag-release moves. Window services are forwarded to the host only when one is set, and
 * picking uses an entity tree built lazily from the displayed parts.
 */
#include "design/DesignCADPanel.h"

#include <algorithm>
#include <cmath>

#include "commands/MoveCommands.h"
#include "design/PartDesignManager.h"
#include "foundation/ZelLangbase.h"
#include "views/ZelScreenPick.h"
#include "views/ZelDesignCADStream.h"
#include "views/ZelEntityPick.h"
#include "views/ZelView.h"

namespace {
// A drag shorter than this (panel output units) is a click, not a window.
constexpr double kDragThreshold = 3.0;
}  // namespace

TzvDesignCADPanel::TzvDesignCADPanel(TzvCADPanelHost* window, std::unique_ptr<TzvCanvas> canvas)
    : fWindow(window), fOperations(new TzvOperationsManager) {
  // The CAD system is given this panel as its TzvCADPanelHost, so its host calls land in
  // DrawDesign, ActionPress and the other overrides below.
  fSystem = std::make_unique<TzvCADSystem>(*this, std::move(canvas));
  // Each refresh of the operations manager is re-emitted as the panel's own
  // SignalOperationsRefreshed through OnOperationsRefreshed.
  fOperations->Connect(this, &TzvDesignCADPanel::OnOperationsRefreshed,
                       TzvOperationsManager::SignalOperationsRefreshed);
}

TzvDesignCADPanel::~TzvDesignCADPanel() {
  // The window around the panel is going (or gone): nothing below may call back into it.
  fWindow = nullptr;
  // Operations are cleared first, the same order SetDesignManager keeps, so their components go
  // while the manager still exists.
  fOperations->Clear();
  fAction = nullptr;
  fManager.reset();  // its commands detach from this panel
  fEntities.reset();
  // The pick entities and the manager refer to parts of fDesign, so both are freed before it; the
  // CAD system, which View() reaches, goes last.
  fDesign.reset();
  fSystem.reset();
}

void TzvDesignCADPanel::SetDesign(std::unique_ptr<Assemblytyp> design) {
  std::unique_ptr<Assemblytyp> old = std::move(fDesign);
  fDesign = std::move(design);
  // The pick entities were built from the old design's parts, so they are rebuilt lazily on the
  // next pick.
  fEntities.reset();
  // With no manager the design is only stored; SetDesignManager hands it over later.
  if (fManager) fManager->SetDesign(fDesign.get());
  // The old design goes after the manager let go of it.
}

void TzvDesignCADPanel::SetDesignManager(std::unique_ptr<TzvCommandDesignManager> manager) {
  fOperations->Clear();  // components of the old manager's operations go first
  // The old manager's signals are cut before the move below frees it, so neither handler runs for
  // a manager being destroyed.
  if (fManager) {
    fManager->Disconnect(this, &TzvDesignCADPanel::OnConditionsChanged, TzvOperationsObject::SignalConditionsChanged);
    fManager->Disconnect(this, &TzvDesignCADPanel::OnDesignChanged, TzvDesignManager::SignalDesignChanged);
  }
  // The action belonged to the old manager's running command; a new one arrives through SetAction.
  fAction = nullptr;
  fManager = std::move(manager);
  if (fManager) {
    fManager->SetPanel(this);
    fManager->Connect(this, &TzvDesignCADPanel::OnConditionsChanged, TzvOperationsObject::SignalConditionsChanged);
    fManager->Connect(this, &TzvDesignCADPanel::OnDesignChanged, TzvDesignManager::SignalDesignChanged);
    // Only a differing design is handed over, because the manager's SetDesign refreshes its parts,
    // emits DesignChanged and redraws.
    if (fManager->Design() != fDesign.get()) fManager->SetDesign(fDesign.get());
    // A command already running attaches to this panel now.
    if (TzvCommand* running = fManager->RunningCommand()) running->AttachPanel(this);
  }
  // The rebuild connects the frame's components to the new manager, or to none when it is null.
  Rebuild();
}

void TzvDesignCADPanel::SetFrame(TzvCADComponentFrame* frame) {
  // Only a weak handle is kept, so Frame() answers null once the shared frame is gone.
  fFrame = frame ? frame->Watch() : std::weak_ptr<TzvCADComponentFrame*>();
  Rebuild();
}

void TzvDesignCADPanel::Rebuild() {
  // Clearing drops the old components; the panel's own Always and ZoomWindow come before the
  // frame's, whose BuildInto gets the current manager (possibly null); the refresh then evaluates
  // every condition.
  fOperations->Clear();
  AddPanelOperations();
  if (TzvCADComponentFrame* frame = Frame()) frame->BuildInto(*fOperations, fManager.get());
  RefreshOperations();
}

void TzvDesignCADPanel::RefreshOperations() { fOperations->RefreshAll(); }

void TzvDesignCADPanel::AddPanelOperations() {
  // Always is a condition whose test never fails, so ZoomWindow stays enabled whenever the panel
  // exists.
  TzvCondition* always = fOperations->AddCondition(std::make_unique<TzvCondition>(
      &zvPanelTags::Always, TzvCondition::Test::Method(this, &TzvDesignCADPanel::AlwaysTrue), "Always execute.",
      "Always"));
  fOperations->AddOperation(std::make_unique<TzvOperation>(
      &zvPanelTags::ZoomWindow, always, TzvOperation::Action::Method(this, &TzvDesignCADPanel::OnZoomWindow),
      ZelText(TzvTextKey::ZOOM_TO_SELECTED_WINDOW_STR), "ZoomWindow"));
}

void TzvDesignCADPanel::OnZoomWindow(TzvOperation*) {
  // Only a TzvPartDesignManager starts a zoom window; with any other manager, or none, the
  // operation does nothing.
  if (auto* manager = dynamic_cast<TzvPartDesignManager*>(fManager.get())) manager->StartZoomWindow();
}

void TzvDesignCADPanel::SetAction(TzvAction* action) {
  // Setting the same action again changes nothing and does not redraw.
  if (fAction == action) return;
  // Leave on the old action comes before Enter on the new one, so the two are never entered at the
  // same time.
  if (fAction) fAction->Leave();
  fAction = action;
  if (fAction) fAction->Enter();
  Redraw();
}

void TzvDesignCADPanel::SetDrawOverride(std::function<void(TzvCADStream&)> draw) {
  fDrawOverride = std::move(draw);
  Redraw();
}

void TzvDesignCADPanel::SetDesignDraw(std::function<void(TzvCADStream&)> draw) {
  fDesignDraw = std::move(draw);
  Redraw();
}

void TzvDesignCADPanel::SetCommandCursor(std::int16_t cursor) {
  // Emits only on a real change, so listeners see each new cursor once.
  if (cursor == fCursor) return;
  fCursor = cursor;
  EmitValues(SignalCursorChanged, this, static_cast<int>(cursor));
}

// ---------------------------------------------------------------- picking

TzvEntities* TzvDesignCADPanel::Entities() {
  // Built once and cached until InvalidatePicking, SetDesign or DesignChanged drops it. Each
  // displayed part draws into its own selectable scope whose source is the part, which is what
  // lets PickPart map a hit back to a part. It stays null without a manager.
  if (!fEntities && fManager) {
    const TzvPartsList& parts = fManager->DisplayedParts();
    fEntities = TzvDesignCADStream::BuildEntities([&parts](TzvCADStream& stream) {
      for (Partyp* part : parts)
        if (part) stream.SelectableScope(part, part, [part](TzvCADStream& s) { part->Draw(s); });
    });
  }
  return fEntities.get();
}

Partyp* TzvDesignCADPanel::PickPart(double x, double y) {
  TzvEntities* root = Entities();
  if (!root) return nullptr;
  // The point is unprojected at depth 0 and also rounded to a one-pixel rectangle, e.g. (10.4,
  // 20.6) gives {10, 21, 10, 21}.
  const TmvPoint world = View().Unproject(MakePoint(x, y, 0.0));
  const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
  TzvSelectEntityPacket packet(root, fSystem.get(), world, {ix, iy, ix, iy});
  if (packet.Run()) {
    // The outermost selectable group on the path is the part's.
    for (auto it = packet.Path().rbegin(); it != packet.Path().rend(); ++it)
      if (auto* part = dynamic_cast<Partyp*>((*it)->Source())) return part;
  }
  // Nothing in the entity tree was hit: fall back to a closed outline around the point.
  return PartAround(x, y);
}

Partyp* TzvDesignCADPanel::PartAround(double x, double y) {
  if (!fManager) return nullptr;
  Partyp* around = nullptr;
  for (Partyp* part : fManager->DisplayedParts()) {
    if (!part) continue;
    // A fresh pick stream for each part, so Inside() reflects only that part's drawing.
    TzvScreenPickStream pick(View(), x, y);
    part->Draw(pick);
    if (pick.Inside()) around = part;  // the last drawn lies on top
  }
  return around;
}

std::vector<Partyp*> TzvDesignCADPanel::PartsInWindow(const TzvRect2D& window) {
  std::vector<Partyp*> inside;
  if (!fManager) return inside;
  // The corners may come in any order: e.g. (50,10)-(20,40) gives left 20, right 50, top 10,
  // bottom 40, so a window dragged leftward or upward works the same.
  const double left = std::min(window.x1, window.x2), right = std::max(window.x1, window.x2);
  const double top = std::min(window.y1, window.y2), bottom = std::max(window.y1, window.y2);
  for (Partyp* part : fManager->DisplayedParts()) {
    if (!part) continue;
    // Every corner of the part's 3D box must land inside the window on the screen.
    const TzvExtents box = part->Extents();
    // A part without valid extents is never inside the window.
    if (!box.Valid) continue;
    bool all = true;
    // Bits 0, 1 and 2 of corner choose Max or Min for x, y and z, so 0 to 7 visit all eight
    // corners; e.g. corner 5 is (Max.x, Min.y, Max.z). The loop stops at the first corner outside.
    for (int corner = 0; corner < 8 && all; ++corner) {
      const TmvPoint p = MakePoint(corner & 1 ? box.Max.x : box.Min.x, corner & 2 ? box.Max.y : box.Min.y,
                                   corner & 4 ? box.Max.z : box.Min.z);
      const Tmv2DPoint s = View().Project(p);
      all = s.x >= left && s.x <= right && s.y >= top && s.y <= bottom;
    }
    if (all) inside.push_back(part);
  }
  return inside;
}

// ---------------------------------------------------------------- input

TzvActionInput TzvDesignCADPanel::Input(double x, double y, const TzvShiftState& shift) {
  TzvActionInput input;
  input.View = &View();
  input.X = x;
  input.Y = y;
  input.Shift = shift;
  return input;
}

bool TzvDesignCADPanel::KeyDown(const TzvKeyEvent& e) {
  bool handled = false;
  RunInFrame([&] {
    // Escape goes only to the manager's Cancel and is not passed to the CAD system, even when
    // Cancel answers false.
    if (e.Key == KeyEscape && fManager) {
      handled = fManager->Cancel(e.Key);
      return;
    }
    handled = fSystem->PanelKeyDown(e);
  });
  return handled;
}

namespace {
// The move (with its from and to picks) that `command` belongs to, or null.
template <class Command>
Command* Enclosing(TzvCommand* command) {
  // Walks up the Parent() chain from `command` itself, so a pick command nested in a move finds
  // the move; the match closest to `command` wins.
  for (TzvCommand* c = command; c; c = c->Parent())
    if (auto* found = dynamic_cast<Command*>(c)) return found;
  return nullptr;
}

bool BeyondThreshold(const TzvMouseEvent& a, const TzvMouseEvent& b) {
  // More than 3 units on either axis counts as a drag; e.g. (0,0) to (3,2) stays a click, (0,0) to
  // (3.5,0) is a drag.
  return std::fabs(a.X - b.X) > kDragThreshold || std::fabs(a.Y - b.Y) > kDragThreshold;
}
}  // namespace

void TzvDesignCADPanel::MouseDown(const TzvMouseEvent& e) {
  // Each press starts with no armed part drag and no from pick; ActionPress may set them again for
  // this press.
  fPartDragArmed = fPressPickedFrom = false;
  RunInFrame([&] { fSystem->PanelMouseDown(e); });
}

void TzvDesignCADPanel::ArmPartDrag(const TzvMouseEvent& press) {
  fPartDragArmed = true;
  fPress = press;
}

bool TzvDesignCADPanel::StartArmedDrag(const TzvMouseEvent& e) {
  // Starts only with the left button still held and the mouse past the threshold from the press.
  if (!fPartDragArmed || !e.Shift.Left || !BeyondThreshold(e, fPress)) return false;
  // The arm is cleared before the start is tried, so a start that fails is not tried again on the
  // next move.
  fPartDragArmed = false;
  auto* manager = dynamic_cast<TzvPartDesignManager*>(fManager.get());
  if (!manager || !manager->StartPartDrag() || !fAction) return false;
  // The drag's from point is where the button went down; the parts follow from there.
  ActionCursorPosition(fPress.X, fPress.Y);
  // The press replayed at the original point picks the move's from point; its answer decides
  // whether the release places the parts.
  fPressPickedFrom = fAction->Press(Input(fPress.X, fPress.Y, fPress.Shift));
  return fPressPickedFrom;
}

void TzvDesignCADPanel::PlaceOnRelease(const TzvMouseEvent& e) {
  if (!fPressPickedFrom) return;
  fPressPickedFrom = false;
  TzvCommand* running = fManager ? fManager->RunningCommand() : nullptr;
  // A release within the threshold of the press leaves the to point for a later click; parts are
  // placed here only while the running command lies inside a part move.
  if (!BeyondThreshold(e, fPress) || !Enclosing<TzvPartMoveCommand>(running) || !fAction) return;
  ActionCursorPosition(e.X, e.Y);
  fAction->Press(Input(e.X, e.Y, e.Shift));
  Redraw();
}

void TzvDesignCADPanel::MouseMove(const TzvMouseEvent& e) {
  RunInFrame([&] {
    if (StartArmedDrag(e)) Redraw();
    fSystem->PanelMouseMove(e);
    // While a selection window is dragged, its free corner follows the mouse and the feedback is
    // redrawn on each move.
    if (fDragging) {
      fDragTo = {e.X, e.Y};
      Redraw();
    }
  });
}

void TzvDesignCADPanel::MouseUp(const TzvMouseEvent& e) {
  RunInFrame([&] {
    fSystem->PanelMouseUp(e);
    // The arm ends with the button, whether or not the drag started.
    fPartDragArmed = false;
    PlaceOnRelease(e);
    if (!fDragging) return;
    fDragging = false;
    fDragTo = {e.X, e.Y};
    // The running command is read again, since handling the release may have changed it.
    TzvCommand* running = fManager ? fManager->RunningCommand() : nullptr;
    // A window within the threshold on both axes is a click and picks nothing; the redraw still
    // removes the rectangle.
    if (running && (std::fabs(fDragTo.x - fDragFrom.x) > kDragThreshold ||
                    std::fabs(fDragTo.y - fDragFrom.y) > kDragThreshold))
      running->WindowPicked({fDragFrom.x, fDragFrom.y, fDragTo.x, fDragTo.y}, fDragShift);
    Redraw();
  });
}

void TzvDesignCADPanel::ActionCursorPosition(double x, double y) {
  if (fAction) fAction->CursorPosition(Input(x, y, {}));
}

bool TzvDesignCADPanel::ActionPress(const TzvMouseEvent& e) {
  // The command is read before the press, so the checks below refer to the command that received
  // it.
  TzvCommand* before = fManager ? fManager->RunningCommand() : nullptr;
  // A press that picks a move's from point: its release, dragged away, picks the to point.
  const bool fromPick = Enclosing<TzvPartMovePointSelectCommand>(before) && !Enclosing<TzvPartMoveCommand>(before);
  if (fAction && fAction->Press(Input(e.X, e.Y, e.Shift))) {
    fPress = e;
    fPressPickedFrom = fromPick;
    // In select mode a press on a part may start dragging the selection.
    auto* manager = dynamic_cast<TzvPartDesignManager*>(fManager.get());
    // A part drag is armed only when the selection command took the press and the point lies on a
    // part.
    if (manager && before && before == manager->SelectionCommand() && PickPart(e.X, e.Y)) ArmPartDrag(e);
    return true;
  }
  // Nothing took the press: a drag from here may select by window.
  TzvCommand* running = fManager ? fManager->RunningCommand() : nullptr;
  // Without a running command nothing could receive a window, so the press stays unhandled.
  if (!running) return false;
  fDragging = true;
  fDragFrom = fDragTo = {e.X, e.Y};
  fDragShift = e.Shift;
  return true;
}

bool TzvDesignCADPanel::ActionKey(const TzvKeyEvent& e) { return fAction && fAction->Key(e); }

void TzvDesignCADPanel::ActionEnter() {
  if (fAction) fAction->Enter();
}

void TzvDesignCADPanel::ActionLeave() {
  if (fAction) fAction->Leave();
}

// ---------------------------------------------------------------- drawing and window services

void TzvDesignCADPanel::DrawDesign(TzvCADStream& stream) {
  // An override beats the design draw, which beats the loop over displayed parts; with neither
  // function and no manager, nothing is drawn.
  if (fDrawOverride) {
    fDrawOverride(stream);
    return;
  }
  if (fDesignDraw) {
    fDesignDraw(stream);
    return;
  }
  if (!fManager) return;
  for (Partyp* part : fManager->DisplayedParts())
    if (part) part->Draw(stream);
}

void TzvDesignCADPanel::PaintFeedback() {
  if (fAction) fAction->Draw(View());
  // The selection rectangle is drawn after the action's feedback, between the press point and the
  // last mouse point.
  if (fDragging) View().Rectangle2D(fDragFrom.x, fDragFrom.y, fDragTo.x, fDragTo.y);
}

void TzvDesignCADPanel::DrawFeedback() {
  PaintFeedback();
  // The panel's feedback is drawn first, then the window's own.
  if (fWindow) fWindow->DrawFeedback();
}

bool TzvDesignCADPanel::PressHook(const TzvMouseEvent& e) { return fWindow && fWindow->PressHook(e); }

// A panel without a window counts as active; HasMouseCapture and PressHook answer false then.
bool TzvDesignCADPanel::FormActive() const { return !fWindow || fWindow->FormActive(); }
void TzvDesignCADPanel::ActivateForm() {
  if (fWindow) fWindow->ActivateForm();
}
void TzvDesignCADPanel::Redraw() {
  if (fWindow) fWindow->Redraw();
}
void TzvDesignCADPanel::SetCursor(TzvCursor cursor) {
  if (fWindow) fWindow->SetCursor(cursor);
}
void TzvDesignCADPanel::SetMouseCapture(bool on) {
  if (fWindow) fWindow->SetMouseCapture(on);
}
bool TzvDesignCADPanel::HasMouseCapture() const { return fWindow && fWindow->HasMouseCapture(); }
void TzvDesignCADPanel::Beep() {
  if (fWindow) fWindow->Beep();
}
void TzvDesignCADPanel::StartTimer(int milliseconds) {
  if (fWindow) fWindow->StartTimer(milliseconds);
}
void TzvDesignCADPanel::StopTimer() {
  if (fWindow) fWindow->StopTimer();
}

void TzvDesignCADPanel::SupporterDeleting(TzvEventObject*) {}
