/*
 * Implements the entity base behaviour and the collection that holds entities. A collection
 * answers each tree query (counting, collecting, containment, removal, lookup by source) by trying
 * itself and then its members recursively. Each entity watches its source object, so the pointer
 * reads null once that object is destroyed; the sources list drops destroyed sources the same way.
 * Picking runs a TzvSelectEntityPacket from the entity, and selection is reported through
 * SignalSelected to handlers attached by ConnectPick.
 */
#include "views/ZelEntity.h"

#include "views/ZelEntityPick.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// TzvEntity

TzvEntity::~TzvEntity() { SetSource(nullptr); }

// Only bit 0 changes; other flag bits are kept.
void TzvEntity::SetSelectable(bool on) {
  if (on)
    FFlags |= SelectableFlag;
  else
    FFlags &= ~SelectableFlag;
}

// The box is measured by drawing the entity into an extents stream, so the cost grows with what it
// draws.
TzvExtents TzvEntity::Extents() const { return TzvExtentsCADStream::EntityExtents(*this); }

void TzvEntity::Assign(const TzvEntity& other) {
  if (&other == this) return;
  // Going through SetSource moves the deletion watch to the new source, so this entity is told
  // when that source is destroyed.
  SetSource(other.FSource);
  FFlags = other.FFlags;
}

void TzvEntity::Collect(const TzvEntityFilter& filter, std::vector<TzvEntity*>& selected,
                        std::vector<TzvEntity*>* other) {
  if (filter(*this)) {
    // The linear search keeps the list free of duplicates, at a cost that grows with the list's
    // length.
    if (std::find(selected.begin(), selected.end(), this) == selected.end()) selected.push_back(this);
  } else if (other && std::find(other->begin(), other->end(), this) == other->end()) {
    other->push_back(this);
  }
}

TzvEntity* TzvEntity::FindBySource(const TzvEventObject* object) {
  // A null object never matches, even when FSource is null.
  return object && FSource == object ? this : nullptr;
}

void TzvEntity::CollectBySource(const std::function<bool(const TzvEventObject*)>& test,
                                std::vector<TzvEntity*>& list) {
  // The test receives FSource even when it is null.
  if (test(FSource)) list.push_back(this);
}

void TzvEntity::DrawFiltered(TzvCADStream& stream, const TzvEntityFilter& filter) const {
  if (!filter || filter(*this)) Draw(stream);
}

TzvEntity* TzvEntity::Pick(const TzvPickPanel* panel, std::uint8_t mode, int depth, const TmvPoint& point,
                           const TzvBoxMargins& screenPoint, const TzvEntityFilter& filter) {
  TzvSelectEntityPacket packet(this, panel, point, screenPoint);
  packet.SetMode(mode);
  packet.SetFilter(filter);
  packet.SetDepth(depth);
  return packet.Run();
}

void TzvEntity::ConnectPick(TzvEventObject* receiver, const TzvPickCallback& callback, std::int32_t extra) {
  // Does nothing without both a receiver and a callback.
  if (receiver && callback) Connect(TzvTarget(receiver), KindWatch, callback, SignalSelected, extra);
}

void TzvEntity::Selected(TzvSelectEntityPacket& packet) { EmitValues(SignalSelected, &packet, this); }

// ---------------------------------------------------------------------------------------------
// TzvEntities

TzvEntities::TzvEntities() { SetSelectable(false); }

TzvEntities::~TzvEntities() { Clear(); }

std::unique_ptr<TzvEntity> TzvEntities::Clone() const {
  auto copy = std::make_unique<TzvEntities>();
  // Members are cloned first; Finish then copies this collection's source and flags onto the copy.
  CloneMembersInto(*copy);
  return Finish(std::move(copy));
}

void TzvEntities::CloneMembersInto(TzvEntities& copy) const {
  for (const auto& item : FItems) copy.Add(item->Clone());
}

void TzvEntities::Draw(TzvCADStream& stream) const {
  for (const auto& item : FItems)
    if (!stream.VisitEntity(*item)) break;
}

TzvExtents TzvEntities::Extents() const { return TzvExtentsCADStream::EntityExtents(*this); }

void TzvEntities::Clear() {
  while (!FItems.empty()) FItems.pop_back();
}

// Searches direct members only and answers -1 when the entity is absent.
int TzvEntities::IndexOf(const TzvEntity* entity) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == entity) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<TzvEntity> TzvEntities::RemoveItem(const TzvEntity* entity) {
  const int i = IndexOf(entity);
  if (i < 0) return nullptr;
  // Ownership is released into the result before erase, so the erased slot holds nothing.
  std::unique_ptr<TzvEntity> taken(FItems[static_cast<std::size_t>(i)].release());
  FItems.erase(FItems.begin() + i);
  return taken;
}

int TzvEntities::Add(std::unique_ptr<TzvEntity> entity) {
  // A null entity is not added and answers -1; otherwise the new member's index is the last one.
  if (!entity) return -1;
  FItems.emplace_back(entity.release());
  return Count() - 1;
}

void TzvEntities::AddAll(TzvEntities& other) {
  // Adding a collection to itself is refused. The members are appended after the existing ones,
  // and `other` is left empty.
  if (&other == this) return;
  for (auto& item : other.FItems) FItems.push_back(std::move(item));
  other.FItems.clear();
}

void TzvEntities::CollectClasses(const TzvEntityFilter& classes, std::vector<TzvEntity*>& list) {
  // No refused list is passed, so entities the filter refuses are simply skipped.
  Collect(classes, list, nullptr);
}

int TzvEntities::EntityCount() const {
  // The collection counts itself. Two plain members and an empty sub-collection give 1 + 1 + 1 + 1
  // = 4.
  int count = 1;
  for (const auto& item : FItems) count += item->EntityCount();
  return count;
}

int TzvEntities::CountOfClasses(const TzvEntityFilter& classes) const {
  int count = TzvEntity::CountOfClasses(classes);
  for (const auto& item : FItems) count += item->CountOfClasses(classes);
  return count;
}

void TzvEntities::Collect(const TzvEntityFilter& filter, std::vector<TzvEntity*>& selected,
                          std::vector<TzvEntity*>* other) {
  // The collection tries itself with no refused list, so a refused collection never lands in
  // `other`; only its members do.
  TzvEntity::Collect(filter, selected, nullptr);
  for (auto& item : FItems) item->Collect(filter, selected, other);
}

bool TzvEntities::Contains(const TzvEntity* entity) const {
  if (entity == this) return true;
  return std::any_of(FItems.begin(), FItems.end(), [entity](const auto& item) { return item->Contains(entity); });
}

bool TzvEntities::Remove(const TzvEntity* entity) {
  bool found = false;
  // Walking backwards keeps lower indices valid after an erase. The loop goes on after a match, so
  // repeated members and matches inside nested collections are also removed.
  for (std::size_t i = FItems.size(); i-- > 0;) {
    if (FItems[i].get() == entity) {
      FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
      found = true;
    } else if (FItems[i]->Remove(entity)) {
      found = true;
    }
  }
  return found;
}

// Depth first: this collection, then members in order. The first match is answered.
TzvEntity* TzvEntities::FindBySource(const TzvEventObject* object) {
  if (TzvEntity* self = TzvEntity::FindBySource(object)) return self;
  for (auto& item : FItems)
    if (TzvEntity* found = item->FindBySource(object)) return found;
  return nullptr;
}

void TzvEntities::CollectBySource(const std::function<bool(const TzvEventObject*)>& test,
                                  std::vector<TzvEntity*>& list) {
  TzvEntity::CollectBySource(test, list);
  for (auto& item : FItems) item->CollectBySource(test, list);
}


// ---------------------------------------------------------------------------------------------
// Sources

TzvEntitySources::~TzvEntitySources() {
  while (!FSources.empty()) Remove(FSources.back());
}

void TzvEntitySources::Add(TzvEntitySource* source) {
  // Null and duplicates are ignored. Watching deletion lets SupporterDeleting drop the source when
  // it is destroyed.
  if (!source || std::find(FSources.begin(), FSources.end(), source) != FSources.end()) return;
  FSources.push_back(source);
  source->WatchDeletion(this);
}

void TzvEntitySources::Remove(TzvEntitySource* source) {
  const auto it = std::find(FSources.begin(), FSources.end(), source);
  if (it == FSources.end()) return;
  FSources.erase(it);
  source->UnwatchDeletion(this);
}

// Every occurrence of the destroyed source is dropped; no unwatch is sent to an object that is
// going away.
void TzvEntitySources::SupporterDeleting(TzvEventObject* supporter) {
  FSources.erase(std::remove(FSources.begin(), FSources.end(), supporter), FSources.end());
}

void TzvEntity::SetSource(TzvEventObject* source) {
  // Setting the same source again is a no-op, so its watch is not removed and added again.
  if (source == FSource) return;
  if (FSource) FSource->UnwatchDeletion(this);
  FSource = source;
  if (FSource) FSource->WatchDeletion(this);
}

void TzvEntity::SupporterDeleting(TzvEventObject* supporter) {
  // Only the watched source clears the pointer; other supporters leave it unchanged.
  if (supporter == FSource) FSource = nullptr;
}
