#pragma once
// Geometry values of the whole program: tolerant scalar tests, vectors, points, 2D points,
// coordinate triples and 4x4 transforms.
//
// Conventions used everywhere:
// - one absolute tolerance, kTolerance = 1e-9, in model units or radians; comparisons against
//   it are strict (|a - b| < 1e-9 is equal, exactly 1e-9 apart is not);
// - points and vectors are homogeneous row vectors multiplied on the left: p' = p * M, so the
//   translation of a transform sits in its last row and Multiply(A, B) applies A first;
// - angles are radians, rotations right-handed (counter-clockwise seen from the axis' tip).
// All values are plain structs passed by value; no operation here allocates or throws.

#include <cmath>

// ---------------------------------------------------------------------------------------------
// Tolerant scalar tests

inline constexpr double kTolerance = 1e-9;
inline constexpr double kPi = 3.14159265358979323846;

inline bool IsZero(double x) { return std::fabs(x) < kTolerance; }
inline bool IsEqual(double a, double b) { return std::fabs(a - b) < kTolerance; }
inline bool IsLess(double a, double b) { return a < b && !IsEqual(a, b); }
inline bool IsGreater(double a, double b) { return a > b && !IsEqual(a, b); }
inline bool IsLessOrEqual(double a, double b) { return a < b || IsEqual(a, b); }
inline bool IsGreaterOrEqual(double a, double b) { return a > b || IsEqual(a, b); }
// +1 for x >= 0 (zero counts as positive), else -1.
inline int Sign(double x) { return x >= 0.0 ? 1 : -1; }

// Integer part of x, moved one step away from zero when x lies within the tolerance below the
// next whole number (2.9999999999 gives 3). Returned as a double so that any x is safe.
double TruncTol(double x);
// Fractional part of x, or 0 when its magnitude is within the tolerance of 1.
double FracTol(double x);

inline double DegToRad(double x) { return x / 180.0 * kPi; }
inline double RadToDeg(double x) { return x / kPi * 180.0; }

// atan2 that treats components within the tolerance as zero; result in (-pi, pi], 0 for (0, 0).
double ArcTan2Tol(double y, double x);
// acos after clamping c to +-1 when |c| >= 1 or within the tolerance of 1; never NaN for finite c.
double ArcCosTol(double c);
// a moved by whole turns into [centre - pi, centre + pi] (a unchanged when already inside).
double NormalizeAngle(double a, double centre);
// log10(x) for x > 0 (and not IsZero); otherwise 0, and errorCode is stored in error.
double Log10Safe(double x, int errorCode, int& error);
// v brought into [min(lo, hi), max(lo, hi)] by whole multiples of the range's width.
int WrapInteger(int v, int lo, int hi);

// Where an angle lies against the counter-clockwise sweep from `from` to `to` (arcs, cones).
enum class TmvAngleSpot { Outside, Inside, OnBound };
// A sweep whose bounds coincide (within the tolerance) is the whole turn.
TmvAngleSpot AngleInRange(double angle, double from, double to);

// ---------------------------------------------------------------------------------------------
// Value types

enum TmvAxis : int { AxisX = 0, AxisY = 1, AxisZ = 2 };

// A direction or displacement: w is always 0.
struct TmvVector {
  double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
};

// A position: w is always 1.
struct TmvPoint {
  double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
};

struct Tmv2DPoint {
  double x = 0.0, y = 0.0;
};

// Three coordinates without w, as file readers and axis-indexed arrays store them.
struct TmvCoord {
  double x = 0.0, y = 0.0, z = 0.0;
};

// 4x4 matrix stored row by row: element [row][column] at m[row * 4 + column]. Default: identity.
struct TmvTransform {
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  double& operator()(int row, int column) { return m[row * 4 + column]; }
  double operator()(int row, int column) const { return m[row * 4 + column]; }
};

// ---------------------------------------------------------------------------------------------
// Library constants

constexpr TmvPoint Origin() { return {0, 0, 0, 1}; }
constexpr TmvVector ZeroVector() { return {0, 0, 0, 0}; }
constexpr TmvVector XAxis() { return {1, 0, 0, 0}; }
constexpr TmvVector YAxis() { return {0, 1, 0, 0}; }
constexpr TmvVector ZAxis() { return {0, 0, 1, 0}; }
constexpr TmvTransform Identity() { return {}; }
// Frame(origin, X axis, Y axis): the identity.
constexpr TmvTransform XYFrame() { return {}; }
// Frame(origin, Z axis, X axis): local X runs along world Z, local Y along world X.
constexpr TmvTransform ZXFrame() { return {{0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}}; }
// Frame(origin, Y axis, Z axis): local X runs along world Y, local Y along world Z.
constexpr TmvTransform YZFrame() { return {{0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}}; }

// ---------------------------------------------------------------------------------------------
// Vectors

inline TmvVector MakeVector(double x, double y, double z) { return {x, y, z, 0.0}; }
// Direction in the XY plane at angle theta from +X: (cos, sin, 0).
inline TmvVector VectorFromAngle(double theta) { return {std::cos(theta), std::sin(theta), 0, 0}; }
// +Z turned by theta about +X: (0, -sin, cos).
inline TmvVector VectorFromAngleYZ(double theta) { return {0, -std::sin(theta), std::cos(theta), 0}; }

// q - p as a vector (w = 0).
inline TmvVector VectorBetween(const TmvPoint& p, const TmvPoint& q) { return {q.x - p.x, q.y - p.y, q.z - p.z, 0}; }
inline TmvVector VectorBetween(const TmvVector& p, const TmvVector& q) { return {q.x - p.x, q.y - p.y, q.z - p.z, 0}; }
inline TmvVector VectorBetween(const TmvCoord& p, const TmvCoord& q) { return {q.x - p.x, q.y - p.y, q.z - p.z, 0}; }

inline TmvVector Add(const TmvVector& a, const TmvVector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0}; }
inline TmvVector Subtract(const TmvVector& a, const TmvVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0}; }
inline TmvVector Negate(const TmvVector& a) { return {-a.x, -a.y, -a.z, 0}; }
inline TmvVector Scale(const TmvVector& a, double k) { return {a.x * k, a.y * k, a.z * k, 0}; }

inline double Dot(const TmvVector& a, const TmvVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double Length(const TmvVector& a) { return std::sqrt(Dot(a, a)); }
inline TmvVector Cross(const TmvVector& a, const TmvVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}
// a / Length(a); the zero vector when the length IsZero.
TmvVector Normalize(const TmvVector& a);
// Normalize(a) * k.
inline TmvVector SetLength(const TmvVector& a, double k) { return Scale(Normalize(a), k); }
// out = Cross(a, b); true when out is not the zero vector (IsZeroVector), so it can be normalised.
bool CrossNonZero(const TmvVector& a, const TmvVector& b, TmvVector& out);
// (a.a)(b.b) - (a.b)^2: the squared area of the parallelogram of a and b.
inline double GramDeterminant(const TmvVector& a, const TmvVector& b) {
  const double ab = Dot(a, b);
  return Dot(a, a) * Dot(b, b) - ab * ab;
}
inline bool IsZeroVector(const TmvVector& a) { return IsZero(Length(a)); }
// The unit vectors are equal component by component within the tolerance.
bool SameDirection(const TmvVector& a, const TmvVector& b);
// Same or opposite direction.
bool Parallel(const TmvVector& a, const TmvVector& b);
// Angle in [0, pi]; 0 when either vector has zero length.
double AngleBetween(const TmvVector& a, const TmvVector& b);
inline bool Perpendicular(const TmvVector& a, const TmvVector& b) { return IsEqual(AngleBetween(a, b), kPi / 2); }
// Direction angle in the XY plane, in (-pi, pi].
inline double AzimuthXY(const TmvVector& a) { return ArcTan2Tol(a.y, a.x); }
// Angle of the YZ projection from +Z about +X.
inline double AngleAboutX(const TmvVector& a) { return ArcTan2Tol(-a.y, a.z); }
// Quadrant 0..3 of the XY direction, counting the upper bound of each quadrant in.
int QuadrantXY(const TmvVector& a);

// Component by axis index; index 3 or above reads as 0 and is ignored on write.
double Component(const TmvVector& a, int axis);
void SetComponent(TmvVector& a, int axis, double value);
inline TmvVector VectorFromCoord(const TmvCoord& c) { return {c.x, c.y, c.z, 0}; }
inline TmvCoord ToCoord(const TmvVector& a) { return {a.x, a.y, a.z}; }
inline TmvVector VectorFromArray(const double (&a)[3]) { return {a[0], a[1], a[2], 0}; }
inline void ToArray(const TmvVector& v, double (&a)[3]) { a[0] = v.x; a[1] = v.y; a[2] = v.z; }

// ---------------------------------------------------------------------------------------------
// Points

inline TmvPoint MakePoint(double x, double y, double z) { return {x, y, z, 1.0}; }
inline TmvPoint PointFrom2D(const Tmv2DPoint& p) { return {p.x, p.y, 0, 1}; }
inline Tmv2DPoint Make2DPoint(double x, double y) { return {x, y}; }
inline Tmv2DPoint PointTo2D(const TmvPoint& p) { return {p.x, p.y}; }
// p + v.
inline TmvPoint Offset(const TmvPoint& p, const TmvVector& v) { return {p.x + v.x, p.y + v.y, p.z + v.z, 1}; }
// q - p as a vector.
inline TmvVector Difference(const TmvPoint& p, const TmvPoint& q) { return VectorBetween(p, q); }
inline double Distance(const TmvPoint& p, const TmvPoint& q) { return Length(VectorBetween(p, q)); }
inline double Distance(const Tmv2DPoint& p, const Tmv2DPoint& q) { return std::hypot(q.x - p.x, q.y - p.y); }
// centre + (p - centre) * k.
inline TmvPoint ScaleAbout(const TmvPoint& p, const TmvPoint& centre, double k) {
  return Offset(centre, Scale(VectorBetween(centre, p), k));
}
// All four components equal within the tolerance.
bool SamePoint(const TmvPoint& p, const TmvPoint& q);
bool SamePoint(const Tmv2DPoint& p, const Tmv2DPoint& q);

double Component(const TmvPoint& p, int axis);
void SetComponent(TmvPoint& p, int axis, double value);
inline TmvPoint PointFromCoord(const TmvCoord& c) { return {c.x, c.y, c.z, 1}; }
inline TmvCoord ToCoord(const TmvPoint& p) { return {p.x, p.y, p.z}; }
inline TmvPoint PointFromArray(const double (&a)[3]) { return {a[0], a[1], a[2], 1}; }
inline void ToArray(const TmvPoint& p, double (&a)[3]) { a[0] = p.x; a[1] = p.y; a[2] = p.z; }

// ---------------------------------------------------------------------------------------------
// Transforms (row vectors: p' = p * M; Multiply(A, B) applies A first, then B)

TmvTransform Translation(const TmvVector& v);
TmvTransform Translation(double x, double y, double z);
TmvTransform RotationX(double theta);
TmvTransform RotationY(double theta);
TmvTransform RotationZ(double theta);
TmvTransform Multiply(const TmvTransform& a, const TmvTransform& b);
// Adjugate over determinant; the identity when |det| < 1e-100 (a singular matrix is no error).
TmvTransform Inverse(const TmvTransform& m);
double Determinant(const TmvTransform& m);

// p * M with w forced back to 1 (no perspective division).
inline TmvPoint TransformPoint(const TmvTransform& t, const TmvPoint& p) {
  const double* m = t.m;
  return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
          p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14], 1.0};
}
// v * M with w forced back to 0: translations do not move vectors.
inline TmvVector TransformVector(const TmvTransform& t, const TmvVector& v) {
  const double* m = t.m;
  return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
          v.x * m[2] + v.y * m[6] + v.z * m[10], 0.0};
}

// Where the frame M puts the local origin, and its local Z axis in world terms.
inline TmvPoint FrameOrigin(const TmvTransform& m) { return {m.m[12], m.m[13], m.m[14], 1}; }
inline TmvVector FrameZAxis(const TmvTransform& m) { return TransformVector(m, ZAxis()); }

// Local-to-world transform of the frame at origin whose +X runs along primary and whose XY
// plane holds secondary on its +Y side. Degenerate input gives a defined frame: a zero primary
// keeps world X, a secondary parallel to primary keeps local Y horizontal.
TmvTransform Frame(const TmvPoint& origin, const TmvVector& primary, const TmvVector& secondary);
// Frame whose +X is normal, local Y horizontal (Cross(Z axis, normal): for a normal along +X,
// local Y is world +Y) and local Z the part of world +Z perpendicular to normal. A normal along
// +-Z (within the tolerance) is taken as exactly +-Z with local Y along world +Y.
TmvTransform FrameFromNormal(const TmvPoint& origin, const TmvVector& normal);
// Like Frame, but tertiary lies in the local XZ plane on its +Z side.
TmvTransform FrameXZ(const TmvPoint& origin, const TmvVector& primary, const TmvVector& tertiary);
// Frame(origin, p1 - origin, p2 - origin).
TmvTransform FrameFromPoints(const TmvPoint& origin, const TmvPoint& p1, const TmvPoint& p2);
// Rotation by theta about the axis through p along v, right-handed about v.
TmvTransform RotationAboutLine(const TmvPoint& p, const TmvVector& v, double theta);
// M followed by a world shift of (FrameOrigin(M) - centre) * k: the frame's origin moves away
// from centre by k times its offset, whatever M's rotation.
TmvTransform ScaleTranslation(const TmvTransform& m, const TmvPoint& centre, double k);
// All 16 elements equal within the tolerance / bit for bit.
bool SameTransform(const TmvTransform& a, const TmvTransform& b);
bool SameTransformExact(const TmvTransform& a, const TmvTransform& b);

// ---------------------------------------------------------------------------------------------
// Operators, as a shorthand for the named operations above. There is deliberately no ==:
// geometry equality goes through the tolerant tests (SamePoint, SameDirection, ...).

inline TmvVector operator+(const TmvVector& a, const TmvVector& b) { return Add(a, b); }
inline TmvVector operator-(const TmvVector& a, const TmvVector& b) { return Subtract(a, b); }
inline TmvVector operator-(const TmvVector& a) { return Negate(a); }
inline TmvVector operator*(const TmvVector& a, double k) { return Scale(a, k); }
inline TmvVector operator*(double k, const TmvVector& a) { return Scale(a, k); }
inline TmvPoint operator+(const TmvPoint& p, const TmvVector& v) { return Offset(p, v); }
inline TmvPoint operator-(const TmvPoint& p, const TmvVector& v) { return Offset(p, Negate(v)); }
// p - q is the vector from q to p.
inline TmvVector operator-(const TmvPoint& p, const TmvPoint& q) { return VectorBetween(q, p); }
// Row-vector convention: p * M applies M to p; A * B is A first, then B.
inline TmvPoint operator*(const TmvPoint& p, const TmvTransform& m) { return TransformPoint(m, p); }
inline TmvVector operator*(const TmvVector& v, const TmvTransform& m) { return TransformVector(m, v); }
inline TmvTransform operator*(const TmvTransform& a, const TmvTransform& b) { return Multiply(a, b); }
