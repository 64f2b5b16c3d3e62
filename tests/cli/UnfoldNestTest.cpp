// The batch tool's --nest: the layout's patterns nested on a roll or on sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <sstream>

#include "cli/JsonReader.h"
#include "cli/UnfoldTool.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDome = fs::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "dome.stl";

struct ToolRun {
  int Status;
  std::string Out, Err;
};

ToolRun Unfold(std::vector<std::string> args) {
  args.insert(args.begin(), kDome.string());
  std::ostringstream out, err;
  const int status = RunUnfoldTool(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(UnfoldNest, PatternsLieOnTheRollWithTheSpacingFromItsEdges) {
  const ToolRun r = Unfold({"--json", "--nest", "5000x0", "--nest-seconds", "0"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const JsonValue line = JsonValue::Parse(r.Out);
  const JsonValue* layout = line.Find("layout");
  ASSERT_TRUE(layout);
  ASSERT_TRUE(layout->Find("utilisation") && layout->Find("sheets"));
  EXPECT_GT(layout->Find("utilisation")->Number(), 0.0);
  EXPECT_LE(layout->Find("utilisation")->Number(), 1.0);
  EXPECT_EQ(layout->Find("sheets")->Number(), 1.0);
  EXPECT_TRUE(layout->Find("unplaced")->Items().empty());
  // "Nest Spacing" is 5 mm unless set: the patterns keep it from the roll's edges.
  const auto& extents = layout->Find("extents")->Items();
  ASSERT_EQ(extents.size(), 4u);
  EXPECT_GE(extents[0].Number(), 5.0 - 1e-3);
  EXPECT_GE(extents[1].Number(), 5.0 - 1e-3);
  EXPECT_LE(extents[3].Number(), 5000.0 - 5.0 + 1e-3);
  EXPECT_NEAR(layout->Find("length")->Number(), extents[2].Number() + 5.0, 1e-3);
}

TEST(UnfoldNest, APatternLargerThanTheSheetIsReportedAndKept) {
  const ToolRun r = Unfold({"--json", "--nest", "20x20", "--nest-seconds", "0"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Err.find("does not fit the material"), std::string::npos) << r.Err;
  const JsonValue line = JsonValue::Parse(r.Out);  // kept: layout points into it
  const JsonValue* layout = line.Find("layout");
  ASSERT_TRUE(layout);
  EXPECT_FALSE(layout->Find("unplaced")->Items().empty());
  EXPECT_EQ(layout->Find("patterns")->Items().size(),
            layout->Find("unplaced")->Items().size());  // the dome's patterns are all larger than 20 mm
}

// Nesting turns and moves the pieces but keeps what is sewn to what: the seam check reads the
// same seams, with the same sides and flat lengths, as without it.
TEST(UnfoldNest, SeamsAreKeptThroughNesting) {
  const auto seams = [](std::vector<std::string> args) {
    args.insert(args.begin(), (kDome.parent_path() / "duct.stl").string());
    std::ostringstream out, err;
    EXPECT_EQ(RunUnfoldTool(args, out, err), 0) << err.str();
    return JsonValue::Parse(out.str()).Find("seams")->Items();
  };
  const auto plain = seams({"--json", "--auto-cut"});
  const auto nested = seams({"--json", "--auto-cut", "--nest", "3000x0", "--nest-seconds", "0"});
  ASSERT_FALSE(plain.empty());
  ASSERT_EQ(nested.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(nested[i].Find("id")->Number(), plain[i].Find("id")->Number());
    EXPECT_EQ(nested[i].Find("sides")->Number(), plain[i].Find("sides")->Number());
    EXPECT_EQ(nested[i].Find("flagged")->Boolean(), plain[i].Find("flagged")->Boolean());
    for (size_t side = 0; side < 2; ++side)
      EXPECT_NEAR(nested[i].Find("flat")->Items()[side].Number(), plain[i].Find("flat")->Items()[side].Number(), 1e-6);
  }
}

// The SVG shows the sheets the patterns were nested on, one outline each, under the patterns.
TEST(UnfoldNest, TheSvgDrawsTheSheets) {
  const fs::path svg = fs::temp_directory_path() / ("nest_sheets_" + std::to_string(::getpid()) + ".svg");
  const ToolRun r = Unfold({"--json", "--nest", "2000x1000", "--nest-seconds", "0", "--svg", svg.string()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::ifstream in(svg);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(svg);
  const size_t group = text.find("<g class=\"material\">");
  ASSERT_NE(group, std::string::npos);
  const size_t end = text.find("</g>", group);
  const int sheets = static_cast<int>(JsonValue::Parse(r.Out).Find("layout")->Find("sheets")->Number());
  ASSERT_GE(sheets, 1);
  // Each outline is one run of lines: it starts with a move ("M") in the group's path data.
  const std::string drawn = text.substr(group, end - group);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 'M'), sheets) << drawn;
}

TEST(UnfoldNest, MalformedMaterialIsAUsageError) {
  for (const char* material : {"0x100", "100", "100x-5", "widexlong"}) {
    const ToolRun r = Unfold({"--nest", material});
    EXPECT_EQ(r.Status, 2) << material;
    EXPECT_NE(r.Err.find("--nest"), std::string::npos) << r.Err;
  }
  EXPECT_EQ(Unfold({"--nest", "100x0", "--nest-seconds", "soon"}).Status, 2);
}

}  // namespace
