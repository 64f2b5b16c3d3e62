#pragma once
// Interactive commands: the objects that give meaning to clicks and keys in a drawing panel.
//
//   TzvAction      the feedback object a command hands to the panel: the panel feeds it the
//                  cursor and clicks and lets it draw (a rubber band, a marker)
//   TzvCommand     a leaf command: prompt, result, flags, hooks
//   TzvCommands    a composite: child commands run from the last added to the first, so a
//                  composite adds its steps in reverse order
//   TzvCommandDisplayer   where prompts go (the main window's status bar)
//
// The command manager that runs the tree is in ManagedCommands.h.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"
#include "views/ZelCADSystem.h"

class TzvCommand;
class TzvCommands;
class TzvCommandDesignManager;
class TzvDesignCADPanel;
class TzvStream;
class TzvView;

/// The snaps a point pick can offer (the "canSnap..." and "isSnap..." conditions ask the
/// running command about them).
enum class TzvSnap : std::uint8_t { CentreLine, Node, Point, Face, Axis, Angle, Perpendicular, LinkedAlign };

/// One input the panel hands to an action: the position in panel output units, the view it
/// happened in and the keys held.
struct TzvActionInput {
  TzvView* View = nullptr;
  double X = 0.0, Y = 0.0;
  TzvShiftState Shift;
};

/// Feedback object of a command. The panel feeds it; it reports to its command (and to any
/// listener through its signals) and draws itself over the design.
class TzvAction : public TzvEventObject {
 public:
  /// Raised with (action) when the action took a click.
  static constexpr TzvSignalTag SignalClicked{"Clicked"};
  /// Raised with (action) on every cursor move the action follows.
  static constexpr TzvSignalTag SignalMoved{"Moved"};

  TzvCommand* Command() const { return fCommand; }
  /// The last cursor report (or click).
  const TzvActionInput& Cursor() const { return fCursor; }
  /// Cursor moved over the panel.
  virtual void CursorPosition(const TzvActionInput& input);
  /// A left press; true when the action took it (then the command hears of it).
  virtual bool Press(const TzvActionInput& input);
  virtual bool Key(const TzvKeyEvent&) { return false; }
  virtual void Enter() {}
  virtual void Leave() {}
  /// Draws the feedback in screen units on the view's canvas.
  virtual void Draw(TzvView&) const {}

 protected:
  TzvActionInput fCursor;

 private:
  friend class TzvCommand;
  TzvCommand* fCommand = nullptr;
};

/// Records the point of a click.
class Tzv2DPointAction : public TzvAction {
 public:
  bool Press(const TzvActionInput& input) override;
  Tmv2DPoint Point() const { return fPoint; }

 private:
  Tmv2DPoint fPoint{0.0, 0.0};
};

/// A rubber-band rectangle from a fixed corner to the cursor (drawn once the corner is set).
class TzvWindowAction : public Tzv2DPointAction {
 public:
  void SetFixedCorner(Tmv2DPoint corner) {
    fCorner = corner;
    fHasCorner = true;
  }
  bool HasCorner() const { return fHasCorner; }
  Tmv2DPoint FixedCorner() const { return fCorner; }
  void Draw(TzvView& view) const override;

 private:
  Tmv2DPoint fCorner{0.0, 0.0};
  bool fHasCorner = false;
};

/// A line from a fixed 2D point to the cursor.
class TzvLineAction : public TzvAction {
 public:
  void SetBase(Tmv2DPoint base) {
    fBase = base;
    fHasBase = true;
  }
  void Draw(TzvView& view) const override;

 private:
  Tmv2DPoint fBase{0.0, 0.0};
  bool fHasBase = false;
};

/// Several actions at once: every input goes to each, the first that takes a press wins.
class TzvActionSet : public TzvAction {
 public:
  void AddAction(TzvAction* action);  // not owned
  void CursorPosition(const TzvActionInput& input) override;
  bool Press(const TzvActionInput& input) override;
  void Draw(TzvView& view) const override;

 private:
  std::vector<TzvAction*> fActions;
};

/// Where prompts go. One global displayer receives them; with none, prompts go nowhere.
class TzvCommandDisplayer {
 public:
  virtual ~TzvCommandDisplayer();
  virtual void Show(const std::string& text) = 0;
  /// Shows the text on the global displayer.
  static void ShowPrompt(const std::string& text);
  static TzvCommandDisplayer* Global();
  /// Makes this the global displayer (until it is destroyed or another registers).
  void Register();
  void Unregister();
};

class TzvCommand : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalPromptChanged{"PromptChanged"};
  static constexpr TzvSignalTag SignalResultChanged{"ResultChanged"};
  static constexpr TzvSignalTag SignalActivated{"Activated"};
  static constexpr TzvSignalTag SignalDeactivated{"Deactivated"};
  static constexpr TzvSignalTag SignalRefreshNeeded{"RefreshNeeded"};
  /// Raised when a flag the conditions read changed (enabled, cancelled).
  static constexpr TzvSignalTag SignalStateChanged{"StateChanged"};

  explicit TzvCommand(std::uint8_t options = 0);
  ~TzvCommand() override;

  TzvAction* Action() const { return fAction.get(); }
  /// Owns the action; the old one goes (after the panel let go of it).
  void SetAction(TzvOwned<TzvAction> action);
  template <class A>
  A* MakeAction() {
    A* a = new A;
    SetAction(TzvOwned<TzvAction>(a));
    return a;
  }
  TzvCommandDesignManager* Owner() const { return fOwner; }
  virtual void SetOwner(TzvCommandDesignManager* owner) { fOwner = owner; }
  const std::string& Prompt() const { return fPrompt; }
  void SetPrompt(std::string prompt);
  std::uint8_t Result() const { return fResult; }
  void SetResult(std::uint8_t result);
  virtual bool IsComplete() const { return fResult != 0; }
  bool Cancellable() const { return fCancellable; }
  void SetCancellable(bool on) { fCancellable = on; }
  bool Cancelled() const { return fCancelled; }
  void SetCancelled(bool on);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool on);
  bool CancelOnRequest() const { return fCancelOnRequest; }
  void SetCancelOnRequest(bool on) { fCancelOnRequest = on; }
  std::int16_t Cursor() const { return fCursor; }
  void SetCursor(std::int16_t cursor) { fCursor = cursor; }
  std::uint8_t Options() const { return fOptions; }
  int ActivationCount() const { return fActivations; }
  TzvCommands* Parent() const { return fParent; }
  /// The drawing panel the command is attached to while it runs.
  TzvDesignCADPanel* Panel() const { return fPanel; }
  void SetHint(std::string hint) { fHint = std::move(hint); }
  /// Its hint, or its parent's when empty.
  std::string Hint() const;
  /// The name the transcript shows for it.
  virtual std::string DisplayName() const { return ClassName(); }

  /// Itself when running-ready (not complete, not cancelled, enabled); else none.
  virtual TzvCommand* ActiveLeaf();
  /// Finishes the command (see the command manager).
  void Complete(std::uint8_t code = 1);
  /// Asks for a redraw of what the command shows.
  void RequestRefresh() { Emit(SignalRefreshNeeded, TzvArguments::Of(this)); }
  /// Class name, " [Complete]", " [Active]".
  virtual void Describe(TzvStream& stream) const;
  bool IsRunning() const;

  // Hooks of the command manager; empty here.
  virtual void Start() {}
  virtual void Resume() { Start(); }
  virtual void Suspend() {}
  virtual void Finished() {}
  virtual void CancelledHook() {}
  virtual void AfterActivate() {}
  /// What the action reported (a click it took, a cursor move it followed).
  virtual void ActionClicked(TzvAction&) {}
  virtual void ActionMoved(TzvAction&) {}
  /// The panel picked a design object (a part) for this command; true when it used it.
  virtual bool ObjectPicked(TzvEventObject*, const TzvShiftState&) { return false; }
  /// Whether the command offers the snap, whether it is on, and the request to toggle it.
  virtual bool AcceptsSnap(TzvSnap) const { return false; }
  virtual bool SnapOn(TzvSnap) const { return false; }
  virtual void SnapRequest(TzvSnap) {}
  /// The panel reports a window dragged with the left button (screen corners).
  virtual bool WindowPicked(const TzvRect2D&, const TzvShiftState&) { return false; }

  // Called by the command manager and the panel.
  void Activate();
  void Deactivate();
  void AttachPanel(TzvDesignCADPanel* panel);
  void DetachPanel();

 protected:
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnRefresh() {}

 private:
  friend class TzvCommands;
  friend class TzvAction;
  friend class TzvCommandManager;
  void HandleActivated() { OnActivated(); }
  void HandleDeactivated() { OnDeactivated(); }
  void HandleRefresh() { OnRefresh(); }

  TzvOwned<TzvAction> fAction;
  TzvCommandDesignManager* fOwner = nullptr;
  std::uint8_t fResult = 0;
  bool fCancellable = false;
  std::string fPrompt;
  int fActivations = 0;
  TzvCommands* fParent = nullptr;
  TzvDesignCADPanel* fPanel = nullptr;
  bool fCancelled = false;
  bool fEnabled = true;
  bool fCancelOnRequest = false;
  std::int16_t fCursor = 0;
  std::uint8_t fOptions;
  std::string fHint;
};

/// A composite command: owns its children; runs them last-added first.
class TzvCommands : public TzvCommand {
 public:
  static constexpr TzvSignalTag SignalChildAdded{"ChildAdded"};

  explicit TzvCommands(std::uint8_t options = 0) : TzvCommand(options) {}
  ~TzvCommands() override;

  /// Appends (owned), sets its parent and owner, emits ChildAdded; returns it.
  TzvCommand* Add(TzvOwned<TzvCommand> child);
  template <class C>
  C* AddNew(std::unique_ptr<C> child) {
    C* c = child.release();
    Add(TzvOwned<TzvCommand>(c));
    return c;
  }
  /// Takes the child out (not destroyed): the caller owns it.
  TzvOwned<TzvCommand> Remove(TzvCommand* child);
  int Count() const { return static_cast<int>(fChildren.size()); }
  TzvCommand* Child(int index) const { return fChildren.at(static_cast<std::size_t>(index)).get(); }
  TzvCommand* First() const { return fChildren.empty() ? nullptr : fChildren.front().get(); }
  TzvCommand* Last() const { return fChildren.empty() ? nullptr : fChildren.back().get(); }
  TzvOwned<TzvCommand> RemoveLast();
  bool IsEmpty() const { return fChildren.empty(); }
  /// A child or a deeper descendant.
  bool Holds(const TzvCommand* command) const;
  bool AllChildrenComplete() const;
  bool IsComplete() const override { return TzvCommand::IsComplete() || fChildren.empty(); }
  TzvCommand* ActiveLeaf() override;
  void SetOwner(TzvCommandDesignManager* owner) override;
  void Describe(TzvStream& stream) const override;
  std::int32_t UserValue() const { return fUserValue; }
  void SetUserValue(std::int32_t value) { fUserValue = value; }
  /// A child finished (completed); the composite may take its result.
  virtual void ChildFinished(TzvCommand*) {}

 private:
  std::vector<TzvOwned<TzvCommand>> fChildren;
  std::int32_t fUserValue = 0;
};
