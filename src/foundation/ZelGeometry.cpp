/*
 * Derives plane normals from a frame built at the origin; the root provider's `Assign` copies
 * nothing.
 */
#include "foundation/ZelGeometry.h"

TmvVector TzvGeometry::Normal(const TmvVector& a, const TmvVector& b) {
  return FrameZAxis(Frame(Origin(), a, b));
}

TmvVector TzvGeometry::Normal(const TmvPoint& p1, const TmvPoint& p2, const TmvPoint& p3, const TmvPoint& p4) {
  return Normal(VectorBetween(p1, p2), VectorBetween(p3, p4));
}

void TmvPrimitive::Assign(const TmvPrimitive&) {}
