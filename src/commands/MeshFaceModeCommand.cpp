/*
 * Connects the face mode's Clear and Delete buttons to the mesh part's face patterns.
 * UpdateButtons keeps Delete enabled only while the part has chosen faces.
 */
#include "commands/MeshFaceModeCommand.h"

#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "foundation/ZelLangbase.h"

TzvMeshFaceModeCommand::TzvMeshFaceModeCommand(MeshPartyp* part, std::uint8_t options)
    : TzvMeshModeCommand(TzvMeshPickMode::Items::Faces, part, options, std::make_unique<TzvMeshFaceSelectForm>(),
                         kName, ZelText(TzvTextKey::SELECT_FACE_STR)) {
  Form().ClearButton.OnClick = [this] { Clear(); };
  Form().DeleteButton.OnClick = [this] { DeleteChosen(); };
  UpdateButtons();
}

bool TzvMeshFaceModeCommand::HasChosenFaces() const { return Part() && Part()->Patterns().HasChosenFaces(); }

void TzvMeshFaceModeCommand::UpdateButtons() { Form().DeleteButton.SetEnabled(HasChosenFaces()); }

void TzvMeshFaceModeCommand::Clear() {
  if (MeshPartyp* part = Part()) {
    part->Patterns().ClearFaces();
    part->NotifyChanged();
  }
  // Highlights are rebuilt even without a part, so stale ones disappear.
  Mode().RebuildHighlights(Design());
  UpdateDisplay();
  Repaint();
  UpdateButtons();
}

void TzvMeshFaceModeCommand::DeleteChosen() {
  MeshPartyp* part = Part();
  if (!part || !HasChosenFaces()) return;
  part->Patterns().DeleteChosenFaces();
  part->NotifyChanged();
  // An emptied model completes the command at once. Otherwise the pickable entities are rebuilt
  // from the smaller model.
  if (part->ModelIsEmpty()) {
    Complete(1);
    return;
  }
  PrepareEntities();
  UpdateDisplay();
  Repaint();
  UpdateButtons();
}
