#pragma once
// The base of node mode and face mode: a managed command that lets the user pick nodes (faces)
// of a mesh part in the 3D view. While it runs its action takes the panel's clicks, picks among
// the part's pickable entities (not among the parts) and draws the highlight list over the
// design; the chosen items live in the parts' patches, so they outlive the command.
#include <cstdint>
#include <memory>
#include <string>

#include "commands/ManagedCommands.h"
#include "commands/MeshPickMode.h"
#include "commands/MeshSelectForms.h"

class TzvMeshModeCommand;

// The action of the mesh modes: a press picks the nearest pickable entity within the pick
// tolerance and hands it to the command; drawing marks the highlighted items.
class TzvPickEntityAction : public TzvAction {
 public:
  // Half the side of the square drawn around a highlighted node, in output units.
  static constexpr int kNodeMark = 4;
  bool Press(const TzvActionInput& input) override;
  void Draw(TzvView& view) const override;
};

class TzvMeshModeCommand : public TzvManagedCommand {
 public:
  TzvMeshModeCommand(TzvMeshPickMode::Items items, MeshPartyp* part, std::uint8_t options,
                     std::unique_ptr<TzvMeshSelectForm> form, std::string name, std::string prompt);
  ~TzvMeshModeCommand() override;

  std::string DisplayName() const override { return fName; }
  MeshPartyp* Part() const { return fMode.Part(); }
  void SetPart(MeshPartyp* part);
  TzvEntity* PickedEntity() const { return fMode.PickedEntity(); }
  void SetPickedEntity(TzvEntity* entity) { fMode.SetPickedEntity(entity); }
  TzvEventObject* PickedItem() const { return fMode.PickedItem(); }
  void SetPickedItem(TzvEventObject* item) { fMode.SetPickedItem(item); }
  TzvMeshSelectForm& Dialog() const { return *fForm; }
  TzvMeshPickMode& Mode() { return fMode; }

  // The pickable entities, built anew when the design changed since the last time.
  TzvEntities& PickableEntities();
  TzvEntities& Highlights() const { return fMode.Highlights(); }
  // A pick of the panel: toggles the entity's item on its part (see TzvMeshPickMode::Pick),
  // then updates the display and repaints. True when the chosen items changed.
  virtual bool EntityPicked(TzvEntity* entity);

  void SupporterDeleting(TzvEventObject* supporter) override;

 protected:
  Assemblytyp* Design() const;
  void Start() override;
  void Finished() override { fForm->Hide(); }
  void CancelledHook() override { fForm->Hide(); }
  void OnRefresh() override;
  // The conditions follow the chosen items; the panel repaints.
  void UpdateDisplay();
  void Repaint();
  // Face mode's Delete button follows the chosen faces.
  virtual void UpdateButtons() {}
  void PrepareEntities();

 private:
  void OnClose() { Complete(1); }

  TzvMeshPickMode fMode;
  std::unique_ptr<TzvMeshSelectForm> fForm;
  std::string fName;
  bool fStale = true;
};
