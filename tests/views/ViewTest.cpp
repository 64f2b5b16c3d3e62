/*
 * Tests the views: the eight standard directions the view manager registers, projection and
 * unprojection, zooming, panning, fitting extents, arc-ball rotation, working planes from user
 * coordinates, view signals, drawing through to a canvas, and text placement codes. Output
 * coordinates run x right and y down. The fixture puts a 3D view on a 200 × 100 recording canvas,
 * and most tests check where world points land on that canvas.
 */
#include "views/ZelRecordingCanvas.h"
#include "views/ZelView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kEps = 1e-9;

// Compares both coordinates within the tolerance, which defaults to 1e-9.
void ExpectNear2D(Tmv2DPoint actual, double x, double y, double eps = kEps) {
  EXPECT_NEAR(actual.x, x, eps);
  EXPECT_NEAR(actual.y, y, eps);
}

// A 3D view on a 200 x 100 canvas with a non-trivial origin and scale.
struct ViewFixture : ::testing::Test {
  TzvRecordingCanvas canvas{{0.0, 0.0, 200.0, 100.0}};
  Tzv3DView view{&canvas};
};

// Directions must keep this order, and IndexOfTransform must turn each direction's transform back
// into its index.
TEST(ViewManagerTest, StandardDirectionsAreRegisteredInOrder) {
  const auto& m = TzvViewManager::Instance();
  const char* names[] = {"Isometric", "XY", "XZ", "YZ", "Y+X+", "Isometric X+Y-Z+", "Isometric X-Y-Z+",
                         "Isometric X-Y+Z+"};
  ASSERT_EQ(m.Count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(m.Direction(i).Name(), names[i]);
    EXPECT_EQ(m.IndexOfTransform(m.DirectionTransform(i)), i);
  }
}

// An index of Count() or -1 throws EzvInvalidViewException with the message "Invalid view", and so
// does SetViewDirection(8).
TEST(ViewManagerTest, IndexOutsideTheDirectionsIsAnInvalidView) {
  const auto& m = TzvViewManager::Instance();
  EXPECT_THROW(m.Direction(m.Count()), EzvInvalidViewException);
  EXPECT_THROW(m.Direction(-1), EzvInvalidViewException);
  try {
    m.Direction(-1);
  } catch (const EzvInvalidViewException& e) {
    EXPECT_STREQ(e.what(), "Invalid view");
  }
  Tzv3DView view;
  EXPECT_THROW(view.SetViewDirection(8), EzvInvalidViewException);
}

// Where each world axis lands on the output (x right, y down); NaN marks "depth" (no output
// movement).
// `viewer` gives the signs of the side the viewer looks from (0: that axis is across the view).
struct AxisCase {
  int index;
  double xAxis[2], yAxis[2], zAxis[2];
  int viewer[3];
};

class StandardDirectionTest : public ::testing::TestWithParam<AxisCase> {};

// A fresh view projects each unit axis point straight to its tabulated output offset.
// WorldViewDirection must succeed and have the tabulated signs.
TEST_P(StandardDirectionTest, MapsTheWorldAxesAsTabulated) {
  const AxisCase c = GetParam();
  Tzv3DView view;
  view.SetViewDirection(c.index);
  EXPECT_EQ(view.ViewDirectionIndex(), c.index);
  const double eps = 1e-4;
  ExpectNear2D(view.Project(MakePoint(1, 0, 0)), c.xAxis[0], c.xAxis[1], eps);
  ExpectNear2D(view.Project(MakePoint(0, 1, 0)), c.yAxis[0], c.yAxis[1], eps);
  ExpectNear2D(view.Project(MakePoint(0, 0, 1)), c.zAxis[0], c.zAxis[1], eps);
  TmvVector toViewer;
  ASSERT_TRUE(view.WorldViewDirection(toViewer));
  const double components[3] = {toViewer.x, toViewer.y, toViewer.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (c.viewer[axis] == 0)
      EXPECT_NEAR(components[axis], 0.0, 1e-9) << "axis " << axis;
    else
      EXPECT_GT(components[axis] * c.viewer[axis], 0.5) << "axis " << axis;
  }
}

// The isometric entries use 1/√2 ≈ 0.7071, 1/√6 ≈ 0.4082 and √(2/3) ≈ 0.8165.
INSTANTIATE_TEST_SUITE_P(
    Table, StandardDirectionTest,
    ::testing::Values(AxisCase{0, {-0.7071, 0.4082}, {0.7071, 0.4082}, {0, -0.8165}, {1, 1, 1}},
                      AxisCase{1, {0, 1}, {1, 0}, {0, 0}, {0, 0, 1}},
                      AxisCase{2, {-1, 0}, {0, 0}, {0, -1}, {0, 1, 0}},
                      AxisCase{3, {0, 0}, {1, 0}, {0, -1}, {1, 0, 0}},
                      AxisCase{4, {1, 0}, {0, -1}, {0, 0}, {0, 0, 1}},
                      AxisCase{5, {0.7071, 0.4082}, {0.7071, -0.4082}, {0, -0.8165}, {1, -1, 1}},
                      AxisCase{6, {0.7071, -0.4082}, {-0.7071, -0.4082}, {0, -0.8165}, {-1, -1, 1}},
                      AxisCase{7, {-0.7071, -0.4082}, {-0.7071, 0.4082}, {0, -0.8165}, {-1, 1, 1}}));

// The view is checked for every direction and three depths, with a shifted origin and scale 2.75.
TEST_F(ViewFixture, ProjectUnprojectRoundTripForEveryDirectionAndDepth) {
  view.SetOrigin(MakePoint(37.5, -12.25, 0));
  view.SetScale(2.75);
  for (int i = 0; i < TzvViewManager::Instance().Count(); ++i) {
    view.SetViewDirection(i);
    for (double depth : {-50.0, 0.0, 3.5}) {
      const TmvPoint world = view.Unproject(MakePoint(12.0, 80.5, depth));
      ExpectNear2D(view.Project(world), 12.0, 80.5);
      // Unproject of a projection at the point's own depth gives the point back.
      const TmvPoint p = MakePoint(3.0, -4.0, 7.0 + depth);
      const Tmv2DPoint q = view.Project(p);
      // The point's own depth comes from the z of the view transform.
      const double viewDepth = TransformPoint(view.ViewTransform(), p).z;
      const TmvPoint back = view.Unproject(MakePoint(q.x, q.y, viewDepth));
      EXPECT_TRUE(SamePoint(back, p)) << "direction " << i;
    }
  }
}

// Starting at scale 1, factor 2 gives scale 2 and keeps the world point at the window middle (100,
// 50) in place. Factor 0 changes nothing.
TEST_F(ViewFixture, ZoomByFactorKeepsTheCentreAndMultipliesTheScale) {
  view.SetViewDirection(TzvViewManager::YPlusXPlus);
  view.SetOrigin(MakePoint(30, 40, 0));
  const TmvPoint centre = view.Unproject(MakePoint(100, 50, 0));
  view.ZoomByFactor(2.0);
  EXPECT_NEAR(view.Scale(), 2.0, kEps);
  ExpectNear2D(view.Project(centre), 100, 50);
  view.ZoomByFactor(0.0);
  EXPECT_NEAR(view.Scale(), 2.0, kEps);
  ExpectNear2D(view.Project(centre), 100, 50);
}

// From scale 0.5, factor 0.5 gives scale 1.0 here, and the world point under (30, 70) stays under
// it.
TEST_F(ViewFixture, ZoomAboutPointKeepsThePointUnderTheCursor) {
  view.SetViewDirection(TzvViewManager::Isometric);
  view.SetOrigin(MakePoint(-20, 15, 0));
  view.SetScale(0.5);
  const TmvPoint under = view.Unproject(MakePoint(30, 70, 0));
  view.ZoomAboutPoint(30, 70, 0.5);
  EXPECT_NEAR(view.Scale(), 1.0, kEps);
  ExpectNear2D(view.Project(under), 30, 70);
}

// Factor -2 acts as 1/2 = 0.5, so both views end at scale 0.5 with the same origin.
TEST_F(ViewFixture, ZoomAboutWithNegativeFactorActsAsItsInverse) {
  Tzv3DView other(&canvas);
  view.ZoomAbout(canvas.Window(), 60, 20, -2.0);
  other.ZoomAbout(canvas.Window(), 60, 20, 0.5);
  EXPECT_NEAR(view.Scale(), 0.5, kEps);
  ExpectNear2D({view.Origin().x, view.Origin().y}, other.Origin().x, other.Origin().y);
  // The zoomed point moves to the middle of the window.
  ExpectNear2D(view.Project(MakePoint(60, 20, 0)), 100, 50);
  other.SetCanvas(nullptr);
}

// A zero-height rectangle 400 wide is fitted by its width alone: 200 / 400 gives scale 0.5. Its
// middle (200, 10) lands at the window middle.
TEST_F(ViewFixture, ZoomWindowWithZeroHeightFitsByWidth) {
  view.ZoomWindow(canvas.Window(), {0, 10, 400, 10});
  EXPECT_NEAR(view.Scale(), 0.5, kEps);
  ExpectNear2D(view.Project(MakePoint(200, 10, 0)), 100, 50);
}

// After fitting, the box's projected corners fill 1/1.3 of the window along the tighter side,
// centred on (100, 50). The rotation centre is the box middle, max / 2.
TEST_F(ViewFixture, ZoomExtentsFitsTheBoxWithTheMarginAndCentresIt) {
  view.SetViewDirection(TzvViewManager::Isometric);
  const TmvPoint max = TzvView::DefaultExtentsMax();
  view.ZoomExtents(MakePoint(0, 0, 0), max);
  double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
  for (double x : {0.0, max.x})
    for (double y : {0.0, max.y})
      for (double z : {0.0, max.z}) {
        const Tmv2DPoint q = view.Project(MakePoint(x, y, z));
        x1 = std::min(x1, q.x), y1 = std::min(y1, q.y), x2 = std::max(x2, q.x), y2 = std::max(y2, q.y);
      }
  const double fillX = (x2 - x1) / 200.0, fillY = (y2 - y1) / 100.0;
  EXPECT_NEAR(std::max(fillX, fillY), 1.0 / 1.3, 1e-9);
  EXPECT_NEAR((x1 + x2) / 2, 100, 1e-9);
  EXPECT_NEAR((y1 + y2) / 2, 50, 1e-9);
  EXPECT_TRUE(SamePoint(view.RotationCenter(), MakePoint(500, 700, 250)));
  EXPECT_TRUE(SamePoint(view.ExtentsMax(), max));
}

// Pan moves the origin by fractions of the 200 × 100 window: 0.1 × 200 = 20 and -0.5 × 100 = -50.
// PanBy then adds (1, 2), giving (21, -48).
TEST_F(ViewFixture, PanMovesTheOriginByFractionsOfTheWindow) {
  view.Pan(0.1, -0.5);
  ExpectNear2D({view.Origin().x, view.Origin().y}, 20, -50);
  view.PanBy(MakeVector(1, 2, 3));
  ExpectNear2D({view.Origin().x, view.Origin().y}, 21, -48);
  TzvView base(&canvas);
  base.Pan(1, 1);  // the base view has no origin of its own
  EXPECT_TRUE(SamePoint(base.Origin(), MakePoint(0, 0, 0)));
  base.SetCanvas(nullptr);
}

// With no drag the rotation is the identity.
TEST_F(ViewFixture, ArcBallWithEqualPointsIsTheIdentity) {
  view.SetViewDirection(TzvViewManager::Isometric);
  EXPECT_TRUE(SameTransform(view.ArcBallRotation({40, 30}, {40, 30}, view.ViewTransform()), Identity()));
}

// The drag runs from the ball centre (100, 50) 30 to the right on a radius-50 ball. θ = atan2(30,
// 40), and the expected turn is -1.5θ about world -Y through the rotation centre.
TEST_F(ViewFixture, ArcBallDragToTheRightTurnsAboutTheOutputYAxis) {
  view.SetViewDirection(TzvViewManager::YPlusXPlus);
  view.ZoomExtents(MakePoint(0, 0, 0), MakePoint(10, 20, 30));
  const TmvTransform t = view.ViewTransform();
  const TmvTransform r = view.ArcBallRotation({100, 50}, {130, 50}, t);
  // The ball points: the centre of the ball and 30 units to the right on a radius-50 ball.
  const double theta = std::atan2(30.0, std::sqrt(50.0 * 50.0 - 30.0 * 30.0));
  // Output y runs along world -Y in the "Y+X+" direction, so the axis is world -Y.
  const TmvTransform expected = RotationAboutLine(view.RotationCenter(), MakeVector(0, -1, 0), -1.5 * theta);
  EXPECT_TRUE(SameTransform(r, expected));
  view.SetViewTransform(Multiply(r, t));
  // The rotated transform matches no standard direction, so the index is -1.
  EXPECT_EQ(view.ViewDirectionIndex(), -1);
}

TEST_F(ViewFixture, WorldViewDirectionFollowsTheViewTransform) {
  // The view vector reads the current direction of its view on each Value call. Without a view it
  // is the zero vector.
  const TmvViewVector direction(&view);
  // The screen direction (0, 0, -1) points out of the screen (x right, y down, z into it), so
  // in the world it points to the side the viewer looks from.
  view.SetViewDirection(TzvViewManager::YPlusXPlus);  // the plan, seen from +Z
  TmvVector v = direction.Value();
  EXPECT_NEAR(v.z, 1.0, 1e-12);
  view.SetViewDirection(TzvViewManager::YZ);  // seen from +X
  v = direction.Value();
  EXPECT_NEAR(v.x, 1.0, 1e-12);
  const TmvLine line = view.ViewLineThrough(MakePoint(1, 2, 3));
  EXPECT_TRUE(SamePoint(line.start, MakePoint(1, 2, 3)));
  EXPECT_TRUE(SameDirection(line.direction, v));
  EXPECT_TRUE(IsZeroVector(TmvViewVector(nullptr).Value()));
}

// At scale 3 in isometric view, the hit lies on the XY plane through the given point's z of 5 and
// projects back to the pixel (70, 40).
TEST_F(ViewFixture, ScreenToPlaneHitsTheWorkingPlane) {
  view.SetViewDirection(TzvViewManager::Isometric);
  view.SetScale(3.0);
  TmvPoint p = MakePoint(0, 0, 5);
  ASSERT_TRUE(view.ScreenToPlane(p, 70, 40));
  EXPECT_NEAR(p.z, 5.0, 1e-9);  // the XY plane through the given point's depth
  ExpectNear2D(view.Project(p), 70, 40);
  // Looking along the plane (the "XZ" direction views along world Y; a YZ plane is edge-on)
  // gives the ray's start and false.
  view.SetViewDirection(TzvViewManager::XZ);
  view.SetPlaneKind(TzvUserCoordinates::YZPlane);
  p = MakePoint(0, 0, 0);
  EXPECT_FALSE(view.ScreenToPlane(p, 10, 10));
  EXPECT_TRUE(SamePoint(p, view.PickRay(10, 10).start));
}

// PlaneThrough on the default XY plane locks its depth. A depth only 1e-12 away keeps the exact
// locked 3, while 7 replaces it. Switching to the ZX plane unlocks the depth. With neither depth
// use nor locking, the frame origin stays at the world origin.
TEST(UserCoordinatesTest, LockedDepthIsKeptForEqualDepthsAndReplacedByOthers) {
  TzvUserCoordinates ucs;
  const TmvTransform first = ucs.PlaneThrough(MakePoint(1, 2, 3));
  EXPECT_TRUE(ucs.DepthLocked());
  EXPECT_TRUE(SamePoint(FrameOrigin(first), MakePoint(0, 0, 3)));
  ucs.PlaneThrough(MakePoint(5, 5, 3 + 1e-12));
  EXPECT_EQ(ucs.LockedDepth(), 3.0);
  ucs.PlaneThrough(MakePoint(0, 0, 7));
  EXPECT_EQ(ucs.LockedDepth(), 7.0);
  ucs.SetPlaneKind(TzvUserCoordinates::ZXPlane);
  EXPECT_FALSE(ucs.DepthLocked());
  // The ZX frame's local Z is world Y: the plane through (1, 2, 3) lies at y = 2.
  const TmvTransform zx = ucs.PlaneThrough(MakePoint(1, 2, 3));
  EXPECT_TRUE(SamePoint(FrameOrigin(zx), MakePoint(0, 2, 0)));
  ucs.SetUseDepth(false);
  ucs.SetLockDepth(false);
  EXPECT_TRUE(SamePoint(FrameOrigin(ucs.PlaneThrough(MakePoint(1, 2, 3))), MakePoint(0, 0, 0)));
}

// Counts the signals of a view.
struct SignalCounter : TzvEventObject {
  // One counter per connected signal.
  int transform = 0, scale = 0, refresh = 0;
  void OnTransform() { ++transform; }
  void OnScale() { ++scale; }
  void OnRefresh() { ++refresh; }
};

// This whole sequence must raise exactly one transform, one scale and one refresh signal.
TEST_F(ViewFixture, NavigationRaisesItsSignals) {
  SignalCounter counter;
  view.Connect(&counter, &SignalCounter::OnTransform, TzvView::SignalTransformChanged);
  view.Connect(&counter, &SignalCounter::OnScale, TzvView::SignalScaleChanged);
  view.Connect(&counter, &SignalCounter::OnRefresh, TzvView::SignalRefreshRequested);
  view.SetViewDirection(TzvViewManager::XY);
  view.SetViewTransformSilently(Identity());
  view.ZoomByFactor(2.0);
  view.ZoomByFactor(0.0);
  view.SetOrigin(MakePoint(1, 2, 0));
  view.Pan(0.5, 0.5);
  view.Refresh();
  EXPECT_EQ(counter.transform, 1);
  EXPECT_EQ(counter.scale, 1);
  EXPECT_EQ(counter.refresh, 1);
}

// Destroying the source clears the link, and PlaneTransform falls back to the own plane.
TEST(UserCoordinatesTest, APlaneSourceThatGoesAwayIsForgotten) {
  TzvUserCoordinates ucs;
  auto source = std::make_unique<TzvTransformPlane>(Translation(0, 0, 4));
  ucs.SetPlaneSource(source.get());
  EXPECT_TRUE(SameTransform(ucs.PlaneTransform(), Translation(0, 0, 4)));
  source.reset();
  EXPECT_EQ(ucs.PlaneSource(), nullptr);
  EXPECT_TRUE(SameTransform(ucs.PlaneTransform(), ucs.OwnPlane()));
}

// SetCustomPlane stores the own plane and sets the kind to CustomPlane. A plane source takes
// precedence while set, and clearing it returns to the own plane.
TEST(UserCoordinatesTest, CustomPlaneComesFromTheSourceOrTheOwnPlane) {
  TzvUserCoordinates ucs;
  const TmvTransform own = Translation(0, 0, 9);
  ucs.SetCustomPlane(own);
  EXPECT_EQ(ucs.PlaneKind(), TzvUserCoordinates::CustomPlane);
  EXPECT_TRUE(SameTransform(ucs.PlaneTransform(), own));
  {
    TzvTransformPlane source(Translation(1, 1, 1));
    ucs.SetPlaneSource(&source);
    EXPECT_TRUE(SameTransform(ucs.PlaneTransform(), Translation(1, 1, 1)));
    // The source is cleared before it goes out of scope.
    ucs.SetPlaneSource(nullptr);
  }
  EXPECT_TRUE(SameTransform(ucs.PlaneTransform(), own));
}

// At scale 10 and origin (100, 50), world (1, 1, 0) lands at (110, 40). The marker radius 3 and
// the box ±3 stay in output units, unscaled. The text anchor (1, 2, 0) lands at (110, 30).
TEST_F(ViewFixture, DrawingProjectsAndForwardsToTheCanvas) {
  view.SetViewDirection(TzvViewManager::YPlusXPlus);
  view.SetOrigin(MakePoint(100, 50, 0));
  view.SetScale(10.0);
  view.DrawLine(MakePoint(0, 0, 0), MakePoint(1, 1, 0));
  view.DrawMarker(MakePoint(2, 0, 0), 3.0);
  view.DrawBox(MakePoint(0, 0, 0), {-3, -3, 3, 3});
  const TmvPoint tri[] = {MakePoint(0, 0, 0), MakePoint(1, 0, 0), MakePoint(0, 1, 0)};
  view.DrawPolygon(tri);
  view.DrawText("A", MakePoint(1, 2, 0), {1, 1}, 2.0);
  const std::vector<std::string> expected = {
      "MoveTo 100 50", "LineTo 110 40",  "Circle 120 50 3", "MoveTo 97 47", "LineTo 103 47",
      "LineTo 103 53", "LineTo 97 53",   "LineTo 97 47",    "Polygon 100 50 110 50 100 40",
      "Text 110 30 2 \"A\" 1 1"};
  EXPECT_EQ(canvas.Lines(), expected);
}

// The arguments are codes, gap 3, anchor (50, 20), and box size 10 × 4. Code 1 centres the box on
// the anchor: 50 - 10/2 = 45 and 20 - 4/2 = 18. Code 2 places it before the anchor past the gap:
// 50 - 10 - 3 = 37 and 20 - 4 - 3 = 13. Code 0 places it after the gap: 53 and 23. Out-of-range
// codes leave the anchor as the origin.
TEST(TextPlacementTest, CodesPlaceTheBoxAroundTheAnchor) {
  // Centred on the anchor.
  const Tmv2DPoint centred = TextBoxOrigin({1, 1}, 3.0, 50, 20, 10, 4);
  ExpectNear2D(centred, 45, 18);
  // Code 2 / 2: above and to the left, separated by the gap.
  const Tmv2DPoint aboveLeft = TextBoxOrigin({2, 2}, 3.0, 50, 20, 10, 4);
  ExpectNear2D(aboveLeft, 37, 13);
  const Tmv2DPoint plain = TextBoxOrigin({0, 0}, 3.0, 50, 20, 10, 4);
  ExpectNear2D(plain, 53, 23);
  ExpectNear2D(TextBoxOrigin({7, -1}, 3.0, 50, 20, 10, 4), 50, 20);
}

// Each code follows the sign of its direction component: 0 for positive, 2 for negative and 1 for
// zero. A zero-length segment keeps the given codes.
TEST(TextPlacementTest, SegmentDirectionChoosesTheCodes) {
  const TzvTextCodes given{5, 5};
  EXPECT_EQ(SegmentTextCodes(LineFromPoints(Make2DPoint(0, 0), Make2DPoint(5, 0)), given), (TzvTextCodes{0, 1}));
  EXPECT_EQ(SegmentTextCodes(LineFromPoints(Make2DPoint(0, 0), Make2DPoint(-5, 0)), given), (TzvTextCodes{2, 1}));
  EXPECT_EQ(SegmentTextCodes(LineFromPoints(Make2DPoint(0, 0), Make2DPoint(0, 5)), given), (TzvTextCodes{1, 0}));
  EXPECT_EQ(SegmentTextCodes(LineFromPoints(Make2DPoint(0, 0), Make2DPoint(0, -5)), given), (TzvTextCodes{1, 2}));
  EXPECT_EQ(SegmentTextCodes(LineFromPoints(Make2DPoint(0, 0), Make2DPoint(1, 1)), given), (TzvTextCodes{0, 0}));
  EXPECT_EQ(SegmentTextCodes(LineFromPoints(Make2DPoint(0, 0), Make2DPoint(-1, 1)), given), (TzvTextCodes{2, 0}));
  EXPECT_EQ(SegmentTextCodes(LineFromPoints(Make2DPoint(0, 0), Make2DPoint(-1, -1)), given), (TzvTextCodes{2, 2}));
  EXPECT_EQ(SegmentTextCodes(LineFromPoints(Make2DPoint(0, 0), Make2DPoint(1, -1)), given), (TzvTextCodes{0, 2}));
  EXPECT_EQ(SegmentTextCodes(LineFromPoints(Make2DPoint(0, 0), Make2DPoint(0, 0)), given), given);
}

}  // namespace
