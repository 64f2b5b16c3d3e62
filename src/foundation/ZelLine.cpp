#include "foundation/ZelLine.h"

#include <algorithm>
#include <utility>

TmvPoint FootOnRay(const TmvRay& r, const TmvPoint& p) {
  const double dd = Dot(r.direction, r.direction);
  if (IsZero(dd)) return r.origin;
  return PointAlong(r, Dot(VectorBetween(r.origin, p), r.direction) / dd);
}

TmvLine LineFromPoints(const TmvPoint& p, const TmvPoint& q) {
  return {p, Normalize(VectorBetween(p, q)), Distance(p, q)};
}

TmvLine LineFromCoordinates(double x1, double y1, double z1, double x2, double y2, double z2) {
  return LineFromPoints(MakePoint(x1, y1, z1), MakePoint(x2, y2, z2));
}

TmvLine LineFromPoints(const Tmv2DPoint& p, const Tmv2DPoint& q) { return LineFromPoints(PointFrom2D(p), PointFrom2D(q)); }

TmvLine LineFromPointVector(const TmvPoint& p, const TmvVector& v) { return {p, Normalize(v), Length(v)}; }

TmvLine LineFromPointDirection(const TmvPoint& p, const TmvVector& v, double len) {
  TmvLine l{p, Normalize(v), 0.0};
  SetLength(l, len);
  return l;
}

void SetLength(TmvLine& l, double len) {
  if (len < 0) {
    l.direction = Negate(l.direction);
    len = -len;
  }
  l.length = len;
}

void MoveStart(TmvLine& l, const TmvPoint& p) {
  const TmvPoint end = EndPoint(l);
  if (SamePoint(p, end)) {
    l.start = p;
    l.length = 0.0;
  } else {
    l = LineFromPoints(p, end);
  }
}

void MoveEnd(TmvLine& l, const TmvPoint& p) {
  if (SamePoint(p, l.start)) {
    l.length = 0.0;
  } else {
    l = LineFromPoints(l.start, p);
  }
}

// The reference point r is the end (clamped) or the point of the line as far from the start as
// p is; the foot is start + f (r - start) with f the projection of p on r - start. The cosine
// rule of the classical form, (d^2 + e^2 - c^2) / (2 e^2), is the same quotient as the dot
// product used here, which cancels less.
TmvPoint FootOfPerpendicular(const TmvLine& l, const TmvPoint& p, bool clampBelow, bool clampAbove) {
  const TmvPoint& s = l.start;
  const TmvPoint r = clampAbove ? EndPoint(l) : PointAt(l, Distance(s, p));
  const TmvVector sr = VectorBetween(s, r);
  const double ee = Dot(sr, sr);
  double f = IsZero(std::sqrt(ee)) ? 0.0 : Dot(VectorBetween(s, p), sr) / ee;
  if (clampBelow && f < 0) f = 0;
  if (clampAbove && f > 1) f = 1;
  return Offset(s, Scale(sr, f));
}

double ProjectedDistance(const TmvLine& l, const TmvPoint& p) {
  const double len = Length(l.direction);
  if (IsZero(len)) return 0.0;
  return Dot(VectorBetween(l.start, p), l.direction) / len;
}

double FractionAlong(const TmvLine& l, const TmvPoint& p) {
  return IsZero(l.length) ? 0.0 : ProjectedDistance(l, p) / l.length;
}

bool PointOnInfiniteLine(const TmvLine& l, const TmvPoint& p) { return SamePoint(p, FootOnLine(l, p)); }

bool PointOnSegment(const TmvLine& l, const TmvPoint& p) {
  if (!PointOnInfiniteLine(l, p)) return false;
  const double t = ProjectedDistance(l, p);
  return IsGreaterOrEqual(t, 0) && IsLessOrEqual(t, l.length);
}

int SideOfLine(const TmvLine& l, const TmvPoint& p) {
  // The frame is orthonormal, so p's local y is its offset from the start along local Y.
  const TmvTransform f = FrameFromNormal(l.start, l.direction);
  const double y = Dot(VectorBetween(l.start, p), MakeVector(f.m[4], f.m[5], f.m[6]));
  if (IsZero(y)) return 0;
  return y > 0 ? 1 : 2;
}

bool SameLine(const TmvLine& l, const TmvLine& m) {
  return SamePoint(l.start, m.start) && SameDirection(l.direction, m.direction) && IsEqual(l.length, m.length);
}

bool Collinear(const TmvLine& l, const TmvLine& m) {
  return Parallel(l.direction, m.direction) && PointOnInfiniteLine(l, m.start);
}

TmvLine ReverseLine(const TmvLine& l) { return {EndPoint(l), Negate(l.direction), l.length}; }

TmvLine ScaleLine(const TmvLine& l, double k) {
  TmvLine r = l;
  SetLength(r, l.length * k);
  return r;
}

TmvLine ScaleLineAbout(const TmvLine& l, const TmvPoint& centre, double k) {
  TmvLine r = ScaleLine(l, k);
  r.start = ScaleAbout(l.start, centre, k);
  return r;
}

bool CommonPerpendicular(const TmvRay& r1, const TmvRay& r2, TmvLine& out) {
  const TmvVector& d1 = r1.direction;
  const TmvVector& d2 = r2.direction;
  if (IsZeroVector(d1) || IsZeroVector(d2)) return false;
  const TmvVector s = VectorBetween(r2.origin, r1.origin);
  const double a = Dot(d1, d1), b = Dot(d1, d2), c = Dot(d2, d2);
  const double gram = a * c - b * b;
  if (IsZero(gram)) return false;
  const double sd1 = Dot(s, d1), sd2 = Dot(s, d2);
  const double t1 = (b * sd2 - c * sd1) / gram;
  const double t2 = (sd2 + b * t1) / c;
  const TmvPoint pa = Offset(r1.origin, Scale(d1, t1));
  const TmvPoint pb = Offset(r2.origin, Scale(d2, t2));
  if (SamePoint(pa, pb))
    out = {pa, Normalize(Cross(d1, d2)), 0.0};
  else
    out = LineFromPoints(pa, pb);
  return true;
}

TmvPoint NearestPointOnSegment(const TmvLine& s, const TmvRay& r) {
  TmvLine connector;
  if (!CommonPerpendicular(AsRay(s), r, connector)) return PointAtFraction(s, 0.5);
  return FootOnSegment(s, EndPoint(connector));
}

TmvLine SegmentConnector(const TmvLine& l, const TmvLine& m) {
  const TmvTransform frame = Frame(l.start, l.direction, m.direction);
  const TmvLine local = TransformLine(Inverse(frame), m);
  const TmvPoint p0 = local.start, p1 = EndPoint(local);
  if (!Parallel(l.direction, m.direction) && !IsEqual(p0.y, p1.y)) {
    // m runs parallel to the local XY plane at height z; its projection crosses local X at x0.
    const double x0 = p0.x - p0.y * (p1.x - p0.x) / (p1.y - p0.y);
    return TransformLine(frame, LineFromPointDirection(MakePoint(x0, 0, 0), ZAxis(), p0.z));
  }
  // Parallel: m lies in the local XZ plane; the connector stands in the middle of the overlap
  // of the two extents along X (or of the gap between them when they do not overlap).
  const TmvTransform side = FrameXZ(l.start, l.direction, VectorBetween(l.start, m.start));
  const TmvLine inSide = TransformLine(Inverse(side), m);
  double m0 = inSide.start.x, m1 = EndPoint(inSide).x;
  if (m0 > m1) std::swap(m0, m1);
  const double x0 = (std::max(0.0, m0) + std::min(l.length, m1)) / 2;
  return TransformLine(side, LineFromPointDirection(MakePoint(x0, 0, 0), ZAxis(), inSide.start.z));
}

bool MergeCollinear(const TmvLine& l, const TmvLine& m, TmvLine& out) {
  out = l;
  if (!Collinear(l, m)) return false;
  double s0 = ProjectedDistance(l, m.start);
  double s1 = ProjectedDistance(l, EndPoint(m));
  if (s0 > s1) std::swap(s0, s1);
  // Exact comparisons: touching segments merge, a gap of any size does not.
  if (s0 > l.length || s1 < 0) return false;
  const double from = std::min(0.0, s0);
  out = {PointAt(l, from), l.direction, std::max(l.length, s1) - from};
  return true;
}

bool LineMeetsFramePlane(const TmvLine& l, const TmvTransform& m, TmvPoint& out) {
  const TmvLine local = TransformLine(Inverse(m), l);
  const double z0 = local.start.z;
  const double z1 = EndPoint(local).z;
  if (IsEqual(z0, z1)) return false;
  TmvPoint meet = local.start;
  if (!IsZero(z0)) meet = IsZero(z1) ? EndPoint(local) : EndPoint(ScaleLine(local, z0 / (z0 - z1)));
  out = TransformPoint(m, meet);
  return true;
}
