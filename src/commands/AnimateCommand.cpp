/*
 * Ties an animator to its dialog bar and to the drawing panel. The constructor hooks each bar
 * button to an animator operation, hands the animator the bar's timer and progress bar, and
 * listens to the animator's state and drawn signals. Start shows the bar, installs a feedback
 * action that draws the animator, and builds a view of it on the showing panel; each drawn frame
 * or refresh then asks that panel to repaint. Release, reached from Close or Finished, stops the
 * animator and takes the view and bar off screen.
 */
#include "commands/AnimateCommand.h"

#include "design/DesignCADPanel.h"
#include "design/DesignManager.h"
#include "design/MeshProgressAnimator.h"
#include "layout/LayoutDesignManager.h"

namespace {
// The command's feedback: a panel that paints whole frames (a desktop window paints only inside
// its paint event) draws the animator over the design with every paint.
class TzvAnimatorFeedback : public TzvAction {
 public:
  explicit TzvAnimatorFeedback(TzvAnimator& animator) : fAnimator(animator) {}
  // Holds a reference only: the animator is owned by the command through fAnimator.
  void Draw(TzvView& view) const override { fAnimator.Draw(view); }

 private:
  TzvAnimator& fAnimator;
};
}  // namespace

TzvAnimateCommand::TzvAnimateCommand(std::unique_ptr<TzvAnimator> animator, std::uint8_t options)
    : TzvManagedCommand(options), fForm(std::make_unique<TzvAnimateDialogForm>()), fAnimator(std::move(animator)) {
  // The handlers capture this reference to the animator, which the command owns together with the
  // form that stores the handlers.
  TzvAnimator& a = *fAnimator;
  fForm->ForwardToolButton.OnClick = [&a] { a.Forward(); };
  fForm->ReverseToolButton.OnClick = [&a] { a.Backward(); };
  fForm->PauseToolButton.OnClick = [&a] { a.Pause(); };
  fForm->StopToolButton.OnClick = [&a] { a.Stop(); };
  fForm->StepForwardToolButton.OnClick = [&a] { a.StepForward(); };
  fForm->StepBackwardToolButton.OnClick = [&a] { a.StepBackward(); };
  fForm->DebugToolButton.OnClick = [&a] { a.DebugPosition(); };
  fForm->GradeZoneEndToolButton.OnClick = [&a] { a.GoToGradeZoneEnd(); };
  // Close runs Release and then Complete(1).
  fForm->CloseButton.OnClick = [this] { Close(); };
  // The animator runs its frames from the bar's timer and reports on its progress bar; the
  // destructor takes both back.
  a.SetTimer(&fForm->Timer1());
  a.SetProgress(&fForm->ProgressBar1);
  // Each of the four state signals re-evaluates which play buttons are enabled.
  for (const TzvSignalTag* signal : {&TzvAnimator::SignalStartedForwards, &TzvAnimator::SignalStartedBackwards,
                                     &TzvAnimator::SignalStopped, &TzvAnimator::SignalPaused})
    a.Connect(this, &TzvAnimateCommand::OnAnimatorState, *signal);
  a.Connect(this, &TzvAnimateCommand::OnAnimatorDrawn, TzvAnimator::SignalDrawn);
  // Sets the initial button states from what the animator can do before anything has run.
  UpdateButtons();
}

TzvAnimateCommand::~TzvAnimateCommand() {
  // The view referencing the animator goes first, then the animator's pointers into the form are
  // cleared.
  fShown.reset();
  fAnimator->SetProgress(nullptr);
  fAnimator->SetTimer(nullptr);
}

std::unique_ptr<TzvAnimateCommand> TzvAnimateCommand::ForTorch(std::unique_ptr<TzvRBTPath> path, std::uint8_t options) {
  auto torch = std::make_unique<TzvTorchAnimator>();
  // The raw pointer survives the move into the command; the path is set only afterwards, so the
  // buttons are updated again once the torch has its path.
  TzvTorchAnimator* raw = torch.get();
  auto command = std::make_unique<TzvAnimateCommand>(std::move(torch), options);
  raw->SetPath(std::move(path));
  command->UpdateButtons();
  return command;
}

std::unique_ptr<TzvAnimateCommand> TzvAnimateCommand::ForMeshProgress(MeshPartyp& part, std::uint8_t options) {
  auto command = std::make_unique<TzvAnimateCommand>(std::make_unique<TzvMeshProgressAnimator>(part), options);
  TzvAnimateDialogForm& form = command->Form();
  // One millisecond instead of the bar's default 40.
  form.Timer1().SetInterval(1);
  // These three buttons stay hidden for this animation.
  for (TzvDialogButton* hidden : {&form.StepBackwardToolButton, &form.ReverseToolButton, &form.StopToolButton})
    hidden->SetVisible(false);
  return command;
}

void TzvAnimateCommand::InstallRobotCut() {
  // A part whose cut path is not a TzvRBTPath still yields a torch command, with a null path.
  TzvLayoutDesignManager::SetRobotCutFactory([](LayoutPartyp& part) {
    const auto* path = dynamic_cast<const TzvRBTPath*>(part.CutPath());
    // Hands the unique_ptr's object over to the framework's owning pointer type.
    return TzvOwned<TzvCommand>(ForTorch(path ? path->Clone() : nullptr).release());
  });
}

void TzvAnimateCommand::UpdateButtons() {
  // Only the four play buttons follow the animator; the step, debug and close buttons keep their
  // state.
  fForm->ForwardToolButton.SetEnabled(fAnimator->CanForward());
  fForm->ReverseToolButton.SetEnabled(fAnimator->CanBackward());
  fForm->PauseToolButton.SetEnabled(fAnimator->CanPause());
  fForm->StopToolButton.SetEnabled(fAnimator->CanStop());
}

TzvDesignCADPanel* TzvAnimateCommand::ShowingPanel() const {
  // While the command starts it is not yet attached: its owner's panel is the one it joins.
  return Panel() ? Panel() : Owner() ? Owner()->Panel() : nullptr;
}

void TzvAnimateCommand::Start() {
  fForm->Show();
  // SetAction also passes the feedback to the panel if the panel is currently showing the
  // command's previous action.
  SetAction(TzvOwned<TzvAction>(new TzvAnimatorFeedback(*fAnimator)));
  // With neither an attached panel nor an owner's panel, no view is made and Showing stays false.
  if (TzvDesignCADPanel* panel = ShowingPanel()) fShown = std::make_unique<TzvAnimatorView>(*fAnimator, panel->View());
  UpdateButtons();
  // Emits RefreshNeeded, which the base routes to OnRefresh and so to a panel repaint.
  RequestRefresh();
}

void TzvAnimateCommand::OnAnimatorDrawn() {
  if (TzvDesignCADPanel* panel = ShowingPanel()) panel->Redraw();
}

void TzvAnimateCommand::OnRefresh() {
  if (TzvDesignCADPanel* panel = ShowingPanel()) panel->Redraw();
}

void TzvAnimateCommand::Release() {
  // Stops the animator first, so no further frame reaches the view that is about to go.
  fAnimator->Stop();
  fShown.reset();
  fForm->Hide();
  // Repaints so the last animator frame is erased from the panel.
  if (TzvDesignCADPanel* panel = ShowingPanel()) panel->Redraw();
}

void TzvAnimateCommand::Close() {
  Release();
  Complete(1);
}
