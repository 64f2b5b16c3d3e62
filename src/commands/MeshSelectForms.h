#pragma once
// The docked dialogs of node mode and face mode, without windows: a borderless frame filling
// its dock slot (preferred height 25 pixels) with its buttons anchored to the top right (Close
// at the right edge, Clear left of it, Delete further left). The command hooks the buttons;
// the desktop program shows them through the form presenter.
#include <string>
#include <vector>

#include "commands/DialogControls.h"
#include "commands/FormModel.h"

class TzvMeshSelectForm : public TzvFormModel {
 public:
  static constexpr int kDockHeight = 25;

  explicit TzvMeshSelectForm(std::string caption);
  int PreferredDockHeight() const { return kDockHeight; }

  TzvDialogButton ClearButton{"Clear"};
  TzvDialogButton CloseButton{"Close"};

  // The buttons from the right edge leftwards, as they are anchored.
  virtual std::vector<TzvDialogButton*> ButtonsFromRight() { return {&CloseButton, &ClearButton}; }

 protected:
  // Every button's state change is a change of the form.
  void Watch(TzvDialogButton& button) {
    button.OnChanged = [this] { Changed(); };
  }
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
