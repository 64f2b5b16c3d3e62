// The "Geometric Stepper" window over the core's stepper: empty without a step source, and
// stepping, executing and going to a step with a small source of the test's own.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

#include "QtTestApplication.h"
#include "platform/TzvScriptedPlatform.h"
#include "ui/DesignPanel.h"
#include "ui/StepperForm.h"
#include "views/ZelRecordingCanvas.h"

namespace {

QAction* MenuItem(QMainWindow& form, const char* name) { return form.findChild<QAction*>(name); }

std::vector<std::string> Items(QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

TEST(StepperForm, WithoutAStepSourceShowsNoStepsAndCannotExecute) {
  TestApplication();
  TzvScriptedPlatform platform;
  TzvStepperGUIForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Geometric Stepper");
  EXPECT_EQ(form.CountLabel()->text(), "0");
  EXPECT_FALSE(form.ExecuteButton()->isEnabled());
  EXPECT_FALSE(form.StepButton()->isEnabled());
  EXPECT_TRUE(form.DrawCheckBox()->isChecked());
  EXPECT_EQ(form.StepsListBox()->count(), 0);
  QStringList menus;
  for (QAction* a : form.menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&View", "&Steps"}));
  for (const char* item : {"Close1", "ZoomExtents1", "N3DView1", "XYView1", "XZView1", "YZView1", "GoToStep1"})
    EXPECT_NE(MenuItem(form, item), nullptr) << item;
}

// A walk of `length` unit steps along x; each state is a line from the origin to the walker.
struct Walk {
  explicit Walk(int length) : left(length) {}
  int left;
  int x = 0;
  void Build(TzvSTPManager& m) {
    if (left > 0) m.AddStep("to " + std::to_string(x + 1), [this](TzvSTPStep&) {
      ++x;
      --left;
    });
  }
};

TEST(StepperForm, StepsExecutesAndGoesToAStepOfItsSource) {
  TestApplication();
  TzvScriptedPlatform platform;
  Walk walk(5);
  TzvStepperGUIForm form;
  form.SetOnBuildSteps([&walk](TzvSTPManager& m) { walk.Build(m); });
  int draws = 0;
  form.SetOnDraw([&walk, &draws](TzvCADStream& s) {
    ++draws;
    s.Line(MakePoint(0, 0, 0), MakePoint(walk.x, 0, 0));
  });
  form.resize(500, 400);
  form.show();
  EXPECT_TRUE(form.ExecuteButton()->isEnabled());
  EXPECT_TRUE(form.StepButton()->isEnabled());
  EXPECT_EQ(Items(form.StepsListBox()), std::vector<std::string>{"to 1"});
  EXPECT_EQ(form.StepsListBox()->currentRow(), 0);

  form.StepButton()->click();
  EXPECT_EQ(walk.x, 1);
  EXPECT_EQ(form.CountLabel()->text(), "1");
  EXPECT_EQ(Items(form.StepsListBox()), std::vector<std::string>{"to 2"});

  // The panel draws the connected drawing.
  QImage image(200, 150, QImage::Format_RGB32);
  QPainter painter(&image);
  draws = 0;
  form.Panel()->PaintInto(painter, image.size());
  painter.end();
  EXPECT_GT(draws, 0);

  // "Go To Step" 3 runs while fewer than 3 - 1 steps were executed: one more step.
  platform.dialogs.inputs = {"3"};
  MenuItem(form, "GoToStep1")->trigger();
  ASSERT_FALSE(platform.dialogs.asked.empty());
  EXPECT_EQ(platform.dialogs.asked.back().caption, "Go To Step");
  EXPECT_EQ(walk.x, 2);
  EXPECT_EQ(form.CountLabel()->text(), "2");
  // A cancelled or bad answer changes nothing.
  MenuItem(form, "GoToStep1")->trigger();
  platform.dialogs.inputs = {"four"};
  MenuItem(form, "GoToStep1")->trigger();
  EXPECT_EQ(walk.x, 2);

  form.ExecuteButton()->click();
  EXPECT_EQ(walk.x, 5);
  EXPECT_EQ(form.CountLabel()->text(), "5");
  EXPECT_EQ(form.StepsListBox()->count(), 0);
  EXPECT_FALSE(form.ExecuteButton()->isEnabled());
  EXPECT_FALSE(form.StepButton()->isEnabled());
}

TEST(StepperForm, TheDrawBoxChoosesRedrawAfterEveryStep) {
  TestApplication();
  TzvScriptedPlatform platform;
  Walk walk(3);
  TzvStepperGUIForm form;
  form.SetOnBuildSteps([&walk](TzvSTPManager& m) { walk.Build(m); });
  int notified = 0;
  TzvSTPManager& stepper = form.Manager().Stepper();
  stepper.Changed = [&notified, window = stepper.Changed](TzvSTPManager& m) {
    ++notified;
    window(m);
  };
  form.show();
  form.DrawCheckBox()->setChecked(false);
  notified = 0;
  form.ExecuteButton()->click();
  EXPECT_EQ(notified, 1);  // only at the end
  EXPECT_EQ(walk.x, 3);
}

}  // namespace
