#pragma once
// The mesh design window's tool bar frame: its menus, tool bars, conditions and operations,
// the creation of mesh design windows for imported models, and the road from "Unfold All"
// to the pattern page or window.
#include <memory>
#include <string>
#include <vector>

#include "shell/DesignToolbar.h"
#include "shell/OperationBindings.h"

class Assemblytyp;
class MeshPartyp;
class TzvDesignPanel;
struct TzvPatternChecks;
class LayoutAssemblytyp;
class TMDIDesignChild;
class QMenu;

class TMeshToolBarFrame : public TDesignToolBarFrame {
  Q_OBJECT
 public:
  explicit TMeshToolBarFrame(QWidget* parent = nullptr);
  ~TMeshToolBarFrame() override;
  /// The one instance (created at start through the frame registry).
  static TMeshToolBarFrame* Instance();
  /// Registers the frame class with the tool bar frame registry.
  static void Register();

  /// A mesh design window for an imported design (its caption and file name are the caller's).
  TMDIDesignChild* CreateMeshWindow(std::unique_ptr<Assemblytyp> design);
  /// Imports a model file and opens it in a mesh design window with the caption
  /// "Mesh Design: " + the file name; on failure the error box "Failed to import mesh" and no
  /// window. Answers the new window or null.
  TMDIDesignChild* OpenDesignFile(const std::string& fileName);
  /// Opens a project in a new mesh design window with its pages and layout windows; on failure
  /// the error box naming the file and why, and no window. A recovered project opens as
  /// changed work without a project name.
  TMDIDesignChild* OpenProjectFile(const std::string& fileName, bool recovered = false);
  /// "Open Project": asks for a project file and opens it.
  void OpenProjectDialog();

  bool CanSave(const TMDICADChild& window) const override;
  bool SaveDesignAs(TMDICADChild& window, const std::string& fileName, std::string& error) override;
  std::vector<TzvFileFilter> DesignFileFilter() const override;
  void OpenStartupFile(const std::string& fileName) override;
  bool OpenDroppedFile(const std::string& fileName) override;

  /// Unfolds the whole design (or the selected parts) of the active window and opens the
  /// result; nothing when the unfold was cancelled or failed.
  void UnfoldAll();
  void UnfoldSelected();

  QMenu* MultipleSelectedPopupMenu() const { return fPopup; }

 private:
  void CreateMenusAndActions();
  void CreateToolBars();
  void CreateBindings();
  TMDIDesignChild* Window() const;
  void OpenPattern(TMDIDesignChild& window, std::unique_ptr<LayoutAssemblytyp> layout);
  void WarnAboutPatterns(TMDIDesignChild& window, TzvDesignPanel& panel, const TzvPatternChecks& checks,
                         const std::vector<MeshPartyp*>& sources);
  void ExportDXF(bool faces);
  void ExportToApplication(bool faces, bool cad);
  void ReportDesign(bool selectedOnly);
  void ScaleDesign();
  void DeleteSelected();
  void RecombineSelected();
  void ToggleDrawOption(bool lines);
  /// Changes the program-wide pattern step count by `step` and redraws the window.
  void AddPatternCounter(int step);
  QMenu* fPopup = nullptr;
  // The actions run by the design manager's and the panel's operations.
  TzvActionOperationsFrame fOperations;
};
