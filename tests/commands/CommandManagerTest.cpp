#include <gtest/gtest.h>

#include "CommandFixtures.h"
#include "commands/ManagedCommands.h"
#include "design/DesignManager.h"

namespace {

/// A leaf that counts its hooks.
class Probe : public TzvManagedCommand {
 public:
  explicit Probe(std::string prompt, bool cancellable = false) {
    SetPrompt(std::move(prompt));
    SetCancellable(cancellable);
  }
  int starts = 0, resumes = 0, suspends = 0, finished = 0, cancelled = 0;
  void Start() override { ++starts; }
  void Resume() override { ++resumes; }
  void Suspend() override { ++suspends; }
  void Finished() override { ++finished; }
  void CancelledHook() override { ++cancelled; }
};

/// Two steps added in reverse order, as composites do.
class TwoSteps : public TzvManagedCommands {
 public:
  TwoSteps() {
    SetPrompt("Outer");
    SetCancellable(true);
    second = AddNew(std::make_unique<Probe>("Second"));
    first = AddNew(std::make_unique<Probe>("First"));
  }
  Probe* first;
  Probe* second;
};

struct Fixture {
  RecordingDisplayer displayer;
  TranscriptCapture transcript;
  CountingWindow window;
  std::unique_ptr<TzvDesignCADPanel> panel = MakePanel(&window);
  TzvCommandDesignManager* manager;
  int conditionsChanged = 0;
  void OnConditions() { ++conditionsChanged; }

  Fixture() {
    panel->SetDesign(std::make_unique<Assemblytyp>());
    panel->SetDesignManager(std::make_unique<TzvCommandDesignManager>());
    manager = panel->DesignManager();
    manager->Connect(this, &Fixture::OnConditions, TzvOperationsObject::SignalConditionsChanged);
  }
};

TEST(CommandManager, StepsRunFirstToLastWithTheirPromptPathAndTheCommandBelowResumes) {
  Fixture f;
  Probe* bottom = f.manager->StartNew(std::make_unique<Probe>("Select Objects"));
  EXPECT_EQ(f.manager->RunningCommand(), bottom);
  EXPECT_EQ(bottom->starts, 1);
  EXPECT_EQ(f.displayer.Last(), "Select Objects");

  const int before = f.conditionsChanged;
  TwoSteps* two = f.manager->StartNew(std::make_unique<TwoSteps>());
  EXPECT_GT(f.conditionsChanged, before);  // the running command is what conditions read
  EXPECT_EQ(bottom->suspends, 1);
  EXPECT_EQ(f.manager->RunningCommand(), two->first);
  EXPECT_EQ(f.displayer.Last(), "Outer > First");

  two->first->Complete();
  EXPECT_EQ(f.manager->RunningCommand(), two->second);
  EXPECT_EQ(f.displayer.Last(), "Outer > Second");
  two->second->SetPrompt("Second again");
  EXPECT_EQ(f.displayer.Last(), "Outer > Second again");

  two->second->Complete();
  EXPECT_EQ(f.manager->RunningCommand(), bottom);
  EXPECT_EQ(bottom->resumes, 1);
  EXPECT_EQ(bottom->starts, 1);
  EXPECT_EQ(f.manager->CommandManager().Root().Count(), 1);  // the finished composite was popped
  EXPECT_TRUE(f.transcript.Has("Push Command:"));
  EXPECT_TRUE(f.transcript.Has("Pop Command:"));
  EXPECT_TRUE(f.transcript.Has("Command Completing:"));
}

TEST(CommandManager, EscapeCancelsTheOutermostCancellableCommandAndNeverTheBottomOne) {
  Fixture f;
  Probe* bottom = f.manager->StartNew(std::make_unique<Probe>("Select Objects"));
  TwoSteps* two = f.manager->StartNew(std::make_unique<TwoSteps>());
  two->first->Complete();
  ASSERT_EQ(f.manager->RunningCommand(), two->second);

  TzvKeyEvent escape;
  escape.Key = TzvDesignCADPanel::KeyEscape;
  EXPECT_TRUE(f.panel->KeyDown(escape));  // the whole two-step command goes, not only its step
  EXPECT_EQ(f.manager->RunningCommand(), bottom);
  EXPECT_EQ(f.manager->CommandManager().Root().Count(), 1);
  EXPECT_EQ(f.displayer.Last(), "Select Objects");

  EXPECT_FALSE(f.panel->KeyDown(escape));  // nothing cancellable is left
  EXPECT_EQ(f.manager->RunningCommand(), bottom);
}

TEST(CommandManager, FinishedCommandsAreFreedAfterTheirHandlersAndWithTheManager) {
  Fixture f;
  f.manager->StartNew(std::make_unique<Probe>("Select Objects"));
  Probe* top = f.manager->StartNew(std::make_unique<Probe>("Top", true));
  // Freed commands must not be reached again: watch one through its deletion signal.
  struct Watcher : TzvEventObject {
    bool gone = false;
    void SupporterDeleting(TzvEventObject*) override { gone = true; }
  } watcher;
  top->WatchDeletion(&watcher);
  top->Complete();
  EXPECT_EQ(f.manager->CommandManager().WaitingCount(), 1);
  EXPECT_FALSE(watcher.gone);
  // The next activation frees it (no processing frame is open, so at once).
  f.manager->StartNew(std::make_unique<Probe>("Another", true));
  EXPECT_TRUE(watcher.gone);
  // Destroying the panel frees the manager and every command still in the tree.
  f.panel.reset();
}

}  // namespace
