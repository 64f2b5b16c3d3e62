#pragma once
// What node mode and face mode share, without the command around it: the mesh part picked on,
// the pickable entities (one selectable entity per node or face of the part's face model, whose
// Source is that node or face), the highlight list marking the chosen items of every mesh part
// of the design, and the toggle of a picked item.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "foundation/ZelObject.h"

class Assemblytyp;
class MeshPartyp;
class TzvEntities;
class TzvEntity;

class TzvMeshPickMode {
 public:
  enum class Items : std::uint8_t { Nodes, Faces };

  TzvMeshPickMode(Items items, MeshPartyp* part);
  ~TzvMeshPickMode();
  TzvMeshPickMode(const TzvMeshPickMode&) = delete;
  TzvMeshPickMode& operator=(const TzvMeshPickMode&) = delete;

  Items PickedItems() const { return fItems; }
  MeshPartyp* Part() const { return fPart; }
  void SetPart(MeshPartyp* part) { fPart = part; }
  TzvEntity* PickedEntity() const { return fPickedEntity; }
  void SetPickedEntity(TzvEntity* entity) { fPickedEntity = entity; }
  TzvEventObject* PickedItem() const { return fPickedItem; }
  void SetPickedItem(TzvEventObject* item) { fPickedItem = item; }

  // Builds the pickable entities of the part anew (the old ones go). O(items)
  TzvEntities& PrepareEntities();
  // The entities last prepared (empty before the first PrepareEntities).
  TzvEntities& Pickable() const { return *fPickable; }
  // The pickable entity whose Source is the item; none when the item has none.
  TzvEntity* EntityOf(const TzvEventObject* item) const;

  // Empties the highlight list and fills it with a marker per chosen node (face) of every mesh
  // part of the design: a copy of the item's pickable entity, or for items of other parts an
  // entity made the same way. O(chosen items)
  void RebuildHighlights(const Assemblytyp* design);
  TzvEntities& Highlights() const { return *fHighlights; }

  // A pick: the picked entity's node (face) is toggled on the mesh part that owns it. When the
  // chosen items changed (always for faces) the entity, item and part are remembered and the
  // highlights rebuilt. False for an entity that shows no node (face) of a mesh part, or a
  // node the chain refuses.
  bool Pick(TzvEntity* entity, const Assemblytyp* design);

 private:
  void Forget();
  Items fItems;
  MeshPartyp* fPart;
  TzvEntity* fPickedEntity = nullptr;
  TzvEventObject* fPickedItem = nullptr;
  std::unique_ptr<TzvEntities> fPickable;
  std::unique_ptr<TzvEntities> fHighlights;
  std::unordered_map<const TzvEventObject*, TzvEntity*> fBySource;
};
