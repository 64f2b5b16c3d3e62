// The batch tool's PDF: usage errors that write nothing, and the pages of a sample model.
#include "cli/UnfoldTool.h"

#include <gtest/gtest.h>

#include "CliTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path Dome() { return fs::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "dome.stl"; }

struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun Tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunUnfoldTool(args, out, err);
  return {status, out.str(), err.str()};
}

class UnfoldPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name in the folder gives each test its own files, and TearDown removes them even
    // when an ASSERT fails.
    dir = fs::temp_directory_path() / ("ovenna_pdf_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

std::string Pdfinfo(const fs::path& pdf) {
  // pdfinfo's stderr is dropped; if popen fails the result is empty, and Pages then reports -1.
  FILE* pipe = popen(("pdfinfo '" + pdf.string() + "' 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[1024];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The page count pdfinfo lists.
int Pages(const std::string& info) {
  std::smatch m;
  // -1 when pdfinfo printed no "Pages:" line, for example when the tool is missing or cannot read
  // the file.
  return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : -1;
}

}  // namespace

TEST_F(UnfoldPdf, UsageErrorsExitWithTwoAndWriteNothing) {
  const std::string model = Dome().string(), pdf = (dir / "out.pdf").string(), svg = (dir / "out.svg").string();
  // --page-overlap and --one-sheet are refused without --pdf. An overlap of 95 is too large, a 15
  // mm wide page leaves nothing to print, and two models are refused as with the other outputs.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{model, "--pdf"}, "--pdf: needs a value"},
      {{model, "--svg", svg, "--page-overlap", "5"}, "--page-overlap: needs --pdf FILE"},
      {{model, "--svg", svg, "--one-sheet"}, "--one-sheet: needs --pdf FILE"},
      {{model, "--pdf", pdf, "--page-overlap", "-1"}, "--page-overlap: expects millimetres"},
      {{model, "--pdf", pdf, "--page-overlap", "ten"}, "--page-overlap: expects millimetres"},
      {{model, "--pdf", pdf, "--page-overlap", "95"}, "--page-overlap: must be under"},
      {{model, "--pdf", pdf, "--page-size", "A9"}, "--page-size: expects WxH"},
      {{model, "--pdf", pdf, "--page-size", "15x300"}, "--page-size: leaves nothing to print"},
      {{model, Dome().string(), "--pdf", pdf}, "one model at a time"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // After every refused run, neither output path may exist.
    EXPECT_FALSE(fs::exists(pdf)) << c.message;
    EXPECT_FALSE(fs::exists(svg)) << c.message;
  }
}

TEST_F(UnfoldPdf, TheDomeOnA3PagesAndOnOneSheet) {
  const fs::path pdf = dir / "dome.pdf";
  // The named size a3 is accepted here, where A9 is refused with a WxH message.
  const ToolRun run = Tool({Dome().string(), "--pdf", pdf.string(), "--page-size", "a3", "--page-overlap", "15"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Wrote: " + pdf.string()), std::string::npos) << run.out;
  ASSERT_EQ(ReadFile(pdf).rfind("%PDF-", 0), 0u);
  // The PDF header is checked in every environment; only the pdfinfo checks are skipped when
  // poppler-utils is missing.
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils is not installed";
  const std::string info = Pdfinfo(pdf);
  // 841.89 x 1190.55 points is 297 x 420 mm at 72 points per inch, which is A3.
  EXPECT_NE(info.find("841.89 x 1190.55 pts (A3)"), std::string::npos) << info;
  EXPECT_GE(Pages(info), 2) << "the first sheet and at least one page: " << info;

  const fs::path sheet = dir / "sheet.pdf";
  // --one-sheet puts the whole layout on a single page, even with the strain map drawn.
  ASSERT_EQ(Tool({Dome().string(), "--pdf", sheet.string(), "--one-sheet", "--strain-map"}).status, 0);
  EXPECT_EQ(Pages(Pdfinfo(sheet)), 1) << Pdfinfo(sheet);
}
