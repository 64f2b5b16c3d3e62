// The batch tool's progress bar: drawn only when asked, redrawn only when the percentage moves,
// wiped at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli/ConsoleMeshProgresser.h"

namespace {

// Counts carriage returns, which the tests treat as the number of bar redraws.
int Redraws(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\r')); }

// With drawing off, nothing reaches the stream, yet the maximum and position are still tracked.
TEST(ConsoleMeshProgresserTest, NothingIsWrittenWhenNotDrawing) {
  std::ostringstream out;
  TzvConsoleMeshProgresser progresser(out, false);
  progresser.Begin(10);
  progresser.SetPhase1Position(5);
  progresser.End();
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(progresser.Max(), 10);
  EXPECT_EQ(progresser.Phase1Position(), 5);
}

// 100 of 200 is 50 %, so 15 of the 30 marks are filled. 101 still rounds to 50 %, so no second
// redraw happens. Reaching phase 2 changes the label and redraws once. End leaves an empty line
// and a trailing '\r'.
TEST(ConsoleMeshProgresserTest, BarShowsPhaseAndPercentAndRedrawsOnlyOnChange) {
  std::ostringstream out;
  TzvConsoleMeshProgresser progresser(out, true);
  progresser.SetCaption("Mesh-1");
  progresser.Begin(200);
  progresser.SetPhase1Position(100);
  EXPECT_EQ(progresser.Line(), "Mesh-1 Independent [###############...............] 50%");
  progresser.SetPhase1Position(101);  // still 50 %
  EXPECT_EQ(Redraws(out.str()), 1);
  progresser.SetPhase2Position(200);
  EXPECT_EQ(progresser.Line(), "Mesh-1 Locate [##############################] 100%");
  EXPECT_EQ(Redraws(out.str()), 2);
  progresser.End();
  EXPECT_TRUE(progresser.Line().empty());
  EXPECT_EQ(out.str().substr(out.str().size() - 1), "\r");
}

// Begin clears an earlier cancel. A zero maximum shows 0 % instead of dividing by zero.
TEST(ConsoleMeshProgresserTest, ZeroMaximumShowsZeroPercentAndBeginClearsCancel) {
  std::ostringstream out;
  TzvConsoleMeshProgresser progresser(out, true);
  progresser.Cancel();
  progresser.Begin(0);
  EXPECT_FALSE(progresser.Cancelled);
  progresser.SetPhase2Position(3);
  EXPECT_NE(progresser.Line().find("] 0%"), std::string::npos);
}

}  // namespace
