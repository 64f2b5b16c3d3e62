#include "foundation/ZelPlane.h"

TmvPoint ProjectOntoPlane(const TmvPlane& pl, const TmvPoint& p) {
  const TmvVector n = MakeVector(pl.a, pl.b, pl.c);
  const double len = Length(n);
  if (IsZero(len)) return p;
  const double distance = (pl.a * p.x + pl.b * p.y + pl.c * p.z + pl.d) / len;
  return Offset(p, Scale(n, -distance / len));
}

bool PlaneIntersection(const TmvPlane& p, const TmvPlane& q, TmvRay& out) {
  const TmvVector np = PlaneNormal(p), nq = PlaneNormal(q);
  TmvVector along;
  if (IsZeroVector(np) || IsZeroVector(nq) || PlanesParallel(p, q) || !CrossNonZero(np, nq, along)) return false;
  // With unit normals the planes read n . x = h; the point of the meeting line nearest the
  // origin is a combination of the two normals.
  const double hp = -p.d / Length(MakeVector(p.a, p.b, p.c));
  const double hq = -q.d / Length(MakeVector(q.a, q.b, q.c));
  const double c = Dot(np, nq);
  const double det = 1.0 - c * c;
  const TmvVector toPoint = Add(Scale(np, (hp - hq * c) / det), Scale(nq, (hq - hp * c) / det));
  out = RayFromPointDirection(Offset(Origin(), toPoint), along);
  return true;
}
