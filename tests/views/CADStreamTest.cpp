/*
 * Tests for the CAD drawing streams. They check how the base stream breaks lines, point lists,
 * polylines, polygons and circles into MoveTo and LineTo calls, and that its scopes only call the
 * drawing function. They check how the extents stream measures geometry and how a transformed
 * stream maps points before forwarding them. They also cover how a view stream, a draw packet, the
 * scale helper and the SVG canvas turn stream calls into canvas or document output. LogStream
 * records its overridden primitives as text, so most tests compare one ordered log against an
 * expected list.
 */
#include "views/ZelCADStream.h"
#include "views/ZelEntityKinds.h"
#include "views/ZelRecordingCanvas.h"
#include "views/ZelSVGCanvas.h"

#include "ScopedOption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// A stream that writes every call it receives as a line, to see what the base behaviours
// turn a call into.
class LogStream : public TzvCADStream {
 public:
  // One entry per received call, in arrival order; tests compare the whole vector, so an extra or
  // missing call fails them.
  std::vector<std::string> Log;
  void MoveTo(const TmvPoint& p) override { Log.push_back("MoveTo " + Xyz(p)); }
  void LineTo(const TmvPoint& p) override { Log.push_back("LineTo " + Xyz(p)); }
  void Text(std::string_view text, const TmvPoint& p, TzvTextCodes, double) override {
    Log.push_back("Text " + std::string(text) + " " + Xyz(p));
  }
  // The size is logged times ten and truncated to an int, so a marker of size 2 reads "20".
  void Marker(const TmvPoint& p, double size) override {
    Log.push_back("Marker " + Xyz(p) + " " + std::to_string(static_cast<int>(size * 10)));
  }
  // Values within 5e-7 of zero print as 0. Tessellated points such as cos 90 degrees (about 6e-17)
  // would otherwise print in exponent form, and a negative zero would print as -0.
  static std::string Xyz(const TmvPoint& p) {
    char buffer[96];
    auto r = [](double v) { return std::fabs(v) < 5e-7 ? 0.0 : v; };
    std::snprintf(buffer, sizeof buffer, "%g %g %g", r(p.x), r(p.y), r(p.z));
    return buffer;
  }
};

TEST(CADStreamTest, BaseComposesLinesListsAndPolylinesFromMovesAndLineTos) {
  LogStream s;
  s.Line(MakePoint(0, 0, 0), MakePoint(1, 2, 3));
  const TmvPoint pts[] = {MakePoint(1, 0, 0), MakePoint(2, 0, 0), MakePoint(3, 0, 0)};
  s.PointList(pts);
  s.Polyline(std::span(pts, 1));  // a single point only moves
  // An empty list adds no entry to the log.
  s.PointList({});
  // The two-point polygon logs one move and one line-to, with no closing line back to the first
  // point.
  s.Polygon(std::span(pts, 2));
  const std::vector<std::string> expected = {"MoveTo 0 0 0", "LineTo 1 2 3", "MoveTo 1 0 0", "LineTo 2 0 0",
                                             "LineTo 3 0 0", "MoveTo 1 0 0", "MoveTo 1 0 0", "LineTo 2 0 0"};
  EXPECT_EQ(s.Log, expected);
}

TEST(CADStreamTest, CircleIsTessellatedCounterClockwiseFromLocalX) {
  LogStream s;
  // A circle of radius 2 around (10, 0, 0) in the world XY plane, segments by the option
  // "Circle Segments" (36): 37 points, closing on the start.
  s.Circle({Translation(10, 0, 0), 2.0});
  // 36 segments give one MoveTo and 36 LineTos. Entry i lies at i times 10 degrees, so entry 9 is
  // at 90 degrees: (10 + 2cos90, 2sin90, 0) = (10, 2, 0).
  ASSERT_EQ(s.Log.size(), 37u);
  EXPECT_EQ(s.Log.front(), "MoveTo 12 0 0");
  EXPECT_EQ(s.Log[9], "LineTo 10 2 0");  // a quarter turn counter-clockwise
  EXPECT_EQ(s.Log.back(), "LineTo 12 0 0");
}

// With 4 segments the unit circle steps 90 degrees: (1,0), (0,1), (-1,0), (0,-1), then back to
// (1,0). Xyz's zero snapping is what makes the cosines print as exact zeros.
TEST(CADStreamTest, FourCircleSegmentsDrawAClosedSquare) {
  ScopedOption segments(Options().CircleSegments, 4);
  LogStream s;
  s.Circle({Identity(), 1.0});
  const std::vector<std::string> expected = {"MoveTo 1 0 0", "LineTo 0 1 0", "LineTo -1 0 0", "LineTo 0 -1 0",
                                             "LineTo 1 0 0"};
  EXPECT_EQ(s.Log, expected);
  // A segment count of -1 makes Circle emit no calls at all.
  ScopedOption none(Options().CircleSegments, -1);
  s.Log.clear();
  s.Circle({Identity(), 1.0});
  EXPECT_TRUE(s.Log.empty());
}

TEST(CADStreamTest, ScopesOnlyCallTheFunctionInTheBaseStream) {
  LogStream s;
  int calls = 0;
  const TzvDrawFunction draw = [&](TzvCADStream& into) {
    ++calls;
    EXPECT_EQ(&into, &s);
  };
  s.ColorScope(TzvDrawColorPacket::Default(), draw);
  s.SelectableScope(nullptr, nullptr, draw);
  s.PlainScope(nullptr, nullptr, draw);
  // The empty function in this fourth scope is not called, so calls ends at 3 from the three
  // scopes before it.
  s.PlainScope(nullptr, nullptr, {});
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(s.Log.empty());
}

TEST(CADStreamTest, ExtentsStreamMeasuresMovesLineTosAndTextAnchors) {
  TzvExtentsCADStream s;
  EXPECT_FALSE(s.IsValid());
  s.Point(MakePoint(100, 100, 100));  // points and markers take no part
  s.Marker(MakePoint(-100, 0, 0), 5);
  EXPECT_FALSE(s.IsValid());
  s.Line(MakePoint(1, 2, 3), MakePoint(-1, 5, 0));
  s.Text("T", MakePoint(0, 0, 9), {0, 0}, 1.0);
  s.Circle({Identity(), 1.0});
  // Traced: the line spans x -1..1, y 2..5, z 0..3. The text anchor raises max z to 9. The unit
  // circle adds y down to -1. That gives minimum (-1,-1,0), maximum (1,5,9), centre (0,2,4.5) and
  // y size 6.
  ASSERT_TRUE(s.IsValid());
  EXPECT_TRUE(SamePoint(s.Minimum(), MakePoint(-1, -1, 0)));
  EXPECT_TRUE(SamePoint(s.Maximum(), MakePoint(1, 5, 9)));
  EXPECT_TRUE(SamePoint(s.Center(), MakePoint(0, 2, 4.5)));
  EXPECT_NEAR(s.Size().y, 6.0, 1e-12);
  TzvExtents other;
  s.Merge(other);  // an invalid box adds nothing
  EXPECT_TRUE(SamePoint(s.Maximum(), MakePoint(1, 5, 9)));
  // A one-point box is valid, and merging it raises only the maximum y, from 5 to 50.
  other.Add(MakePoint(0, 50, 0));
  s.Merge(other);
  EXPECT_TRUE(SamePoint(s.Maximum(), MakePoint(1, 50, 9)));
}

TEST(CADStreamTest, ExtentsOfAnEntity) {
  TzvLineEntity line(MakePoint(1, 1, 1), MakePoint(3, 5, 1));
  // The centre is the midpoint of (1,1,1) and (3,5,1).
  EXPECT_TRUE(SamePoint(TzvExtentsCADStream::EntityCenter(line), MakePoint(2, 3, 1)));
  EXPECT_TRUE(SamePoint(TzvExtentsCADStream::EntityMaximum(line), MakePoint(3, 5, 1)));
  TzvEntities empty;
  // An empty collection reports the origin as its centre even though its extents stay invalid.
  EXPECT_TRUE(SamePoint(TzvExtentsCADStream::EntityCenter(empty), MakePoint(0, 0, 0)));
  EXPECT_FALSE(empty.Extents().Valid);
}

TEST(CADStreamTest, TransformedStreamCarriesPointsBeforeForwarding) {
  TzvExtentsCADStream target;
  TzvTransformedCADStream moved(&target, Translation(10, 20, 30));
  moved.Line(MakePoint(0, 0, 0), MakePoint(1, 1, 1));
  const TmvPoint pts[] = {MakePoint(-1, 0, 0), MakePoint(0, 0, 0)};
  moved.Polyline(pts);
  // Traced through Translation(10,20,30): the line ends become (10,20,30) and (11,21,31), and the
  // polyline's (-1,0,0) becomes (9,20,30), which sets the minimum x.
  EXPECT_TRUE(SamePoint(target.Minimum(), MakePoint(9, 20, 30)));
  EXPECT_TRUE(SamePoint(target.Maximum(), MakePoint(11, 21, 31)));
  EXPECT_TRUE(SamePoint(moved.MapPoint(MakePoint(1, 0, 0)), MakePoint(11, 20, 30)));
  // Nested: the inner mapping first, then the outer transform.
  TzvTransformedCADStream scaled(&moved, RotationZ(kPi / 2));
  EXPECT_TRUE(SamePoint(scaled.MapPoint(MakePoint(1, 0, 0)), TransformPoint(RotationZ(kPi / 2), MakePoint(11, 20, 30))));
}

// Canvas 200 by 100, view origin at canvas (100,50), scale 10. World (1,0,0) lands at (110,50),
// and world +y goes down the canvas, so (0,1,0) lands at (100,40).
struct ViewStreamFixture : ::testing::Test {
  TzvRecordingCanvas canvas{{0, 0, 200, 100}};
  Tzv3DView view{&canvas};
  TzvViewCADStream stream{&view};
  void SetUp() override {
    view.SetViewDirection(TzvViewManager::YPlusXPlus);
    view.SetOrigin(MakePoint(100, 50, 0));
    view.SetScale(10);
  }
};

TEST_F(ViewStreamFixture, CallsGoToTheViewsOperations) {
  stream.SetColor(zvColors::Red);
  EXPECT_EQ(stream.Color(), zvColors::Red);
  EXPECT_EQ(stream.View(), &view);
  stream.Line(MakePoint(0, 0, 0), MakePoint(1, 0, 0));
  stream.Marker(MakePoint(0, 1, 0), 2);
  stream.Box(MakePoint(0, 0, 0), {-3, -3, 3, 3});
  stream.Text("N", MakePoint(0, 0, 0), {1, 1}, 0);
  stream.SegmentText(LineFromPoints(MakePoint(0, 0, 0), MakePoint(1, 0, 0)), "S", {0, 0}, 1);
  stream.CircleEntity({Identity(), 1.0});  // the curve forms draw nothing in a view
  // Box offsets are in canvas units and are not scaled, so -3..3 about (100,50) gives the square
  // 97..103 by 47..53. The marker of size 2 becomes a circle of radius 2 at (100,40).
  const std::vector<std::string> expected = {
      "MoveTo 100 50", "LineTo 110 50", "Circle 100 40 2", "MoveTo 97 47", "LineTo 103 47", "LineTo 103 53",
      "LineTo 97 53",  "LineTo 97 47",  "Text 100 50 0 \"N\" 1 1", "SegmentText 100 50 110 50 1 \"S\" 0 0"};
  EXPECT_EQ(canvas.Lines(), expected);
  EXPECT_EQ(canvas.Calls()[1].Pen, zvColors::Red);
}

TEST_F(ViewStreamFixture, DrawPacketAppliesTheStatesColours) {
  TzvDrawPacket packet;
  packet.SetTargetView(&view);
  packet.SetState(3);
  // Once the packet has a target view, SetState sets the canvas pen at once from the current
  // colour packet. Changing the packet re-applies it for the same state.
  EXPECT_EQ(canvas.PenColor(), TzvDrawColorPacket::Default().PenColor(3));
  packet.SetColorPacket(TzvDrawColorPacket::Second());
  EXPECT_EQ(canvas.PenColor(), TzvDrawColorPacket::Second().PenColor(3));
  EXPECT_NE(TzvDrawColorPacket::Second().PenColor(3), TzvDrawColorPacket::Default().PenColor(3));
  EXPECT_NE(TzvDrawColorPacket::Second().PenColor(1), TzvDrawColorPacket::Default().PenColor(1));
  // Across states 0 to 8, Second differs from Default only at states 1 and 3.
  for (int state : {0, 2, 4, 5, 6, 7, 8})
    EXPECT_EQ(TzvDrawColorPacket::Second().PenColor(state), TzvDrawColorPacket::Default().PenColor(state));
  EXPECT_EQ(TzvDrawColorPacket::AllBlack().FillColor(8), zvColors::Black);
  // States beyond the table read its last entry instead of running past it.
  EXPECT_EQ(TzvDrawColorPacket::Default().PenColor(9), TzvDrawColorPacket::Default().PenColor(8));
}

// The device rect is 1000 wide and the window 200. The second constructor argument 1 measures
// against the device and 0 against the window. At scale 4 the screen symbol is 0.1 times 1000
// divided by 4 = 25 world units, and the window symbol is 0.25 times 200 divided by 4 = 12.5.
TEST(CADScaleTest, SymbolSizeKeepsAConstantOutputSize) {
  TzvRecordingCanvas canvas({0, 0, 200, 100});
  canvas.SetDeviceRect({0, 0, 1000, 800});
  Tzv3DView view(&canvas);
  view.SetViewDirection(TzvViewManager::YPlusXPlus);
  TzvViewCADScale screen(&view, 1, 0.1, 0.25);
  TzvViewCADScale window(&view, 0, 0.1, 0.25);
  for (double scale : {1.0, 4.0}) {
    view.SetScale(scale);
    // The unit points project to a box of scale x scale output units.
    EXPECT_NEAR(screen.SymbolSize() * scale, 0.1 * 1000, 1e-9);
    EXPECT_NEAR(window.SymbolSize() * scale, 0.25 * 200, 1e-9);
    EXPECT_NEAR(screen.WorldPerOutput(), 1.0 / scale, 1e-12);
  }
}

TEST(SVGCanvasTest, WritesTrueScaleDocumentWithPathsTextsAndPolygons) {
  TzvSVGCanvas svg(210, 297, 10);
  // 210 by 297 mm at 10 units per mm gives a 2100 by 2970 window.
  EXPECT_EQ(svg.Window(), (TzvRect2D{0, 0, 2100, 2970}));
  Tzv3DView view(&svg);
  view.SetViewDirection(TzvViewManager::YPlusXPlus);
  view.SetScale(svg.UnitsPerMM());  // one world millimetre is one millimetre of paper
  // With the origin at the bottom-left of the page, world y goes up the page. World (100,0) maps
  // to (1000,2970) and (100,50) to (1000,2470).
  view.SetOrigin(MakePoint(0, 2970, 0));
  TzvViewCADStream stream(&view);
  stream.SetColor(zvColors::Red);
  stream.Line(MakePoint(0, 0, 0), MakePoint(100, 0, 0));
  // LineTo continues the open path, so the whole line and this segment end up in a single path
  // element of three points.
  stream.LineTo(MakePoint(100, 50, 0));
  const TmvPoint tri[] = {MakePoint(0, 0, 0), MakePoint(10, 0, 0), MakePoint(0, 10, 0)};
  stream.Polygon(tri);
  stream.Text("A<&>", MakePoint(5, 5, 0), {1, 1}, 0);
  const std::string doc = svg.Document();
  EXPECT_NE(doc.find("width=\"210mm\" height=\"297mm\" viewBox=\"0 0 2100 2970\""), std::string::npos);
  EXPECT_NE(doc.find("<path d=\"M0 2970 L1000 2970 L1000 2470\" fill=\"none\" stroke=\"#ff0000\""),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("<polygon points=\"0,2970 100,2970 0,2870\""), std::string::npos) << doc;
  // The text's <, & and > are written as entities.
  EXPECT_NE(doc.find("text-anchor=\"middle\" dominant-baseline=\"central\">A&lt;&amp;&gt;</text>"),
            std::string::npos)
      << doc;

  // The file is written into the build directory, read back, compared byte for byte with
  // Document(), then removed.
  const std::string path = std::string(OVENNA_BINARY_DIR) + "/views_svg_test.svg";
  std::string error;
  ASSERT_TRUE(svg.SaveToFile(path, error)) << error;
  std::ifstream in(path);
  std::stringstream read;
  read << in.rdbuf();
  EXPECT_EQ(read.str(), doc);
  std::remove(path.c_str());
  // Saving into a folder that does not exist returns false, and the error message names the path.
  EXPECT_FALSE(svg.SaveToFile("/nonexistent-folder/x.svg", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.svg"), std::string::npos);
}

}  // namespace
