#pragma once
// Drawing entities: small drawable objects kept by the panels, grouped in collections and tied
// to the design objects they show; picking by drawing them into a measuring stream; and the
// building stream that turns what a design object draws into an entity tree.

#include "foundation/ZelLine.h"
#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"
#include "views/ZelCADStream.h"
#include "views/ZelCanvas.h"
#include "views/ZelView.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TzvEntity;
class TzvEntities;
class TzvSelectEntityPacket;

// Decides whether an entity takes part (picking filters, class filters of Collect).
using TzvEntityFilter = std::function<bool(const TzvEntity&)>;
// Called when a pick selects an entity (or the group around it): the receiver's handler,
// receiving the entity as source and the pack (packet, entity):
//   void TReceiver::OnPicked(TzvEventObject* entity, const TzvArguments& args) {
//     auto* packet = args.As<TzvSelectEntityPacket>(0); ... }
using TzvPickCallback = TzvCallback;

// What a pick asks of the panel it runs in.
class TzvPickPanel {
 public:
  virtual ~TzvPickPanel() = default;
  virtual TzvView* PickView() const = 0;
  // The world size of one output unit.
  virtual double WorldPerOutput() const = 0;
};

// Something that draws itself into a stream.
class TzvCADEntity : public TzvEventObject {
 public:
  virtual void Draw(TzvCADStream& stream) const = 0;
};

class TzvEntity : public TzvCADEntity {
 public:
  static constexpr std::uint32_t SelectableFlag = 1u;
  // Raised with the pack (packet, entity) when a pick selected this entity.
  static constexpr TzvSignalTag SignalSelected{"Selected"};

  TzvEntity() = default;
  ~TzvEntity() override;
  TzvEntity(const TzvEntity&) = delete;
  TzvEntity& operator=(const TzvEntity&) = delete;

  // The design object shown (watched: reads null once that object is destroyed).
  TzvEventObject* Source() const { return FSource; }
  void SetSource(TzvEventObject* source);
  // Bit 0: selectable.
  std::uint32_t EntityFlags() const { return FFlags; }
  void SetEntityFlags(std::uint32_t flags) { FFlags = flags; }
  bool Selectable() const { return (FFlags & SelectableFlag) != 0; }
  void SetSelectable(bool on);

  // Geometry queries (base: none).
  virtual int PointCount() const { return 0; }
  virtual TmvPoint PointAt(int /*index*/) const { return MakePoint(0.0, 0.0, 0.0); }
  virtual std::optional<TmvLine> EntityLine() const { return std::nullopt; }
  // The box of what the entity draws. O(what it draws).
  virtual TzvExtents Extents() const;

  // A new entity of the same class with the same contents, source and flags (not the pick
  // connections).
  virtual std::unique_ptr<TzvEntity> Clone() const = 0;
  // Copies the source and the flags.
  virtual void Assign(const TzvEntity& other);

  // 1 for a single entity; a collection adds its members' counts.
  virtual int EntityCount() const { return 1; }
  virtual int CountOfClasses(const TzvEntityFilter& classes) const { return classes(*this) ? 1 : 0; }
  // Adds an accepted entity to `selected`, a refused one to `other` (when given), never twice.
  // A collection first tries itself without `other`, then its members.
  virtual void Collect(const TzvEntityFilter& filter, std::vector<TzvEntity*>& selected,
                       std::vector<TzvEntity*>* other);
  // Self, or for a collection a member at any depth.
  virtual bool Contains(const TzvEntity* entity) const { return entity == this; }
  // Removes (and destroys) the entity at every depth of a collection; answers whether found.
  virtual bool Remove(const TzvEntity* /*entity*/) { return false; }
  // The entity, at any depth, whose Source is `object`.
  virtual TzvEntity* FindBySource(const TzvEventObject* object);
  virtual void CollectBySource(const std::function<bool(const TzvEventObject*)>& test,
                               std::vector<TzvEntity*>& list);
  // Draws only when there is no filter or the filter accepts.
  void DrawFiltered(TzvCADStream& stream, const TzvEntityFilter& filter) const;

  // The collection operations; a plain entity is no collection (Add answers -1).
  virtual TzvEntities* AsCollection() { return nullptr; }

  // Picks the entity nearest to the pick line through `point` within the tolerance (see
  // TzvSelectEntityPacket); tells the picked entity it was selected and answers it, or null.
  TzvEntity* Pick(const TzvPickPanel* panel, std::uint8_t mode, int depth, const TmvPoint& point,
                  const TzvBoxMargins& screenPoint, const TzvEntityFilter& filter = {});

  // Connects the receiver's handler to SignalSelected (a watch: it goes with the receiver).
  void ConnectPick(TzvEventObject* receiver, const TzvPickCallback& callback, std::int32_t extra);
  // Raises SignalSelected.
  void Selected(TzvSelectEntityPacket& packet);
  void SupporterDeleting(TzvEventObject* supporter) override;

 protected:
  // Clone helper: copies source and flags into a fresh copy.
  template <class T>
  std::unique_ptr<TzvEntity> Finish(std::unique_ptr<T> copy) const {
    copy->Assign(*this);
    return copy;
  }

 private:
  TzvEventObject* FSource = nullptr;
  std::uint32_t FFlags = SelectableFlag;
};

// An ordered collection of entities that owns them; created not selectable.
class TzvEntities : public TzvEntity {
 public:
  TzvEntities();
  ~TzvEntities() override;

  std::unique_ptr<TzvEntity> Clone() const override;
  // Draws each member through the stream's visit hook; stops when the stream asks to.
  void Draw(TzvCADStream& stream) const override;
  TzvExtents Extents() const override;

  // Destroys the members from the last to the first.
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  TzvEntity* First() const { return FItems.empty() ? nullptr : FItems.front().get(); }
  TzvEntity* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  TzvEntity* Item(int i) const { return FItems.at(static_cast<std::size_t>(i)).get(); }
  int IndexOf(const TzvEntity* entity) const;
  // Takes a member out of the collection and hands it to the caller (null when absent).
  std::unique_ptr<TzvEntity> RemoveItem(const TzvEntity* entity);
  // Adds and answers the index.
  int Add(std::unique_ptr<TzvEntity> entity);
  // Moves all members of `other` here.
  void AddAll(TzvEntities& other);
  // Collect with a class filter into one list.
  void CollectClasses(const TzvEntityFilter& classes, std::vector<TzvEntity*>& list);

  int EntityCount() const override;
  int CountOfClasses(const TzvEntityFilter& classes) const override;
  void Collect(const TzvEntityFilter& filter, std::vector<TzvEntity*>& selected,
               std::vector<TzvEntity*>* other) override;
  bool Contains(const TzvEntity* entity) const override;
  bool Remove(const TzvEntity* entity) override;
  TzvEntity* FindBySource(const TzvEventObject* object) override;
  void CollectBySource(const std::function<bool(const TzvEventObject*)>& test,
                       std::vector<TzvEntity*>& list) override;
  TzvEntities* AsCollection() override { return this; }

 protected:
  // Copies clones of the members into `copy`.
  void CloneMembersInto(TzvEntities& copy) const;

 private:
  std::vector<TzvOwned<TzvEntity>> FItems;  // released (not deleted) when dropped
};

// ---------------------------------------------------------------------------------------------
// Entity kinds

class TzvPointEntity : public TzvEntity {
 public:
  explicit TzvPointEntity(const TmvPoint& p) : FPoint(p) {}
  const TmvPoint& Point() const { return FPoint; }
  void Draw(TzvCADStream& stream) const override { stream.Marker(FPoint, 1.0); }
  int PointCount() const override { return 1; }
  TmvPoint PointAt(int) const override { return FPoint; }
  std::unique_ptr<TzvEntity> Clone() const override { return Finish(std::make_unique<TzvPointEntity>(FPoint)); }

 private:
  TmvPoint FPoint;
};

// A line; with a colour it sets that colour before drawing, without one it draws in the
// stream's current colour (so that colour scopes around it take effect).
class TzvLineEntity : public TzvEntity {
 public:
  TzvLineEntity(const TmvPoint& start, const TmvPoint& end, std::optional<TzvColor> color = std::nullopt)
      : FStart(start), FEnd(end), FColor(color) {}
  const TmvPoint& Start() const { return FStart; }
  const TmvPoint& End() const { return FEnd; }
  std::optional<TzvColor> Color() const { return FColor; }
  void Draw(TzvCADStream& stream) const override;
  int PointCount() const override { return 2; }
  TmvPoint PointAt(int i) const override { return i == 0 ? FStart : FEnd; }
  std::optional<TmvLine> EntityLine() const override { return LineFromPoints(FStart, FEnd); }
  std::unique_ptr<TzvEntity> Clone() const override {
    return Finish(std::make_unique<TzvLineEntity>(FStart, FEnd, FColor));
  }

 private:
  TmvPoint FStart, FEnd;
  std::optional<TzvColor> FColor;
};

class TzvPolylineEntity : public TzvEntity {
 public:
  explicit TzvPolylineEntity(std::vector<TmvPoint> points) : FPoints(std::move(points)) {}
  std::span<const TmvPoint> Points() const { return FPoints; }
  void Draw(TzvCADStream& stream) const override { stream.Polyline(FPoints); }
  int PointCount() const override { return static_cast<int>(FPoints.size()); }
  TmvPoint PointAt(int i) const override { return FPoints.at(static_cast<std::size_t>(i)); }
  std::unique_ptr<TzvEntity> Clone() const override { return Finish(std::make_unique<TzvPolylineEntity>(FPoints)); }

 protected:
  std::vector<TmvPoint> FPoints;
};

class TzvPolygonEntity : public TzvPolylineEntity {
 public:
  using TzvPolylineEntity::TzvPolylineEntity;
  void Draw(TzvCADStream& stream) const override { stream.Polygon(FPoints); }
  std::unique_ptr<TzvEntity> Clone() const override { return Finish(std::make_unique<TzvPolygonEntity>(FPoints)); }
};

// A face's outline: one open point list (the face model passes its closed corner list).
class TzvFaceEntity : public TzvPolylineEntity {
 public:
  using TzvPolylineEntity::TzvPolylineEntity;
  void Draw(TzvCADStream& stream) const override { stream.PointList(FPoints); }
  std::unique_ptr<TzvEntity> Clone() const override { return Finish(std::make_unique<TzvFaceEntity>(FPoints)); }
};

class TzvCircleEntity : public TzvEntity {
 public:
  explicit TzvCircleEntity(const TzvCircle& circle) : FCircle(circle) {}
  const TzvCircle& Circle() const { return FCircle; }
  void Draw(TzvCADStream& stream) const override { stream.Circle(FCircle); }
  std::unique_ptr<TzvEntity> Clone() const override { return Finish(std::make_unique<TzvCircleEntity>(FCircle)); }

 private:
  TzvCircle FCircle;
};

// An arc, tessellated like a circle: one segment per full "Circle Segments" step, at least one.
class TzvArcEntity : public TzvEntity {
 public:
  explicit TzvArcEntity(const TzvArc& arc) : FArc(arc) {}
  const TzvArc& Arc() const { return FArc; }
  void Draw(TzvCADStream& stream) const override;
  std::unique_ptr<TzvEntity> Clone() const override { return Finish(std::make_unique<TzvArcEntity>(FArc)); }

 private:
  TzvArc FArc;
};

// A cone (or cylinder) between two circles on the local Z axis of a frame: the arcs of both end
// circles over the angular span, then the generator lines at every k-th of n + 1 steps, where
// n = round(span / step).
struct TzvCone {
  TmvTransform Frame = Identity();
  double BaseRadius = 1.0;
  double TopRadius = 1.0;
  double Height = 1.0;
  double StartAngle = 0.0;
  double EndAngle = 2.0 * kPi;
  double Step = kPi / 18.0;
  int Every = 3;
};

class TzvConeEntity : public TzvEntity {
 public:
  explicit TzvConeEntity(const TzvCone& cone) : FCone(cone) {}
  void Draw(TzvCADStream& stream) const override;
  std::unique_ptr<TzvEntity> Clone() const override { return Finish(std::make_unique<TzvConeEntity>(FCone)); }

 private:
  TzvCone FCone;
};

// An arrowhead at `tip` pointing along `direction`, `length` long and `width` wide, in the plane
// that holds `direction` and `side`.
class TzvArrowHeadEntity : public TzvEntity {
 public:
  TzvArrowHeadEntity(const TmvPoint& tip, const TmvVector& direction, const TmvVector& side, double length,
                     double width);
  void Draw(TzvCADStream& stream) const override;
  std::unique_ptr<TzvEntity> Clone() const override {
    return Finish(std::make_unique<TzvArrowHeadEntity>(FTip, FDirection, FSide, FLength, FWidth));
  }

 private:
  TmvPoint FTip;
  TmvVector FDirection, FSide;
  double FLength, FWidth;
  TzvPolygonEntity FHead;
};

class TzvTextPointEntity : public TzvEntity {
 public:
  TzvTextPointEntity(std::string text, const TmvPoint& anchor, TzvTextCodes codes, double gap)
      : FText(std::move(text)), FAnchor(anchor), FCodes(codes), FGap(gap) {}
  const std::string& Text() const { return FText; }
  const TmvPoint& Anchor() const { return FAnchor; }
  TzvTextCodes Codes() const { return FCodes; }
  double Gap() const { return FGap; }
  void Draw(TzvCADStream& stream) const override { stream.Text(FText, FAnchor, FCodes, FGap); }
  std::unique_ptr<TzvEntity> Clone() const override {
    return Finish(std::make_unique<TzvTextPointEntity>(FText, FAnchor, FCodes, FGap));
  }

 private:
  std::string FText;
  TmvPoint FAnchor;
  TzvTextCodes FCodes;
  double FGap;
};

// Text beside a segment; in a view it is written in white on black.
class TzvTextAlignedEntity : public TzvEntity {
 public:
  TzvTextAlignedEntity(const TmvLine& segment, std::string text, TzvTextCodes codes, double gap)
      : FSegment(segment), FText(std::move(text)), FCodes(codes), FGap(gap) {}
  const TmvLine& Segment() const { return FSegment; }
  const std::string& Text() const { return FText; }
  void Draw(TzvCADStream& stream) const override;
  std::unique_ptr<TzvEntity> Clone() const override {
    return Finish(std::make_unique<TzvTextAlignedEntity>(FSegment, FText, FCodes, FGap));
  }

 private:
  TmvLine FSegment;
  std::string FText;
  TzvTextCodes FCodes;
  double FGap;
};

class TzvNodeEntity : public TzvEntity {
 public:
  TzvNodeEntity(const TmvPoint& p, double size) : FPoint(p), FSize(size) {}
  const TmvPoint& Point() const { return FPoint; }
  void Draw(TzvCADStream& stream) const override { stream.Marker(FPoint, FSize); }
  int PointCount() const override { return 1; }
  TmvPoint PointAt(int) const override { return FPoint; }
  std::unique_ptr<TzvEntity> Clone() const override { return Finish(std::make_unique<TzvNodeEntity>(FPoint, FSize)); }

 private:
  TmvPoint FPoint;
  double FSize;
};

// A square grip of GripSize output units around a point.
class TzvNodeGripEntity : public TzvEntity {
 public:
  explicit TzvNodeGripEntity(const TmvPoint& p, int gripSize = 7) : FPoint(p), FGripSize(gripSize) {}
  const TmvPoint& Point() const { return FPoint; }
  // What the grip stands for to its owner (the axis icon's grip codes).
  int Code() const { return FCode; }
  void SetCode(int code) { FCode = code; }
  void SetPoint(const TmvPoint& p) { FPoint = p; }
  int GripSize() const { return FGripSize; }
  void Draw(TzvCADStream& stream) const override {
    const int s = FGripSize / 2;
    stream.Box(FPoint, {-s, -s, s, s});
  }
  int PointCount() const override { return 1; }
  TmvPoint PointAt(int) const override { return FPoint; }
  std::unique_ptr<TzvEntity> Clone() const override {
    auto copy = std::make_unique<TzvNodeGripEntity>(FPoint, FGripSize);
    copy->SetCode(FCode);
    return Finish(std::move(copy));
  }

 private:
  TmvPoint FPoint;
  int FGripSize;
  int FCode = 0;
};

// A triangular grip through an origin and two points; it stands for the plane of the three.
class TzvCoordsGripEntity : public TzvPolygonEntity {
 public:
  TzvCoordsGripEntity(const TmvPoint& origin, const TmvPoint& p1, const TmvPoint& p2)
      : TzvPolygonEntity(std::vector<TmvPoint>{origin, p1, p2}) {}
  // Frame through the three points (origin, towards p1, p2 on the +Y side).
  TmvTransform PlaneFrame() const { return FrameFromPoints(FPoints[0], FPoints[1], FPoints[2]); }
  int Code() const { return FCode; }
  void SetCode(int code) { FCode = code; }
  std::unique_ptr<TzvEntity> Clone() const override {
    auto copy = std::make_unique<TzvCoordsGripEntity>(FPoints[0], FPoints[1], FPoints[2]);
    copy->SetCode(FCode);
    return Finish(std::move(copy));
  }

 private:
  int FCode = 0;
};

class TzvMultiNodeEntity : public TzvEntities {
 public:
  std::unique_ptr<TzvEntity> Clone() const override;
};

// Draws a wrapped entity (owned); collection operations go to it when it is a collection.
class TzvWrapperEntity : public TzvEntity {
 public:
  explicit TzvWrapperEntity(std::unique_ptr<TzvEntity> wrapped) : FWrapped(wrapped.release()) {}
  TzvEntity* Wrapped() const { return FWrapped.get(); }
  void Draw(TzvCADStream& stream) const override;
  std::unique_ptr<TzvEntity> Clone() const override;
  TzvEntities* AsCollection() override { return FWrapped ? FWrapped->AsCollection() : nullptr; }
  int EntityCount() const override;
  int CountOfClasses(const TzvEntityFilter& classes) const override;
  void Collect(const TzvEntityFilter& filter, std::vector<TzvEntity*>& selected,
               std::vector<TzvEntity*>* other) override;
  bool Contains(const TzvEntity* entity) const override;
  bool Remove(const TzvEntity* entity) override;
  TzvEntity* FindBySource(const TzvEventObject* object) override;
  void CollectBySource(const std::function<bool(const TzvEventObject*)>& test,
                       std::vector<TzvEntity*>& list) override;

 protected:
  std::unique_ptr<TzvEntity> CloneWrapped() const { return FWrapped ? FWrapped->Clone() : nullptr; }

 private:
  TzvOwned<TzvEntity> FWrapped;
};

// The wrapped entity drawn in a colour; the previous colour is restored afterwards.
class TzvColorWrapperEntity : public TzvWrapperEntity {
 public:
  TzvColorWrapperEntity(std::unique_ptr<TzvEntity> wrapped, TzvColor color)
      : TzvWrapperEntity(std::move(wrapped)), FColor(color) {}
  void Draw(TzvCADStream& stream) const override;
  std::unique_ptr<TzvEntity> Clone() const override;

 private:
  TzvColor FColor;
};

// The wrapped entity drawn in the pen colour of a draw state of a colour packet (the stream's
// colour is restored afterwards). The packet must outlive the entity (the global packets do).
class TzvColorPacketWrapperEntity : public TzvWrapperEntity {
 public:
  TzvColorPacketWrapperEntity(std::unique_ptr<TzvEntity> wrapped, const TzvDrawColorPacket& packet, int state = 0)
      : TzvWrapperEntity(std::move(wrapped)), FPacket(&packet), FState(state) {}
  const TzvDrawColorPacket& Packet() const { return *FPacket; }
  int State() const { return FState; }
  void SetState(int state) { FState = state; }
  void Draw(TzvCADStream& stream) const override;
  std::unique_ptr<TzvEntity> Clone() const override;

 private:
  const TzvDrawColorPacket* FPacket;
  int FState;
};

// ---------------------------------------------------------------------------------------------
// Dimensions. No design object of this system draws dimensions; these keep what the building
// stream was given and draw it plainly (a text, and the measured line or arc).

class TzvDimensionEntities : public TzvEntities {
 public:
  explicit TzvDimensionEntities(std::string text) : FText(std::move(text)) {}
  const std::string& Text() const { return FText; }
  std::unique_ptr<TzvEntity> Clone() const override;

 private:
  std::string FText;
};

// A text at an anchor; the labelled-value kinds differ only in how they form the text.
class TzvDimensionEntity : public TzvEntity {
 public:
  TzvDimensionEntity(std::string text, const TmvPoint& anchor) : FText(std::move(text)), FAnchor(anchor) {}
  const std::string& Text() const { return FText; }
  const TmvPoint& Anchor() const { return FAnchor; }
  void Draw(TzvCADStream& stream) const override { stream.Text(FText, FAnchor, {0, 2}, 0.0); }

 private:
  std::string FText;
  TmvPoint FAnchor;
};

class TzvUnitFloatDimensionEntity : public TzvDimensionEntity {
 public:
  TzvUnitFloatDimensionEntity(std::string_view text, double value, std::string_view unit, const TmvPoint& anchor);
  double Value() const { return FValue; }
  std::unique_ptr<TzvEntity> Clone() const override;

 private:
  std::string FLabel, FUnit;
  double FValue;
};

class TzvLineDimensionEntity : public TzvEntity {
 public:
  TzvLineDimensionEntity(const TmvPoint& p1, const TmvPoint& p2, double offset, std::string unit)
      : FP1(p1), FP2(p2), FOffset(offset), FUnit(std::move(unit)) {}
  double Measurement() const { return Distance(FP1, FP2); }
  void Draw(TzvCADStream& stream) const override;
  std::unique_ptr<TzvEntity> Clone() const override {
    return Finish(std::make_unique<TzvLineDimensionEntity>(FP1, FP2, FOffset, FUnit));
  }

 private:
  TmvPoint FP1, FP2;
  double FOffset;
  std::string FUnit;
};

class TzvArcDimensionEntity : public TzvEntity {
 public:
  TzvArcDimensionEntity(const TzvArc& arc, std::string unit) : FArc(arc), FUnit(std::move(unit)) {}
  // The swept angle in degrees.
  double Measurement() const { return RadToDeg(FArc.EndAngle - FArc.StartAngle); }
  void Draw(TzvCADStream& stream) const override;
  std::unique_ptr<TzvEntity> Clone() const override {
    return Finish(std::make_unique<TzvArcDimensionEntity>(FArc, FUnit));
  }

 private:
  TzvArc FArc;
  std::string FUnit;
};

class TzvLabelDimensionEntity : public TzvDimensionEntity {
 public:
  using TzvDimensionEntity::TzvDimensionEntity;
  std::unique_ptr<TzvEntity> Clone() const override {
    return Finish(std::make_unique<TzvLabelDimensionEntity>(Text(), Anchor()));
  }
};

class TzvBooleanDimensionEntity : public TzvDimensionEntity {
 public:
  TzvBooleanDimensionEntity(std::string_view label, bool value, const TmvPoint& anchor);
  bool Value() const { return FValue; }
  std::unique_ptr<TzvEntity> Clone() const override;

 private:
  std::string FLabel;
  bool FValue;
};

class TzvIntegerDimensionEntity : public TzvDimensionEntity {
 public:
  TzvIntegerDimensionEntity(std::string_view label, int value, const TmvPoint& anchor);
  int Value() const { return FValue; }
  std::unique_ptr<TzvEntity> Clone() const override;

 private:
  std::string FLabel;
  int FValue;
};

class TzvOptionDimensionEntity : public TzvDimensionEntity {
 public:
  TzvOptionDimensionEntity(std::string_view label, int index, std::vector<std::string> options,
                           const TmvPoint& anchor);
  int Index() const { return FIndex; }
  std::unique_ptr<TzvEntity> Clone() const override;

 private:
  std::string FLabel;
  int FIndex;
  std::vector<std::string> FOptions;
};

// ---------------------------------------------------------------------------------------------
// Entity sources

// Produces the entities a panel draws and picks.
class TzvEntitySource : public TzvEventObject {
 public:
  virtual TzvEntity* Entities() = 0;
};

class TzvContainedEntitySource : public TzvEntitySource {
 public:
  TzvContainedEntitySource() : FEntities(std::make_unique<TzvEntities>()) {}
  TzvEntity* Entities() override { return FEntities.get(); }
  TzvEntities& Collection() { return *FEntities; }

 private:
  std::unique_ptr<TzvEntities> FEntities;
};

class TzvFUNCEntitySource : public TzvEntitySource {
 public:
  explicit TzvFUNCEntitySource(std::function<TzvEntity*()> function) : FFunction(std::move(function)) {}
  TzvEntity* Entities() override { return FFunction ? FFunction() : nullptr; }

 private:
  std::function<TzvEntity*()> FFunction;
};

// A list of sources (not owned).
class TzvEntitySources : public TzvEventObject {
 public:
  void Add(TzvEntitySource* source) { FSources.push_back(source); }
  void Remove(TzvEntitySource* source);
  int Count() const { return static_cast<int>(FSources.size()); }
  TzvEntitySource* Item(int i) const { return FSources.at(static_cast<std::size_t>(i)); }

 private:
  std::vector<TzvEntitySource*> FSources;
};

// ---------------------------------------------------------------------------------------------
// Picking

class TzvSelectEntityPacketCADStream;

// The state of one pick.
class TzvSelectEntityPacket : public TzvEventObject {
 public:
  // Takes the panel (may be null), computes the pick line through `point` along the panel
  // view's direction and the tolerance ("Selection_Tolerance" x the panel's world size of one
  // output unit, or x 1 without a panel).
  TzvSelectEntityPacket(TzvEntity* root, const TzvPickPanel* panel, const TmvPoint& point,
                        const TzvBoxMargins& screenPoint);
  ~TzvSelectEntityPacket() override;

  TzvEntity* Root() const { return FRoot; }
  const TzvPickPanel* Panel() const { return FPanel; }
  const TzvBoxMargins& ScreenPoint() const { return FScreenPoint; }
  const TmvPoint& PickPoint() const { return FPickPoint; }
  const TmvLine& PickLine() const { return FPickLine; }
  double Tolerance() const { return FTolerance; }
  TzvEntity* Best() const { return FBest; }
  double BestDistance() const { return FBestDistance; }
  // True when the nearest segment point lies nearer the segment's end than its start.
  bool NearEnd() const { return FNearEnd; }
  // From the found entity up to the outermost selectable collection around it.
  const std::vector<TzvEntity*>& Path() const { return FPath; }
  const TzvEntityFilter& Filter() const { return FFilter; }
  void SetFilter(TzvEntityFilter filter) { FFilter = std::move(filter); }
  int Depth() const { return FDepth; }
  std::uint8_t Mode() const { return FMode; }
  void SetMode(std::uint8_t mode) { FMode = mode; }
  std::uint8_t Flag() const { return FFlag; }
  void SetFlag(std::uint8_t flag) { FFlag = flag; }

  // Draws the root into the measuring stream; answers Best.
  TzvEntity* Run();

 private:
  friend class TzvSelectEntityPacketCADStream;
  // Accepts (entity, d) when |d| is within the tolerance and nearer than Best.
  void Candidate(TzvEntity* entity, double d, bool nearEnd);
  void AddToPath(TzvEntity* entity);

  TzvEntity* FRoot;
  const TzvPickPanel* FPanel;
  TzvBoxMargins FScreenPoint;
  TmvPoint FPickPoint;
  TmvLine FPickLine;
  double FTolerance;
  TzvEntity* FBest = nullptr;
  double FBestDistance = 0.0;
  bool FNearEnd = false;
  std::vector<TzvEntity*> FPath;
  TzvEntityFilter FFilter;
  int FDepth = 0;
  std::uint8_t FMode = 0, FFlag = 0;
  long FAccepted = 0;  // counts accepted candidates, so a visit sees whether its drawing hit
};

// The measuring stream of one pick: markers and line segments are measured against the pick
// line; the other calls take no part.
class TzvSelectEntityPacketCADStream : public TzvCADStream {
 public:
  explicit TzvSelectEntityPacketCADStream(TzvSelectEntityPacket& packet, TzvEntity* current)
      : FPacket(packet), FCurrent(current) {}
  TzvView* View() const override;
  bool VisitEntity(const TzvEntity& entity) override;
  void Marker(const TmvPoint& p, double size) override;
  void MoveTo(const TmvPoint& p) override { FLast = p; }
  void LineTo(const TmvPoint& p) override;

 private:
  TzvSelectEntityPacket& FPacket;
  TzvEntity* FCurrent;
  TmvPoint FLast = MakePoint(0.0, 0.0, 0.0);
};

// Shortest distance between the infinite line and the segment from a to b; `fraction` receives
// where along the segment (0 at a, 1 at b) the nearest point lies.
double LineSegmentDistance(const TmvLine& line, const TmvPoint& a, const TmvPoint& b, double& fraction);

// ---------------------------------------------------------------------------------------------
// The building stream

class TzvDesignCADStream : public TzvCADStream {
 public:
  // With a receiver, every selectable group built is connected to it with the callback.
  explicit TzvDesignCADStream(TzvEventObject* pickReceiver = nullptr, TzvPickCallback pickCallback = {},
                              std::int32_t pickExtra = 0);
  ~TzvDesignCADStream() override;

  const TmvPoint& LastPoint() const { return FLastPoint; }
  // Opens a fresh group inside the current one.
  TzvEntities* PushGroup();
  // Closes the current group into the enclosing one and answers it (now owned there); the root
  // stays open (null), TakeResult hands it out.
  TzvEntity* PopGroup();
  TzvEntities* CurrentGroup() const;
  int OpenGroupCount() const { return static_cast<int>(FOpenGroups.size()); }
  // Adds to the current group; answers the entity (now owned by the group).
  TzvEntity* AddToGroup(std::unique_ptr<TzvEntity> entity);
  // Adds to the open dimension collection, or the current group.
  TzvEntity* AddDimension(std::unique_ptr<TzvEntity> entity);
  // Closes any groups still open and hands out the root; the stream starts a fresh root.
  std::unique_ptr<TzvEntities> TakeResult();

  // Calls draw with a fresh stream and answers the entity tree it drew (owned by the caller).
  static std::unique_ptr<TzvEntities> BuildEntities(TzvEventObject* receiver, TzvPickCallback callback,
                                                    std::int32_t extra, const TzvDrawFunction& draw);
  static std::unique_ptr<TzvEntities> BuildEntities(const TzvDrawFunction& draw);

  void Text(std::string_view text, const TmvPoint& anchor, TzvTextCodes codes, double gap) override;
  void SegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap) override;
  void MoveTo(const TmvPoint& p) override { FLastPoint = p; }
  void LineTo(const TmvPoint& p) override;
  void PointList(std::span<const TmvPoint> points) override;
  void Polyline(std::span<const TmvPoint> points) override;
  void Polygon(std::span<const TmvPoint> points) override;
  void CircleEntity(const TzvCircle& circle) override;
  void CircleCenterNormal(const TmvPoint& center, const TmvVector& normal, double radius) override;
  void Arc(const TzvArc& arc) override;
  void ArcCenterNormal(const TmvPoint& center, const TmvVector& normal, double radius, double a0,
                       double a1) override;
  void Entity(const TzvEntity& entity) override;
  void Entity(std::unique_ptr<TzvEntity> entity) override;

  TzvEntity* ValueDimension(std::string_view text, double value, std::string_view unit,
                            const TmvPoint& anchor) override;
  TzvEntity* LineDimension(const TmvPoint& p1, const TmvPoint& p2, double offset, std::string_view unit) override;
  TzvEntity* ArcDimension(const TzvArc& arc, std::string_view unit) override;
  TzvEntity* LabelValue(std::string_view label, const TmvPoint& anchor) override;
  TzvEntity* BooleanValue(std::string_view label, bool value, const TmvPoint& anchor) override;
  TzvEntity* IntegerValue(std::string_view label, int value, const TmvPoint& anchor) override;
  TzvEntity* OptionValue(std::string_view label, int index, std::span<const std::string> options,
                         const TmvPoint& anchor) override;
  TzvDimensionEntities* BeginDimensions(std::string_view text) override;
  TzvDimensionEntities* EndDimensions() override;

  void ColorScope(const TzvDrawColorPacket& packet, const TzvDrawFunction& draw) override;
  void SelectableScope(TzvEventObject* object, TzvEventObject* source, const TzvDrawFunction& draw) override;
  void PlainScope(TzvEventObject* object, TzvEventObject* source, const TzvDrawFunction& draw) override;

 private:
  // An open group: the entity that goes into the enclosing group when it closes (a collection,
  // or a colour wrapper around one) and the collection that receives what is drawn.
  struct OpenGroup {
    std::unique_ptr<TzvEntity> Holder;
    TzvEntities* Collection;
  };
  void PushHolder(std::unique_ptr<TzvEntity> holder);
  TzvEntity* Scope(TzvEventObject* source, const TzvDrawFunction& draw);

  TzvEventObject* FPickReceiver;
  TzvPickCallback FPickCallback;
  std::int32_t FPickExtra;
  std::unique_ptr<TzvEntities> FRoot;
  TmvPoint FLastPoint = MakePoint(0.0, 0.0, 0.0);
  std::vector<OpenGroup> FOpenGroups;
  TzvDimensionEntities* FOpenDimensions = nullptr;
};
