#include "commands/AnimateDialogForm.h"

#include "platform/TzvPlatform.h"

TzvAnimateDialogForm::TzvAnimateDialogForm() : fTimer(TzvPlatform::EventLoop().NewTimer()) {
  fTimer->SetInterval(kTimerInterval);
  fTimer->SetEnabled(false);
  SetStepToolBarVisible(false);
}

void TzvAnimateDialogForm::SetStepToolBarVisible(bool on) {
  fStepToolBarVisible = on;
  DebugToolButton.SetVisible(on);
  GradeZoneEndToolButton.SetVisible(on);
}
