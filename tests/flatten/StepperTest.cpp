// The stepper: steps rebuilt from the state after every execution, flags, run limits, and the
// stepper window's logic over a recording view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flatten/ZelStepper.h"

namespace {

// A countdown: while work is left, one step "take k" that takes one unit of work.
struct Countdown {
  explicit Countdown(int work) : left(work) {}
  int left;
  std::vector<std::string> log;
  // Adds at most one step, captioned with the work left: with left = 3 it adds "take 3". Executing
  // it logs the caption and decrements left, so the next rebuild offers "take 2", and the step
  // list ends when left reaches 0.
  void Build(TzvSTPManager& m) {
    if (left > 0) m.AddStep("take " + std::to_string(left), [this](TzvSTPStep& s) {
      log.push_back(s.Caption());
      --left;
    });
  }
};

TEST(StepperTest, RunAllExecutesUntilTheBuilderHasNoStepLeft) {
  Countdown work(3);
  TzvSTPManager stepper([&work](TzvSTPManager& m) { work.Build(m); });
  int notified = 0;
  stepper.Changed = [&notified](TzvSTPManager&) { ++notified; };
  // Rebuild must run before RunAll; without it there is no current step.
  stepper.Rebuild();
  ASSERT_TRUE(stepper.HasCurrent());
  stepper.RunAll();
  EXPECT_EQ(work.log, (std::vector<std::string>{"take 3", "take 2", "take 1"}));
  EXPECT_EQ(stepper.Executed(), 3);
  EXPECT_FALSE(stepper.CanExecute());
  EXPECT_EQ(notified, 4);  // after every step (flag 1 is on initially) and once at the end
}

TEST(StepperTest, WithoutTheNotifyFlagOnlyTheEndNotifies) {
  Countdown work(3);
  TzvSTPManager stepper([&work](TzvSTPManager& m) { work.Build(m); });
  int notified = 0;
  stepper.Changed = [&notified](TzvSTPManager&) { ++notified; };
  // The notify flag is cleared before running, so the per-step notifications are skipped.
  stepper.SetFlag(TzvSTPManager::kFlagNotify, false);
  stepper.Rebuild();
  stepper.RunAll();
  EXPECT_EQ(stepper.Executed(), 3);
  EXPECT_EQ(notified, 1);
}

TEST(StepperTest, StopFlagEndsARunAfterTheCurrentStepAndIsCleared) {
  Countdown work(5);
  TzvSTPManager stepper([&work](TzvSTPManager& m) { work.Build(m); });
  // Changed fires after each step. Starting from 5, left is 3 after two steps, so the run stops
  // there.
  stepper.Changed = [&work](TzvSTPManager& m) {
    if (work.left == 3) m.SetFlag(TzvSTPManager::kFlagStop, true);
  };
  stepper.Rebuild();
  stepper.RunAll();
  EXPECT_EQ(stepper.Executed(), 2);
  EXPECT_FALSE(stepper.HasFlag(TzvSTPManager::kFlagStop));
}

TEST(StepperTest, RunToStopsWhenNMinusOneStepsAreDone) {
  Countdown work(10);
  TzvSTPManager stepper([&work](TzvSTPManager& m) { work.Build(m); });
  stepper.Rebuild();
  // RunTo(n) stops after n - 1 steps. One more step leaves 10 - 4 = 6 and the caption "take 6".
  stepper.RunTo(4);
  EXPECT_EQ(stepper.Executed(), 3);
  stepper.StepOnce();
  EXPECT_EQ(stepper.Executed(), 4);
  EXPECT_EQ(work.left, 6);
  EXPECT_EQ(stepper.Current()->Caption(), "take 6");
}

TEST(StepperTest, ExecuteAnswersWhatAfterExecuteSays) {
  TzvSTPManager stepper;
  int runs = 0;
  // The third argument is the tag.
  TzvSTPStep* step = stepper.AddStep("a", [&runs](TzvSTPStep&) { ++runs; }, 7);
  EXPECT_EQ(step->Tag(), 7);
  EXPECT_EQ(step->Manager(), &stepper);
  EXPECT_TRUE(step->Execute());
  // The step still runs, but Execute now returns AfterExecute's result.
  step->AfterExecute = [](TzvSTPStep&) { return false; };
  EXPECT_FALSE(step->Execute());
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(stepper.CurrentOrFirst(), step);
  stepper.FreeSteps();
  // With the steps freed there is no current step. Executing steps directly above never added to
  // Executed.
  EXPECT_FALSE(stepper.ExecuteCurrent());
  EXPECT_EQ(stepper.Executed(), 0);
}

class RecordingView : public TzvSTPView {
 public:
  void ShowSteps(const std::vector<std::string>& c) override { captions = c; }
  void SelectStep(int i) override { selected = i; }
  void ShowExecutedCount(int32_t n) override { executed = n; }
  void EnableExecute(bool on) override { enabled = on; }
  void Redraw() override { ++redraws; }
  void ZoomExtents() override { ++zooms; }
  // Records the offered value and replaces it with answer. Any answer of 0 or less reads as a
  // cancel.
  bool AskInteger(int32_t& value) override {
    asked = value;
    value = answer;
    return answer > 0;
  }
  std::vector<std::string> captions;
  // The -2 and -1 sentinels show whether the window ever called the view.
  int selected = -2, redraws = 0, zooms = 0;
  int32_t executed = -1, asked = -1, answer = 0;
  bool enabled = true;
};

TEST(StepperWindowTest, WithoutStepSourceShowsNoStepsAndDisabledButtons) {
  RecordingView view;
  TzvSTPGUIManager window(&view);
  window.FormShow();
  EXPECT_TRUE(view.captions.empty());
  EXPECT_EQ(view.executed, 0);
  EXPECT_FALSE(view.enabled);
  // With no builder, the view gets an empty caption list and the selection -1.
  EXPECT_EQ(view.selected, -1);
  EXPECT_GE(view.zooms, 1);
}

TEST(StepperWindowTest, ButtonsAndGoToStepDriveTheStepper) {
  RecordingView view;
  TzvSTPGUIManager window(&view);
  Countdown work(6);
  window.Stepper().SetBuilder([&work](TzvSTPManager& m) { work.Build(m); });
  window.FormShow();
  EXPECT_TRUE(view.enabled);
  EXPECT_EQ(view.captions, (std::vector<std::string>{"take 6"}));
  EXPECT_EQ(view.selected, 0);

  window.StepButtonClick();
  EXPECT_EQ(view.executed, 1);
  view.answer = 4;
  // The dialog offers 1, the current executed count. The answer 4 runs to 3 executed, matching
  // RunTo's n - 1 rule.
  window.GoToStepClick();
  EXPECT_EQ(view.asked, 1);  // offered the executed count first
  EXPECT_EQ(view.executed, 3);
  window.DrawCheckBoxClick(false);
  EXPECT_FALSE(window.Stepper().HasFlag(TzvSTPManager::kFlagNotify));
  // Runs to the end of the work, 6 steps, after which nothing is left to execute and the buttons
  // are disabled.
  window.ExecuteButtonClick();
  EXPECT_EQ(view.executed, 6);
  EXPECT_FALSE(view.enabled);
}

}  // namespace
