// Finishing patterns for production: seam allowance, kerf, notches, labels, grain line and glue
// tabs, measured on the written DXF by ezdxf and shapely where a second opinion counts.
#include "design/AamaDxfWriter.h"
#include "design/PatternDxfWriter.h"
#include "layout/LayoutSvgWriter.h"
#include "layout/PatternClip.h"
#include "layout/PatternFinish.h"
#include "views/ZelCADStream.h"

#include "PythonCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

TzvPatternLoop Square(double side) { return {{0, 0}, {side, 0}, {side, side}, {0, side}}; }
// Concave: the inner corner at (10, 10) turns the other way; the centroid lies outside.
TzvPatternLoop LShape() { return {{0, 0}, {60, 0}, {60, 10}, {10, 10}, {10, 60}, {0, 60}}; }

TzvPatternOutline Piece(std::string name, TzvPatternLoop loop, TmvTransform placement = Identity()) {
  TzvPatternOutline outline;
  outline.Name = std::move(name);
  outline.Placement = placement;
  outline.Borders.push_back(std::move(loop));
  return outline;
}

// A temporary folder for one test's files.
class TempFolder {
 public:
  TempFolder() : FPath(fs::temp_directory_path() / ("ovenna_finish_" + std::to_string(::getpid()))) {
    fs::create_directories(FPath);
  }
  ~TempFolder() { fs::remove_all(FPath); }
  std::string File(const std::string& name) const { return (FPath / name).string(); }

 private:
  fs::path FPath;
};

std::string Number(double v) {
  std::ostringstream out;
  out.precision(17);
  out << v;
  return out.str();
}

// ---------------------------------------------------------------------------------------------
// Seam allowance and kerf on the written DXF

// Reads the SEW and CUT polylines and reports how far the cut line lies from the sew line:
// at every cut vertex and every cut edge's middle, and against shapely's own offset.
constexpr const char* kAllowanceScript = R"PY(
import sys, ezdxf
from shapely.geometry import Polygon, Point
doc = ezdxf.readfile(sys.argv[1])
a = float(sys.argv[2]); mode = sys.argv[3]
msp = doc.modelspace()
def polys(layer):
    return [Polygon([(v.dxf.location[0], v.dxf.location[1]) for v in e.vertices])
            for e in msp.query('POLYLINE[layer=="%s"]' % layer)]
sew, cut = polys('SEW'), polys('CUT')
print('COUNT', len(sew), len(cut))
s, c = sew[0], cut[0]
pts = list(c.exterior.coords)
vd = [s.exterior.distance(Point(p)) for p in pts]
md = [s.exterior.distance(Point((p[0] + q[0]) / 2, (p[1] + q[1]) / 2)) for p, q in zip(pts, pts[1:])]
print('VERTEX', min(vd), max(vd))
print('MIDDLE', min(md), max(md))
ref = s.buffer(a, join_style=2 if mode == 'mitre' else 1, mitre_limit=4.0, resolution=256)
print('DIFF', c.symmetric_difference(ref).area / s.length)
print('CONTAINS', int(c.contains(s)))
)PY";

std::map<std::string, std::vector<double>> Measures(const std::vector<std::string>& lines) {
  std::map<std::string, std::vector<double>> out;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    double v;
    while (in >> v) out[key].push_back(v);
  }
  return out;
}

struct AllowanceCase {
  const char* name;
  TzvPatternLoop loop;
  bool round;
};

class SeamAllowanceOnDxf : public ::testing::TestWithParam<AllowanceCase> {
 protected:
  void SetUp() override {
    if (!PythonHas("ezdxf, shapely")) GTEST_SKIP() << "python3 lacks ezdxf or shapely";
  }
  TempFolder folder;
};

TEST_P(SeamAllowanceOnDxf, CutLineLiesAtTheAllowanceFromTheSewLine) {
  const AllowanceCase& c = GetParam();
  constexpr double kAllowance = 7.5;
  // Turned and moved on the layout: the writer places both lines alike.
  auto pattern = Piece(c.name, c.loop, Multiply(RotationZ(0.3), Translation(40.0, -12.0, 0.0)));
  TzvPatternFinishOptions options;
  options.SeamAllowance = kAllowance;
  options.RoundCorners = c.round;
  pattern.Finish = FinishPattern(pattern, options);
  const std::string file = folder.File("allowance.dxf");
  std::string error;
  ASSERT_TRUE(WritePatternDxf(file, std::span(&pattern, 1), {}, error)) << error;
  const auto m = Measures(RunPython(kAllowanceScript, {file, Number(kAllowance), c.round ? "round" : "mitre"}));
  ASSERT_EQ(m.count("COUNT"), 1u) << "the checker failed";
  EXPECT_EQ(m.at("COUNT"), (std::vector<double>{1, 1}));
  EXPECT_EQ(m.at("CONTAINS"), std::vector<double>{1});
  // No point of the cut line comes nearer than the allowance, every straight stretch lies at it.
  EXPECT_GT(m.at("VERTEX")[0], kAllowance - 0.01);
  EXPECT_NEAR(m.at("MIDDLE")[0], kAllowance, 0.01);
  EXPECT_NEAR(m.at("MIDDLE")[1], kAllowance, 0.01);
  if (c.round) EXPECT_NEAR(m.at("VERTEX")[1], kAllowance, 0.01) << "round corners stay at the allowance";
  else EXPECT_NEAR(m.at("VERTEX")[1], kAllowance * std::sqrt(2.0), 0.01) << "a square corner's mitre";
  EXPECT_LT(m.at("DIFF")[0], 0.01) << "the same region as shapely's own offset (mean gap per mm of outline)";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SeamAllowanceOnDxf,
                         ::testing::Values(AllowanceCase{"SquareMitre", Square(40.0), false},
                                           AllowanceCase{"SquareRound", Square(40.0), true},
                                           AllowanceCase{"LMitre", LShape(), false},
                                           AllowanceCase{"LRound", LShape(), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Kerf, MovesTheCutterPathOutByHalfTheKerfAndDrawingsKeepTheTrueLine) {
  if (!PythonHas("ezdxf, shapely")) GTEST_SKIP() << "python3 lacks ezdxf or shapely";
  TempFolder folder;
  auto pattern = Piece("Kerfed", LShape());
  TzvPatternFinishOptions options;
  options.SeamAllowance = 5.0;
  options.RoundCorners = true;
  options.Kerf = 0.4;
  pattern.Finish = FinishPattern(pattern, options);
  const std::string file = folder.File("kerf.dxf");
  std::string error;
  ASSERT_TRUE(WritePatternDxf(file, std::span(&pattern, 1), {}, error)) << error;
  // The cutter's path, read back, lies at allowance + kerf / 2 from the sew line.
  const auto m = Measures(RunPython(kAllowanceScript, {file, Number(5.2), "round"}));
  ASSERT_EQ(m.count("VERTEX"), 1u) << "the checker failed";
  EXPECT_NEAR(m.at("VERTEX")[0], 5.2, 0.01);
  EXPECT_NEAR(m.at("VERTEX")[1], 5.2, 0.01);

  // A drawing (SVG, print, desktop) shows the true cut line: its extents do not move.
  auto noKerf = pattern;
  options.Kerf = 0.0;
  noKerf.Finish = FinishPattern(noKerf, options);
  const auto extents = [](const TzvPatternOutline& p) {
    return TzvExtentsCADStream::Measure([&](TzvCADStream& s) { DrawPatternOutlines(s, std::span(&p, 1)); });
  };
  EXPECT_DOUBLE_EQ(extents(pattern).Min.x, extents(noKerf).Min.x);
  EXPECT_DOUBLE_EQ(extents(pattern).Max.y, extents(noKerf).Max.y);
  EXPECT_NEAR(extents(noKerf).Min.x, -5.0, 1e-3);
  const TzvExtents cutter = TzvExtentsCADStream::Measure(
      [&](TzvCADStream& s) { DrawPatternFinish(s, *pattern.Finish, Identity(), true); });
  EXPECT_NEAR(cutter.Min.x, -5.2, 1e-3) << "the cutter's view draws the moved path";
}

// ---------------------------------------------------------------------------------------------
// Notches

// The arc length along `run` where the line through a and b meets it (the meeting nearest to
// b); the first and last segments are extended beyond the run's ends (a mark of a pair may
// lie just beyond an end).
double ArcLengthWhereLineMeets(const std::vector<Tmv2DPoint>& run, const Tmv2DPoint& a, const Tmv2DPoint& b) {
  double best = HUGE_VAL, at = 0.0, walked = 0.0;
  const double lx = b.x - a.x, ly = b.y - a.y;
  for (std::size_t i = 1; i < run.size(); ++i) {
    const Tmv2DPoint& p = run[i - 1];
    const double dx = run[i].x - p.x, dy = run[i].y - p.y;
    const double len = std::hypot(dx, dy);
    const double denominator = dx * ly - dy * lx;
    if (denominator != 0.0) {
      // p + u (dx, dy) lies on the line: ((p + u d) - a) x l = 0.
      const double u = ((a.x - p.x) * ly - (a.y - p.y) * lx) / denominator;
      const bool inside = (u >= 0.0 || i == 1) && (u <= 1.0 || i + 1 == run.size());
      const double gap = std::hypot(p.x + u * dx - b.x, p.y + u * dy - b.y);
      if (inside && gap < best) best = gap, at = walked + u * len;
    }
    walked += len;
  }
  return at;
}

double DistanceToLoop(const TzvPatternLoop& loop, const Tmv2DPoint& p) {
  TzvPatternLoop closed = loop;
  closed.push_back(loop.front());
  double best = HUGE_VAL;
  for (std::size_t i = 1; i < closed.size(); ++i) {
    const Tmv2DPoint& a = closed[i - 1];
    const Tmv2DPoint& b = closed[i];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double f = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(a.x + f * dx - p.x, a.y + f * dy - p.y));
  }
  return best;
}

// A seam along an arc of radius 50 from -60 to +60 degrees: piece A lies inside the circle,
// piece B outside it, stretched by 1 % in the flat, turned and moved. Both sides list the
// seam from its end at -60 degrees.
struct ArcSeam {
  TzvPatternOutline a, b;
  static constexpr double kRadius = 50.0;
  static constexpr double kLength3D = kRadius * 2.0 * kPi / 3.0;
};

ArcSeam MakeArcSeam() {
  std::vector<Tmv2DPoint> arc;
  for (int i = 0; i <= 40; ++i) {
    const double t = DegToRad(-60.0 + 3.0 * i);
    arc.push_back({ArcSeam::kRadius * std::cos(t), ArcSeam::kRadius * std::sin(t)});
  }
  ArcSeam seam;
  seam.a = Piece("A", arc);  // the chord closes it
  seam.a.Seams.push_back({7, 0, ArcSeam::kLength3D, arc});
  const auto moved = [](Tmv2DPoint p) {
    p.x *= 1.01, p.y *= 1.01;
    const double c = std::cos(0.5), s = std::sin(0.5);
    return Tmv2DPoint{c * p.x - s * p.y + 200.0, s * p.x + c * p.y + 10.0};
  };
  std::vector<Tmv2DPoint> side;
  for (const Tmv2DPoint& p : arc) side.push_back(moved(p));
  TzvPatternLoop outside = side;
  outside.push_back(moved({90.0, 44.0}));
  outside.push_back(moved({90.0, -44.0}));
  seam.b = Piece("B", outside);
  seam.b.Seams.push_back({7, 1, ArcSeam::kLength3D, side});
  return seam;
}

// Each mark's arc length along the side (a doubled mark counts once, at its middle), and the
// distance of its outer end from the sew line.
void MarkPositions(const TzvPatternOutline& piece, const TzvPatternFinish& finish, bool doubled,
                   std::vector<double>& at, std::vector<double>& reach) {
  const auto& run = piece.Seams.front().Points;
  std::vector<double> each;
  for (const TzvPatternSegment& s : finish.Notches) {
    each.push_back(ArcLengthWhereLineMeets(run, s[0], s[1]));
    reach.push_back(DistanceToLoop(finish.CutLines.front(), s[0]));
  }
  for (std::size_t i = 0; i < each.size(); i += doubled ? 2 : 1)
    at.push_back(doubled ? (each[i] + each[i + 1]) / 2.0 : each[i]);
}

TEST(Notches, BothSidesOfASeamCarryMarksAtTheSameArcLength) {
  ArcSeam seam = MakeArcSeam();
  TzvPatternFinishOptions options;
  options.SeamAllowance = 8.0;
  options.NotchStyle = 1;
  options.NotchSpacing = 15.0;
  options.DoubleNotches = true;
  const TzvPatternFinish fa = FinishPattern(seam.a, options);
  const TzvPatternFinish fb = FinishPattern(seam.b, options);
  std::vector<double> atA, atB, reachA, reachB;
  MarkPositions(seam.a, fa, false, atA, reachA);
  MarkPositions(seam.b, fb, true, atB, reachB);
  // Both ends, then every 15 mm up to half a spacing before the far end.
  ASSERT_EQ(atA.size(), 8u);
  ASSERT_EQ(atB.size(), atA.size()) << "the second side's marks come in pairs";
  for (std::size_t i = 0; i + 1 < atA.size(); ++i) {
    EXPECT_NEAR(atA[i], 15.0 * double(i), 0.1) << "mark " << i;
    EXPECT_NEAR(atB[i], atA[i], 0.1) << "mark " << i;
  }
  // The far end notch marks each side's own end (the flat sides differ by the strain).
  EXPECT_NEAR(atA.back(), ArcSeam::kLength3D, 0.1);
  EXPECT_NEAR(atB.back(), 1.01 * ArcSeam::kLength3D, 0.1);
  // Every mark starts on the cut line (a pair's outer marks at the seam's ends lie on the
  // line of its end, which a corner of the cut line may leave).
  for (double r : reachA) EXPECT_LT(r, 0.01);
  for (std::size_t i = 1; i + 1 < reachB.size(); ++i) EXPECT_LT(reachB[i], 0.01) << i;
}

TEST(Notches, VMarksAreTwoStrokesMeetingInsideTheAllowance) {
  ArcSeam seam = MakeArcSeam();
  TzvPatternFinishOptions options;
  options.SeamAllowance = 8.0;
  options.NotchStyle = 2;
  options.NotchSpacing = 0.0;  // the seam's ends only
  const TzvPatternFinish f = FinishPattern(seam.a, options);
  ASSERT_EQ(f.Notches.size(), 4u);
  for (std::size_t i = 0; i < f.Notches.size(); i += 2) {
    EXPECT_NEAR(f.Notches[i][1].x, f.Notches[i + 1][0].x, 1e-12) << "the strokes meet at the tip";
    EXPECT_NEAR(DistanceToLoop(seam.a.Borders[0], f.Notches[i][1]), 8.0 - options.NotchDepth, 0.05);
  }
}

// ---------------------------------------------------------------------------------------------
// Glue tabs

// A six-pointed star (concave between its points) with a seam side on every edge.
TzvPatternOutline StarWithSeams(int side) {
  TzvPatternLoop star;
  for (int i = 0; i < 12; ++i) {
    // Sharp enough that full tabs on neighbouring edges would overlap at the inner corners.
    const double t = kPi * i / 6.0, r = i % 2 == 0 ? 40.0 : 12.0;
    star.push_back({r * std::cos(t), r * std::sin(t)});
  }
  auto piece = Piece("Star", star);
  for (int i = 0; i < 12; ++i) {
    // Ids chosen so that the tabs go on this piece's side; one long side runs over three edges.
    const int id = 2 * i + side;
    if (i >= 9) {
      if (i == 9) piece.Seams.push_back({id, side, 0.0, {star[9], star[10], star[11], star[0]}});
      continue;
    }
    piece.Seams.push_back({id, side, 0.0, {star[std::size_t(i)], star[std::size_t(i + 1)]}});
  }
  return piece;
}

constexpr const char* kOverlapScript = R"PY(
import sys
from shapely.geometry import Polygon
piece, tabs = None, []
for line in open(sys.argv[1]):
    kind, *xy = line.split()
    pts = [(float(xy[i]), float(xy[i + 1])) for i in range(0, len(xy), 2)]
    if kind == 'P': piece = Polygon(pts)
    else: tabs.append(Polygon(pts))
print('TABS', len(tabs), min(t.area for t in tabs), max(t.area for t in tabs))
print('PIECE', max(t.intersection(piece).area for t in tabs))
print('EACH', max([tabs[i].intersection(tabs[j]).area for i in range(len(tabs)) for j in range(i)] + [0]))
print('VALID', int(all(t.is_valid for t in tabs)))
)PY";

TEST(GlueTabs, NeverOverlapTheirPieceOrEachOther) {
  if (!PythonHas("shapely")) GTEST_SKIP() << "python3 lacks shapely";
  TempFolder folder;
  const TzvPatternOutline star = StarWithSeams(0);
  TzvPatternFinishOptions options;
  options.GlueTabs = 8.0;
  const TzvPatternFinish f = FinishPattern(star, options);
  const std::string file = folder.File("tabs.txt");
  {
    std::ofstream out(file);
    out.precision(17);
    const auto write = [&](char kind, const TzvPatternLoop& loop) {
      out << kind;
      for (const Tmv2DPoint& p : loop) out << ' ' << p.x << ' ' << p.y;
      out << '\n';
    };
    write('P', star.Borders[0]);
    for (const TzvPatternLoop& tab : f.Tabs) write('T', tab);
  }
  const auto m = Measures(RunPython(kOverlapScript, {file}));
  ASSERT_EQ(m.count("TABS"), 1u) << "the checker failed";
  EXPECT_EQ(m.at("TABS")[0], 12.0) << "one tab per straight stretch of every seam side";
  EXPECT_GT(m.at("TABS")[1], 1.0) << "no tab shrank to nothing";
  EXPECT_LT(m.at("TABS")[1], m.at("TABS")[2]) << "tabs that met at an inner corner were shortened";
  EXPECT_LT(m.at("PIECE")[0], 1e-3);
  EXPECT_LT(m.at("EACH")[0], 1e-3);
  EXPECT_EQ(m.at("VALID")[0], 1.0);
  // The cut line runs round the piece and its tabs.
  double tabs = 0.0;
  for (const auto& t : f.Tabs) tabs += std::abs(SignedArea(t));
  ASSERT_EQ(f.CutLines.size(), 1u);
  EXPECT_NEAR(std::abs(SignedArea(f.CutLines[0])), std::abs(SignedArea(star.Borders[0])) + tabs, 0.5);
}

TEST(GlueTabs, GoOnOneSideOfEachSeamAlternating) {
  TzvPatternFinishOptions options;
  options.GlueTabs = 5.0;
  ArcSeam seam = MakeArcSeam();  // seam 7: its tabs go on side 1
  EXPECT_TRUE(FinishPattern(seam.a, options).Tabs.empty());
  EXPECT_FALSE(FinishPattern(seam.b, options).Tabs.empty());
  // A piece whose seams are every other one its partner's: half of them get tabs.
  TzvPatternOutline square = Piece("Q", Square(30.0));
  const auto& q = square.Borders[0];
  for (int i = 0; i < 4; ++i) square.Seams.push_back({i + 1, 0, 30.0, {q[std::size_t(i)], q[std::size_t((i + 1) % 4)]}});
  EXPECT_EQ(FinishPattern(square, options).Tabs.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Labels and grain line

TEST(Labels, NameSeamIdsAndGrainLineLieInsideThePiece) {
  TzvPatternOutline l = Piece("Sleeve", LShape());
  const auto& b = l.Borders[0];
  l.Seams.push_back({12, 0, 0.0, {b[4], b[5]}});  // the top of the upright
  l.Seams.push_back({13, 1, 0.0, {b[1], b[0]}});  // the foot's bottom, walked backwards
  TzvPatternFinishOptions options;
  options.Labels = true;
  options.GrainLine = true;
  const TzvPatternFinish f = FinishPattern(l, options);
  const TzvLoopRegion inside(l.Borders);
  ASSERT_EQ(f.Labels.size(), 3u);
  EXPECT_EQ(f.Labels[0].Text, "Sleeve");
  EXPECT_TRUE(inside.Contains(f.Labels[0].At)) << "the centroid of an L lies outside it; the name must not";
  EXPECT_EQ(f.Labels[1].Text, "S12");
  EXPECT_EQ(f.Labels[2].Text, "S13");
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_TRUE(inside.Contains(f.Labels[i].At)) << f.Labels[i].Text;
    EXPECT_NEAR(std::abs(f.Labels[i].Angle), 0.0, 1e-9) << "reads along its horizontal seam, upright";
  }
  EXPECT_NEAR(f.Labels[1].At.x, 5.0, 1e-9);
  EXPECT_LT(60.0 - f.Labels[1].At.y, 5.0) << "next to its seam";
  EXPECT_NEAR(f.Labels[2].At.x, 30.0, 1e-9);
  EXPECT_LT(f.Labels[2].At.y, 5.0);
  // The grain line: a shaft with two heads of two strokes, all inside.
  ASSERT_EQ(f.GrainLine.size(), 5u);
  for (const TzvPatternSegment& s : f.GrainLine) {
    EXPECT_TRUE(inside.Contains(s[0]));
    EXPECT_TRUE(inside.Contains(s[1]));
  }
}

TEST(Labels, GrainLineRunsAlongTheLongestAxisOrTheChosenDirection) {
  // A long strip turned by 30 degrees.
  const double c = std::cos(kPi / 6.0), s = std::sin(kPi / 6.0);
  TzvPatternLoop strip;
  for (const Tmv2DPoint& p : TzvPatternLoop{{0, 0}, {200, 0}, {200, 30}, {0, 30}})
    strip.push_back({c * p.x - s * p.y, s * p.x + c * p.y});
  TzvPatternOutline piece = Piece("Strip", strip);
  TzvPatternFinishOptions options;
  options.GrainLine = true;
  const auto shaftAngle = [&] {
    const TzvPatternSegment shaft = FinishPattern(piece, options).GrainLine.at(0);
    return std::atan2(shaft[1].y - shaft[0].y, shaft[1].x - shaft[0].x);
  };
  EXPECT_NEAR(std::remainder(shaftAngle() - kPi / 6.0, kPi), 0.0, 1e-6);
  piece.GrainAngle = kPi / 2.0;
  EXPECT_NEAR(std::remainder(shaftAngle() - kPi / 2.0, kPi), 0.0, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// The layered and the AAMA DXF read back

// Counts each layer's entities (inside blocks too: each block once) and lists the layer table,
// the blocks and the texts.
constexpr const char* kLayerScript = R"PY(
import sys, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print('AUDIT', len(doc.audit().errors))
print('LAYERS', ' '.join(sorted(l.dxf.name for l in doc.layers if l.dxf.name != 'Defpoints')))
count = collections.Counter()
def walk(space):
    for e in space:
        if e.dxftype() == 'INSERT':
            count['INSERT'] += 1
            print('INSERT', e.dxf.name, '%.3f %.3f %.3f' % (e.dxf.insert[0], e.dxf.insert[1], e.dxf.rotation))
        else:
            count[e.dxf.layer + ':' + e.dxftype()] += 1
        if e.dxftype() == 'TEXT':
            print('TEXT', e.dxf.layer, e.dxf.text)
walk(doc.modelspace())
for b in doc.blocks:
    if not b.name.startswith('*'):
        print('BLOCK', b.name)
        walk(b)
for k in sorted(count): print('COUNT', k, count[k])
)PY";

// A square with one seam side along its bottom and everything on.
TzvPatternOutline FinishedSquare(TzvPatternFinishOptions& options) {
  TzvPatternOutline square = Piece("Front", Square(40.0), Translation(100.0, 20.0, 0.0));
  square.Quantity = 2;
  const auto& q = square.Borders[0];
  square.Seams.push_back({2, 0, 40.0, {q[0], q[1]}});
  options.SeamAllowance = 10.0;
  options.NotchStyle = 1;
  options.NotchSpacing = 15.0;  // 0, 15, 30 and the end
  options.Labels = true;
  options.GrainLine = true;
  options.GlueTabs = 6.0;  // seam 2: side 0 gets it
  options.Kerf = 0.3;
  square.Finish = FinishPattern(square, options);
  return square;
}

std::vector<std::string> Grep(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

TEST(LayeredDxf, EachLayerHoldsItsEntities) {
  if (!PythonHas("ezdxf")) GTEST_SKIP() << "python3 lacks ezdxf";
  TempFolder folder;
  TzvPatternFinishOptions options;
  const TzvPatternOutline square = FinishedSquare(options);
  const std::string file = folder.File("layered.dxf");
  std::string error;
  TzvPatternDxfOptions dxf;
  dxf.MeshLines = false;
  ASSERT_TRUE(WritePatternDxf(file, std::span(&square, 1), dxf, error)) << error;
  const auto lines = RunPython(kLayerScript, {file});
  EXPECT_EQ(Grep(lines, "AUDIT"), std::vector<std::string>{"AUDIT 0"});
  EXPECT_EQ(Grep(lines, "LAYERS"),
            std::vector<std::string>{"LAYERS 0 CUT GRAIN LABEL MESH NOTCH OUTLINE SEW TAB"});
  const std::vector<std::string> counts = {
      "COUNT CUT:POLYLINE 1",   // round the piece and its tab
      "COUNT GRAIN:LINE 5",     // the shaft and two heads of two strokes
      "COUNT LABEL:TEXT 2",     // "Front" and "S2"
      "COUNT NOTCH:LINE 4",     // 0, 15, 30, 40
      "COUNT SEW:POLYLINE 1",   // the outline
      "COUNT TAB:POLYLINE 1",
  };
  EXPECT_EQ(Grep(lines, "COUNT"), counts);
  EXPECT_EQ(Grep(lines, "TEXT"), (std::vector<std::string>{"TEXT LABEL Front", "TEXT LABEL S2"}));

  // As blocks: the same entities inside one block, placed by its INSERT.
  dxf.Blocks = true;
  ASSERT_TRUE(WritePatternDxf(file, std::span(&square, 1), dxf, error)) << error;
  const auto blocks = RunPython(kLayerScript, {file});
  EXPECT_EQ(Grep(blocks, "AUDIT"), std::vector<std::string>{"AUDIT 0"});
  EXPECT_EQ(Grep(blocks, "INSERT"), (std::vector<std::string>{"INSERT Front_1 100.000 20.000 0.000"}));
  auto blockCounts = counts;
  blockCounts.insert(blockCounts.begin() + 2, "COUNT INSERT 1");
  EXPECT_EQ(Grep(blocks, "COUNT"), blockCounts);
}

TEST(AamaDxf, OneBlockPerPieceOnTheNumberedLayers) {
  if (!PythonHas("ezdxf")) GTEST_SKIP() << "python3 lacks ezdxf";
  TempFolder folder;
  TzvPatternFinishOptions options;
  std::vector<TzvPatternOutline> pieces = {FinishedSquare(options),
                                           Piece("Back", LShape(), Multiply(RotationZ(kPi / 2.0), Translation(0, 5, 0)))};
  pieces[1].MeshLines.push_back({{5, 5}, {10, 10}});
  const std::string file = folder.File("aama.dxf");
  std::string error;
  ASSERT_TRUE(WriteAamaDxf(file, pieces, true, error)) << error;
  const auto lines = RunPython(kLayerScript, {file});
  EXPECT_EQ(Grep(lines, "AUDIT"), std::vector<std::string>{"AUDIT 0"});
  EXPECT_EQ(Grep(lines, "LAYERS"), std::vector<std::string>{"LAYERS 0 1 14 15 4 7 8"});
  EXPECT_EQ(Grep(lines, "INSERT"), (std::vector<std::string>{"INSERT Front_1 100.000 20.000 0.000",
                                                             "INSERT Back_2 0.000 5.000 90.000"}));
  EXPECT_EQ(Grep(lines, "BLOCK"), (std::vector<std::string>{"BLOCK Front_1", "BLOCK Back_2"}));
  const std::vector<std::string> texts = {"TEXT 1 Piece Name: Front", "TEXT 1 Quantity: 2", "TEXT 15 S2",
                                          "TEXT 1 Piece Name: Back", "TEXT 1 Quantity: 1"};
  EXPECT_EQ(Grep(lines, "TEXT"), texts);
  const std::vector<std::string> counts = {
      "COUNT 14:POLYLINE 1",  // the sew line where there is an allowance
      "COUNT 15:TEXT 1",      "COUNT 1:POLYLINE 2",  // each piece's cut line
      "COUNT 1:TEXT 4",       "COUNT 4:LINE 4",      "COUNT 7:LINE 1",  // the grain line's shaft
      "COUNT 8:LINE 1",       "COUNT INSERT 2",
  };
  EXPECT_EQ(Grep(lines, "COUNT"), counts);
}

TEST(LayoutSvg, DrawsEachKindOfAFinishedPatternInItsOwnGroup) {
  TzvPatternFinishOptions options;
  const TzvPatternOutline square = FinishedSquare(options);
  const std::string svg =
      LayoutSvgText([&](TzvCADStream& s) { DrawPatternOutlines(s, std::span(&square, 1)); }, nullptr, 5.0);
  std::size_t groups = 0;
  for (const char* kind : {"sew", "tab", "cut", "notch", "grain", "label"}) {
    const std::string open = std::string("<g class=\"") + kind + "\">";
    const std::size_t at = svg.find(open);
    ASSERT_NE(at, std::string::npos) << kind;
    EXPECT_NE(svg.find("<", at + open.size()), svg.find("</g>", at)) << kind << " holds something";
    ++groups;
  }
  std::size_t closed = 0;
  for (std::size_t at = svg.find("</g>"); at != std::string::npos; at = svg.find("</g>", at + 1)) ++closed;
  EXPECT_EQ(closed, groups);
  EXPECT_NE(svg.find(">Front</text>"), std::string::npos);
  EXPECT_NE(svg.find(">S2</text>"), std::string::npos);
}

TEST(FinishPatterns, FinishesOnlyWhenAnythingIsAsked) {
  std::vector<TzvPatternOutline> pieces = {Piece("A", Square(10.0))};
  FinishPatterns(pieces, {});
  EXPECT_FALSE(pieces[0].Finish.has_value()) << "a plain DXF stays plain";
  TzvPatternFinishOptions options;
  options.Kerf = 0.2;
  FinishPatterns(pieces, options);
  ASSERT_TRUE(pieces[0].Finish.has_value());
  EXPECT_FALSE(pieces[0].Finish->HasAllowance);
  EXPECT_NEAR(std::abs(SignedArea(pieces[0].Finish->CutLines.at(0))), 100.0, 1e-6) << "the cut line is the outline";
}

}  // namespace
