/*
 * Runs a timer-driven animation. Each timer tick moves the animator's time on by the timer
 * interval and lets the subclass compute the next pose. It then runs a redraw cycle whose Erasing
 * and Drawing signals make each connected view erase the old frame and draw the new one, both with
 * the exclusive-or pen. The torch animator finds its poses by seeking its traverser to Speed x
 * Time along its path, and rebuilds a cone entity for every pose it applies. The pending-pose flag
 * joins the two halves: Advance, stepping and dragging set it, and only the redraw cycle applies
 * it, between erasing and drawing.
 */
#include "layout/ZelTorchAnimator.h"

#include "platform/TzvPlatform.h"
#include "platform/TzvTimer.h"
#include "views/ZelCADStream.h"
#include "views/ZelCanvas.h"
#include "views/ZelEntityKinds.h"
#include "views/ZelView.h"

// ---------------------------------------------------------------------------------------------
// Animator

TzvAnimator::~TzvAnimator() { SetTimer(nullptr); }

void TzvAnimator::SetTimer(TzvTimer* timer) {
  // Unhooks the previous timer first so that it no longer calls into this animator; the destructor
  // relies on this by passing null.
  if (fTimer) fTimer->SetOnTick(nullptr);
  fTimer = timer;
  if (fTimer) fTimer->SetOnTick([this] { Tick(); });
}

bool TzvAnimator::Running() const { return fTimer && fTimer->Enabled(); }

void TzvAnimator::SetTimerEnabled(bool on) {
  if (fTimer) fTimer->SetEnabled(on);
}

void TzvAnimator::Forward() {
  fMode = Forwards;
  SetTimerEnabled(true);
  Emit(SignalStartedForwards);
}

void TzvAnimator::Backward() {
  fMode = Backwards;
  SetTimerEnabled(true);
  Emit(SignalStartedBackwards);
}

void TzvAnimator::Stop() {
  SetTimerEnabled(false);
  fMode = StoppedMode;
  fTime = 0.0;
  Emit(SignalStopped);
}

void TzvAnimator::Pause() {
  SetTimerEnabled(false);
  fMode = PausedMode;
  Emit(SignalPaused);
}

bool TzvAnimator::CanForward() const { return fTimer && !fTimer->Enabled(); }
bool TzvAnimator::CanBackward() const { return fTimer && !fTimer->Enabled(); }
// Stop is offered while running or while paused; a stopped animator whose timer is off cannot be
// stopped again.
bool TzvAnimator::CanStop() const { return fTimer && (fTimer->Enabled() || fMode == PausedMode); }
bool TzvAnimator::CanPause() const { return Running(); }

void TzvAnimator::Tick() {
  // The timer stays off while the frame runs, so that pending messages processed below
  // cannot start another tick inside this one.
  const bool wasOn = Running();
  SetTimerEnabled(false);
  // The interval is in milliseconds, so a 40 ms timer moves time by 0.04 s; without a timer the
  // time does not move.
  const double dt = (fTimer ? fTimer->Interval() : 0) / 1000.0;
  fTime = fMode == Backwards ? fTime - dt : fTime + dt;
  Emit(SignalTicked);
  Advance();
  RedrawCycle();
  // A button handled among the pending messages may have paused or stopped the run.
  if (wasOn && (fMode == Forwards || fMode == Backwards) && !Running()) SetTimerEnabled(true);
  // The end is checked only after the frame is drawn, so the final pose is shown before Stop
  // resets the time.
  if ((fMode == Forwards || fMode == Backwards) && ReachedEnd()) Stop();
}

void TzvAnimator::RedrawCycle() {
  Emit(SignalErasing);
  // The pose changes only between Erasing and Drawing, so views erase the old torch with the same
  // geometry they drew it with.
  if (fPendingPose) ApplyPendingPose();
  Emit(SignalDrawing);
  Emit(SignalDrawn);
  // Pending messages are handled here, which is why Tick keeps the timer off around the whole
  // frame.
  TzvPlatform::EventLoop().ProcessEvents();
}

void TzvAnimator::DrawXor(TzvView& view) {
  TzvCanvas* canvas = view.Canvas();
  // Without a canvas the pen mode is neither read nor changed, but the frame is still streamed to
  // the view.
  const TzvPenMode previous = canvas ? canvas->PenMode() : TzvPenMode::Copy;
  if (canvas) canvas->SetPenMode(TzvPenMode::Xor);
  TzvViewCADStream stream(&view);
  DrawFrame(stream);
  if (canvas) canvas->SetPenMode(previous);
}

void TzvAnimator::Draw(TzvView& view) {
  DrawXor(view);
  fDrawn = true;
}

void TzvAnimator::Erase(TzvView& view) {
  // Exclusive-or drawing toggles the image, so erasing a frame that is not drawn would paint it
  // instead; fDrawn prevents that.
  if (!fDrawn) return;
  DrawXor(view);
  fDrawn = false;
}

// ---------------------------------------------------------------------------------------------
// Torch animator

TzvTorchAnimator::TzvTorchAnimator() { RebuildTorch(); }

TzvTorchAnimator::~TzvTorchAnimator() = default;

void TzvTorchAnimator::SetPath(std::unique_ptr<TzvRBTPath> path) {
  TzvAnimator::Stop();
  // The traverser is detached before the move releases the old path, so it never refers to a freed
  // path.
  fTraverser.SetPath(nullptr);
  fPath = std::move(path);
  fTraverser.SetPath(fPath.get());
  SetTime(0.0);
  fPathLength = fPath ? fPath->Length() : 0.0;
  // Seeking at time 0 puts fNextPose at the path's start; it is copied straight to fTorchPose,
  // bypassing the pending flag and the redraw cycle.
  fTraverser.Seek(fNextPose, fSpeed, 0.0);
  fTorchPose = fNextPose;
  RebuildTorch();
}

void TzvTorchAnimator::SetProgress(TzvProgressDisplay* display) {
  TzvAnimator::SetProgress(display);
  fTraverser.SetProgress(display);
  // A drag of the bar moves the torch there, paused.
  fTraverser.OnMoved = [this] {
    // Pauses only when running, so a drag while stopped or paused emits no Paused signal.
    if (Running()) Pause();
    fNextPose = fTraverser.Pose();
    SetPendingPose();
    SyncTime();
    RedrawCycle();
  };
}

void TzvTorchAnimator::SyncTime() {
  // With speed 250 and a traverser distance of 500 the time becomes 2 s, so later ticks carry on
  // from the dragged or stepped place.
  if (fSpeed != 0.0) SetTime(fTraverser.Distance() / fSpeed);
}

void TzvTorchAnimator::TorchSegment(TmvPoint& start, TmvPoint& end) const {
  start = fTorchPose.Position;
  end = Offset(start, Scale(fTorchPose.Direction, fTorchLength));
}

void TzvTorchAnimator::RebuildTorch() {
  TmvPoint start, end;
  TorchSegment(start, end);
  TzvCone cone;
  const TmvVector axis = VectorBetween(start, end);
  // A frame whose Z axis runs along the torch: any perpendicular serves as its X axis.
  const TmvVector helper = Parallel(axis, MakeVector(1, 0, 0)) ? MakeVector(0, 1, 0) : MakeVector(1, 0, 0);
  const TmvVector x = Cross(helper, axis);
  // A zero axis (torch length 0) has no direction, so the cone gets only a translation to the
  // start point.
  cone.Frame = IsZeroVector(axis) ? Translation(VectorBetween(MakePoint(0, 0, 0), start))
                                  : Frame(start, x, Cross(axis, x));
  // Radius 0 at the frame origin, which is the pose position, puts the tip at the work and the
  // wide end TorchLength away.
  cone.BaseRadius = 0.0;
  cone.TopRadius = kTorchRadius;
  cone.Height = Length(axis);
  fTorch = std::make_unique<TzvConeEntity>(cone);
}

void TzvTorchAnimator::Stop() {
  TzvAnimator::Stop();
  // Back to the path's start.
  fTraverser.Seek(fNextPose, fSpeed, 0.0);
  SetPendingPose();
  RedrawCycle();
}

void TzvTorchAnimator::StepForward() {
  Pause();
  if (!fPath) return;
  // Stepping past the last element ends the run instead of moving, and Stop also rewinds to the
  // start.
  if (fTraverser.AtLast()) {
    Stop();
    return;
  }
  fTraverser.ToNextElement(fNextPose);
  SetPendingPose();
  SyncTime();
  RedrawCycle();
}

void TzvTorchAnimator::StepBackward() {
  Pause();
  if (!fPath) return;
  if (fTraverser.AtFirst()) {
    Stop();
    return;
  }
  fTraverser.ToPreviousElement(fNextPose);
  SetPendingPose();
  SyncTime();
  RedrawCycle();
}

void TzvTorchAnimator::Advance() {
  // Only computes the pose for Speed x Time; it appears once RedrawCycle applies the pending pose.
  fTraverser.Seek(fNextPose, fSpeed, Time());
  SetPendingPose();
}

void TzvTorchAnimator::ApplyPendingPose() {
  TzvAnimator::ApplyPendingPose();
  fTorchPose = fNextPose;
  RebuildTorch();
}

bool TzvTorchAnimator::ReachedEnd() const {
  // Without a path, every run ends at its first tick.
  if (!fPath) return true;
  // The run ends on the last (first) element once the path's end (start) is reached: the
  // torch travels the whole of the end element before it stops.
  if (Mode() == Forwards) return fTraverser.AtLast() && IsGreaterOrEqual(Distance(), fPathLength);
  return fTraverser.AtFirst() && IsLessOrEqual(Distance(), 0.0);
}

void TzvTorchAnimator::DrawFrame(TzvCADStream& stream) const {
  if (fTorch) fTorch->Draw(stream);
}

// ---------------------------------------------------------------------------------------------

TzvAnimatorView::TzvAnimatorView(TzvAnimator& animator, TzvView& view) : fAnimator(animator), fView(view) {
  animator.Connect(this, &TzvAnimatorView::OnErasing, TzvAnimator::SignalErasing);
  animator.Connect(this, &TzvAnimatorView::OnDrawing, TzvAnimator::SignalDrawing);
}

// Erases on destruction so that no exclusive-or image of the animator stays on the view.
TzvAnimatorView::~TzvAnimatorView() { fAnimator.Erase(fView); }
