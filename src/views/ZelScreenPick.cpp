#include "views/ZelScreenPick.h"

#include <algorithm>
#include <cmath>

void TzvScreenPickStream::MoveTo(const TmvPoint& p) {
  ClosePath();
  fStart = fLast = fView.Project(p);
  fInPath = true;
  fCrossings = 0;
}

void TzvScreenPickStream::LineTo(const TmvPoint& p) {
  const Tmv2DPoint q = fView.Project(p);
  Segment(fLast, q);
  // Even-odd: a ray from the point towards +x crosses the segment (half-open in y, so a
  // vertex on the ray counts once).
  if ((fLast.y > fY) != (q.y > fY)) {
    const double x = fLast.x + (fY - fLast.y) * (q.x - fLast.x) / (q.y - fLast.y);
    if (x > fX) ++fCrossings;
  }
  fLast = q;
}

void TzvScreenPickStream::Point(const TmvPoint& p) {
  const Tmv2DPoint q = fView.Project(p);
  Segment(q, q);
}

bool TzvScreenPickStream::Inside() {
  ClosePath();
  return fInside;
}

// A path counts when it ends where it started (within half a pixel).
void TzvScreenPickStream::ClosePath() {
  if (!fInPath) return;
  fInPath = false;
  if (std::fabs(fLast.x - fStart.x) <= 0.5 && std::fabs(fLast.y - fStart.y) <= 0.5 && fCrossings % 2 == 1)
    fInside = true;
}

void TzvScreenPickStream::Segment(const Tmv2DPoint& a, const Tmv2DPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0.0 ? ((fX - a.x) * dx + (fY - a.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - fX, ey = a.y + t * dy - fY;
  fNearest = std::min(fNearest, std::sqrt(ex * ex + ey * ey));
}
