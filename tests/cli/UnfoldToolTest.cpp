#include "cli/UnfoldTool.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun RunTool(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunUnfoldTool(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(UnfoldTool, HelpAndVersionSucceedOnStdout) {
  ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: ovenna-unfold"), std::string::npos);
  ToolRun version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("ovenna-unfold ", 0), 0u);
}

TEST(UnfoldTool, UsageErrorsExitWithTwo) {
  EXPECT_EQ(RunTool({}).status, 2);
  ToolRun bad = RunTool({"--no-such-option"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--no-such-option"), std::string::npos);
}

}  // namespace
