/*
 * Drives the layout windows and the pattern pages of mesh windows: it builds their menus and tool
 * bars, ties each control to an enabling condition and a handler, and routes every command to the
 * active layout found by ActiveLayout. Each attached panel gets a printer-page grid in fIcons and
 * may get a nest result in fSheets, both keyed by the panel and erased when the panel is
 * destroyed. Exports turn parts into pattern outlines and hand them to the DXF, AAMA or XY
 * writers. Printing and nesting read the same per-panel nest state, so a nest changes page groups,
 * exported sheets and the drawn material together.
 */
#include "shell/PatternToolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "commands/AnimateCommand.h"
#include "design/AamaDxfWriter.h"
#include "design/MeshPatternPart.h"
#include "design/PatternDxfWriter.h"
#include "design/PatternOutlines.h"
#include "design/XYWriter.h"
#include "foundation/TranscriptUnit.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "foundation/ZelSwitches.h"
#include "layout/LayoutDesignManager.h"
#include "layout/LayoutNest.h"
#include "layout/LayoutPart.h"
#include "layout/NestPageGroups.h"
#include "layout/PatternFinish.h"
#include "shell/DesignChildwin.h"
#include "shell/DesignWork.h"
#include "shell/MeshToolbar.h"
#include "shell/PatternStepView.h"
#include "ui/DesignPanel.h"
#include "ui/LayoutPrinting.h"
#include "ui/NestProgressForm.h"
#include "ui/PrinterPagesForm.h"
#include "ui/QtPlatform.h"
#include "ui/QtPrinter.h"
#include "ui/ActionIcons.h"

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that frame,
// so destroying an older frame never clears a newer one.
TPatternToolBarFrame* gInstance = nullptr;

// Looks up the program text for `key` and converts it for Qt widgets.
QString T(TzvTextKey key) { return ToQString(ZelText(key)); }
TzvOptionVariables& Options() { return TzvOptionVariables::Instance(); }
// "Page Overlap" (millimetres) in "Global_Length_Unit".
double OverlapInLengthUnit() { return Options().PageOverlap.Value() / (25.4 * GlobalLengthInchesPerUnit()); }


// An error box with an empty caption and only an Ok button; every failed export, launch and nest
// reports through it.
void ShowError(const std::string& text) {
  TzvPlatform::Dialogs().Message(TzvMessageKind::Error, "", text, TzvMessageButtons::Ok);
}

// The folder of temporary export files: TEMP when set, else the system's temporary folder.
std::filesystem::path TemporaryFolder() {
  // An empty TEMP counts as unset, so the path is never empty here.
  if (const char* temp = std::getenv("TEMP"); temp && *temp) return temp;
  return std::filesystem::temp_directory_path();
}

// Parts that are not mesh patterns are skipped, so the result can be shorter than `parts`; the
// survivors keep their order.
std::vector<TzvPatternOutline> Outlines(const std::vector<const Partyp*>& parts, bool meshLines) {
  std::vector<TzvPatternOutline> outlines;
  for (const Partyp* part : parts)
    if (const auto* pattern = dynamic_cast<const MeshPatternPartyp*>(part))
      outlines.push_back(PatternOutlineOf(*pattern, meshLines));
  return outlines;
}

}  // namespace

// Null before the first frame is built and after the registered one is destroyed.
TPatternToolBarFrame* TPatternToolBarFrame::Instance() { return gInstance; }

// Registers a factory lambda, so the frame is created with whatever parent the caller supplies.
void TPatternToolBarFrame::Register() {
  RegisterFrameClass([](QWidget* parent) -> TDesignToolBarFrame* { return new TPatternToolBarFrame(parent); });
}

// The order matters: menus create the named actions that the tool bars reuse, bindings look up
// actions made by both, and icons are applied only once every action exists.
TPatternToolBarFrame::TPatternToolBarFrame(QWidget* parent) : TDesignToolBarFrame(T(TzvTextKey::LAYOUT_STR), parent) {
  setObjectName("TPatternToolBarFrame");
  gInstance = this;
  AskToSave = false;
  // "&Cut" runs the torch animation along a pattern's cutting path.
  TzvAnimateCommand::InstallRobotCut();
  CreateMenusAndActions();
  CreateToolBars();
  CreateBindings();
  ApplyActionIcons(this);
  // A command started from a control changes what the frame's other controls offer.
  fOperations.SetAfterClick([] {
    if (Main()) Main()->UpdateControls();
  });
  RecordChanges();
}

// fPopup is created without a Qt parent, so nothing else deletes it.
TPatternToolBarFrame::~TPatternToolBarFrame() {
  if (gInstance == this) gInstance = nullptr;
  delete fPopup;
}

// A layout window yields its own panel design, and a mesh window yields its active pattern page;
// any other window, or none, yields null and disables the bound commands.
TzvPanelDesign* TPatternToolBarFrame::ActiveLayout() const {
  TMDICADChild* window = ActiveWindow();
  if (auto* layout = qobject_cast<TMDILayoutChild*>(window)) return layout->PanelDesign();
  if (auto* mesh = qobject_cast<TMDIDesignChild*>(window)) return mesh->ActivePatternPage();
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Menus and tool bars

void TPatternToolBarFrame::CreateMenusAndActions() {
  // "New1" and "Open1" are dereferenced before AddMenuAction puts them on the menu, so they must
  // already exist after CreateBaseActions.
  CreateBaseActions();

  QMenu* file = AddMenu("&File", "File1");
  Action("New1")->setShortcut(QKeySequence("Ctrl+N"));
  Action("Open1")->setShortcut(QKeySequence("Ctrl+O"));
  AddMenuAction(file, "New1", "&New");
  AddMenuAction(file, "Open1", "&Open");
  // Only the hidden entries exist here; Ctrl+S goes to "SaveProject1" below.
  AddMenuAction(file, "Save1", "&Save")->setVisible(false);
  AddMenuAction(file, "SaveAs1", "Save &As")->setVisible(false);
  // The layouts are part of the work of the design they were unfolded from: its project is
  // saved and opened from their windows and pages too.
  AddMenuAction(file, "OpenProject1", T(TzvTextKey::OPEN_PROJECT_STR), T(TzvTextKey::OPEN_PROJECT_STR));
  AddMenuAction(file, "SaveProject1", T(TzvTextKey::SAVE_PROJECT_STR), T(TzvTextKey::SAVE_PROJECT_STR),
                QKeySequence("Ctrl+S"));
  AddMenuAction(file, "Close1", "&Close");
  file->addSeparator();
  QMenu* exp = AddSubMenu(file, "&Export", "Export1");
  AddMenuAction(exp, "ExportToCAD1", "Export to CAD", T(TzvTextKey::EXPORT_PATTERNS_TO_CAD_STR));
  AddMenuAction(exp, "ExportToApplication1", "Export to Application", T(TzvTextKey::EXPORT_TO_APPLICATION_STR));
  QMenu* dxf = AddSubMenu(exp, "DXF File", "DXFFile1");
  AddMenuAction(dxf, "DXFPatterns1", "DXF Patterns", T(TzvTextKey::EXPORT_ALL_PATTERNS_TO_DXF_FILE_STR));
  AddMenuAction(dxf, "DXFPatternsSelected1", "DXF Patterns Selected", T(TzvTextKey::EXPORT_SELECTED_PATTERNS_TO_DXF_FILE_STR));
  AddMenuAction(dxf, "LayeredDXF1", "Layered DXF for Cutting", T(TzvTextKey::EXPORT_LAYERED_DXF_STR));
  AddMenuAction(dxf, "AAMADXF1", "AAMA/ASTM Pattern DXF", T(TzvTextKey::EXPORT_AAMA_DXF_STR));
  AddMenuAction(dxf, "DXFOptions1", "DXF Options...");
  QMenu* text = AddSubMenu(exp, "Text File", "TextFile1");
  AddMenuAction(text, "XYCoordinates1", "&XY Coordinates", T(TzvTextKey::EXPORT_ALL_PATTERNS_TO_XY_TEXT_FILE_STR));
  AddMenuAction(text, "XYCoordinatesSelected1", "X&Y Coordinates Selected",
      T(TzvTextKey::EXPORT_SELECTED_PATTERNS_TO_XY_TEXT_FILE_STR));
  file->addSeparator();
  AddMenuAction(file, "PrintLayout1", "Print &Layout", T(TzvTextKey::PRINT_LAYOUT_STR));
  AddMenuAction(file, "PrintPages1", "P&rint Pages", T(TzvTextKey::PRINT_PAGES_STR));
  AddMenuAction(file, "PrinterSetup2", "Pr&inter Setup");
  file->addSeparator();
  AddMenuAction(file, "Exit1", "E&xit");

  QMenu* edit = AddMenu("&Edit", "Edit1");
  AddUndoActions(edit);
  AddMenuAction(edit, "SelectAll1", "Select &All", T(TzvTextKey::SELECT_ALL_PARTS_STR));
  AddMenuAction(edit, "UnselectAll1", "&Unselect All", T(TzvTextKey::UNSELECT_ALL_PARTS_STR));
  AddMenuAction(edit, "DeleteSelected1", "&Delete Selected", T(TzvTextKey::DELETE_PARTS_STR));
  AddMenuAction(edit, "MoveSelected1", "&Move Selected", T(TzvTextKey::MOVE_SELECTED_PARTS_STR));
  AddMenuAction(edit, "DuplicateSelected1", "Du&plicate Selected", T(TzvTextKey::DUPLICATE_SELECTED_PARTS_STR));

  QMenu* view = AddMenu("&View", "View1");
  QMenu* toolbars = AddSubMenu(view, "&Toolbars", "Toolbars1");
  // The actions are named "ToolbarFile", "ToolbarDesign" and "ToolbarView"; CreateToolBars pairs
  // them by position with the three bars. They start checked because every bar starts visible.
  for (const char* name : {"File", "Design", "View"}) {
    QAction* a = AddMenuAction(toolbars, QString("Toolbar%1").arg(name), name);
    a->setCheckable(true);
    a->setChecked(true);
  }
  QMenu* views = AddSubMenu(view, "&View", "View2");
  AddMenuAction(views, "ISOView1", "&ISO View", T(TzvTextKey::CHANGE_TO_ISOMETRIC_VIEW_STR), QKeySequence("Shift+F2"));
  AddMenuAction(views, "XYView1", "&XY View", T(TzvTextKey::CHANGE_TO_XY_VIEW_STR), QKeySequence("Shift+F3"));
  AddMenuAction(view, "CloseLayout1", "Close Layout");
  AddMenuAction(view, "CloseAllLayouts1", "Close All Layouts");
  AddPanMenu(view);
  QMenu* zoom = AddSubMenu(view, "&Zoom", "Zoom1");
  AddMenuAction(zoom, "ZoomExtents1", "Zoom &Extents", T(TzvTextKey::ZOOM_TO_DESIGN_EXTENTS_STR), QKeySequence("F2"));
  AddMenuAction(zoom, "ZoomPages1", "Zoom Pages", T(TzvTextKey::ZOOM_TO_PAGES_EXTENTS_STR));
  AddMenuAction(zoom, "ZoomWindow1", "Zoom &Window", T(TzvTextKey::ZOOM_TO_SELECTED_WINDOW_STR));
  AddMenuAction(zoom, "ZoomIn1", "Zoom &In", T(TzvTextKey::ZOOM_IN_TO_WINDOW_STR), QKeySequence("Ctrl+Alt+I"));
  AddMenuAction(zoom, "ZoomOut1", "Zoom &Out", T(TzvTextKey::ZOOM_OUT_TO_WINDOW_STR), QKeySequence("Ctrl+Alt+O"));
  AddMenuAction(zoom, "ZoomSelected1", "Zoom &Selected", T(TzvTextKey::ZOOM_IN_TO_SELECTED_PARTS_STR));
  AddMenuAction(view, "ZoomOptions1", "Zoom &Options...");
  AddMenuAction(view, "ArrangePrinterPages1", "&Arrange Printer Pages");
  AddMenuAction(view, "Lines1", "&Lines...");
  AddStrainMapAction(view);
  AddMenuAction(view, "ShowEditor1", "Show &Editor");

  QMenu* cnc = AddMenu("&CNC", "CNC1");
  AddMenuAction(cnc, "Cut1", "&Cut", T(TzvTextKey::PATTERN_ROBOT_CUT_STR));
  QMenu* tools = AddMenu("&Tools", "Tools1");
  AddMenuAction(tools, "SnapPoint1", "Snap Point", T(TzvTextKey::SNAP_TO_POINT_STR));
  AddMenuAction(tools, "Measure1", "&Measure", T(TzvTextKey::MEASURE_POINTS_ON_ENTITIES_STR));
  // Turning the selected patterns about a picked centre (the move form turns them too).
  AddMenuAction(tools, "Rotate1", "&Rotate", T(TzvTextKey::ROTATE_DESIGN_STR));
  AddMenuAction(tools, "Nest1", "&Nest", T(TzvTextKey::NEST_PATTERNS_STR));
  QMenu* report = AddMenu("&Report", "Report1");
  AddMenuAction(report, "ReporttoTranscript1", "Report to Transcript", T(TzvTextKey::REPORT_DESIGN_TO_TRANSCRIPT_STR));
  AddMenuAction(report, "ReportSelectedtoTranscript1", "Report Selected to Transcript",
      T(TzvTextKey::REPORT_SELECTED_TO_TRANSCRIPT_STR));
  AddMenuAction(report, "XYCoordinatestoTranscript1", "XY &Coordinates to Transcript",
      T(TzvTextKey::EXPORT_ALL_PATTERNS_TO_XY_TRANSCRIPT_STR));
  AddMenuAction(report, "XYCoordinatesSelectedtoTranscript1", "XY Coordinates &Selected to Transcript",
      T(TzvTextKey::EXPORT_SELECTED_PATTERNS_TO_XY_TRANSCRIPT_STR));
  QMenu* options = AddMenu("&Options", "Options2");
  AddMenuAction(options, "SaveConfiguration1", "&Save Configuration");
  AddMenuAction(options, "Refresh1", "&Refresh");
  // Kept as an action but hidden from the menu.
  AddMenuAction(options, "Colors1", "*&Colors...")->setVisible(false);
  AddMenuAction(options, "LayoutOptions1", "&Layout Options...");
  AddMenuAction(options, "Options1", "Options...");
  QMenu* window = AddMenu("&Window", "Window1");
  AddMenuAction(window, "Cascade1", "&Cascade");
  AddMenuAction(window, "TileHorizontally1", "Tile &Horizontally");
  AddMenuAction(window, "TileVertically1", "Tile &Vertically");
  AddMenuAction(window, "MinimizeAll1", "&Minimize All");
  AddMenuAction(window, "ArrangeAll1", "&Arrange All");
  AddMenuAction(window, "ShowTranscript1", "Show &Transcript");
  QMenu* help = AddMenu("&Help", "Help1");
  AddMenuAction(help, "Contents1", "Contents");
  AddMenuAction(help, "About1", "About...");
  QMenu* test = AddMenu("Test", "Test1");
  AddMenuAction(test, "ReportPrinters1", "Report All Printers");
  // Shown only for developers who start the program with "-testmenu".
  test->menuAction()->setVisible(TzvSwitches::IsSet("-testmenu"));

  // The right-click menu for several selected parts; "DeleteSelected2" gets the same binding as
  // "DeleteSelected1".
  fPopup = new QMenu;
  fPopup->setObjectName("MultipleSelectedPopupMenu");
  AddMenuAction(fPopup, "DeleteSelected2", "&Delete Selected", T(TzvTextKey::DELETE_PARTS_STR));
}

void TPatternToolBarFrame::CreateToolBars() {
  struct Button {
    const char* action;
    const char* caption;
  };
  // An action already made for a menu is reused, so the button and the menu item share one enabled
  // state. A new action is created only for a name no menu made, such as the three pattern-step
  // buttons. The caption becomes the tooltip in both cases.
  auto fill = [this](const char* name, std::initializer_list<Button> buttons) {
    QToolBar* bar = AddToolBar(name);
    for (const Button& b : buttons) {
      QAction* a = Action(b.action);
      if (!a) a = NewAction(b.action, b.caption);
      a->setToolTip(b.caption);
      bar->addAction(a);
    }
    return bar;
  };
  fill("FileToolBar", {{"New1", "New file"},
                       {"Open1", "Open file"},
                       {"PrintLayout1", "Print Layout"},
                       {"PrintPages1", "Print Pages"},
                       {"ExportToCAD1", "Export Patterns to CAD"},
                       {"DXFPatterns1", "Export Patterns to DXF File"},
                       {"DXFPatternsSelected1", "Export Selected Patterns to DXF File"}});
  fill("PartToolBar", {{"DeleteSelected1", "Delete Selected Parts"},
                       {"MoveSelected1", "Move Selected Parts"},
                       {"DuplicateSelected1", "Duplicate Parts"},
                       {"SelectAll1", "Select All Parts"},
                       {"UnselectAll1", "Unselect All Parts"},
                       {"SnapPoint1", "Snap to Point"},
                       {"Nest1", "Nest Patterns"}});
  fill("ViewToolBar", {{"ISOView1", "Isometric View"},
                       {"XYView1", "XY View"},
                       {"ZoomExtents1", "Zoom Extents"},
                       {"ZoomPages1", "Zoom Pages"},
                       {"ZoomWindow1", "Zoom Window"},
                       {"ZoomIn1", "Zoom In"},
                       {"ZoomOut1", "Zoom Out"},
                       {"ZoomSelected1", "Zoom Selected Parts"},
                       {"Cascade1", "Cascade"},
                       {"TileHorizontally1", "Tile Horizontally"},
                       {"TileVertically1", "Tile Vertically"},
                       {"DecPatternToolButton", "Decrement Pattern"},
                       {"IncPatternToolButton", "Increment Pattern"},
                       {"SingleNodeViewToolButton", "Single Node View"}});
  // Debugging aids of the unfold's placement order, hidden in normal use.
  for (const char* hidden : {"DecPatternToolButton", "IncPatternToolButton", "SingleNodeViewToolButton"})
    Action(hidden)->setVisible(false);
  // The two view buttons form a radio pair.
  auto* group = new QActionGroup(this);
  // A QActionGroup is exclusive by default, so checking one view unchecks the other.
  for (const char* name : {"ISOView1", "XYView1"}) {
    Action(name)->setCheckable(true);
    group->addAction(Action(name));
  }
  // Entry i of `toggles` shows or hides the bar named by entry i of `bars`; "ToolbarDesign" drives
  // "PartToolBar". The bar is found by comparing its object name with the name passed to `fill`.
  const char* bars[] = {"FileToolBar", "PartToolBar", "ViewToolBar"};
  const char* toggles[] = {"ToolbarFile", "ToolbarDesign", "ToolbarView"};
  for (int i = 0; i < 3; ++i) {
    QToolBar* bar = nullptr;
    for (QToolBar* b : ToolBars())
      if (b->objectName() == bars[i]) bar = b;
    connect(Action(toggles[i]), &QAction::toggled, bar, &QToolBar::setVisible);
  }
}

// ---------------------------------------------------------------------------------------------
// Conditions and operations

void TPatternToolBarFrame::CreateBindings() {
  // The active layout is looked up again on every call, so each condition and handler follows
  // whichever window is active when it runs.
  auto layout = [this] { return ActiveLayout(); };
  auto always = [] { return true; };
  // Needs a layout that has a design with at least one part.
  auto designNotEmpty = [layout] { return layout() && layout()->Design() && !layout()->Design()->IsEmpty(); };
  auto anySelected = [layout] { return layout() && !layout()->Selection().empty(); };
  auto panel = [layout] { return layout() ? layout()->Panel() : nullptr; };
  auto hasPanel = [panel] { return panel() != nullptr; };
  // Wraps a no-argument TzvCADSystem member into a handler that does nothing when there is no
  // panel. For example, onPanel(&TzvCADSystem::ZoomIn) zooms the active panel's view.
  auto onPanel = [panel](void (TzvCADSystem::*op)()) {
    return [panel, op] {
      if (TzvDesignPanel* p = panel()) (p->CADSystem().*op)();
    };
  };

  // With true, the temporary DXF goes to the selected CAD program; with false, it is opened with
  // the system's registered program.
  Bind(Action("ExportToCAD1"), designNotEmpty, [this] { ExportToApplication(true); });
  Bind(Action("ExportToApplication1"), designNotEmpty, [this] { ExportToApplication(false); });
  Bind(Action("DXFPatterns1"), designNotEmpty, [this] { AskFileAndExport(ExportKind::Dxf, false); });
  Bind(Action("DXFPatternsSelected1"), anySelected, [this] { AskFileAndExport(ExportKind::Dxf, true); });
  Bind(Action("LayeredDXF1"), designNotEmpty, [this] { AskFileAndExport(ExportKind::LayeredDxf, false); });
  Bind(Action("AAMADXF1"), designNotEmpty, [this] { AskFileAndExport(ExportKind::AamaDxf, false); });
  Bind(Action("XYCoordinates1"), designNotEmpty, [this] { AskFileAndExport(ExportKind::Xy, false); });
  Bind(Action("XYCoordinatesSelected1"), anySelected, [this] { AskFileAndExport(ExportKind::Xy, true); });
  Bind(Action("XYCoordinatestoTranscript1"), designNotEmpty, [this] { XYToTranscript(false); });
  Bind(Action("XYCoordinatesSelectedtoTranscript1"), anySelected, [this] { XYToTranscript(true); });
  // Enabled only when the active window belongs to a design work.
  Bind(Action("SaveProject1"), [this] { return WorkOf(ActiveWindow()) != nullptr; },
       [this] { WorkOf(ActiveWindow())->SaveInteractively(false); });
  // Opening a project is left to the mesh frame and has no enabling condition.
  Handle(Action("OpenProject1"), [] { TMeshToolBarFrame::Instance()->OpenProjectDialog(); });
  Bind(Action("PrintLayout1"), always, [this] { PrintLayout(); });
  Bind(Action("PrintPages1"), always, [this] { PrintPages(); });
  Bind(Action("ZoomPages1"), always, [this] { ZoomPages(); });
  Bind(Action("Nest1"), designNotEmpty, [this] { NestCommand(); });

  // hasPanel implies a non-null layout, so the handler may dereference layout() directly.
  Bind(Action("SelectAll1"), hasPanel, [layout] { layout()->SelectAll(); });
  Bind(Action("UnselectAll1"), hasPanel, [layout] { layout()->UnselectAll(); });
  for (const char* name : {"DeleteSelected1", "DeleteSelected2"})
    Bind(Action(name), anySelected, [layout] {
      TzvPanelDesign* design = layout();
      // The selection is copied before UnselectAll empties it.
      const std::vector<Partyp*> parts = design->Selection();
      design->UnselectAll();
      for (Partyp* part : parts)
        if (const int index = design->Design()->IndexOf(part); index > 0) design->Design()->DeletePart(index);
      // Listeners are notified once, after all the deletions.
      design->Design()->NotifyChanged();
    });
  // Moving, duplicating and turning patterns, snapping, measuring, the window zoom and the cut
  // are interactive commands of the window's layout design manager (and its panel): points are
  // clicked in the panel or typed into the docked "Select Point" form.
  struct Managed {
    const char* name;
    TzvTag operation;
  };
  // These controls are enabled through fOperations, the same object that AttachLayout makes the
  // frame of each panel's core.
  for (Managed m : {Managed{"MoveSelected1", &zvLayoutTags::MoveParts},
                    Managed{"DuplicateSelected1", &zvLayoutTags::DuplicateParts},
                    Managed{"Rotate1", &zvPartTags::Rotate}, Managed{"SnapPoint1", &zvPartTags::SnapPoint},
                    Managed{"Measure1", &zvPartTags::Measure}, Managed{"ZoomWindow1", &zvPanelTags::ZoomWindow},
                    Managed{"Cut1", &zvLayoutTags::RobotCut}})
    fOperations.Add(m.operation, TzvDisplayMode::Enable, {Action(m.name)});

  // Tick mode checks the control whenever the condition holds, so the radio pair follows the
  // panel's current standard view.
  Bind(Action("ISOView1"), [panel] { return panel() && panel()->CADSystem().IsStandardView(TzvViewManager::Isometric); },
       [panel] { panel()->CADSystem().SetStandardView(TzvViewManager::Isometric); }, TzvControlMode::Tick);
  Bind(Action("XYView1"), [panel] { return panel() && panel()->CADSystem().IsStandardView(TzvViewManager::XY); },
       [panel] { panel()->CADSystem().SetStandardView(TzvViewManager::XY); }, TzvControlMode::Tick);
  Bind(Action("ZoomExtents1"), hasPanel, onPanel(&TzvCADSystem::ZoomExtents));
  Bind(Action("ZoomIn1"), hasPanel, onPanel(&TzvCADSystem::ZoomIn));
  Bind(Action("ZoomOut1"), hasPanel, onPanel(&TzvCADSystem::ZoomOut));
  // Only the selected parts are drawn into the stream that ZoomSelected fits the view to.
  Bind(Action("ZoomSelected1"), anySelected, [layout, panel] {
    TzvPanelDesign* design = layout();
    panel()->CADSystem().ZoomSelected([design](TzvCADStream& s) {
      for (Partyp* p : design->Selection()) p->Draw(s);
    });
  });
  Bind(Action("PanLeft1"), hasPanel, onPanel(&TzvCADSystem::PanLeft));
  Bind(Action("PanRight1"), hasPanel, onPanel(&TzvCADSystem::PanRight));
  Bind(Action("PanUp1"), hasPanel, onPanel(&TzvCADSystem::PanUp));
  Bind(Action("PanDown1"), hasPanel, onPanel(&TzvCADSystem::PanDown));
  Bind(Action("ReporttoTranscript1"), designNotEmpty, [layout] {
    TzvTranscript& transcript = TzvTranscript::Current();
    layout()->Design()->Report(transcript);
    transcript.Show();
  });
  Bind(Action("ReportSelectedtoTranscript1"), anySelected, [layout] {
    TzvTranscript& transcript = TzvTranscript::Current();
    for (Partyp* part : layout()->Selection()) part->Report(transcript);
    transcript.Show();
  });
  // Also enabled on a mesh window's pattern page, which CloseLayouts removes instead of closing a
  // window.
  Bind(Action("CloseLayout1"), [layout] { return layout() != nullptr; }, [this] { CloseLayouts(false); });
  Bind(Action("CloseAllLayouts1"), always, [this] { CloseLayouts(true); });

  Handle(Action("PrinterSetup2"), [] { Main()->PrinterSetup(); });
  Handle(Action("DXFOptions1"), [] { Main()->ShowOptions("TzvDXFOutputOptionsFrame"); });
  Handle(Action("ZoomOptions1"), [] { Main()->ShowOptions("TzvViewOptionsFrame"); });
  Handle(Action("Lines1"), [] { Main()->ShowOptions("TzvLinesOptionsFrame"); });
  Handle(Action("LayoutOptions1"), [] { Main()->ShowOptions("TzvLayoutOptionsFrame"); });
  Handle(Action("Options1"), [] { Main()->ShowOptions(); });
  Handle(Action("SaveConfiguration1"), [] { Main()->SaveConfiguration(); });
  Handle(Action("ShowTranscript1"), [] { Main()->ShowTranscript(); });
  Handle(Action("ShowEditor1"), [] { Main()->ToggleEditorVisibility(); });
  Handle(Action("ArrangePrinterPages1"), [this] { ArrangePrinterPagesCommand(); });
  // Re-reads the page size and overlap and re-tiles the grid over the design.
  Handle(Action("Refresh1"), [this, layout] {
    if (TzvPanelDesign* l = layout()) ArrangePages(*l);
  });
  auto redraw = [layout] {
    // Only the active panel is repainted, even though the step view is program-wide.
    if (TzvPanelDesign* l = layout()) l->Panel()->update();
  };
  // Each press moves the step view by one placed node, down to a floor of 0.
  Handle(Action("IncPatternToolButton"), [redraw] {
    AddPatternSteps(1);
    redraw();
  });
  Handle(Action("DecPatternToolButton"), [redraw] {
    AddPatternSteps(-1);
    redraw();
  });
  // Repaints only when the user entered a node; a cancel changes nothing.
  Handle(Action("SingleNodeViewToolButton"), [redraw] {
    if (AskSingleNodeView()) redraw();
  });
  Handle(Action("About1"), [] { Main()->About(); });
  Handle(Action("Contents1"), [] { Main()->ShowHelp(); });
  // The transcript is cleared first, so it shows only the printer report.
  Handle(Action("ReportPrinters1"), [] {
    TzvTranscript& transcript = TzvTranscript::Current();
    transcript.Clear();
    TzvQtPrinter::Global().ReportAllPrinters(GlobalPrinter(), transcript);
    transcript.Show();
  });
  // The printer set-up asked to reset the page sizes: every grid takes the new page size.
  if (auto* main = dynamic_cast<QObject*>(Main()))
    connect(main, SIGNAL(PrinterSetupChanged(bool)), this, SLOT(OnPrinterSetupChanged(bool)));
}

// Runs only when the printer set-up asked to reset the pages. Every grid that follows a layout is
// re-tiled over that layout's extents, and every panel is repainted.
void TPatternToolBarFrame::OnPrinterSetupChanged(bool resetPages) {
  if (!resetPages) return;
  GlobalPrinter().AnnouncePrinterChanged();
  for (auto& [panel, icon] : fIcons) {
    if (Assemblytyp* layout = icon->FollowedLayout()) icon->AutoArrange(layout->Extents());
    icon->IconChanged();
    // The map key is a pointer to const, but update() needs a mutable panel.
    const_cast<TzvDesignPanel*>(panel)->update();
  }
}

// ---------------------------------------------------------------------------------------------
// Layout windows

TMDILayoutChild* TPatternToolBarFrame::OpenLayoutDesign(std::unique_ptr<LayoutAssemblytyp> layout,
                                                        TMDICADChild* master) {
  // The window takes ownership of `layout`. The grid and the draw function are attached before the
  // main form lists the window.
  auto* window = new TMDILayoutChild;
  window->SetFrame(this);
  window->SetKind(T(TzvTextKey::LAYOUT_STR));
  window->SetDesign(std::move(layout));
  if (master) window->SetMaster(master);
  AttachLayout(*window->PanelDesign());
  if (Main()) Main()->AddDesignWindow(window);
  // Zoomed once the window has its size, so that the layout and its pages fill the panel.
  window->Panel()->CADSystem().ZoomExtents();
  return window;
}

// Making fOperations the core's frame lets the managed commands bound in CreateBindings act in
// this panel.
void TPatternToolBarFrame::AttachLayout(TzvPanelDesign& layout) {
  TzvDesignPanel* panel = layout.Panel();
  panel->Core().SetFrame(&fOperations);
  // One grid per panel, holding the global printer's page size converted into the global length
  // unit.
  auto icon = std::make_unique<TzvPrintPagesIcon>(&GlobalPrinter(), GlobalLengthInchesPerUnit());
  TzvPrintPagesIcon* pages = icon.get();
  // The grid shows the pages as a print tiles them, overlapping by "Page Overlap".
  pages->SetOverlap(OverlapInLengthUnit());
  fIcons[panel] = std::move(icon);
  // The connection has this frame as its context, so it is dropped if the frame dies first;
  // otherwise the panel's icon and nest entry disappear along with the panel.
  connect(panel, &QObject::destroyed, this, [this, panel] {
    fIcons.erase(panel);
    fSheets.erase(panel);
  });
  // The grid covers the layout after every change, until the user sets it by hand.
  pages->Follow(layout.Design());
  // The panel draws the page grid under the layout.
  TzvPanelDesign* design = &layout;
  // The draw order is page grid first, then the nest material, then the design, so the parts stay
  // on top of both.
  panel->SetDrawFunction([this, panel, pages, design](TzvCADStream& s) {
    // The page numbers are texts in the canvas's font colour: white, like the grid, on the
    // panel's black.
    TzvCanvas* canvas = s.View() ? s.View()->Canvas() : nullptr;
    const TzvColor font = canvas ? canvas->FontColor() : zvColors::White;
    // The canvas font colour is set only for the grid and then restored, so the design's texts
    // keep their own colour.
    if (canvas) canvas->SetFontColor(zvColors::White);
    pages->Draw(s);
    if (canvas) canvas->SetFontColor(font);
    // The material the patterns were nested on, under them.
    if (const auto sheets = fSheets.find(panel); sheets != fSheets.end()) {
      const TzvColor color = s.Color();
      s.SetColor(zvColors::Yellow);
      // Uses the full material list, so sheets are drawn even for a nest that NestedSheets ignores
      // because its sheet height is 0 or less.
      DrawNestMaterial(s, sheets->second.Sheets);
      s.SetColor(color);
    }
    design->Draw(s);
  });
  // A new layout panel starts in the XY view.
  panel->CADSystem().View().SetViewDirection(TzvViewManager::XY);
  panel->update();
}

// Null for a panel that was never attached or has already been destroyed.
TzvPrintPagesIcon* TPatternToolBarFrame::PagesIcon(const TzvDesignPanel* panel) const {
  const auto found = fIcons.find(panel);
  return found == fIcons.end() ? nullptr : found->second.get();
}

TzvPrintPagesIcon* TPatternToolBarFrame::PagesIcon(const TMDICADChild* window) const {
  // Only live panels are listed, and one of them inside `window` proves the window alive (a
  // window already gone is never dereferenced).
  for (const auto& entry : fIcons)
    for (const QWidget* w = entry.first; w; w = w->parentWidget())
      if (w == window) return PagesIcon(window->ActivePanel());
  return nullptr;
}

void TPatternToolBarFrame::ArrangePages(TzvPanelDesign& layout) {
  TzvPrintPagesIcon* icon = PagesIcon(layout.Panel());
  if (!icon || !layout.Design()) return;
  // The page size is refreshed before arranging, because the tiling depends on it and on the
  // overlap.
  icon->UpdatePageSize();
  icon->SetOverlap(OverlapInLengthUnit());
  icon->AutoArrange(layout.Design()->Extents());
  layout.Panel()->update();
}

// The union of the page grid, the design and every nest sheet. Each sheet adds only its two
// corners at z = 0, which is enough for an axis-aligned box.
TzvExtents TPatternToolBarFrame::PagesAndDesignExtents(TzvPanelDesign& layout) const {
  TzvExtents box;
  if (TzvPrintPagesIcon* icon = PagesIcon(layout.Panel())) box.Merge(icon->Extents());
  if (layout.Design()) box.Merge(layout.Design()->Extents());
  if (const std::vector<NestBox>* sheets = NestedMaterial(layout.Panel()))
    for (const NestBox& b : *sheets) {
      box.Add(MakePoint(b.MinX, b.MinY, 0.0));
      box.Add(MakePoint(b.MaxX, b.MaxY, 0.0));
    }
  return box;
}

TzvExtents TPatternToolBarFrame::PagesAndDesignExtents(TMDILayoutChild& window) const {
  return window.PanelDesign() ? PagesAndDesignExtents(*window.PanelDesign()) : TzvExtents{};
}

// With `all` false, a mesh window drops its active pattern page and any other window is simply
// closed.
void TPatternToolBarFrame::CloseLayouts(bool all) {
  if (!all) {
    TMDICADChild* window = ActiveWindow();
    if (auto* mesh = qobject_cast<TMDIDesignChild*>(window)) mesh->RemovePatternPage(mesh->ActivePatternPage());
    else if (window) window->close();
    return;
  }
  // Every layout window this frame serves (the unfolded pages stay with their mesh windows).
  std::vector<QPointer<TMDILayoutChild>> windows;
  for (auto& [panel, icon] : fIcons)
    for (QWidget* w = const_cast<TzvDesignPanel*>(panel); w; w = w->parentWidget())
      if (auto* layout = qobject_cast<TMDILayoutChild*>(w)) {
        windows.emplace_back(layout);
        break;
      }
  for (const QPointer<TMDILayoutChild>& w : windows)
    if (w) w->close();
}

// ---------------------------------------------------------------------------------------------
// Exports

std::vector<const Partyp*> TPatternToolBarFrame::Patterns(TzvPanelDesign& layout, bool selectedOnly) const {
  std::vector<const Partyp*> parts;
  if (selectedOnly) {
    for (Partyp* p : layout.Selection()) parts.push_back(p);
  } else if (Assemblytyp* design = layout.Design()) {
    for (int i = 1; i <= design->Count(); ++i) parts.push_back(design->Part(i));
  }
  return parts;
}

// Sheets are assigned only for a nest with a positive sheet height (see NestedSheets).
void TPatternToolBarFrame::AssignSheets(TzvPanelDesign& layout, std::vector<TzvPatternOutline>& outlines) const {
  if (const std::vector<NestBox>* sheets = NestedSheets(layout.Panel())) AssignNestSheets(outlines, *sheets);
}

// The options are read once, so the mesh-line choice and the writer always agree.
bool TPatternToolBarFrame::ExportDXF(TzvPanelDesign& layout, bool selectedOnly, const std::string& fileName,
                                     std::string& error) {
  const TzvPatternDxfOptions options = TzvPatternDxfOptions::FromSettings();
  std::vector<TzvPatternOutline> outlines = Outlines(Patterns(layout, selectedOnly), options.MeshLines);
  FinishPatterns(outlines, TzvPatternFinishOptions::FromSettings());
  AssignSheets(layout, outlines);
  return WritePatternDxf(fileName, outlines, options, error);
}

// Always writes every pattern, ignoring the selection. AAMA output receives only the mesh-line
// flag, while the layered DXF receives the full options.
bool TPatternToolBarFrame::ExportProductionDXF(TzvPanelDesign& layout, bool aama, const std::string& fileName,
                                               std::string& error) {
  TzvPatternDxfOptions options = TzvPatternDxfOptions::FromSettings();
  std::vector<TzvPatternOutline> outlines = Outlines(Patterns(layout, false), options.MeshLines);
  // Finished even with every option off: the cut line is then the outline, on its own layer.
  const TzvPatternFinishOptions finish = TzvPatternFinishOptions::FromSettings();
  // Unlike ExportDXF, each outline's finish is computed and stored even when every finishing
  // option is off.
  for (TzvPatternOutline& outline : outlines) outline.Finish = FinishPattern(outline, finish);
  AssignSheets(layout, outlines);
  return aama ? WriteAamaDxf(fileName, outlines, options.MeshLines, error)
              : WritePatternDxf(fileName, outlines, options, error);
}

bool TPatternToolBarFrame::ExportXY(TzvPanelDesign& layout, bool selectedOnly, const std::string& fileName,
                                    std::string& error) {
  // XY output never includes mesh lines and rounds to the "Report Decimals" option.
  return WritePatternXY(fileName, Outlines(Patterns(layout, selectedOnly), false), Options().ReportDecimals.Value(),
                        error);
}

// The window must have a panel design; this is not checked here.
bool TPatternToolBarFrame::ExportDXF(TMDILayoutChild& window, bool selectedOnly, const std::string& fileName,
                                     std::string& error) {
  return ExportDXF(*window.PanelDesign(), selectedOnly, fileName, error);
}

bool TPatternToolBarFrame::ExportXY(TMDILayoutChild& window, bool selectedOnly, const std::string& fileName,
                                    std::string& error) {
  return ExportXY(*window.PanelDesign(), selectedOnly, fileName, error);
}

void TPatternToolBarFrame::AskFileAndExport(ExportKind kind, bool selectedOnly) {
  TzvPanelDesign* window = ActiveLayout();
  if (!window || !window->Design()) return;
  // Every kind except XY writes a DXF and uses the DXF filter and extension.
  const bool dxf = kind != ExportKind::Xy;
  // The suggested name: the model's, or the window's title when it has no file.
  const TMDICADChild* active = ActiveWindow();
  // Prefers the master window's file name. For example, a master file "shirt.mdl" suggests
  // "shirt.dxf", while an untitled window "Layout 1" suggests "Layout 1.txt" for XY output.
  const TMDICADChild* source = active && active->Master() && !active->Master()->FileName().empty() ? active->Master() : active;
  std::string name = !source ? std::string("Pattern")
                     : source->FileName().empty() ? FromQString(source->windowTitle()) : source->FileName();
  // replace_extension swaps only the part after the last dot, so a title such as "Page 1.2"
  // becomes "Page 1.dxf".
  name = std::filesystem::path(name).replace_extension(dxf ? ".dxf" : ".txt").string();
  // Titled as the menu item that asked.
  const char* action = kind == ExportKind::Xy           ? (selectedOnly ? "XYCoordinatesSelected1" : "XYCoordinates1")
                       : kind == ExportKind::LayeredDxf ? "LayeredDXF1"
                       : kind == ExportKind::AamaDxf    ? "AAMADXF1"
                       : selectedOnly                   ? "DXFPatternsSelected1"
                                                        : "DXFPatterns1";
  // A cancelled dialog ends the command without writing anything.
  if (!TzvPlatform::Dialogs().SaveFileName(DialogTitle(action), name, dxf ? DxfFilter() : TextFilter(), name)) return;
  // A name typed with no extension gets the one that matches the kind.
  if (std::filesystem::path(name).extension().empty()) name += dxf ? ".dxf" : ".txt";
  std::string error;
  bool written = false;
  switch (kind) {
    case ExportKind::Dxf: written = ExportDXF(*window, selectedOnly, name, error); break;
    case ExportKind::Xy: written = ExportXY(*window, selectedOnly, name, error); break;
    case ExportKind::LayeredDxf: written = ExportProductionDXF(*window, false, name, error); break;
    case ExportKind::AamaDxf: written = ExportProductionDXF(*window, true, name, error); break;
  }
  // The writer fills `error`, and the box appears only when writing failed.
  if (!written) ShowError(error);
}

void TPatternToolBarFrame::XYToTranscript(bool selectedOnly) {
  TzvPanelDesign* window = ActiveLayout();
  if (!window || !window->Design()) return;
  TzvTranscript& transcript = TzvTranscript::Current();
  const std::string text = PatternXYText(Outlines(Patterns(*window, selectedOnly), false), Options().ReportDecimals.Value());
  // The text is split at each newline, so "a\nb\n" writes "a" and "b". A final newline adds no
  // empty line, but empty lines in the middle are kept.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    transcript.WriteLine(text.substr(start, end - start));
    start = end + 1;
  }
  transcript.Show();
}

void TPatternToolBarFrame::ExportToApplication(bool cad) {
  TzvPanelDesign* window = ActiveLayout();
  if (!window || !window->Design()) return;
  // The same temporary name is used every time, so each export overwrites the previous one.
  const std::string name = (TemporaryFolder() / "_TBtoCAD_TEMP.dxf").string();
  std::string error;
  if (!ExportDXF(*window, false, name, error)) {
    ShowError(error);
    return;
  }
  const std::string program = Options().SelectedCADApplication.Value();
  // The file goes to the program as one argument of its own, never through a shell.
  const bool started = cad && !program.empty() ? TzvPlatform::Desktop().StartProgram(program, {name})
                                               : TzvPlatform::Desktop().OpenWithRegisteredProgram(name);
  // The failure message names the written file, which is still in the temporary folder.
  if (!started) ShowError(SubstituteText(ZelText(TzvTextKey::NO_DEFAULT_PROGRAM_ASSIGNED_TO_STR), {name}));
}

// ---------------------------------------------------------------------------------------------
// Printing

void TPatternToolBarFrame::PrintPages() {
  TzvPanelDesign* window = ActiveLayout();
  if (!window || !window->Design()) return;
  TzvPrintPagesIcon* icon = PagesIcon(window->Panel());
  // Nothing is printed for a panel without a page grid.
  if (!icon) return;
  PrintPagesCommand(this, PageGroups(*window));
}

void TPatternToolBarFrame::PrintLayout() {
  TzvPanelDesign* window = ActiveLayout();
  if (!window || !window->Design()) return;
  PrintLayoutCommand(this, PageGroups(*window));
}

// Without fixed-height nest sheets, one group draws the whole design. Otherwise NestPageGroups
// splits the parts by sheet and gives 0-based indices, so i = 0 draws Part(1).
std::vector<TzvLayoutDrawFunction> TPatternToolBarFrame::PageGroups(TzvPanelDesign& layout) const {
  Assemblytyp* design = layout.Design();
  const std::vector<NestBox>* sheets = NestedSheets(layout.Panel());
  if (!sheets)
    return {[design](TzvCADStream& s) { design->Draw(s); }};
  return NestPageGroups(*sheets, design->Count(), [design](TzvCADStream& s, int i) { design->Part(i + 1)->Draw(s); });
}

void TPatternToolBarFrame::ZoomPages() {
  TzvPanelDesign* window = ActiveLayout();
  if (!window) return;
  const TzvExtents box = PagesAndDesignExtents(*window);
  Tzv3DView& view = window->Panel()->View();
  // Without any pages, parts or material the box is invalid, and the default view is used instead.
  if (box.Valid) view.ZoomExtents(box.Min, box.Max);
  else view.ZoomDefault();
  window->Panel()->update();
}

void TPatternToolBarFrame::NestCommand() {
  TzvPanelDesign* window = ActiveLayout();
  // Only a layout assembly can be nested, so a mesh window's pattern page that holds another
  // design type does nothing.
  auto* layout = window ? dynamic_cast<LayoutAssemblytyp*>(window->Design()) : nullptr;
  if (!layout) return;
  const LayoutNestJob job = PrepareNest(*layout, LayoutNestOptions::FromSettings());
  if (job.Items.empty()) {
    ShowError(ZelText(TzvTextKey::NEST_NOTHING_STR));
    return;
  }
  // The search reads only the job; the layout changes after it, and not at all on Cancel.
  TNestProgressDlg dialog(this);
  NestResult result;
  try {
    // Only std::invalid_argument is caught here; it reports the nest as failed and leaves the
    // layout untouched.
    result = dialog.Run(job, Options().NestSeconds.Value());
  } catch (const std::invalid_argument& e) {
    ShowError(SubstituteText(ZelText(TzvTextKey::NEST_FAILED_STR), {e.what()}));
    return;
  }
  if (dialog.Result() == TNestProgressDlg::Outcome::Cancelled) return;
  const LayoutNestReport report = ApplyNest(job, result);
  // The result is stored for this panel so that drawing, printing, exports and the page extents
  // all use the new material.
  fSheets[window->Panel()] = TzvProjectNest{job.Options, report.Material};
  layout->NotifyChanged();
  ArrangePages(*window);
  // The pages are re-tiled before zooming, because the zoom includes the page grid.
  ZoomPages();
  if (!report.Unplaced.empty()) {
    std::string names;
    // Joins the unplaced names with ", ", so {"A","B"} gives "A, B".
    for (const std::string& name : report.Unplaced) names += (names.empty() ? "" : ", ") + name;
    TzvPlatform::Dialogs().Message(TzvMessageKind::Information, "",
                                   SubstituteText(ZelText(TzvTextKey::NEST_UNPLACED_STR), {names}),
                                   TzvMessageButtons::Ok);
  }
}

// Returns any stored nest's sheets, whatever their height; used for drawing and extents.
const std::vector<NestBox>* TPatternToolBarFrame::NestedMaterial(const TzvDesignPanel* panel) const {
  const auto found = fSheets.find(panel);
  return found == fSheets.end() ? nullptr : &found->second.Sheets;
}

// Same as NestedMaterial, but a nest whose sheet height is 0 or less counts as none, so printing
// and exports treat the layout as not nested.
const std::vector<NestBox>* TPatternToolBarFrame::NestedSheets(const TzvDesignPanel* panel) const {
  const auto found = fSheets.find(panel);
  return found == fSheets.end() || found->second.Options.SheetHeight <= 0.0 ? nullptr : &found->second.Sheets;
}

// Returns a copy, so the caller cannot change the stored nest.
std::optional<TzvProjectNest> TPatternToolBarFrame::Nest(const TzvDesignPanel* panel) const {
  const auto found = fSheets.find(panel);
  return found == fSheets.end() ? std::nullopt : std::optional<TzvProjectNest>(found->second);
}

void TPatternToolBarFrame::SetNest(const TzvDesignPanel* panel, std::optional<TzvProjectNest> nest) {
  // Only a panel the frame looks after draws material (its entry goes with the panel).
  if (!nest) fSheets.erase(panel);
  else if (fIcons.count(panel)) fSheets[panel] = std::move(*nest);
}

// Edits a copy of the grid in a modal form. The design is notified and the panel repainted only
// when ApplyPrinterPagesAnswer reports a change.
void TPatternToolBarFrame::ArrangePrinterPagesCommand() {
  TzvPanelDesign* window = ActiveLayout();
  if (!window || !window->Design()) return;
  TzvPrintPagesIcon* icon = PagesIcon(window->Panel());
  if (!icon) return;
  TzvPrinterPagesDlg data;
  data.Load(*icon);
  TzvPrinterPagesForm form(this);
  form.Load(data);
  form.exec();
  if (ApplyPrinterPagesAnswer(form.Answer(), *icon, window->Design()->Extents())) {
    window->Design()->NotifyChanged();
    window->Panel()->update();
  }
}
