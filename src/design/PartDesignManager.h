#pragma once
// The design managers that windows bind their menus to.
//
//   TzvPartDesignManager     the part-level conditions and operations every design window has
//                            (selection, snaps, spin, measure, scale, exports, reports, ...)
//   TzvSpecialDesignManager  adds the weld and outline operations
//
// Every condition and operation is declared with its tag (below, for lookups by frames) and
// its fixed name ("SelectAll"), so a frame binds either by tag or by name.
#include <vector>

#include "commands/SelectCommand.h"
#include "design/DesignManager.h"

class TzvSelectObjectsModel;

namespace zvPartTags {
// Conditions
inline constexpr TzvIdentityTag Always{}, Never{}, CanPaste{}, DesignNotEmpty{}, SelectIsActive{},
    SelectSingleSelected{}, SelectAnySelected{}, SelectAnyUnselected{}, SelectActiveAndSingleSelected{},
    SelectActiveAndSingleSelectedAndAnyUnselected{}, SelectActiveAndAnySelected{},
    DesignNotEmptyAndSelectIsActive{}, SelectedIsLinked{}, CanSnapCentreLine{}, CanSnapNode{}, CanSnapPoint{},
    CanAxisSnap{}, CanAngleSnap{}, CanPerpendicularSnap{}, CanSnapNodeOrCentreLine{}, CanLinkedAlignSnap{},
    IsSnapCentreLine{}, IsSnapNode{}, IsSnapPoint{}, IsAxisSnap{}, IsAngleSnap{}, IsPerpendicularSnap{},
    IsSnapNodeOrCentreLine{}, IsLinkedAlignSnap{}, SelectedLinkedToRemainingParts{}, CanUndo{}, CanRedo{};
// Operations
inline constexpr TzvIdentityTag DoNothing{}, Paste{}, SelectAll{}, UnselectAll{}, SelectLinked{}, DeleteParts{},
    Measure{}, ScaleDesign{}, SnapCentreLine{}, SnapNode{}, SnapPoint{}, SnapAlignLinked{}, AxisSnap{},
    AngleSnap{}, PerpendicularSnap{}, SpinDesign{}, Rotate{}, ExportToCAD{}, ExportFacesToCAD{},
    ExportWireToApplication{}, ExportFacesToApplication{}, UnlinkSelected{}, Undo{}, Redo{}, ReportDesign{},
    ReportSelected{}, WeldAll{}, WeldSelected{}, OutlineAll{}, OutlineSelected{};
}  // namespace zvPartTags

class TzvPartDesignManager : public TzvCommandDesignManager {
 public:
  explicit TzvPartDesignManager(Assemblytyp* design = nullptr, std::uint8_t options = 0);
  ~TzvPartDesignManager() override;

  /// The selection command (the bottom of the command tree); none before it is started.
  TzvSelectMultipleObjectsCommand* SelectionCommand() const { return fSelection; }
  void SetSelectionCommand(TzvSelectMultipleObjectsCommand* command);
  /// Creates and starts the selection command (mode 0 toggles, 1 selects one) on the list
  /// model of the main window's "Select Objects" box (may be null).
  TzvSelectMultipleObjectsCommand* StartSelection(std::uint8_t mode, TzvSelectObjectsModel* model = nullptr);
  /// The window's "Parametric Preselect": 1 selects the first part, 2 all parts.
  void Preselect(int value);

  // Commands
  void StartRotate();
  void StartSpin();
  void StartMeasure();
  void StartZoomWindow();
  void StartPan();
  /// Asks for a factor ("Scale Design", "Scale Factor", 1) and scales every part about the
  /// centre of the design's extents; false when cancelled or nothing was scaled.
  bool ScaleDesign();
  /// Confirms, then deletes the selected parts; false when not confirmed.
  bool DeleteSelected();
  /// Starts what dragging the selected parts with the mouse does (a move whose from and to
  /// points the panel gives); false when this design has none (the base).
  virtual bool StartPartDrag() { return false; }

  // Clipboard: the parts are copied into the manager's clipboard design, and their report
  // goes to the system clipboard as text.
  void CopyAllToClipboard();
  void CopySelectedToClipboard();
  void CutSelectedToClipboard();
  /// The parts copied last (shared by every design manager); none before a copy.
  static Assemblytyp* Clipboard();

  /// Exports (the temporary file name rule of TemporaryExportFileName); false on a failure,
  /// which has been shown in an error box.
  bool ExportToCAD(bool faces);
  bool ExportToApplication(bool faces);
  /// The name of the last temporary export file.
  const std::string& LastExportFile() const { return fLastExport; }

  // The condition tests (public so frames can reuse them).
  bool DesignNotEmpty() const;
  bool SelectIsActive() const;
  bool SelectSingleSelected() const;
  bool SelectAnySelected() const;
  bool SelectAnyUnselected() const;
  bool SelectedIsLinked() const;
  bool CanSnap(TzvSnap snap) const;
  bool IsSnap(TzvSnap snap) const;

 protected:
  void CreateConditions() override;
  void CreateOperations() override;
  /// Writes the DXF of the design's parts to `fileName` (wire frame or faces); the base
  /// writes the mesh parts.
  virtual bool WriteExport(const std::string& fileName, bool faces, std::string& error);
  void SupporterDeleting(TzvEventObject* supporter) override;

 private:
  void Copy(const std::vector<Partyp*>& parts);
  /// Unselects and deletes `parts` from `design` in one processing step, then redraws.
  void RemoveParts(Assemblytyp& design, const std::vector<Partyp*>& parts);
  std::vector<Partyp*> Selected() const;
  // Operation actions.
  void OnNothing(TzvOperation*) {}
  void OnSelectAll(TzvOperation*);
  void OnUnselectAll(TzvOperation*);
  void OnSelectLinked(TzvOperation*);
  void OnDeleteParts(TzvOperation*);
  void OnMeasure(TzvOperation*);
  void OnScaleDesign(TzvOperation*);
  void OnSnapCentreLine(TzvOperation*);
  void OnSnapNode(TzvOperation*);
  void OnSnapPoint(TzvOperation*);
  void OnSnapAlignLinked(TzvOperation*);
  void OnAxisSnap(TzvOperation*);
  void OnAngleSnap(TzvOperation*);
  void OnPerpendicularSnap(TzvOperation*);
  void OnSpin(TzvOperation*);
  void OnRotate(TzvOperation*);
  void OnExportToCAD(TzvOperation*);
  void OnExportFacesToCAD(TzvOperation*);
  void OnExportWireToApplication(TzvOperation*);
  void OnExportFacesToApplication(TzvOperation*);
  void OnReportDesign(TzvOperation*);
  void OnReportSelected(TzvOperation*);
  TzvSelectMultipleObjectsCommand* fSelection = nullptr;
  std::string fLastExport;
};

class TzvSpecialDesignManager : public TzvPartDesignManager {
 public:
  using TzvPartDesignManager::TzvPartDesignManager;
  /// Switches the drawing of all (or the selected) parts to the welded or outline one; the
  /// parts of this system have no such drawings, so only DesignChanged follows.
  void Weld(bool selectedOnly);
  void Outline(bool selectedOnly);

 protected:
  void CreateOperations() override;

 private:
  void OnWeldAll(TzvOperation*) { Weld(false); }
  void OnWeldSelected(TzvOperation*) { Weld(true); }
  void OnOutlineAll(TzvOperation*) { Outline(false); }
  void OnOutlineSelected(TzvOperation*) { Outline(true); }
};
