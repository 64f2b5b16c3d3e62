#pragma once
// Moving parts with the cursor: pick the point to move from, then the point to move to while
// the parts follow the cursor under a transform.
#include <vector>

#include "commands/PointCommands.h"
#include "design/DesignManager.h"

class TransformedPartyp;

/// Draws parts under the transform Multiply(Extra, Translation(to - from)) (the translation
/// left out when told to ignore the points). The transform is recomputed only when an input
/// changed; each recomputation is reported by PlacementChanged, the final pick by Placed. A
/// listener may replace the transform in its PlacementChanged handler.
class TzvTransformEntityAction : public TzvPoint3DAction {
 public:
  static constexpr TzvSignalTag SignalPlacementChanged{"PlacementChanged"};
  static constexpr TzvSignalTag SignalPlaced{"Placed"};

  /// The parts drawn (a copy of the list; a part that is destroyed drops out).
  void SetParts(const std::vector<Partyp*>& parts);
  const TzvPartsList& Parts() const { return fParts; }
  void SetFrom(const TmvPoint& from);
  void SetTo(const TmvPoint& to);
  const TmvPoint& From() const { return fFrom; }
  const TmvPoint& To() const { return fTo; }
  void SetExtra(const TmvTransform& extra);
  void SetIgnorePoints(bool on);
  const TmvTransform& Transform() const { return fTransform; }
  /// Replaces the transform until the next recomputation.
  void SetTransform(const TmvTransform& t) { fTransform = t; }
  void Placed() { EmitValues(SignalPlaced, this); }
  void Draw(TzvView& view) const override;

 private:
  void Recompute();
  TzvPartsList fParts;
  TmvPoint fFrom = MakePoint(0, 0, 0);
  TmvPoint fTo = MakePoint(0, 0, 0);
  TmvTransform fExtra = Identity();
  bool fIgnorePoints = false;
  TmvTransform fTransform = Identity();
};

/// "Move Parts": a relative point pick ("Select To Point") whose every point moves the parts'
/// drawing; the final pick moves the parts themselves to Multiply(placement before, final).
class TzvPartMoveCommand : public TzvWrapperCommand {
 public:
  TzvPartMoveCommand(const std::vector<Partyp*>& parts, TzvSelectPointFormModel* form);
  ~TzvPartMoveCommand() override;

  TzvModifiedSelect3DPointCommand* Pick() const { return fPick; }
  TzvTransformEntityAction& Mover() const { return *fMover; }
  /// The base point the parts are moved from.
  void SetFrom(const TmvPoint& from);
  const TzvPartsList& Parts() const { return fMover->Parts(); }
  void SetOwner(TzvCommandDesignManager* owner) override;

 protected:
  void Finished() override;

 private:
  void OnPoint();
  void OnPicked();
  TzvModifiedSelect3DPointCommand* fPick;
  TzvTransformEntityAction* fMover;  // owned as the pick's action set member (below)
  TzvOwned<TzvTransformEntityAction> fMoverOwned;
  std::vector<TmvTransform> fBefore;
};

/// "Move Parts" from start to end: "Select From Point", then the move. `snapMode` starts the
/// from-point pick with a snap on: 1 point, 2 node, 3 centre line (0 none).
class TzvPartMovePointSelectCommand : public TzvManagedCommands {
 public:
  TzvPartMovePointSelectCommand(std::uint8_t snapMode, std::uint8_t options, const std::vector<Partyp*>& parts,
                                Assemblytyp* design);
  /// The same with the form the move's pick shows.
  TzvPartMovePointSelectCommand(std::uint8_t snapMode, std::uint8_t options, const std::vector<Partyp*>& parts,
                                Assemblytyp* design, TzvOwned<TzvSelectPointFormModel> toForm);
  TzvModifiedSelect3DPointCommand* FromPick() const { return fFrom; }
  TzvPartMoveCommand* Move() const { return fMove; }
  TzvSelectPointFormModel& FromForm() { return *fFromForm; }
  TzvSelectPointFormModel& ToForm() { return *fToForm; }
  void ChildFinished(TzvCommand* child) override;

 protected:
  void Start() override;
  void CancelledHook() override;
  void Finished() override;

 private:
  TzvOwned<TzvSelectPointFormModel> fToForm;
  std::uint8_t fSnapMode;
  TzvOwned<TzvSelectPointFormModel> fFromForm{new TzvSelectPointFormModel(false)};
  TzvModifiedSelect3DPointCommand* fFrom;
  TzvPartMoveCommand* fMove;
};
