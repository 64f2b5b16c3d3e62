/*
 * Shows the design turning about an axis line without changing it. The command keeps an
 * accumulated transform that each step multiplies by a forward or backward rotation, and while
 * active it replaces the panel's drawing with the displayed parts drawn through that transform.
 * The form model holds the increment and the Spin flag and drives the command; Tick steps once
 * while the timer flag is set. Start builds the axis and resets the transform, Resume and Suspend
 * put the drawing override on and off, and finishing, cancelling or destroying the command turns
 * the spin off, hides the form and removes the override.
 */
#include "commands/SpinCommand.h"

#include "design/DesignCADPanel.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelLine.h"
#include "foundation/ZelOptions.h"

// ---------------------------------------------------------------- form model

TzvSpinFormModel::TzvSpinFormModel(TzvSpinDesignCommand& command) : TzvFormModel("Spin Form"), fCommand(command) {}

void TzvSpinFormModel::SetIncrement(double degrees) {
  fIncrement = degrees;
  // The command recomputes both step rotations at once, so the next step already uses the new
  // angle.
  fCommand.SetIncrement(degrees);
  Changed();
}

void TzvSpinFormModel::SetSpin(bool on) {
  fSpin = on;
  // The timer runs only while the form is shown, so ticking Spin on a hidden form just stores the
  // flag.
  SetTimer(on && Shown());
  Changed();
}

void TzvSpinFormModel::SetTimer(bool on) {
  if (fTimer == on) return;
  fTimer = on;
  Changed();
}

void TzvSpinFormModel::Reverse() { fCommand.Reverse(); }

void TzvSpinFormModel::Step() {
  // A manual step is ignored while Spin is on.
  if (StepEnabled()) fCommand.StepOnce();
}

void TzvSpinFormModel::Cancel() { fCommand.Complete(); }

void TzvSpinFormModel::Tick() {
  if (!fTimer) return;
  // The timer is off while a tick is handled, so a slow redraw never piles ticks up.
  fTimer = false;
  fCommand.StepOnce();
  if (fSpin && Shown()) fTimer = true;
}

void TzvSpinFormModel::Hidden() {
  fTimer = false;
  // Spin is cleared as well, so the form shown again keeps the timer off until Spin is ticked.
  fSpin = false;
}

// ---------------------------------------------------------------- command

TzvSpinDesignCommand::TzvSpinDesignCommand() : fForm(new TzvSpinFormModel(*this)) {
  SetCancellable(true);
  SetPrompt(ZelText(TzvTextKey::SPIN_DESIGN_STR));
}

TzvSpinDesignCommand::~TzvSpinDesignCommand() { Stop(); }

void TzvSpinDesignCommand::SetIncrement(double degrees) {
  fIncrement = degrees;
  // Degrees to radians: 5 degrees gives 5/360 × 2π ≈ 0.0873.
  const double radians = degrees / 360.0 * 2.0 * kPi;
  fForward = RotateAboutLine(fLine, radians);
  fBackward = RotateAboutLine(fLine, -radians);
}

void TzvSpinDesignCommand::StepOnce() {
  // Steps compose onto the accumulated transform: ten 5-degree steps show the design turned by 50
  // degrees.
  fSpun = Multiply(fSpun, fReversed ? fBackward : fForward);
  if (Panel()) Panel()->Redraw();
}

void TzvSpinDesignCommand::Start() {
  Assemblytyp* design = Owner() ? Owner()->Design() : nullptr;
  const TzvExtents box = design ? design->Extents() : TzvExtents{};
  // A design without valid extents spins about the origin.
  const TmvPoint centre = box.Valid ? box.Center() : MakePoint(0, 0, 0);
  TmvVector axis = ZAxis();
  auto& options = TzvOptionVariables::Instance();
  // Choice 0 is the X axis, 1 the Y axis, 3 the vector from the options; any other value, such as
  // 2, keeps Z.
  switch (options.GlobalSpinAxis.Value()) {
    case 0: axis = XAxis(); break;
    case 1: axis = YAxis(); break;
    case 3: axis = options.GlobalSpinVector.Value(); break;
    default: break;
  }
  fLine = LineFromPointDirection(centre, axis, 1.0);
  fSpun = Identity();
  // The increment comes from the form, so a typed value survives a restart while the rotation
  // starts again from identity.
  SetIncrement(fForm->Increment());
  Show();
}

void TzvSpinDesignCommand::Resume() { Show(); }

void TzvSpinDesignCommand::Show() {
  fForm->Show();
  // Reapplies the stored Spin flag now that the form is shown, which starts the timer if Spin is
  // ticked.
  fForm->SetSpin(fForm->Spin());
  TzvDesignCADPanel* panel = Owner() ? Owner()->Panel() : nullptr;
  if (!panel) return;
  panel->SetDrawOverride([this, panel](TzvCADStream& stream) {
    TzvTransformedCADStream spun(&stream, fSpun);
    if (TzvCommandDesignManager* owner = Owner())
      for (Partyp* part : owner->DisplayedParts())
        if (part) part->Draw(spun);
    (void)panel;
  });
}

void TzvSpinDesignCommand::Suspend() {
  fForm->SetSpin(false);
  if (TzvDesignCADPanel* panel = Owner() ? Owner()->Panel() : nullptr) panel->SetDrawOverride({});
}

void TzvSpinDesignCommand::Stop() {
  // Stop also runs from the destructor, hence the check on the form.
  if (fForm) {
    fForm->SetSpin(false);
    fForm->Hide();
  }
  // The override is removed only when one is set.
  if (TzvDesignCADPanel* panel = Owner() ? Owner()->Panel() : nullptr; panel && panel->HasDrawOverride())
    panel->SetDrawOverride({});
}
