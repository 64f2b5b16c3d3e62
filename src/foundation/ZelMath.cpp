/*
 * Tolerance-aware scalar and vector helpers: rounding, inverse trigonometry and angle wrapping
 * that snap near-boundary values through IsEqual and IsZero, integer wrapping, angle-range tests
 * and per-axis component access. The functions keep no state; some build on others, such as
 * ArcCosTol on ArcTan2Tol and AngleInRange and QuadrantXY on NormalizeAngle.
 */
#include "foundation/ZelMath.h"

#include <algorithm>
#include <cstdint>

double TruncTol(double x) {
  const double whole = std::trunc(x);
  const double frac = x - whole;
  // A fraction that counts as equal to 1 (or -1) rounds the whole part away from zero, so a value
  // just short of 3 gives 3, not 2.
  if (frac > 0 && IsEqual(frac, 1.0)) return whole + 1.0;
  if (frac < 0 && IsEqual(frac, -1.0)) return whole - 1.0;
  return whole;
}

double FracTol(double x) {
  const double frac = x - std::trunc(x);
  // Agrees with TruncTol: a fraction within tolerance of ±1 is reported as 0.
  return IsEqual(std::fabs(frac), 1.0) ? 0.0 : frac;
}

double ArcTan2Tol(double y, double x) {
  const bool yZero = IsZero(y);
  // Axis cases are snapped: x near zero gives ±pi/2 by the sign of y (0 when both are near zero),
  // and y near zero gives 0 or pi, never -pi.
  if (IsZero(x)) return yZero ? 0.0 : Sign(y) * (kPi / 2);
  if (yZero) return x > 0 ? 0.0 : kPi;
  return std::atan2(y, x);
}

double ArcCosTol(double c) {
  // Clamping keeps 1 - c*c non-negative for the square root; the result lies in [0, pi].
  if (std::fabs(c) >= 1.0 || IsEqual(std::fabs(c), 1.0)) c = Sign(c);
  return ArcTan2Tol(std::sqrt(1.0 - c * c), c);
}

double NormalizeAngle(double a, double centre) {
  const double offset = a - centre;
  if (offset >= -kPi && offset <= kPi) return a;
  // Removes whole turns. For a = 4pi, centre 0: trunc(4) + 1 = 5, /2 = 2.5, trunc gives 2, so the
  // result is 0. With centre pi the result is in [0, 2pi].
  const double k = std::trunc((std::trunc(offset / kPi) + Sign(offset)) / 2.0);
  return a - 2.0 * kPi * k;
}

double Log10Safe(double x, int errorCode, int& error) {
  if (x > 0 && !IsZero(x)) return std::log10(x);
  // error is written only on failure, so the caller must set it beforehand.
  error = errorCode;
  return 0.0;
}

int WrapInteger(int v, int lo, int hi) {
  // 64-bit arithmetic: the width of [INT_MIN, INT_MAX] does not fit in an int.
  const std::int64_t low = std::min(lo, hi);
  const std::int64_t width = static_cast<std::int64_t>(std::max(lo, hi)) - low + 1;
  std::int64_t offset = (static_cast<std::int64_t>(v) - low) % width;
  // C++ % keeps the sign of the dividend: v = -1 in [0, 9] gives -1, then 9.
  if (offset < 0) offset += width;
  return static_cast<int>(low + offset);
}

TmvAngleSpot AngleInRange(double angle, double from, double to) {
  // Both measured counter-clockwise from `from`, in [0, 2 pi].
  const double sweep = NormalizeAngle(to - from, kPi);
  const double at = NormalizeAngle(angle - from, kPi);
  // A zero or full sweep covers the whole circle, so every angle is Inside.
  if (IsZero(sweep) || IsEqual(sweep, 2 * kPi)) return TmvAngleSpot::Inside;
  if (IsZero(at) || IsEqual(at, 2 * kPi) || IsEqual(at, sweep)) return TmvAngleSpot::OnBound;
  return at < sweep ? TmvAngleSpot::Inside : TmvAngleSpot::Outside;
}

TmvVector Normalize(const TmvVector& a) {
  const double len = Length(a);
  if (IsZero(len)) return ZeroVector();
  return {a.x / len, a.y / len, a.z / len, 0};
}

bool CrossNonZero(const TmvVector& a, const TmvVector& b, TmvVector& out) {
  out = Cross(a, b);
  return !IsZeroVector(out);
}

bool SameDirection(const TmvVector& a, const TmvVector& b) {
  const TmvVector ua = Normalize(a);
  const TmvVector ub = Normalize(b);
  return IsEqual(ua.x, ub.x) && IsEqual(ua.y, ub.y) && IsEqual(ua.z, ub.z);
}

bool Parallel(const TmvVector& a, const TmvVector& b) { return SameDirection(a, b) || SameDirection(a, Negate(b)); }

double AngleBetween(const TmvVector& a, const TmvVector& b) {
  const double la = Length(a);
  const double lb = Length(b);
  if (IsZero(la) || IsZero(lb)) return 0.0;
  // The cosine rule (|a|^2 + |b|^2 - |a - b|^2) / (2 |a| |b|) reduces to the dot product, which
  // keeps more digits.
  return ArcCosTol(Dot(a, b) / (la * lb));
}

int QuadrantXY(const TmvVector& a) {
  const double theta = NormalizeAngle(AzimuthXY(a), kPi);
  // An angle exactly on a boundary belongs to the lower quadrant, so pi/2 gives 0.
  if (theta <= kPi / 2) return 0;
  if (theta <= kPi) return 1;
  if (theta <= 3 * kPi / 2) return 2;
  return 3;
}

namespace {

template <class V>
double ComponentOf(const V& v, int axis) {
  switch (axis) {
    case AxisX: return v.x;
    case AxisY: return v.y;
    case AxisZ: return v.z;
    // Any other axis reads 0, and the setter below leaves v unchanged.
    default: return 0.0;
  }
}

template <class V>
void SetComponentOf(V& v, int axis, double value) {
  switch (axis) {
    case AxisX: v.x = value; break;
    case AxisY: v.y = value; break;
    case AxisZ: v.z = value; break;
    default: break;
  }
}

}  // namespace

double Component(const TmvVector& a, int axis) { return ComponentOf(a, axis); }
void SetComponent(TmvVector& a, int axis, double value) { SetComponentOf(a, axis, value); }
double Component(const TmvPoint& p, int axis) { return ComponentOf(p, axis); }
void SetComponent(TmvPoint& p, int axis, double value) { SetComponentOf(p, axis, value); }

bool SamePoint(const TmvPoint& p, const TmvPoint& q) {
  return IsEqual(p.x, q.x) && IsEqual(p.y, q.y) && IsEqual(p.z, q.z) && IsEqual(p.w, q.w);
}

bool SamePoint(const Tmv2DPoint& p, const Tmv2DPoint& q) { return IsEqual(p.x, q.x) && IsEqual(p.y, q.y); }
