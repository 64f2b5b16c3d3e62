// The building stream: what a design object draws becomes an entity tree.

#include "views/ZelDesignCADStream.h"

#include <utility>

// Each stream owns its root collection through FRoot and keeps a stack of open groups that always
// starts with the root.
TzvDesignCADStream::TzvDesignCADStream(TzvEventObject* pickReceiver, TzvPickCallback pickCallback,
                                       std::int32_t pickExtra)
    : FPickReceiver(pickReceiver), FPickCallback(std::move(pickCallback)), FPickExtra(pickExtra),
      FRoot(std::make_unique<TzvEntities>()) {
  // The bottom entry has no holder because FRoot owns the root. PopGroup never pops it (size below
  // 2), so CurrentGroup always has a collection to add to.
  FOpenGroups.push_back({nullptr, FRoot.get()});
}

TzvDesignCADStream::~TzvDesignCADStream() = default;

TzvEntities* TzvDesignCADStream::CurrentGroup() const { return FOpenGroups.back().Collection; }

// The holder is kept alongside the collection it answers from AsCollection. When the group closes,
// PopGroup moves the holder itself, which may be a wrapper, into the enclosing group rather than
// the bare collection.
void TzvDesignCADStream::PushHolder(std::unique_ptr<TzvEntity> holder) {
  TzvEntities* collection = holder->AsCollection();
  FOpenGroups.push_back({std::move(holder), collection});
}

// The answered collection stays owned by its stack entry until PopGroup moves it into the
// enclosing group.
TzvEntities* TzvDesignCADStream::PushGroup() {
  auto group = std::make_unique<TzvEntities>();
  TzvEntities* collection = group.get();
  PushHolder(std::move(group));
  return collection;
}

TzvEntity* TzvDesignCADStream::PopGroup() {
  if (FOpenGroups.size() < 2) return nullptr;
  // The holder is moved out before pop_back so it outlives the stack entry.
  std::unique_ptr<TzvEntity> holder = std::move(FOpenGroups.back().Holder);
  FOpenGroups.pop_back();
  TzvEntity* closed = holder.get();
  // After the pop, CurrentGroup is the enclosing group. With root, A and B open, popping B adds B
  // to A, and the next pop adds A to the root.
  CurrentGroup()->Add(std::move(holder));
  return closed;
}

TzvEntity* TzvDesignCADStream::AddToGroup(std::unique_ptr<TzvEntity> entity) {
  TzvEntity* added = entity.get();
  CurrentGroup()->Add(std::move(entity));
  return added;
}

// While BeginDimensions has a collection open, dimensions go into it whatever group is current.
// That collection was itself added to the group that was current when it was opened.
TzvEntity* TzvDesignCADStream::AddDimension(std::unique_ptr<TzvEntity> entity) {
  if (!FOpenDimensions) return AddToGroup(std::move(entity));
  TzvEntity* added = entity.get();
  FOpenDimensions->Add(std::move(entity));
  return added;
}

std::unique_ptr<TzvEntities> TzvDesignCADStream::TakeResult() {
  // Groups still open are closed innermost first, each landing in its parent, so everything ends
  // up under the root.
  while (PopGroup()) {
  }
  // FOpenDimensions points into the tree being handed out, so it is dropped before the hand-out.
  FOpenDimensions = nullptr;
  std::unique_ptr<TzvEntities> result = std::move(FRoot);
  // The bottom stack entry is pointed at the fresh root so the stream can keep drawing after the
  // hand-out.
  FRoot = std::make_unique<TzvEntities>();
  FOpenGroups.front().Collection = FRoot.get();
  return result;
}

std::unique_ptr<TzvEntities> TzvDesignCADStream::BuildEntities(TzvEventObject* receiver, TzvPickCallback callback,
                                                               std::int32_t extra, const TzvDrawFunction& draw) {
  TzvDesignCADStream stream(receiver, std::move(callback), extra);
  // With no draw function the answer is an empty root.
  if (draw) draw(stream);
  return stream.TakeResult();
}

std::unique_ptr<TzvEntities> TzvDesignCADStream::BuildEntities(const TzvDrawFunction& draw) {
  // With no receiver, SelectableScope connects no pick handlers.
  return BuildEntities(nullptr, {}, 0, draw);
}

void TzvDesignCADStream::Text(std::string_view text, const TmvPoint& anchor, TzvTextCodes codes, double gap) {
  AddToGroup(std::make_unique<TzvTextPointEntity>(std::string(text), anchor, codes, gap));
}

void TzvDesignCADStream::SegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes,
                                     double gap) {
  AddToGroup(std::make_unique<TzvTextAlignedEntity>(segment, std::string(text), codes, gap));
}

// The segment runs from the last point to p, and p becomes the start of the next one. For example,
// MoveTo(a), LineTo(b), LineTo(c) gives segments a–b and b–c. Before any MoveTo, the start is the
// origin.
void TzvDesignCADStream::LineTo(const TmvPoint& p) {
  AddToGroup(std::make_unique<TzvLineEntity>(FLastPoint, p));
  FLastPoint = p;
}

void TzvDesignCADStream::PointList(std::span<const TmvPoint> points) {
  // The points are copied into the entity's own vector, so it does not refer to the caller's span.
  AddToGroup(std::make_unique<TzvFaceEntity>(std::vector<TmvPoint>(points.begin(), points.end())));
}

void TzvDesignCADStream::Polyline(std::span<const TmvPoint> points) {
  AddToGroup(std::make_unique<TzvPolylineEntity>(std::vector<TmvPoint>(points.begin(), points.end())));
}

void TzvDesignCADStream::Polygon(std::span<const TmvPoint> points) {
  AddToGroup(std::make_unique<TzvPolygonEntity>(std::vector<TmvPoint>(points.begin(), points.end())));
}

namespace {
// A frame whose local Z axis is the normal (the plane of a circle given by centre and normal).
TmvTransform CircleFrame(const TmvPoint& center, const TmvVector& normal) {
  const TmvTransform f = FrameFromNormal(center, normal);
  return Frame(center, TransformVector(f, YAxis()), TransformVector(f, ZAxis()));
}
}  // namespace

void TzvDesignCADStream::CircleEntity(const TzvCircle& circle) {
  AddToGroup(std::make_unique<TzvCircleEntity>(circle));
}

void TzvDesignCADStream::CircleCenterNormal(const TmvPoint& center, const TmvVector& normal, double radius) {
  AddToGroup(std::make_unique<TzvCircleEntity>(TzvCircle{CircleFrame(center, normal), radius}));
}

void TzvDesignCADStream::Arc(const TzvArc& arc) { AddToGroup(std::make_unique<TzvArcEntity>(arc)); }

void TzvDesignCADStream::ArcCenterNormal(const TmvPoint& center, const TmvVector& normal, double radius, double a0,
                                         double a1) {
  AddToGroup(std::make_unique<TzvArcEntity>(TzvArc{CircleFrame(center, normal), radius, a0, a1}));
}

// A clone is added and the caller keeps the original.
void TzvDesignCADStream::Entity(const TzvEntity& entity) { AddToGroup(entity.Clone()); }

void TzvDesignCADStream::Entity(std::unique_ptr<TzvEntity> entity) {
  // A null entity is ignored.
  if (entity) AddToGroup(std::move(entity));
}

TzvEntity* TzvDesignCADStream::ValueDimension(std::string_view text, double value, std::string_view unit,
                                              const TmvPoint& anchor) {
  return AddDimension(std::make_unique<TzvUnitFloatDimensionEntity>(text, value, unit, anchor));
}

TzvEntity* TzvDesignCADStream::LineDimension(const TmvPoint& p1, const TmvPoint& p2, double offset,
                                             std::string_view unit) {
  return AddDimension(std::make_unique<TzvLineDimensionEntity>(p1, p2, offset, std::string(unit)));
}

TzvEntity* TzvDesignCADStream::ArcDimension(const TzvArc& arc, std::string_view unit) {
  return AddDimension(std::make_unique<TzvArcDimensionEntity>(arc, std::string(unit)));
}

TzvEntity* TzvDesignCADStream::LabelValue(std::string_view label, const TmvPoint& anchor) {
  return AddDimension(std::make_unique<TzvLabelDimensionEntity>(std::string(label), anchor));
}

TzvEntity* TzvDesignCADStream::BooleanValue(std::string_view label, bool value, const TmvPoint& anchor) {
  return AddDimension(std::make_unique<TzvBooleanDimensionEntity>(label, value, anchor));
}

TzvEntity* TzvDesignCADStream::IntegerValue(std::string_view label, int value, const TmvPoint& anchor) {
  return AddDimension(std::make_unique<TzvIntegerDimensionEntity>(label, value, anchor));
}

TzvEntity* TzvDesignCADStream::OptionValue(std::string_view label, int index, std::span<const std::string> options,
                                           const TmvPoint& anchor) {
  return AddDimension(std::make_unique<TzvOptionDimensionEntity>(
      label, index, std::vector<std::string>(options.begin(), options.end()), anchor));
}

// The collection is added to the current group at once, so the tree owns it while FOpenDimensions
// only points at it. A second BeginDimensions replaces the pointer; it does not nest.
TzvDimensionEntities* TzvDesignCADStream::BeginDimensions(std::string_view text) {
  auto dimensions = std::make_unique<TzvDimensionEntities>(std::string(text));
  FOpenDimensions = dimensions.get();
  AddToGroup(std::move(dimensions));
  return FOpenDimensions;
}

// Answers the collection that was open, or null. Later dimensions go to the current group again.
TzvDimensionEntities* TzvDesignCADStream::EndDimensions() { return std::exchange(FOpenDimensions, nullptr); }

void TzvDesignCADStream::ColorScope(const TzvDrawColorPacket& packet, const TzvDrawFunction& draw) {
  // The wrapper holds a fresh collection, and PushHolder takes the drawing target from the
  // wrapper's AsCollection. The wrapper is added to the enclosing group even when draw is empty.
  PushHolder(std::make_unique<TzvColorPacketWrapperEntity>(std::make_unique<TzvEntities>(), packet));
  if (draw) draw(*this);
  PopGroup();
}

// Both callers check draw before calling. The source is set on the closed group, which watches
// that object and reads null once it is destroyed.
TzvEntity* TzvDesignCADStream::Scope(TzvEventObject* source, const TzvDrawFunction& draw) {
  PushGroup();
  draw(*this);
  TzvEntity* group = PopGroup();
  group->SetSource(source);
  return group;
}

// The first argument is unused. The group starts not selectable, as every TzvEntities does, and is
// made selectable here. It gets a pick handler only when the stream was built with a receiver.
void TzvDesignCADStream::SelectableScope(TzvEventObject*, TzvEventObject* source, const TzvDrawFunction& draw) {
  if (!draw) return;
  TzvEntity* group = Scope(source, draw);
  group->SetSelectable(true);
  if (FPickReceiver) group->ConnectPick(FPickReceiver, FPickCallback, FPickExtra);
}

// The group stays not selectable and gets no pick handler.
void TzvDesignCADStream::PlainScope(TzvEventObject*, TzvEventObject* source, const TzvDrawFunction& draw) {
  if (draw) Scope(source, draw);
}
