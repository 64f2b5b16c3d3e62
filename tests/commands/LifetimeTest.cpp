// Windows destroy controls, panels, design managers and bindings in whatever order they close.
// None of these may reach another that has gone: every order is played, and after each step
// the survivors are used (clicked, refreshed, told of changes). Run under AddressSanitizer to
// see a stray access at once.
#include <algorithm>
#include <array>

#include "DesignFixture.h"

namespace {

// These are the four things a window can drop; kSteps counts them and sizes the permutation array.
enum Step { DropControls, DropManager, DropBindings, DropPanel, kSteps };

struct Scene {
  TzvScriptedPlatform platform;
  RecordingDisplayer displayer;
  TranscriptCapture transcript;
  CountingWindow window;
  // The frame is held by pointer so it can be destroyed before or after the panel.
  std::unique_ptr<TestFrame> frame = std::make_unique<TestFrame>();
  std::unique_ptr<TzvDesignCADPanel> panel = MakePanel(&window);

  Scene() {
    auto design = std::make_unique<Assemblytyp>();
    design->AddPart(std::make_unique<SquarePart>());
    panel->SetDesign(std::move(design));
    panel->SetDesignManager(TzvOperationsObject::Make<TzvSpecialDesignManager>());
    panel->SetFrame(frame.get());
    Manager()->StartSelection(0);
    Manager()->StartZoomWindow();  // a command with an action attached to the panel
  }

  // The manager is read through the panel, so this is null once either the panel or its manager is
  // gone.
  TzvSpecialDesignManager* Manager() const {
    return panel ? static_cast<TzvSpecialDesignManager*>(panel->DesignManager()) : nullptr;
  }

  void Do(Step step) {
    switch (step) {
      case DropControls: frame.reset(); break;
      case DropManager:
        // A null manager replaces the one the constructor gave the panel.
        if (panel) panel->SetDesignManager(nullptr);
        break;
      case DropBindings:
        // Clears the panel's operations, which the frame's controls reach through their bindings.
        if (panel) panel->Operations().Clear();
        break;
      case DropPanel: panel.reset(); break;
      default: break;
    }
  }

  // Uses whatever is left.
  void Exercise() {
    if (frame) {
      // Clicks every bound control, so each one goes through whatever handler it still has.
      for (TzvScriptedControl* c : {&frame->selectAll, &frame->unselectAll, &frame->deleteParts, &frame->snapPoint})
        c->Click();
    }
    if (panel) {
      // A refresh, a full click and a paint reach the panel's operations, its running command and
      // its drawing.
      panel->RefreshOperations();
      panel->MouseMove(MoveTo(20, 20));
      panel->MouseDown(LeftAt(20, 20));
      panel->MouseUp(LeftAt(20, 20));
      panel->CADSystem().Paint();
    }
    // Manager() is null after DropPanel or DropManager, which skips these notifications.
    if (TzvSpecialDesignManager* m = Manager()) {
      m->NotifyConditionsChanged();
      m->NotifyDesignChanged();
    }
  }
};

TEST(Lifetime, ControlsManagersBindingsAndPanelsGoInEveryOrder) {
  // The array starts sorted, so next_permutation visits all 4! = 24 orders before it returns
  // false.
  std::array<int, kSteps> order{DropControls, DropManager, DropBindings, DropPanel};
  int orders = 0;
  do {
    SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2] << order[3]);
    // Each order gets a fresh scene, exercised once before any step and again after each step.
    Scene scene;
    scene.Exercise();
    for (int step : order) {
      scene.Do(static_cast<Step>(step));
      scene.Exercise();
    }
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  // The count of 24 confirms that every permutation ran.
  EXPECT_EQ(orders, 24);
}

TEST(Lifetime, AComponentThatGoesTakesItsHandlerOffTheControlsThatStay) {
  Scene scene;
  TzvScriptedControl& button = scene.frame->selectAll;
  // The panel's bindings put a handler on the button; destroying the panel takes it off even
  // though the frame stays.
  ASSERT_TRUE(button.handler);
  scene.panel.reset();
  EXPECT_FALSE(button.handler);
  button.enabled = true;
  EXPECT_TRUE(button.Click());  // clicking does nothing, and touches nothing that has gone
}

TEST(Lifetime, ConditionsAndOperationsOutlivedByTheirListenersOrTheOtherWayRound) {
  // Each run drops the listened-to objects either before their listeners or after them.
  for (bool subFirst : {true, false}) {
    auto sub = std::make_unique<TzvCondition>(nullptr, TzvCondition::Test{}, "", "Sub");
    auto all = std::make_unique<TzvCompoundCondition>(nullptr, TzvCompoundCondition::All, "", "All");
    auto negated = std::make_unique<TzvNotCondition>(nullptr, sub.get(), "", "Not");
    all->AddCondition(sub.get());
    auto operation = std::make_unique<TzvOperation>(nullptr, all.get(), TzvOperation::Action{}, "", "Op");
    auto component = std::make_unique<TzvOperationComponent>(operation.get(), TzvDisplayMode::Tick);
    TzvScriptedControl box(TzvControlKind::CheckBox);
    component->AddControl(&box);
    if (subFirst) {
      sub.reset();
      EXPECT_EQ(all->Count(), 0);  // the compound dropped it
      // A compound of kind All with no members evaluates true.
      EXPECT_TRUE(all->Evaluate());
      EXPECT_FALSE(negated->Evaluate());
      all.reset();
      // Dropping the compound clears the operation's condition, and a refresh then leaves the box
      // unchecked.
      EXPECT_EQ(operation->Condition(), nullptr);
      component->Refresh();
      EXPECT_FALSE(box.checked);
      operation.reset();
      // The component's operation becomes null with it, so the click after the refresh reaches no
      // operation.
      EXPECT_EQ(component->Operation(), nullptr);
      component->Refresh();
      box.Click();
    } else {
      component.reset();
      operation.reset();
      negated.reset();
      all.reset();
      // With every listener gone, a change on sub has no one to tell.
      sub->NotifyChanged();
    }
  }
}

}  // namespace
