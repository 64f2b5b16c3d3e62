#pragma once
// What the pattern exports need of one unfolded pattern: its name, its placement on the layout
// and its lines in the pattern's own XY plane. The layout fills it from its pattern parts; the
// writers never see a flat mesh.

#include "foundation/ZelMath.h"
#include "views/ZelCanvas.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

struct TzvPatternOutline {
  std::string Name;
  /// Where the layout puts the pattern (a turn about Z and a shift in the layout's parts).
  TmvTransform Placement = Identity();
  /// Each border loop's nodes in walking order; a loop is closed (its last node joins its first).
  std::vector<std::vector<Tmv2DPoint>> Borders;
  /// The mesh lines inside the pattern (empty when they are not drawn).
  std::vector<std::pair<Tmv2DPoint, Tmv2DPoint>> MeshLines;
  /// The strain map's faces (empty when it is not drawn): corners, fill, beyond the limit.
  struct StrainFace {
    std::array<Tmv2DPoint, 3> Corners;
    TzvColor Color = 0;
    bool Beyond = false;
  };
  std::vector<StrainFace> StrainFaces{};
  double StrainLimit = 0.0;  // the allowed strain the colours are scaled to
};

/// The point on the layout of a pattern point.
inline TmvPoint PlacedPoint(const TzvPatternOutline& pattern, const Tmv2DPoint& p) {
  return TransformPoint(pattern.Placement, MakePoint(p.x, p.y, 0.0));
}
