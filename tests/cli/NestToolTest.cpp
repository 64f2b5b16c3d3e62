/*
 * Runs the nesting tool in-process through RunNestTool, capturing its output and error streams.
 * The tests check the exit codes: 2 for usage errors, 1 for unreadable instances, 0 for success.
 * Finished layouts are handed to a Python checker through std::system, with its combined output
 * kept in check.txt for failure messages. Further tests check that a fixed seed and step count
 * repeat the same placements, and that the checker rejects deliberately broken layouts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/JsonReader.h"
#include "cli/NestInstance.h"
#include "cli/NestTool.h"
#include "CliTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Fixture paths come from the OVENNA_FIXTURES build macro. The checker script sits in a cli folder
// beside it.
const fs::path kFixtures = fs::path(OVENNA_FIXTURES) / "nesting";
const fs::path kChecker = fs::path(OVENNA_FIXTURES).parent_path() / "cli" / "nest_check.py";

struct ToolRun {
  int Status;
  std::string Out, Err;
};

ToolRun Nest(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunNestTool(args, out, err);
  return {status, out.str(), err.str()};
}

// A per-process temp folder keeps parallel runs apart. Reusing a name overwrites the earlier file.
fs::path Scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("ovenna-nest-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

// The independent check (shapely) of a layout line; its exit status.
int Check(const fs::path& instance, const std::string& layout, const std::string& extra = "") {
  // The layout text goes to a file, and the checker's stdout and stderr both go to check.txt.
  // WEXITSTATUS pulls the script's exit code out of the wait status that system returns.
  const fs::path file = Scratch("layout.json");
  std::ofstream(file) << layout;
  const std::string command = "/usr/bin/python3 " + kChecker.string() + " " + instance.string() + " " +
                              file.string() + " " + extra + " > " + Scratch("check.txt").string() + " 2>&1";
  return WEXITSTATUS(std::system(command.c_str()));
}

// Each argument list is a misuse: no arguments, a missing value, non-numeric seconds, an unknown
// flag, two instances, negative steps, negative spacing. Each must print the usage text to the
// error stream and nothing to the output stream.
TEST(NestTool, UsageErrorsExitWithTwo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--seconds"}, {"a.json", "--seconds", "soon"}, {"a.json", "--bogus"},
        {"a.json", "b.json"}, {"a.json", "--steps", "-3"}, {"a.json", "--spacing", "-1"}}) {
    const ToolRun r = Nest(args);
    EXPECT_EQ(r.Status, 2) << (args.empty() ? "" : args.back());
    EXPECT_NE(r.Err.find("Usage: ovenna-nest"), std::string::npos);
    EXPECT_TRUE(r.Out.empty());
  }
  EXPECT_EQ(Nest({"--help"}).Status, 0);
}

// Each malformed instance text is paired with a phrase that the error message must contain.
TEST(NestTool, UnreadableInstanceExitsWithOneAndTheReason) {
  const struct {
    const char* Text;
    const char* Reason;
  } cases[] = {
      {"{\"items\": []", "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {"{\"items\": []}", "no \"strip_height\""},
      {"{\"strip_height\": 5, \"items\": [{\"id\": 1, \"demand\": 1, \"shape\": {\"type\": \"simple_polygon\", "
       "\"data\": [[0, 0], [1, 1], [0, 0]]}}]}",
       "at least three points"},
      {"{\"strip_height\": 5, \"items\": [{\"id\": 1, \"demand\": 1.5, \"shape\": {}}]}", "not a count"},
      {"{\"strip_height\": 5, \"items\": [{\"id\": 1, \"demand\": 1, \"shape\": {\"type\": \"circle\"}}]}",
       "simple_polygon"},
  };
  for (const auto& c : cases) {
    const fs::path file = Scratch("bad.json");
    std::ofstream(file) << c.Text;
    const ToolRun r = Nest({file.string(), "--steps", "10"});
    EXPECT_EQ(r.Status, 1) << c.Text;
    EXPECT_NE(r.Err.find(c.Reason), std::string::npos) << r.Err;
    EXPECT_TRUE(r.Out.empty());
  }
  const ToolRun missing = Nest({(kFixtures / "missing.json").string()});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Err.find("cannot open"), std::string::npos);
}

// The checker options repeat the tool options, so spacing and sheet length are checked too.
// Utilisation must lie in (0.4, 1].
TEST(NestTool, LayoutPassesTheIndependentCheck) {
  const struct {
    const char* Instance;
    std::vector<std::string> Options;
    std::string CheckOptions;
  } cases[] = {
      {"small.json", {"--steps", "3000"}, ""},
      {"small.json", {"--steps", "3000", "--spacing", "0.5"}, "--spacing 0.5"},
      {"small.json", {"--steps", "300", "--sheet-length", "12"}, "--sheet-length 12"},
      {"jakobs1.json", {"--steps", "3000", "--seed", "3"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{(kFixtures / c.Instance).string()};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const ToolRun r = Nest(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const JsonValue line = JsonValue::Parse(r.Out);
    ASSERT_TRUE(line.Find("utilisation") && line.Find("utilisation")->IsNumber());
    EXPECT_GT(line.Find("utilisation")->Number(), 0.4) << c.Instance;
    EXPECT_LE(line.Find("utilisation")->Number(), 1.0);
    EXPECT_TRUE(line.Find("seconds")->IsNumber());
    EXPECT_EQ(Check(kFixtures / c.Instance, r.Out, c.CheckOptions), 0)
        << c.Instance << " " << c.CheckOptions << "\n" << ReadFile(Scratch("check.txt"));
  }
}

TEST(NestTool, SameSeedAndStepsPrintTheSameLayout) {
  const std::string instance = (kFixtures / "small.json").string();
  // Compares only the text from the "placements" key onward.
  auto placements = [](const std::string& out) { return out.substr(out.find("\"placements\"")); };
  const ToolRun a = Nest({instance, "--steps", "2000", "--seed", "5"});
  const ToolRun b = Nest({instance, "--steps", "2000", "--seed", "5"});
  EXPECT_EQ(placements(a.Out), placements(b.Out));
}

TEST(NestTool, CheckerRejectsOverlapsAndWrongLayouts) {
  // small.json: strip 10 high; L pieces of area 18 (id 3), triangles of 6 (id 7), quads of 12 (id 9).
  const NestInstance instance = ReadNestInstance((kFixtures / "small.json").string());
  // Nine placements: three of item index 0, four of index 1, and two of index 2 turned by 90
  // degrees.
  NestResult good;
  good.Placements = {{0, 0, 0, false, 0, 0},  {0, 0, 0, false, 6, 0},  {0, 0, 0, false, 12, 0},
                     {1, 0, 0, false, 0, 6},  {1, 0, 0, false, 4, 6},  {1, 0, 0, false, 8, 6},
                     {1, 0, 0, false, 12, 6}, {2, 0, 90, false, 22, 0}, {2, 0, 90, false, 22, 5}};
  // Renders a result in the tool's output form, mapping each item index through instance.Ids to
  // the instance's id.
  auto line = [&](const NestResult& r, double length, double utilisation) {
    std::string text = "{\"utilisation\": " + std::to_string(utilisation) + ", \"length\": " +
                       std::to_string(length) + ", \"placements\": [";
    for (size_t i = 0; i < r.Placements.size(); ++i) {
      const NestPlacement& p = r.Placements[i];
      text += (i ? ", " : "") + std::string("{\"item\": ") + std::to_string(static_cast<int>(instance.Ids[p.Item])) +
              ", \"angle\": " + std::to_string(p.Angle) + ", \"x\": " + std::to_string(p.X) +
              ", \"y\": " + std::to_string(p.Y) + "}";
    }
    return text + "]}";
  };
  // The area is 3*18 + 4*6 + 2*12 = 102, so the utilisation is 102 / (10 * 22), about 0.46.
  const double area = 3 * 18.0 + 4 * 6.0 + 2 * 12.0, length = 22.0;
  const fs::path file = kFixtures / "small.json";
  // The untouched layout must pass first, or the later rejections would prove nothing.
  ASSERT_EQ(Check(file, line(good, length, area / (10 * length))), 0) << ReadFile(Scratch("check.txt"));

  NestResult overlapping = good;
  overlapping.Placements[1].X = 5.5;  // into the first L piece by half a unit
  EXPECT_EQ(Check(file, line(overlapping, length, area / (10 * length))), 1);
  EXPECT_NE(ReadFile(Scratch("check.txt")).find("overlap"), std::string::npos);

  NestResult outside = good;
  outside.Placements[3].Y = 8;  // the triangle reaches 11 on a 10 high strip
  EXPECT_EQ(Check(file, line(outside, length, area / (10 * length))), 1);

  NestResult turned = good;
  turned.Placements[7].Angle = 0;  // item 9 may only lie turned by 90 degrees
  EXPECT_EQ(Check(file, line(turned, length, area / (10 * length))), 1);

  NestResult lost = good;
  lost.Placements.pop_back();
  // Dropping the last quad must still fail, even though the utilisation figure was recomputed for
  // the shorter layout.
  EXPECT_EQ(Check(file, line(lost, length, (area - 12) / (10 * length))), 1);
}

}  // namespace
