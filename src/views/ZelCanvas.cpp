/*
 * Places text boxes from placement codes, picks the codes for a text beside a segment, and builds
 * the canvas rectangle from MoveTo/LineTo.
 */
#include "views/ZelCanvas.h"

// For example, horizontal code 1 with w = 40 and x = 100 gives at.x = 80, which centres the box on
// x.
Tmv2DPoint TextBoxOrigin(TzvTextCodes codes, double gap, double x, double y, double w, double h) {
  Tmv2DPoint at{x, y};
  switch (codes.Horizontal) {
    case 0: at.x = x + gap; break;
    case 1: at.x = x - w / 2.0; break;
    case 2: at.x = x - w - gap; break;
    default: break;
  }
  switch (codes.Vertical) {
    case 0: at.y = y + gap; break;
    case 1: at.y = y - h / 2.0; break;
    case 2: at.y = y - h - gap; break;
    default: break;
  }
  return at;
}

TzvTextCodes SegmentTextCodes(const TmvLine& segment, TzvTextCodes codes) {
  TmvVector d = segment.direction;
  d.z = 0.0;
  // A segment with no length, or one that runs purely along z, keeps the given codes.
  if (IsZeroVector(d) || IsZero(segment.length)) return codes;
  if (Parallel(d, XAxis())) return {d.x > 0.0 ? 0 : 2, 1};
  if (Parallel(d, YAxis())) return {1, d.y > 0.0 ? 0 : 2};
  double angle = AzimuthXY(d);
  if (angle < 0.0) angle += 2.0 * kPi;
  // Each quadrant of the azimuth picks a corner. Direction (1, 1) has azimuth π/4 and gives {0,
  // 0}.
  if (angle <= kPi / 2.0) return {0, 0};
  if (angle <= kPi) return {2, 0};
  if (angle <= 3.0 * kPi / 2.0) return {2, 2};
  return {0, 2};
}

void TzvCanvas::Rectangle(double x1, double y1, double x2, double y2) {
  MoveTo(x1, y1);
  LineTo(x2, y1);
  LineTo(x2, y2);
  LineTo(x1, y2);
  // The fifth segment returns to the first corner and closes the outline.
  LineTo(x1, y1);
}
