// Transforms and frames of ZelMath.
#include <cstring>

#include "foundation/ZelMath.h"

TmvTransform Translation(const TmvVector& v) { return Translation(v.x, v.y, v.z); }

TmvTransform Translation(double x, double y, double z) {
  TmvTransform t;
  t.m[12] = x;
  t.m[13] = y;
  t.m[14] = z;
  return t;
}

TmvTransform RotationX(double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  TmvTransform t;
  t(1, 1) = c;
  t(1, 2) = s;
  t(2, 1) = -s;
  t(2, 2) = c;
  return t;
}

TmvTransform RotationY(double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  TmvTransform t;
  t(0, 0) = c;
  t(0, 2) = -s;
  t(2, 0) = s;
  t(2, 2) = c;
  return t;
}

TmvTransform RotationZ(double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  TmvTransform t;
  t(0, 0) = c;
  t(0, 1) = s;
  t(1, 0) = -s;
  t(1, 1) = c;
  return t;
}

TmvTransform Multiply(const TmvTransform& a, const TmvTransform& b) {
  TmvTransform r;
  for (int i = 0; i < 4; ++i) {
    const double* row = &a.m[i * 4];
    for (int j = 0; j < 4; ++j)
      r.m[i * 4 + j] = row[0] * b.m[j] + row[1] * b.m[4 + j] + row[2] * b.m[8 + j] + row[3] * b.m[12 + j];
  }
  return r;
}

namespace {

// The 2x2 minors of the top two and the bottom two rows; every 3x3 cofactor, and the
// determinant, is a sum of products of one of each.
struct TmvMinors {
  double s0, s1, s2, s3, s4, s5;  // rows 0-1, column pairs 01 02 03 12 13 23
  double c0, c1, c2, c3, c4, c5;  // rows 2-3, column pairs 01 02 03 12 13 23

  explicit TmvMinors(const TmvTransform& t) {
    const double* a = t.m;
    s0 = a[0] * a[5] - a[4] * a[1];
    s1 = a[0] * a[6] - a[4] * a[2];
    s2 = a[0] * a[7] - a[4] * a[3];
    s3 = a[1] * a[6] - a[5] * a[2];
    s4 = a[1] * a[7] - a[5] * a[3];
    s5 = a[2] * a[7] - a[6] * a[3];
    c0 = a[8] * a[13] - a[12] * a[9];
    c1 = a[8] * a[14] - a[12] * a[10];
    c2 = a[8] * a[15] - a[12] * a[11];
    c3 = a[9] * a[14] - a[13] * a[10];
    c4 = a[9] * a[15] - a[13] * a[11];
    c5 = a[10] * a[15] - a[14] * a[11];
  }

  double Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

// Local-to-world transform from the images of the local axes and the origin (the rows).
TmvTransform FrameFromAxes(const TmvVector& x, const TmvVector& y, const TmvVector& z, const TmvPoint& o) {
  return {{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, o.x, o.y, o.z, 1}};
}

// cos and sin of ArcTan2Tol(y, x) without trigonometry: the tolerant snapping of ArcTan2Tol
// (a component within the tolerance counts as zero), then the unit direction of (x, y).
struct TmvCosSin {
  double c, s;
};

TmvCosSin DirectionTol(double y, double x) {
  const bool xZero = IsZero(x), yZero = IsZero(y);
  if (xZero && yZero) return {1, 0};
  if (xZero) return {0, static_cast<double>(Sign(y))};
  if (yZero) return {x > 0 ? 1.0 : -1.0, 0};
  const double h = std::sqrt(x * x + y * y);
  return {x / h, y / h};
}

// The first two turns shared by Frame and FrameXZ: the unit primary axis x, and y0, z0 that
// complete it to a right-handed basis with y0 horizontal. This is the rotation
// RotationZ(phi) then RotationY(-e) of the primary's azimuth phi and elevation e.
struct TmvPartialFrame {
  TmvVector x, y0, z0;
};

TmvPartialFrame PartialFrame(const TmvVector& primary) {
  const TmvVector a = Normalize(primary);
  const TmvCosSin phi = DirectionTol(a.y, a.x);
  const TmvCosSin e = DirectionTol(a.z, std::sqrt(a.x * a.x + a.y * a.y));
  TmvPartialFrame f;
  f.x = {e.c * phi.c, e.c * phi.s, e.s, 0};
  f.y0 = {-phi.s, phi.c, 0, 0};
  f.z0 = Cross(f.x, f.y0);
  return f;
}

// The unit normal FrameFromNormal carries onto local X, and the helper axis whose cross product
// with it gives local Y. A normal within the tolerance of +-Z is taken as exactly +-Z.
struct TmvSnappedNormal {
  TmvVector n, helper;
};

TmvSnappedNormal SnapNormal(const TmvVector& normal) {
  const TmvVector n = Normalize(normal);
  if (IsEqual(n.x, 0) && IsEqual(n.y, 0)) {
    if (IsEqual(n.z, 1)) return {ZAxis(), MakeVector(-1, 0, 0)};
    if (IsEqual(n.z, -1)) return {MakeVector(0, 0, -1), XAxis()};
  }
  return {n, ZAxis()};
}

}  // namespace

TmvTransform Inverse(const TmvTransform& m) {
  const TmvMinors k(m);
  const double det = k.Determinant();
  if (std::fabs(det) < 1e-100) return Identity();
  const double inv = 1.0 / det;
  const double* a = m.m;
  return {{(a[5] * k.c5 - a[6] * k.c4 + a[7] * k.c3) * inv, (-a[1] * k.c5 + a[2] * k.c4 - a[3] * k.c3) * inv,
           (a[13] * k.s5 - a[14] * k.s4 + a[15] * k.s3) * inv, (-a[9] * k.s5 + a[10] * k.s4 - a[11] * k.s3) * inv,
           (-a[4] * k.c5 + a[6] * k.c2 - a[7] * k.c1) * inv, (a[0] * k.c5 - a[2] * k.c2 + a[3] * k.c1) * inv,
           (-a[12] * k.s5 + a[14] * k.s2 - a[15] * k.s1) * inv, (a[8] * k.s5 - a[10] * k.s2 + a[11] * k.s1) * inv,
           (a[4] * k.c4 - a[5] * k.c2 + a[7] * k.c0) * inv, (-a[0] * k.c4 + a[1] * k.c2 - a[3] * k.c0) * inv,
           (a[12] * k.s4 - a[13] * k.s2 + a[15] * k.s0) * inv, (-a[8] * k.s4 + a[9] * k.s2 - a[11] * k.s0) * inv,
           (-a[4] * k.c3 + a[5] * k.c1 - a[6] * k.c0) * inv, (a[0] * k.c3 - a[1] * k.c1 + a[2] * k.c0) * inv,
           (-a[12] * k.s3 + a[13] * k.s1 - a[14] * k.s0) * inv, (a[8] * k.s3 - a[9] * k.s1 + a[10] * k.s0) * inv}};
}

double Determinant(const TmvTransform& m) { return TmvMinors(m).Determinant(); }

// The frame is the inverse of the world-to-local product
//   Translation(-origin) * RotationZ(-phi) * RotationY(e) * RotationX(-rho),
// which carries the primary onto +X and then turns about X until the secondary lies in the XY
// plane with positive y. Its rows are therefore the images of the local axes; they are built
// directly (no trigonometry, no general inverse) with the same tolerant angle rules.
TmvTransform Frame(const TmvPoint& origin, const TmvVector& primary, const TmvVector& secondary) {
  const TmvPartialFrame f = PartialFrame(primary);
  const TmvVector b = Normalize(secondary);
  const TmvCosSin rho = DirectionTol(Dot(b, f.z0), Dot(b, f.y0));
  const TmvVector y = Add(Scale(f.y0, rho.c), Scale(f.z0, rho.s));
  return FrameFromAxes(f.x, y, Cross(f.x, y), origin);
}

// As Frame, with the last turn RotationX(pi/2 - rho'): the tertiary's angle rho' about X
// becomes local +Z.
TmvTransform FrameXZ(const TmvPoint& origin, const TmvVector& primary, const TmvVector& tertiary) {
  const TmvPartialFrame f = PartialFrame(primary);
  const TmvVector c = Normalize(tertiary);
  const TmvCosSin rho = DirectionTol(Dot(c, f.z0), Dot(c, f.y0));
  const TmvVector z = Add(Scale(f.y0, rho.c), Scale(f.z0, rho.s));
  return FrameFromAxes(f.x, Cross(z, f.x), z, origin);
}

TmvTransform FrameFromNormal(const TmvPoint& origin, const TmvVector& normal) {
  const TmvSnappedNormal snapped = SnapNormal(normal);
  return Frame(origin, snapped.n, Cross(snapped.helper, snapped.n));
}

TmvTransform FrameFromPoints(const TmvPoint& origin, const TmvPoint& p1, const TmvPoint& p2) {
  return Frame(origin, VectorBetween(origin, p1), VectorBetween(origin, p2));
}

// Inverse(F) * RotationX(theta) * F with F = FrameFromNormal(p, v): into the frame whose X axis
// is the rotation axis, turn about X, back out. That is the turn by theta about F's X axis u
// through p, built here in one step (the rotation formula of Rodrigues, written for row
// vectors) instead of two frame products.
TmvTransform RotationAboutLine(const TmvPoint& p, const TmvVector& v, double theta) {
  const TmvVector u = PartialFrame(SnapNormal(v).n).x;
  const double c = std::cos(theta), s = std::sin(theta), k = 1 - c;
  TmvTransform r{{c + k * u.x * u.x, k * u.x * u.y + s * u.z, k * u.x * u.z - s * u.y, 0,
                  k * u.y * u.x - s * u.z, c + k * u.y * u.y, k * u.y * u.z + s * u.x, 0,
                  k * u.z * u.x + s * u.y, k * u.z * u.y - s * u.x, c + k * u.z * u.z, 0, 0, 0, 0, 1}};
  // p stays where it is.
  const TmvPoint turned = TransformPoint(r, p);
  r.m[12] = p.x - turned.x;
  r.m[13] = p.y - turned.y;
  r.m[14] = p.z - turned.z;
  return r;
}

// The frame's origin moves by (o - centre) * k in world terms. Carrying the shift into local
// terms with Inverse(M) and then appending it after M would turn it by M's rotation; a world
// shift appended after M is the translation itself.
TmvTransform ScaleTranslation(const TmvTransform& m, const TmvPoint& centre, double k) {
  return Multiply(m, Translation(Scale(VectorBetween(centre, FrameOrigin(m)), k)));
}

bool SameTransform(const TmvTransform& a, const TmvTransform& b) {
  for (int i = 0; i < 16; ++i)
    if (!IsEqual(a.m[i], b.m[i])) return false;
  return true;
}

bool SameTransformExact(const TmvTransform& a, const TmvTransform& b) {
  return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}
