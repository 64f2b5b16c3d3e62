#pragma once
// The entity kinds: points, lines, polylines, polygons, faces, circles, arcs, cones,
// arrowheads, texts, nodes, grips, wrappers and the dimension entities.

#include "views/ZelEntity.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
