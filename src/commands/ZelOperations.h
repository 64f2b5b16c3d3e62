#pragma once
// Operations and their bindings to controls.
//
//   TzvOperation            a named action ("UnfoldAll") enabled by a condition
//   TzvOperationComponent   binds one operation to menu items and buttons (TzvControl): shows
//                           the condition's state in one display mode, routes clicks to it
//   TzvOperationsManager    owns the conditions, operations and components of a drawing panel
//                           or window (cleared and rebuilt together)
//   TzvOperationsObject     owns the conditions and operations a design manager declares
//   TzvCADComponentFrame    a tool bar frame shared by every window of one kind: builds its
//                           operations and bindings into the panel it currently serves
//
// Lifetimes: components reach controls through watches and operations and conditions through
// deletion watches, and take their click handler off every live control when they go, so
// windows may destroy controls, managers and design managers in any order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/ZelConditions.h"
#include "platform/TzvControl.h"

class TzvOperation : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalOperationChanged{"OperationChanged"};
  using Action = TzvBound<void(TzvOperation* operation)>;

  TzvOperation(TzvTag tag, TzvCondition* condition, Action action, std::string caption,
               std::string name);
  ~TzvOperation() override;

  TzvTag Tag() const { return fTag; }
  bool HasTag(TzvTag tag) const { return fTag == tag; }
  const std::string& Name() const { return GetName(); }
  /// Exact, case-sensitive comparison.
  bool HasName(const std::string& name) const { return GetName() == name; }
  const std::string& Caption() const { return fCaption; }
  void SetCaption(std::string caption) { fCaption = std::move(caption); }
  TzvCondition* Condition() const { return fCondition; }
  /// Listens to the new condition's changes instead of the old one's.
  void SetCondition(TzvCondition* condition);
  /// A condition is set and it evaluates true.
  bool IsEnabled() const { return fCondition && fCondition->Evaluate(); }
  /// Calls the action with this operation.
  void Invoke();
  /// Invoke inside a processing frame: what the action changes is announced once, after it.
  void Execute();
  void SupporterDeleting(TzvEventObject* supporter) override;

 private:
  void OnConditionChanged() { Emit(SignalOperationChanged, TzvArguments::Of(this)); }
  TzvTag fTag;
  std::string fCaption;
  Action fAction;
  TzvCondition* fCondition = nullptr;
};

class TzvOperations : public TzvCollectionOf<TzvOperation> {
 public:
  TzvOperation* Item(int index) const { return At(index); }
  TzvOperation* FindByTag(TzvTag tag) const;
  TzvOperation* FindByName(const std::string& name) const;
};

/// How a component shows the state V (= the operation is enabled) on its controls.
enum class TzvDisplayMode : std::int32_t {
  Enable = 0,  ///< enabled when V
  Show = 1,    ///< visible when V
  Tick = 2,    ///< menu items and check boxes ticked, tool and speed buttons down when V
  Untick = 3,  ///< the same with not V
  Colour = 4   ///< push and speed buttons: red font when V, black otherwise
};

class TzvOperationComponent : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalComponentRefreshed{"ComponentRefreshed"};
  static constexpr TzvSignalTag SignalComponentExecuted{"ComponentExecuted"};

  TzvOperationComponent(TzvOperation* operation, TzvDisplayMode mode);
  /// Takes its click handler off every control that still has it.
  ~TzvOperationComponent() override;

  TzvOperation* Operation() const { return fOperation; }
  TzvDisplayMode Mode() const { return fMode; }
  int HelpContext() const { return fHelpContext; }
  void SetHelpContext(int context) { fHelpContext = context; }
  /// The first handler another party had installed on a bound control (kept, never called).
  TzvClickHandler PreviousHandler() const { return fPrevious; }
  int ControlCount() const { return static_cast<int>(fControls.size()); }
  /// The control at index; none once it was destroyed.
  TzvControl* Control(int index) const { return fControls.at(static_cast<std::size_t>(index)).Get(); }
  bool Binds(const TzvControl* control) const;

  /// Binds a control: menu items, tool buttons, push buttons and check boxes get the click
  /// handler now and share the first positive help context; speed buttons at the first
  /// refresh; other controls are only shown.
  void AddControl(TzvControl* control);
  /// Shows the operation's state on every live control and (re)installs the click handler.
  void Refresh();
  /// The controls' click handler: executes the operation, then emits ComponentExecuted. The
  /// condition is not asked again (a disabled control cannot be clicked).
  void Click();
  void SupporterDeleting(TzvEventObject* supporter) override;

 private:
  TzvClickHandler OwnHandler() { return TzvClickHandler::Method(this, &TzvOperationComponent::Click); }
  void Hook(TzvControl& control);
  void Apply(TzvControl& control, bool value);
  void OnOperationChanged() { Refresh(); }

  std::vector<TzvControlWatch> fControls;
  TzvClickHandler fPrevious;
  bool fPreviousTaken = false;
  TzvOperation* fOperation;
  TzvDisplayMode fMode;
  int fHelpContext = 0;
  std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

class TzvOperationComponents : public TzvCollectionOf<TzvOperationComponent> {
 public:
  TzvOperationComponent* Item(int index) const { return At(index); }
  /// The first component whose operation has that name.
  TzvOperationComponent* FindByName(const std::string& name) const;
  bool HasName(const std::string& name) const { return FindByName(name) != nullptr; }
  /// The first component that binds the control.
  TzvOperationComponent* FindByControl(const TzvControl* control) const;
  void RefreshAll();
};

/// Owner of the conditions, operations and components of one panel or window.
class TzvOperationsManager : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalOperationsRefreshed{"OperationsRefreshed"};

  TzvOperationsManager();
  ~TzvOperationsManager() override;

  TzvConditions& Conditions() { return fConditions; }
  TzvOperations& Operations() { return fOperations; }
  TzvOperationComponents& Components() { return fComponents; }
  /// Takes ownership and lists it; returns it.
  TzvCondition* AddCondition(std::unique_ptr<TzvCondition> condition);
  TzvOperation* AddOperation(std::unique_ptr<TzvOperation> operation);
  TzvOperationComponent* AddComponent(std::unique_ptr<TzvOperationComponent> component);

  /// Frees the components, then the operations, then the conditions.
  void Clear();
  /// Refreshes every component, then emits OperationsRefreshed.
  void RefreshAll();
  TzvOperationComponent* FindComponentByControl(const TzvControl* control) const;
  TzvOperationComponent* FindComponentByName(const std::string& name) const;

  /// A condition named "Canacmdname" with the test, an operation with Name as caption and
  /// name, and a component in `mode`; the control(s) bound when given (the second first).
  TzvOperationComponent* AddCommand(TzvTag tag, const std::string& name, TzvDisplayMode mode,
                                    TzvOperation::Action action, TzvCondition::Test test,
                                    TzvControl* control1 = nullptr, TzvControl* control2 = nullptr);

 private:
  TzvConditions fConditions;
  TzvOperations fOperations;
  TzvOperationComponents fComponents;
};

/// Owner of the conditions and operations an object declares (the design managers). The
/// declaring classes fill the lists in CreateConditions and CreateOperations, each calling
/// its base class first; Rebuild runs both. Construction does not call Rebuild (a constructor
/// cannot reach the hooks of a derived class): create through TzvOperationsObject::Make.
class TzvOperationsObject : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalRebuilt{"Rebuilt"};
  static constexpr TzvSignalTag SignalConditionsChanged{"ConditionsChanged"};

  TzvOperationsObject();
  ~TzvOperationsObject() override;

  /// Constructs a T and rebuilds its lists.
  template <class T, class... A>
  static std::unique_ptr<T> Make(A&&... arguments) {
    auto object = std::make_unique<T>(std::forward<A>(arguments)...);
    object->Rebuild();
    return object;
  }

  TzvConditions& Conditions() { return fConditions; }
  TzvOperations& Operations() { return fOperations; }
  TzvCondition* FindCondition(TzvTag tag) const { return fConditions.FindByTag(tag); }
  TzvOperation* FindOperation(TzvTag tag) const { return fOperations.FindByTag(tag); }
  TzvOperation* FindOperation(const std::string& name) const { return fOperations.FindByName(name); }
  /// Frees the operations and conditions, runs both hooks, emits Rebuilt.
  void Rebuild();
  /// Emits ConditionsChanged: the panels showing this object refresh their controls.
  void NotifyConditionsChanged();

 protected:
  virtual void CreateConditions() {}
  virtual void CreateOperations() {}
  /// Declaration helpers for the hooks.
  TzvCondition* AddCondition(TzvTag tag, TzvCondition::Test test, std::string description,
                             std::string name);
  TzvCompoundCondition* AddCompound(TzvTag tag, TzvCompoundCondition::Mode mode,
                                    std::string description, std::string name,
                                    std::initializer_list<TzvTag> parts);
  TzvOperation* AddOperation(TzvTag tag, TzvTag condition, TzvOperation::Action action,
                             std::string caption, std::string name);

 private:
  void FreeLists();
  TzvConditions fConditions;
  TzvOperations fOperations;
};

/// A tool bar frame: one set of controls shared by every window of a kind. Its conditions,
/// operations and components live in the operations manager of the panel it serves, which
/// the frame's three hooks fill while BuildInto runs.
class TzvCADComponentFrame {
 public:
  TzvCADComponentFrame() = default;
  TzvCADComponentFrame(const TzvCADComponentFrame&) = delete;
  TzvCADComponentFrame& operator=(const TzvCADComponentFrame&) = delete;
  virtual ~TzvCADComponentFrame() = default;
  /// A weak reference that empties when the frame is destroyed (panels keep this).
  std::weak_ptr<TzvCADComponentFrame*> Watch() const { return fLife; }
  /// The operations manager being built into (none outside BuildInto).
  TzvOperationsManager* Served() const { return fServed; }
  /// The design-side object whose conditions and operations the bindings may use (the
  /// served panel's design manager); none outside BuildInto or without one.
  TzvOperationsObject* ServedDesign() const { return fServedDesign; }
  /// Runs the three hooks into `manager`, then restores the previous one.
  void BuildInto(TzvOperationsManager& manager, TzvOperationsObject* design);

 protected:
  virtual void CreateConditions() {}
  virtual void CreateOperations() {}
  virtual void CreateBindings() {}
  /// Binding helper: a component for the operation (looked up by tag in the served manager,
  /// then in the served design) with the controls; none when the operation is missing.
  TzvOperationComponent* Bind(TzvTag operation, TzvDisplayMode mode,
                              std::initializer_list<TzvControl*> controls);

 private:
  TzvOperationsManager* fServed = nullptr;
  TzvOperationsObject* fServedDesign = nullptr;
  std::shared_ptr<TzvCADComponentFrame*> fLife = std::make_shared<TzvCADComponentFrame*>(this);
};
