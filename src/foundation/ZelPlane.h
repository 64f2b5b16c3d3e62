#pragma once
// Planes a*x + b*y + c*z + d = 0; (a, b, c) is the normal, not necessarily of unit length.

#include "foundation/ZelLine.h"
#include "foundation/ZelMath.h"

// Default: the XY plane.
struct TmvPlane {
  double a = 0.0, b = 0.0, c = 1.0, d = 0.0;
};

// (n.x, n.y, n.z, -(p . n)).
inline TmvPlane PlaneFromPointNormal(const TmvPoint& p, const TmvVector& n) {
  return {n.x, n.y, n.z, -(p.x * n.x + p.y * n.y + p.z * n.z)};
}
// Normal Cross(p2 - p1, p3 - p1): counter-clockwise corners face the viewer.
inline TmvPlane PlaneFromPoints(const TmvPoint& p1, const TmvPoint& p2, const TmvPoint& p3) {
  return PlaneFromPointNormal(p1, Cross(VectorBetween(p1, p2), VectorBetween(p1, p3)));
}
// The unit normal (zero vector for a degenerate plane).
inline TmvVector PlaneNormal(const TmvPlane& pl) { return Normalize(MakeVector(pl.a, pl.b, pl.c)); }
// Foot of the perpendicular from p on the plane (p itself for a degenerate plane).
TmvPoint ProjectOntoPlane(const TmvPlane& pl, const TmvPoint& p);
// ProjectOntoPlane(pl, origin).
inline TmvPoint PointOnPlane(const TmvPlane& pl) { return ProjectOntoPlane(pl, Origin()); }
// Parallel unit normals.
inline bool PlanesParallel(const TmvPlane& p, const TmvPlane& q) { return Parallel(PlaneNormal(p), PlaneNormal(q)); }
// False when parallel; else out runs along Cross(nP, nQ) (unit) through a point of both planes.
bool PlaneIntersection(const TmvPlane& p, const TmvPlane& q, TmvRay& out);
