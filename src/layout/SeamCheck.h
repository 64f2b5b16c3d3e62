#pragma once
// The seam check: every seam's two flat lengths beside its length on the surface, and whether
// the sides differ by more than the allowed strain (then they cannot be sewn without easing).

#include "design/PatternOutline.h"

#include <span>
#include <vector>

class TzvStream;

struct TzvSeamCheck {
  int Id = 0;
  double Length3D = 0.0;
  double Flat[2] = {0.0, 0.0};  ///< each side's length in the pattern plane
  int Sides = 0;                ///< how many of the two sides the patterns hold
  bool Flagged = false;         ///< |Flat[0] - Flat[1]| > limit x length (both sides present)
};

/// One check per seam id found on the patterns, ordered by id. `strainLimit` is a fraction
/// ("Mesh Strain Limit"); the length it scales is the 3D length, or the longer side without
/// one. O(seam points + seams log seams)
std::vector<TzvSeamCheck> CheckSeams(std::span<const TzvPatternOutline> patterns, double strainLimit);

/// The transcript's lines: "[SEAM CHECK]", one line per seam with its 3D length and both flat
/// lengths, flagged seams marked, then "[COMPLETE]". Nothing without seams.
void ReportSeamCheck(TzvStream& report, std::span<const TzvSeamCheck> checks);
