/*
 * Picks 3D points. A plain pick maps the cursor onto the owner's cursor plane, and a point-kind
 * snap pick takes the nearest point that any displayed part draws. A modified pick holds one plain
 * pick and four snap picks. Children report moved, snapped and picked points to it, and it mirrors
 * them in its point form and re-emits them as signals. The form sends typed points, plane values
 * and plane choices back to the attached pick.
 */
#include "commands/PointCommands.h"

#include <cmath>
#include <limits>

#include "design/DesignCADPanel.h"
#include "foundation/ZelLangbase.h"
#include "views/ZelView.h"
#include "views/ZelViewOptions.h"

// ---------------------------------------------------------------- form model

TzvSelectPointFormModel::TzvSelectPointFormModel(bool relative)
    : TzvFormModel(ZelText(TzvTextKey::SELECT_POINT_STR)), fRelative(relative) {}

void TzvSelectPointFormModel::ShowPoint(const TmvPoint& p, double planeValue) {
  fPoint = p;
  fPlaneValue = planeValue;
  ++fFocusRequests;
  Changed();
}

void TzvSelectPointFormModel::ShowPlane(int plane) {
  fPlane = plane;
  Changed();
}

void TzvSelectPointFormModel::EnterPoint(const TmvPoint& p) {
  if (!fPick) return;
  TmvPoint point = p;
  // A relative form in the relative datum reads the typed coordinates as an offset from the pick's
  // base. For example, base (5,0,0) and typed (1,2,0) give (6,2,0). Otherwise, or when there is no
  // base, the point is absolute.
  if (fRelative && fDatum == Relative && fPick->Base())
    point = Offset(*fPick->Base(), MakeVector(p.x, p.y, p.z));
  fPick->AcceptTyped(point);
}

void TzvSelectPointFormModel::EnterPlaneValue(double value) {
  fPlaneValue = value;
  // With no pick or no owner, only the stored value changes.
  if (!fPick || !fPick->Owner()) {
    Changed();
    return;
  }
  // The current point keeps its place within the plane and moves across it to the typed value. The
  // pick does not complete.
  const TmvPoint point = fPick->Owner()->CursorPlane().WithAcross(fPick->Point(), value);
  fPoint = point;
  fPick->SetPoint(point);
  Changed();
}

void TzvSelectPointFormModel::ChoosePlane(int plane) {
  // Planes outside 0 to 2 are ignored. The value is cast to the cursor plane's kind.
  if (plane < 0 || plane > 2) return;
  fPlane = plane;
  if (fPick && fPick->Owner()) fPick->Owner()->CursorPlane().SetPlaneKind(static_cast<TzvCursorPlane::Kind>(plane));
  Changed();
}

void TzvSelectPointFormModel::ChooseDatum(int datum) {
  // Only a relative form takes a datum, and only one of the two known values.
  if (!fRelative || (datum != Absolute && datum != Relative)) return;
  fDatum = datum;
  Changed();
}

// ---------------------------------------------------------------- feedback

bool TzvPoint3DAction::Press(const TzvActionInput& input) {
  fCursor = input;
  Emit(SignalClicked, TzvArguments::Of(this));
  if (Command()) Command()->ActionClicked(*this);
  // Every press is consumed.
  return true;
}

void TzvPoint3DAction::Draw(TzvView& view) const {
  const Tmv2DPoint at = view.Project(fPoint);
  // Example: a point projected to (100,50) gets a square from (96,46) to (104,54) and a cross
  // spanning 92 to 108 on each axis.
  constexpr double r = 4.0;
  view.Rectangle2D(at.x - r, at.y - r, at.x + r, at.y + r);
  view.Line2D(at.x - 2 * r, at.y, at.x + 2 * r, at.y);
  view.Line2D(at.x, at.y - 2 * r, at.x, at.y + 2 * r);
  // When a base is set, a line is also drawn from the base to the point.
  if (fBase) {
    const Tmv2DPoint b = view.Project(*fBase);
    view.Line2D(b.x, b.y, at.x, at.y);
  }
}

// ---------------------------------------------------------------- plain pick

TzvSelect3DPointCommand::TzvSelect3DPointCommand() {
  SetPrompt(ZelText(TzvTextKey::SELECT_POINT_STR));
  MakeAction<TzvPoint3DAction>();
}

TzvModifiedSelect3DPointCommand* TzvSelect3DPointCommand::Composite() const {
  // This is null when the pick runs alone, so its points go unreported.
  return dynamic_cast<TzvModifiedSelect3DPointCommand*>(Parent());
}

bool TzvSelect3DPointCommand::PointAt(const TzvActionInput& input, TmvPoint& point) {
  // The input's view takes precedence, and the owner's view is the fallback. An owner is needed
  // either way for the cursor plane.
  TzvView* view = input.View ? input.View : Owner() ? Owner()->View() : nullptr;
  if (!view || !Owner()) return false;
  return Owner()->CursorPlane().ScreenToPlane(*view, input.X, input.Y, point);
}

void TzvSelect3DPointCommand::SetPoint(const TmvPoint& p) {
  fPoint = p;
  static_cast<TzvPoint3DAction*>(Action())->SetPoint(p);
}

void TzvSelect3DPointCommand::ActionMoved(TzvAction& action) {
  TmvPoint p;
  if (!PointAt(action.Cursor(), p)) return;
  SetPoint(p);
  // Snap picks share this method, so the pick's type decides whether the report says Snapped or
  // Moved.
  if (TzvModifiedSelect3DPointCommand* composite = Composite())
    composite->ChildReport(dynamic_cast<TzvSnapSelect3DPointCommand*>(this)
                               ? TzvModifiedSelect3DPointCommand::Report::Snapped
                               : TzvModifiedSelect3DPointCommand::Report::Moved,
                           p);
  RequestRefresh();
}

void TzvSelect3DPointCommand::ActionClicked(TzvAction& action) {
  TmvPoint p;
  if (!PointAt(action.Cursor(), p)) return;  // no point under a click along the plane
  SetPoint(p);
  if (TzvModifiedSelect3DPointCommand* composite = Composite())
    composite->ChildReport(TzvModifiedSelect3DPointCommand::Report::Picked, p);
  Complete();
}

void TzvSelectRelative3DPointCommand::SetBase(const TmvPoint& base) {
  static_cast<TzvPoint3DAction*>(Action())->SetBase(base);
}

// ---------------------------------------------------------------- snap picks

TzvSnapSelect3DPointCommand::TzvSnapSelect3DPointCommand(TzvSnap snap) : fSnap(snap) { SetEnabled(false); }

namespace {

/// Collects every point a part draws (line ends, markers, points).
class PointCollector : public TzvCADStream {
 public:
  // Points are kept in call order with duplicates, and a marker's size is dropped.
  std::vector<TmvPoint> points;
  void MoveTo(const TmvPoint& p) override { points.push_back(p); }
  void LineTo(const TmvPoint& p) override { points.push_back(p); }
  void Point(const TmvPoint& p) override { points.push_back(p); }
  void Marker(const TmvPoint& p, double) override { points.push_back(p); }
};

}  // namespace

bool TzvSnapSelect3DPointCommand::PointAt(const TzvActionInput& input, TmvPoint& point) {
  // Only the point snap searches drawn points. Every other kind picks on the cursor plane like a
  // plain pick.
  if (fSnap != TzvSnap::Point) return TzvSelect3DPointCommand::PointAt(input, point);
  TzvView* view = input.View ? input.View : Owner() ? Owner()->View() : nullptr;
  if (!view || !Owner()) return false;
  const double tolerance = zvViewOption::SelectionTolerance();
  double best = std::numeric_limits<double>::max();
  // The part is reset on each call, so a miss leaves no part from an earlier search and returns
  // false.
  fPart = nullptr;
  for (Partyp* part : Owner()->DisplayedParts()) {
    if (!part) continue;
    PointCollector collector;
    part->Draw(collector);
    for (const TmvPoint& p : collector.points) {
      const Tmv2DPoint s = view->Project(p);
      const double d = std::hypot(s.x - input.X, s.y - input.Y);
      // Distances are in screen units, and a distance equal to the tolerance still counts. Among
      // equal distances, the first point found stays. For example, with tolerance 5, points at 3
      // and 4 give the one at 3.
      if (d <= tolerance && d < best) {
        best = d;
        point = p;
        fPart = part;
      }
    }
  }
  return fPart != nullptr;
}

// ---------------------------------------------------------------- modified pick

TzvModifiedSelect3DPointCommand::TzvModifiedSelect3DPointCommand(bool relative, TzvSelectPointFormModel* form)
    : fForm(form) {
  SetPrompt(ZelText(TzvTextKey::SELECT_POINT_STR));
  // The plain pick is added first, then the four snaps. Only a relative plain pick takes a base.
  if (relative) fPlain = AddNew(std::make_unique<TzvSelectRelative3DPointCommand>());
  else fPlain = AddNew(std::make_unique<TzvSelect3DPointCommand>());
  for (TzvSnap snap : {TzvSnap::CentreLine, TzvSnap::Node, TzvSnap::Point, TzvSnap::Face})
    fSnaps.push_back(AddNew(std::make_unique<TzvSnapSelect3DPointCommand>(snap)));
  // Watching for the form's deletion lets SupporterDeleting drop the pointer if the form is
  // destroyed first.
  if (fForm) fForm->WatchDeletion(this);
}

TzvModifiedSelect3DPointCommand::~TzvModifiedSelect3DPointCommand() {
  if (fForm) {
    // The form is detached only while it is still attached to this pick.
    if (fForm->Attached() == this) fForm->Attach(nullptr);
    fForm->UnwatchDeletion(this);
  }
  if (fListened) {
    fListened->Disconnect(this, &TzvModifiedSelect3DPointCommand::OnSnapRequest, TzvDesignManager::SignalSnapRequest);
    fListened->UnwatchDeletion(this);
  }
}

void TzvModifiedSelect3DPointCommand::SupporterDeleting(TzvEventObject* supporter) {
  // Clearing these pointers keeps the destructor and later calls from touching a deleted form or
  // owner.
  if (supporter == fForm) fForm = nullptr;
  if (supporter == fListened) fListened = nullptr;
}

void TzvModifiedSelect3DPointCommand::SetOwner(TzvCommandDesignManager* owner) {
  TzvManagedCommands::SetOwner(owner);
  // Setting the same owner again leaves the connections as they are, so snap requests are not
  // connected twice.
  if (owner == fListened) return;
  if (fListened) {
    fListened->Disconnect(this, &TzvModifiedSelect3DPointCommand::OnSnapRequest, TzvDesignManager::SignalSnapRequest);
    fListened->UnwatchDeletion(this);
  }
  fListened = owner;
  if (fListened) {
    fListened->Connect(this, &TzvModifiedSelect3DPointCommand::OnSnapRequest, TzvDesignManager::SignalSnapRequest);
    fListened->WatchDeletion(this);
  }
}

TzvSnapSelect3DPointCommand* TzvModifiedSelect3DPointCommand::SnapPick(TzvSnap snap) const {
  for (TzvSnapSelect3DPointCommand* s : fSnaps)
    if (s->Kind() == snap) return s;
  return nullptr;
}

void TzvModifiedSelect3DPointCommand::SetBase(const TmvPoint& base) {
  fBase = base;
  // Only a relative plain pick takes the base, but fBase is kept either way.
  if (auto* relative = dynamic_cast<TzvSelectRelative3DPointCommand*>(fPlain)) relative->SetBase(base);
}

void TzvModifiedSelect3DPointCommand::Start() {
  // A pick with no form shows nothing.
  if (!fForm) return;
  fForm->Attach(this);
  fForm->Show();
  if (Owner()) fForm->ShowPlane(Owner()->CursorPlane().PlaneKind());
}

void TzvModifiedSelect3DPointCommand::SetPoint(const TmvPoint& p) {
  fPoint = p;
  fPlain->SetPoint(p);
  // A set point is signalled as typed, but the pick does not end.
  EmitValues(SignalPointTyped, this);
  RequestRefresh();
}

void TzvModifiedSelect3DPointCommand::AcceptTyped(const TmvPoint& p) {
  SetPoint(p);
  // The running pick completes with the typed point, as if it had been clicked.
  TzvCommand* leaf = ActiveLeaf();
  // With no running child, the point is set and nothing completes.
  if (!leaf) return;
  if (auto* pick = dynamic_cast<TzvSelect3DPointCommand*>(leaf)) pick->SetPoint(p);
  // Picked detaches the form and emits PointPicked before the child completes.
  ChildReport(Report::Picked, p);
  leaf->Complete();
}

void TzvModifiedSelect3DPointCommand::ChildReport(Report report, const TmvPoint& p) {
  fPoint = p;
  // The form mirrors the point only while it is attached to this pick, together with the point's
  // value across the cursor plane.
  if (fForm && fForm->Attached() == this && Owner())
    fForm->ShowPoint(p, Owner()->CursorPlane().Across(p));
  switch (report) {
    case Report::Moved: EmitValues(SignalPointMoved, this); break;
    case Report::Snapped: EmitValues(SignalPointSnapped, this); break;
    case Report::Typed: EmitValues(SignalPointTyped, this); break;
    case Report::Picked:
      // The form is detached before the signal is emitted, so a listener can attach it elsewhere.
      if (fForm && fForm->Attached() == this) fForm->Attach(nullptr);
      EmitValues(SignalPointPicked, this);
      break;
  }
}

bool TzvModifiedSelect3DPointCommand::AcceptsSnap(TzvSnap snap) const { return SnapPick(snap) != nullptr; }

bool TzvModifiedSelect3DPointCommand::SnapOn(TzvSnap snap) const {
  const TzvSnapSelect3DPointCommand* pick = SnapPick(snap);
  // Returns false for a kind with no snap pick.
  return pick && pick->Enabled();
}

void TzvModifiedSelect3DPointCommand::SnapRequest(TzvSnap snap) {
  TzvSnapSelect3DPointCommand* requested = SnapPick(snap);
  if (!requested) return;
  const bool wasOn = requested->Enabled();
  // This works as a toggle. With the Node snap on, a Node request turns every snap off and the
  // plain pick on. With it off, the other snaps and the plain pick go off and Node comes on. In
  // both cases exactly one child is enabled.
  for (TzvSnapSelect3DPointCommand* s : fSnaps) s->SetEnabled(false);
  fPlain->SetEnabled(wasOn);
  if (!wasOn) requested->SetEnabled(true);
  // The command manager and the conditions are refreshed so that the new snap state shows.
  if (Owner()) {
    Owner()->CommandManager().Update();
    Owner()->NotifyConditionsChanged();
  }
}

void TzvModifiedSelect3DPointCommand::OnSnapRequest(const TzvArguments& args) {
  // Only the pick that runs (or holds the running pick) answers.
  if (!Owner() || !Owner()->RunningCommand() || !Holds(Owner()->RunningCommand())) return;
  // The snap kind is read from the integer argument at index 1.
  SnapRequest(static_cast<TzvSnap>(args.Int(1)));
}
