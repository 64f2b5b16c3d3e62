// Zoom, pan and the arc ball of the views.

#include "views/ZelView.h"

#include "views/ZelViewOptions.h"

#include <algorithm>
#include <cmath>

// The base versions do nothing. TzvScaledView defines its own ZoomAbout and ZoomWindow.
void TzvView::ZoomAbout(const TzvRect2D&, double, double, double) {}

void TzvView::ZoomWindow(const TzvRect2D&, const TzvRect2D&) {}

// Projects all eight corners of the 3D box and keeps their 2D bounding rectangle.
void TzvView::ZoomExtentsMargin(const TmvPoint& min, const TmvPoint& max, double margin) {
  const double xs[2] = {min.x, max.x}, ys[2] = {min.y, max.y}, zs[2] = {min.z, max.z};
  TzvRect2D box{};
  bool first = true;
  for (double x : xs)
    for (double y : ys)
      for (double z : zs) {
        const Tmv2DPoint q = Project(MakePoint(x, y, z));
        if (first) {
          box = {q.x, q.y, q.x, q.y};
          first = false;
        } else {
          box = {std::min(box.x1, q.x), std::min(box.y1, q.y), std::max(box.x2, q.x), std::max(box.y2, q.y)};
        }
      }
  // Each side grows by half of (margin - 1) of the box size, so the total size is multiplied by
  // margin. For example, width 10 with margin 1.3 gives growX 1.5 and a width of 13.
  const double growX = (margin - 1.0) * box.Width() / 2.0;
  const double growY = (margin - 1.0) * box.Height() / 2.0;
  ZoomWindow(Window(), {box.x1 - growX, box.y1 - growY, box.x2 + growX, box.y2 + growY});
}

void TzvView::ZoomExtents(const TmvPoint& min, const TmvPoint& max) {
  ZoomExtentsMargin(min, max, zvViewOption::ZoomMarginFactor());
}

// Keeps the window centre and divides both sizes by f. For example, f = 2 turns a width of 100
// into 50. A zero factor is ignored.
void TzvView::ZoomByFactor(double f) {
  if (IsZero(f)) return;
  const TzvRect2D w = Window();
  const double cx = w.CenterX(), cy = w.CenterY();
  const double hx = w.Width() / (2.0 * f), hy = w.Height() / (2.0 * f);
  ZoomWindow(w, {cx - hx, cy - hy, cx + hx, cy + hy});
}

// Scales the distance from (px, py) to each edge by f, so that point keeps its place inside the
// window. For example, f = 0.5 halves the window around it.
void TzvView::ZoomAboutPoint(double px, double py, double f) {
  if (IsZero(f)) return;
  const TzvRect2D w = Window();
  ZoomWindow(w, {px - f * (px - w.x1), py - f * (py - w.y1), px + f * (w.x2 - px), py + f * (w.y2 - py)});
}

void TzvView::ZoomDefault() { ZoomExtents(MakePoint(0.0, 0.0, 0.0), DefaultExtentsMax()); }

void TzvView::ZoomAboutCenter(double cx, double cy, double f) { ZoomAbout(Window(), cx, cy, f); }

void TzvView::ZoomRectangle(double x1, double y1, double x2, double y2) { ZoomWindow(Window(), {x1, y1, x2, y2}); }

void TzvView::Pan(double fx, double fy) {
  const TzvRect2D w = Window();
  const TmvPoint o = Origin();
  SetOrigin(MakePoint(o.x + fx * w.Width(), o.y + fy * w.Height(), o.z));
}

// Lifts a window point onto a sphere whose radius is half the smaller window side, centred in the
// window. The distance ratio is clamped to 1, so points outside land on the rim with z = 0. For
// example, radius 100 and a point 60 from the centre give z = 80. A zero radius gives z = 0. The
// vector is then taken back through the inverse of t.
TmvVector TzvView::ArcBallPoint(const Tmv2DPoint& p, const TmvTransform& t) const {
  const TzvRect2D w = Window();
  const double radius = std::min(w.Width(), w.Height()) / 2.0;
  const Tmv2DPoint c = WindowCenter();
  const double dx = p.x - c.x, dy = p.y - c.y;
  const double along = IsZero(radius) ? 1.0 : std::clamp(std::hypot(dx, dy) / radius, -1.0, 1.0);
  const double z = radius * std::sin(std::acos(along));
  return TransformVector(Inverse(t), MakeVector(dx, dy, z));
}

// Equal sphere points give the identity. Otherwise the axis is the z axis of the frame built from
// a and b, and the angle between them is scaled by ArcBallFactor and negated. The rotation turns
// about RotationCenter.
TmvTransform TzvView::ArcBallRotation(const Tmv2DPoint& p1, const Tmv2DPoint& p2, const TmvTransform& t) const {
  const TmvVector a = ArcBallPoint(p1, t);
  const TmvVector b = ArcBallPoint(p2, t);
  if (IsEqual(a.x, b.x) && IsEqual(a.y, b.y) && IsEqual(a.z, b.z)) return Identity();
  const double theta = AngleBetween(a, b);
  const TmvVector axis = TransformVector(Frame(MakePoint(0.0, 0.0, 0.0), a, b), ZAxis());
  return RotationAboutLine(RotationCenter(), axis, -zvViewOption::ArcBallFactor() * theta);
}

// ---------------------------------------------------------------------------------------------
// TzvScaledView

TzvScaledView::TzvScaledView() : FUserCoordinates(std::make_unique<TzvUserCoordinates>()) {}

TzvScaledView::TzvScaledView(TzvCanvas* canvas)
    : TzvView(canvas), FUserCoordinates(std::make_unique<TzvUserCoordinates>()) {}

TzvScaledView::~TzvScaledView() = default;

void TzvScaledView::SetScale(double s) {
  FScale = s;
  NotifyScaleChanged();
}

// A negative factor becomes its absolute reciprocal, so -2 acts as 0.5. The origin is rebuilt from
// the window centre minus f times the offset of (cx, cy) from the old origin. For example, W =
// 200, origin 0, cx = 60 and f = 2 give origin.x = -20. The scale is then multiplied by f.
void TzvScaledView::ZoomAbout(const TzvRect2D& window, double cx, double cy, double f) {
  if (IsZero(f)) return;
  if (f < 0.0) f = std::fabs(1.0 / f);
  FOrigin.x = window.Width() / 2.0 - f * (cx - FOrigin.x);
  FOrigin.y = window.Height() / 2.0 - f * (cy - FOrigin.y);
  SetScale(FScale * f);
}

// Takes the window-to-target ratio per axis, using 1 on a degenerate axis, and uses the smaller
// ratio so the whole target fits. For example, window 200x100 and target 50x50 give 4 and 2, so f
// = 2.
void TzvScaledView::ZoomWindow(const TzvRect2D& window, const TzvRect2D& target) {
  const double rx = IsEqual(target.x1, target.x2) ? 1.0 : std::fabs(window.Width() / target.Width());
  const double ry = IsEqual(target.y1, target.y2) ? 1.0 : std::fabs(window.Height() / target.Height());
  double f = std::min(rx, ry);
  if (IsZero(f)) f = 1.0;
  ZoomAbout(window, target.CenterX(), target.CenterY(), f);
}

// Besides zooming, records the extents and puts the rotation centre at the middle of the box.
void TzvScaledView::ZoomExtentsMargin(const TmvPoint& min, const TmvPoint& max, double margin) {
  TzvView::ZoomExtentsMargin(min, max, margin);
  FExtentsMin = min;
  FExtentsMax = max;
  FRotationCenter = MakePoint((min.x + max.x) / 2.0, (min.y + max.y) / 2.0, (min.z + max.z) / 2.0);
}

// Only x and y move. The origin's z is left as it is.
void TzvScaledView::PanBy(const TmvVector& v) {
  FOrigin.x += v.x;
  FOrigin.y += v.y;
}

// ---------------------------------------------------------------------------------------------
// Tzv3DView

Tzv3DView::Tzv3DView() : FWorkingPlane(std::make_unique<TzvTransformPlane>()) {}

Tzv3DView::Tzv3DView(TzvCanvas* canvas) : TzvScaledView(canvas), FWorkingPlane(std::make_unique<TzvTransformPlane>()) {}

Tzv3DView::~Tzv3DView() = default;

void Tzv3DView::SetViewTransform(const TmvTransform& t) {
  FTransform = t;
  NotifyTransformChanged();
}

// point works both ways. On input it fixes the depth of the working plane, and on output it holds
// the pick ray's hit. When the ray misses, it is set to the ray start and false is returned.
bool Tzv3DView::ScreenToPlane(TmvPoint& point, double x, double y) {
  const TmvTransform plane = WorkingPlaneThrough(point);
  const TmvLine ray = PickRay(x, y);
  TmvPoint hit;
  if (LineMeetsFramePlane(ray, plane, hit)) {
    point = hit;
    return true;
  }
  point = ray.start;
  return false;
}
