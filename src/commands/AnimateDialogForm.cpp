/*
 * Builds the animation bar's model: every button and the progress bar report changes through
 * Changed, and the timer comes from the platform event loop.
 */
#include "commands/AnimateDialogForm.h"

#include "platform/TzvPlatform.h"

TzvAnimateDialogForm::TzvAnimateDialogForm() : TzvFormModel({}), fTimer(TzvPlatform::EventLoop().NewTimer()) {
  for (TzvDialogButton* b : {&ForwardToolButton, &PauseToolButton, &StopToolButton, &ReverseToolButton,
                             &StepForwardToolButton, &StepBackwardToolButton, &DebugToolButton, &GradeZoneEndToolButton,
                             &CloseButton})
    b->OnChanged = [this] { Changed(); };
  ProgressBar1.OnChanged = [this] { Changed(); };
  fTimer->SetInterval(kTimerInterval);
  fTimer->SetEnabled(false);
  // The flag starts true, so the setter runs and hides both step bar buttons.
  SetStepToolBarVisible(false);
}

void TzvAnimateDialogForm::SetStepToolBarVisible(bool on) {
  fStepToolBarVisible = on;
  DebugToolButton.SetVisible(on);
  GradeZoneEndToolButton.SetVisible(on);
}
