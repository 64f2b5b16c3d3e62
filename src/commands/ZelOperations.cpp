/*
 * Implements operations that run a bound action and pass their condition's changes on, components
 * that show an operation's enabled state on watched controls and route the controls' clicks to it,
 * and the owners that create and free them. A condition's ConditionChanged reaches an operation
 * through OnConditionChanged, which emits OperationChanged, and each component subscribed to that
 * operation refreshes its controls. Managers free components, then operations, then conditions, so
 * listeners go before what they listen to. A frame fills a served manager only while BuildInto
 * runs, and looks operations up first in that manager, then in the design object.
 */
#include "commands/ZelOperations.h"

// ---------------------------------------------------------------- operation

TzvOperation::TzvOperation(TzvTag tag, TzvCondition* condition, Action action, std::string caption,
                           std::string name)
    : fTag(tag), fCaption(std::move(caption)), fAction(action) {
  SetName(name);
  // fCondition starts null from its member initializer, so any non-null condition counts as a
  // change and gets subscribed; a null condition leaves the operation disabled.
  SetCondition(condition);
}

// Disconnects from the condition and drops the deletion watch, so the condition no longer calls
// back into this operation.
TzvOperation::~TzvOperation() { SetCondition(nullptr); }

void TzvOperation::SetCondition(TzvCondition* condition) {
  // Setting the condition already held is a no-op.
  if (condition == fCondition) return;
  // The old condition is unhooked before the pointer is overwritten, because afterwards it can no
  // longer be reached.
  if (fCondition) {
    fCondition->Disconnect(this, &TzvOperation::OnConditionChanged, TzvCondition::SignalConditionChanged);
    fCondition->UnwatchDeletion(this);
  }
  fCondition = condition;
  if (fCondition) {
    fCondition->Connect(this, &TzvOperation::OnConditionChanged, TzvCondition::SignalConditionChanged);
    fCondition->WatchDeletion(this);
  }
}

void TzvOperation::Invoke() {
  // An empty action makes Invoke do nothing.
  if (fAction) fAction(this);
}

void TzvOperation::Execute() {
  RunInFrame([this] { Invoke(); });
}

// After this, IsEnabled answers false until a new condition is set.
void TzvOperation::SupporterDeleting(TzvEventObject* supporter) {
  // The condition's subscriptions go with it; only the pointer is left to clear.
  if (supporter == fCondition) fCondition = nullptr;
}

TzvOperation* TzvOperations::FindByTag(TzvTag tag) const {
  // Null entries are skipped, and with duplicate tags the operation added first wins.
  for (TzvOperation* o : *this)
    if (o && o->HasTag(tag)) return o;
  return nullptr;
}

TzvOperation* TzvOperations::FindByName(const std::string& name) const {
  for (TzvOperation* o : *this)
    if (o && o->HasName(name)) return o;
  return nullptr;
}

// ---------------------------------------------------------------- component

namespace {

// Only these four kinds take the click handler at binding; speed buttons receive it at the first
// Refresh, and Other controls never do.
bool HookedAtBinding(TzvControlKind kind) {
  return kind == TzvControlKind::MenuItem || kind == TzvControlKind::ToolButton ||
         kind == TzvControlKind::PushButton || kind == TzvControlKind::CheckBox;
}

}  // namespace

TzvOperationComponent::TzvOperationComponent(TzvOperation* operation, TzvDisplayMode mode)
    : fOperation(operation), fMode(mode) {
  // With a null operation the component subscribes to nothing, and Refresh shows false on every
  // control.
  if (!fOperation) return;
  fOperation->Connect(this, &TzvOperationComponent::OnOperationChanged, TzvOperation::SignalOperationChanged);
  fOperation->WatchDeletion(this);
}

// The flag is cleared first, so a Click still running on the stack skips its ComputeExecuted
// signal once this object is gone.
TzvOperationComponent::~TzvOperationComponent() {
  *fAlive = false;
  // Only controls still holding this component's handler are cleared; a control that another party
  // has rehooked since keeps that handler.
  const TzvClickHandler own = OwnHandler();
  for (const TzvControlWatch& watch : fControls)
    if (TzvControl* control = watch.Get(); control && control->ClickHandler() == own)
      control->SetClickHandler({});
  // Subscriptions on the operation go with this object (base destructor).
}

bool TzvOperationComponent::Binds(const TzvControl* control) const {
  if (!control) return false;
  for (const TzvControlWatch& watch : fControls)
    if (watch.Get() == control) return true;
  return false;
}

void TzvOperationComponent::Hook(TzvControl& control) {
  // The first positive help context met becomes the component's, unless one is set already, and it
  // is then pushed to every hooked control: controls with 0, then 42, then 7 all end up with 42.
  if (fHelpContext <= 0 && control.HelpContext() > 0) fHelpContext = control.HelpContext();
  const TzvClickHandler own = OwnHandler();
  const TzvClickHandler previous = control.ClickHandler();
  // The first foreign handler is recorded once; a control that already holds this component's own
  // handler does not count.
  if (!fPreviousTaken && !(previous == own)) {
    fPrevious = previous;
    fPreviousTaken = true;
  }
  control.SetClickHandler(own);
  if (fHelpContext > 0) control.SetHelpContext(fHelpContext);
}

void TzvOperationComponent::AddControl(TzvControl* control) {
  if (!control) return;
  fControls.push_back(control->Watch());
  if (HookedAtBinding(control->Kind())) {
    Hook(*control);
  } else if (!fPreviousTaken) {
    fPrevious = {};
    fPreviousTaken = true;
  }
}

void TzvOperationComponent::Apply(TzvControl& control, bool value) {
  const TzvControlKind kind = control.Kind();
  switch (fMode) {
    case TzvDisplayMode::Enable:
      control.SetEnabled(value);
      break;
    case TzvDisplayMode::Show:
      control.SetVisible(value);
      break;
    case TzvDisplayMode::Tick:
    case TzvDisplayMode::Untick:
      // Tick and Untick leave Other controls and push buttons alone; Untick writes the inverse, so
      // an enabled operation unticks the control.
      if (kind != TzvControlKind::Other && kind != TzvControlKind::PushButton)
        control.SetChecked(fMode == TzvDisplayMode::Tick ? value : !value);
      break;
    case TzvDisplayMode::Colour:
      // Colour touches only push and speed buttons: red while the operation is enabled, black
      // otherwise.
      if (kind == TzvControlKind::PushButton || kind == TzvControlKind::SpeedButton)
        control.SetFontColour(value ? TzvControl::ColourRed : TzvControl::ColourBlack);
      break;
  }
}

void TzvOperationComponent::Refresh() {
  // The value is false once the operation is gone, or when its condition is missing or false.
  const bool value = fOperation && fOperation->IsEnabled();
  const TzvClickHandler own = OwnHandler();
  for (const TzvControlWatch& watch : fControls) {
    TzvControl* control = watch.Get();
    // Destroyed controls are skipped, and Other controls get only the display change, never the
    // handler.
    if (!control || control->Kind() == TzvControlKind::Other) {
      if (control) Apply(*control, value);
      continue;
    }
    // A check box loses its handler while its tick changes, so the change is no click.
    if (control->Kind() == TzvControlKind::CheckBox) control->SetClickHandler({});
    Apply(*control, value);
    // Each live control that is not Other gets the handler back, which hooks speed buttons and
    // undoes any handler put there in the meantime.
    control->SetClickHandler(own);
  }
  Emit(SignalComponentRefreshed, TzvArguments::Of(this));
}

void TzvOperationComponent::Click() {
  // The operation may close the window that owns this component (and its controls): keep
  // only a liveness flag across the call.
  const std::shared_ptr<bool> alive = fAlive;
  TzvOperation* operation = fOperation;
  RunInFrame([&] {
    if (operation) operation->Execute();
    if (*alive) Emit(SignalComponentExecuted, TzvArguments::Of(this));
  });
}

void TzvOperationComponent::SupporterDeleting(TzvEventObject* supporter) {
  // Once the operation is gone, Refresh shows false and Click only emits.
  if (supporter == fOperation) fOperation = nullptr;
}

TzvOperationComponent* TzvOperationComponents::FindByName(const std::string& name) const {
  for (TzvOperationComponent* c : *this)
    if (c && c->Operation() && c->Operation()->HasName(name)) return c;
  return nullptr;
}

TzvOperationComponent* TzvOperationComponents::FindByControl(const TzvControl* control) const {
  for (TzvOperationComponent* c : *this)
    if (c && c->Binds(control)) return c;
  return nullptr;
}

void TzvOperationComponents::RefreshAll() {
  // A refresh may change the list (an operation's signal rebuilding a panel): walk a copy and
  // skip components that have gone meanwhile.
  const std::vector<TzvObject*> items = Items();
  for (TzvObject* item : items)
    if (Contains(item)) static_cast<TzvOperationComponent*>(item)->Refresh();
}

// ---------------------------------------------------------------- operations manager

TzvOperationsManager::TzvOperationsManager() = default;

TzvOperationsManager::~TzvOperationsManager() { Clear(); }

TzvCondition* TzvOperationsManager::AddCondition(std::unique_ptr<TzvCondition> condition) {
  // The list takes the raw pointer; Clear frees it.
  TzvCondition* c = condition.release();
  fConditions.Add(c);
  return c;
}

TzvOperation* TzvOperationsManager::AddOperation(std::unique_ptr<TzvOperation> operation) {
  TzvOperation* o = operation.release();
  fOperations.Add(o);
  return o;
}

TzvOperationComponent* TzvOperationsManager::AddComponent(std::unique_ptr<TzvOperationComponent> component) {
  TzvOperationComponent* c = component.release();
  fComponents.Add(c);
  return c;
}

void TzvOperationsManager::Clear() {
  // Components go first, then operations, then the conditions those operations watch.
  fComponents.FreeAll();
  fOperations.FreeAll();
  fConditions.FreeAll();
}

void TzvOperationsManager::RefreshAll() {
  // The signal comes only after every component has refreshed.
  fComponents.RefreshAll();
  Emit(SignalOperationsRefreshed, TzvArguments::Of(this));
}

TzvOperationComponent* TzvOperationsManager::FindComponentByControl(const TzvControl* control) const {
  return fComponents.FindByControl(control);
}

TzvOperationComponent* TzvOperationsManager::FindComponentByName(const std::string& name) const {
  return fComponents.FindByName(name);
}

TzvOperationComponent* TzvOperationsManager::AddCommand(TzvTag tag, const std::string& name,
                                                        TzvDisplayMode mode, TzvOperation::Action action,
                                                        TzvCondition::Test test, TzvControl* control1,
                                                        TzvControl* control2) {
  // Each call creates its own condition with a null tag and the same fixed name, so FindByName on
  // the conditions returns the condition of the first command added.
  TzvCondition* condition =
      AddCondition(std::make_unique<TzvCondition>(nullptr, test, "Canacmdname", "Canacmdname"));
  TzvOperation* operation = AddOperation(std::make_unique<TzvOperation>(tag, condition, action, name, name));
  TzvOperationComponent* component = AddComponent(std::make_unique<TzvOperationComponent>(operation, mode));
  // control2 is bound first, so its help context and its previous handler take precedence over
  // control1's.
  if (control2) component->AddControl(control2);
  if (control1) component->AddControl(control1);
  return component;
}

// ---------------------------------------------------------------- operations object

TzvOperationsObject::TzvOperationsObject() = default;

TzvOperationsObject::~TzvOperationsObject() { FreeLists(); }

void TzvOperationsObject::FreeLists() {
  // Operations are freed before the conditions they watch.
  fOperations.FreeAll();
  fConditions.FreeAll();
}

void TzvOperationsObject::Rebuild() {
  FreeLists();
  // Conditions are created first because AddOperation and AddCompound resolve tags against the
  // list as it stands.
  CreateConditions();
  CreateOperations();
  Emit(SignalRebuilt, TzvArguments::Of(this));
}

void TzvOperationsObject::NotifyConditionsChanged() { Emit(SignalConditionsChanged, TzvArguments::Of(this)); }

TzvCondition* TzvOperationsObject::AddCondition(TzvTag tag, TzvCondition::Test test, std::string description,
                                                std::string name) {
  auto* c = new TzvCondition(tag, test, std::move(description), std::move(name));
  fConditions.Add(c);
  return c;
}

TzvCompoundCondition* TzvOperationsObject::AddCompound(TzvTag tag, TzvCompoundCondition::Mode mode,
                                                       std::string description, std::string name,
                                                       std::initializer_list<TzvTag> parts) {
  auto* c = new TzvCompoundCondition(tag, mode, std::move(description), std::move(name));
  // A part must be declared before the compound; an unknown tag finds no condition, and
  // AddCondition ignores the null.
  for (TzvTag part : parts) c->AddCondition(fConditions.FindByTag(part));
  fConditions.Add(c);
  return c;
}

TzvOperation* TzvOperationsObject::AddOperation(TzvTag tag, TzvTag condition, TzvOperation::Action action,
                                                std::string caption, std::string name) {
  // An unknown condition tag gives the operation no condition, so it is never enabled.
  auto* o = new TzvOperation(tag, fConditions.FindByTag(condition), action, std::move(caption), std::move(name));
  fOperations.Add(o);
  return o;
}

// ---------------------------------------------------------------- shared frames

void TzvCADComponentFrame::BuildInto(TzvOperationsManager& manager, TzvOperationsObject* design) {
  // The previous target is saved so that a nested BuildInto into another manager restores the
  // outer one.
  TzvOperationsManager* previous = fServed;
  TzvOperationsObject* previousDesign = fServedDesign;
  fServed = &manager;
  fServedDesign = design;
  try {
    CreateConditions();
    CreateOperations();
    CreateBindings();
  } catch (...) {
    fServed = previous;
    fServedDesign = previousDesign;
    throw;
  }
  fServed = previous;
  fServedDesign = previousDesign;
}

TzvOperationComponent* TzvCADComponentFrame::Bind(TzvTag operation, TzvDisplayMode mode,
                                                  std::initializer_list<TzvControl*> controls) {
  // Outside BuildInto nothing is bound.
  if (!fServed) return nullptr;
  TzvOperation* o = fServed->Operations().FindByTag(operation);
  // When both have the tag, the manager's operation wins.
  if (!o && fServedDesign) o = fServedDesign->FindOperation(operation);
  if (!o) return nullptr;
  // The served manager owns the component; null controls in the list are ignored by AddControl.
  TzvOperationComponent* component = fServed->AddComponent(std::make_unique<TzvOperationComponent>(o, mode));
  for (TzvControl* control : controls) component->AddControl(control);
  return component;
}
