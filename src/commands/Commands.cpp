/*
 * Action, displayer and command behaviour. Actions store each cursor input and notify their
 * command and signal listeners. One process-wide pointer routes prompts to the displayer that
 * registered last. A command links its action to the panel it is attached to. While it is running
 * under its owner, completion goes through the owner's command manager; otherwise it sets a
 * nonzero result. Composites own their children, pass their owner down to them and search them
 * newest first for the active leaf.
 */
#include "commands/Commands.h"

#include <algorithm>

#include "design/DesignCADPanel.h"
#include "design/DesignManager.h"
#include "foundation/TranscriptUnit.h"
#include "foundation/ZelStream.h"
#include "views/ZelView.h"

// ---------------------------------------------------------------- actions

void TzvAction::CursorPosition(const TzvActionInput& input) {
  // Stored before notifying, so the command and listeners read the new position through Cursor().
  fCursor = input;
  // fCommand is set only by TzvCommand::SetAction, so an action with no command only emits.
  if (fCommand) fCommand->ActionMoved(*this);
  Emit(SignalMoved, TzvArguments::Of(this));
}

// The default declines presses, so an action set moves on to its next member.
bool TzvAction::Press(const TzvActionInput&) { return false; }

bool Tzv2DPointAction::Press(const TzvActionInput& input) {
  fCursor = input;
  // The point is in panel output units, taken as given from the input.
  fPoint = {input.X, input.Y};
  // Tell the command last: completing it may end this action's life (deferred release).
  Emit(SignalClicked, TzvArguments::Of(this));
  if (Command()) Command()->ActionClicked(*this);
  return true;
}

void TzvWindowAction::Draw(TzvView& view) const {
  // Nothing is drawn until a corner is set; for corner (0,0) and cursor (4,3) the edges run along
  // y=0, x=4, y=3 and x=0.
  if (!fHasCorner) return;
  const double x1 = fCorner.x, y1 = fCorner.y, x2 = fCursor.X, y2 = fCursor.Y;
  view.Line2D(x1, y1, x2, y1);
  view.Line2D(x2, y1, x2, y2);
  view.Line2D(x2, y2, x1, y2);
  view.Line2D(x1, y2, x1, y1);
}

void TzvLineAction::Draw(TzvView& view) const {
  if (fHasBase) view.Line2D(fBase.x, fBase.y, fCursor.X, fCursor.Y);
}

void TzvActionSet::AddAction(TzvAction* action) {
  // Null is ignored; the pointer is not owned, so members must outlive the set.
  if (action) fActions.push_back(action);
}

void TzvActionSet::CursorPosition(const TzvActionInput& input) {
  // Members are updated first, then the set's own cursor and signal, so the set's listeners see
  // members already moved.
  for (TzvAction* a : fActions) a->CursorPosition(input);
  TzvAction::CursorPosition(input);
}

bool TzvActionSet::Press(const TzvActionInput& input) {
  // Members are asked in the order they were added; once one takes the press, the later ones never
  // see it.
  for (TzvAction* a : fActions)
    if (a->Press(input)) return true;
  return false;
}

void TzvActionSet::Draw(TzvView& view) const {
  // Drawn in insertion order, so later members paint over earlier ones.
  for (const TzvAction* a : fActions) a->Draw(view);
}

// ---------------------------------------------------------------- displayer

namespace {
TzvCommandDisplayer*& GlobalDisplayer() {
  // A function-local static, so the pointer is null before any displayer registers, whatever the
  // order of static construction.
  static TzvCommandDisplayer* displayer = nullptr;
  return displayer;
}
}  // namespace

TzvCommandDisplayer::~TzvCommandDisplayer() { Unregister(); }

void TzvCommandDisplayer::ShowPrompt(const std::string& text) {
  // With no registered displayer the prompt is dropped.
  if (TzvCommandDisplayer* d = GlobalDisplayer()) d->Show(text);
}

TzvCommandDisplayer* TzvCommandDisplayer::Global() { return GlobalDisplayer(); }

// The last one to register wins; the one it replaces is not told.
void TzvCommandDisplayer::Register() { GlobalDisplayer() = this; }

void TzvCommandDisplayer::Unregister() {
  // Clears the global only when it still points here, so destroying an older displayer leaves a
  // newer one in place.
  if (GlobalDisplayer() == this) GlobalDisplayer() = nullptr;
}

// ---------------------------------------------------------------- command

TzvCommand::TzvCommand(std::uint8_t options) : fOptions(options) {
  // The three signals are routed to the virtual hooks, so Activate, Deactivate and RequestRefresh
  // reach subclasses through the event system.
  Connect(this, &TzvCommand::HandleActivated, SignalActivated);
  Connect(this, &TzvCommand::HandleDeactivated, SignalDeactivated);
  Connect(this, &TzvCommand::HandleRefresh, SignalRefreshNeeded);
}

TzvCommand::~TzvCommand() {
  // Detaching first lets the panel drop this command's action before the action is destroyed.
  DetachPanel();
  if (fAction) fAction->fCommand = nullptr;
}

void TzvCommand::SetAction(TzvOwned<TzvAction> action) {
  // The panel is switched only when it currently shows this command's action; a panel showing some
  // other action keeps it.
  if (fPanel && fPanel->Action() == fAction.get()) fPanel->SetAction(action.get());
  // The outgoing action loses its back-pointer, so it no longer reports to this command.
  if (fAction) fAction->fCommand = nullptr;
  fAction = std::move(action);
  if (fAction) fAction->fCommand = this;
}

void TzvCommand::SetPrompt(std::string prompt) {
  fPrompt = std::move(prompt);
  Emit(SignalPromptChanged, TzvArguments::Of(this));
}

void TzvCommand::SetResult(std::uint8_t result) {
  fResult = result;
  Emit(SignalResultChanged, TzvArguments::Of(this));
}

void TzvCommand::SetCancelled(bool on) {
  fCancelled = on;
  Emit(SignalStateChanged, TzvArguments::Of(this));
}

void TzvCommand::SetEnabled(bool on) {
  fEnabled = on;
  Emit(SignalStateChanged, TzvArguments::Of(this));
}

std::string TzvCommand::Hint() const {
  // An empty hint with no parent returns empty; otherwise the lookup climbs until a non-empty hint
  // or the root.
  if (!fHint.empty() || !fParent) return fHint;
  return fParent->Hint();
}

TzvCommand* TzvCommand::ActiveLeaf() { return !IsComplete() && !fCancelled && fEnabled ? this : nullptr; }

bool TzvCommand::IsRunning() const { return fOwner && fOwner->IsRunning(this); }

void TzvCommand::Complete(std::uint8_t code) {
  TzvTranscript::Current().WriteLine("Command Completing:" + DisplayName());
  // A running command is finished by the owner's command manager, which takes over from here.
  if (fOwner && fOwner->IsRunning(this)) {
    fOwner->CommandManager().CompleteCommand(this);
    return;
  }
  // A code of 0 becomes 1, because a result of 0 is what IsComplete reads as not complete.
  SetResult(code ? code : 1);
}

void TzvCommand::Describe(TzvStream& stream) const {
  std::string line = ClassName();
  if (IsComplete()) line += " [Complete]";
  if (IsRunning()) line += " [Active]";
  stream.WriteLine(line);
}

void TzvCommand::Activate() {
  Emit(SignalActivated, TzvArguments::Of(this));
}

void TzvCommand::Deactivate() { Emit(SignalDeactivated, TzvArguments::Of(this)); }

void TzvCommand::AttachPanel(TzvDesignCADPanel* panel) {
  // For the same panel it only hands the current action again, for instance after SetAction
  // replaced it.
  if (fPanel == panel) {
    if (fPanel) fPanel->SetAction(fAction.get());
    return;
  }
  // The old panel lets go of the action before the new one receives it.
  DetachPanel();
  fPanel = panel;
  if (fPanel) fPanel->SetAction(fAction.get());
}

void TzvCommand::DetachPanel() {
  if (!fPanel) return;
  // Cleared only when the panel still shows this command's action.
  if (fAction && fPanel->Action() == fAction.get()) fPanel->SetAction(nullptr);
  fPanel = nullptr;
}

// ---------------------------------------------------------------- composite

TzvCommands::~TzvCommands() {
  // Children first, last to first, while this composite is still whole.
  while (!fChildren.empty()) {
    // Children are taken from the back, so they are destroyed last-added first, each at the end of
    // its iteration.
    TzvOwned<TzvCommand> child = std::move(fChildren.back());
    fChildren.pop_back();
    // The cleared parent link keeps a dying child from pointing back at this composite.
    child->fParent = nullptr;
  }
}

TzvCommand* TzvCommands::Add(TzvOwned<TzvCommand> child) {
  TzvCommand* c = child.get();
  // A null child is ignored and yields null.
  if (!c) return nullptr;
  c->fParent = this;
  // The child takes the composite's owner; a composite child passes it on to its own children.
  c->SetOwner(Owner());
  fChildren.push_back(std::move(child));
  Emit(SignalChildAdded, TzvArguments::Of(this, c));
  return c;
}

TzvOwned<TzvCommand> TzvCommands::Remove(TzvCommand* child) {
  auto it = std::find_if(fChildren.begin(), fChildren.end(), [child](const auto& c) { return c.get() == child; });
  // A pointer that is not a direct child yields null; a removed child keeps its owner, and only
  // its parent link is cleared.
  if (it == fChildren.end()) return nullptr;
  TzvOwned<TzvCommand> taken = std::move(*it);
  fChildren.erase(it);
  taken->fParent = nullptr;
  return taken;
}

TzvOwned<TzvCommand> TzvCommands::RemoveLast() { return fChildren.empty() ? nullptr : Remove(Last()); }

bool TzvCommands::Holds(const TzvCommand* command) const {
  for (const auto& c : fChildren) {
    if (c.get() == command) return true;
    // Searches recursively through nested composites.
    if (auto* composite = dynamic_cast<const TzvCommands*>(c.get()); composite && composite->Holds(command))
      return true;
  }
  return false;
}

bool TzvCommands::AllChildrenComplete() const {
  // True for a composite with no children.
  return std::all_of(fChildren.begin(), fChildren.end(), [](const auto& c) { return c->IsComplete(); });
}

TzvCommand* TzvCommands::ActiveLeaf() {
  // The base IsComplete checks only the composite's own result; an empty composite passes here but
  // finds no child, so it still yields none.
  if (Cancelled() || !Enabled() || TzvCommand::IsComplete()) return nullptr;
  // Newest child first: with ready children A, B, C added in that order, C's leaf is returned.
  for (auto it = fChildren.rbegin(); it != fChildren.rend(); ++it)
    if (TzvCommand* leaf = (*it)->ActiveLeaf()) return leaf;
  return nullptr;
}

void TzvCommands::SetOwner(TzvCommandDesignManager* owner) {
  TzvCommand::SetOwner(owner);
  for (auto& c : fChildren) c->SetOwner(owner);
}

void TzvCommands::Describe(TzvStream& stream) const {
  TzvCommand::Describe(stream);
  // Children are written one indent deeper than their composite, recursively.
  stream.Indent();
  for (const auto& c : fChildren) c->Describe(stream);
  stream.Outdent();
}
