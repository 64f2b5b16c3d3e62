/*
 * Implements the shared behaviour of the drawing streams, the box that the extents stream
 * collects, and the symbol scale. The base stream breaks circles and point lists down into MoveTo
 * and LineTo, so a subclass that overrides only those two calls, as the extents stream does, still
 * sees every point. The view stream hands each call to its view and does nothing when it has no
 * view. The wrapper sends copies of mapped points to its target and runs scoped draw functions on
 * itself, so nested drawing keeps passing through the mapping. The scale turns the projection of a
 * unit box into a size in world units.
 */
#include "views/ZelCADStream.h"

#include "views/ZelEntityKinds.h"
#include "views/ZelViewOptions.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// TzvCADStream

bool TzvCADStream::VisitEntity(const TzvEntity& entity) {
  // Always answers true, so the base stream never stops an entity walk early.
  entity.Draw(*this);
  return true;
}

// Draws n + 1 points, and the last one repeats the first at angle 2π to close the loop. With n = 4
// the local points are (r,0), (0,r), (-r,0), (0,-r) and (r,0), each carried into the world by
// Frame. A negative n draws nothing.
void TzvCADStream::Circle(const TzvCircle& circle) {
  const int n = zvViewOption::CircleSegments();
  if (n < 0) return;
  // n = 0 would divide by zero: it draws the single point at local +X.
  for (int i = 0; i <= n; ++i) {
    const double angle = n == 0 ? 0.0 : 2.0 * kPi * i / n;
    const TmvPoint p = TransformPoint(
        circle.Frame, MakePoint(circle.Radius * std::cos(angle), circle.Radius * std::sin(angle), 0.0));
    if (i == 0)
      MoveTo(p);
    else
      LineTo(p);
  }
}

// An empty span draws nothing, and a single point only moves the pen.
void TzvCADStream::PointList(std::span<const TmvPoint> points) {
  if (points.empty()) return;
  MoveTo(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
}

// The qualified call skips virtual dispatch. A subclass that overrides PointList but not Polyline
// or Polygon therefore still gets the MoveTo/LineTo form here. The polygon is not closed back to
// its first point.
void TzvCADStream::Polyline(std::span<const TmvPoint> points) { TzvCADStream::PointList(points); }

void TzvCADStream::Polygon(std::span<const TmvPoint> points) { TzvCADStream::PointList(points); }

void TzvCADStream::Entity(const TzvEntity& entity) { entity.Draw(*this); }

// A null entity is ignored. A non-null one is destroyed when this call returns, because the base
// keeps nothing.
void TzvCADStream::Entity(std::unique_ptr<TzvEntity> entity) {
  if (entity) entity->Draw(*this);
}

// The base ignores the packet and the event objects and only runs the function on this same
// stream, so no colour is applied here.
void TzvCADStream::ColorScope(const TzvDrawColorPacket&, const TzvDrawFunction& draw) {
  if (draw) draw(*this);
}

void TzvCADStream::SelectableScope(TzvEventObject*, TzvEventObject*, const TzvDrawFunction& draw) {
  if (draw) draw(*this);
}

void TzvCADStream::PlainScope(TzvEventObject*, TzvEventObject*, const TzvDrawFunction& draw) {
  if (draw) draw(*this);
}

// True only for the exact value 1. Any other setting counts as not accurate.
bool TzvCADStream::ViewSolidAccurate() const { return zvViewOption::ViewSolidAccuracy() == 1; }

bool TzvCADStream::OutputSolidAccurate() const { return zvViewOption::OutputSolidAccuracy() == 1; }

// ---------------------------------------------------------------------------------------------
// TzvViewCADStream

void TzvViewCADStream::SetColor(TzvColor c) {
  // With no view or no canvas the colour is dropped without any signal.
  if (FView && FView->Canvas()) FView->Canvas()->SetPenColor(c);
}

// The brush style is set to solid along with the colour, so polygons that follow are filled and
// not left hollow.
void TzvViewCADStream::SetFillColor(TzvColor c) {
  if (!FView || !FView->Canvas()) return;
  FView->Canvas()->SetBrushColor(c);
  FView->Canvas()->SetBrushStyle(TzvBrushStyle::Solid);
}

// Without a canvas this falls back to the base answer, White, so it need not match the last colour
// set.
TzvColor TzvViewCADStream::Color() const {
  return FView && FView->Canvas() ? FView->Canvas()->PenColor() : TzvCADStream::Color();
}

void TzvViewCADStream::Text(std::string_view text, const TmvPoint& anchor, TzvTextCodes codes, double gap) {
  if (FView) FView->DrawText(text, anchor, codes, gap);
}

void TzvViewCADStream::SegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap) {
  if (FView) FView->DrawSegmentText(segment, text, codes, gap);
}

void TzvViewCADStream::Point(const TmvPoint& p) {
  if (FView) FView->DrawPoint(p);
}

void TzvViewCADStream::Marker(const TmvPoint& p, double size) {
  if (FView) FView->DrawMarker(p, size);
}

void TzvViewCADStream::Box(const TmvPoint& p, TzvBoxMargins margins) {
  if (FView) FView->DrawBox(p, margins);
}

// Like every forwarder in this class, this does nothing when the stream has no view.
void TzvViewCADStream::MoveTo(const TmvPoint& p) {
  if (FView) FView->MoveTo(p);
}

void TzvViewCADStream::LineTo(const TmvPoint& p) {
  if (FView) FView->LineTo(p);
}

void TzvViewCADStream::Line(const TmvPoint& p1, const TmvPoint& p2) {
  if (FView) FView->DrawLine(p1, p2);
}

void TzvViewCADStream::PointList(std::span<const TmvPoint> points) {
  if (FView) FView->DrawPointList(points);
}

void TzvViewCADStream::Polyline(std::span<const TmvPoint> points) {
  if (FView) FView->DrawPolyline(points);
}

void TzvViewCADStream::Polygon(std::span<const TmvPoint> points) {
  if (FView) FView->DrawPolygon(points);
}

// Uses the base Entity(unique_ptr) path, which draws the entity and then destroys it before
// returning.
void TzvViewCADStream::DrawOnce(std::unique_ptr<TzvEntity> entity) { Entity(std::move(entity)); }

// Always answers null here, because the dimension entity no longer exists once DrawOnce returns.
TzvEntity* TzvViewCADStream::ValueDimension(std::string_view text, double value, std::string_view unit,
                                            const TmvPoint& anchor) {
  DrawOnce(std::make_unique<TzvUnitFloatDimensionEntity>(text, value, unit, anchor));
  return nullptr;
}

TzvEntity* TzvViewCADStream::LineDimension(const TmvPoint& p1, const TmvPoint& p2, double offset,
                                           std::string_view unit) {
  DrawOnce(std::make_unique<TzvLineDimensionEntity>(p1, p2, offset, std::string(unit)));
  return nullptr;
}

TzvEntity* TzvViewCADStream::ArcDimension(const TzvArc& arc, std::string_view unit) {
  DrawOnce(std::make_unique<TzvArcDimensionEntity>(arc, std::string(unit)));
  return nullptr;
}

TzvEntity* TzvViewCADStream::LabelValue(std::string_view label, const TmvPoint& anchor) {
  DrawOnce(std::make_unique<TzvLabelDimensionEntity>(std::string(label), anchor));
  return nullptr;
}

TzvEntity* TzvViewCADStream::BooleanValue(std::string_view label, bool value, const TmvPoint& anchor) {
  DrawOnce(std::make_unique<TzvBooleanDimensionEntity>(label, value, anchor));
  return nullptr;
}

TzvEntity* TzvViewCADStream::IntegerValue(std::string_view label, int value, const TmvPoint& anchor) {
  DrawOnce(std::make_unique<TzvIntegerDimensionEntity>(label, value, anchor));
  return nullptr;
}

TzvEntity* TzvViewCADStream::OptionValue(std::string_view label, int index, std::span<const std::string> options,
                                         const TmvPoint& anchor) {
  // The options are copied out, because the span does not own its strings and the entity takes a
  // vector.
  DrawOnce(std::make_unique<TzvOptionDimensionEntity>(
      label, index, std::vector<std::string>(options.begin(), options.end()), anchor));
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TzvWrapperCADStream

TmvLine TzvWrapperCADStream::Map(const TmvLine& l) const {
  // A line is mapped through its two endpoints, so a subclass only has to map points.
  return LineFromPoints(Map(StartPoint(l)), Map(EndPoint(l)));
}

// A fresh list rather than a reused one: the target may draw back into this wrapper.
std::vector<TmvPoint> TzvWrapperCADStream::MapAll(std::span<const TmvPoint> points) const {
  // Reserving first avoids regrowth, and the mapped points keep their input order.
  std::vector<TmvPoint> mapped;
  mapped.reserve(points.size());
  for (const auto& p : points) mapped.push_back(Map(p));
  return mapped;
}

void TzvWrapperCADStream::PointList(std::span<const TmvPoint> points) { FTarget->PointList(MapAll(points)); }

void TzvWrapperCADStream::Polyline(std::span<const TmvPoint> points) { FTarget->Polyline(MapAll(points)); }

void TzvWrapperCADStream::Polygon(std::span<const TmvPoint> points) { FTarget->Polygon(MapAll(points)); }

void TzvWrapperCADStream::ColorScope(const TzvDrawColorPacket& packet, const TzvDrawFunction& draw) {
  // The lambda holds draw by reference, so it is valid only while this call runs. When draw is
  // empty, an empty function is passed on, and the target's check then skips it.
  FTarget->ColorScope(packet, draw ? TzvDrawFunction([this, &draw](TzvCADStream&) { draw(*this); })
                                   : TzvDrawFunction());
}

void TzvWrapperCADStream::SelectableScope(TzvEventObject* object, TzvEventObject* source,
                                          const TzvDrawFunction& draw) {
  FTarget->SelectableScope(object, source,
                           draw ? TzvDrawFunction([this, &draw](TzvCADStream&) { draw(*this); })
                                : TzvDrawFunction());
}

void TzvWrapperCADStream::PlainScope(TzvEventObject* object, TzvEventObject* source, const TzvDrawFunction& draw) {
  FTarget->PlainScope(object, source,
                      draw ? TzvDrawFunction([this, &draw](TzvCADStream&) { draw(*this); }) : TzvDrawFunction());
}

// ---------------------------------------------------------------------------------------------
// TzvTransformedCADStream

TmvPoint TzvTransformedCADStream::MapPoint(const TmvPoint& p) const {
  // The target's mapping comes first and then this stream's transform, so nested transformed
  // streams compose from the innermost target outwards.
  return TransformPoint(FTransform, TzvWrapperCADStream::MapPoint(p));
}

// Each endpoint of the line the target has already mapped is carried by the transform on its own.
TmvLine TzvTransformedCADStream::MapLine(const TmvLine& l) const {
  const TmvLine first = TzvWrapperCADStream::MapLine(l);
  return LineFromPoints(TransformPoint(FTransform, StartPoint(first)), TransformPoint(FTransform, EndPoint(first)));
}

// ---------------------------------------------------------------------------------------------
// Extents

void TzvExtents::Add(const TmvPoint& p) {
  // A NaN point must stay out of the box. A first NaN corner would stick, because std::min and
  // std::max comparisons with NaN are false and keep the left value.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
    ++NonFinite;
    return;
  }
  // The first finite point sets both corners.
  if (!Valid) {
    Min = Max = MakePoint(p.x, p.y, p.z);
    Valid = true;
    return;
  }
  // Example: a box from (0,0,0) to (1,1,1) plus the point (2,-1,0.5) becomes a box from (0,-1,0)
  // to (2,1,1).
  Min = MakePoint(std::min(Min.x, p.x), std::min(Min.y, p.y), std::min(Min.z, p.z));
  Max = MakePoint(std::max(Max.x, p.x), std::max(Max.y, p.y), std::max(Max.z, p.z));
}

// The other box's NonFinite count is added even when that box is invalid. Its two corners were
// accepted by Add, so they are finite and add no further count, and the box spanned by them covers
// the whole other box.
void TzvExtents::Merge(const TzvExtents& other) {
  NonFinite += other.NonFinite;
  if (!other.Valid) return;
  Add(other.Min);
  Add(other.Max);
}

// On an invalid box this answers the origin, because Min and Max start at zero. Callers check
// Valid first.
TmvPoint TzvExtents::Center() const {
  return MakePoint((Min.x + Max.x) / 2.0, (Min.y + Max.y) / 2.0, (Min.z + Max.z) / 2.0);
}

TmvVector TzvExtents::Size() const { return Difference(Min, Max); }

TzvExtents TzvExtentsCADStream::EntityExtents(const TzvEntity& entity) {
  TzvExtentsCADStream stream;
  entity.Draw(stream);
  return stream.Extents();
}

// A null function draws nothing and yields an invalid box.
TzvExtents TzvExtentsCADStream::Measure(const TzvDrawFunction& draw) {
  TzvExtentsCADStream stream;
  if (draw) draw(stream);
  return stream.Extents();
}

TmvPoint TzvExtentsCADStream::EntityCenter(const TzvEntity& entity) {
  const TzvExtents box = EntityExtents(entity);
  // An entity that draws nothing and one centred at the origin give the same answer.
  return box.Valid ? box.Center() : MakePoint(0.0, 0.0, 0.0);
}

TmvPoint TzvExtentsCADStream::EntityMinimum(const TzvEntity& entity) {
  const TzvExtents box = EntityExtents(entity);
  return box.Valid ? box.Min : MakePoint(0.0, 0.0, 0.0);
}

TmvPoint TzvExtentsCADStream::EntityMaximum(const TzvEntity& entity) {
  const TzvExtents box = EntityExtents(entity);
  return box.Valid ? box.Max : MakePoint(0.0, 0.0, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Symbol scales

TzvRect2D TzvCADScale::UnitBox() const {
  // Without a view each point projects to its x and y, dropping z, so the box runs from (0,0) to
  // (1,1).
  const TzvView* view = ScaleView();
  const TmvPoint corners[4] = {MakePoint(0, 0, 0), MakePoint(0, 0, 1), MakePoint(0, 1, 0), MakePoint(1, 0, 0)};
  TzvRect2D box{};
  for (int i = 0; i < 4; ++i) {
    const Tmv2DPoint q = view ? view->Project(corners[i]) : Make2DPoint(corners[i].x, corners[i].y);
    // The first corner starts the rectangle, and each later one widens it.
    box = i == 0 ? TzvRect2D{q.x, q.y, q.x, q.y}
                 : TzvRect2D{std::min(box.x1, q.x), std::min(box.y1, q.y), std::max(box.x2, q.x),
                             std::max(box.y2, q.y)};
  }
  return box;
}

namespace {
// a / b, or 0 when b vanishes (a degenerate projection gives no size instead of infinity).
double Ratio(double a, double b) { return IsZero(b) ? 0.0 : a / b; }
}  // namespace

// Example: a reference rectangle of 800×600, a unit box of 200×100 and a factor of 0.1 give ratios
// of 4 and 6, so the size is 0.6. A zero-width unit box makes its ratio 0, so the other axis
// decides the size.
double TzvCADScale::SymbolSize() const {
  const TzvRect2D a = ReferenceRect();
  const TzvRect2D b = UnitBox();
  return Factor() * std::max(Ratio(a.Width(), b.Width()), Ratio(a.Height(), b.Height()));
}

// Example: with a unit box of 200×100 this gives max(0.005, 0.01), which is 0.01.
double TzvCADScale::WorldPerOutput() const {
  const TzvRect2D b = UnitBox();
  return std::max(Ratio(1.0, b.Width()), Ratio(1.0, b.Height()));
}

TzvRect2D TzvViewCADScale::ReferenceRect() const {
  // Without a view the reference is the unit rectangle, and SymbolSize then depends only on the
  // factor and the unit box.
  if (!FView) return {0.0, 0.0, 1.0, 1.0};
  return FMode == 1 ? FView->DeviceRect() : FView->Window();
}
