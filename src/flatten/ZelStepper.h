#pragma once
// The stepper: a step-by-step executor for debugging geometric algorithms. Its steps are rebuilt
// from the current state after every execution (the builder decides what comes next), so a
// stepper walks through an algorithm whose remaining work changes as it runs.
//
// The "Geometric Stepper" window drives a TzvSTPGUIManager; the window itself implements the
// small TzvSTPView interface (step list, buttons, executed count, drawing panel).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ZelObject.h"

class TzvSTPManager;

class TzvSTPStep : public TzvEventObject {
 public:
  using ActionFunction = std::function<void(TzvSTPStep&)>;
  using AfterFunction = std::function<bool(TzvSTPStep&)>;

  TzvSTPStep(TzvSTPManager* manager, std::string caption, ActionFunction action, int32_t tag = 0)
      : fManager(manager), fCaption(std::move(caption)), fAction(std::move(action)), fTag(tag) {}

  TzvSTPManager* Manager() const { return fManager; }
  const std::string& Caption() const { return fCaption; }
  int32_t Tag() const { return fTag; }
  // Called after the action; its answer becomes the answer of Execute.
  AfterFunction AfterExecute;

  void Run() {
    if (fAction) fAction(*this);
  }
  // Run, then AfterExecute when assigned (true without it).
  bool Execute() {
    Run();
    return AfterExecute ? AfterExecute(*this) : true;
  }

 private:
  TzvSTPManager* fManager;
  std::string fCaption;
  ActionFunction fAction;
  int32_t fTag;
};

class TzvSTPManager : public TzvEventObject {
 public:
  static constexpr int kFlagStop = 0;    // stop requested: RunAll and RunTo end after this step
  static constexpr int kFlagNotify = 1;  // notify (Changed) after every step, not only at the end

  // Fills the manager's steps (AddStep) from the current state.
  using BuilderFunction = std::function<void(TzvSTPManager&)>;

  explicit TzvSTPManager(BuilderFunction builder = {}) : fBuilder(std::move(builder)) {}
  ~TzvSTPManager() override;

  // Called after every rebuild that notifies (the window refreshes its list and buttons).
  std::function<void(TzvSTPManager&)> Changed;

  int StepCount() const { return static_cast<int>(fSteps.size()); }
  TzvSTPStep* Step(int i) const;  // null outside 0..StepCount()-1
  bool HasSteps() const { return !fSteps.empty(); }
  bool HasCurrent() const { return fCurrent != nullptr; }
  bool CanExecute() const { return HasCurrent(); }
  TzvSTPStep* Current() const { return fCurrent; }
  // The current step, else the first, else null.
  TzvSTPStep* CurrentOrFirst() const;
  void SetCurrent(TzvSTPStep* step) { fCurrent = step; }
  bool HasFlag(int bit) const { return bit >= 0 && bit < 8 && (fFlags >> bit) & 1u; }
  void SetFlag(int bit, bool on);
  int32_t Executed() const { return fExecuted; }
  void SetBuilder(BuilderFunction builder) { fBuilder = std::move(builder); }

  void BuildSteps();
  // Executes CurrentOrFirst and counts it; false when there is no step or the step answered false.
  bool ExecuteCurrent();
  // Frees the steps, builds them again and makes the first one current.
  void Rebuild();
  void FreeSteps();
  TzvSTPStep* AddStep(std::unique_ptr<TzvSTPStep> step);
  // Convenience: a new step of this manager.
  TzvSTPStep* AddStep(std::string caption, TzvSTPStep::ActionFunction action, int32_t tag = 0);
  void RebuildAndNotify();
  void StepOnce();
  // Executes steps until none is left or a stop is requested.
  void RunAll();
  // Like RunAll, but only while fewer than n - 1 steps have been executed.
  void RunTo(int32_t n);

 private:
  void RunWhile(const std::function<bool()>& more);

  std::vector<std::unique_ptr<TzvSTPStep>> fSteps;
  TzvSTPStep* fCurrent = nullptr;
  uint8_t fFlags = 1u << kFlagNotify;
  int32_t fExecuted = 0;
  BuilderFunction fBuilder;
};

// What the stepper window shows; implemented by the window (and by tests).
class TzvSTPView {
 public:
  virtual ~TzvSTPView() = default;
  virtual void ShowSteps(const std::vector<std::string>& captions) = 0;
  virtual void SelectStep(int index) = 0;  // -1: none
  virtual void ShowExecutedCount(int32_t count) = 0;
  virtual void EnableExecute(bool enabled) = 0;  // the "Execute" and "Step" buttons
  virtual void Redraw() = 0;
  virtual void ZoomExtents() = 0;
  // Asks for a whole number ("Go To Step"); false when the user cancelled.
  virtual bool AskInteger(int32_t& value) = 0;
};

// The logic of the "Geometric Stepper" window: its buttons, menu and refresh after each
// notification. The window owns it and forwards its handlers.
class TzvSTPGUIManager : public TzvEventObject {
 public:
  explicit TzvSTPGUIManager(TzvSTPView* view);
  ~TzvSTPGUIManager() override;

  TzvSTPManager& Stepper() { return *fStepper; }
  bool AutoZoom = false;

  void FormShow();            // rebuild and notify, redraw, zoom to extents
  void ExecuteButtonClick();  // RunAll
  void StepButtonClick();     // StepOnce
  void DrawCheckBoxClick(bool checked);  // redraw after every step when ticked
  void GoToStepClick();       // asks a number (the executed count first), then RunTo

 private:
  void Updated(TzvSTPManager& stepper);

  TzvSTPView* fView;
  std::unique_ptr<TzvSTPManager> fStepper;
};
