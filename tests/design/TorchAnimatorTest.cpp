// The cutting-path traverser and the torch animator: locating distances on a path of lines and
// arcs (joints and both ends), time to distance on the timer, runs forwards and backwards,
// steps between elements, and the torch drawn with the exclusive-or pen.
#include "layout/ZelTorchAnimator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/TzvScriptedPlatform.h"
#include "platform/TzvTimer.h"
#include "views/ZelRecordingCanvas.h"
#include "views/ZelView.h"

namespace {

constexpr double kArc = 50.0 * kPi;             // half a circle of radius 50
constexpr double kTotal = 100.0 + kArc + 100.0;  // line, arc, line

// (0,0) -> (100,0), half circle about (100,50) to (100,100), -> (0,100).
std::unique_ptr<TzvRBTPath> UPath() {
  auto path = std::make_unique<TzvRBTPath>();
  path->AddLine(MakePoint(0, 0, 0), MakePoint(100, 0, 0));
  path->AddArc(MakePoint(100, 50, 0), 50.0, -kPi / 2, kPi);
  path->AddLine(MakePoint(100, 100, 0), MakePoint(0, 100, 0));
  return path;
}

void ExpectAt(const TmvPoint& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, 0.0, 1e-9);
}

}  // namespace

TEST(RobotPath, LocatesJointsAndBothEnds) {
  auto path = UPath();
  ASSERT_EQ(path->Count(), 3);
  EXPECT_NEAR(path->Length(), kTotal, 1e-9);
  EXPECT_NEAR(path->Element(1)->StartDistance(), 100.0, 1e-12);
  EXPECT_NEAR(path->Element(2)->StartDistance(), 100.0 + kArc, 1e-9);
  struct Case {
    double distance;
    int element;
    double x, y, located;
  };
  const Case cases[] = {
      {-5.0, 0, 0, 0, 0.0},                         // before the start: the start
      {0.0, 0, 0, 0, 0.0},                          // the start
      {40.0, 0, 40, 0, 40.0},                       // inside the first line
      {100.0, 1, 100, 0, 100.0},                    // a joint belongs to the later element
      {100.0 + kArc / 2, 1, 150, 50, 100.0 + kArc / 2},  // the arc's middle
      {100.0 + kArc, 2, 100, 100, 100.0 + kArc},    // the second joint
      {kTotal, 2, 0, 100, kTotal},                  // the end belongs to the last element
      {kTotal + 10.0, 2, 0, 100, kTotal},           // beyond the end: the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    TzvRBTPathElement* element = nullptr;
    TzvRBTPose pose;
    double located = -1.0;
    ASSERT_TRUE(path->Locate(c.distance, element, pose, located));
    EXPECT_EQ(element, path->Element(c.element));
    ExpectAt(pose.Position, c.x, c.y);
    EXPECT_NEAR(located, c.located, 1e-9);
    EXPECT_TRUE(SameDirection(pose.Direction, MakeVector(0, 0, 1)));
  }
  TzvRBTPath empty;
  TzvRBTPathElement* element = nullptr;
  TzvRBTPose pose;
  double located = 0.0;
  EXPECT_FALSE(empty.Locate(1.0, element, pose, located));
  EXPECT_EQ(path->First()->Previous(), nullptr);
  EXPECT_EQ(path->Last()->Next(), nullptr);
  EXPECT_EQ(path->First()->Next(), path->Element(1));
}

TEST(RobotTraverser, MovesBetweenElementsAndShowsThePercentage) {
  auto path = UPath();
  TzvRBTRobotTraverser traverser;
  TzvProgressDisplay display;
  display.SetPosition(37);
  traverser.SetPath(path.get());
  traverser.SetProgress(&display);
  EXPECT_EQ(display.Min(), 0);
  EXPECT_EQ(display.Max(), 100);
  EXPECT_EQ(display.Position(), 0);

  TzvRBTPose pose;
  traverser.Seek(pose, 250.0, 0.5);  // 125 units: inside the arc
  EXPECT_EQ(traverser.Element(), path->Element(1));
  EXPECT_NEAR(traverser.TotalLength(), kTotal, 1e-9);
  EXPECT_NEAR(traverser.ElementDistance(), 25.0, 1e-9);
  EXPECT_EQ(display.Position(), static_cast<int>(std::lround(125.0 / kTotal * 100.0)));
  EXPECT_FALSE(traverser.AtFirst());
  EXPECT_FALSE(traverser.AtLast());

  traverser.ToNextElement(pose);
  EXPECT_TRUE(traverser.AtLast());
  ExpectAt(pose.Position, 100, 100);
  EXPECT_NEAR(traverser.Distance(), 100.0 + kArc, 1e-9);
  // No element after the last: the pose stays.
  TzvRBTPose kept;
  kept.Position = MakePoint(7, 7, 0);
  traverser.ToNextElement(kept);
  ExpectAt(kept.Position, 7, 7);
  kept.Position = MakePoint(0, 0, 0);

  traverser.ToPreviousElement(pose);
  traverser.ToPreviousElement(pose);
  EXPECT_TRUE(traverser.AtFirst());
  ExpectAt(pose.Position, 0, 0);
  TzvRBTPose before = pose;
  traverser.ToPreviousElement(pose);
  ExpectAt(pose.Position, before.Position.x, before.Position.y);

  // The user drags the bar: the traverser seeks that share of the path and reports the move.
  int moved = 0;
  traverser.OnMoved = [&] { ++moved; };
  display.UserSetPosition(100);
  EXPECT_EQ(moved, 1);
  EXPECT_TRUE(traverser.AtLast());
  ExpectAt(traverser.Pose().Position, 0, 100);
}

namespace {

// Records the pen mode of every line the canvas draws.
class PenModeCanvas : public TzvRecordingCanvas {
 public:
  void LineTo(double x, double y) override {
    Modes.push_back(PenMode());
    TzvRecordingCanvas::LineTo(x, y);
  }
  std::vector<TzvPenMode> Modes;
};

struct TorchFixture : ::testing::Test {
  TzvScriptedPlatform platform;
  TzvTimer timer;
  TzvTorchAnimator torch;
  void SetUp() override {
    timer.SetInterval(40);
    torch.SetTimer(&timer);
    torch.SetPath(UPath());
  }
  double Distance() { return torch.Traverser().Distance(); }
};

}  // namespace

TEST_F(TorchFixture, TenUnitsPerTickForwardsUntilTheEndThenBackToTheStart) {
  EXPECT_EQ(torch.Mode(), TzvAnimator::StoppedMode);
  torch.Forward();
  EXPECT_EQ(torch.Mode(), TzvAnimator::Forwards);
  EXPECT_TRUE(timer.Enabled());
  for (int tick = 1; tick <= 3; ++tick) {
    timer.Fire();
    EXPECT_NEAR(Distance(), 10.0 * tick, 1e-9);
  }
  EXPECT_NEAR(torch.Time(), 0.12, 1e-12);
  ExpectAt(torch.TorchPose().Position, 30, 0);
  // The run enters the last element and travels it to the end before it stops.
  int ticks = 3;
  while (timer.Enabled() && ticks < 1000) {
    timer.Fire();
    ++ticks;
  }
  EXPECT_EQ(ticks, static_cast<int>(std::ceil(kTotal / 10.0)));
  EXPECT_EQ(torch.Mode(), TzvAnimator::StoppedMode);
  EXPECT_EQ(torch.Time(), 0.0);
  ExpectAt(torch.TorchPose().Position, 0, 0);
  EXPECT_GT(platform.eventLoop.calls, 0);
}

TEST_F(TorchFixture, BackwardsFromTheStartStopsAtOnce) {
  torch.Backward();
  EXPECT_EQ(torch.Mode(), TzvAnimator::Backwards);
  timer.Fire();
  EXPECT_EQ(torch.Mode(), TzvAnimator::StoppedMode);
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(TorchFixture, BackwardsFromThePathsMiddleReturnsToTheStart) {
  torch.StepForward();  // start of the arc, paused, time 100 / 250
  EXPECT_EQ(torch.Mode(), TzvAnimator::PausedMode);
  EXPECT_NEAR(torch.Time(), 0.4, 1e-12);
  torch.Backward();
  timer.Fire();
  EXPECT_NEAR(Distance(), 90.0, 1e-9);
  int ticks = 1;
  while (timer.Enabled() && ticks < 100) {
    timer.Fire();
    ++ticks;
  }
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(torch.Mode(), TzvAnimator::StoppedMode);
}

TEST_F(TorchFixture, StepsMoveToElementStartsAndStopOnTheLastOrFirst) {
  torch.StepForward();
  ExpectAt(torch.TorchPose().Position, 100, 0);
  torch.StepForward();
  ExpectAt(torch.TorchPose().Position, 100, 100);
  EXPECT_NEAR(torch.Time(), (100.0 + kArc) / 250.0, 1e-12);
  EXPECT_TRUE(torch.Traverser().AtLast());
  // On the last element a step forwards stops (back to the start) instead of moving.
  torch.StepForward();
  EXPECT_EQ(torch.Mode(), TzvAnimator::StoppedMode);
  ExpectAt(torch.TorchPose().Position, 0, 0);

  torch.StepForward();
  torch.StepForward();
  torch.StepBackward();
  ExpectAt(torch.TorchPose().Position, 100, 0);
  EXPECT_EQ(torch.Mode(), TzvAnimator::PausedMode);
  torch.StepBackward();
  ExpectAt(torch.TorchPose().Position, 0, 0);
  torch.StepBackward();
  EXPECT_EQ(torch.Mode(), TzvAnimator::StoppedMode);
}

TEST_F(TorchFixture, ButtonsFollowTheTimerAndThePath) {
  EXPECT_TRUE(torch.CanForward());
  EXPECT_TRUE(torch.CanBackward());
  EXPECT_FALSE(torch.CanStop());
  EXPECT_FALSE(torch.CanPause());
  torch.Forward();
  EXPECT_FALSE(torch.CanForward());
  EXPECT_TRUE(torch.CanPause());
  EXPECT_TRUE(torch.CanStop());
  torch.Pause();
  EXPECT_TRUE(torch.CanForward());
  EXPECT_FALSE(torch.CanPause());
  EXPECT_TRUE(torch.CanStop());
  torch.Stop();
  EXPECT_FALSE(torch.CanStop());

  // Without a path every motion is off and steps do nothing.
  torch.SetPath(nullptr);
  EXPECT_FALSE(torch.CanForward());
  EXPECT_FALSE(torch.CanBackward());
  torch.StepForward();
  EXPECT_EQ(torch.Traverser().Element(), nullptr);
  TzvTorchAnimator noTimer;
  noTimer.SetPath(UPath());
  EXPECT_FALSE(noTimer.CanForward());
}

TEST_F(TorchFixture, ZeroSpeedLeavesTheTimeAlone) {
  torch.StepForward();
  const double time = torch.Time();
  torch.SetSpeed(0.0);
  torch.SyncTime();
  EXPECT_EQ(torch.Time(), time);
}

TEST_F(TorchFixture, TorchIsDrawnAndErasedWithTheExclusiveOrPen) {
  PenModeCanvas canvas;
  Tzv3DView view(&canvas);
  view.SetViewDirection(TzvViewManager::YPlusXPlus);
  TzvAnimatorView shown(torch, view);

  TmvPoint start, end;
  torch.TorchSegment(start, end);
  ExpectAt(start, 0, 0);
  EXPECT_NEAR(end.z, 150.0, 1e-9);

  torch.Forward();
  timer.Fire();  // nothing drawn yet, so nothing to erase; then drawn at 10 units
  EXPECT_TRUE(torch.IsDrawn());
  const std::vector<std::string> first = canvas.Lines();
  ASSERT_FALSE(first.empty());
  for (TzvPenMode mode : canvas.Modes) EXPECT_EQ(mode, TzvPenMode::Xor);
  EXPECT_EQ(canvas.PenMode(), TzvPenMode::Copy);

  canvas.Clear();
  timer.Fire();  // the old torch drawn again (erased), then the new one
  const std::vector<std::string> both = canvas.Lines();
  ASSERT_EQ(both.size(), 2 * first.size());
  EXPECT_EQ(std::vector<std::string>(both.begin(), both.begin() + static_cast<long>(first.size())), first);
  EXPECT_NE(std::vector<std::string>(both.begin() + static_cast<long>(first.size()), both.end()), first);
}

TEST(RobotGearbox, CutterHasThreeUnitSpeeds) {
  TzvRBTCutterGearbox& gearbox = TzvRBTCutterGearbox::Instance();
  ASSERT_EQ(gearbox.Count(), 3);
  EXPECT_EQ(gearbox.Speed(0)->Name, "Cut");
  EXPECT_EQ(gearbox.Speed(1)->Name, "Retract");
  EXPECT_EQ(gearbox.Speed(2)->Name, "Traverse");
  EXPECT_EQ(gearbox.Speed(2)->Owner, &gearbox);
  EXPECT_EQ(gearbox.IndexOf(gearbox.Speed(1)), 1);
  EXPECT_EQ(gearbox.NewTravel(), TzvRBTTravel(3, 0.0));
}
