/*
 * Runs the mesh pick modes. The action turns a click into an entity pick on the command's pickable
 * entities and draws the highlights. The command tracks one mesh part, its pick mode and its
 * dialog. Pickable entities are rebuilt lazily: SetPart, deletion of the part and refreshes mark
 * them stale, and the next pick rebuilds them.
 */
#include "commands/MeshModeCommand.h"

#include <cmath>

#include "design/DesignCADPanel.h"
#include "design/DesignManager.h"
#include "design/MeshPart.h"
#include "views/ZelEntityPick.h"

namespace {
constexpr TzvColor kHighlightColor = zvColors::Yellow;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Action

bool TzvPickEntityAction::Press(const TzvActionInput& input) {
  fCursor = input;
  auto* command = dynamic_cast<TzvMeshModeCommand*>(Command());
  TzvDesignCADPanel* panel = command ? command->Panel() : nullptr;
  if (!panel) return false;
  const TmvPoint world = panel->View().Unproject(MakePoint(input.X, input.Y, 0.0));
  // The click is rounded to whole pixels and used as a box of that single point. For example,
  // (10.6, 4.2) gives (11,4,11,4).
  const int ix = static_cast<int>(std::lround(input.X)), iy = static_cast<int>(std::lround(input.Y));
  TzvSelectEntityPacket packet(&command->PickableEntities(), &panel->CADSystem(), world, {ix, iy, ix, iy});
  TzvEntity* picked = packet.Run();
  // A click beside every item is still the mode's: it only repaints.
  if (!picked || !command->EntityPicked(picked)) panel->Redraw();
  return true;
}

void TzvPickEntityAction::Draw(TzvView& view) const {
  auto* command = dynamic_cast<TzvMeshModeCommand*>(Command());
  if (!command) return;
  TzvViewCADStream stream(&view);
  stream.SetColor(kHighlightColor);
  const TzvEntities& highlights = command->Highlights();
  for (int i = 0; i < highlights.Count(); ++i) {
    const TzvEntity* entity = highlights.Item(i);
    entity->Draw(stream);
    // Single-point entities also get a box reaching kNodeMark each way around their point, so they
    // stay visible.
    if (entity->PointCount() == 1) stream.Box(entity->PointAt(0), {-kNodeMark, -kNodeMark, kNodeMark, kNodeMark});
  }
}

// ---------------------------------------------------------------------------------------------
// Command

TzvMeshModeCommand::TzvMeshModeCommand(TzvMeshPickMode::Items items, MeshPartyp* part, std::uint8_t options,
                                       std::unique_ptr<TzvMeshSelectForm> form, std::string name, std::string prompt)
    : TzvManagedCommand(options), fMode(items, nullptr), fForm(std::move(form)), fName(std::move(name)) {
  SetPrompt(std::move(prompt));
  SetCancellable(true);
  SetPart(part);
  fForm->CloseButton.OnClick = [this] { OnClose(); };
  MakeAction<TzvPickEntityAction>();
}

// Clearing the part stops watching its deletion before the command goes.
TzvMeshModeCommand::~TzvMeshModeCommand() { SetPart(nullptr); }

void TzvMeshModeCommand::SetPart(MeshPartyp* part) {
  // Setting the same part changes nothing and does not mark the entities stale.
  if (part == fMode.Part()) return;
  if (fMode.Part()) fMode.Part()->UnwatchDeletion(this);
  fMode.SetPart(part);
  if (part) part->WatchDeletion(this);
  fStale = true;
}

void TzvMeshModeCommand::SupporterDeleting(TzvEventObject* supporter) {
  // Only the tracked part is dropped, and the entities are marked stale. The base class still
  // hears about every supporter.
  if (supporter == fMode.Part()) {
    fMode.SetPart(nullptr);
    fStale = true;
  }
  TzvManagedCommand::SupporterDeleting(supporter);
}

Assemblytyp* TzvMeshModeCommand::Design() const { return Owner() ? Owner()->Design() : nullptr; }

void TzvMeshModeCommand::PrepareEntities() {
  fMode.PrepareEntities();
  fMode.RebuildHighlights(Design());
  fStale = false;
  UpdateButtons();
}

TzvEntities& TzvMeshModeCommand::PickableEntities() {
  if (fStale) PrepareEntities();
  return fMode.Pickable();
}

// Buttons are set before the dialog shows, and entities are prepared afterwards, so the first pick
// needs no rebuild.
void TzvMeshModeCommand::Start() {
  UpdateButtons();
  fForm->Show();
  PrepareEntities();
  UpdateDisplay();
  Repaint();
}

void TzvMeshModeCommand::OnRefresh() {
  // The design changed: faces may be gone, parts replaced. The entities are rebuilt when the
  // next pick needs them; the highlights at once, for the repaint.
  fStale = true;
  fMode.RebuildHighlights(Design());
  UpdateButtons();
}

bool TzvMeshModeCommand::EntityPicked(TzvEntity* entity) {
  MeshPartyp* before = fMode.Part();
  const bool changed = fMode.Pick(entity, Design());
  if (changed && fMode.Part() != before) {
    // The pick came from another part: watch that one from now on.
    MeshPartyp* picked = fMode.Part();
    // The mode is set back to the old part so SetPart sees a change. It then stops watching the
    // old part, watches the picked one and marks the entities stale. Without this, SetPart would
    // return early.
    fMode.SetPart(before);
    SetPart(picked);
  }
  if (changed) {
    if (MeshPartyp* part = fMode.Part()) part->NotifyChanged();
    UpdateDisplay();
  }
  Repaint();
  UpdateButtons();
  return changed;
}

void TzvMeshModeCommand::UpdateDisplay() {
  if (Owner()) Owner()->NotifyConditionsChanged();
}

void TzvMeshModeCommand::Repaint() {
  // While the command starts it is not yet attached: its owner's panel is the one it joins.
  TzvDesignCADPanel* panel = Panel() ? Panel() : Owner() ? Owner()->Panel() : nullptr;
  if (panel) panel->Redraw();
}
