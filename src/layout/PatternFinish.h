#pragma once
// Finishing a flat pattern for the cutting room: the seam allowance around the sew line,
// notches that match across every seam, the piece's name and its seams' ids, a grain line,
// glue tabs for card, and the cutter's path moved out by half the kerf. Everything is made in
// the pattern's own plane from its outline and seam sides (TzvPatternOutline), so every
// writer and the desktop draw the same geometry.

#include "design/PatternOutline.h"

#include <span>

class TzvCADStream;

struct TzvPatternFinishOptions {
  double SeamAllowance = 0.0;  ///< "Seam Allowance", mm; 0: the cut line is the sew line
  bool RoundCorners = false;   ///< "Seam Corners" = 1: round, else mitred
  double MitreLimit = 4.0;     ///< mitres further out than this many allowances are squared off
  int NotchStyle = 0;          ///< "Notch Style": 0 none, 1 slit, 2 V
  double NotchSpacing = 50.0;  ///< "Notch Spacing", mm, between the end notches; 0: ends only
  double NotchDepth = 3.0;     ///< how far a notch reaches in from the cut line, mm
  bool DoubleNotches = true;   ///< "Double Notches": a seam's second side gets pairs of marks
  bool Labels = false;         ///< "Pattern Labels": the piece's name and its seams' ids
  bool GrainLine = false;      ///< "Grain Line"
  double GlueTabs = 0.0;       ///< "Glue Tabs": flap width, mm; 0: none
  double Kerf = 0.0;           ///< "Kerf Width", mm

  /// Whether anything is to be finished.
  bool Any() const;
  static TzvPatternFinishOptions FromSettings();
  friend bool operator==(const TzvPatternFinishOptions&, const TzvPatternFinishOptions&) = default;
};

/// The pattern's production geometry. The cut line is the union of the outline moved out by
/// the allowance and the glue tabs; the cutter's path is that moved out by half the kerf (round
/// corners, the path of a round tool). Notches sit on every seam side at 0, every spacing and
/// the side's end, measured along the side from its first point, and reach in from the cut
/// line. A seam's tabs go on side Id % 2 (neighbouring seams alternate; never both sides); a
/// tab that would overlap its piece or an earlier tab is halved, then dropped. The grain line
/// runs along `GrainAngle` or the piece's longest axis through its middle, with a head at each
/// end. O(n log n) in the outline's points.
TzvPatternFinish FinishPattern(const TzvPatternOutline& pattern, const TzvPatternFinishOptions& options);

/// Finishes every pattern (sets its Finish) when the options ask for anything; else clears it.
void FinishPatterns(std::span<TzvPatternOutline> patterns, const TzvPatternFinishOptions& options);

/// The finish of one pattern kept between drawings: made again only when the options or what
/// it is made of (name, outline, seam sides, grain direction) change.
class TzvPatternFinishCache {
 public:
  const TzvPatternFinish& For(const TzvPatternOutline& pattern, const TzvPatternFinishOptions& options);

 private:
  bool FValid = false;
  TzvPatternFinishOptions FOptions;
  TzvPatternOutline FSource;  // without mesh lines and strain faces
  TzvPatternFinish FFinish;
};

/// Draws a finished pattern in its own plane through `place` (the layout's placement or none):
/// the cut line, the tabs, notches, grain line and labels, each in its own colour. `cutter`
/// draws the cutter's path instead of the true cut line.
void DrawPatternFinish(TzvCADStream& stream, const TzvPatternFinish& finish, const TmvTransform& place,
                       bool cutter = false);
