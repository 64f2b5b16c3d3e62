/*
 * Runs node mode's dialog actions. Clear drops the chosen nodes of every mesh part in the design,
 * and Split Selected cuts the picked part and ends the mode.
 */
#include "commands/MeshNodeModeCommand.h"

#include "design/DesignManager.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "facemodel/ZelFaceModelImporter.h"
#include "foundation/ZelLangbase.h"

TzvMeshNodeModeCommand::TzvMeshNodeModeCommand(MeshPartyp* part, std::uint8_t options)
    : TzvMeshModeCommand(TzvMeshPickMode::Items::Nodes, part, options, std::make_unique<TzvMeshNodeSelectForm>(),
                         kName, ZelText(TzvTextKey::SELECT_NODE_STR)) {
  Form().ClearButton.OnClick = [this] { Clear(); };
}

void TzvMeshNodeModeCommand::Clear() {
  // Parts are indexed from 1 to Count, and any part that is not a mesh part is skipped. Each
  // cleared part is notified so that its views update.
  if (Assemblytyp* design = Design())
    for (int i = 1; i <= design->Count(); ++i)
      if (auto* mesh = dynamic_cast<MeshPartyp*>(design->Part(i))) {
        mesh->Patterns().ClearNodes();
        mesh->NotifyChanged();
      }
  // This runs only after every part is cleared, so the highlight list keeps no marks of the
  // dropped nodes.
  Mode().RebuildHighlights(Design());
  UpdateDisplay();
  Repaint();
}

bool TzvMeshNodeModeCommand::CanSplit() const { return Part() && Part()->Patterns().HasSplit(); }

TzvMeshSplitResult TzvMeshNodeModeCommand::SplitSelected(std::unique_ptr<TzvFACProgresser> progresser) {
  TzvMeshSplitResult result;
  Assemblytyp* design = Design();
  // With no design, or when CanSplit is false, the default result comes back and nothing changes.
  if (!design || !CanSplit()) return result;
  if (!progresser) progresser = std::make_unique<TzvFACProgresser>();
  result = SplitMeshPart(*design, *Part(), std::move(progresser));
  if (result.Outcome == TzvMeshSplitOutcome::OnePiece) Part()->NotifyChanged();
  // Only these two outcomes end the mode with result 1. Any other outcome leaves node mode
  // running.
  if (result.Outcome == TzvMeshSplitOutcome::Split || result.Outcome == TzvMeshSplitOutcome::OnePiece) Complete(1);
  return result;
}
