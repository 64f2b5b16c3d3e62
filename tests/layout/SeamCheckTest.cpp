// The seam check: both flat lengths of every seam against its surface length and the limit.
#include "layout/SeamCheck.h"

#include "foundation/ZelStream.h"

#include <gtest/gtest.h>

namespace {

// Builds a seam run from three evenly spaced points on the X axis, so its flat length is exactly
// `flat`, while the surface length is given separately as `length3D`.
TzvSeamRun Straight(int id, int side, double length3D, double flat) {
  return {id, side, length3D, {{0.0, 0.0}, {flat / 2.0, 0.0}, {flat, 0.0}}};
}

}  // namespace

TEST(SeamCheck, FlagsSeamsWhoseSidesDifferBeyondTheStrainLimit) {
  TzvPatternOutline a, b;
  // Pattern a holds side 0 of seams 5 and 3 and the only side of seam 9, and pattern b holds side
  // 1 of seams 3 and 5; the checks come back ordered by id as 3, 5, 9, whatever order the seams
  // were listed in.
  a.Seams = {Straight(5, 0, 40.0, 40.0), Straight(3, 0, 40.0, 40.0), Straight(9, 1, 12.0, 12.0)};
  b.Seams = {Straight(3, 1, 40.0, 40.7), Straight(5, 1, 40.0, 40.9)};
  const TzvPatternOutline patterns[] = {a, b};
  // 2 % of 40 mm is 0.8 mm.
  const std::vector<TzvSeamCheck> checks = CheckSeams(patterns, 0.02);
  // Seam 3's sides differ by 0.7 mm, under the limit, while seam 5's differ by 0.9 mm, over it.
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(checks[0].Id, 3);
  EXPECT_DOUBLE_EQ(checks[0].Flat[0], 40.0);
  EXPECT_DOUBLE_EQ(checks[0].Flat[1], 40.7);
  EXPECT_FALSE(checks[0].Flagged);
  EXPECT_EQ(checks[1].Id, 5);
  EXPECT_TRUE(checks[1].Flagged);
  EXPECT_EQ(checks[1].Sides, 2);
  EXPECT_EQ(checks[2].Id, 9);
  EXPECT_EQ(checks[2].Sides, 1);
  EXPECT_FALSE(checks[2].Flagged) << "one side alone cannot differ";

  // The report opens with its heading, prints flat lengths to two decimals, and puts the one
  // "Sides differ" line after the flagged seam's heading.
  TzvStringStream report;
  ReportSeamCheck(report, checks);
  const std::string& text = report.Text();
  EXPECT_EQ(text.find("[SEAM CHECK]"), 0u) << text;
  EXPECT_NE(text.find("Seam S5"), std::string::npos) << text;
  EXPECT_NE(text.find("40.90"), std::string::npos) << text;
  const std::size_t flag = text.find("Sides differ");
  ASSERT_NE(flag, std::string::npos) << text;
  EXPECT_EQ(flag, text.rfind("Sides differ")) << "only seam 5 is flagged: " << text;
  EXPECT_GT(flag, text.find("Seam S5"));
  EXPECT_NE(text.find("[COMPLETE]"), std::string::npos);
}
