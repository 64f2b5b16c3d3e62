/*
 * Implements drawing, cloning and tree walking for the entity kinds. Each Draw turns an entity
 * into calls on a TzvCADStream (lines, markers, MoveTo/LineTo runs, texts), so the same code
 * serves both on-screen drawing and streams that only measure geometry, such as the pick stream.
 * Clone builds a fresh entity from the stored fields and passes it through Finish. Wrappers own
 * one wrapped entity and handle themselves first before forwarding drawing and the tree queries to
 * it; the colour wrappers set a colour around the wrapped draw and then restore the old one.
 * Dimension entities build their text once in the constructor and keep its parts so that Clone can
 * rebuild it.
 */
#include "views/ZelEntityKinds.h"

#include "views/ZelViewOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// ---------------------------------------------------------------------------------------------
// Entity kinds

std::unique_ptr<TzvEntity> TzvMultiNodeEntity::Clone() const {
  auto copy = std::make_unique<TzvMultiNodeEntity>();
  CloneMembersInto(*copy);
  return Finish(std::move(copy));
}

void TzvLineEntity::Draw(TzvCADStream& stream) const {
  if (FColor) stream.SetColor(*FColor);
  stream.Line(FStart, FEnd);
}

namespace {

// Draws the arc from a0 to a1 on a frame with MoveTo/LineTo, one segment per step of a full
// circle's tessellation (at least one segment).
void DrawArc(TzvCADStream& stream, const TmvTransform& frame, double radius, double a0, double a1) {
  // The clamp keeps a zero or negative option from producing a zero segment count.
  const int circleSegments = std::max(zvViewOption::CircleSegments(), 1);
  const double span = a1 - a0;
  // Example: with 36 circle segments and a span of pi/2, 9 - 1e-9 rounds up to 9 segments (10
  // points). The 1e-9 stops float error from turning an exact multiple into one extra segment. A
  // zero span still gives one segment of two equal points. A negative span is walked backwards,
  // because angle uses the signed span.
  const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(span) / (2.0 * kPi) * circleSegments - 1e-9)));
  for (int i = 0; i <= n; ++i) {
    const double angle = a0 + span * i / n;
    const TmvPoint p = TransformPoint(frame, MakePoint(radius * std::cos(angle), radius * std::sin(angle), 0.0));
    if (i == 0)
      stream.MoveTo(p);
    else
      stream.LineTo(p);
  }
}

}  // namespace

void TzvArcEntity::Draw(TzvCADStream& stream) const {
  DrawArc(stream, FArc.Frame, FArc.Radius, FArc.StartAngle, FArc.EndAngle);
}

void TzvConeEntity::Draw(TzvCADStream& stream) const {
  // The top circle uses the base frame shifted by Height. Both arcs and every generator line are
  // built from these two frames, so the cone's ends stay matched.
  const TmvTransform top = Multiply(Translation(0.0, 0.0, FCone.Height), FCone.Frame);
  TzvArcEntity(TzvArc{FCone.Frame, FCone.BaseRadius, FCone.StartAngle, FCone.EndAngle}).Draw(stream);
  TzvArcEntity(TzvArc{top, FCone.TopRadius, FCone.StartAngle, FCone.EndAngle}).Draw(stream);
  const double span = FCone.EndAngle - FCone.StartAngle;
  // Example: a full turn (2pi) with a step of pi/18 gives n = 36; with Every = 3 the loop draws
  // lines at i = 0, 3, ..., 36, which is 13 lines. On a full turn the first and last lines
  // coincide. A zero Step gives n = 0 and one line at StartAngle.
  const int n = IsZero(FCone.Step) ? 0 : static_cast<int>(std::lround(std::fabs(span / FCone.Step)));
  // Clamping to at least 1 keeps the loop advancing.
  const int every = std::max(FCone.Every, 1);
  for (int i = 0; i <= n; i += every) {
    // The n == 0 case avoids dividing by zero.
    const double angle = n == 0 ? FCone.StartAngle : FCone.StartAngle + span * i / n;
    const double c = std::cos(angle), s = std::sin(angle);
    stream.Line(TransformPoint(FCone.Frame, MakePoint(FCone.BaseRadius * c, FCone.BaseRadius * s, 0.0)),
                TransformPoint(top, MakePoint(FCone.TopRadius * c, FCone.TopRadius * s, 0.0)));
  }
}

namespace {
std::vector<TmvPoint> ArrowHead(const TmvPoint& tip, const TmvVector& direction, const TmvVector& side,
                                double length, double width) {
  // Example: direction (1,0,0) and side (1,1,0) give across (0,1,0). With length 2 and width 1,
  // the base is the tip minus (2,0,0), and the two corners lie 0.5 to either side of the base
  // along across. The list ends at the tip it started from.
  const TmvVector d = Normalize(direction);
  // The part of `side` perpendicular to the direction.
  const TmvVector across = Normalize(Subtract(side, Scale(d, Dot(side, d))));
  const TmvPoint base = Offset(tip, Scale(d, -length));
  return {tip, Offset(base, Scale(across, width / 2.0)), Offset(base, Scale(across, -width / 2.0)), tip};
}
}  // namespace

// The outline is computed once here; the raw arguments are kept only so that Clone can recompute
// it.
TzvArrowHeadEntity::TzvArrowHeadEntity(const TmvPoint& tip, const TmvVector& direction, const TmvVector& side,
                                       double length, double width)
    : FTip(tip), FDirection(direction), FSide(side), FLength(length), FWidth(width),
      FHead(ArrowHead(tip, direction, side, length, width)) {}

void TzvArrowHeadEntity::Draw(TzvCADStream& stream) const { FHead.Draw(stream); }

void TzvTextAlignedEntity::Draw(TzvCADStream& stream) const {
  // Text colours are set only when the stream has a view with a canvas. Other streams, such as the
  // pick stream when it has no panel, just receive the segment text.
  if (TzvView* view = stream.View(); view && view->Canvas()) {
    view->Canvas()->SetTextColor(zvColors::Black);
    view->Canvas()->SetFontColor(zvColors::White);
  }
  stream.SegmentText(FSegment, FText, FCodes, FGap);
}

// ---------------------------------------------------------------------------------------------
// Wrappers

void TzvWrapperEntity::Draw(TzvCADStream& stream) const {
  if (FWrapped) FWrapped->Draw(stream);
}

std::unique_ptr<TzvEntity> TzvWrapperEntity::Clone() const {
  // An empty wrapper clones to a wrapper holding null.
  return Finish(std::make_unique<TzvWrapperEntity>(CloneWrapped()));
}

int TzvWrapperEntity::EntityCount() const { return 1 + (FWrapped ? FWrapped->EntityCount() : 0); }

int TzvWrapperEntity::CountOfClasses(const TzvEntityFilter& classes) const {
  return TzvEntity::CountOfClasses(classes) + (FWrapped ? FWrapped->CountOfClasses(classes) : 0);
}

void TzvWrapperEntity::Collect(const TzvEntityFilter& filter, std::vector<TzvEntity*>& selected,
                               std::vector<TzvEntity*>* other) {
  // The wrapper itself is tested with a null `other`, so it never lands in `other`; only the
  // wrapped subtree receives that list.
  TzvEntity::Collect(filter, selected, nullptr);
  if (FWrapped) FWrapped->Collect(filter, selected, other);
}

bool TzvWrapperEntity::Contains(const TzvEntity* entity) const {
  return entity == this || (FWrapped && FWrapped->Contains(entity));
}

bool TzvWrapperEntity::Remove(const TzvEntity* entity) {
  if (!FWrapped) return false;
  // Only the direct child is dropped here, which leaves an empty wrapper whose Draw does nothing.
  // Deeper matches are handed down. Passing the wrapper itself returns false unless its child can
  // remove it.
  if (FWrapped.get() == entity) {
    FWrapped.reset();
    return true;
  }
  return FWrapped->Remove(entity);
}

TzvEntity* TzvWrapperEntity::FindBySource(const TzvEventObject* object) {
  // The wrapper's own source is checked first, so the wrapper wins when both it and its child
  // match.
  if (TzvEntity* self = TzvEntity::FindBySource(object)) return self;
  return FWrapped ? FWrapped->FindBySource(object) : nullptr;
}

void TzvWrapperEntity::CollectBySource(const std::function<bool(const TzvEventObject*)>& test,
                                       std::vector<TzvEntity*>& list) {
  TzvEntity::CollectBySource(test, list);
  if (FWrapped) FWrapped->CollectBySource(test, list);
}

void TzvColorWrapperEntity::Draw(TzvCADStream& stream) const {
  // Saving and restoring the colour keeps it from leaking into entities drawn after this one.
  // Nested wrappers therefore unwind in reverse order.
  const TzvColor previous = stream.Color();
  stream.SetColor(FColor);
  TzvWrapperEntity::Draw(stream);
  stream.SetColor(previous);
}

std::unique_ptr<TzvEntity> TzvColorWrapperEntity::Clone() const {
  return Finish(std::make_unique<TzvColorWrapperEntity>(CloneWrapped(), FColor));
}

void TzvColorPacketWrapperEntity::Draw(TzvCADStream& stream) const {
  const TzvColor previous = stream.Color();
  // The colour is looked up at each draw, so a SetState call takes effect on the next redraw.
  stream.SetColor(FPacket->PenColor(FState));
  TzvWrapperEntity::Draw(stream);
  stream.SetColor(previous);
}

std::unique_ptr<TzvEntity> TzvColorPacketWrapperEntity::Clone() const {
  // The constructor stores the address of the packet it is given, so the clone points at this same
  // packet.
  return Finish(std::make_unique<TzvColorPacketWrapperEntity>(CloneWrapped(), *FPacket, FState));
}

// ---------------------------------------------------------------------------------------------
// Dimensions

namespace {
std::string FormatValue(double v) {
  char buffer[64];
  // Example: 3.14159 formats as "3.14" and 2.5 as "2.50".
  const int n = std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}
}  // namespace

std::unique_ptr<TzvEntity> TzvDimensionEntities::Clone() const {
  auto copy = std::make_unique<TzvDimensionEntities>(FText);
  CloneMembersInto(*copy);
  return Finish(std::move(copy));
}

// Example: "Width", 2.5, "mm" gives "Width 2.50 mm". An empty unit gives "Width 2.50", with no
// trailing space.
TzvUnitFloatDimensionEntity::TzvUnitFloatDimensionEntity(std::string_view text, double value, std::string_view unit,
                                                         const TmvPoint& anchor)
    : TzvDimensionEntity(std::string(text) + " " + FormatValue(value) + (unit.empty() ? "" : " ") + std::string(unit),
                         anchor),
      FLabel(text), FUnit(unit), FValue(value) {}

std::unique_ptr<TzvEntity> TzvUnitFloatDimensionEntity::Clone() const {
  return Finish(std::make_unique<TzvUnitFloatDimensionEntity>(FLabel, FValue, FUnit, Anchor()));
}

void TzvLineDimensionEntity::Draw(TzvCADStream& stream) const {
  // Example: P1 (0,0,0), P2 (4,0,0) and offset 1 give along (4,0,0). Z x along is (0,4,0), which
  // normalises to across (0,1,0). The result is extension lines to (0,1,0) and (4,1,0), and the
  // text "4.00" at (2,1,0). A negative offset puts the dimension on the other side.
  const TmvVector along = Difference(FP1, FP2);
  // The dimension line runs parallel to the measured points, `offset` away in the XY plane.
  const TmvVector across = Scale(Normalize(Cross(ZAxis(), along)), FOffset);
  const TmvPoint a = Offset(FP1, across), b = Offset(FP2, across);
  stream.Line(FP1, a);
  stream.Line(FP2, b);
  stream.Line(a, b);
  const TmvPoint mid = MakePoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
  stream.Text(FormatValue(Measurement()) + (FUnit.empty() ? "" : " ") + FUnit, mid, {1, 2}, 2.0);
}

void TzvArcDimensionEntity::Draw(TzvCADStream& stream) const {
  DrawArc(stream, FArc.Frame, FArc.Radius, FArc.StartAngle, FArc.EndAngle);
  // The value is placed at the arc's angular midpoint. For example, an arc from 0 to pi/2 shows
  // "90.00" at 45 degrees.
  const double mid = (FArc.StartAngle + FArc.EndAngle) / 2.0;
  const TmvPoint at =
      TransformPoint(FArc.Frame, MakePoint(FArc.Radius * std::cos(mid), FArc.Radius * std::sin(mid), 0.0));
  stream.Text(FormatValue(Measurement()) + (FUnit.empty() ? "" : " ") + FUnit, at, {1, 2}, 2.0);
}

// Example: label "Open" with value true gives "Open: True".
TzvBooleanDimensionEntity::TzvBooleanDimensionEntity(std::string_view label, bool value, const TmvPoint& anchor)
    : TzvDimensionEntity(std::string(label) + (value ? ": True" : ": False"), anchor), FLabel(label), FValue(value) {}

std::unique_ptr<TzvEntity> TzvBooleanDimensionEntity::Clone() const {
  return Finish(std::make_unique<TzvBooleanDimensionEntity>(FLabel, FValue, Anchor()));
}

// Example: label "Count" with value 3 gives "Count: 3".
TzvIntegerDimensionEntity::TzvIntegerDimensionEntity(std::string_view label, int value, const TmvPoint& anchor)
    : TzvDimensionEntity(std::string(label) + ": " + std::to_string(value), anchor), FLabel(label), FValue(value) {}

std::unique_ptr<TzvEntity> TzvIntegerDimensionEntity::Clone() const {
  return Finish(std::make_unique<TzvIntegerDimensionEntity>(FLabel, FValue, Anchor()));
}

namespace {
std::string OptionText(std::string_view label, int index, const std::vector<std::string>& options) {
  // Example: label "Mode", index 1 and options {"A","B"} give "Mode: B". Index 5 or -1 gives
  // "Mode: ", with no option.
  const bool valid = index >= 0 && index < static_cast<int>(options.size());
  return std::string(label) + ": " + (valid ? options[static_cast<std::size_t>(index)] : std::string());
}
}  // namespace

// The base class is built first, so `options` is read by OptionText before it is moved into
// FOptions.
TzvOptionDimensionEntity::TzvOptionDimensionEntity(std::string_view label, int index,
                                                   std::vector<std::string> options, const TmvPoint& anchor)
    : TzvDimensionEntity(OptionText(label, index, options), anchor), FLabel(label), FIndex(index),
      FOptions(std::move(options)) {}

std::unique_ptr<TzvEntity> TzvOptionDimensionEntity::Clone() const {
  return Finish(std::make_unique<TzvOptionDimensionEntity>(FLabel, FIndex, FOptions, Anchor()));
}

