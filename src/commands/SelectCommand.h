#pragma once
// The selection command every design window runs at the bottom of its command tree, its pick
// action, and the window-less model of the "Select Objects" combo box that lists the parts.
#include <string>
#include <vector>

#include "commands/ManagedCommands.h"
#include "design/DesignManager.h"

/// The list model of the main window's "Select Objects" combo box: the part names in design
/// order and the shown entry (-1: none). The desktop program shows it and calls Choose and
/// Rename; tests call them directly.
class TzvSelectObjectsModel : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalChanged{"Changed"};
  /// Raised with (model, index) when the user chose an entry.
  static constexpr TzvSignalTag SignalChosen{"Chosen"};
  /// Raised with (model, index) when the user typed a new name for the entry and pressed Enter.
  static constexpr TzvSignalTag SignalRenameRequested{"RenameRequested"};

  const std::vector<std::string>& Items() const { return fItems; }
  int Current() const { return fCurrent; }
  void SetItems(std::vector<std::string> items, int current);
  const std::string& EditText() const { return fEditText; }
  /// The user picked entry `index`.
  void Choose(int index);
  /// The user typed `text` over the current entry and pressed Enter (always consumed).
  void EnterText(std::string text);

 private:
  std::vector<std::string> fItems;
  int fCurrent = -1;
  std::string fEditText;
};

/// Picks a part under the cursor for the selection command; a press on empty space is left
/// to the panel, which then drags a selection window.
class TzvPickPartAction : public TzvAction {
 public:
  bool Press(const TzvActionInput& input) override;
};

class TzvSelectMultipleObjectsCommand : public TzvManagedCommand {
 public:
  static constexpr TzvSignalTag SignalSelectionChanged{"SelectionChanged"};
  static constexpr TzvSignalTag SignalNoneSelected{"NoneSelected"};
  static constexpr TzvSignalTag SignalSingleSelected{"SingleSelected"};
  static constexpr TzvSignalTag SignalMultipleSelected{"MultipleSelected"};
  /// Mode 0 toggles a clicked part (Shift-click too); mode 1 makes it the only one.
  enum Mode : std::uint8_t { Toggle = 0, Single = 1 };

  /// `model` (the combo box) may be null; it is not owned and may go before the command.
  TzvSelectMultipleObjectsCommand(std::uint8_t mode, std::uint8_t options, TzvSelectObjectsModel* model);
  ~TzvSelectMultipleObjectsCommand() override;

  std::uint8_t SelectionMode() const { return fMode; }
  /// The parts clicked since the last redraw (shown as altered).
  const std::vector<Partyp*>& PickedParts() const { return fPicked; }
  Partyp* LastPicked() const { return fLast; }
  /// The selected parts (the design manager's selected group).
  std::vector<Partyp*> Selection() const;
  /// Hands the list to the design manager's selection, then None/Single/MultipleSelected.
  void SetSelection(const std::vector<Partyp*>& parts);
  /// A click on a part: mode 0 toggles it, mode 1 selects it alone (Shift adds in mode 1).
  bool ObjectPicked(TzvEventObject* object, const TzvShiftState& shift) override;
  /// A window dragged over the panel: the parts wholly inside are selected (Shift adds them).
  bool WindowPicked(const TzvRect2D& window, const TzvShiftState& shift) override;
  void SetOwner(TzvCommandDesignManager* owner) override;
  /// Refills the combo box from the design.
  void RefillList();

 protected:
  void Start() override;
  void OnRefresh() override;

 private:
  void OnSelectAll();
  void OnUnselectAll();
  void OnSelect(const TzvArguments& args);
  void OnSelectLinked();
  void OnDesignChanged() { RefillList(); }
  void OnChosen(const TzvArguments& args);
  void OnRename(const TzvArguments& args);
  void Changed();
  void Listen(TzvCommandDesignManager* owner, bool on);
  void SupporterDeleting(TzvEventObject* supporter) override;

  std::uint8_t fMode;
  TzvSelectObjectsModel* fModel;
  Partyp* fLast = nullptr;
  std::vector<Partyp*> fPicked;
  TzvCommandDesignManager* fListened = nullptr;
};
