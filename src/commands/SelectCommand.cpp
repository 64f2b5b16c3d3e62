/*
 * Keeps the design manager's part selection in step with clicks, dragged windows, the manager's
 * select requests and the combo box list. The pick action asks the panel for the part under the
 * cursor and hands it to ObjectPicked. That handler, and the window, select-all, unselect and
 * select-by-index handlers, build a new part list, pass it through SetSelection and then call
 * Changed, which signals, refills the list model and redraws. SetOwner connects the owner's
 * request signals through Listen, and the owner and model pointers are dropped when either is
 * destroyed. Choosing a list entry selects that part; typing over it renames the part after a
 * yes/no question.
 */
#include "commands/SelectCommand.h"

#include <algorithm>

#include "design/DesignCADPanel.h"
#include "foundation/ZelLangbase.h"
#include "platform/TzvPlatform.h"

namespace {
// The name the list shows: the name the user gave the part, else its kind and index.
std::string ListName(const Partyp& part) { return part.GetName().empty() ? part.Name() : part.GetName(); }
}  // namespace

// ---------------------------------------------------------------- combo box model

void TzvSelectObjectsModel::SetItems(std::vector<std::string> items, int current) {
  fItems = std::move(items);
  // An out-of-range current, such as 5 with three items or any value on an empty list, becomes -1
  // and leaves the edit text empty.
  fCurrent = current >= 0 && current < static_cast<int>(fItems.size()) ? current : -1;
  fEditText = fCurrent >= 0 ? fItems[static_cast<std::size_t>(fCurrent)] : std::string();
  Emit(SignalChanged, TzvArguments::Of(this));
}

void TzvSelectObjectsModel::Choose(int index) {
  // Out-of-range choices are ignored and raise no signal.
  if (index < 0 || index >= static_cast<int>(fItems.size())) return;
  fCurrent = index;
  fEditText = fItems[static_cast<std::size_t>(index)];
  EmitValues(SignalChosen, this, index);
}

void TzvSelectObjectsModel::EnterText(std::string text) {
  fEditText = std::move(text);
  // Emits the current row even when it is -1; the rename handler adds one to it to get the design
  // index.
  EmitValues(SignalRenameRequested, this, fCurrent);
}

// ---------------------------------------------------------------- pick action

bool TzvPickPartAction::Press(const TzvActionInput& input) {
  // The cursor is stored before any early return, so it is kept even when no part is hit.
  fCursor = input;
  TzvCommand* command = Command();
  TzvDesignCADPanel* panel = command ? command->Panel() : nullptr;
  if (!panel) return false;
  Partyp* part = panel->PickPart(input.X, input.Y);
  // Returning false on empty space lets the press go on to other handling.
  if (!part) return false;
  command->ObjectPicked(part, input.Shift);
  return true;
}

// ---------------------------------------------------------------- selection command

TzvSelectMultipleObjectsCommand::TzvSelectMultipleObjectsCommand(std::uint8_t mode, std::uint8_t options,
                                                                 TzvSelectObjectsModel* model)
    : TzvManagedCommand(options), fMode(mode), fModel(model) {
  SetPrompt(ZelText(TzvTextKey::SELECT_OBJECTS_STR));
  MakeAction<TzvPickPartAction>();
  if (fModel) {
    fModel->Connect(this, &TzvSelectMultipleObjectsCommand::OnChosen, TzvSelectObjectsModel::SignalChosen);
    fModel->Connect(this, &TzvSelectMultipleObjectsCommand::OnRename, TzvSelectObjectsModel::SignalRenameRequested);
    fModel->WatchDeletion(this);
  }
}

// Listen with no owner only disconnects, so the design manager keeps no connections to a destroyed
// command.
TzvSelectMultipleObjectsCommand::~TzvSelectMultipleObjectsCommand() { Listen(nullptr, false); }

void TzvSelectMultipleObjectsCommand::SupporterDeleting(TzvEventObject* supporter) {
  // Either supporter may be destroyed before the command; clearing the pointer keeps later calls
  // from reaching it.
  if (supporter == fModel) fModel = nullptr;
  if (supporter == fListened) fListened = nullptr;
}

void TzvSelectMultipleObjectsCommand::Listen(TzvCommandDesignManager* owner, bool on) {
  // The previous owner is disconnected first, so calling Listen again never connects the same
  // handlers twice.
  if (fListened) {
    fListened->Disconnect(this, &TzvSelectMultipleObjectsCommand::OnSelectAll, TzvDesignManager::SignalSelectAllRequest);
    fListened->Disconnect(this, &TzvSelectMultipleObjectsCommand::OnUnselectAll, TzvDesignManager::SignalUnselectAllRequest);
    fListened->Disconnect(this, &TzvSelectMultipleObjectsCommand::OnSelect, TzvDesignManager::SignalSelectRequest);
    fListened->Disconnect(this, &TzvSelectMultipleObjectsCommand::OnSelectLinked, TzvDesignManager::SignalSelectLinkedRequest);
    fListened->Disconnect(this, &TzvSelectMultipleObjectsCommand::OnDesignChanged, TzvDesignManager::SignalDesignChanged);
    fListened->UnwatchDeletion(this);
    fListened = nullptr;
  }
  if (!on || !owner) return;
  fListened = owner;
  owner->Connect(this, &TzvSelectMultipleObjectsCommand::OnSelectAll, TzvDesignManager::SignalSelectAllRequest);
  owner->Connect(this, &TzvSelectMultipleObjectsCommand::OnUnselectAll, TzvDesignManager::SignalUnselectAllRequest);
  owner->Connect(this, &TzvSelectMultipleObjectsCommand::OnSelect, TzvDesignManager::SignalSelectRequest);
  owner->Connect(this, &TzvSelectMultipleObjectsCommand::OnSelectLinked, TzvDesignManager::SignalSelectLinkedRequest);
  owner->Connect(this, &TzvSelectMultipleObjectsCommand::OnDesignChanged, TzvDesignManager::SignalDesignChanged);
  owner->WatchDeletion(this);
}

void TzvSelectMultipleObjectsCommand::SetOwner(TzvCommandDesignManager* owner) {
  TzvManagedCommand::SetOwner(owner);
  // Reconnects only when the owner changes, so setting the same owner again leaves the connections
  // as they are.
  if (owner != fListened) Listen(owner, true);
}

std::vector<Partyp*> TzvSelectMultipleObjectsCommand::Selection() const {
  std::vector<Partyp*> parts;
  if (Owner())
    for (Partyp* p : Owner()->SelectedParts())
      if (p) parts.push_back(p);
  return parts;
}

void TzvSelectMultipleObjectsCommand::SetSelection(const std::vector<Partyp*>& parts) {
  if (!Owner()) return;
  Owner()->SetSelection(parts);
  // The count is read back from the manager after it took the list, so the signal follows what the
  // manager holds, not the list passed in.
  const int n = Owner()->SelectedParts().Count();
  if (n == 0) Emit(SignalNoneSelected, TzvArguments::Of(this));
  else if (n == 1) EmitValues(SignalSingleSelected, this, Owner()->SingleSelectedPart());
  else Emit(SignalMultipleSelected, TzvArguments::Of(this));
}

void TzvSelectMultipleObjectsCommand::Changed() {
  Emit(SignalSelectionChanged, TzvArguments::Of(this));
  RefillList();
  if (Owner()) Owner()->Redraw();
  // Cleared only after the redraw, so that redraw can still show the parts clicked since the last
  // one.
  fPicked.clear();  // emptied after each redraw
}

bool TzvSelectMultipleObjectsCommand::ObjectPicked(TzvEventObject* object, const TzvShiftState& shift) {
  auto* part = dynamic_cast<Partyp*>(object);
  if (!part || !Owner()) return false;
  // The part is recorded as last and as picked before the mode is checked, even in a mode that
  // changes nothing.
  fLast = part;
  fPicked.push_back(part);
  std::vector<Partyp*> selection = Selection();
  const auto at = std::find(selection.begin(), selection.end(), part);
  // Example: with {A, B} selected, clicking B in Toggle mode gives {A}, and clicking C gives {A,
  // B, C}.
  if (fMode == Toggle) {
    if (at != selection.end()) selection.erase(at);
    else selection.push_back(part);
  } else if (fMode == Single) {
    // Shift in Single mode only adds: a Shift-click on an already selected part leaves the
    // selection unchanged.
    if (shift.Shift) {
      if (at == selection.end()) selection.push_back(part);
    } else {
      selection = {part};
    }
  } else {
    // Any other mode value keeps the selection and skips the redraw, but the click still counts as
    // handled.
    return true;
  }
  SetSelection(selection);
  Changed();
  return true;
}

bool TzvSelectMultipleObjectsCommand::WindowPicked(const TzvRect2D& window, const TzvShiftState& shift) {
  if (!Owner() || !Panel()) return false;
  std::vector<Partyp*> inside = Panel()->PartsInWindow(window);
  // Without Shift the window replaces the selection; with Shift it extends it, skipping parts
  // already in, so no part appears twice.
  std::vector<Partyp*> selection = shift.Shift ? Selection() : std::vector<Partyp*>{};
  for (Partyp* p : inside)
    if (std::find(selection.begin(), selection.end(), p) == selection.end()) selection.push_back(p);
  SetSelection(selection);
  Changed();
  return true;
}

void TzvSelectMultipleObjectsCommand::OnSelectAll() {
  if (!Owner()) return;
  std::vector<Partyp*> all;
  for (Partyp* p : Owner()->DisplayedParts())
    if (p) all.push_back(p);
  SetSelection(all);
  Changed();
}

void TzvSelectMultipleObjectsCommand::OnUnselectAll() {
  SetSelection({});
  Changed();
}

void TzvSelectMultipleObjectsCommand::OnSelect(const TzvArguments& args) {
  Assemblytyp* design = Owner() ? Owner()->Design() : nullptr;
  const int index = args.Int(1);
  // The index from the request arguments is a design index and is checked against the design
  // before use.
  if (!design || !design->IsValidIndex(index)) return;
  SetSelection({design->Part(index)});
  Changed();
}

void TzvSelectMultipleObjectsCommand::OnSelectLinked() {
  // Parts of this system carry no links between each other: the selection stays as it is.
  SetSelection(Selection());
  Changed();
}

void TzvSelectMultipleObjectsCommand::RefillList() {
  if (!fModel) return;
  std::vector<std::string> names;
  int current = -1;
  if (Assemblytyp* design = Owner() ? Owner()->Design() : nullptr) {
    Partyp* single = Owner()->SingleSelectedPart();
    // Design indices run from 1 to Count and list rows from 0, so a single selected part at design
    // index 3 becomes row 2; with none or several selected, current stays -1.
    for (int i = 1; i <= design->Count(); ++i) {
      names.push_back(ListName(*design->Part(i)));
      if (design->Part(i) == single) current = i - 1;
    }
  }
  fModel->SetItems(std::move(names), current);
}

void TzvSelectMultipleObjectsCommand::OnChosen(const TzvArguments& args) {
  Assemblytyp* design = Owner() ? Owner()->Design() : nullptr;
  // List rows are 0-based and design indices 1-based: row 0 is design part 1.
  const int index = args.Int(1) + 1;
  if (!design || !design->IsValidIndex(index)) return;
  SetSelection({design->Part(index)});
  // Unlike Changed, this does not refill the list, so the combo box keeps the chosen row, and it
  // also tells the manager that conditions changed.
  Emit(SignalSelectionChanged, TzvArguments::Of(this));
  if (Owner()) {
    Owner()->Redraw();
    Owner()->NotifyConditionsChanged();
  }
}

void TzvSelectMultipleObjectsCommand::OnRename(const TzvArguments& args) {
  Assemblytyp* design = Owner() ? Owner()->Design() : nullptr;
  const int index = args.Int(1) + 1;
  // An empty typed name is ignored, so a part is never renamed to nothing.
  if (!design || !fModel || !design->IsValidIndex(index) || fModel->EditText().empty()) return;
  const std::string old = ListName(*design->Part(index));
  // The question is built from the old list name and the typed one; any answer but Yes keeps the
  // old name.
  const std::string question = SubstituteText(ZelText(TzvTextKey::CHANGED_OBJECT_STR), {old, fModel->EditText()});
  if (TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, ZelText(TzvTextKey::SELECT_OBJECTS_STR), question,
                                     TzvMessageButtons::YesNo) != TzvAnswer::Yes)
    return;
  design->Part(index)->SetName(fModel->EditText());
  // Refilled so the list shows the new name.
  RefillList();
}

void TzvSelectMultipleObjectsCommand::Start() {
  RefillList();
  RequestRefresh();
}

void TzvSelectMultipleObjectsCommand::OnRefresh() {
  // Same as Changed except that no selection signal is raised.
  RefillList();
  if (Owner()) Owner()->Redraw();
  fPicked.clear();
}
