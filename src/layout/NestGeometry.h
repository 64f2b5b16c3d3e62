#pragma once
// Plain polygon geometry for nesting: rings of points, turning, growing by a margin and the
// no-fit region of two shapes (through Clipper's integer Minkowski sums). Coordinates are in
// the nesting engine's own units, where one unit is the grid Clipper rounds to.

#include <vector>

struct NestPoint {
  double X = 0.0;
  double Y = 0.0;
};
using NestRing = std::vector<NestPoint>;

/// A simple polygon, possibly with holes (rings in any orientation, not closed: the last point
/// differs from the first).
struct NestPolygon {
  NestRing Outer;
  std::vector<NestRing> Holes;
};

struct NestBox {
  double MinX = 0.0, MinY = 0.0, MaxX = 0.0, MaxY = 0.0;
  double Width() const { return MaxX - MinX; }
  double Height() const { return MaxY - MinY; }
};

/// Signed area (positive counter-clockwise).
double RingArea(const NestRing& ring);
/// |outer| minus the holes.
double PolygonArea(const NestPolygon& polygon);
NestBox RingBounds(const NestRing& ring);
/// Mirrored about the Y axis first when asked, then turned by degrees about the origin,
/// then scaled.
NestPolygon TurnPolygon(const NestPolygon& polygon, double degrees, bool mirrored, double scale);

/// A region bounded by rings (outer rings and hole rings; a point is inside when an odd number
/// of rings surrounds it), with the queries the search makes millions of times.
class NestRegion {
 public:
  NestRegion() = default;
  explicit NestRegion(std::vector<NestRing> rings);
  /// A convex region: one counter-clockwise ring (faster inside test).
  static NestRegion Convex(NestRing ring);

  const std::vector<NestRing>& Rings() const { return FRings; }
  const NestBox& Box() const { return FBox; }
  bool Contains(double x, double y) const;
  /// How deep the point lies inside: the distance to the nearest boundary edge; 0 outside.
  double Depth(double x, double y) const;
  /// Inside by more than tolerance (a point that close to the boundary touches it).
  bool Inside(double x, double y, double tolerance) const;
  /// The point of the boundary nearest to (x, y).
  NestPoint Nearest(double x, double y) const;

 private:
  std::vector<NestRing> FRings;
  NestBox FBox;
  std::vector<double> FInverseLengths;  // of the edges of a convex region; empty otherwise
};

/// The polygon grown by delta on every side (mitred corners, never smaller than the rounded
/// growth) and rounded to the integer grid: the first ring is the outline, the others holes.
/// Outline counter-clockwise, holes clockwise.
std::vector<NestRing> GrowPolygon(const NestPolygon& polygon, double delta);

/// The ring with the points dropped that lie within tolerance of the line through their
/// kept neighbours (Douglas-Peucker): every point of the ring stays within tolerance of the
/// thinned ring. The ring as it is when it has fewer than four points.
NestRing ThinRing(const NestRing& ring, double tolerance);

/// The convex hull, counter-clockwise.
NestRing ConvexHull(const NestRing& ring);
/// The no-fit region of two convex shapes (counter-clockwise rings): fixed (+) the mirror
/// image of moving, by merging their edges in angle order. O(n + m).
NestRegion ConvexNoFitRegion(const NestRing& fixed, const NestRing& moving);

/// The positions of the moving shape's origin, relative to the fixed shape's origin, at which
/// the two overlap: fixed (+) the mirror image of moving. Only the moving shape's outline
/// counts (a shape that moves is treated as solid); the fixed shape's holes stay open.
NestRegion NoFitRegion(const std::vector<NestRing>& fixed, const std::vector<NestRing>& moving);
