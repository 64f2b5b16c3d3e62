#pragma once
// The animation's dialog bar, without a window: a borderless bar (client size 659 x 67) with the
// tool buttons "Forwards", "Pause", "Stop", "Backwards", a separator, "Step Forwards" and
// "Step Backwards"; a progress bar; a "Close" button; a step tool bar with "Debug Position" and
// "Go to Grade Zone End", hidden when the bar is created; and the bar's timer (40 ms, off).
// The animate command hooks the buttons; the desktop program shows them through the form
// presenter.
#include <memory>

#include "commands/DialogControls.h"
#include "commands/FormModel.h"
#include "platform/TzvTimer.h"

class TzvAnimateDialogForm : public TzvFormModel {
 public:
  static constexpr int kClientWidth = 659;
  static constexpr int kClientHeight = 67;
  static constexpr int kTimerInterval = 40;  // milliseconds

  // The timer comes from the platform's event loop.
  TzvAnimateDialogForm();

  TzvDialogButton ForwardToolButton{"Forwards", "Forwards"};
  TzvDialogButton PauseToolButton{"Pause", "Pause"};
  TzvDialogButton StopToolButton{"Stop", "Stop"};
  TzvDialogButton ReverseToolButton{"Backwards", "Backwards"};
  TzvDialogButton StepForwardToolButton{"Step Forwards", "Step Forwards"};
  TzvDialogButton StepBackwardToolButton{"Step Backwards", "Step Backwards"};
  TzvDialogButton DebugToolButton{"Debug Position", "Debug Position"};
  TzvDialogButton GradeZoneEndToolButton{"Go to Grade Zone End", "Go to Grade Zone End"};
  TzvDialogButton CloseButton{"Close"};
  TzvProgressDisplay ProgressBar1;

  // The step tool bar (Debug Position, Go to Grade Zone End).
  bool StepToolBarVisible() const { return fStepToolBarVisible; }
  void SetStepToolBarVisible(bool on);
  TzvTimer& Timer1() const { return *fTimer; }

 private:
  std::unique_ptr<TzvTimer> fTimer;
  bool fStepToolBarVisible = true;
};
