#pragma once
// Spinning the design about a line through the centre of its extents, without changing it.
#include "commands/FormModel.h"
#include "commands/ManagedCommands.h"

class TzvSpinDesignCommand;

/// The model of "Spin Form": `IncrementEdit` (degrees, 5), `SpinCheckBox` ("Spin", ticked),
/// `ReverseButton`, `StepButton` (enabled only while "Spin" is unticked), `CancelButton` and
/// `IncrementTimer` (100 ms, running while "Spin" is ticked and the form is shown). The
/// desktop program runs a timer calling Tick every Interval() ms while TimerRunning().
class TzvSpinFormModel : public TzvFormModel {
 public:
  static constexpr int Interval = 100;

  explicit TzvSpinFormModel(TzvSpinDesignCommand& command);
  double Increment() const { return fIncrement; }
  /// Accepting a typed increment (degrees).
  void SetIncrement(double degrees);
  bool Spin() const { return fSpin; }
  void SetSpin(bool on);
  bool StepEnabled() const { return !fSpin; }
  bool TimerRunning() const { return fTimer; }
  void Reverse();
  void Step();
  void Cancel();
  void Tick();

 protected:
  void Hidden() override;

 private:
  void SetTimer(bool on);
  TzvSpinDesignCommand& fCommand;
  double fIncrement = 5.0;
  bool fSpin = true;
  bool fTimer = false;
};

class TzvSpinDesignCommand : public TzvManagedCommand {
 public:
  TzvSpinDesignCommand();
  ~TzvSpinDesignCommand() override;

  TzvSpinFormModel& Form() { return *fForm; }
  /// The transform the design is shown through (identity at the start).
  const TmvTransform& Spun() const { return fSpun; }
  const TmvLine& SpinLine() const { return fLine; }
  bool Reversed() const { return fReversed; }
  /// The increment in degrees: recomputes both step rotations.
  void SetIncrement(double degrees);
  void Reverse() { fReversed = !fReversed; }
  /// One step forward (or backward after an odd number of reverses), then a redraw.
  void StepOnce();

 protected:
  void Start() override;
  void Resume() override;
  void Suspend() override;
  void Finished() override { Stop(); }
  void CancelledHook() override { Stop(); }

 private:
  void Show();
  void Stop();
  TzvOwned<TzvSpinFormModel> fForm;
  TmvLine fLine{};
  double fIncrement = 5.0;
  TmvTransform fForward = Identity();
  TmvTransform fBackward = Identity();
  TmvTransform fSpun = Identity();
  bool fReversed = false;
};
