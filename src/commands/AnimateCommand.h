#pragma once
// The animation command: runs an animator (the torch along a layout part's cutting path, or the
// placement order of a mesh part) with its dialog bar. The buttons call the animator's
// operations of the same name and follow what it can do after each start, stop and pause; the
// drawing panel shows the animator while the command runs. Not cancellable: "Close" ends it.
#include <cstdint>
#include <memory>

#include "commands/AnimateDialogForm.h"
#include "commands/ManagedCommands.h"
#include "layout/ZelTorchAnimator.h"

class MeshPartyp;
class TzvDesignCADPanel;

class TzvAnimateCommand : public TzvManagedCommand {
 public:
  // Owns the animator; gives it the bar's timer and progress bar.
  explicit TzvAnimateCommand(std::unique_ptr<TzvAnimator> animator, std::uint8_t options = 0);
  ~TzvAnimateCommand() override;
  // A command animating the torch along the path (owned by the torch from now on).
  static std::unique_ptr<TzvAnimateCommand> ForTorch(std::unique_ptr<TzvRBTPath> path, std::uint8_t options = 0);
  // A command animating the mesh part's placement order: its bar ticks every millisecond and
  // offers no way backwards (step backward, reverse and stop are hidden).
  static std::unique_ptr<TzvAnimateCommand> ForMeshProgress(MeshPartyp& part, std::uint8_t options = 0);
  // Makes the layout window's "RobotCut" start a torch animation along a copy of the selected
  // part's cutting path (a path the part supplies as a TzvRBTPath). Called once at start.
  static void InstallRobotCut();

  TzvAnimator& Animator() const { return *fAnimator; }
  TzvAnimateDialogForm& Form() const { return *fForm; }
  // Whether the panel's view shows the animator.
  bool Showing() const { return fShown != nullptr; }
  // Each button enabled by what the animator can do now.
  void UpdateButtons();
  // "Close": stops the animator, takes it off the view and ends the command.
  void Close();

 protected:
  void Start() override;
  void Finished() override { Release(); }
  void OnRefresh() override;

 private:
  // Stops the animator and takes it and the bar off the screen.
  void Release();
  TzvDesignCADPanel* ShowingPanel() const;
  void OnAnimatorState() { UpdateButtons(); }
  // Every frame: the panel paints again, its feedback (the animator) on top of the design.
  void OnAnimatorDrawn();

  std::unique_ptr<TzvAnimateDialogForm> fForm;
  std::unique_ptr<TzvAnimator> fAnimator;
  std::unique_ptr<TzvAnimatorView> fShown;
};
