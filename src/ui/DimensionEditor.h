#pragma once
// The property editor: the parameter groups of the selected parts (a mesh part's flatten and
// draw settings among them), each parameter editable in place. An edited value goes back to
// its parameter, whose part applies it and announces the change.
//
// A change announced by a part comes back here (the design changed, the editor reloads) while
// the control that made it is still inside its own signal. So a reload never destroys a
// control: when the groups still have the same parameters the controls only take the new
// values; when they differ (a mode switch shows other parameters) the controls are built anew
// once the signal is over and the old ones are deleted by the event loop.
#include <QScrollArea>
#include <string>
#include <vector>

class Partyp;
class DimensionPartyp;
class Dimensiontyp;
class QGroupBox;

class TzvDimensionEditor : public QScrollArea {
  Q_OBJECT
 public:
  explicit TzvDimensionEditor(QWidget* parent = nullptr);
  /// Shows the groups of these parts (parts without groups show nothing).
  void SetParts(const std::vector<Partyp*>& parts);
  /// Shows the parts' current groups: new values in the same controls, or new controls.
  void Reload();
  const std::vector<Partyp*>& Parts() const { return fParts; }
  /// The editor has no deletable parameters: parameters belong to their parts.
  bool CanDeleteParameters() const { return false; }

 private:
  // Where one control's parameter lives; looked up on every use, since a part refills its
  // groups (and so replaces its parameters) whenever they are shown.
  struct Row {
    DimensionPartyp* part;
    int group;
    int index;
    QWidget* editor;
  };
  struct Box {
    DimensionPartyp* part;
    int group;
    QGroupBox* box;
  };
  /// The kinds, captions and choices of every parameter shown: equal shapes share controls.
  std::vector<std::string> Shape() const;
  void Rebuild();
  /// Reload once the event loop is back.
  void ScheduleReload();
  void ShowValues();
  Dimensiontyp* ParameterOf(const Row& row) const;
  /// Applies a control's value to its parameter (the control's own signal is running).
  void Apply(const Row& row, double value);
  QWidget* NewEditor(const Row& row, Dimensiontyp& p, QWidget* parent);

  std::vector<Partyp*> fParts;
  std::vector<DimensionPartyp*> fShown;
  std::vector<Row> fRows;
  std::vector<Box> fBoxes;
  std::vector<std::string> fShape;
  QWidget* fContent = nullptr;
  int fApplying = 0;
  bool fReloading = false;
  bool fReloadPending = false;
};
