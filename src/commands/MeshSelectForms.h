#pragma once
// The docked dialogs of node mode and face mode, without windows: a borderless frame filling
// its dock slot with its buttons anchored to the top right (Close at the right edge, Clear left
// of it, Delete further left). The command hooks the buttons; the desktop program shows them.
#include <string>
#include <vector>

#include "commands/DialogControls.h"

class TzvMeshSelectForm {
 public:
  // The frame's preferred height in its dock slot, in pixels.
  static constexpr int kDockHeight = 25;

  explicit TzvMeshSelectForm(std::string caption) : fCaption(std::move(caption)) {}
  virtual ~TzvMeshSelectForm() = default;
  const std::string& Caption() const { return fCaption; }
  int PreferredDockHeight() const { return kDockHeight; }

  TzvDialogButton ClearButton{"Clear"};
  TzvDialogButton CloseButton{"Close"};

  // The buttons from the right edge leftwards, as they are anchored.
  virtual std::vector<TzvDialogButton*> ButtonsFromRight() { return {&CloseButton, &ClearButton}; }

 private:
  std::string fCaption;
};

// Node mode's dialog: "Select Node" with "Clear" and "Close".
class TzvMeshNodeSelectForm : public TzvMeshSelectForm {
 public:
  TzvMeshNodeSelectForm();
};

// Face mode's dialog: "Delete", "Clear" and "Close", captioned "Select Node" like node mode's.
class TzvMeshFaceSelectForm : public TzvMeshSelectForm {
 public:
  TzvMeshFaceSelectForm();
  TzvDialogButton DeleteButton{"Delete"};
  std::vector<TzvDialogButton*> ButtonsFromRight() override { return {&CloseButton, &ClearButton, &DeleteButton}; }
};
