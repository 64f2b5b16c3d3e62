/*
 * Runs an algorithm step by step. The manager owns the steps, a builder callback refills them
 * after each execution, and fCurrent points at the step to run next. The GUI manager forwards the
 * window's clicks to its own stepper and refreshes the view through the stepper's Changed
 * callback.
 */
#include "flatten/ZelStepper.h"

TzvSTPManager::~TzvSTPManager() { FreeSteps(); }

TzvSTPStep* TzvSTPManager::Step(int i) const {
  // Returns a raw pointer owned by fSteps. It stays valid only until the next FreeSteps or
  // Rebuild.
  return i >= 0 && i < StepCount() ? fSteps[static_cast<size_t>(i)].get() : nullptr;
}

TzvSTPStep* TzvSTPManager::CurrentOrFirst() const {
  if (fCurrent) return fCurrent;
  return fSteps.empty() ? nullptr : fSteps.front().get();
}

void TzvSTPManager::SetFlag(int bit, bool on) {
  // Flags live in eight bits. Other bit numbers are ignored, just as HasFlag answers false for
  // them.
  if (bit < 0 || bit >= 8) return;
  const auto mask = static_cast<uint8_t>(1u << bit);
  fFlags = on ? static_cast<uint8_t>(fFlags | mask) : static_cast<uint8_t>(fFlags & ~mask);
}

void TzvSTPManager::BuildSteps() {
  if (fBuilder) fBuilder(*this);
}

bool TzvSTPManager::ExecuteCurrent() {
  TzvSTPStep* step = CurrentOrFirst();
  if (!step) return false;
  const bool ok = step->Execute();
  // A step is counted even when it answers false. RunWhile and StepOnce ignore that answer.
  ++fExecuted;
  return ok;
}

void TzvSTPManager::Rebuild() {
  FreeSteps();
  BuildSteps();
  // FreeSteps has cleared fCurrent, so a step the builder chose with SetCurrent stays current.
  // Otherwise the first step becomes current, or none when the builder added nothing, and that
  // ends RunWhile.
  SetCurrent(CurrentOrFirst());
}

void TzvSTPManager::FreeSteps() {
  fCurrent = nullptr;
  fSteps.clear();
}

TzvSTPStep* TzvSTPManager::AddStep(std::unique_ptr<TzvSTPStep> step) {
  fSteps.push_back(std::move(step));
  return fSteps.back().get();
}

TzvSTPStep* TzvSTPManager::AddStep(std::string caption, TzvSTPStep::ActionFunction action, int32_t tag) {
  return AddStep(std::make_unique<TzvSTPStep>(this, std::move(caption), std::move(action), tag));
}

void TzvSTPManager::RebuildAndNotify() {
  Rebuild();
  if (Changed) Changed(*this);
}

void TzvSTPManager::StepOnce() {
  ExecuteCurrent();
  RebuildAndNotify();
  SetFlag(kFlagStop, false);
}

void TzvSTPManager::RunWhile(const std::function<bool()>& more) {
  // The stop flag is checked before each step, so a step's action can set it to end the run after
  // itself.
  while (HasCurrent() && !HasFlag(kFlagStop) && more()) {
    ExecuteCurrent();
    if (HasFlag(kFlagNotify))
      RebuildAndNotify();
    else
      Rebuild();
  }
  // Notifies once more at the end even with kFlagNotify off. The stop flag is cleared so it cannot
  // block the next run.
  RebuildAndNotify();
  SetFlag(kFlagStop, false);
}

void TzvSTPManager::RunAll() {
  RunWhile([] { return true; });
}

void TzvSTPManager::RunTo(int32_t n) {
  // Runs until n - 1 steps have been executed in total: with 0 executed and n = 5, four steps run.
  RunWhile([this, n] { return fExecuted < n - 1; });
}

TzvSTPGUIManager::TzvSTPGUIManager(TzvSTPView* view)
    : fView(view), fStepper(std::make_unique<TzvSTPManager>()) {
  // The lambda captures this. That is valid because the GUI manager owns the stepper that holds
  // the callback.
  fStepper->Changed = [this](TzvSTPManager& stepper) { Updated(stepper); };
}

TzvSTPGUIManager::~TzvSTPGUIManager() = default;

void TzvSTPGUIManager::FormShow() {
  fStepper->RebuildAndNotify();
  fView->Redraw();
  fView->ZoomExtents();
}

void TzvSTPGUIManager::ExecuteButtonClick() { fStepper->RunAll(); }

void TzvSTPGUIManager::StepButtonClick() { fStepper->StepOnce(); }

void TzvSTPGUIManager::DrawCheckBoxClick(bool checked) {
  fStepper->SetFlag(TzvSTPManager::kFlagNotify, checked);
}

void TzvSTPGUIManager::GoToStepClick() {
  int32_t n = fStepper->Executed();
  // The prompt starts from the executed count. Cancelling runs nothing.
  if (fView->AskInteger(n)) fStepper->RunTo(n);
}

void TzvSTPGUIManager::Updated(TzvSTPManager& stepper) {
  std::vector<std::string> captions;
  int selected = -1;
  for (int i = 0; i < stepper.StepCount(); ++i) {
    captions.push_back(stepper.Step(i)->Caption());
    // Selected stays -1 when no step is current.
    if (stepper.Step(i) == stepper.Current()) selected = i;
  }
  fView->ShowSteps(captions);
  fView->SelectStep(selected);
  fView->ShowExecutedCount(stepper.Executed());
  fView->EnableExecute(stepper.CanExecute());
  fView->Redraw();
  if (AutoZoom) fView->ZoomExtents();
}
