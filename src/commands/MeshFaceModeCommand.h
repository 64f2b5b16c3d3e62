#pragma once
// Face mode ("select-face-mode"): the user picks faces of a mesh part and can delete them from
// its face model. Its dialog offers "Delete" (enabled while faces are chosen), "Clear" (this
// part's chosen faces) and "Close"; deleting the last faces ends the mode.
#include "commands/MeshModeCommand.h"

class TzvMeshFaceModeCommand : public TzvMeshModeCommand {
 public:
  static constexpr const char* kName = "select-face-mode";

  explicit TzvMeshFaceModeCommand(MeshPartyp* part, std::uint8_t options = 0);
  TzvMeshFaceSelectForm& Form() const { return static_cast<TzvMeshFaceSelectForm&>(Dialog()); }

  // The part has chosen faces.
  bool HasChosenFaces() const;
  // "Clear": the part forgets its chosen faces.
  void Clear();
  // "Delete": the chosen faces leave the face model; an emptied model ends the mode. Nothing
  // without chosen faces.
  void DeleteChosen();

 protected:
  void UpdateButtons() override;
};
