#pragma once
// Commands run by a command design manager, and the manager of the command tree.
//
// The tree: a root composite whose children are the top-level commands (the selection
// command at the bottom, others started on top). The running command is the root's active
// leaf: the most recently added unfinished command, and inside a composite its most
// recently added unfinished step. Start, completion and cancellation switch to the new
// active leaf; the command that stops running is suspended, the one that starts is started
// (first time) or resumed, attached to the drawing panel and its prompt path shown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/Commands.h"
#include "foundation/ZelProcessor.h"

/// A command that reacts to the picks the panel reports; the options byte says how:
/// bit 0, a picked object completes it (`Picked`); bit 1, the action's click emits
/// `PickedOne` and completes it; bit 2, the action's click emits `PickedAnother` only.
class TzvManagedCommand : public TzvCommand {
 public:
  static constexpr TzvSignalTag SignalPicked{"Picked"};
  static constexpr TzvSignalTag SignalPickedOne{"PickedOne"};
  static constexpr TzvSignalTag SignalPickedAnother{"PickedAnother"};
  static constexpr std::uint8_t OptionPickCompletes = 1;
  static constexpr std::uint8_t OptionClickCompletes = 2;
  static constexpr std::uint8_t OptionClickReports = 4;

  using TzvCommand::TzvCommand;
  void ActionClicked(TzvAction& action) override;
  bool ObjectPicked(TzvEventObject* object, const TzvShiftState& shift) override;
};

class TzvManagedCommands : public TzvCommands {
 public:
  using TzvCommands::TzvCommands;
};

/// A composite around one inner command (its only child).
class TzvWrapperCommand : public TzvManagedCommands {
 public:
  explicit TzvWrapperCommand(TzvOwned<TzvCommand> inner, std::uint8_t options = 0);
  TzvCommand* Inner() const { return fInner; }

 private:
  TzvCommand* fInner;
};

/// Picks one point on the screen: completes when its action reports a click, after storing
/// the click's 2D point.
class TzvSelect2DPointCommand : public TzvManagedCommand {
 public:
  TzvSelect2DPointCommand(std::string prompt, TzvOwned<TzvAction> action);
  Tmv2DPoint Point() const { return fPoint; }
  void ActionClicked(TzvAction& action) override;

 private:
  Tmv2DPoint fPoint{0.0, 0.0};
};

class TzvCommandManager : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalCurrentChanged{"CurrentChanged"};

  explicit TzvCommandManager(TzvCommandDesignManager* owner);
  /// Suspends the running command, frees the waiting list and then the whole tree.
  ~TzvCommandManager() override;

  TzvCommandDesignManager* Owner() const { return fOwner; }
  TzvCommands& Root() { return *fRoot; }
  /// Starts the command on top (owned by the tree from now on).
  TzvCommand* Push(TzvOwned<TzvCommand> command);
  template <class C>
  C* Start(std::unique_ptr<C> command) {
    C* c = command.release();
    Push(TzvOwned<TzvCommand>(c));
    return c;
  }
  /// Switches to the root's active leaf when it changed without a start, completion or
  /// cancellation (a step was enabled or disabled).
  void Update() { SwitchToActiveLeaf(); }
  /// Removes the last top-level command (it waits to be freed).
  void Pop();
  TzvCommand* Current() const { return fCurrent; }
  bool IsCurrent(const TzvCommand* command) const { return command && command == fCurrent; }
  void CompleteCommand(TzvCommand* command);
  /// Cancels the outermost cancellable command of the running chain; false when none.
  bool CancelCurrent();
  /// CancelCurrent only when the running chain asks to be cancelled on request.
  bool CancelIfAllowed();
  /// The prompt path of the running command: its composites' prompts, " > ", its own.
  std::string PromptPath() const;
  void ShowPrompt();
  void Refresh();
  std::string Hint() const;
  /// Writes the tree between two empty lines.
  void DescribeAll(TzvStream& stream) const;
  /// The first non-zero cursor from the running command up (0 when none).
  std::int16_t ApplyCursor();
  int WaitingCount() const { return static_cast<int>(fWaiting.size()); }

 private:
  void OnChildAdded(TzvEventObject*, const TzvArguments& args);
  void OnPromptChanged() { ShowPrompt(); }
  void OnStateChanged();
  void SwitchToActiveLeaf();
  void Deactivate(TzvCommand* old, TzvCommand* next);
  void Activate(TzvCommand* command);
  void Record(TzvCommand* command);
  void Forget(TzvCommand* command);
  void PopCompleted();
  void Wait(TzvOwned<TzvCommand> command);
  void FreeReady(TzvFinisher*);

  TzvCommandDesignManager* fOwner;
  TzvOwned<TzvCommands> fRoot;
  TzvCommand* fCurrent = nullptr;
  std::vector<TzvOwned<TzvCommand>> fWaiting;
  std::vector<TzvOwned<TzvCommand>> fReady;  // taken from the waiting list at an activation
  TzvOwned<TzvFinisher> fFreer;
  bool fSwitching = false;
};
