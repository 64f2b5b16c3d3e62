#pragma once
// Rays (infinite lines through an origin) and line segments (start, unit direction, length).

#include "foundation/ZelMath.h"

// An infinite line: origin and a unit direction (the zero vector only when built from one).
// Default: the X axis through the origin.
struct TmvRay {
  TmvPoint origin{};
  TmvVector direction{1, 0, 0, 0};
};

// A segment from start along a unit direction; end = start + direction * length, length >= 0.
// Its first two fields form a ray. Default: from the origin along X, length 1.
struct TmvLine {
  TmvPoint start{};
  TmvVector direction{1, 0, 0, 0};
  double length = 1.0;
};

// ---------------------------------------------------------------------------------------------
// Rays

// Stores Normalize(v).
inline TmvRay RayFromPointDirection(const TmvPoint& p, const TmvVector& v) { return {p, Normalize(v)}; }
inline TmvRay AsRay(const TmvLine& l) { return {l.start, l.direction}; }
// origin + direction * t.
inline TmvPoint PointAlong(const TmvRay& r, double t) { return Offset(r.origin, Scale(r.direction, t)); }
// Foot of the perpendicular from p on the infinite line.
TmvPoint FootOnRay(const TmvRay& r, const TmvPoint& p);
inline double DistanceToRay(const TmvRay& r, const TmvPoint& p) { return Distance(p, FootOnRay(r, p)); }
inline TmvRay ReverseRay(const TmvRay& r) { return {r.origin, Negate(r.direction)}; }
inline TmvRay TransformRay(const TmvTransform& m, const TmvRay& r) {
  return {TransformPoint(m, r.origin), TransformVector(m, r.direction)};
}
// The origin is scaled about centre; the direction is kept.
inline TmvRay ScaleRayAbout(const TmvRay& r, const TmvPoint& centre, double k) {
  return {ScaleAbout(r.origin, centre, k), r.direction};
}

// ---------------------------------------------------------------------------------------------
// Lines: construction

// Start p, direction Normalize(q - p), length Distance(p, q).
TmvLine LineFromPoints(const TmvPoint& p, const TmvPoint& q);
TmvLine LineFromCoordinates(double x1, double y1, double z1, double x2, double y2, double z2);
// The 2D points at z = 0.
TmvLine LineFromPoints(const Tmv2DPoint& p, const Tmv2DPoint& q);
// Start p, direction Normalize(v), length Length(v).
TmvLine LineFromPointVector(const TmvPoint& p, const TmvVector& v);
// Start p, direction Normalize(v); a negative len reverses the direction and stores |len|.
TmvLine LineFromPointDirection(const TmvPoint& p, const TmvVector& v, double len);

// ---------------------------------------------------------------------------------------------
// Lines: accessors and edits

inline TmvPoint StartPoint(const TmvLine& l) { return l.start; }
inline TmvPoint EndPoint(const TmvLine& l) { return Offset(l.start, Scale(l.direction, l.length)); }
inline TmvVector Direction(const TmvLine& l) { return l.direction; }
// direction * length.
inline TmvVector DirectionVector(const TmvLine& l) { return Scale(l.direction, l.length); }
inline double Length(const TmvLine& l) { return l.length; }
// Same sign rule as LineFromPointDirection: a negative len reverses the direction.
void SetLength(TmvLine& l, double len);
// Move one end, keeping the other; moving it onto the kept end (SamePoint) leaves length 0 and
// the direction as it was.
void MoveStart(TmvLine& l, const TmvPoint& p);
void MoveEnd(TmvLine& l, const TmvPoint& p);

// start + direction * d.
inline TmvPoint PointAt(const TmvLine& l, double d) { return Offset(l.start, Scale(l.direction, d)); }
inline TmvPoint PointAtFraction(const TmvLine& l, double f) { return PointAt(l, f * l.length); }

// ---------------------------------------------------------------------------------------------
// Lines: queries

// Foot of the perpendicular from p, optionally clamped to the start (clampBelow) and to the end
// (clampAbove).
TmvPoint FootOfPerpendicular(const TmvLine& l, const TmvPoint& p, bool clampBelow, bool clampAbove);
// On the infinite line.
inline TmvPoint FootOnLine(const TmvLine& l, const TmvPoint& p) { return FootOfPerpendicular(l, p, false, false); }
// Clamped to the segment.
inline TmvPoint FootOnSegment(const TmvLine& l, const TmvPoint& p) { return FootOfPerpendicular(l, p, true, true); }
// Signed distance from the start to FootOnLine(l, p): negative behind the start.
double ProjectedDistance(const TmvLine& l, const TmvPoint& p);
// ProjectedDistance / length, or 0 for a zero-length line.
double FractionAlong(const TmvLine& l, const TmvPoint& p);
inline double DistanceToLine(const TmvLine& l, const TmvPoint& p) { return Distance(p, FootOnLine(l, p)); }
bool PointOnInfiniteLine(const TmvLine& l, const TmvPoint& p);
// On the infinite line and between start and end (within the tolerance).
bool PointOnSegment(const TmvLine& l, const TmvPoint& p);
// 0 on the line, 1 on the +Y side of the line's FrameFromNormal frame (left seen from above for
// a line along +X), 2 on the other side.
int SideOfLine(const TmvLine& l, const TmvPoint& p);
// Equal starts, unit directions and lengths, all within the tolerance.
bool SameLine(const TmvLine& l, const TmvLine& m);
// Parallel directions and m's start on l's infinite line.
bool Collinear(const TmvLine& l, const TmvLine& m);

// ---------------------------------------------------------------------------------------------
// Lines: derived lines

// Start = old end, direction negated, same length.
TmvLine ReverseLine(const TmvLine& l);
// length * k.
TmvLine ScaleLine(const TmvLine& l, double k);
// The start scaled about centre, the length by k.
TmvLine ScaleLineAbout(const TmvLine& l, const TmvPoint& centre, double k);
inline TmvLine TransformLine(const TmvTransform& m, const TmvLine& l) {
  return {TransformPoint(m, l.start), TransformVector(m, l.direction), l.length};
}
// RotationAboutLine(start, direction, theta).
inline TmvTransform RotateAboutLine(const TmvLine& l, double theta) {
  return RotationAboutLine(l.start, l.direction, theta);
}

// ---------------------------------------------------------------------------------------------
// Two lines

// The shortest connector between two infinite lines, from r1 to r2. False (out untouched) when a
// direction is zero or the lines are parallel. Lines that meet give a zero-length line at the
// meeting point directed along Normalize(Cross(d1, d2)).
bool CommonPerpendicular(const TmvRay& r1, const TmvRay& r2, TmvLine& out);
inline bool CommonPerpendicular(const TmvLine& l, const TmvLine& m, TmvLine& out) {
  return CommonPerpendicular(AsRay(l), AsRay(m), out);
}
// The point of segment s nearest to the infinite line r: FootOnSegment of the connector's end
// on r, or the midpoint of s when the two are parallel.
TmvPoint NearestPointOnSegment(const TmvLine& s, const TmvRay& r);
// Connector from the infinite line of l to m, built in l's frame: from the foot on l straight
// up to m's height. Parallel lines get a connector placed inside the overlap of their extents
// along l (its middle when m lies within l). O(1), a few frames and inverses.
TmvLine SegmentConnector(const TmvLine& l, const TmvLine& m);
// out = l; when the lines are collinear and overlap or touch, out covers both (starting at or
// before l's start, along l's direction) and the result is true.
bool MergeCollinear(const TmvLine& l, const TmvLine& m, TmvLine& out);
// Where the infinite line of l meets the XY plane of frame m (world coordinates). False when l
// runs parallel to that plane.
bool LineMeetsFramePlane(const TmvLine& l, const TmvTransform& m, TmvPoint& out);
