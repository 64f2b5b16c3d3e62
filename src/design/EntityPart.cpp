/*
 * A part holding one optional entity is cloned and drawn here, and each copy gets its own entity
 * copy.
 */
#include "design/EntityPart.h"

std::unique_ptr<Partyp> EntityPartyp::Clone() const {
  auto copy = std::make_unique<EntityPartyp>();
  copy->Assign(*this);
  return copy;
}

void EntityPartyp::Assign(const Partyp& other) {
  TransformedPartyp::Assign(other);
  // From another part kind only the base state is copied, and this entity is kept.
  if (const auto* e = dynamic_cast<const EntityPartyp*>(&other))
    FEntity = e->FEntity ? e->FEntity->Clone() : nullptr;
}

void EntityPartyp::DrawOwn(TzvCADStream& stream) const {
  if (FEntity) stream.Entity(*FEntity);
}
