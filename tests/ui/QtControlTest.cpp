// The Qt controls under an operation component: the condition shows on the QAction or button
// in each display mode, a click runs the operation only through the component, and a control
// whose widget is gone neither crashes nor calls its handler.
#include "QtTestApplication.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <memory>

#include "commands/ZelOperations.h"
#include "ui/QtControl.h"

namespace {

constexpr TzvIdentityTag TagCanTest{};
constexpr TzvIdentityTag TagTest{};

struct Fixture {
  bool state = true;
  int runs = 0;
  bool Test() { return state; }
  void Run(TzvOperation*) { ++runs; }
  TzvOperationsManager manager;
  TzvOperation* operation = nullptr;
  Fixture() {
    TzvCondition* condition = manager.AddCondition(
        std::make_unique<TzvCondition>(&TagCanTest, TzvCondition::Test::Method(this, &Fixture::Test), "Test.", "CanTest"));
    operation = manager.AddOperation(std::make_unique<TzvOperation>(
        &TagTest, condition, TzvOperation::Action::Method(this, &Fixture::Run), "Test", "Test"));
  }
  TzvOperationComponent* Component(TzvDisplayMode mode) {
    return manager.AddComponent(std::make_unique<TzvOperationComponent>(operation, mode));
  }
};

}  // namespace

TEST(QtControl, DisplayModesShowTheConditionOnAnAction) {
  TestApplication();
  struct Case {
    TzvDisplayMode mode;
    bool enabled, visible, checked;  // with the condition false
  };
  // A hidden QAction cannot be triggered, so Qt reports it disabled too.
  for (Case c : {Case{TzvDisplayMode::Enable, false, true, false}, Case{TzvDisplayMode::Show, false, false, false},
                 Case{TzvDisplayMode::Tick, true, true, false}, Case{TzvDisplayMode::Untick, true, true, true}}) {
    Fixture f;
    QAction action("Unfold All");
    TzvQtControl control(&action, TzvControlKind::MenuItem);
    TzvOperationComponent* component = f.Component(c.mode);
    component->AddControl(&control);
    f.state = false;
    component->Refresh();
    EXPECT_EQ(action.isEnabled(), c.enabled) << int(c.mode);
    EXPECT_EQ(action.isVisible(), c.visible) << int(c.mode);
    EXPECT_EQ(action.isChecked(), c.checked) << int(c.mode);
  }
}

TEST(QtControl, AClickRunsTheOperationOnceAndAGoneWidgetIsSafe) {
  TestApplication();
  Fixture f;
  auto button = std::make_unique<QPushButton>("Run");
  auto control = std::make_unique<TzvQtControl>(button.get(), TzvControlKind::PushButton);
  TzvOperationComponent* component = f.Component(TzvDisplayMode::Enable);
  component->AddControl(control.get());
  component->Refresh();
  button->click();
  EXPECT_EQ(f.runs, 1);
  f.state = false;
  component->Refresh();
  EXPECT_FALSE(button->isEnabled());

  button.reset();  // the window went first
  EXPECT_FALSE(control->Enabled());
  EXPECT_FALSE(control->Visible());
  control->SetEnabled(true);
  control->SetChecked(true);
  component->Refresh();
  EXPECT_EQ(f.runs, 1);
}

TEST(QtControl, ShowingTheTickNeverClicks) {
  TestApplication();
  Fixture f;
  QCheckBox box("Draw Border");
  TzvQtControl control(&box, TzvControlKind::CheckBox);
  TzvOperationComponent* component = f.Component(TzvDisplayMode::Tick);
  component->AddControl(&control);
  component->Refresh();
  EXPECT_TRUE(box.isChecked());
  f.state = false;
  component->Refresh();
  EXPECT_FALSE(box.isChecked());
  EXPECT_EQ(f.runs, 0);
}
