// Transforms and frames: the row-vector convention, inverses, frames, rotations.
#include <cmath>
#include <cstring>
#include <vector>

#include "GeometryTestSupport.h"

namespace {

// Copies the values into m in storage order; the projective test below shows that the 13th to 15th
// values form the translation row.
TmvTransform Matrix(std::initializer_list<double> values) {
  TmvTransform t;
  std::copy(values.begin(), values.end(), t.m);
  return t;
}

// The classical construction, turn by turn: the world-to-local product
// Translation(-o) * RotationZ(-phi) * RotationY(e) * RotationX(-rho), inverted. Frame builds the
// same matrix from axes directly; this pins the two together.
TmvTransform LiteralFrame(const TmvPoint& o, const TmvVector& primary, const TmvVector& secondary, bool xz) {
  const TmvVector a = Normalize(primary), b = Normalize(secondary);
  // phi is the primary's heading in XY and e its elevation; for (1, 1, 0), phi is pi/4 and e is 0.
  const double phi = ArcTan2Tol(a.y, a.x);
  const double e = ArcTan2Tol(a.z, std::sqrt(a.x * a.x + a.y * a.y));
  // Multiply applies its left operand first, so the primary is swung into the XZ plane and then
  // tilted down onto +X.
  const TmvTransform turn = Multiply(RotationZ(-phi), RotationY(e));
  const TmvVector bb = TransformVector(turn, b);
  // rho is the secondary's angle about X from +Y toward +Z once the primary lies on +X.
  // RotationX(-rho) brings it onto +Y, and the XZ form turns pi/2 further, onto +Z.
  const double rho = ArcTan2Tol(bb.z, bb.y);
  const TmvTransform last = xz ? RotationX(kPi / 2 - rho) : RotationX(-rho);
  // The translation comes first, so the product is the world-to-local map, and its inverse places
  // the local axes in the world.
  return Inverse(Multiply(Multiply(Translation(-o.x, -o.y, -o.z), turn), last));
}

// The sixteen signed 3x3 cofactors, transposed, over the determinant of the first row.
TmvTransform LiteralInverse(const TmvTransform& m) {
  // Deletes the given row and column, gathers the nine remaining entries row by row, and expands
  // that 3x3 along its first row.
  auto minor3 = [&](int row, int col) {
    double r[9];
    int k = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        if (i != row && j != col) r[k++] = m(i, j);
    return r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) + r[2] * (r[3] * r[7] - r[4] * r[6]);
  };
  double det = 0;
  // Laplace expansion along row 0 with signs +, -, +, -.
  for (int j = 0; j < 4; ++j) det += m(0, j) * ((j % 2 ? -1 : 1) * minor3(0, j));
  // This is the same 1e-100 cut-off that InverseOfASingularMatrixIsTheIdentity expects of Inverse;
  // below it the identity is returned.
  if (std::fabs(det) < 1e-100) return Identity();
  TmvTransform r;
  // Writing cofactor (i, j) to (j, i) transposes them, giving the adjugate divided by the
  // determinant.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r(j, i) = ((i + j) % 2 ? -1 : 1) * minor3(i, j) / det;
  return r;
}

// Shared by the frame and rotation tests: both signs of each axis, general directions, directions
// a tiny step off an axis, and the zero vector. It is static, so it is built only once.
const std::vector<TmvVector>& Directions() {
  static const std::vector<TmvVector> all = {
      XAxis(), YAxis(), ZAxis(), MakeVector(-1, 0, 0), MakeVector(0, -1, 0), MakeVector(0, 0, -1),
      MakeVector(1, 2, 3), MakeVector(-3, 0.5, 2), MakeVector(0.2, -0.7, -4), MakeVector(1, 1, 0),
      MakeVector(1e-10, 0, 1),  // within the tolerance of +Z
      MakeVector(0, 5e-10, -2), MakeVector(1, 0.5e-9, 0), MakeVector(3e-9, 0, 1), ZeroVector(),
  };
  return all;
}

// ---------------------------------------------------------------------------------------------
// Building blocks

TEST(ZelTransform, RowVectorConventionPutsTranslationInTheLastRow) {
  // Row-vector convention: a point is a row multiplied as p * M, so the translation sits in row 3.
  const TmvTransform t = Translation(1, 2, 3);
  EXPECT_EQ(t(3, 0), 1);
  EXPECT_EQ(t(3, 1), 2);
  EXPECT_EQ(t(3, 2), 3);
  EXPECT_SAME_TRANSFORM(Translation(MakeVector(1, 2, 3)), t);
  EXPECT_SAME_POINT(TransformPoint(t, MakePoint(1, 1, 1)), MakePoint(2, 3, 4));
  // Vectors have w = 0, so the translation row does not move them.
  EXPECT_SAME_VECTOR(TransformVector(t, MakeVector(1, 1, 1)), MakeVector(1, 1, 1));
}

TEST(ZelTransform, MultiplyAppliesTheLeftOperandFirst) {
  const TmvTransform shift = Translation(1, 0, 0), turn = RotationZ(kPi / 2);
  // Shift, then turn: (0,0,0) -> (1,0,0) -> (0,1,0).
  EXPECT_SAME_POINT(TransformPoint(Multiply(shift, turn), Origin()), MakePoint(0, 1, 0));
  // Turn, then shift: (0,0,0) -> (0,0,0) -> (1,0,0).
  EXPECT_SAME_POINT(TransformPoint(Multiply(turn, shift), Origin()), MakePoint(1, 0, 0));
  const TmvPoint p = MakePoint(2, -1, 5);
  // The operator form chains the same way: p * shift * turn shifts first, then turns.
  EXPECT_SAME_POINT(p * shift * turn, TransformPoint(turn, TransformPoint(shift, p)));
  EXPECT_SAME_POINT(p * (shift * turn), p * shift * turn);
}

TEST(ZelTransform, RotationsAreRightHanded) {
  struct Case {
    TmvTransform r;
    TmvVector from, to;
  };
  // Positive angles turn counter-clockwise looking down the axis: about Z, X goes to Y and Y goes
  // to -X.
  const Case cases[] = {
      {RotationZ(kPi / 2), XAxis(), YAxis()}, {RotationZ(kPi / 2), YAxis(), MakeVector(-1, 0, 0)},
      {RotationX(kPi / 2), YAxis(), ZAxis()}, {RotationX(kPi / 2), ZAxis(), MakeVector(0, -1, 0)},
      {RotationY(kPi / 2), ZAxis(), XAxis()}, {RotationY(kPi / 2), XAxis(), MakeVector(0, 0, -1)},
      {RotationZ(kPi), XAxis(), MakeVector(-1, 0, 0)}, {RotationX(0), YAxis(), YAxis()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    EXPECT_SAME_VECTOR(TransformVector(c.r, c.from), c.to);
  }
}

TEST(ZelTransform, TransformKeepsWEvenForAMatrixWithAProjectiveColumn) {
  // The last column 2, 3, 4, 8 is ignored: (1, 2, 3) gives (1 + 5, 2 + 6, 3 + 7) = (6, 8, 10),
  // with w kept at 1 and no division by a computed w.
  const TmvTransform odd = Matrix({1, 0, 0, 2, 0, 1, 0, 3, 0, 0, 1, 4, 5, 6, 7, 8});
  EXPECT_EQ(TransformPoint(odd, MakePoint(1, 2, 3)).w, 1);
  EXPECT_EQ(TransformVector(odd, MakeVector(1, 2, 3)).w, 0);
  EXPECT_SAME_POINT(TransformPoint(odd, MakePoint(1, 2, 3)), MakePoint(6, 8, 10));
}

TEST(ZelTransform, DeterminantByFirstRow) {
  EXPECT_DOUBLE_EQ(Determinant(Identity()), 1);
  // A diagonal matrix gives the product 2 * 3 * 4 * 5 = 120; swapping the first two rows of the
  // identity gives -1.
  EXPECT_DOUBLE_EQ(Determinant(Matrix({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5})), 120);
  EXPECT_DOUBLE_EQ(Determinant(Matrix({1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 8, 3, 1, 1, 2})), 72);
  EXPECT_DOUBLE_EQ(Determinant(Matrix({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})), -1);
  EXPECT_NEAR(Determinant(RotationAboutLine(MakePoint(1, 2, 3), MakeVector(1, 1, 1), 0.7)), 1, 1e-12);
}

TEST(ZelTransform, InverseUndoesTheMatrix) {
  const TmvTransform cases[] = {
      Matrix({1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 8, 3, 1, 1, 2}),
      Multiply(Multiply(RotationX(0.3), RotationZ(-1.2)), Translation(5, -2, 9)),
      Matrix({2, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, -4, 0, 1, 2, 3, 1}),
      Frame(MakePoint(1, 1, 1), MakeVector(1, 2, 3), MakeVector(0, 0, 1)),
      Matrix({1e-30, 0, 0, 0, 0, 1e-30, 0, 0, 0, 0, 1e-30, 0, 0, 0, 0, 1}),  // tiny but regular: det 1e-90
  };
  for (const TmvTransform& m : cases) {
    SCOPED_TRACE(testing::Message() << m);
    EXPECT_SAME_TRANSFORM(Multiply(m, Inverse(m)), Identity());
    EXPECT_SAME_TRANSFORM(Multiply(Inverse(m), m), Identity());
    const TmvTransform literal = LiteralInverse(m);
    // Entries are compared with a tolerance that grows with their size, because the tiny case
    // inverts to entries of 1e30.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(Inverse(m).m[i], literal.m[i], 1e-12 * (1 + std::fabs(literal.m[i])));
  }
}

TEST(ZelTransform, InverseOfASingularMatrixIsTheIdentity) {
  const TmvTransform cases[] = {
      Matrix({1e-101, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),  // determinant 1e-101
      Matrix({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
      Matrix({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1}),  // two dependent rows
  };
  // SameTransformExact demands exactly the identity, not just a near one, for a determinant below
  // 1e-100, a zero matrix and a matrix with dependent rows.
  for (const TmvTransform& m : cases) EXPECT_TRUE(SameTransformExact(Inverse(m), Identity())) << m;
  // Just above the threshold the inverse is a real one.
  const TmvTransform tiny = Matrix({1e-99, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // The diagonal entry inverts exactly to its reciprocal.
  EXPECT_DOUBLE_EQ(Inverse(tiny).m[0], 1e99);
}

TEST(ZelTransform, SameTransformToleranceAndExactVariant) {
  // m[6] is row 1, column 2. A change of 0.5e-9 still passes the tolerant comparison and 1.5e-9 in
  // total fails it; the exact variant fails on any change.
  TmvTransform a = RotationY(0.4), b = a;
  EXPECT_TRUE(SameTransformExact(a, b));
  b.m[6] += 0.5e-9;
  EXPECT_TRUE(SameTransform(a, b));
  EXPECT_FALSE(SameTransformExact(a, b));
  b.m[6] += 1e-9;
  EXPECT_FALSE(SameTransform(a, b));
}

// ---------------------------------------------------------------------------------------------
// Frames

TEST(ZelFrame, XYFrameIsTheIdentityAndTheConstantsMatchTheirConstruction) {
  // Exact comparison: the XY frame carries no rounding error at all.
  EXPECT_TRUE(SameTransformExact(Frame(Origin(), XAxis(), YAxis()), Identity()));
  EXPECT_TRUE(SameTransformExact(XYFrame(), Identity()));
  // ZXFrame puts local X along world Z with the secondary X fixing local Y; YZFrame puts local X
  // along Y with the secondary Z fixing local Y.
  EXPECT_SAME_TRANSFORM(Frame(Origin(), ZAxis(), XAxis()), ZXFrame());
  EXPECT_SAME_TRANSFORM(Frame(Origin(), YAxis(), ZAxis()), YZFrame());
}

TEST(ZelFrame, FrameMatchesTheTurnByTurnConstruction) {
  const TmvPoint o = MakePoint(3, -1, 2);
  // Every ordered pair of the fifteen directions, 225 in all, including zero vectors and parallel
  // pairs, for both Frame and FrameXZ.
  for (const TmvVector& a : Directions())
    for (const TmvVector& b : Directions()) {
      SCOPED_TRACE(testing::Message() << "primary " << a << " secondary " << b);
      EXPECT_SAME_TRANSFORM(Frame(o, a, b), LiteralFrame(o, a, b, false));
      EXPECT_SAME_TRANSFORM(FrameXZ(o, a, b), LiteralFrame(o, a, b, true));
    }
}

TEST(ZelFrame, FrameIsOrthonormalAndPlacesTheInputs) {
  const TmvPoint o = MakePoint(1, 2, 3);
  const TmvVector a = MakeVector(1, 2, 3), b = MakeVector(-2, 1, 0.5);
  // f maps local X to the unit primary and local Z to the unit a x b; a determinant of 1 means a
  // rotation plus translation with no reflection or scale.
  const TmvTransform f = Frame(o, a, b);
  EXPECT_NEAR(Determinant(f), 1, 1e-12);
  EXPECT_SAME_POINT(FrameOrigin(f), o);
  EXPECT_SAME_VECTOR(TransformVector(f, XAxis()), Normalize(a));
  EXPECT_SAME_VECTOR(FrameZAxis(f), Normalize(Cross(a, b)));
  // In local terms the secondary lies in the XY plane on the +Y side.
  const TmvVector local = TransformVector(Inverse(f), b);
  EXPECT_NEAR(local.z, 0, 1e-12);
  EXPECT_GT(local.y, 0);
  EXPECT_SAME_POINT(TransformPoint(Inverse(f), o), Origin());

  // FrameXZ moves the secondary into the local XZ plane on the +Z side instead, still with
  // determinant 1.
  const TmvTransform fxz = FrameXZ(o, a, b);
  const TmvVector localXZ = TransformVector(Inverse(fxz), b);
  EXPECT_NEAR(localXZ.y, 0, 1e-12);
  EXPECT_GT(localXZ.z, 0);
  EXPECT_NEAR(Determinant(fxz), 1, 1e-12);
}

TEST(ZelFrame, DegenerateInputGivesADefinedFrame) {
  const TmvPoint o = MakePoint(4, 5, 6);
  // Zero primary: a pure translation (the secondary Y keeps the identity rotation).
  EXPECT_SAME_TRANSFORM(Frame(o, ZeroVector(), YAxis()), Translation(4, 5, 6));
  // Secondary along the primary: local Y stays horizontal.
  const TmvTransform f = Frame(o, MakeVector(1, 1, 0), MakeVector(2, 2, 0));
  EXPECT_SAME_VECTOR(TransformVector(f, YAxis()), Normalize(MakeVector(-1, 1, 0)));
  EXPECT_SAME_VECTOR(FrameZAxis(f), ZAxis());
}

TEST(ZelFrame, FrameFromNormal) {
  struct Case {
    TmvVector normal, localY, localZ;
  };
  // The normal becomes local X (Y x Z equals it in each case) and local Y stays horizontal: normal
  // (0, 3, 0) gives local Y = -X, while normal +Z gives local Z = -X and normal -Z gives +X.
  const Case cases[] = {
      {XAxis(), YAxis(), ZAxis()},
      {MakeVector(0, 3, 0), MakeVector(-1, 0, 0), ZAxis()},
      {ZAxis(), YAxis(), MakeVector(-1, 0, 0)},
      {MakeVector(0, 0, -2), YAxis(), XAxis()},
      {MakeVector(0.5e-9, 0, 1), YAxis(), MakeVector(-1, 0, 0)},  // snapped onto +Z
      {MakeVector(1, 0, 1), YAxis(), Normalize(MakeVector(-1, 0, 1))},
  };
  const TmvPoint o = MakePoint(1, 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.normal);
    const TmvTransform f = FrameFromNormal(o, c.normal);
    EXPECT_SAME_VECTOR(TransformVector(f, YAxis()), c.localY);
    EXPECT_SAME_VECTOR(FrameZAxis(f), c.localZ);
    EXPECT_SAME_POINT(FrameOrigin(f), o);
  }
}

TEST(ZelFrame, FrameFromPointsUsesTheDifferences) {
  const TmvPoint o = MakePoint(1, 0, 0);
  // The primary is (1, 5, 0) - o = (0, 5, 0) and the secondary (0, 0, 0) - o = (-1, 0, 0), each
  // taken from o.
  EXPECT_SAME_TRANSFORM(FrameFromPoints(o, MakePoint(1, 5, 0), MakePoint(0, 0, 0)),
                        Frame(o, YAxis(), MakeVector(-1, 0, 0)));
}

TEST(ZelFrame, RotationAboutLine) {
  struct Case {
    TmvPoint p;
    TmvVector v;
    double theta;
    TmvPoint from, to;
  };
  // The reversed axis (0, 0, -3) turns the other way, so (2, 1, 0) goes to (1, 0, 0) instead of
  // (1, 2, 0). The 2pi/3 turn about (1, 1, 1) cycles x to y, and a point on the axis stays put.
  const Case cases[] = {
      {MakePoint(1, 1, 0), ZAxis(), kPi / 2, MakePoint(2, 1, 0), MakePoint(1, 2, 0)},
      {MakePoint(1, 1, 0), MakeVector(0, 0, -3), kPi / 2, MakePoint(2, 1, 0), MakePoint(1, 0, 0)},
      {Origin(), XAxis(), kPi / 2, MakePoint(0, 1, 0), MakePoint(0, 0, 1)},
      {Origin(), YAxis(), kPi / 2, MakePoint(0, 0, 1), MakePoint(1, 0, 0)},
      {MakePoint(0, 0, 5), MakeVector(1, 1, 1), 2 * kPi / 3, MakePoint(1, 0, 5), MakePoint(0, 1, 5)},
      {MakePoint(2, 2, 2), MakeVector(1, -2, 0.5), 0.8, MakePoint(2, 2, 2), MakePoint(2, 2, 2)},
      {Origin(), ZAxis(), 0, MakePoint(3, 4, 5), MakePoint(3, 4, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "about " << c.p << " along " << c.v << " by " << c.theta);
    const TmvTransform r = RotationAboutLine(c.p, c.v, c.theta);
    EXPECT_SAME_POINT(TransformPoint(r, c.from), c.to);
    // Into the axis frame, turn about X, back out.
    const TmvTransform f = FrameFromNormal(c.p, c.v);
    // FrameFromNormal puts the axis on local X, so the conjugation turns about the line itself;
    // LiteralInverse keeps the check independent of Inverse.
    EXPECT_SAME_TRANSFORM(r, Multiply(Multiply(LiteralInverse(f), RotationX(c.theta)), f));
    EXPECT_NEAR(Determinant(r), 1, 1e-12);
  }
}

TEST(ZelFrame, RotationAboutLineMatchesTheFrameProductForEveryDirection) {
  const TmvPoint p = MakePoint(-2, 1, 4);
  for (const TmvVector& v : Directions())
    for (double theta : {0.0, 0.3, -2.0, kPi}) {
      SCOPED_TRACE(testing::Message() << v << " by " << theta);
      const TmvTransform f = FrameFromNormal(p, v);
      // Covers the zero and near-axis directions with angles of both signs up to pi.
      EXPECT_SAME_TRANSFORM(RotationAboutLine(p, v, theta), Multiply(Multiply(LiteralInverse(f), RotationX(theta)), f));
    }
}

TEST(ZelTransform, ScaleTranslationMovesTheFrameOriginAwayFromTheCentre) {
  const TmvTransform m = Translation(2, 0, 0);
  // The numbers fit o + s(o - c): origin (2, 0, 0), the centre at the world origin and s = 2 give
  // (6, 0, 0).
  EXPECT_SAME_POINT(FrameOrigin(ScaleTranslation(m, Origin(), 2)), MakePoint(6, 0, 0));
  // A rotated frame: the origin still moves along its offset from the centre.
  const TmvTransform turned = Multiply(RotationZ(kPi / 2), Translation(0, 3, 0));
  // The frame origin is (0, 3, 0), since the turn applies before the shift; with centre (0, 1, 0)
  // and s = 1 it moves to (0, 3, 0) + (0, 2, 0) = (0, 5, 0).
  EXPECT_SAME_POINT(FrameOrigin(ScaleTranslation(turned, MakePoint(0, 1, 0), 1)), MakePoint(0, 5, 0));
}

}  // namespace
