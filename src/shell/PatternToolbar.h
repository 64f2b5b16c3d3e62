#pragma once
// The layout window's tool bar frame: its menus and tool bars, the pattern operations (exports
// to DXF, XY text, the transcript, CAD and another application; printing the pages or the
// whole layout; zooming to the page grid), the printer page grid of each layout window, and
// the opening of layout windows.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "layout/PrintPagesIcon.h"
#include "shell/DesignToolbar.h"
#include "shell/OperationBindings.h"

class Assemblytyp;
class LayoutAssemblytyp;
class Partyp;
class TMDILayoutChild;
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

  /// The page grid of a layout window (null for a window of another frame).
  TzvPrintPagesIcon* PagesIcon(const TMDICADChild* window) const;
  /// Auto arrangement over the layout, the panel redrawn.
  void ArrangePages(TMDILayoutChild& window);
  /// The box of the layout and its page grid.
  TzvExtents PagesAndDesignExtents(TMDILayoutChild& window) const;

  // The pattern operations, each on the active layout window; nothing without one.
  void ExportToApplication(bool cad);
  /// Writes the patterns (all, or the selected ones) to `fileName`; false with `error` set.
  bool ExportDXF(TMDILayoutChild& window, bool selectedOnly, const std::string& fileName, std::string& error);
  bool ExportXY(TMDILayoutChild& window, bool selectedOnly, const std::string& fileName, std::string& error);
  /// Writes every pattern finished for production: the layered DXF, or the AAMA/ASTM DXF.
  bool ExportProductionDXF(TMDILayoutChild& window, bool aama, const std::string& fileName, std::string& error);
  void XYToTranscript(bool selectedOnly);
  void PrintPages();
  void PrintLayout();
  void ZoomPages();
  void ArrangePrinterPagesCommand();

 private:
  void CreateMenusAndActions();
  void CreateToolBars();
  void CreateBindings();
  TMDILayoutChild* Window() const;
  std::vector<const Partyp*> Patterns(TMDILayoutChild& window, bool selectedOnly) const;
  enum class ExportKind { Dxf, Xy, LayeredDxf, AamaDxf };
  void AskFileAndExport(ExportKind kind, bool selectedOnly);
  void CloseLayouts(bool all);

 private slots:
  /// The printer set-up was confirmed; on a reset every grid takes the new page size.
  void OnPrinterSetupChanged(bool resetPages);

 private:

  std::map<const TMDICADChild*, std::unique_ptr<TzvPrintPagesIcon>> fIcons;
  QMenu* fPopup = nullptr;
  // The actions run by the layout design manager's and the panel's operations.
  TzvActionOperationsFrame fOperations;
};
