#pragma once
// The manager of mesh design windows: unfolding the design (or the selected parts) into a new
// layout, the references to the node-mode and face-mode commands while they exist, and the
// animation of a mesh part's placement order.
#include <functional>
#include <memory>

#include "design/PartDesignManager.h"
#include "layout/LayoutPart.h"

class MeshPartyp;

/// The mesh window's own conditions and operations (node mode, face mode, split).
namespace zvMeshTags {
inline constexpr TzvIdentityTag CanSelectNodeMode{}, CanSelectNodeModeAndSelectIsActive{}, CanSplitSelected{},
    CanSelectFaceMode{}, CanSelectFaceModeAndSelectIsActive{}, SelectNodeMode{}, SelectFaceMode{}, SplitSelected{},
    DrawFlattenProgress{};
}  // namespace zvMeshTags
class TzvFACProgresser;
class TzvMESHProgresser;

class TzvMeshDesignManager : public TzvSpecialDesignManager {
 public:
  /// Makes the node-mode or face-mode command for a mesh part (installed by the mode commands).
  using ModeFactory = std::function<TzvOwned<TzvCommand>(MeshPartyp& part)>;

  explicit TzvMeshDesignManager(Assemblytyp* design = nullptr, std::uint8_t options = 0);
  ~TzvMeshDesignManager() override;

  /// The mesh progress window the unfolds report to (not owned; may be none).
  TzvMESHProgresser* Progress() const { return fProgress; }
  void SetProgress(TzvMESHProgresser* progress) { fProgress = progress; }
  /// Unfolds every mesh part (the transcript gets the reports while "Report To Transcript" is
  /// on); none when an unfold failed or was cancelled, or without a design.
  std::unique_ptr<LayoutAssemblytyp> UnfoldAll();
  /// The same over the selected parts, in selection order.
  std::unique_ptr<LayoutAssemblytyp> UnfoldSelected();

  TzvCommand* NodeModeCommand() const { return fNodeMode; }
  TzvCommand* FaceModeCommand() const { return fFaceMode; }
  /// The node-mode command exists, a command runs and it is that command.
  bool IsNodeModeRunning() const { return fNodeMode && IsRunning(fNodeMode); }
  bool IsFaceModeRunning() const { return fFaceMode && IsRunning(fFaceMode); }
  /// When the single selected part is a mesh part: makes the command, remembers and starts it.
  bool StartNodeMode();
  bool StartFaceMode();
  /// "Draw Flatten Progress": when the single selected part is a mesh part, starts an animation
  /// of its placement order (one node per 1 ms tick, forwards only) and runs it. False when no
  /// single mesh part is selected.
  bool StartFlattenProgress();
  static void SetNodeModeFactory(ModeFactory factory);
  static void SetFaceModeFactory(ModeFactory factory);

  /// Exactly one part is selected, it is a mesh part, and that mode is not running.
  bool CanSelectNodeMode() const;
  bool CanSelectFaceMode() const;
  /// Node mode runs and its part has more than one chosen node.
  bool CanSplitSelected() const;
  /// Splits node mode's part along its chosen nodes (node mode ends), reporting to a progress
  /// window from the split progress factory; false when it cannot or the split failed.
  bool SplitSelected();
  /// Makes the face-model progress reporter of "Split Selected" (the desktop's progress window).
  using SplitProgressFactory = std::function<std::unique_ptr<TzvFACProgresser>()>;
  static void SetSplitProgressFactory(SplitProgressFactory factory);

 protected:
  void CreateConditions() override;
  void CreateOperations() override;

 private:
  bool CanSelectMode(const TzvCommand* running) const;
  void OnSelectNodeMode(TzvOperation*) { StartNodeMode(); }
  void OnSelectFaceMode(TzvOperation*) { StartFaceMode(); }
  void OnSplitSelected(TzvOperation*) { SplitSelected(); }
  void OnDrawFlattenProgress(TzvOperation*) { StartFlattenProgress(); }
  bool StartMode(const ModeFactory& factory, TzvCommand*& remembered);
  void Remember(TzvCommand*& slot, TzvCommand* command);
  void SupporterDeleting(TzvEventObject* supporter) override;
  TzvMESHProgresser* fProgress = nullptr;
  TzvCommand* fNodeMode = nullptr;
  TzvCommand* fFaceMode = nullptr;
};
