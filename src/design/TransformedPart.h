#pragma once
// Parts drawn through their own 3D transform (on a layout: their placement), optionally by a
// base object (another part or a drawing entity) that is owned or shared.

#include "design/Part.h"
#include "foundation/ZelMath.h"
#include "views/ZelCADStream.h"

#include <cstdint>

class TransformedPartyp : public Partyp {
 public:
  enum : std::uint8_t { BaseOwned = 0, BaseShared = 1 };

  TransformedPartyp() = default;
  ~TransformedPartyp() override;

  /// The part or entity this part draws, or none.
  TzvEventObject* Base() const { return FBase; }
  /// Stops listening to the old base (and frees it when owned), then listens to the new one.
  void SetBase(TzvEventObject* base);
  std::uint8_t BaseMode() const { return FBaseMode; }
  void SetBaseMode(std::uint8_t mode) { FBaseMode = mode; }

  const TmvTransform& GetTransform() const { return FTransform; }
  void SetTransform(const TmvTransform& t) { FTransform = t; }
  /// The current transform followed by `m`.
  void ApplyTransform(const TmvTransform& m) { FTransform = Multiply(FTransform, m); }

  /// Copies the identity and links, the transform, the base mode and the base (a copy of an
  /// owned base part; a shared base is shared).
  void Assign(const Partyp& other) override;
  /// Draws through the transform: the base object, or the part's own drawing.
  void Draw(TzvCADStream& stream) const override;
  /// The same without the transform (the geometry in the part's own coordinates).
  void DrawLocal(TzvCADStream& stream) const;
  /// The box of DrawLocal; invalid when nothing is drawn.
  TzvExtents LocalExtents() const;
  void SupporterDeleting(TzvEventObject* supporter) override;

 protected:
  /// The part's own geometry, in its own coordinates (nothing here).
  virtual void DrawOwn(TzvCADStream& /*stream*/) const {}

 private:
  void ReleaseBase();
  TzvEventObject* FBase = nullptr;
  TmvTransform FTransform = Identity();
  std::uint8_t FBaseMode = BaseShared;
};
