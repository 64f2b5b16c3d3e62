/*
 * Implements the base view. World points pass through ViewTransform, then Scale and Origin, to
 * output coordinates; each 3D drawing call projects its points and hands them to the 2D call,
 * which forwards to the canvas when one is set. The user-coordinate accessors delegate to
 * UserCoordinates and, when a view has none, do nothing or answer a neutral value. Without a
 * canvas the window is the unit square and the screen direction is -z. The signal methods emit
 * each signal with the view itself.
 */
#include "views/ZelView.h"

#include "views/ZelViewOptions.h"

TzvView::~TzvView() = default;

// A function-local static, built on the first call and shared by every caller.
TzvView& TzvView::Global() {
  static TzvView view;
  return view;
}

void TzvView::SetCanvas(TzvCanvas* canvas) {
  // An adopted canvas is released unless the same pointer is set again; setting Canvas() back
  // keeps ownership.
  if (FOwnedCanvas.get() != canvas) FOwnedCanvas.reset();
  FCanvas = canvas;
}

void TzvView::AdoptCanvas(std::unique_ptr<TzvCanvas> canvas) {
  FOwnedCanvas.reset(canvas.release());
  // FCanvas follows the adopted canvas, so SetCanvas can later tell whether it is replacing it.
  FCanvas = FOwnedCanvas.get();
}

int TzvView::ViewDirectionIndex(const TzvViewManager& manager) const {
  return manager.IndexOfTransform(ViewTransform());
}

void TzvView::SetViewDirection(int index, const TzvViewManager& manager) {
  // Direction throws EzvInvalidViewException for an index outside the manager, before the view
  // transform changes.
  SetViewTransform(manager.DirectionTransform(index));
}

std::uint8_t TzvView::PlaneKind() const {
  const TzvUserCoordinates* ucs = UserCoordinates();
  return ucs ? ucs->PlaneKind() : 0;
}

void TzvView::SetPlaneKind(std::uint8_t kind) {
  if (TzvUserCoordinates* ucs = UserCoordinates()) ucs->SetPlaneKind(kind);
}

TzvPlaneSource* TzvView::PlaneSource() const {
  const TzvUserCoordinates* ucs = UserCoordinates();
  return ucs ? ucs->PlaneSource() : nullptr;
}

void TzvView::SetPlaneSource(TzvPlaneSource* source) {
  if (TzvUserCoordinates* ucs = UserCoordinates()) ucs->SetPlaneSource(source);
}

TmvTransform TzvView::CustomPlane() const {
  const TzvUserCoordinates* ucs = UserCoordinates();
  return ucs ? ucs->OwnPlane() : Identity();
}

void TzvView::SetCustomPlane(const TmvTransform& t) {
  if (TzvUserCoordinates* ucs = UserCoordinates()) ucs->SetCustomPlane(t);
}

TmvTransform TzvView::WorkingPlaneThrough(const TmvPoint& p) {
  TzvUserCoordinates* ucs = UserCoordinates();
  // Without user coordinates the working plane is the world XY plane at the point's height.
  const TmvTransform plane = ucs ? ucs->PlaneThrough(p) : Translation(0.0, 0.0, p.z);
  // The working plane, when the view has one, takes the same frame; the plane is returned either
  // way.
  if (TzvTransformPlane* working = WorkingPlane()) working->SetFrame(plane);
  return plane;
}

TzvRect2D TzvView::Window() const { return FCanvas ? FCanvas->Window() : TzvRect2D{0.0, 0.0, 1.0, 1.0}; }

// Without a canvas the device rectangle is the window, which is then the unit square.
TzvRect2D TzvView::DeviceRect() const { return FCanvas ? FCanvas->DeviceRect() : Window(); }

Tmv2DPoint TzvView::WindowCenter() const {
  const TzvRect2D w = Window();
  return {w.CenterX(), w.CenterY()};
}

TmvVector TzvView::ScreenDirection() const {
  return FCanvas ? FCanvas->ViewDirection() : MakeVector(0.0, 0.0, -1.0);
}

bool TzvView::WorldViewDirection(TmvVector& out) const {
  // The screen direction goes through the inverse view transform; with the default (0, 0, -1) and
  // an identity transform, the answer is (0, 0, -1).
  out = Normalize(TransformVector(Inverse(ViewTransform()), ScreenDirection()));
  return !IsZeroVector(out);
}

TmvVector TmvViewVector::Value() const {
  TmvVector direction;
  if (!FView || !FView->WorldViewDirection(direction)) return ZeroVector();
  return direction;
}

TmvLine TzvView::ViewLineThrough(const TmvPoint& p) const {
  TmvVector direction;
  WorldViewDirection(direction);
  return LineFromPointDirection(p, direction, 1.0);
}

Tmv2DPoint TzvView::Project(const TmvPoint& p) const {
  // The view-space x and y are scaled and then shifted by the origin: scale 2, origin (100, 50)
  // and view point (3, 4, z) give (106, 58).
  const TmvPoint q = TransformPoint(ViewTransform(), p);
  const TmvPoint o = Origin();
  const double s = Scale();
  return {o.x + s * q.x, o.y + s * q.y};
}

TmvPoint TzvView::Unproject(const TmvPoint& screen) const {
  const TmvPoint o = Origin();
  const double s = Scale();
  // This reverses Project: (106, 58) with the same scale and origin gives view point (3, 4),
  // keeping the screen z as the depth, and then goes back through the inverse transform.
  const TmvPoint local = MakePoint((screen.x - o.x) / s, (screen.y - o.y) / s, screen.z);
  return TransformPoint(Inverse(ViewTransform()), local);
}

TmvLine TzvView::PickRay(double x, double y) const {
  // Two points under the same screen point, at depths 0 and -1, fix the ray along the view depth.
  return LineFromPoints(Unproject(MakePoint(x, y, 0.0)), Unproject(MakePoint(x, y, -1.0)));
}

bool TzvView::ScreenToPlane(TmvPoint& point, double x, double y) {
  // The base view has no working plane, so it answers the point at depth 0 and the call never
  // fails.
  point = Unproject(MakePoint(x, y, 0.0));
  return true;
}

// ---------------------------------------------------------------------------------------------
// 2D drawing

void TzvView::Pixel(double x, double y) {
  // Every 2D call does nothing without a canvas.
  if (FCanvas) FCanvas->Pixel(x, y);
}

void TzvView::Circle(double x, double y, double radius) {
  if (FCanvas) FCanvas->Circle(x, y, radius);
}

void TzvView::MoveTo2D(double x, double y) {
  if (FCanvas) FCanvas->MoveTo(x, y);
}

void TzvView::LineTo2D(double x, double y) {
  if (FCanvas) FCanvas->LineTo(x, y);
}

void TzvView::Line2D(double x1, double y1, double x2, double y2) {
  if (FCanvas) FCanvas->Line(x1, y1, x2, y2);
}

void TzvView::Rectangle2D(double x1, double y1, double x2, double y2) {
  if (FCanvas) FCanvas->Rectangle(x1, y1, x2, y2);
}

void TzvView::Text2D(std::string_view text, TzvTextCodes codes, double gap, double x, double y) {
  if (FCanvas) FCanvas->Text(text, codes, gap, x, y);
}

void TzvView::SegmentText2D(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap) {
  if (FCanvas) FCanvas->SegmentText(segment, text, codes, gap);
}

void TzvView::Polyline2D(std::span<const Tmv2DPoint> points) {
  // An empty list draws nothing; a single point makes only a MoveTo.
  if (!FCanvas || points.empty()) return;
  FCanvas->MoveTo(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) FCanvas->LineTo(points[i].x, points[i].y);
}

void TzvView::Polygon2D(std::span<const Tmv2DPoint> points) {
  if (FCanvas) FCanvas->Polygon(points);
}

// ---------------------------------------------------------------------------------------------
// 3D drawing

void TzvView::DrawPoint(const TmvPoint& p) {
  const Tmv2DPoint q = Project(p);
  Pixel(q.x, q.y);
}

void TzvView::DrawMarker(const TmvPoint& p, double radius) {
  const Tmv2DPoint q = Project(p);
  Circle(q.x, q.y, radius);
}

void TzvView::DrawBox(const TmvPoint& p, TzvBoxMargins m) {
  const Tmv2DPoint q = Project(p);
  // The margins are added to the projected point: point (10, 20) with margins (-3, -3, 3, 3) gives
  // the rectangle from (7, 17) to (13, 23).
  Rectangle2D(q.x + m.x1, q.y + m.y1, q.x + m.x2, q.y + m.y2);
}

void TzvView::DrawLine(const TmvPoint& p1, const TmvPoint& p2) {
  const Tmv2DPoint a = Project(p1);
  const Tmv2DPoint b = Project(p2);
  Line2D(a.x, a.y, b.x, b.y);
}

void TzvView::MoveTo(const TmvPoint& p) {
  const Tmv2DPoint q = Project(p);
  MoveTo2D(q.x, q.y);
}

void TzvView::LineTo(const TmvPoint& p) {
  const Tmv2DPoint q = Project(p);
  LineTo2D(q.x, q.y);
}

// The points are joined as a polyline, not drawn one by one.
void TzvView::DrawPointList(std::span<const TmvPoint> points) { DrawPolyline(points); }

void TzvView::DrawPolyline(std::span<const TmvPoint> points) {
  if (points.empty()) return;
  MoveTo(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
}

void TzvView::DrawPolygon(std::span<const TmvPoint> points) {
  if (!FCanvas) return;
  // The scratch buffer keeps its capacity between calls, and an empty list still reaches the
  // canvas.
  FScratch.clear();
  for (const auto& p : points) FScratch.push_back(Project(p));
  FCanvas->Polygon(FScratch);
}

void TzvView::DrawText(std::string_view text, const TmvPoint& p, TzvTextCodes codes, double gap) {
  const Tmv2DPoint q = Project(p);
  Text2D(text, codes, gap, q.x, q.y);
}

void TzvView::DrawSegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap) {
  // Both ends are projected, so the canvas receives a 2D segment in output coordinates.
  const Tmv2DPoint a = Project(StartPoint(segment));
  const Tmv2DPoint b = Project(EndPoint(segment));
  SegmentText2D(LineFromPoints(a, b), text, codes, gap);
}

// ---------------------------------------------------------------------------------------------
// Signals

void TzvView::Refresh() { EmitValues(SignalRefreshRequested, this); }
void TzvView::NotifyTransformChanged() { EmitValues(SignalTransformChanged, this); }
void TzvView::NotifyScaleChanged() { EmitValues(SignalScaleChanged, this); }
