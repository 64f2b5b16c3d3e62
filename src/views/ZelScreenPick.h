#pragma once
// Picking a drawing at a screen point: how near its lines pass to the point, and whether the
// point lies inside one of the closed outlines it draws (a pattern's border), both measured on
// the screen through a view.
#include "views/ZelCADStream.h"

class TzvScreenPickStream : public TzvCADStream {
 public:
  /// (x, y): the point in the view's screen coordinates (pixels).
  TzvScreenPickStream(const TzvView& view, double x, double y) : fView(view), fX(x), fY(y) {}
  /// The screen distance from the point to the nearest line or point drawn (1e300 before any).
  double Nearest() const { return fNearest; }
  /// Whether the point lies inside a closed path drawn so far (a path that returns to where
  /// its MoveTo started). Each closed path is tested alone, so a hole's outline or the strain
  /// map's triangles drawn over a pattern still count as the pattern's inside.
  bool Inside();

  void MoveTo(const TmvPoint& p) override;
  void LineTo(const TmvPoint& p) override;
  void Point(const TmvPoint& p) override;

 private:
  void Segment(const Tmv2DPoint& a, const Tmv2DPoint& b);
  void ClosePath();
  const TzvView& fView;
  double fX, fY;
  Tmv2DPoint fStart{};
  Tmv2DPoint fLast{};
  bool fInPath = false;
  int fCrossings = 0;  // of the open path, by a ray from the point towards +x
  bool fInside = false;
  double fNearest = 1e300;
};
