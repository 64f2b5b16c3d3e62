// The batch tool end to end on a sample model of Library/.
#include "cli/UnfoldTool.h"

#include <gtest/gtest.h>

#include "CliTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

}  // namespace

TEST(UnfoldEndToEnd, DomeFromTheLibraryGivesALayoutAndItsFiles) {
  const fs::path model = fs::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "dome.stl";
  ASSERT_TRUE(fs::exists(model)) << model;
  const fs::path dir = fs::temp_directory_path() / ("ovenna_e2e_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string dxf = (dir / "layout.dxf").string(), svg = (dir / "layout.svg").string(),
                    xy = (dir / "layout.txt").string(), obj = (dir / "uv.obj").string();
  std::ostringstream out, err;
  const int status = RunUnfoldTool({model.string(), "-o", dxf, "--svg", svg, "--xy", xy, "--obj", obj, "--pages",
                                    "--json"},
                                   out, err);
  ASSERT_EQ(status, 0) << err.str();
  EXPECT_NE(out.str().find("\"unfold\": {\"ok\": true"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"layout\": {\"extents\": ["), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"pages\": {\"wide\": "), std::string::npos);
  EXPECT_NE(ReadFile(dxf).find("POLYLINE"), std::string::npos);
  EXPECT_NE(ReadFile(svg).find("<path"), std::string::npos);
  EXPECT_EQ(ReadFile(xy).rfind("Pattern-1\n", 0), 0u);
  EXPECT_NE(ReadFile(obj).find("vt "), std::string::npos);
  fs::remove_all(dir);
}

TEST(UnfoldEndToEnd, ASelectedPartThatDoesNotExistIsAUsageError) {
  const fs::path model = fs::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "dome.stl";
  std::ostringstream out, err;
  EXPECT_EQ(RunUnfoldTool({model.string(), "--selected", "9"}, out, err), 2);
  EXPECT_NE(err.str().find("no part 9"), std::string::npos) << err.str();
}
