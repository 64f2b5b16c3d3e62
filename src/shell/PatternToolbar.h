#pragma once
// The layout window's tool bar frame: its menus and tool bars, the pattern operations (exports
// to DXF, XY text, the transcript, CAD and another application; printing the pages or the
// whole layout; zooming to the page grid), the printer page grid of each layout shown, and
// the opening of layout windows. It serves every layout view alike: a layout window, and an
// unfolded page of a mesh window while that page is in front.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "design/ProjectFile.h"
#include "layout/NestGeometry.h"
#include "layout/PrintPagesIcon.h"
#include "shell/DesignToolbar.h"
#include "shell/OperationBindings.h"

class Assemblytyp;
class LayoutAssemblytyp;
class Partyp;
class TMDILayoutChild;
class TzvDesignPanel;
struct TzvPatternOutline;
class TzvPanelDesign;
class QMenu;

class TPatternToolBarFrame : public TDesignToolBarFrame {
  Q_OBJECT
 public:
  explicit TPatternToolBarFrame(QWidget* parent = nullptr);
  ~TPatternToolBarFrame() override;
  /// The last created frame (the one layout windows use).
  static TPatternToolBarFrame* Instance();
  static void Register();

  /// Opens a layout design: a layout window (title "Pattern") in the "XY" view with its page
  /// grid arranged over the layout, attached to this frame. `master` is the window it came from.
  TMDILayoutChild* OpenLayoutDesign(std::unique_ptr<LayoutAssemblytyp> layout, TMDICADChild* master = nullptr);

  /// Serves a layout shown in a panel: its page grid (following the layout), the grid drawn
  /// under it, and this frame's operations on its panel.
  void AttachLayout(TzvPanelDesign& layout);
  /// The page grid of the layout in front of a window (null for a window of another frame).
  TzvPrintPagesIcon* PagesIcon(const TMDICADChild* window) const;
  /// The page grid of a layout shown in a panel (null when none).
  TzvPrintPagesIcon* PagesIcon(const TzvDesignPanel* panel) const;
  /// Auto arrangement over the layout, the panel redrawn.
  void ArrangePages(TzvPanelDesign& layout);
  /// The box of the layout and its page grid.
  TzvExtents PagesAndDesignExtents(TzvPanelDesign& layout) const;
  TzvExtents PagesAndDesignExtents(TMDILayoutChild& window) const;
  /// The layout the frame's commands work on: the layout window's, or the mesh window's
  /// unfolded page in front; null without one.
  TzvPanelDesign* ActiveLayout() const;

  // The pattern operations, each on the active layout window; nothing without one.
  void ExportToApplication(bool cad);
  /// Writes the patterns (all, or the selected ones) to `fileName`; false with `error` set.
  bool ExportDXF(TzvPanelDesign& layout, bool selectedOnly, const std::string& fileName, std::string& error);
  bool ExportXY(TzvPanelDesign& layout, bool selectedOnly, const std::string& fileName, std::string& error);
  bool ExportDXF(TMDILayoutChild& window, bool selectedOnly, const std::string& fileName, std::string& error);
  bool ExportXY(TMDILayoutChild& window, bool selectedOnly, const std::string& fileName, std::string& error);
  /// Writes every pattern finished for production: the layered DXF, or the AAMA/ASTM DXF.
  bool ExportProductionDXF(TzvPanelDesign& layout, bool aama, const std::string& fileName, std::string& error);
  void XYToTranscript(bool selectedOnly);
  void PrintPages();
  void PrintLayout();
  void ZoomPages();
  void ArrangePrinterPagesCommand();
  /// "Nest": the layout's patterns nested on the material of the settings, with the progress
  /// window; the material is drawn under the patterns afterwards.
  void NestCommand();
  /// The material the patterns in the panel were last nested on; null before a nest.
  const std::vector<NestBox>* NestedMaterial(const TzvDesignPanel* panel) const;
  /// The nest of the patterns in the panel (its settings and material), as a project keeps it;
  /// none before a nest.
  std::optional<TzvProjectNest> Nest(const TzvDesignPanel* panel) const;
  /// Gives the panel the nest of a project or undo state (none: no material drawn).
  void SetNest(const TzvDesignPanel* panel, std::optional<TzvProjectNest> nest);
  /// The layout's page groups for printing: one per sheet when its patterns were nested on
  /// sheets (NestPageGroups), else one of the whole layout.
  std::vector<TzvLayoutDrawFunction> PageGroups(TzvPanelDesign& layout) const;
  /// The sheets the patterns in the panel were last nested on; null before a nest and for a
  /// roll, whose outputs stay one drawing.
  const std::vector<NestBox>* NestedSheets(const TzvDesignPanel* panel) const;

 private:
  void CreateMenusAndActions();
  void CreateToolBars();
  void CreateBindings();
  std::vector<const Partyp*> Patterns(TzvPanelDesign& layout, bool selectedOnly) const;
  // Nested on sheets: each outline learns its sheet (the DXF writes a block per sheet).
  void AssignSheets(TzvPanelDesign& layout, std::vector<TzvPatternOutline>& outlines) const;
  enum class ExportKind { Dxf, Xy, LayeredDxf, AamaDxf };
  void AskFileAndExport(ExportKind kind, bool selectedOnly);
  void CloseLayouts(bool all);

 private slots:
  /// The printer set-up was confirmed; on a reset every grid takes the new page size.
  void OnPrinterSetupChanged(bool resetPages);

 private:

  std::map<const TzvDesignPanel*, std::unique_ptr<TzvPrintPagesIcon>> fIcons;
  std::map<const TzvDesignPanel*, TzvProjectNest> fSheets;
  QMenu* fPopup = nullptr;
  // The actions run by the layout design manager's and the panel's operations.
  TzvActionOperationsFrame fOperations;
};
