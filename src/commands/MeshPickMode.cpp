/*
 * Keeps the pick state of a mesh mode. The part's nodes or faces are drawn into selectable
 * entities, which are indexed by the item each one shows, so that picks and highlights can map an
 * item back to its entity. A pick toggles the item in its owning part's patterns and then rebuilds
 * the highlights over the whole design. EntityOf finds nothing until PrepareEntities has run, and
 * each rebuild drops the previous entities along with any picked entity that points into them.
 */
#include "commands/MeshPickMode.h"

#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "views/ZelDesignCADStream.h"
#include "views/ZelEntity.h"
#include "views/ZelPickRegistry.h"

TzvMeshPickMode::TzvMeshPickMode(Items items, MeshPartyp* part)
    : fItems(items), fPart(part), fPickable(std::make_unique<TzvEntities>()), fHighlights(std::make_unique<TzvEntities>()) {}

TzvMeshPickMode::~TzvMeshPickMode() = default;

void TzvMeshPickMode::Forget() {
  fBySource.clear();
  fPickedEntity = nullptr;
}

TzvEntities& TzvMeshPickMode::PrepareEntities() {
  // The index and the picked entity are cleared before the old entities are replaced, so neither
  // points into a destroyed list.
  Forget();
  MeshPartyp* part = fPart;
  const bool nodes = fItems == Items::Nodes;
  // The lambda copies the part and the item kind. With no part the stream draws nothing, so the
  // entities and the index stay empty.
  fPickable = TzvDesignCADStream::BuildEntities([part, nodes](TzvCADStream& stream) {
    if (!part) return;
    if (nodes)
      part->DrawNodeEntities(stream);
    else
      part->DrawFaceEntities(stream);
  });
  fBySource.reserve(static_cast<size_t>(fPickable->Count()));
  // If two entities share a source, emplace keeps the first.
  for (int i = 0; i < fPickable->Count(); ++i) fBySource.emplace(fPickable->Item(i)->Source(), fPickable->Item(i));
  return *fPickable;
}

TzvEntity* TzvMeshPickMode::EntityOf(const TzvEventObject* item) const {
  auto it = fBySource.find(item);
  return it == fBySource.end() ? nullptr : it->second;
}

void TzvMeshPickMode::RebuildHighlights(const Assemblytyp* design) {
  fHighlights->Clear();
  if (!design) return;
  TzvPickRegistry others;
  for (int i = 1; i <= design->Count(); ++i) {
    auto* mesh = dynamic_cast<MeshPartyp*>(design->Part(i));
    if (!mesh) continue;
    TzvMeshPartPatterns& patterns = mesh->Patterns();
    const int count = fItems == Items::Nodes ? patterns.NodeCount() : patterns.FaceCount();
    for (int k = 0; k < count; ++k) {
      TzvEventObject* item = fItems == Items::Nodes ? static_cast<TzvEventObject*>(patterns.Node(k))
                                                    : static_cast<TzvEventObject*>(patterns.Face(k));
      // An item of the prepared part has an entity, and a copy of it is added. Items of other
      // parts are registered and turned into entities together afterwards.
      if (TzvEntity* entity = EntityOf(item))
        fHighlights->Add(entity->Clone());
      else if (fItems == Items::Nodes)
        patterns.Node(k)->RegisterPick(others);
      else
        patterns.Face(k)->RegisterPick(others);
    }
  }
  if (others.Count() > 0) fHighlights->AddAll(*others.BuildEntities());
}

bool TzvMeshPickMode::Pick(TzvEntity* entity, const Assemblytyp* design) {
  TzvEventObject* source = entity ? entity->Source() : nullptr;
  if (!source) return false;
  bool changed = false;
  MeshPartyp* owner = nullptr;
  if (fItems == Items::Nodes) {
    auto* node = dynamic_cast<TzvFACNode*>(source);
    // The owner comes from the item's face model, so the pick can belong to a part other than
    // fPart.
    owner = node && node->Model() ? node->Model()->Owner : nullptr;
    changed = owner && owner->Patterns().ToggleNode(node);
  } else {
    auto* face = dynamic_cast<TzvFACFace*>(source);
    owner = face && face->Model() ? face->Model()->Owner : nullptr;
    changed = owner && owner->Patterns().ToggleFace(face);
  }
  if (!changed) return false;
  fPickedEntity = entity;
  fPickedItem = source;
  // The mode follows the pick onto the owning part.
  fPart = owner;
  RebuildHighlights(design);
  return true;
}
