#pragma once
// Picking 3D points: on the design manager's cursor plane, optionally relative to a base
// point, with snaps that the snap operations switch; and the model of the "Select Point"
// dialog that shows the point and lets the user type it.
#include <optional>
#include <vector>

#include "commands/FormModel.h"
#include "commands/ManagedCommands.h"

class Partyp;
class TzvModifiedSelect3DPointCommand;

/// "Select Point": `PointEdit`, `ActivePlaneComboBox` (XY, XZ, YZ), `PlaneEdit`; the relative
/// form adds `DatumComboBox` ("Absolute" first and selected, "Relative").
class TzvSelectPointFormModel : public TzvFormModel {
 public:
  enum Datum : int { Absolute = 0, Relative = 1 };

  explicit TzvSelectPointFormModel(bool relative);
  bool IsRelative() const { return fRelative; }
  const TmvPoint& Point() const { return fPoint; }
  double PlaneValue() const { return fPlaneValue; }
  int ActivePlane() const { return fPlane; }
  int DatumChoice() const { return fDatum; }
  /// Counts the requests to give `PointEdit` the focus with its text selected.
  int FocusRequests() const { return fFocusRequests; }

  /// The pick in progress (set by the point command; none between picks).
  void Attach(TzvModifiedSelect3DPointCommand* pick) { fPick = pick; }
  TzvModifiedSelect3DPointCommand* Attached() const { return fPick; }

  // The command shows:
  void ShowPoint(const TmvPoint& p, double planeValue);
  void ShowPlane(int plane);
  // The user:
  /// Types a point into `PointEdit` and accepts it: the pick takes it (relative to the base
  /// point with the "Relative" datum).
  void EnterPoint(const TmvPoint& p);
  /// Accepts a value in `PlaneEdit`.
  void EnterPlaneValue(double value);
  /// Chooses an entry of `ActivePlaneComboBox`.
  void ChoosePlane(int plane);
  void ChooseDatum(int datum);

 private:
  bool fRelative;
  TmvPoint fPoint = MakePoint(0, 0, 0);
  double fPlaneValue = 0.0;
  int fPlane = 0;
  int fDatum = Absolute;
  int fFocusRequests = 0;
  TzvModifiedSelect3DPointCommand* fPick = nullptr;
};

/// Feedback of a 3D pick: a box marker and a snap cross at the cursor; with a base point also
/// a line from it to the cursor.
class TzvPoint3DAction : public TzvAction {
 public:
  bool Press(const TzvActionInput& input) override;
  void SetPoint(const TmvPoint& p) { fPoint = p; }
  void SetBase(std::optional<TmvPoint> base) { fBase = base; }
  void Draw(TzvView& view) const override;

 private:
  TmvPoint fPoint = MakePoint(0, 0, 0);
  std::optional<TmvPoint> fBase;
};

/// Picks a point where the pick ray meets the cursor plane ("Select Point").
class TzvSelect3DPointCommand : public TzvManagedCommand {
 public:
  TzvSelect3DPointCommand();
  const TmvPoint& Point() const { return fPoint; }
  /// A point given from outside (typed): becomes the current point and the feedback's.
  void SetPoint(const TmvPoint& p);
  void ActionMoved(TzvAction& action) override;
  void ActionClicked(TzvAction& action) override;

 protected:
  /// The point for a cursor report; false when there is none (no view, view along the plane).
  virtual bool PointAt(const TzvActionInput& input, TmvPoint& point);
  TzvModifiedSelect3DPointCommand* Composite() const;

 private:
  TmvPoint fPoint = MakePoint(0, 0, 0);
};

/// The same with a line from a base point to the cursor.
class TzvSelectRelative3DPointCommand : public TzvSelect3DPointCommand {
 public:
  void SetBase(const TmvPoint& base);
};

/// A snap pick: the point snap takes the nearest drawn point of the design's parts within the
/// pick tolerance (and remembers its part); the other snaps are not offered by the windows of
/// this system and pick on the cursor plane like the plain pick.
class TzvSnapSelect3DPointCommand : public TzvSelect3DPointCommand {
 public:
  explicit TzvSnapSelect3DPointCommand(TzvSnap snap);
  TzvSnap Kind() const { return fSnap; }
  Partyp* SnappedPart() const { return fPart; }

 protected:
  bool PointAt(const TzvActionInput& input, TmvPoint& point) override;

 private:
  TzvSnap fSnap;
  Partyp* fPart = nullptr;
};

/// "Select Point" with snap modifiers: the plain (or relative) pick and, disabled, the
/// centre-line, node, point and face snap picks; a snap request switches between them.
class TzvModifiedSelect3DPointCommand : public TzvManagedCommands {
 public:
  /// Raised with (command) for a cursor move, a snapped point, a typed point and the pick.
  static constexpr TzvSignalTag SignalPointMoved{"PointMoved"};
  static constexpr TzvSignalTag SignalPointSnapped{"PointSnapped"};
  static constexpr TzvSignalTag SignalPointTyped{"PointTyped"};
  static constexpr TzvSignalTag SignalPointPicked{"PointPicked"};
  enum class Report { Moved, Snapped, Typed, Picked };

  /// `form` (not owned) shows the point; `relative` makes the plain pick relative.
  TzvModifiedSelect3DPointCommand(bool relative, TzvSelectPointFormModel* form);
  ~TzvModifiedSelect3DPointCommand() override;

  const TmvPoint& Point() const { return fPoint; }
  TzvSelect3DPointCommand* Plain() const { return fPlain; }
  TzvSnapSelect3DPointCommand* SnapPick(TzvSnap snap) const;
  TzvSelectPointFormModel* Form() const { return fForm; }
  /// Sets the base point of a relative pick.
  void SetBase(const TmvPoint& base);
  std::optional<TmvPoint> Base() const { return fBase; }
  /// A point from outside: stored and passed to the plain pick (emits PointTyped).
  void SetPoint(const TmvPoint& p);
  /// A typed point accepted: the pick completes with it.
  void AcceptTyped(const TmvPoint& p);
  /// Called by the child picks.
  void ChildReport(Report report, const TmvPoint& p);

  bool AcceptsSnap(TzvSnap snap) const override;
  bool SnapOn(TzvSnap snap) const override;
  void SnapRequest(TzvSnap snap) override;
  void SetOwner(TzvCommandDesignManager* owner) override;
  /// The pick is done when the pick that ran (plain or snap) is.
  void ChildFinished(TzvCommand*) override {
    if (!TzvCommand::IsComplete()) SetResult(1);
  }

 protected:
  void Start() override;
  void Resume() override { Start(); }

 private:
  void OnSnapRequest(const TzvArguments& args);
  void SupporterDeleting(TzvEventObject* supporter) override;
  TzvSelect3DPointCommand* fPlain;
  std::vector<TzvSnapSelect3DPointCommand*> fSnaps;
  TzvSelectPointFormModel* fForm;
  TmvPoint fPoint = MakePoint(0, 0, 0);
  std::optional<TmvPoint> fBase;
  TzvCommandDesignManager* fListened = nullptr;
};
