#pragma once
// Animators: turn time into motion on a timer and draw the moving thing into a view with the
// exclusive-or pen, so that drawing it a second time removes it. The torch animator moves a
// cutting torch along a layout part's cutting path through the robot traverser.
//
// How a view shows an animator: it answers Erasing with Erase(view) and Drawing with Draw(view)
// (TzvAnimatorView does that).

#include <cstdint>
#include <memory>

#include "foundation/ZelObject.h"
#include "layout/ZelRobotPath.h"
#include "layout/ZelRobotTraverser.h"

class TzvCADStream;
class TzvConeEntity;
class TzvTimer;
class TzvView;

class TzvAnimator : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalTicked{"Ticked"};
  static constexpr TzvSignalTag SignalErasing{"Erasing"};
  static constexpr TzvSignalTag SignalDrawing{"Drawing"};
  static constexpr TzvSignalTag SignalDrawn{"Drawn"};
  static constexpr TzvSignalTag SignalStartedForwards{"StartedForwards"};
  static constexpr TzvSignalTag SignalStartedBackwards{"StartedBackwards"};
  static constexpr TzvSignalTag SignalStopped{"Stopped"};
  static constexpr TzvSignalTag SignalPaused{"Paused"};

  enum : std::uint8_t { Forwards = 0, Backwards = 1, PausedMode = 2, StoppedMode = 3 };

  ~TzvAnimator() override;

  // The timer (not owned); its ticks call Tick. Null detaches.
  TzvTimer* Timer() const { return fTimer; }
  void SetTimer(TzvTimer* timer);
  double Time() const { return fTime; }
  void SetTime(double time) { fTime = time; }
  double Duration() const { return fDuration; }
  void SetDuration(double duration) { fDuration = duration; }
  std::uint8_t Mode() const { return fMode; }
  bool PendingPose() const { return fPendingPose; }
  bool IsDrawn() const { return fDrawn; }
  // Time / Duration, or 1 when the duration is 0.
  double Fraction() const { return fDuration == 0.0 ? 1.0 : fTime / fDuration; }
  // Whether the timer exists and runs.
  bool Running() const;
  // The progress reporter (not owned; none detaches). The torch shows the travelled share of
  // its path there.
  virtual void SetProgress(TzvProgressDisplay* display) { fProgress = display; }
  TzvProgressDisplay* Progress() const { return fProgress; }

  virtual void Forward();
  virtual void Backward();
  virtual void Stop();
  virtual void Pause();
  virtual void StepForward() { Pause(); }
  virtual void StepBackward() { Pause(); }
  // The hidden step tool bar's operations (nothing in the base).
  virtual void DebugPosition() {}
  virtual void GoToGradeZoneEnd() {}
  virtual bool CanForward() const;
  virtual bool CanBackward() const;
  virtual bool CanStop() const;
  virtual bool CanPause() const;

  // One frame: time moves by the timer interval, the next pose is computed, the view redraws.
  void Tick();
  // Draws the animated thing with the exclusive-or pen (the canvas's pen mode is restored).
  void Draw(TzvView& view);
  // Draws it once more when it is drawn, which removes it.
  void Erase(TzvView& view);

 protected:
  // The pose for the current time (sets the pending pose).
  virtual void Advance() {}
  // Takes the pending pose as the drawn one.
  virtual void ApplyPendingPose() { fPendingPose = false; }
  // Whether a run in the current direction has reached its end.
  virtual bool ReachedEnd() const { return false; }
  virtual void DrawFrame(TzvCADStream& /*stream*/) const {}
  // Erasing, the pending pose taken, Drawing and Drawn, then pending window messages.
  void RedrawCycle();
  void SetPendingPose() { fPendingPose = true; }
  void SetTimerEnabled(bool on);

 private:
  void DrawXor(TzvView& view);
  TzvTimer* fTimer = nullptr;
  TzvProgressDisplay* fProgress = nullptr;
  double fTime = 0.0;
  double fDuration = 0.0;
  std::uint8_t fMode = StoppedMode;
  bool fPendingPose = false;
  bool fDrawn = false;
};

class TzvTorchAnimator : public TzvAnimator {
 public:
  static constexpr double kDefaultSpeed = 250.0;       // length units per second
  static constexpr double kDefaultTorchLength = 150.0;  // length units
  static constexpr double kTorchRadius = 20.0;

  TzvTorchAnimator();
  ~TzvTorchAnimator() override;

  // Stops, replaces the path (the old one is freed), time 0, the pose for time 0.
  void SetPath(std::unique_ptr<TzvRBTPath> path);
  const TzvRBTPath* Path() const { return fPath.get(); }
  double PathLength() const { return fPathLength; }
  double Speed() const { return fSpeed; }
  void SetSpeed(double speed) { fSpeed = speed; }
  double TorchLength() const { return fTorchLength; }
  void SetTorchLength(double length) { fTorchLength = length; }
  const TzvRBTPose& TorchPose() const { return fTorchPose; }
  const TzvRBTPose& NextPose() const { return fNextPose; }
  TzvRBTRobotTraverser& Traverser() { return fTraverser; }
  const TzvConeEntity& Torch() const { return *fTorch; }

  // Speed x Time.
  double Distance() const { return fSpeed * Time(); }
  // Time from the traverser's distance (unchanged for a zero speed).
  void SyncTime();
  // From the pose's position TorchLength along its direction: (start, end).
  void TorchSegment(TmvPoint& start, TmvPoint& end) const;
  // The cone along the torch segment, narrow at the work.
  void RebuildTorch();

  // The traverser shows its distance there; dragging it seeks.
  void SetProgress(TzvProgressDisplay* display) override;
  void Stop() override;
  void StepForward() override;
  void StepBackward() override;
  bool CanForward() const override { return fPath && TzvAnimator::CanForward(); }
  bool CanBackward() const override { return fPath && TzvAnimator::CanBackward(); }
  bool CanStop() const override { return fPath && TzvAnimator::CanStop(); }
  bool CanPause() const override { return fPath && TzvAnimator::CanPause(); }

 protected:
  void Advance() override;
  void ApplyPendingPose() override;
  bool ReachedEnd() const override;
  void DrawFrame(TzvCADStream& stream) const override;

 private:
  std::unique_ptr<TzvRBTPath> fPath;
  double fPathLength = 0.0;
  double fSpeed = kDefaultSpeed;
  double fTorchLength = kDefaultTorchLength;
  TzvRBTPose fTorchPose;
  TzvRBTPose fNextPose;
  std::unique_ptr<TzvConeEntity> fTorch;
  TzvRBTRobotTraverser fTraverser;
};

// Shows an animator in a view: Erasing erases it there, Drawing draws it. Lives as long as the
// view shows the animator; going, it erases what it drew.
class TzvAnimatorView : public TzvEventObject {
 public:
  TzvAnimatorView(TzvAnimator& animator, TzvView& view);
  ~TzvAnimatorView() override;
  TzvAnimator& Animator() const { return fAnimator; }

 private:
  void OnErasing() { fAnimator.Erase(fView); }
  void OnDrawing() { fAnimator.Draw(fView); }
  TzvAnimator& fAnimator;
  TzvView& fView;
};
