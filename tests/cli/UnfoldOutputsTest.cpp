// The batch tool's layout files, page grid and JSON "layout" object.
#include "cli/UnfoldOutputs.h"

#include "design/EntityPart.h"
#include "layout/LayoutPart.h"

#include <gtest/gtest.h>

#include "CliTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A layout part drawn by an owned entity part: a w x h rectangle.
std::unique_ptr<LayoutPartyp> Rectangle(double w, double h) {
  auto part = std::make_unique<LayoutPartyp>();
  part->SetBaseMode(TransformedPartyp::BaseOwned);
  part->SetBase(new EntityPartyp(std::make_unique<TzvPolylineEntity>(
      std::vector<TmvPoint>{MakePoint(0, 0, 0), MakePoint(w, 0, 0), MakePoint(w, h, 0), MakePoint(0, h, 0)})));
  return part;
}

}  // namespace

TEST(UnfoldOutputs, LayoutJsonGivesExtentsPlacementsAndPages) {
  LayoutAssemblytyp layout;
  layout.AddPart(Rectangle(300, 40));
  layout.AddPart(Rectangle(300, 50));
  layout.Arrange();  // gap 30: the second at x = 330
  TzvUnfoldToolOptions options;  // A4 pages
  TzvPrintPagesIcon pages;
  // Default options give A4 portrait pages, so the grid is fitted to the 630 x 50 extents.
  ArrangePages(pages, options, layout.Extents());
  EXPECT_EQ(pages.High(), 3) << "630 mm down 297 mm sheets";
  EXPECT_EQ(pages.Wide(), 1);
  // Parts without names are reported as Part-N in the order they were added, with a null source.
  // The "pages" object appears only because a page grid is passed.
  EXPECT_EQ(LayoutJson(layout, &pages),
            "{\"extents\": [0, 0, 630, 50], \"patterns\": [{\"name\": \"Part-1\", \"source\": null, \"x\": 0, \"y\": 0, "
            "\"angle\": 0}, {\"name\": \"Part-2\", \"source\": null, \"x\": 330, \"y\": 0, \"angle\": 0}], "
            "\"pages\": {\"wide\": 1, \"high\": 3, \"page_width\": 210, \"page_height\": 297}}");
  // An empty layout has null extents, and with no grid the "pages" key is left out entirely.
  EXPECT_EQ(LayoutJson(LayoutAssemblytyp{}, nullptr), "{\"extents\": null, \"patterns\": []}");
}

TEST(UnfoldOutputs, WritesTheAskedLayoutFilesAndReportsFailures) {
  const fs::path dir = fs::temp_directory_path() / ("ovenna_outputs_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  TzvUnfoldToolOptions options;
  options.LayoutDxf = (dir / "layout.dxf").string();
  options.XY = (dir / "layout.txt").string();
  options.Svg = (dir / "layout.svg").string();
  options.Pages = true;
  // One outline named Pattern-1: a right triangle at the identity placement.
  const std::vector<TzvPatternOutline> patterns = {{"Pattern-1", Identity(), {{{0, 0}, {10, 0}, {0, 10}}}, {}}};
  TzvPrintPagesIcon pages;
  pages.SetWide(1);
  pages.SetHigh(1);
  std::vector<std::string> written, errors;
  WriteLayoutFiles(options, patterns, &pages, written, errors);
  EXPECT_TRUE(errors.empty());
  // The written list follows a fixed order, DXF then XY then SVG, whatever order the options were
  // set in.
  EXPECT_EQ(written, (std::vector<std::string>{options.LayoutDxf, options.XY, options.Svg}));
  EXPECT_NE(ReadFile(options.LayoutDxf).find("POLYLINE"), std::string::npos);
  EXPECT_EQ(ReadFile(options.XY).substr(0, 10), "Pattern-1\n");
  EXPECT_NE(ReadFile(options.Svg).find("<svg"), std::string::npos);

  // A folder that does not exist yet is created, so this write succeeds.
  options.XY = (dir / "missing" / "sub" / "x.txt").string();
  options.LayoutDxf = "/proc/layout.dxf";
  // An empty path means the SVG is not asked for and is skipped.
  options.Svg.clear();
  written.clear();
  // errors was still empty before this call, so any entry comes from this second write.
  WriteLayoutFiles(options, patterns, nullptr, written, errors);
  ASSERT_EQ(errors.size(), 1u) << "a missing folder is made; /proc refuses";
  EXPECT_NE(errors[0].find("/proc/layout.dxf"), std::string::npos);
  fs::remove_all(dir);
}
