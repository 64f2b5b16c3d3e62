// The batch tool's --nest: the layout's patterns nested on a roll or on sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// Nested on sheets, every output keeps each sheet's pieces together: the PDF prints each sheet
// as a page group of its own (its own map of pages, and a grid no larger than one sheet
// needs), the DXF holds each sheet's patterns in a block of its own.
TEST(UnfoldNest, EachSheetIsAPageGroupOfThePdfAndABlockOfTheDxf) {
  const fs::path folder = fs::temp_directory_path() / ("nest_groups_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path pdf = folder / "sheets.pdf", dxf = folder / "sheets.dxf";
  const ToolRun r = Unfold({"--json", "--max-strain", "0.02", "--nest", "300x200", "--nest-seconds", "0", "--pdf",
                            pdf.string(), "-o", dxf.string()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const JsonValue line = JsonValue::Parse(r.Out);
  const int sheets = static_cast<int>(line.Find("layout")->Find("sheets")->Number());
  ASSERT_GE(sheets, 2) << "the fixture must need more than one sheet";

  std::string text;
  if (FILE* pipe = popen(("pdftotext '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
  }
  if (!text.empty()) {
    // "Pages W x H (rows ..." opens the map of each group; a 300 x 200 sheet takes at most
    // 2 x 2 A4 pages, the three sheets side by side far more.
    int maps = 0;
    for (size_t at = text.find("Pages "); at != std::string::npos; at = text.find("Pages ", at + 1)) {
      int wide = 0, high = 0;
      if (std::sscanf(text.c_str() + at, "Pages %d x %d (rows", &wide, &high) != 2) continue;
      ++maps;
      EXPECT_LE(wide * high, 4) << text.substr(at, 40);
    }
    EXPECT_EQ(maps, sheets) << text;
  }

  std::ifstream in(dxf);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find_last_not_of(" \r") + 1));
  fs::remove_all(folder);
  // Group code / value pairs: the sheet blocks, what lies in each, and what the drawing holds.
  std::vector<int> entitiesPerSheet(sheets + 1, 0);
  int block = -1, inserts = 0, loose = 0;
  bool entities = false;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string code = lines[i].substr(lines[i].find_first_not_of(' ')), value = lines[i + 1];
    if (code == "2" && value == "ENTITIES") entities = true;
    if (code == "2" && value.rfind("SHEET-", 0) == 0) {
      const int n = std::stoi(value.substr(6));
      ASSERT_TRUE(n >= 1 && n <= sheets) << value;
      if (entities) ++inserts;
      else block = n;
    }
    if (code == "0" && value == "ENDBLK") block = -1;
    if (code == "0" && (value == "POLYLINE" || value == "LINE")) {
      if (block > 0) ++entitiesPerSheet[block];
      if (entities) ++loose;
    }
  }
  EXPECT_EQ(inserts, sheets);
  EXPECT_EQ(loose, 0) << "every pattern lies on a sheet, so all of them are in the sheet blocks";
  for (int n = 1; n <= sheets; ++n) EXPECT_GT(entitiesPerSheet[n], 0) << "sheet " << n;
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
