#include "design/MeshDesignManager.h"

#include "commands/AnimateCommand.h"
#include "design/MeshProgressAnimator.h"

#include "design/MeshPart.h"
#include "design/UnfoldDesign.h"
#include "foundation/TranscriptUnit.h"
#include "foundation/ZelOptions.h"

namespace {
TzvMeshDesignManager::ModeFactory& NodeFactory() {
  static TzvMeshDesignManager::ModeFactory factory;
  return factory;
}
TzvMeshDesignManager::ModeFactory& FaceFactory() {
  static TzvMeshDesignManager::ModeFactory factory;
  return factory;
}
TzvStream* ReportStream() {
  return TzvOptionVariables::Instance().ReportToTranscript.Value() ? &TzvTranscript::Current() : nullptr;
}
}  // namespace

TzvMeshDesignManager::TzvMeshDesignManager(Assemblytyp* design, std::uint8_t options)
    : TzvSpecialDesignManager(design, options) {}

TzvMeshDesignManager::~TzvMeshDesignManager() {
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
  if (slot == command) return;
  if (slot) slot->UnwatchDeletion(this);
  slot = command;
  if (slot) slot->WatchDeletion(this);
}

void TzvMeshDesignManager::SupporterDeleting(TzvEventObject* supporter) {
  if (supporter == fNodeMode) fNodeMode = nullptr;
  if (supporter == fFaceMode) fFaceMode = nullptr;
  TzvSpecialDesignManager::SupporterDeleting(supporter);
}

bool TzvMeshDesignManager::StartMode(const ModeFactory& factory, TzvCommand*& remembered) {
  auto* part = dynamic_cast<MeshPartyp*>(SingleSelectedPart());
  if (!part || !factory) return false;
  TzvOwned<TzvCommand> command = factory(*part);
  if (!command) return false;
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
  TzvAnimator& animator = command->Animator();
  StartCommand(TzvOwned<TzvCommand>(command.release()));
  animator.Forward();
  return true;
}
