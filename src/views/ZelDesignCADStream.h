#pragma once
// The building stream: turns what a design object draws into a pickable entity tree,
// grouped per object and tied to it.

#include "views/ZelEntity.h"
#include "views/ZelEntityKinds.h"

#include <memory>
#include <vector>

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
