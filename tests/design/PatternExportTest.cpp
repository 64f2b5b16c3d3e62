// Pattern exports: the DXF read back by an independent reader (ezdxf), and the XY text.
#include "../layout/PythonCheck.h"
#include "design/PatternDxfWriter.h"
#include "design/XYWriter.h"
#include "design/MeshDxfWriter.h"
#include "design/PatternOutlines.h"
#include "layout/LayoutSvgWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Lists every entity as one line: space, type, layer, closed flag, points (6 decimals);
// block references are also exploded into their placed entities ("V" lines).
constexpr const char* kDumpScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def pts(ps):
    return ' '.join('%.6f,%.6f,%.6f' % (p[0], p[1], p[2]) for p in ps)
def dump(space, tag):
    for e in space:
        t = e.dxftype()
        if t == 'POLYLINE':
            print(tag, t, e.dxf.layer, int(e.is_closed), pts([v.dxf.location for v in e.vertices]))
        elif t == 'LINE':
            print(tag, t, e.dxf.layer, 0, pts([e.dxf.start, e.dxf.end]))
        elif t == 'INSERT':
            print(tag, t, e.dxf.name)
            dump(e.virtual_entities(), 'V')
        else:
            print(tag, t)
print('AUDIT', len(doc.audit().errors))
dump(doc.modelspace(), 'M')
)PY";

bool EzdxfAvailable() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

std::vector<std::string> RunDump(const fs::path& dxf) { return RunPython(kDumpScript, {dxf.string()}); }

std::string Pts(const TzvPatternOutline& pattern, std::initializer_list<Tmv2DPoint> points) {
  std::string out;
  for (const Tmv2DPoint& p : points) {
    const TmvPoint q = PlacedPoint(pattern, p);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s%.6f,%.6f,%.6f", out.empty() ? "" : " ", q.x, q.y, 0.0);
    out += buffer;
  }
  return out;
}

// A square moved right, and a triangle turned a quarter about Z, with one mesh line.
std::vector<TzvPatternOutline> TwoPatterns() {
  TzvPatternOutline square{"Pattern-1", Translation(5.0, 0.0, 0.0), {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, {}};
  TzvPatternOutline triangle{"Pattern 2", Multiply(RotationZ(kPi / 2.0), Translation(30.0, 1.5, 0.0)),
                             {{{0, 0}, {8, 0}, {0, 6}}}, {{{0, 0}, {4, 3}}}};
  return {square, triangle};
}

class PatternDxfRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EzdxfAvailable()) GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
    dir = fs::temp_directory_path() / ("ovenna_pattern_dxf_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> WriteAndRead(const TzvPatternDxfOptions& options) {
    const fs::path file = dir / "patterns.dxf";
    std::string error;
    EXPECT_TRUE(WritePatternDxf(file.string(), patterns, options, error)) << error;
    return RunDump(file);
  }

  fs::path dir;
  std::vector<TzvPatternOutline> patterns = TwoPatterns();
};

}  // namespace

TEST_F(PatternDxfRoundTrip, ClosedPolylinesOnTheOutlineLayerAtTheirPlacement) {
  const auto& sq = patterns[0];
  const auto& tr = patterns[1];
  const std::vector<std::string> expected = {
      "AUDIT 0",
      "M POLYLINE OUTLINE 1 " + Pts(sq, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
      "M LINE MESH 0 " + Pts(tr, {{0, 0}, {4, 3}}),  // under the outline, which must show
      "M POLYLINE OUTLINE 1 " + Pts(tr, {{0, 0}, {8, 0}, {0, 6}}),
  };
  EXPECT_EQ(WriteAndRead({}), expected);
}

TEST_F(PatternDxfRoundTrip, LinesInsteadOfPolylinesCloseEachLoop) {
  TzvPatternDxfOptions options;
  options.Polylines = false;
  options.MeshLines = false;
  const auto& tr = patterns[1];
  const std::vector<std::string> lines = WriteAndRead(options);
  ASSERT_EQ(lines.size(), 1u + 4u + 3u);
  EXPECT_EQ(lines[5], "M LINE OUTLINE 0 " + Pts(tr, {{0, 0}, {8, 0}}));
  EXPECT_EQ(lines[7], "M LINE OUTLINE 0 " + Pts(tr, {{0, 6}, {0, 0}})) << "the loop's closing line";
}

TEST_F(PatternDxfRoundTrip, BlocksAreInsertedAtThePlacement) {
  TzvPatternDxfOptions options;
  options.Blocks = true;
  const auto& sq = patterns[0];
  const auto& tr = patterns[1];
  const std::vector<std::string> lines = WriteAndRead(options);
  const std::vector<std::string> expected = {
      "AUDIT 0",
      "M INSERT Pattern-1_1",
      "V POLYLINE OUTLINE 1 " + Pts(sq, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
      "M INSERT Pattern_2_2",
      "V LINE MESH 0 " + Pts(tr, {{0, 0}, {4, 3}}),
      "V POLYLINE OUTLINE 1 " + Pts(tr, {{0, 0}, {8, 0}, {0, 6}}),
  };
  EXPECT_EQ(lines, expected);
}

TEST(PatternXY, HeadingThenOneLinePerBorderNodeWithTheDecimalsAsked) {
  auto patterns = TwoPatterns();
  patterns[0].Borders.push_back({{2, 2}, {3, 2}, {2.5, 3}});
  const std::string expected =
      "Pattern-1\n5.000 0.000\n15.000 0.000\n15.000 10.000\n5.000 10.000\n\n7.000 2.000\n8.000 2.000\n7.500 3.000\n\n"
      "Pattern 2\n30.000 1.500\n30.000 9.500\n24.000 1.500\n\n";
  EXPECT_EQ(PatternXYText(patterns, 3), expected);
  EXPECT_EQ(PatternXYText(std::span(patterns).first(1), 0).substr(0, 16), "Pattern-1\n5 0\n15");
}

TEST(PatternXY, AFailedWriteNamesTheFileAndLeavesNothing) {
  std::string error;
  const std::string path = "/proc/no-such-folder/xy.txt";
  EXPECT_FALSE(WritePatternXY(path, TwoPatterns(), 2, error));
  EXPECT_NE(error.find(path), std::string::npos);
}

// A coordinate that is not a number, in a pattern line or in a placement, makes every writer
// refuse the file: nothing is written (an older file stays), the error names the file and the
// reason, and the texts hold neither "nan" nor "inf".
TEST(PatternExportTest, NoWriterEverEmitsNanOrInfinity) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const fs::path dir = fs::temp_directory_path() / ("ovenna_nonfinite_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<TzvPatternOutline> inLine = TwoPatterns();
  inLine[1].Borders[0][1].x = nan;
  std::vector<TzvPatternOutline> inPlacement = TwoPatterns();
  inPlacement[0].Placement = Translation(inf, 0.0, 0.0);
  const TzvMeshOutline mesh{"Mesh-1", {{MakePoint(0, 0, 0), MakePoint(inf, 0, 0), MakePoint(0, 1, 0)}}, {}};

  struct Writer {
    const char* name;
    std::function<std::string(std::span<const TzvPatternOutline>)> text;
    std::function<bool(const std::string&, std::span<const TzvPatternOutline>, std::string&)> write;
  };
  const auto svgDraw = [](std::span<const TzvPatternOutline> p) {
    return [p](TzvCADStream& s) { DrawPatternOutlines(s, p); };
  };
  const Writer writers[] = {
      {"layout.dxf", [](auto p) { return PatternDxfText(p, {}); },
       [](const std::string& f, auto p, std::string& e) { return WritePatternDxf(f, p, {}, e); }},
      {"layout.txt", [](auto p) { return PatternXYText(p, 3); },
       [](const std::string& f, auto p, std::string& e) { return WritePatternXY(f, p, 3, e); }},
      {"layout.svg", [&](auto p) { return LayoutSvgText(svgDraw(p), nullptr); },
       [&](const std::string& f, auto p, std::string& e) { return WriteLayoutSvg(f, svgDraw(p), nullptr, e); }},
  };
  for (const Writer& w : writers) {
    for (const auto* patterns : {&inLine, &inPlacement}) {
      SCOPED_TRACE(std::string(w.name) + (patterns == &inLine ? " (line)" : " (placement)"));
      const std::string text = w.text(*patterns);
      EXPECT_EQ(text.find("nan"), std::string::npos);
      EXPECT_EQ(text.find("inf"), std::string::npos);
      const std::string file = (dir / w.name).string();
      std::ofstream(file) << "older";
      std::string error;
      EXPECT_FALSE(w.write(file, *patterns, error));
      EXPECT_NE(error.find(file), std::string::npos) << error;
      EXPECT_NE(error.find("not a finite number"), std::string::npos) << error;
      EXPECT_EQ(ReadFile(file), "older");
      EXPECT_TRUE(w.write(file, TwoPatterns(), error)) << error;  // finite ones are written
    }
  }
  std::string error;
  const std::string meshFile = (dir / "mesh.dxf").string();
  EXPECT_EQ(MeshDxfText({&mesh, 1}, TzvMeshDxfKind::Faces, true).find("inf"), std::string::npos);
  EXPECT_FALSE(WriteMeshDxf(meshFile, {&mesh, 1}, TzvMeshDxfKind::Faces, true, error));
  EXPECT_NE(error.find("not a finite number"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(meshFile));
  EXPECT_GT(NonFiniteCoordinates(inLine), 0u);
  EXPECT_GT(NonFiniteCoordinates(inPlacement), 0u);
  EXPECT_EQ(NonFiniteCoordinates(TwoPatterns()), 0u);
  fs::remove_all(dir);
}
