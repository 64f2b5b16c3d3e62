// Tolerant scalar tests, vectors and points.
#include <climits>
#include <type_traits>

#include "GeometryTestSupport.h"

namespace {

// Plain values: copied by value, laid out as their fields, never more than their doubles.
template <class T, std::size_t doubles>
constexpr bool kPlainValue = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> &&
                             sizeof(T) == doubles * sizeof(double);
// Vectors and points are four doubles and 2D points two. A coordinate triple is three, a transform
// sixteen, a ray eight and a line nine. Because these checks run at compile time, any change to
// the layout or copy semantics stops the build.
static_assert(kPlainValue<TmvVector, 4> && kPlainValue<TmvPoint, 4> && kPlainValue<Tmv2DPoint, 2>);
static_assert(kPlainValue<TmvCoord, 3> && kPlainValue<TmvTransform, 16>);
static_assert(kPlainValue<TmvRay, 8> && kPlainValue<TmvLine, 9>);

// ---------------------------------------------------------------------------------------------
// Tolerance: strict at exactly 1e-9

TEST(ZelMathTolerance, ComparisonsAreStrictAtTheTolerance) {
  struct Case {
    double a, b;
    bool equal, less, greater, lessOrEqual, greaterOrEqual;
  };
  // Two values are equal only while they differ by less than 1e-9. At a gap of exactly 1e-9 they
  // count as different, so IsLess or IsGreater holds and the matching OrEqual form fails.
  const Case cases[] = {
      {1.0, 1.0, true, false, false, true, true},
      {1.0, 1.0 + 0.9e-9, true, false, false, true, true},
      {1.0, 1.0 + 1e-9, false, true, false, true, false},
      {1.0 + 1e-9, 1.0, false, false, true, false, true},
      {1.0, 1.0 - 0.9e-9, true, false, false, true, true},
      {0.0, 1e-9, false, true, false, true, false},
      {0.0, -0.5e-9, true, false, false, true, true},
      {-3.0, 2.0, false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(IsEqual(c.a, c.b), c.equal);
    EXPECT_EQ(IsLess(c.a, c.b), c.less);
    EXPECT_EQ(IsGreater(c.a, c.b), c.greater);
    EXPECT_EQ(IsLessOrEqual(c.a, c.b), c.lessOrEqual);
    EXPECT_EQ(IsGreaterOrEqual(c.a, c.b), c.greaterOrEqual);
  }
  // IsZero uses the same strict bound on both signs.
  EXPECT_FALSE(IsZero(1e-9));
  EXPECT_FALSE(IsZero(-1e-9));
  EXPECT_TRUE(IsZero(0.99e-9));
  EXPECT_TRUE(IsZero(-0.99e-9));
}

TEST(ZelMathTolerance, SignCountsZeroAsPositive) {
  // Only values at or above zero give 1, and there is no tolerance: -1e-300 gives -1.
  EXPECT_EQ(Sign(0.0), 1);
  EXPECT_EQ(Sign(-0.0), 1);
  EXPECT_EQ(Sign(1e-300), 1);
  EXPECT_EQ(Sign(-1e-300), -1);
}

TEST(ZelMathTolerance, TruncAndFracSnapNearWholeNumbers) {
  struct Case {
    double x, trunc, frac;
  };
  // A value within 1e-9 below a whole number snaps up to it: 3 - 1e-10 gives trunc 3 and frac 0. 3
  // - 1e-8 is too far, so it gives 2 and 1 - 1e-8. Just above 3, the small fraction 1e-10 is kept.
  // The fraction carries the sign of x: -2.5 gives -0.5.
  const Case cases[] = {
      {3.0 - 1e-10, 3.0, 0.0},   {-3.0 + 1e-10, -3.0, 0.0}, {2.5, 2.0, 0.5},  {-2.5, -2.0, -0.5},
      {3.0 - 1e-8, 2.0, 1 - 1e-8}, {7.0, 7.0, 0.0},         {0.0, 0.0, 0.0},  {3.0 + 1e-10, 3.0, 1e-10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(TruncTol(c.x), c.trunc);
    EXPECT_NEAR(FracTol(c.x), c.frac, 1e-15);
  }
}

TEST(ZelMathAngles, ArcTan2TolSnapsComponentsWithinTheTolerance) {
  struct Case {
    double y, x, expected;
  };
  // Components under the tolerance become zero before the angle is taken, so (0,0) gives 0. y =
  // -1e-10 with x = -1 gives +pi rather than -pi. 2e-9 is beyond the tolerance and is kept.
  const Case cases[] = {
      {0, 0, 0},           {1e-10, -1e-10, 0},      {1, 0, kPi / 2},        {-1, 0, -kPi / 2},
      {1, 1e-10, kPi / 2}, {0, 1, 0},               {0, -1, kPi},           {1e-10, -1, kPi},
      {-1e-10, -1, kPi},   {1, 1, kPi / 4},         {1, -1, 3 * kPi / 4},   {-1, -1, -3 * kPi / 4},
      {-1, 1, -kPi / 4},   {2e-9, 1, 2e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y=" << c.y << " x=" << c.x);
    EXPECT_NEAR(ArcTan2Tol(c.y, c.x), c.expected, 1e-15);
  }
}

TEST(ZelMathAngles, ArcCosTolClampsAndNeverFails) {
  // Arguments outside [-1, 1] are clamped rather than rejected: 1 + 1e-12 gives 0 and -1.5 gives
  // pi.
  const double cases[][2] = {{1 + 1e-12, 0},  {1 - 0.5e-9, 0}, {-1.5, kPi}, {-1 + 0.5e-9, kPi},
                             {0, kPi / 2},    {0.5, kPi / 3},  {-0.5, 2 * kPi / 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_NEAR(ArcCosTol(c[0]), c[1], 1e-12);
  }
}

TEST(ZelMathAngles, NormalizeAngleMovesByWholeTurnsAndKeepsTheBounds) {
  // The result lies within pi of the second argument, and both bounds are kept: pi and -pi come
  // back unchanged. Whole turns are removed as needed: 3pi + 0.1 drops one turn to -pi + 0.1. 10
  // about 2pi gives 10 - 2pi, which lies in [pi, 3pi].
  const double cases[][3] = {
      {7, 0, 7 - 2 * kPi},     {-4, 0, -4 + 2 * kPi}, {kPi, 0, kPi},          {-kPi, 0, -kPi},
      {3 * kPi + 0.1, 0, -kPi + 0.1}, {-5 * kPi - 0.1, 0, kPi - 0.1}, {10, 2 * kPi, 10 - 2 * kPi},
      {-0.5, kPi, 2 * kPi - 0.5}, {1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c[0] << " about " << c[1]);
    EXPECT_NEAR(NormalizeAngle(c[0], c[1]), c[2], 1e-12);
  }
}

TEST(ZelMathAngles, DegreesAndRadians) {
  EXPECT_DOUBLE_EQ(DegToRad(180), kPi);
  EXPECT_DOUBLE_EQ(RadToDeg(kPi / 2), 90);
  EXPECT_DOUBLE_EQ(RadToDeg(DegToRad(37.5)), 37.5);
}

TEST(ZelMathAngles, AngleInRangeFollowsTheCounterClockwiseSweep) {
  struct Case {
    double angle, from, to;
    TmvAngleSpot spot;
  };
  // The range sweeps counterclockwise from `from` to `to`. From 1 to -1 it therefore passes
  // through pi, so pi is inside and 0 outside. Bounds match modulo a whole turn: 2pi is on the
  // bound 0. Equal bounds, 2..2, hold every angle.
  const Case cases[] = {
      {0.5, 0, 1, TmvAngleSpot::Inside},          {1.5, 0, 1, TmvAngleSpot::Outside},
      {0, 0, 1, TmvAngleSpot::OnBound},           {1, 0, 1, TmvAngleSpot::OnBound},
      {2 * kPi, 0, 1, TmvAngleSpot::OnBound},     {0, -1, 1, TmvAngleSpot::Inside},
      {kPi, 1, -1, TmvAngleSpot::Inside},         {0, 1, -1, TmvAngleSpot::Outside},
      {-kPi + 0.1, 3, -3, TmvAngleSpot::Inside},  {4, 2, 2, TmvAngleSpot::Inside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " in " << c.from << ".." << c.to);
    EXPECT_EQ(AngleInRange(c.angle, c.from, c.to), c.spot);
  }
}

TEST(ZelMathScalars, Log10SafeReportsThroughTheErrorVariable) {
  // The error variable is written only on failure. It is reset before each bad value to show that
  // the call sets it to the given code 7.
  int error = 0;
  EXPECT_DOUBLE_EQ(Log10Safe(100, 7, error), 2);
  EXPECT_EQ(error, 0);
  // Zero, negatives and 1e-10, which is below the tolerance, all fail and return 0.
  for (double bad : {0.0, -5.0, 1e-10}) {
    error = 0;
    EXPECT_EQ(Log10Safe(bad, 7, error), 0);
    EXPECT_EQ(error, 7) << bad;
  }
}

TEST(ZelMathScalars, WrapIntegerBringsValuesIntoTheClosedRange) {
  // The period is the count of integers in the range. 5 in 1..3 gives 5 - 3 = 2, and -7 gives -7 +
  // 9 = 2. Reversed bounds such as 3..1 give the same range. INT_MIN in 0..2: -2147483648 =
  // -715827883 * 3 + 1, giving 1 without overflow.
  const int cases[][4] = {
      {5, 1, 3, 2},  {0, 1, 3, 3},  {-7, 1, 3, 2}, {3, 3, 1, 3},  {7, 3, 1, 1},
      {2, 5, 5, 5},  {-1, 0, 9, 9}, {10, 0, 9, 0}, {INT_MAX, INT_MIN, INT_MAX, INT_MAX},
      {INT_MIN, 0, 2, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapInteger(c[0], c[1], c[2]), c[3]) << c[0] << " in " << c[1] << ".." << c[2];
}

// ---------------------------------------------------------------------------------------------
// Vectors

TEST(ZelMathVectors, ConstructionKeepsWAtZero) {
  // Vectors carry w = 0. VectorFromAngleYZ(pi/2) turns +Z a quarter turn about +X, giving -Y.
  // VectorBetween(a, b) is b - a for points, triples and vectors alike.
  EXPECT_SAME_VECTOR(MakeVector(1, 2, 3), (TmvVector{1, 2, 3, 0}));
  EXPECT_SAME_VECTOR(VectorFromAngle(kPi / 2), YAxis());
  EXPECT_SAME_VECTOR(VectorFromAngleYZ(kPi / 2), MakeVector(0, -1, 0));
  EXPECT_SAME_VECTOR(VectorBetween(MakePoint(1, 1, 1), MakePoint(2, 3, 4)), MakeVector(1, 2, 3));
  EXPECT_SAME_VECTOR(VectorBetween(TmvCoord{1, 1, 1}, TmvCoord{0, 0, 0}), MakeVector(-1, -1, -1));
  EXPECT_SAME_VECTOR(VectorBetween(MakeVector(1, 0, 0), MakeVector(0, 1, 0)), MakeVector(-1, 1, 0));
  EXPECT_SAME_VECTOR(Scale(MakeVector(1, 2, 3), -2), MakeVector(-2, -4, -6));
  EXPECT_SAME_VECTOR(MakeVector(1, 2, 3) - MakeVector(1, 1, 1) + 2 * ZAxis(), MakeVector(0, 1, 4));
}

TEST(ZelMathVectors, NormalizeGivesZeroBelowTheTolerance) {
  // A vector shorter than the tolerance normalises to zero instead of being divided by its tiny
  // length. (0.5e-9,0.5e-9,0), about 0.71e-9 long, counts as zero, while 1e-9 does not.
  EXPECT_SAME_VECTOR(Normalize(MakeVector(0, 0, 1e-10)), ZeroVector());
  EXPECT_SAME_VECTOR(Normalize(MakeVector(3, 4, 0)), MakeVector(0.6, 0.8, 0));
  EXPECT_SAME_VECTOR(SetLength(MakeVector(0, 0, 2), 5), MakeVector(0, 0, 5));
  EXPECT_TRUE(IsZeroVector(MakeVector(0.5e-9, 0.5e-9, 0)));
  EXPECT_FALSE(IsZeroVector(MakeVector(1e-9, 0, 0)));
}

TEST(ZelMathVectors, CrossIsRightHanded) {
  EXPECT_SAME_VECTOR(Cross(XAxis(), YAxis()), ZAxis());
  EXPECT_SAME_VECTOR(Cross(YAxis(), ZAxis()), XAxis());
  EXPECT_SAME_VECTOR(Cross(ZAxis(), XAxis()), YAxis());
  TmvVector out;
  // CrossNonZero returns false when the inputs are parallel, including anti-parallel ones.
  EXPECT_TRUE(CrossNonZero(XAxis(), MakeVector(1, 1, 0), out));
  EXPECT_SAME_VECTOR(out, ZAxis());
  EXPECT_FALSE(CrossNonZero(XAxis(), MakeVector(-2, 0, 0), out));
  // |a|^2 |b|^2 - (a.b)^2 = 4 * 10 - 2^2 = 36, the squared length of the cross product (0,0,6).
  EXPECT_DOUBLE_EQ(GramDeterminant(MakeVector(2, 0, 0), MakeVector(1, 3, 0)), 36);
}

TEST(ZelMathVectors, DirectionTests) {
  struct Case {
    TmvVector a, b;
    bool same, parallel, perpendicular;
  };
  // SameDirection rejects opposite vectors while Parallel accepts them. A sideways 0.5e-9 on a
  // unit vector is still aligned, but 2e-9 is not. A zero vector matches only another zero vector,
  // and it is never perpendicular.
  const Case cases[] = {
      {XAxis(), MakeVector(5, 0, 0), true, true, false},
      {XAxis(), MakeVector(-5, 0, 0), false, true, false},
      {XAxis(), MakeVector(1, 0.5e-9, 0), true, true, false},
      {XAxis(), MakeVector(1, 2e-9, 0), false, false, false},
      {XAxis(), MakeVector(0, 3, 0), false, false, true},
      {MakeVector(1, 1, 0), MakeVector(-1, 1, 0), false, false, true},
      {ZeroVector(), ZeroVector(), true, true, false},
      {ZeroVector(), XAxis(), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(SameDirection(c.a, c.b), c.same);
    EXPECT_EQ(Parallel(c.a, c.b), c.parallel);
    EXPECT_EQ(Perpendicular(c.a, c.b), c.perpendicular);
  }
}

TEST(ZelMathVectors, AngleBetween) {
  struct Case {
    TmvVector a, b;
    double angle;
  };
  // A zero vector on either side gives 0.
  const Case cases[] = {
      {XAxis(), MakeVector(-1, 0, 0), kPi},
      {XAxis(), ZeroVector(), 0},
      {ZeroVector(), XAxis(), 0},
      {XAxis(), MakeVector(0, 2, 0), kPi / 2},
      {MakeVector(1, 1, 0), MakeVector(3, 0, 0), kPi / 4},
      {MakeVector(0, 1, 1), MakeVector(0, -2, -2), kPi},
      // The cosine is clamped to 1 within the tolerance: very small angles read as 0.
      {XAxis(), MakeVector(1, 1e-6, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_NEAR(AngleBetween(c.a, c.b), c.angle, 1e-12);
  }
}

TEST(ZelMathVectors, AzimuthAndQuadrant) {
  struct Case {
    TmvVector v;
    double azimuth;
    int quadrant;
  };
  // The azimuth lies in (-pi, pi] and z is ignored. Quadrants count 0..3 counterclockwise from +X,
  // with each axis in the quadrant it opens: +Y in 0, -X in 1, -Y in 2.
  const Case cases[] = {
      {XAxis(), 0, 0},
      {MakeVector(1, 1, 5), kPi / 4, 0},
      {YAxis(), kPi / 2, 0},
      {MakeVector(-1, 1, 0), 3 * kPi / 4, 1},
      {MakeVector(-1, 0, 0), kPi, 1},
      {MakeVector(-1, -1, 0), -3 * kPi / 4, 2},
      {MakeVector(0, -1, 0), -kPi / 2, 2},
      {MakeVector(1, -1, 0), -kPi / 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v);
    EXPECT_NEAR(AzimuthXY(c.v), c.azimuth, 1e-15);
    EXPECT_EQ(QuadrantXY(c.v), c.quadrant);
  }
}

TEST(ZelMathVectors, AngleConstructorsRoundTrip) {
  // The angles stay within (-pi, pi], so reading them back gives the same value.
  for (double theta : {-3.0, -1.0, 0.0, 0.25, 1.5, 3.0}) {
    EXPECT_NEAR(AzimuthXY(VectorFromAngle(theta)), theta, 1e-12);
    EXPECT_NEAR(AngleAboutX(VectorFromAngleYZ(theta)), theta, 1e-12);
    // VectorFromAngleYZ is +Z turned by theta about +X.
    EXPECT_SAME_VECTOR(VectorFromAngleYZ(theta), TransformVector(RotationX(theta), ZAxis()));
  }
}

TEST(ZelMathVectors, ComponentsByAxisIgnoreIndexThreeAndAbove) {
  TmvVector v = MakeVector(1, 2, 3);
  // Indices 3 and above read 0, and writes to them are dropped. A vector's w therefore stays 0 and
  // a point's w stays 1.
  EXPECT_EQ(Component(v, AxisX), 1);
  EXPECT_EQ(Component(v, AxisY), 2);
  EXPECT_EQ(Component(v, AxisZ), 3);
  EXPECT_EQ(Component(v, 3), 0);
  SetComponent(v, AxisY, 7);
  SetComponent(v, 3, 9);
  SetComponent(v, 4, 9);
  EXPECT_SAME_VECTOR(v, MakeVector(1, 7, 3));

  TmvPoint p = MakePoint(4, 5, 6);
  SetComponent(p, AxisZ, -1);
  SetComponent(p, 3, 9);
  EXPECT_EQ(p.w, 1);
  EXPECT_EQ(Component(p, AxisZ), -1);
  EXPECT_EQ(Component(p, 5), 0);
}

TEST(ZelMathVectors, CoordinateTriplesAndArrays) {
  double a[3] = {1, 2, 3};
  EXPECT_SAME_VECTOR(VectorFromArray(a), MakeVector(1, 2, 3));
  EXPECT_SAME_POINT(PointFromArray(a), MakePoint(1, 2, 3));
  // Only the three coordinates are written to the array.
  ToArray(MakePoint(4, 5, 6), a);
  EXPECT_EQ(a[2], 6);
  ToArray(MakeVector(7, 8, 9), a);
  EXPECT_EQ(a[0], 7);
  const TmvCoord c = ToCoord(MakePoint(1, 2, 3));
  EXPECT_SAME_POINT(PointFromCoord(c), MakePoint(1, 2, 3));
  EXPECT_SAME_VECTOR(VectorFromCoord(ToCoord(MakeVector(-1, 0, 1))), MakeVector(-1, 0, 1));
}

// ---------------------------------------------------------------------------------------------
// Points

TEST(ZelMathPoints, Operations) {
  const TmvPoint p = MakePoint(1, 2, 3), q = MakePoint(4, 6, 3);
  EXPECT_SAME_POINT(Origin(), MakePoint(0, 0, 0));
  EXPECT_SAME_POINT(PointFrom2D(Make2DPoint(1, 2)), MakePoint(1, 2, 0));
  // Difference(p, q) is q - p, the same as the operator form.
  EXPECT_SAME_VECTOR(Difference(p, q), MakeVector(3, 4, 0));
  EXPECT_SAME_VECTOR(q - p, MakeVector(3, 4, 0));
  EXPECT_SAME_POINT(Offset(p, MakeVector(1, 1, 1)), MakePoint(2, 3, 4));
  EXPECT_SAME_POINT(p - MakeVector(1, 1, 1), MakePoint(0, 1, 2));
  EXPECT_DOUBLE_EQ(Distance(p, q), 5);
  EXPECT_DOUBLE_EQ(Distance(Make2DPoint(0, 0), Make2DPoint(3, 4)), 5);
  // p + 2 * (q - p) = (1,2,3) + (6,8,0) = (7,10,3). A factor of 0 collapses onto the centre.
  EXPECT_SAME_POINT(ScaleAbout(q, p, 2), MakePoint(7, 10, 3));
  EXPECT_SAME_POINT(ScaleAbout(q, p, 0), p);
}

TEST(ZelMathPoints, SamePointComparesAllFourComponents) {
  const TmvPoint p = MakePoint(1, 2, 3);
  // Each coordinate may differ by less than 1e-9. w is compared too, so a point whose w is 0 is a
  // different point.
  EXPECT_TRUE(SamePoint(p, MakePoint(1 + 0.5e-9, 2, 3 - 0.5e-9)));
  EXPECT_FALSE(SamePoint(p, MakePoint(1, 2 + 1e-9, 3)));
  TmvPoint odd = p;
  odd.w = 0;
  EXPECT_FALSE(SamePoint(p, odd));
  EXPECT_TRUE(SamePoint(Make2DPoint(1, 1), Make2DPoint(1, 1 + 0.5e-9)));
  EXPECT_FALSE(SamePoint(Make2DPoint(1, 1), Make2DPoint(1 + 2e-9, 1)));
}

}  // namespace
