// Planes: construction, projection, parallelism and the line where two planes meet.
#include <cmath>

#include "GeometryTestSupport.h"
#include "foundation/ZelPlane.h"

namespace {

// Signed distance of p from the plane: the plane equation evaluated at p, divided by the normal's
// length, so it is zero for points on the plane however the coefficients are scaled.
double Residual(const TmvPlane& pl, const TmvPoint& p) {
  return (pl.a * p.x + pl.b * p.y + pl.c * p.z + pl.d) / std::sqrt(pl.a * pl.a + pl.b * pl.b + pl.c * pl.c);
}

TEST(ZelPlane, Construction) {
  // The coefficients keep the given normal unnormalised: normal (0, 0, 3) through (0, 0, 2) gives
  // c = 3 and d = -(3 * 2) = -6.
  const TmvPlane p = PlaneFromPointNormal(MakePoint(0, 0, 2), MakeVector(0, 0, 3));
  EXPECT_DOUBLE_EQ(p.c, 3);
  EXPECT_DOUBLE_EQ(p.d, -6);
  // Counter-clockwise corners seen from above give an upward normal.
  const TmvPlane q = PlaneFromPoints(MakePoint(0, 0, 1), MakePoint(1, 0, 1), MakePoint(0, 1, 1));
  EXPECT_SAME_VECTOR(PlaneNormal(q), ZAxis());
  EXPECT_NEAR(Residual(q, MakePoint(5, -7, 1)), 0, 1e-12);
  // A default-constructed plane is expected to be the XY plane through the origin.
  const TmvPlane standard;
  EXPECT_SAME_VECTOR(PlaneNormal(standard), ZAxis());
  EXPECT_SAME_POINT(PointOnPlane(standard), Origin());
}

TEST(ZelPlane, ProjectOntoPlane) {
  struct Case {
    TmvPlane plane;
    TmvPoint p, foot;
  };
  // Each plane is {a, b, c, d}. The second case is the first with every sign flipped and keeps the
  // same foot; the third is x + y = 2, whose foot from (0, 0, 5) is (1, 1, 5).
  const Case cases[] = {
      {{0, 0, 3, -6}, MakePoint(1, 1, 7), MakePoint(1, 1, 2)},
      {{0, 0, -3, 6}, MakePoint(1, 1, -7), MakePoint(1, 1, 2)},
      {{1, 1, 0, -2}, MakePoint(0, 0, 5), MakePoint(1, 1, 5)},
      {{2, 0, 0, 0}, MakePoint(4, 3, 2), MakePoint(0, 3, 2)},
      {{0, 0, 0, 1}, MakePoint(4, 3, 2), MakePoint(4, 3, 2)},  // degenerate: p itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plane.a << " " << c.plane.b << " " << c.plane.c << " " << c.plane.d);
    EXPECT_SAME_POINT(ProjectOntoPlane(c.plane, c.p), c.foot);
  }
  EXPECT_SAME_POINT(PointOnPlane({0, 0, 3, -6}), MakePoint(0, 0, 2));
}

TEST(ZelPlane, ParallelPlanesDoNotIntersect) {
  const TmvPlane z2{0, 0, 3, -6};
  // The third plane's normal is tilted by 0.5e-9 and is still expected to count as parallel to z2.
  const TmvPlane pairs[] = {{0, 0, -1, 4}, {0, 0, 5, 0}, {0, 0.5e-9, 1, 0}};
  for (const TmvPlane& other : pairs) {
    EXPECT_TRUE(PlanesParallel(z2, other));
    // The ray is preset so the check below can show that a failed intersection leaves it
    // untouched.
    TmvRay out = RayFromPointDirection(MakePoint(1, 2, 3), YAxis());
    EXPECT_FALSE(PlaneIntersection(z2, other, out));
    EXPECT_SAME_POINT(out.origin, MakePoint(1, 2, 3));
  }
  TmvRay out;
  EXPECT_FALSE(PlaneIntersection(z2, {0, 0, 0, 1}, out));  // degenerate plane
}

TEST(ZelPlane, PlaneIntersectionLiesOnBothPlanes) {
  struct Case {
    TmvPlane p, q;
  };
  const Case cases[] = {
      {{0, 0, 3, -6}, {2, 0, 0, -2}},
      {{1, 2, 3, 4}, {-2, 0.5, 1, -7}},
      {{0, 1, 1, -100}, {0, 1, 1.01, 3}},  // nearly parallel
      {PlaneFromPoints(MakePoint(1, 0, 0), MakePoint(0, 1, 0), MakePoint(0, 0, 1)), {1, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    TmvRay out;
    ASSERT_TRUE(PlaneIntersection(c.p, c.q, out));
    // The expected direction is the unit cross product of the normals in argument order, so
    // swapping p and q reverses it.
    EXPECT_SAME_VECTOR(out.direction, Normalize(Cross(PlaneNormal(c.p), PlaneNormal(c.q))));
    // Three parameters check the origin and the direction together, because any point off the line
    // leaves a residual in one of the planes.
    for (double t : {0.0, 10.0, -3.0}) {
      EXPECT_NEAR(Residual(c.p, PointAlong(out, t)), 0, 1e-9);
      EXPECT_NEAR(Residual(c.q, PointAlong(out, t)), 0, 1e-9);
    }
  }
  TmvRay out;
  // The planes z = 2 and x = 1: the cross product of (0, 0, 3) and (2, 0, 0) is (0, 6, 0), which
  // normalises to +Y, and the expected origin is (1, 0, 2).
  ASSERT_TRUE(PlaneIntersection({0, 0, 3, -6}, {2, 0, 0, -2}, out));
  EXPECT_SAME_POINT(out.origin, MakePoint(1, 0, 2));
  EXPECT_SAME_VECTOR(out.direction, YAxis());
}

}  // namespace
