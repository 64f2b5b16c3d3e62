#pragma once
// The property editor: the parameter groups of the selected parts (a mesh part's flatten and
// draw settings among them), each parameter editable in place. An edited value goes back to
// its parameter, whose part applies it and announces the change.
#include <QScrollArea>
#include <vector>

class Partyp;
class QVBoxLayout;

class TzvDimensionEditor : public QScrollArea {
  Q_OBJECT
 public:
  explicit TzvDimensionEditor(QWidget* parent = nullptr);
  /// Shows the groups of these parts (parts without groups show nothing).
  void SetParts(const std::vector<Partyp*>& parts);
  /// Rebuilds the controls from the parts' current groups.
  void Reload();
  const std::vector<Partyp*>& Parts() const { return fParts; }
  /// The editor has no deletable parameters: parameters belong to their parts.
  bool CanDeleteParameters() const { return false; }

 private:
  std::vector<Partyp*> fParts;
  QWidget* fContent = nullptr;
  bool fRebuilding = false;
};
