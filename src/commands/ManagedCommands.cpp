/*
 * Implements how managed commands react to picks, and the manager that keeps the running command
 * matched to the tree's active leaf. Push, Pop, CompleteCommand and CancelCurrent change the tree
 * and then call SwitchToActiveLeaf, which deactivates the old leaf and activates the new one.
 * Commands that leave the tree go to a waiting list. At the next activation they move to a ready
 * list. The finisher queued on the current processor frees them, so none is deleted while one of
 * its own handlers may still run.
 */
#include "commands/ManagedCommands.h"

#include "design/DesignCADPanel.h"
#include "design/DesignManager.h"
#include "foundation/TranscriptUnit.h"
#include "foundation/ZelStream.h"

// ---------------------------------------------------------------- managed commands

void TzvManagedCommand::ActionClicked(TzvAction& action) {
  // Click-completes is tested first, so with bits 1 and 2 both set a click emits PickedOne and
  // completes, and PickedAnother is not emitted.
  if (Options() & OptionClickCompletes) {
    EmitValues(SignalPickedOne, this, &action);
    Complete();
  } else if (Options() & OptionClickReports) {
    EmitValues(SignalPickedAnother, this, &action);
  }
}

bool TzvManagedCommand::ObjectPicked(TzvEventObject* object, const TzvShiftState&) {
  // False tells the caller that the pick was not taken because bit 0 is clear. With bit 0 set,
  // Picked carries the object out before the command completes.
  if (!(Options() & OptionPickCompletes)) return false;
  EmitValues(SignalPicked, this, object);
  Complete();
  return true;
}

TzvWrapperCommand::TzvWrapperCommand(TzvOwned<TzvCommand> inner, std::uint8_t options)
    : TzvManagedCommands(options), fInner(inner.get()) {
  Add(std::move(inner));
}

TzvSelect2DPointCommand::TzvSelect2DPointCommand(std::string prompt, TzvOwned<TzvAction> action) {
  SetPrompt(std::move(prompt));
  SetAction(std::move(action));
}

void TzvSelect2DPointCommand::ActionClicked(TzvAction& action) {
  fPoint = {action.Cursor().X, action.Cursor().Y};
  Complete();
}

// ---------------------------------------------------------------- command manager

TzvCommandManager::TzvCommandManager(TzvCommandDesignManager* owner)
    : fOwner(owner), fRoot(new TzvCommands), fFreer(new TzvFinisher(this)) {
  fFreer->SetCallback(TzvFinisher::Callback::Method(this, &TzvCommandManager::FreeReady));
  fRoot->SetOwner(owner);
  fRoot->Connect(this, &TzvCommandManager::OnChildAdded, TzvCommands::SignalChildAdded);
}

TzvCommandManager::~TzvCommandManager() {
  // The running command's signals are disconnected and fCurrent is cleared before Suspend. Its
  // teardown hooks therefore no longer reach the manager's prompt and state handlers.
  if (fCurrent) {
    TzvCommand* current = fCurrent;
    Forget(current);
    fCurrent = nullptr;
    current->Suspend();
    current->DetachPanel();
  }
  fFreer.reset();
  fReady.clear();
  fWaiting.clear();
  fRoot.reset();
}

TzvCommand* TzvCommandManager::Push(TzvOwned<TzvCommand> command) {
  TzvCommand* c = command.get();
  if (!c) return nullptr;
  c->SetOwner(fOwner);
  fRoot->Add(std::move(command));  // ChildAdded: transcript line and the switch
  return c;
}

void TzvCommandManager::OnChildAdded(TzvEventObject*, const TzvArguments& args) {
  auto* child = args.As<TzvCommand>(1);
  TzvTranscript::Current().WriteLine("Push Command:" + (child ? child->DisplayName() : std::string()));
  SwitchToActiveLeaf();
}

void TzvCommandManager::Pop() {
  TzvOwned<TzvCommand> last = fRoot->RemoveLast();
  if (!last) return;
  TzvTranscript::Current().WriteLine("Pop Command:" + last->DisplayName());
  Wait(std::move(last));
  SwitchToActiveLeaf();
}

void TzvCommandManager::CompleteCommand(TzvCommand* command) {
  if (!command) return;
  command->SetResult(1);
  command->Finished();
  // Walks from the completed command's parent up to the root, leaving the root out. Each parent
  // hears ChildFinished and finishes once all its children are complete, then stands as the child
  // for the next level. For example, when the last point pick of a measurement completes, the
  // measurement sees all its picks complete and runs its own Finished.
  for (TzvCommands* parent = command->Parent(); parent && parent != fRoot.get(); parent = parent->Parent()) {
    parent->ChildFinished(command);
    if (!parent->TzvCommand::IsComplete() && parent->AllChildrenComplete()) {
      parent->SetResult(1);
      parent->Finished();
    }
    command = parent;
  }
  SwitchToActiveLeaf();
  PopCompleted();
}

void TzvCommandManager::PopCompleted() {
  // Stops at the first unfinished command from the top, so a completed command below a running one
  // stays in the tree.
  while (TzvCommand* last = fRoot->Last()) {
    if (!last->IsComplete()) break;
    TzvOwned<TzvCommand> taken = fRoot->RemoveLast();
    TzvTranscript::Current().WriteLine("Pop Command:" + taken->DisplayName());
    Wait(std::move(taken));
  }
}

bool TzvCommandManager::CancelCurrent() {
  if (!fCurrent) return false;
  TzvCommand* outermost = nullptr;
  // Walks up from the running command. Each cancellable command overwrites outermost, so the one
  // found nearest the root wins.
  for (TzvCommand* c = fCurrent; c && c != fRoot.get(); c = c->Parent())
    if (c->Cancellable()) outermost = c;
  if (!outermost || !outermost->Parent()) return false;
  TzvOwned<TzvCommand> taken = outermost->Parent()->Remove(outermost);
  // The hook and the cancelled flag come after removal, so the command is already out of the
  // active-leaf search when the switch runs.
  taken->CancelledHook();
  taken->SetCancelled(true);
  SwitchToActiveLeaf();
  Wait(std::move(taken));
  return true;
}

bool TzvCommandManager::CancelIfAllowed() {
  for (TzvCommand* c = fCurrent; c; c = c->Parent())
    if (c->CancelOnRequest()) return CancelCurrent();
  return false;
}

void TzvCommandManager::Wait(TzvOwned<TzvCommand> command) {
  // A command that leaves the tree lets go of the panel now; it is freed later, never while
  // one of its own handlers may still be on the stack.
  if (command.get() == fCurrent) {
    Forget(fCurrent);
    fCurrent = nullptr;
  }
  command->DetachPanel();
  fWaiting.push_back(std::move(command));
}

void TzvCommandManager::FreeReady(TzvFinisher*) { fReady.clear(); }

void TzvCommandManager::SwitchToActiveLeaf() {
  if (fSwitching) return;  // the loop below picks up changes made by hooks
  fSwitching = true;
  try {
    // Each pass handles one change of leaf. Hooks run by Deactivate, Activate or AfterActivate may
    // change the tree again, so the leaf is read again until it stays the same, for at most 64
    // passes.
    for (int guard = 0; guard < 64; ++guard) {
      TzvCommand* next = fRoot->ActiveLeaf();
      if (next == fCurrent) break;
      TzvCommand* old = fCurrent;
      if (old) Deactivate(old, next);
      fCurrent = nullptr;
      // With no leaf left, conditions, cursor and listeners are still updated, because the running
      // command is gone.
      if (!next) {
        fOwner->NotifyConditionsChanged();
        ApplyCursor();
        Emit(SignalCurrentChanged, TzvArguments::Of(this));
        break;
      }
      Activate(next);
      Record(next);
      next->AfterActivate();
    }
  } catch (...) {
    fSwitching = false;
    throw;
  }
  fSwitching = false;
}

void TzvCommandManager::Deactivate(TzvCommand* old, TzvCommand* next) {
  TzvCommandDisplayer::ShowPrompt({});
  Forget(old);
  old->Suspend();
  old->Deactivate();
  // The panel stays attached only when the next leaf uses the same panel and the old command is
  // still held by the tree.
  if (!next || next->Panel() != old->Panel() || !fRoot->Holds(old)) old->DetachPanel();
}

void TzvCommandManager::Activate(TzvCommand* command) {
  // Commands waiting to be freed go when the current processing step ends.
  if (!fWaiting.empty()) {
    // Waiting commands move to the ready list and the finisher is queued. FreeReady clears that
    // list, and so frees them, when the finisher runs after the current step.
    for (auto& c : fWaiting) fReady.push_back(std::move(c));
    fWaiting.clear();
    TzvProcessorManager::Instance().EnqueueOnCurrent(fFreer.get());
  }
  command->SetOwner(fOwner);
  // Composites start when their first step runs, outermost first.
  std::vector<TzvCommand*> unstarted;
  // Collects the unstarted ancestors from inner to outer and starts them in reverse. For root > A
  // > B > leaf, A starts before B. Counts rise before Start, so a re-entrant activation does not
  // start them twice.
  for (TzvCommand* c = command->Parent(); c && c != fRoot.get(); c = c->Parent())
    if (c->ActivationCount() == 0) unstarted.push_back(c);
  for (auto it = unstarted.rbegin(); it != unstarted.rend(); ++it) {
    (*it)->fActivations++;
    (*it)->Start();
  }
  const bool first = command->ActivationCount() == 0;
  command->fActivations++;
  fCurrent = command;  // the hooks may ask whether it runs
  first ? command->Start() : command->Resume();
  if (fCurrent != command) return;  // a hook switched already
  command->Activate();
  command->AttachPanel(fOwner->Panel());
  ShowPrompt();
}

void TzvCommandManager::Record(TzvCommand* command) {
  if (fCurrent != command) return;
  command->Connect(this, &TzvCommandManager::OnPromptChanged, TzvCommand::SignalPromptChanged);
  command->Connect(this, &TzvCommandManager::OnStateChanged, TzvCommand::SignalStateChanged);
  command->Connect(this, &TzvCommandManager::OnStateChanged, TzvCommand::SignalResultChanged);
  fOwner->NotifyConditionsChanged();
  ApplyCursor();
  Emit(SignalCurrentChanged, TzvArguments::Of(this));
}

void TzvCommandManager::Forget(TzvCommand* command) {
  if (!command) return;
  command->Disconnect(this, &TzvCommandManager::OnPromptChanged, TzvCommand::SignalPromptChanged);
  command->Disconnect(this, &TzvCommandManager::OnStateChanged, TzvCommand::SignalStateChanged);
  command->Disconnect(this, &TzvCommandManager::OnStateChanged, TzvCommand::SignalResultChanged);
}

void TzvCommandManager::OnStateChanged() { fOwner->NotifyConditionsChanged(); }

std::string TzvCommandManager::PromptPath() const {
  if (!fCurrent) return {};
  std::vector<const TzvCommand*> chain;
  // The chain from the running command to the root is read in reverse. For example, an empty root
  // prompt, then Measurement, then Select Point Measure From gives "Measurement > Select Point
  // Measure From". Ancestors with empty prompts add nothing.
  for (const TzvCommand* c = fCurrent; c; c = c->Parent()) chain.push_back(c);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const TzvCommand* c = *it;
    if (c == fCurrent) {
      path += c->Prompt();
    } else if (!c->Prompt().empty()) {
      path += c->Prompt() + " > ";
    }
  }
  return path;
}

void TzvCommandManager::ShowPrompt() { TzvCommandDisplayer::ShowPrompt(PromptPath()); }

void TzvCommandManager::Refresh() {
  if (fCurrent) fCurrent->RequestRefresh();
}

std::string TzvCommandManager::Hint() const { return fCurrent ? fCurrent->Hint() : std::string(); }

void TzvCommandManager::DescribeAll(TzvStream& stream) const {
  stream.EndLine();
  fRoot->Describe(stream);
  stream.EndLine();
}

std::int16_t TzvCommandManager::ApplyCursor() {
  std::int16_t cursor = 0;
  // Stops at the first non-zero cursor found going up from the running command. A result of 0 is
  // still passed to the panel.
  for (const TzvCommand* c = fCurrent; c && !cursor; c = c->Parent()) cursor = c->Cursor();
  if (TzvDesignCADPanel* panel = fOwner->Panel()) panel->SetCommandCursor(cursor);
  return cursor;
}
