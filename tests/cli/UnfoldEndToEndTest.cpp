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
  // The Library folder is found two levels above the OVENNA_FIXTURES path.
  const fs::path model = fs::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "dome.stl";
  ASSERT_TRUE(fs::exists(model)) << model;
  // The process id in the folder name keeps concurrent test runs from sharing files.
  const fs::path dir = fs::temp_directory_path() / ("ovenna_e2e_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string dxf = (dir / "layout.dxf").string(), svg = (dir / "layout.svg").string(),
                    xy = (dir / "layout.txt").string(), obj = (dir / "uv.obj").string();
  std::ostringstream out, err;
  // One run asks for every layout file at once, plus the page grid and the JSON report on out.
  const int status = RunUnfoldTool({model.string(), "-o", dxf, "--svg", svg, "--xy", xy, "--obj", obj, "--pages",
                                    "--json"},
                                   out, err);
  ASSERT_EQ(status, 0) << err.str();
  // These are substring checks on the JSON text, so they depend on the exact key order and spacing
  // the tool prints.
  EXPECT_NE(out.str().find("\"unfold\": {\"ok\": true"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"layout\": {\"extents\": ["), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"pages\": {\"wide\": "), std::string::npos);
  EXPECT_NE(ReadFile(dxf).find("POLYLINE"), std::string::npos);
  EXPECT_NE(ReadFile(svg).find("<path"), std::string::npos);
  // rfind at position 0 is a starts-with test: the XY file must open with the first pattern's
  // name.
  EXPECT_EQ(ReadFile(xy).rfind("Pattern-1\n", 0), 0u);
  // "vt " lines are OBJ texture coordinates, which the uv.obj output must contain.
  EXPECT_NE(ReadFile(obj).find("vt "), std::string::npos);
  // A failed ASSERT above returns early and leaves this folder behind.
  fs::remove_all(dir);
}

TEST(UnfoldEndToEnd, ASelectedPartThatDoesNotExistIsAUsageError) {
  const fs::path model = fs::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "dome.stl";
  std::ostringstream out, err;
  // Exit status 2 is the usage-error code, as in the argument and PDF tests; import refusal uses 1
  // instead.
  EXPECT_EQ(RunUnfoldTool({model.string(), "--selected", "9"}, out, err), 2);
  EXPECT_NE(err.str().find("no part 9"), std::string::npos) << err.str();
}

TEST(UnfoldEndToEnd, TheFunnelOverlapsUntilItIsCutAndRelaxed) {
  const fs::path model = fs::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "funnel.obj";
  ASSERT_TRUE(fs::exists(model)) << model;
  {
    std::ostringstream out, err;
    // With both steps off, the funnel's flattening must not be a disc, and the flipped count must
    // not be 0.
    ASSERT_EQ(RunUnfoldTool({model.string(), "--json", "--no-auto-cut", "--no-relax"}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("\"disc\": false"), std::string::npos) << out.str();
    // The "flipped": 0 text must be absent, which means at least one face is flipped.
    EXPECT_EQ(out.str().find("\"flipped\": 0,"), std::string::npos) << out.str();
  }
  const fs::path svg = fs::temp_directory_path() / ("ovenna_strain_" + std::to_string(::getpid()) + ".svg");
  std::ostringstream out, err;
  // By default the cone is cut open and relaxed.
  ASSERT_EQ(RunUnfoldTool({model.string(), "--json", "--strain-map", "--svg", svg.string()},
                          out, err),
            0)
      << err.str();
  // With the defaults, the same report must show no flipped faces and a disc.
  EXPECT_NE(out.str().find("\"flipped\": 0, \"disc\": true"), std::string::npos) << out.str();
  // A cone is developable: once cut, it lies flat exactly, and its faces are white.
  const std::string text = ReadFile(svg.string());
  // --strain-map makes the SVG draw filled polygons for the faces.
  EXPECT_NE(text.find("<polygon"), std::string::npos);
  EXPECT_NE(text.find("fill=\"#ffffff\""), std::string::npos);
  fs::remove(svg);
}

TEST(UnfoldEndToEnd, ProductionOptionsGiveALayeredDxfAndTheAamaFile) {
  const fs::path model = fs::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "dome.stl";
  const fs::path dir = fs::temp_directory_path() / ("ovenna_production_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string dxf = (dir / "cut.dxf").string(), aama = (dir / "aama.dxf").string();
  std::ostringstream out, err;
  // Seam allowance, notches, kerf and labels together with the AAMA exchange file, all in one run.
  ASSERT_EQ(RunUnfoldTool({model.string(), "-o", dxf, "--aama", aama, "--seam-allowance", "5", "--notch-spacing", "20",
                           "--kerf", "0.2", "--labels", "--json"},
                          out, err),
            0)
      << err.str();
  // Seams appear in the JSON report when production options are set.
  EXPECT_NE(out.str().find("\"seams\": ["), std::string::npos) << out.str();
  const std::string layered = ReadFile(dxf);
  // In DXF the layer name follows group code 8, written right-aligned as "  8" on the line before
  // it, so each of the four layers must carry at least one entity.
  for (const char* layer : {"\nCUT\n", "\nSEW\n", "\nGRAIN\n", "\nLABEL\n"})
    EXPECT_NE(layered.find(std::string("  8") + layer), std::string::npos) << "an entity on " << layer;
  const std::string exchange = ReadFile(aama);
  // The exchange file stores pieces as blocks, each carrying a piece name, and places them with
  // INSERT entities.
  EXPECT_NE(exchange.find("BLOCK"), std::string::npos);
  EXPECT_NE(exchange.find("Piece Name: "), std::string::npos);
  EXPECT_NE(exchange.find("\nINSERT\n"), std::string::npos);
  fs::remove_all(dir);
}

// A DXF whose coordinates are 1e300 is refused on import: exit 1, the file, the entity and the
// reason on stderr (and in the JSON line), and not one output file written.
TEST(UnfoldEndToEnd, HugeCoordinatesAreRefusedAndNothingIsWritten) {
  const fs::path dir = fs::temp_directory_path() / ("ovenna_huge_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path model = dir / "huge.dxf";
  std::ofstream(model) << "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1e300\n21\n0\n31\n0\n"
                          "12\n1e300\n22\n1e300\n32\n0\n13\n0\n23\n1e300\n33\n0\n0\nENDSEC\n0\nEOF\n";
  const std::string dxf = (dir / "layout.dxf").string(), svg = (dir / "layout.svg").string(),
                    xy = (dir / "layout.txt").string();
  // The same refusal is checked in both modes: plain text goes to err, and the JSON line goes to
  // out.
  for (bool json : {false, true}) {
    std::ostringstream out, err;
    std::vector<std::string> args = {model.string(), "-o", dxf, "--svg", svg, "--xy", xy};
    if (json) args.push_back("--json");
    EXPECT_EQ(RunUnfoldTool(args, out, err), 1);
    const std::string said = json ? out.str() : err.str();
    // The entity is counted from 1, and the value is printed as a number (1e+300), not echoed from
    // the file's text.
    EXPECT_NE(said.find(model.string() + ": 3DFACE 1: coordinate x = 1e+300 is beyond the accepted range"),
              std::string::npos)
        << said;
    if (json) {
      EXPECT_NE(out.str().find("\"ok\": false"), std::string::npos) << out.str();
    }
    // The folder persists between the two runs, so the second run also confirms nothing was left
    // by either run.
    for (const std::string& file : {dxf, svg, xy}) EXPECT_FALSE(fs::exists(file)) << file;
  }
  fs::remove_all(dir);
}
