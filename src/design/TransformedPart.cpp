/*
 * Drawing goes through FTransform to either the base object or DrawOwn. The base's lifetime is
 * tied to the part: the part watches for the base's deletion and, in owned mode, releases the base
 * when it is replaced or at destruction.
 */
#include "design/TransformedPart.h"

#include "views/ZelEntity.h"

namespace {

// Draws a base object: a part draws itself, an entity is drawn as kept.
void DrawBase(const TzvEventObject* base, TzvCADStream& stream) {
  if (const auto* part = dynamic_cast<const Partyp*>(base)) part->Draw(stream);
  else if (const auto* entity = dynamic_cast<const TzvEntity*>(base)) stream.Entity(*entity);
}

}  // namespace

TransformedPartyp::~TransformedPartyp() { ReleaseBase(); }

void TransformedPartyp::ReleaseBase() {
  if (!FBase) return;
  TzvEventObject* old = FBase;
  FBase = nullptr;
  old->UnwatchDeletion(this);
  if (FBaseMode == BaseOwned) old->Release();
}

void TransformedPartyp::SetBase(TzvEventObject* base) {
  if (base == FBase) return;
  ReleaseBase();
  FBase = base;
  if (FBase) FBase->WatchDeletion(this);
}

void TransformedPartyp::SupporterDeleting(TzvEventObject* supporter) {
  // A base deleted elsewhere is only forgotten here, neither unwatched nor released.
  if (supporter == FBase) FBase = nullptr;
  Partyp::SupporterDeleting(supporter);
}

void TransformedPartyp::Assign(const Partyp& other) {
  Partyp::Assign(other);
  const auto* t = dynamic_cast<const TransformedPartyp*>(&other);
  if (!t) return;
  FTransform = t->FTransform;
  // The old base is dropped under this part's previous mode before the other part's mode is
  // copied. In the other order, an owned base would be released or kept by the wrong rule.
  SetBase(nullptr);
  FBaseMode = t->FBaseMode;
  if (!t->FBase) return;
  if (FBaseMode == BaseShared) {
    SetBase(t->FBase);
  } else if (const auto* part = dynamic_cast<const Partyp*>(t->FBase)) {
    // An owned base is copied so that each part frees its own; if Clone gives nothing, the part
    // keeps no base.
    if (auto copy = part->Clone()) SetBase(copy.release());
  } else if (const auto* entity = dynamic_cast<const TzvEntity*>(t->FBase)) {
    SetBase(entity->Clone().release());
  }
}

void TransformedPartyp::Draw(TzvCADStream& stream) const {
  TzvTransformedCADStream placed(&stream, FTransform);
  DrawLocal(placed);
}

void TransformedPartyp::DrawLocal(TzvCADStream& stream) const {
  if (FBase) DrawBase(FBase, stream);
  else DrawOwn(stream);
}

TzvExtents TransformedPartyp::LocalExtents() const {
  // The box is found by drawing the local geometry into a measuring stream.
  return TzvExtentsCADStream::Measure([this](TzvCADStream& s) { DrawLocal(s); });
}
