#pragma once
// Drawing entities: small drawable objects kept by the panels, grouped in collections and tied
// to the design objects they show, and the entity sources. The kinds are in ZelEntityKinds.h,
// picking in ZelEntityPick.h, the building stream in ZelDesignCADStream.h.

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

// A list of sources (not owned; a source that is destroyed leaves the list).
class TzvEntitySources : public TzvEventObject {
 public:
  ~TzvEntitySources() override;
  void Add(TzvEntitySource* source);
  void Remove(TzvEntitySource* source);
  void SupporterDeleting(TzvEventObject* supporter) override;
  int Count() const { return static_cast<int>(FSources.size()); }
  TzvEntitySource* Item(int i) const { return FSources.at(static_cast<std::size_t>(i)); }

 private:
  std::vector<TzvEntitySource*> FSources;
};
