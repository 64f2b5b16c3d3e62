#pragma once
// What the pattern exports need of one unfolded pattern: its name, its placement on the layout
// and its lines in the pattern's own XY plane, its seam sides and (once finished for
// production) its cut line, notches, labels, grain line and glue tabs. The layout fills it from
// its pattern parts; the writers never see a flat mesh.

#include "foundation/ZelMath.h"
#include "views/ZelCanvas.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// One side of a seam in the pattern plane. Both sides of a seam list their points from the
/// same end of the seam (the end where the sides meet on the surface), so equal arc lengths
/// from the first point are the same place of the seam on both sides.
struct TzvSeamRun {
  int Id = 0;             ///< the seam's number, shown as "S<Id>"
  int Side = 0;           ///< 0 or 1
  double Length3D = 0.0;  ///< the seam's length on the surface (the same on both sides)
  std::vector<Tmv2DPoint> Points;
};

/// A text of a finished pattern: anchored at its centre, `Height` millimetres high, turned by
/// `Angle` radians about Z.
struct TzvPatternLabel {
  std::string Text;
  Tmv2DPoint At;
  double Height = 5.0;
  double Angle = 0.0;
  bool PieceName = false;  ///< the pattern's name (else a seam's id)
};

using TzvPatternLoop = std::vector<Tmv2DPoint>;  // closed: the last point joins the first
using TzvPatternSegment = std::array<Tmv2DPoint, 2>;

/// What a pattern needs to be cut and sewn, in the pattern's own plane: the cut line (the
/// outline moved out by the seam allowance; the outline itself is the sew line), the cutter's
/// path (the cut line moved out by half the kerf), notch marks, labels, the grain line with
/// its arrow heads and the glue tabs.
struct TzvPatternFinish {
  std::vector<TzvPatternLoop> CutLines;
  std::vector<TzvPatternLoop> CutterPaths;  ///< the cut lines when there is no kerf
  bool HasAllowance = false;                ///< the cut line lies outside the sew line
  std::vector<TzvPatternSegment> Notches;
  std::vector<TzvPatternLabel> Labels;
  std::vector<TzvPatternSegment> GrainLine;  ///< the shaft first, then the heads' strokes
  std::vector<TzvPatternLoop> Tabs;
};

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
  /// The seam sides that lie on this pattern.
  std::vector<TzvSeamRun> Seams{};
  /// How many of this piece are cut.
  int Quantity = 1;
  /// The grain direction (radians from the pattern's X axis); unset: the longest axis.
  std::optional<double> GrainAngle{};
  /// The production geometry, when the pattern was finished for production.
  std::optional<TzvPatternFinish> Finish{};
  /// The sheet of a nest the pattern lies on (1, 2, ..): its page group in the outputs; 0 when
  /// the layout is not in sheets or the pattern lies on none.
  int Sheet = 0;
};

/// The point on the layout of a pattern point.
inline TmvPoint PlacedPoint(const TzvPatternOutline& pattern, const Tmv2DPoint& p) {
  return TransformPoint(pattern.Placement, MakePoint(p.x, p.y, 0.0));
}
