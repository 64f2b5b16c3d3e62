// Rays and lines: construction, feet, sides, common perpendicular, merging, meeting a frame plane.
#include <cmath>

#include "GeometryTestSupport.h"

namespace {

const double kRoot2 = std::sqrt(2.0);

// Forwards the six coordinates of start and end to LineFromCoordinates. Case tables can then state
// a segment in one call. The Construction test expects the same start, unit direction and length
// as LineFromPoints.
TmvLine Segment(double x1, double y1, double z1, double x2, double y2, double z2) {
  return LineFromCoordinates(x1, y1, z1, x2, y2, z2);
}

// A line is checked in its stored form: start, unit direction and a non-negative length. The
// length uses an absolute bound of 1e-12, far tighter than the library's 1e-9 tolerance, so any
// rounding drift in a computed length shows up.
void ExpectLine(const TmvLine& l, const TmvPoint& start, const TmvVector& direction, double length) {
  EXPECT_SAME_POINT(l.start, start);
  EXPECT_SAME_VECTOR(l.direction, direction);
  EXPECT_NEAR(l.length, length, 1e-12);
}

// ---------------------------------------------------------------------------------------------
// Rays

TEST(ZelRay, Operations) {
  // A default ray sits at the origin and points along +X.
  const TmvRay standard;
  EXPECT_SAME_POINT(standard.origin, Origin());
  EXPECT_SAME_VECTOR(standard.direction, XAxis());

  // The direction (0, 4, 0) is stored as the unit +Y. PointAlong(r, 2) therefore moves 2 units, to
  // (1, 2, 0), not 8.
  const TmvRay r = RayFromPointDirection(MakePoint(1, 0, 0), MakeVector(0, 4, 0));
  EXPECT_SAME_VECTOR(r.direction, YAxis());
  EXPECT_SAME_POINT(PointAlong(r, 2), MakePoint(1, 2, 0));
  // The foot is taken on the whole line, not just ahead of the origin. (5, -3, 0) lies behind the
  // origin (1, 0, 0), yet its foot (1, -3, 0) is not clamped.
  EXPECT_SAME_POINT(FootOnRay(r, MakePoint(5, 5, 5)), MakePoint(1, 5, 0));
  EXPECT_SAME_POINT(FootOnRay(r, MakePoint(5, -3, 0)), MakePoint(1, -3, 0));
  // The ray is the line x = 1, z = 0. The point (5, 5, 3) is 4 away in x and 3 in z, so its
  // distance is sqrt(16 + 9) = 5.
  EXPECT_DOUBLE_EQ(DistanceToRay(r, MakePoint(5, 5, 3)), 5);
  EXPECT_SAME_VECTOR(ReverseRay(r).direction, MakeVector(0, -1, 0));
  // The expected origin shows that the rotation acts first. (1, 0, 0) turns to (0, 1, 0), then
  // moves by (1, 1, 1) to (1, 2, 1). The translation leaves the direction alone, so +Y turned a
  // quarter turn gives -X.
  const TmvRay moved = TransformRay(Multiply(RotationZ(kPi / 2), Translation(1, 1, 1)), r);
  EXPECT_SAME_POINT(moved.origin, MakePoint(1, 2, 1));
  EXPECT_SAME_VECTOR(moved.direction, MakeVector(-1, 0, 0));
  // Only the origin is scaled about the centre: 1 + 3 * (2 - 1) = 4. The unit direction stays +Z.
  const TmvRay scaled = ScaleRayAbout(RayFromPointDirection(MakePoint(2, 0, 0), ZAxis()), MakePoint(1, 0, 0), 3);
  EXPECT_SAME_POINT(scaled.origin, MakePoint(4, 0, 0));
  EXPECT_SAME_VECTOR(scaled.direction, ZAxis());
  // A ray built from the zero vector keeps a zero direction; its foot is its origin.
  const TmvRay none = RayFromPointDirection(MakePoint(1, 1, 1), ZeroVector());
  EXPECT_SAME_POINT(FootOnRay(none, MakePoint(4, 4, 4)), MakePoint(1, 1, 1));
}

// ---------------------------------------------------------------------------------------------
// Construction and edits

TEST(ZelLine, Construction) {
  // A default line starts at the origin and runs one unit along +X.
  ExpectLine(TmvLine{}, Origin(), XAxis(), 1);
  // (1,1,1) to (4,5,1) differ by (3,4,0). That gives length 5 and direction (0.6, 0.8, 0). Segment
  // must agree with LineFromPoints.
  ExpectLine(LineFromPoints(MakePoint(1, 1, 1), MakePoint(4, 5, 1)), MakePoint(1, 1, 1), MakeVector(0.6, 0.8, 0), 5);
  ExpectLine(Segment(1, 1, 1, 4, 5, 1), MakePoint(1, 1, 1), MakeVector(0.6, 0.8, 0), 5);
  // 2D points are lifted to z = 0.
  ExpectLine(LineFromPoints(Make2DPoint(0, 1), Make2DPoint(0, 3)), MakePoint(0, 1, 0), YAxis(), 2);
  // The vector's magnitude becomes the length and its direction is normalised: (0,0,-3) gives -Z
  // and length 3.
  ExpectLine(LineFromPointVector(MakePoint(1, 0, 0), MakeVector(0, 0, -3)), MakePoint(1, 0, 0), MakeVector(0, 0, -1), 3);
  // The given length replaces the vector's magnitude. A negative length flips the direction and is
  // stored as its absolute value: -5 with (2,0,0) gives -X, length 5.
  ExpectLine(LineFromPointDirection(MakePoint(1, 0, 0), MakeVector(2, 0, 0), -5), MakePoint(1, 0, 0),
             MakeVector(-1, 0, 0), 5);
  ExpectLine(LineFromPointDirection(Origin(), MakeVector(0, 3, 0), 2), Origin(), YAxis(), 2);
  // Coincident points give a zero direction and a length of 0, not a division by zero.
  ExpectLine(LineFromPoints(MakePoint(2, 2, 2), MakePoint(2, 2, 2)), MakePoint(2, 2, 2), ZeroVector(), 0);

  const TmvLine l = Segment(1, 0, 0, 1, 0, 4);
  EXPECT_SAME_POINT(StartPoint(l), MakePoint(1, 0, 0));
  EXPECT_SAME_POINT(EndPoint(l), MakePoint(1, 0, 4));
  EXPECT_SAME_VECTOR(Direction(l), ZAxis());
  // DirectionVector is the unit direction times the length, (0,0,4). Direction is the unit vector
  // alone.
  EXPECT_SAME_VECTOR(DirectionVector(l), MakeVector(0, 0, 4));
  EXPECT_DOUBLE_EQ(Length(l), 4);
  // PointAt takes a distance and is not bounded by the segment, so -1 lies before the start.
  // PointAtFraction takes a share of the length: 0.25 * 4 = 1.
  EXPECT_SAME_POINT(PointAt(l, -1), MakePoint(1, 0, -1));
  EXPECT_SAME_POINT(PointAtFraction(l, 0.25), MakePoint(1, 0, 1));
}

TEST(ZelLine, SetLengthAndMovingTheEnds) {
  TmvLine l = Segment(0, 0, 0, 2, 0, 0);
  // SetLength keeps the start. A negative value reverses the direction and stores the magnitude.
  SetLength(l, -3);
  ExpectLine(l, Origin(), MakeVector(-1, 0, 0), 3);

  l = Segment(0, 0, 0, 2, 0, 0);
  // MoveStart keeps the old end (2,0,0). The new vector (2,-2,0) gives length 2*sqrt(2) and
  // direction (1,-1,0)/sqrt(2).
  MoveStart(l, MakePoint(0, 2, 0));
  ExpectLine(l, MakePoint(0, 2, 0), MakeVector(1 / kRoot2, -1 / kRoot2, 0), 2 * kRoot2);

  l = Segment(0, 0, 0, 2, 0, 0);
  // MoveEnd keeps the start and re-derives direction and length from the new end.
  MoveEnd(l, MakePoint(0, 0, 3));
  ExpectLine(l, Origin(), ZAxis(), 3);

  // Onto the kept end: length 0, direction as it was.
  l = Segment(0, 0, 0, 2, 0, 0);
  // The offset 0.5e-9 is below the tolerance, so the length is set to exactly 0 rather than left
  // at 0.5e-9. EXPECT_EQ checks that the value is exact.
  MoveStart(l, MakePoint(2 + 0.5e-9, 0, 0));
  EXPECT_EQ(l.length, 0);
  EXPECT_SAME_VECTOR(l.direction, XAxis());
  l = Segment(0, 0, 0, 0, 2, 0);
  MoveEnd(l, Origin());
  EXPECT_EQ(l.length, 0);
  EXPECT_SAME_VECTOR(l.direction, YAxis());
}

TEST(ZelLine, DerivedLines) {
  const TmvLine l = Segment(2, 0, 0, 4, 0, 0);
  // The reversed line starts at the old end and keeps the length.
  ExpectLine(ReverseLine(l), MakePoint(4, 0, 0), MakeVector(-1, 0, 0), 2);
  // ScaleLine scales the length about the start. A negative factor reverses the direction and
  // keeps a positive length.
  ExpectLine(ScaleLine(l, 0.5), MakePoint(2, 0, 0), XAxis(), 1);
  ExpectLine(ScaleLine(l, -1), MakePoint(2, 0, 0), MakeVector(-1, 0, 0), 2);
  // Scaling by 3 about the origin moves the start from (2,0,0) to (6,0,0) and the length from 2 to
  // 6.
  ExpectLine(ScaleLineAbout(l, Origin(), 3), MakePoint(6, 0, 0), XAxis(), 6);
  // As with rays, the rotation acts before the translation. (2,0,0) turns to (0,2,0), then rises
  // to (0,2,1).
  ExpectLine(TransformLine(Multiply(RotationZ(kPi / 2), Translation(0, 0, 1)), l), MakePoint(0, 2, 1), YAxis(), 2);
  // The axis is vertical through (1,1). (2,1,0) is one unit along +X from it, and a
  // counterclockwise quarter turn about +Z carries it one unit along +Y, to (1,2,0).
  const TmvTransform r = RotateAboutLine(Segment(1, 1, 0, 1, 1, 5), kPi / 2);
  EXPECT_SAME_POINT(TransformPoint(r, MakePoint(2, 1, 0)), MakePoint(1, 2, 0));
}

// ---------------------------------------------------------------------------------------------
// Points against a line

TEST(ZelLine, FeetAndProjectedDistances) {
  struct Case {
    TmvLine l;
    TmvPoint p, footOnLine, footOnSegment;
    // projected is the signed distance along the direction from the start. fraction is projected
    // divided by the length. distance is measured to the infinite line.
    double projected, fraction, distance;
  };
  const TmvLine x10 = Segment(0, 0, 0, 10, 0, 0);
  // The line runs from (1,1,1) along the unit (1,1,0)/sqrt(2) for length 4.
  const TmvLine oblique = LineFromPointDirection(MakePoint(1, 1, 1), MakeVector(1, 1, 0), 4);
  // Worked oblique case: (3,1,5) minus the start is (2,0,4). Its dot with the unit direction is
  // sqrt(2), which puts the foot at (2,2,1) and gives fraction sqrt(2)/4. The offset (1,-1,4)
  // gives distance sqrt(18). The x10 case with (-2,0,1) shows that DistanceToLine ignores the
  // clamp: it gives 1, not the sqrt(5) to the clamped foot.
  const Case cases[] = {
      {x10, MakePoint(3, 4, 0), MakePoint(3, 0, 0), MakePoint(3, 0, 0), 3, 0.3, 4},
      {x10, MakePoint(-2, 0, 1), MakePoint(-2, 0, 0), Origin(), -2, -0.2, 1},
      {x10, MakePoint(12, 0, -5), MakePoint(12, 0, 0), MakePoint(10, 0, 0), 12, 1.2, 5},
      {x10, Origin(), Origin(), Origin(), 0, 0, 0},
      {oblique, MakePoint(3, 1, 5), MakePoint(2, 2, 1), MakePoint(2, 2, 1), kRoot2, kRoot2 / 4, std::sqrt(18.0)},
      {oblique, MakePoint(-1, -1, 1), MakePoint(-1, -1, 1), MakePoint(1, 1, 1), -2 * kRoot2, -kRoot2 / 2, 0},
      // A zero-length line: every foot is its start and the fraction is 0.
      {Segment(1, 1, 1, 1, 1, 1), MakePoint(2, 1, 1), MakePoint(1, 1, 1), MakePoint(1, 1, 1), 0, 0, 1},
  };
  for (const Case& c : cases) {
    // Each case is labelled with its line and point, so a failure names the row.
    SCOPED_TRACE(testing::Message() << c.l << " p " << c.p);
    EXPECT_SAME_POINT(FootOnLine(c.l, c.p), c.footOnLine);
    EXPECT_SAME_POINT(FootOnSegment(c.l, c.p), c.footOnSegment);
    EXPECT_NEAR(ProjectedDistance(c.l, c.p), c.projected, 1e-12);
    EXPECT_NEAR(FractionAlong(c.l, c.p), c.fraction, 1e-12);
    EXPECT_NEAR(DistanceToLine(c.l, c.p), c.distance, 1e-12);
  }
  // The general form clamps each side on its own.
  EXPECT_SAME_POINT(FootOfPerpendicular(x10, MakePoint(-2, 1, 0), true, false), Origin());
  // The third argument clamps the start side and the fourth the end side. With (true, false), a
  // point past the end keeps its foot at 12. The next pair swaps the two.
  EXPECT_SAME_POINT(FootOfPerpendicular(x10, MakePoint(12, 1, 0), true, false), MakePoint(12, 0, 0));
  EXPECT_SAME_POINT(FootOfPerpendicular(x10, MakePoint(-2, 1, 0), false, true), MakePoint(-2, 0, 0));
  EXPECT_SAME_POINT(FootOfPerpendicular(x10, MakePoint(12, 1, 0), false, true), MakePoint(10, 0, 0));
}

TEST(ZelLine, PointOnSegmentWithinTheTolerance) {
  struct Case {
    TmvPoint p;
    bool onLine, onSegment;
  };
  const TmvLine l = Segment(0, 0, 0, 10, 0, 0);
  // Points within 0.5e-9 of the line or of either end still count, while 1e-8 does not. (-1,0,0)
  // is on the infinite line but off the segment.
  const Case cases[] = {
      {MakePoint(5, 0, 0), true, true},           {MakePoint(10 + 0.5e-9, 0, 0), true, true},
      {MakePoint(10 + 1e-8, 0, 0), true, false},  {MakePoint(-0.5e-9, 0, 0), true, true},
      {MakePoint(-1, 0, 0), true, false},         {MakePoint(5, 0.5e-9, 0), true, true},
      {MakePoint(5, 1e-8, 0), false, false},      {MakePoint(5, 0, -1), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p);
    EXPECT_EQ(PointOnInfiniteLine(l, c.p), c.onLine);
    EXPECT_EQ(PointOnSegment(l, c.p), c.onSegment);
  }
}

TEST(ZelLine, SideOfLineIsTheLeftSeenFromAbove) {
  struct Case {
    TmvLine l;
    TmvPoint p;
    int side;
  };
  // SideOfLine returns 1 for left, 2 for right and 0 for on the line, judged in the XY plane, so z
  // plays no part: (3,-1,5) is right of +X. Reversing the line to -X puts +Y on the right. For a
  // line along Z, the cases expect +Y as 1, -Y as 2 and +X as 0. (0.5e-9,0,0) is within tolerance
  // of the diagonal through (1,1), so it counts as on it.
  const Case cases[] = {
      {Segment(0, 0, 0, 1, 0, 0), MakePoint(3, 1, 0), 1},   {Segment(0, 0, 0, 1, 0, 0), MakePoint(3, -1, 5), 2},
      {Segment(0, 0, 0, 1, 0, 0), MakePoint(3, 0, 7), 0},   {Segment(0, 0, 0, -1, 0, 0), MakePoint(0, 1, 0), 2},
      {Segment(0, 0, 0, 0, 1, 0), MakePoint(-1, 0, 0), 1},  {Segment(0, 0, 0, 0, 0, 1), MakePoint(0, 1, 0), 1},
      {Segment(0, 0, 0, 0, 0, 1), MakePoint(0, -1, 0), 2},  {Segment(0, 0, 0, 0, 0, 1), MakePoint(1, 0, 0), 0},
      {Segment(1, 1, 0, 2, 2, 0), MakePoint(0, 1, 0), 1},   {Segment(1, 1, 0, 2, 2, 0), MakePoint(0.5e-9, 0, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l << " p " << c.p);
    EXPECT_EQ(SideOfLine(c.l, c.p), c.side);
  }
}

TEST(ZelLine, SameLineAndCollinear) {
  struct Case {
    TmvLine m;
    bool same, collinear;
  };
  const TmvLine l = Segment(0, 0, 0, 10, 0, 0);
  // SameLine needs both ends to match within tolerance, in the same order. Collinear only asks
  // that the infinite lines coincide, so a longer, disjoint or reversed segment on the X axis
  // still passes.
  const Case cases[] = {
      {Segment(0.5e-9, 0, 0, 10, 0.5e-9, 0), true, true},
      {Segment(0, 0, 0, 11, 0, 0), false, true},
      {Segment(12, 0, 0, 15, 0, 0), false, true},
      {Segment(15, 0, 0, 12, 0, 0), false, true},
      {Segment(0, 1, 0, 10, 1, 0), false, false},
      {Segment(0, 0, 0, 10, 1, 0), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m);
    EXPECT_EQ(SameLine(l, c.m), c.same);
    EXPECT_EQ(Collinear(l, c.m), c.collinear);
  }
}

// ---------------------------------------------------------------------------------------------
// Two lines

TEST(ZelLine, CommonPerpendicular) {
  struct Case {
    TmvRay r1, r2;
    bool found;
    TmvPoint start;
    TmvVector direction;
    double length;
  };
  const TmvRay xAxis = RayFromPointDirection(Origin(), XAxis());
  const Case cases[] = {
      // Skew: from the X axis up to the line along Y at height 2.
      {xAxis, RayFromPointDirection(MakePoint(3, 5, 2), YAxis()), true, MakePoint(3, 0, 0), ZAxis(), 2},
      {RayFromPointDirection(MakePoint(3, 5, 2), YAxis()), xAxis, true, MakePoint(3, 0, 2), MakeVector(0, 0, -1), 2},
      // Crossing lines: a zero-length line at the crossing, along Cross(d1, d2).
      {xAxis, RayFromPointDirection(MakePoint(2, -1, 0), YAxis()), true, MakePoint(2, 0, 0), ZAxis(), 0},
      {RayFromPointDirection(MakePoint(2, -1, 0), YAxis()), xAxis, true, MakePoint(2, 0, 0), MakeVector(0, 0, -1), 0},
      // Parallel, anti-parallel and degenerate: no perpendicular.
      {xAxis, RayFromPointDirection(MakePoint(0, 1, 0), XAxis()), false, {}, {}, 0},
      {xAxis, RayFromPointDirection(MakePoint(0, 1, 0), MakeVector(-2, 0, 0)), false, {}, {}, 0},
      {xAxis, RayFromPointDirection(MakePoint(0, 1, 0), ZeroVector()), false, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r1.origin << c.r1.direction << " / " << c.r2.origin << c.r2.direction);
    // This sentinel shows that a failed call leaves out exactly as it was.
    const TmvLine before = Segment(9, 9, 9, 8, 8, 8);
    TmvLine out = before;
    // The assert stops a case whose found flag differs before out is read.
    ASSERT_EQ(CommonPerpendicular(c.r1, c.r2, out), c.found);
    if (c.found)
      ExpectLine(out, c.start, c.direction, c.length);
    else
      EXPECT_SAME_LINE(out, before);
  }
}

TEST(ZelLine, CommonPerpendicularOfSkewLinesIsPerpendicularToBoth) {
  // The two segments are skew and not aligned with any axis. The test checks properties of the
  // result rather than fixed numbers.
  const TmvLine l = Segment(1, 2, 3, 4, 0, 1), m = Segment(0, 0, 10, 2, 5, 7);
  TmvLine out;
  ASSERT_TRUE(CommonPerpendicular(l, m, out));
  EXPECT_NEAR(Dot(out.direction, l.direction), 0, 1e-12);
  EXPECT_NEAR(Dot(out.direction, m.direction), 0, 1e-12);
  // The perpendicular starts on l and ends on m, both taken as infinite lines.
  EXPECT_TRUE(PointOnInfiniteLine(l, out.start));
  EXPECT_TRUE(PointOnInfiniteLine(m, EndPoint(out)));
  // The connector built in l's frame is the same line.
  EXPECT_SAME_LINE(SegmentConnector(l, m), out);
}

TEST(ZelLine, NearestPointOfASegmentToARay) {
  const TmvLine s = Segment(0, 0, 0, 10, 0, 0);
  // The nearest point is clamped to the segment. A crossing at x = 3 gives (3,0,0), at x = 15
  // gives the end (10,0,0), and at x = -4 gives the start. For a parallel ray, the expected point
  // is the segment's midpoint (5,0,0).
  EXPECT_SAME_POINT(NearestPointOnSegment(s, RayFromPointDirection(MakePoint(3, 5, 2), YAxis())), MakePoint(3, 0, 0));
  EXPECT_SAME_POINT(NearestPointOnSegment(s, RayFromPointDirection(MakePoint(15, 5, 2), YAxis())), MakePoint(10, 0, 0));
  EXPECT_SAME_POINT(NearestPointOnSegment(s, RayFromPointDirection(MakePoint(-4, 5, 2), ZAxis())), Origin());
  EXPECT_SAME_POINT(NearestPointOnSegment(s, RayFromPointDirection(MakePoint(0, 1, 0), XAxis())), MakePoint(5, 0, 0));
}

TEST(ZelLine, SegmentConnector) {
  struct Case {
    TmvLine m;
    TmvPoint start;
    TmvPoint end;
  };
  const TmvLine l = Segment(0, 0, 0, 10, 0, 0);
  // Skew cases follow the common perpendicular. For parallel or collinear segments, the connector
  // runs square across at the middle of the shared x range. The overlap 2..6 gives x = 4, 8..10
  // gives 9, and -5..20 against 0..10 gives 5. With a gap 10..12, the middle 11 lies past l's end,
  // on the extension of l.
  const Case cases[] = {
      {Segment(3, -5, 2, 3, 5, 2), MakePoint(3, 0, 0), MakePoint(3, 0, 2)},     // skew
      {Segment(3, -5, -2, 3, 5, -2), MakePoint(3, 0, 0), MakePoint(3, 0, -2)},  // skew, below
      {Segment(2, 3, 0, 6, 3, 0), MakePoint(4, 0, 0), MakePoint(4, 3, 0)},      // parallel, within l
      {Segment(6, 3, 0, 2, 3, 0), MakePoint(4, 0, 0), MakePoint(4, 3, 0)},      // reversed
      {Segment(8, 0, 4, 14, 0, 4), MakePoint(9, 0, 0), MakePoint(9, 0, 4)},     // partial overlap
      {Segment(12, 1, 0, 16, 1, 0), MakePoint(11, 0, 0), MakePoint(11, 1, 0)},  // gap after l
      {Segment(-5, 0, 2, 20, 0, 2), MakePoint(5, 0, 0), MakePoint(5, 0, 2)},    // l within m
      {Segment(2, 0, 0, 4, 0, 0), MakePoint(3, 0, 0), MakePoint(3, 0, 0)},      // collinear
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m);
    const TmvLine connector = SegmentConnector(l, c.m);
    EXPECT_SAME_POINT(connector.start, c.start);
    EXPECT_SAME_POINT(EndPoint(connector), c.end);
  }
}

TEST(ZelLine, MergeCollinear) {
  struct Case {
    TmvLine m;
    bool merged;
    TmvPoint start;
    double length;
  };
  const TmvLine l = Segment(0, 0, 0, 10, 0, 0);
  // A merge spans both segments along l's direction, and touching ends count. Each case expects
  // out to be written even when nothing merges, then holding l itself. A gap of 1e-12 is still
  // expected to refuse the merge, although it is below the 1e-9 tolerance.
  const Case cases[] = {
      {Segment(5, 0, 0, 15, 0, 0), true, Origin(), 15},
      {Segment(10, 0, 0, 12, 0, 0), true, Origin(), 12},  // touching at l's end
      {Segment(-3, 0, 0, 0, 0, 0), true, MakePoint(-3, 0, 0), 13},  // touching at l's start
      {Segment(10 + 1e-12, 0, 0, 12, 0, 0), false, Origin(), 10},   // a gap of 1e-12
      {Segment(-3, 0, 0, -1e-12, 0, 0), false, Origin(), 10},
      {Segment(15, 0, 0, 5, 0, 0), true, Origin(), 15},  // reversed
      {Segment(-4, 0, 0, 2, 0, 0), true, MakePoint(-4, 0, 0), 14},
      {Segment(-1, 0, 0, 11, 0, 0), true, MakePoint(-1, 0, 0), 12},  // m holds l
      {Segment(2, 0, 0, 3, 0, 0), true, Origin(), 10},               // l holds m
      {Segment(0, 1, 0, 5, 1, 0), false, Origin(), 10},              // parallel beside
      {Segment(5, 0, 0, 6, 1, 0), false, Origin(), 10},              // crossing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m);
    // This sentinel is always overwritten. Unlike CommonPerpendicular, a refusal still writes l
    // into out.
    TmvLine out = Segment(9, 9, 9, 8, 8, 8);
    EXPECT_EQ(MergeCollinear(l, c.m, out), c.merged);
    ExpectLine(out, c.start, XAxis(), c.length);
  }
}

TEST(ZelLine, LineMeetsFramePlane) {
  struct Case {
    TmvLine l;
    TmvTransform frame;
    bool meets;
    TmvPoint at;
  };
  // The plane is the frame's XY plane, z = 0 for Identity, and the line is extended past either
  // end. (0,0,1) to (0,1,2) runs along (0,1,1), so it meets z = 0 one step behind its start, at
  // (0,-1,0). (0,0,-1) to (2,0,1) crosses at its midpoint (1,0,0). The cases expect ZXFrame's
  // plane to be y = 0, and y = 2 once moved by (0,2,0).
  const Case cases[] = {
      {Segment(1, 2, 5, 1, 2, 3), Identity(), true, MakePoint(1, 2, 0)},  // beyond the end
      {Segment(0, 0, 1, 0, 1, 2), Identity(), true, MakePoint(0, -1, 0)},  // behind the start
      {Segment(0, 0, -1, 2, 0, 1), Identity(), true, MakePoint(1, 0, 0)},
      {Segment(3, 3, 0, 3, 4, 5), Identity(), true, MakePoint(3, 3, 0)},  // start on the plane
      {Segment(0, 0, 2, 1, 1, 0), Identity(), true, MakePoint(1, 1, 0)},  // end on the plane
      {Segment(0, 0, 1, 5, 0, 1), Identity(), false, {}},                // parallel
      {Segment(1, 5, 1, 1, -5, 1), ZXFrame(), true, MakePoint(1, 0, 1)},  // the plane y = 0
      {Segment(1, 5, 1, 1, -5, 1), Multiply(ZXFrame(), Translation(0, 2, 0)), true, MakePoint(1, 2, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l);
    // The sentinel checks that out is left alone when the line is parallel to the plane.
    TmvPoint out = MakePoint(7, 7, 7);
    ASSERT_EQ(LineMeetsFramePlane(c.l, c.frame, out), c.meets);
    EXPECT_SAME_POINT(out, c.meets ? c.at : MakePoint(7, 7, 7));
  }
}

}  // namespace
