/*
 * Tests the platform layer behind TzvPlatform's static accessors. A scripted platform replaces the
 * console implementation while it lives: it answers dialogs from queued answers and file names and
 * records the questions and the event-loop calls. The console desktop must start a program with
 * each argument passed as it is. A scripted control fires its click handler only while enabled,
 * and a watch taken on it clears when the control is destroyed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/TzvScriptedPlatform.h"

namespace {

TEST(Platform, ScriptedPlatformIsInstalledForItsLifetime) {
  {
    // Constructing it installs it; leaving the enclosing block restores the console
    // implementation, which the final check relies on.
    TzvScriptedPlatform scripted;
    scripted.dialogs.answers.push_back(TzvAnswer::No);
    EXPECT_EQ(TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, "Close", "Save?",
                                             TzvMessageButtons::YesNo),
              TzvAnswer::No);
    // With the script used up, a question takes its default answer.
    EXPECT_EQ(TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, "Close", "Again?",
                                             TzvMessageButtons::YesNo),
              TzvAnswer::Yes);
    TzvPlatform::EventLoop().ProcessEvents();
    EXPECT_EQ(scripted.eventLoop.calls, 1);
    ASSERT_EQ(scripted.dialogs.asked.size(), 2u);
    EXPECT_EQ(scripted.dialogs.asked[0].text, "Save?");

    std::string name;
    // With no file name queued the open dialog reports a cancel; a queued name is then taken and
    // returned through `name`.
    EXPECT_FALSE(TzvPlatform::Dialogs().OpenFileName("Open", "/tmp", {}, name));
    scripted.dialogs.fileNames.push_back("/tmp/a.stl");
    EXPECT_TRUE(TzvPlatform::Dialogs().OpenFileName("Open", "/tmp", {}, name));
    EXPECT_EQ(name, "/tmp/a.stl");
  }
  // Back on the console implementation: file dialogs cannot be answered there.
  std::string name;
  EXPECT_FALSE(TzvPlatform::Dialogs().OpenFileName("Open", "/tmp", {}, name));
}

TEST(Platform, ConsoleDesktopPassesArgumentsUnchangedWithoutAShell) {
  // A file name full of shell syntax must reach the program as one argument.
  namespace fs = std::filesystem;
  // The process id keeps parallel runs apart; if a shell ran the command, the ";" in the target
  // name would make it touch "out" and then a file "injected" in the current folder.
  fs::path dir = fs::temp_directory_path() / ("ovenna-platform-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path target = dir / "out; touch injected";
  ASSERT_TRUE(TzvPlatform::Desktop().StartProgram("touch", {target.string()}));
  // StartProgram does not wait for the program, so this polls for up to 100 × 20 ms = 2 s for
  // touch to create the file.
  for (int i = 0; i < 100 && !fs::exists(target); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(fs::exists(target));
  EXPECT_FALSE(fs::exists(fs::current_path() / "injected"));
  EXPECT_FALSE(TzvPlatform::Desktop().StartProgram("/no/such/program", {}));
  fs::remove_all(dir);
}

}  // namespace

namespace {

struct ClickCounter {
  int clicks = 0;
  void OnClick() { ++clicks; }
};

TEST(Platform, ScriptedControlClicksOnlyWhenEnabledAndItsWatchEndsWithIt) {
  ClickCounter counter;
  TzvControlWatch watch;
  {
    TzvScriptedControl button(TzvControlKind::ToolButton);
    // The watch is copied out so that it outlives the button at the end of the block.
    watch = button.Watch();
    EXPECT_EQ(watch.Get(), &button);
    button.SetClickHandler(TzvClickHandler::Method(&counter, &ClickCounter::OnClick));
    EXPECT_TRUE(button.Click());
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(counter.clicks, 1);
    // Ticking a control from code is not a click.
    button.SetEnabled(true);
    button.SetChecked(true);
    EXPECT_EQ(counter.clicks, 1);
  }
  // The button's destruction has cleared the watch, which now tests false and yields null.
  EXPECT_FALSE(watch);
  EXPECT_EQ(watch.Get(), nullptr);
}

}  // namespace
