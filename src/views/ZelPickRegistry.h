#pragma once
// The selection registry of a pick mode (node mode, face mode): every item that can be picked
// hands the registry a callback bound to its own "add a tagged entity" drawing. Drawing the
// registry into a building stream makes one selectable entity per item whose Source is the
// item, in registration order, so that a pick answers the item directly.

#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/ZelObject.h"

class TzvCADStream;
class TzvEntities;
class TzvEntity;

// Draws the item's entity into the stream with the given tag as the entity's Source.
using TzvTaggedDraw = TzvBound<void(TzvCADStream& stream, TzvEventObject* tag)>;

class TzvPickRegistry {
 public:
  void Reserve(std::size_t count) { fEntries.reserve(count); }
  // Registers an item with the drawing of its tagged entity.
  void Register(TzvEventObject* item, const TzvTaggedDraw& draw) { fEntries.push_back({item, draw}); }
  int Count() const { return static_cast<int>(fEntries.size()); }
  TzvEventObject* Item(int i) const { return fEntries.at(static_cast<std::size_t>(i)).Item; }
  void Clear() { fEntries.clear(); }

  // Every registered drawing, in order, each tagged with its item. O(items)
  void Draw(TzvCADStream& stream) const;
  // What Draw draws, built into entities by the building stream (owned by the caller): one
  // selectable entity per item, Source = the item, in registration order.
  std::unique_ptr<TzvEntities> BuildEntities() const;

 private:
  struct Entry {
    TzvEventObject* Item;
    TzvTaggedDraw Draw;
  };
  std::vector<Entry> fEntries;
};
