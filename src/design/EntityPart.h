#pragma once
// A part that wraps one drawing entity (an outline), drawn through the part's transform.

#include "design/TransformedPart.h"
#include "views/ZelEntity.h"
#include "views/ZelEntityKinds.h"

#include <memory>

class EntityPartyp : public TransformedPartyp {
 public:
  /// Identity transform, no base object; the entity is owned.
  explicit EntityPartyp(std::unique_ptr<TzvEntity> entity = nullptr) : FEntity(std::move(entity)) {}

  TzvEntity* Entity() const { return FEntity.get(); }
  void SetEntity(std::unique_ptr<TzvEntity> entity) { FEntity = std::move(entity); }

  std::unique_ptr<Partyp> Clone() const override;
  /// The identity, transform and base of TransformedPartyp, and a copy of the entity.
  void Assign(const Partyp& other) override;

 protected:
  void DrawOwn(TzvCADStream& stream) const override;

 private:
  std::unique_ptr<TzvEntity> FEntity;
};
