// The bar both progress lines of the batch tool draw, and its percentage.

#include <gtest/gtest.h>

#include "cli/TerminalProgress.h"

namespace {

TEST(TerminalProgress, PercentIsWholeAndClampedAndZeroWithoutMaximum) {
  struct Case {
    int64_t position, maximum;
    int percent;
  };
  // 2 of 3 gives 66, so the percent is truncated rather than rounded; -3 and 15 clamp into 0..100,
  // a zero maximum gives 0 instead of dividing, and the last pair exceeds 32-bit range, so
  // position and maximum must be handled as 64-bit values.
  for (const Case& c : {Case{0, 10, 0}, Case{5, 10, 50}, Case{2, 3, 66}, Case{10, 10, 100}, Case{15, 10, 100},
                        Case{-3, 10, 0}, Case{7, 0, 0}, Case{3'000'000'000LL, 4'000'000'000LL, 75}})
    EXPECT_EQ(ProgressPercent(c.position, c.maximum), c.percent) << c.position << " of " << c.maximum;
}

TEST(TerminalProgress, BarIsFilledToThePercent) {
  EXPECT_EQ(ProgressBar(0), "[" + std::string(kProgressBarWidth, '.') + "]");
  EXPECT_EQ(ProgressBar(100), "[" + std::string(kProgressBarWidth, '#') + "]");
  // Half the bar is 15 marks, so this together with the full-bar cases pins kProgressBarWidth at
  // 30.
  EXPECT_EQ(ProgressBar(50), "[" + std::string(15, '#') + std::string(15, '.') + "]");
  // A percent over 100 draws the same full bar as 100.
  EXPECT_EQ(ProgressBar(140), ProgressBar(100));
}

}  // namespace
