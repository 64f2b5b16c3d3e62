// The torch animation's bar over the animate command: stepping along a square path with the
// bar's buttons, the progress bar following the torch, and a run on the Qt timer.

#include "ui/AnimateDialogBar.h"

#include "commands/AnimateCommand.h"
#include "commands/AnimateDialogForm.h"
#include "layout/ZelRobotPath.h"
#include "layout/ZelTorchAnimator.h"
#include "ui/QtPlatform.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>

#include "QtTestApplication.h"
#include <gtest/gtest.h>

namespace {

// The square (0,0) -> (100,0) -> (100,100) -> (0,100) -> (0,0): four elements of 100.
std::unique_ptr<TzvRBTPath> SquarePath() {
  auto path = std::make_unique<TzvRBTPath>();
  path->AddLine(MakePoint(0, 0, 0), MakePoint(100, 0, 0));
  path->AddLine(MakePoint(100, 0, 0), MakePoint(100, 100, 0));
  path->AddLine(MakePoint(100, 100, 0), MakePoint(0, 100, 0));
  path->AddLine(MakePoint(0, 100, 0), MakePoint(0, 0, 0));
  return path;
}

}  // namespace

TEST(AnimateDialogBarTest, StepsAlongASquarePathAndRunsOnTheQtTimer) {
  TestApplication();
  TzvQtPlatform platform;  // timers from Qt
  auto command = TzvAnimateCommand::ForTorch(SquarePath());
  auto& torch = dynamic_cast<TzvTorchAnimator&>(command->Animator());
  TzvAnimateDialogBar bar(command->Form());
  QAction* stepForward = bar.ButtonAction("Step Forwards");
  QAction* stepBackward = bar.ButtonAction("Step Backwards");
  QAction* forwards = bar.ButtonAction("Forwards");
  QAction* stop = bar.ButtonAction("Stop");
  ASSERT_TRUE(stepForward && stepBackward && forwards && stop);
  EXPECT_TRUE(forwards->isEnabled());
  EXPECT_FALSE(stop->isEnabled()) << "nothing runs yet";
  EXPECT_FALSE(bar.ButtonAction("Debug Position")->isVisible()) << "the step tool bar starts hidden";

  // Each step goes to the next corner; the progress bar shows the share of the path.
  struct Corner {
    double x, y;
    int percent;
  };
  for (const Corner& c : {Corner{100, 0, 25}, Corner{100, 100, 50}, Corner{0, 100, 75}}) {
    stepForward->trigger();
    EXPECT_NEAR(torch.TorchPose().Position.x, c.x, 1e-9);
    EXPECT_NEAR(torch.TorchPose().Position.y, c.y, 1e-9);
    EXPECT_EQ(bar.Progress()->value(), c.percent);
  }
  EXPECT_TRUE(stop->isEnabled()) << "paused after a step";
  stepBackward->trigger();
  EXPECT_NEAR(torch.TorchPose().Position.x, 100.0, 1e-9);
  EXPECT_NEAR(torch.TorchPose().Position.y, 100.0, 1e-9);
  EXPECT_EQ(bar.Progress()->value(), 50);

  // Forwards on the Qt timer: the torch runs on into the last side, where the run stops and
  // the torch returns to the start.
  forwards->trigger();
  EXPECT_FALSE(forwards->isEnabled()) << "running";
  EXPECT_TRUE(stop->isEnabled());
  QElapsedTimer clock;
  clock.start();
  double furthest = torch.Distance();
  while (torch.Running() && clock.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (torch.Running()) furthest = std::max(furthest, torch.Distance());
  }
  ASSERT_FALSE(torch.Running()) << "the run did not end on the last side";
  EXPECT_GT(furthest, 250.0) << "the timer did not move the torch";
  EXPECT_NEAR(torch.TorchPose().Position.x, 0.0, 1e-9);
  EXPECT_NEAR(torch.TorchPose().Position.y, 0.0, 1e-9);
  EXPECT_TRUE(forwards->isEnabled());
  EXPECT_FALSE(stop->isEnabled());
}
