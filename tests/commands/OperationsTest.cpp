/*
 * Tests of the operations layer. Conditions wrap a predicate and signal when it may have changed.
 * Operations are gated by a condition. Components push an operation's state onto bound controls in
 * one display mode and hook their clicks. Most tests use Switchable as the declaring object: Set
 * stores the flag and then signals CanRun, and the tests check that this signal alone reaches
 * every bound control. Managers own the conditions, operations and components, and RefreshAll
 * brings every control in line before the first check.
 */
#include <gtest/gtest.h>

#include <memory>

#include "commands/ZelOperations.h"
#include "platform/TzvScriptedPlatform.h"

namespace {

// The tags are empty values, so they differ only by address; the lookups below find a condition by
// &kNot and get null for &kRun.
constexpr TzvIdentityTag kCanRun{};
constexpr TzvIdentityTag kRun{};
constexpr TzvIdentityTag kA{};
constexpr TzvIdentityTag kB{};
constexpr TzvIdentityTag kAll{};
constexpr TzvIdentityTag kAny{};
constexpr TzvIdentityTag kNot{};

/// A declaring object with one switchable condition "CanRun" and the operation "Run".
class Switchable : public TzvOperationsObject {
 public:
  bool on = false;
  int runs = 0;
  bool CanRun() const { return on; }
  void Run(TzvOperation*) { ++runs; }
  void Set(bool value) {
    on = value;
    // The flag is stored before the signal, so controls that re-evaluate CanRun see the new value;
    // assigning `on` directly, as the frame test does, reaches controls only at the next refresh.
    FindCondition(&kCanRun)->NotifyChanged();
  }

 protected:
  void CreateConditions() override {
    AddCondition(&kCanRun, TzvCondition::Test::Method(this, &Switchable::CanRun), "Can run.", "CanRun");
  }
  // The operation refers to its gate by the tag kCanRun, the one registered in CreateConditions.
  void CreateOperations() override {
    AddOperation(&kRun, &kCanRun, TzvOperation::Action::Method(this, &Switchable::Run), "Run it.", "Run");
  }
};

TEST(Operations, ConditionChangeShowsOnEveryControlKindInEveryDisplayMode) {
  auto object = TzvOperationsObject::Make<Switchable>();
  TzvOperation* run = object->FindOperation(&kRun);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Caption(), "Run it.");

  // Five modes with six kinds each give 30 controls, one component per mode; the vector keeps the
  // nested-loop order, which both index walks below rely on.
  const TzvControlKind kinds[] = {TzvControlKind::MenuItem, TzvControlKind::ToolButton, TzvControlKind::PushButton,
                                  TzvControlKind::SpeedButton, TzvControlKind::CheckBox, TzvControlKind::Other};
  const TzvDisplayMode modes[] = {TzvDisplayMode::Enable, TzvDisplayMode::Show, TzvDisplayMode::Tick,
                                  TzvDisplayMode::Untick, TzvDisplayMode::Colour};
  TzvOperationsManager manager;
  std::vector<std::unique_ptr<TzvScriptedControl>> controls;
  for (TzvDisplayMode mode : modes) {
    auto* component = manager.AddComponent(std::make_unique<TzvOperationComponent>(run, mode));
    for (TzvControlKind kind : kinds) {
      controls.push_back(std::make_unique<TzvScriptedControl>(kind));
      component->AddControl(controls.back().get());
    }
  }
  // What each (mode, kind) shows for V; -1 where the mode leaves the control alone.
  auto expectState = [&](bool v) {
    SCOPED_TRACE(v ? "enabled" : "disabled");
    int i = 0;
    for (TzvDisplayMode mode : modes) {
      for (TzvControlKind kind : kinds) {
        const TzvScriptedControl& c = *controls[static_cast<std::size_t>(i++)];
        // Tick and Untick affect only tickable kinds. For example, in Tick mode with v true a
        // CheckBox is checked while a PushButton stays unchecked; only PushButton and SpeedButton
        // turn red.
        const bool tickable = kind != TzvControlKind::Other && kind != TzvControlKind::PushButton;
        const bool colourable = kind == TzvControlKind::PushButton || kind == TzvControlKind::SpeedButton;
        switch (mode) {
          case TzvDisplayMode::Enable: EXPECT_EQ(c.enabled, v); break;
          case TzvDisplayMode::Show: EXPECT_EQ(c.visible, v); break;
          case TzvDisplayMode::Tick: EXPECT_EQ(c.checked, tickable && v); break;
          case TzvDisplayMode::Untick: EXPECT_EQ(c.checked, tickable && !v); break;
          case TzvDisplayMode::Colour:
            EXPECT_EQ(c.fontColour, colourable && v ? TzvControl::ColourRed : TzvControl::ColourBlack);
            break;
        }
        // Modes other than Enable and Show must never disable or hide a control, whatever the
        // condition says.
        if (mode != TzvDisplayMode::Enable) {
          EXPECT_TRUE(c.enabled);
        }
        if (mode != TzvDisplayMode::Show) {
          EXPECT_TRUE(c.visible);
        }
      }
    }
  };
  // The condition starts false, so the refresh sets the initial state that the first check
  // expects.
  manager.RefreshAll();
  expectState(false);
  object->Set(true);  // the signal alone updates the controls
  expectState(true);
  object->Set(false);
  expectState(false);

  // Clicks: every hooked control runs the operation; "Other" controls are never hooked. In
  // Show/Tick/Untick/Colour a control stays clickable while the condition is false.
  int expectedRuns = 0;
  int i = 0;
  for (TzvDisplayMode mode : modes) {
    for (TzvControlKind kind : kinds) {
      TzvScriptedControl& c = *controls[static_cast<std::size_t>(i++)];
      c.Click();
      // The condition is false here, so the six Enable-mode controls are disabled and run nothing;
      // the other four modes with five hooked kinds each give 20 runs.
      if (kind != TzvControlKind::Other && mode != TzvDisplayMode::Enable) ++expectedRuns;
    }
  }
  EXPECT_EQ(object->runs, expectedRuns);
}

TEST(Operations, CompoundAndNegatedConditionsFollowTheirParts) {
  TzvOperationsManager manager;
  // With a true and b false, All is false and Any is true.
  bool a = true, b = false;
  struct Flags {
    bool* a;
    bool* b;
    bool A() const { return *a; }
    bool B() const { return *b; }
  } flags{&a, &b};
  TzvCondition* ca = manager.AddCondition(std::make_unique<TzvCondition>(&kA, TzvCondition::Test::Method(&flags, &Flags::A), "", "A"));
  TzvCondition* cb = manager.AddCondition(std::make_unique<TzvCondition>(&kB, TzvCondition::Test::Method(&flags, &Flags::B), "", "B"));
  auto all = std::make_unique<TzvCompoundCondition>(&kAll, TzvCompoundCondition::All, "", "All");
  auto any = std::make_unique<TzvCompoundCondition>(&kAny, TzvCompoundCondition::Any, "", "Any");
  EXPECT_TRUE(all->Evaluate());  // empty compounds are true
  EXPECT_TRUE(any->Evaluate());
  all->AddCondition(ca);
  all->AddCondition(cb);
  any->AddCondition(ca);
  any->AddCondition(cb);
  EXPECT_FALSE(all->Evaluate());
  EXPECT_TRUE(any->Evaluate());
  TzvCondition* allp = manager.AddCondition(std::move(all));
  manager.AddCondition(std::move(any));
  // The negation refers to the compound that the manager now owns, through the pointer returned by
  // AddCondition.
  TzvCondition* notAll = manager.AddCondition(std::make_unique<TzvNotCondition>(&kNot, allp, "", "NotAll"));
  EXPECT_EQ(manager.Conditions().FindByTag(&kNot), notAll);
  EXPECT_EQ(manager.Conditions().FindByTag(&kRun), nullptr);

  // A button in Untick mode bound through the negation: down exactly while "all" is false.
  TzvScriptedControl button(TzvControlKind::ToolButton);
  TzvOperation* op = manager.AddOperation(std::make_unique<TzvOperation>(&kRun, notAll, TzvOperation::Action{}, "", "Op"));
  // In Tick mode the button's checked state follows NotAll, which is true now because b makes All
  // false.
  manager.AddComponent(std::make_unique<TzvOperationComponent>(op, TzvDisplayMode::Tick))->AddControl(&button);
  manager.RefreshAll();
  EXPECT_TRUE(button.checked);
  b = true;
  // With b true, All becomes true and NotAll false; the button changes only because cb's signal
  // passes through both derived conditions.
  cb->NotifyChanged();  // through the compound and the negation to the button
  EXPECT_FALSE(button.checked);
}

TEST(Operations, HelpContextSpreadsFromTheFirstPositiveControlToLaterOnes) {
  auto object = TzvOperationsObject::Make<Switchable>();
  TzvOperation* run = object->FindOperation(&kRun);
  {
    // The first control with a non-zero help context (9) sets the component's context, which is
    // then copied to the zero-context control added after it.
    TzvOperationComponent component(run, TzvDisplayMode::Enable);
    TzvScriptedControl item(TzvControlKind::MenuItem, 9), button(TzvControlKind::ToolButton, 0);
    component.AddControl(&item);
    component.AddControl(&button);
    EXPECT_EQ(component.HelpContext(), 9);
    EXPECT_EQ(button.helpContext, 9);
  }
  {
    TzvOperationComponent component(run, TzvDisplayMode::Enable);
    // The zero-context control added before 12 keeps 0; only the control added later receives 12.
    TzvScriptedControl first(TzvControlKind::ToolButton, 0), second(TzvControlKind::CheckBox, 12),
        third(TzvControlKind::MenuItem, 0);
    component.AddControl(&first);
    component.AddControl(&second);
    component.AddControl(&third);
    EXPECT_EQ(component.HelpContext(), 12);
    EXPECT_EQ(first.helpContext, 0);
    EXPECT_EQ(third.helpContext, 12);
  }
}

TEST(Operations, ATickedCheckBoxChangesOnRefreshWithoutRunningTheOperation) {
  auto object = TzvOperationsObject::Make<Switchable>();
  TzvScriptedControl box(TzvControlKind::CheckBox);
  struct Previous {
    int calls = 0;
    void Clicked() { ++calls; }
  } previous;
  // Adding the box to the component replaces this handler and keeps it as PreviousHandler.
  box.SetClickHandler(TzvClickHandler::Method(&previous, &Previous::Clicked));
  TzvOperationComponent component(object->FindOperation(&kRun), TzvDisplayMode::Tick);
  component.AddControl(&box);
  EXPECT_TRUE(component.PreviousHandler() == TzvClickHandler::Method(&previous, &Previous::Clicked));
  // In Tick mode a refresh changes the checked state without running the operation or the previous
  // handler; only the click below runs the operation, once.
  object->Set(true);
  EXPECT_TRUE(box.checked);
  EXPECT_EQ(object->runs, 0);
  EXPECT_EQ(previous.calls, 0);  // kept, never called
  box.Click();
  EXPECT_EQ(object->runs, 1);
}

/// A frame with one button bound to the served design's "Run".
class Frame : public TzvCADComponentFrame {
 public:
  TzvScriptedControl button{TzvControlKind::ToolButton};

 protected:
  // The frame's one button is bound in Enable mode to whatever operation the served object
  // declares under kRun.
  void CreateBindings() override { Bind(&kRun, TzvDisplayMode::Enable, {&button}); }
};

TEST(Operations, ASharedFrameButtonRunsTheOperationOfThePanelThatRefreshedLast) {
  Frame frame;
  auto designA = TzvOperationsObject::Make<Switchable>();
  auto designB = TzvOperationsObject::Make<Switchable>();
  // The flags are set directly, without a signal; the RefreshAll calls below evaluate them.
  designA->on = designB->on = true;
  TzvOperationsManager panelA, panelB;
  frame.BuildInto(panelA, designA.get());
  frame.BuildInto(panelB, designB.get());
  // Building into two managers leaves the frame serving no object until one of them refreshes.
  EXPECT_EQ(frame.Served(), nullptr);

  // The button runs the operation of the manager that refreshed last: one click for A, then two
  // for B after B's refresh.
  panelA.RefreshAll();
  frame.button.Click();
  panelB.RefreshAll();  // window B became active
  frame.button.Click();
  frame.button.Click();
  EXPECT_EQ(designA->runs, 1);
  EXPECT_EQ(designB->runs, 2);
  EXPECT_EQ(panelB.FindComponentByControl(&frame.button), panelB.Components().Item(0));
  EXPECT_EQ(panelB.FindComponentByName("Run"), panelB.Components().Item(0));
}

TEST(Operations, AddCommandMakesConditionOperationAndComponentAndBindsTheSecondControlFirst) {
  TzvOperationsManager manager;
  TzvScriptedControl one(TzvControlKind::MenuItem), two(TzvControlKind::ToolButton);
  struct Target {
    bool can = true;
    int runs = 0;
    bool Can() const { return can; }
    void Run(TzvOperation*) { ++runs; }
  } target;
  // The returned component holds the controls in reverse order of the arguments, so two is control
  // 0 and one is control 1.
  TzvOperationComponent* c = manager.AddCommand(&kRun, "Go", TzvDisplayMode::Enable,
                                                TzvOperation::Action::Method(&target, &Target::Run),
                                                TzvCondition::Test::Method(&target, &Target::Can), &one, &two);
  EXPECT_EQ(c->Control(0), &two);
  EXPECT_EQ(c->Control(1), &one);
  EXPECT_EQ(manager.Conditions().Item(0)->Name(), "Canacmdname");
  EXPECT_EQ(c->Operation()->Caption(), "Go");
  manager.RefreshAll();
  one.Click();
  EXPECT_EQ(target.runs, 1);
  // Clear frees the components, and freeing one removes its handler from the control.
  manager.Clear();
  EXPECT_EQ(manager.Components().Count(), 0);
  EXPECT_FALSE(one.handler);  // the freed component took its handler off
}

}  // namespace
