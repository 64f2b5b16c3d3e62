/*
 * Gives the mesh design window its mode commands, split, placement-order animation and unfolds.
 * StartNodeMode and StartFaceMode build a command through a static factory shared by all managers,
 * remember it in fNodeMode or fFaceMode under a deletion watch, and start it. SupporterDeleting
 * clears a slot when its command goes away. The Can… tests read those slots and back the
 * conditions from CreateConditions, to which CreateOperations ties each On… handler.
 */
#include "design/MeshDesignManager.h"

#include "commands/AnimateCommand.h"
#include "commands/MeshNodeModeCommand.h"
#include "design/MeshProgressAnimator.h"
#include "facemodel/ZelFaceModelImporter.h"
#include "design/MeshPart.h"
#include "design/UnfoldDesign.h"
#include "foundation/TranscriptUnit.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"

namespace {
// These are function-local statics shared by all managers. An empty mode factory makes StartMode
// return false, and an empty split factory means a split with no progress reporter.
TzvMeshDesignManager::ModeFactory& NodeFactory() {
  static TzvMeshDesignManager::ModeFactory factory;
  return factory;
}
TzvMeshDesignManager::ModeFactory& FaceFactory() {
  static TzvMeshDesignManager::ModeFactory factory;
  return factory;
}
TzvMeshDesignManager::SplitProgressFactory& SplitProgress() {
  static TzvMeshDesignManager::SplitProgressFactory factory;
  return factory;
}
TzvStream* ReportStream() {
  // Read at each unfold, so toggling the setting applies to the next one; nullptr sends no
  // reports.
  return TzvOptionVariables::Instance().ReportToTranscript.Value() ? &TzvTranscript::Current() : nullptr;
}
}  // namespace

TzvMeshDesignManager::TzvMeshDesignManager(Assemblytyp* design, std::uint8_t options)
    : TzvSpecialDesignManager(design, options) {}

TzvMeshDesignManager::~TzvMeshDesignManager() {
  // Drops both deletion watches, so the commands no longer notify this object once it is gone.
  Remember(fNodeMode, nullptr);
  Remember(fFaceMode, nullptr);
}

void TzvMeshDesignManager::SetNodeModeFactory(ModeFactory factory) { NodeFactory() = std::move(factory); }
void TzvMeshDesignManager::SetFaceModeFactory(ModeFactory factory) { FaceFactory() = std::move(factory); }

std::unique_ptr<LayoutAssemblytyp> TzvMeshDesignManager::UnfoldAll() {
  if (!Design()) return nullptr;
  return UnfoldDesign(*Design(), fProgress, ReportStream());
}

std::unique_ptr<LayoutAssemblytyp> TzvMeshDesignManager::UnfoldSelected() {
  if (!Design()) return nullptr;
  std::vector<Partyp*> parts;
  for (Partyp* p : SelectedParts()) parts.push_back(p);
  return UnfoldParts(parts, fProgress, ReportStream());
}

void TzvMeshDesignManager::Remember(TzvCommand*& slot, TzvCommand* command) {
  // The same command is kept as it is. Otherwise the old command stops notifying this manager and
  // the new one starts.
  if (slot == command) return;
  if (slot) slot->UnwatchDeletion(this);
  slot = command;
  if (slot) slot->WatchDeletion(this);
}

void TzvMeshDesignManager::SupporterDeleting(TzvEventObject* supporter) {
  // Called when a watched command is deleted. Clearing the slot keeps the Is…Running and Can…
  // tests from reading a command that no longer exists.
  if (supporter == fNodeMode) fNodeMode = nullptr;
  if (supporter == fFaceMode) fFaceMode = nullptr;
  TzvSpecialDesignManager::SupporterDeleting(supporter);
}

bool TzvMeshDesignManager::StartMode(const ModeFactory& factory, TzvCommand*& remembered) {
  auto* part = dynamic_cast<MeshPartyp*>(SingleSelectedPart());
  if (!part || !factory) return false;
  TzvOwned<TzvCommand> command = factory(*part);
  if (!command) return false;
  // The raw pointer is remembered before ownership moves into StartCommand, after which command is
  // empty.
  Remember(remembered, command.get());
  StartCommand(std::move(command));
  return true;
}

bool TzvMeshDesignManager::StartNodeMode() { return StartMode(NodeFactory(), fNodeMode); }
bool TzvMeshDesignManager::StartFaceMode() { return StartMode(FaceFactory(), fFaceMode); }

bool TzvMeshDesignManager::StartFlattenProgress() {
  auto* part = dynamic_cast<MeshPartyp*>(SingleSelectedPart());
  if (!part) return false;
  std::unique_ptr<TzvAnimateCommand> command = TzvAnimateCommand::ForMeshProgress(*part);
  // Fetched while command still points at the command, because after release it is null.
  TzvAnimator& animator = command->Animator();
  StartCommand(TzvOwned<TzvCommand>(command.release()));
  animator.Forward();
  return true;
}

// ---------------------------------------------------------------- the mesh window's operations

bool TzvMeshDesignManager::CanSelectMode(const TzvCommand* running) const {
  // A mode can be selected only while that mode is not running. With node mode running,
  // CanSelectNodeMode passes fNodeMode and gets false; a running face mode passes nullptr here and
  // does not block node mode.
  return dynamic_cast<MeshPartyp*>(SingleSelectedPart()) && !running;
}

bool TzvMeshDesignManager::CanSelectNodeMode() const { return CanSelectMode(IsNodeModeRunning() ? fNodeMode : nullptr); }
bool TzvMeshDesignManager::CanSelectFaceMode() const { return CanSelectMode(IsFaceModeRunning() ? fFaceMode : nullptr); }

bool TzvMeshDesignManager::CanSplitSelected() const {
  // The dynamic_cast yields null when node mode was never started, was deleted or is another
  // command type, and the test is then false.
  auto* mode = dynamic_cast<TzvMeshNodeModeCommand*>(fNodeMode);
  return mode && IsNodeModeRunning() && mode->CanSplit();
}

void TzvMeshDesignManager::SetSplitProgressFactory(SplitProgressFactory factory) {
  SplitProgress() = std::move(factory);
}

bool TzvMeshDesignManager::SplitSelected() {
  if (!CanSplitSelected()) return false;
  std::unique_ptr<TzvFACProgresser> progress = SplitProgress() ? SplitProgress()() : nullptr;
  // CanSplitSelected has just checked, by dynamic_cast, that fNodeMode is a
  // TzvMeshNodeModeCommand.
  const TzvMeshSplitResult result = static_cast<TzvMeshNodeModeCommand*>(fNodeMode)->SplitSelected(std::move(progress));
  // Both Split and OnePiece count as success; every other outcome returns false.
  return result.Outcome == TzvMeshSplitOutcome::Split || result.Outcome == TzvMeshSplitOutcome::OnePiece;
}

void TzvMeshDesignManager::CreateConditions() {
  TzvSpecialDesignManager::CreateConditions();
  using Test = TzvCondition::Test;
  namespace M = zvMeshTags;
  AddCondition(&M::CanSelectNodeMode, Test::Method(this, &TzvMeshDesignManager::CanSelectNodeMode),
               "Can select node mode.", "CanSelectNodeMode");
  // The compound holds only when all its listed conditions hold: a single part is selected with
  // select active, and node mode can be selected.
  AddCompound(&M::CanSelectNodeModeAndSelectIsActive, TzvCompoundCondition::All,
              "Can Select Node Mode And Select Is Active.", "CanSelectNodeModeAndSelectIsActive",
              {&zvPartTags::SelectActiveAndSingleSelected, &M::CanSelectNodeMode});
  // The description repeats node mode's, as the mesh window has always shown it.
  AddCondition(&M::CanSplitSelected, Test::Method(this, &TzvMeshDesignManager::CanSplitSelected),
               "Can select node mode.", "CanSplitSelected");
  AddCondition(&M::CanSelectFaceMode, Test::Method(this, &TzvMeshDesignManager::CanSelectFaceMode),
               "Can select face mode.", "CanSelectFaceMode");
  AddCompound(&M::CanSelectFaceModeAndSelectIsActive, TzvCompoundCondition::All,
              "Can Select Face Mode And Select Is Active.", "CanSelectFaceModeAndSelectIsActive",
              {&zvPartTags::SelectActiveAndSingleSelected, &M::CanSelectFaceMode});
}

void TzvMeshDesignManager::CreateOperations() {
  TzvSpecialDesignManager::CreateOperations();
  using Action = TzvOperation::Action;
  namespace M = zvMeshTags;
  AddOperation(&M::SelectNodeMode, &M::CanSelectNodeModeAndSelectIsActive,
               Action::Method(this, &TzvMeshDesignManager::OnSelectNodeMode), ZelText(TzvTextKey::SELECT_NODE_MODE_STR),
               "SelectNodeMode");
  AddOperation(&M::SplitSelected, &M::CanSplitSelected, Action::Method(this, &TzvMeshDesignManager::OnSplitSelected),
               "Split Selected", "SplitSelected");
  AddOperation(&M::SelectFaceMode, &M::CanSelectFaceModeAndSelectIsActive,
               Action::Method(this, &TzvMeshDesignManager::OnSelectFaceMode), ZelText(TzvTextKey::SELECT_FACE_MODE_STR),
               "SelectFaceMode");
  // Guarded only by single selection, with no mesh-part test; StartFlattenProgress then returns
  // false for a part that is not a mesh part.
  AddOperation(&M::DrawFlattenProgress, &zvPartTags::SelectActiveAndSingleSelected,
               Action::Method(this, &TzvMeshDesignManager::OnDrawFlattenProgress), "Draw Flatten Progress",
               "DrawFlattenProgress");
}
