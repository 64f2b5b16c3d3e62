/*
 * Implements the mesh design frame: the menus, tool bars and popup of mesh windows, the bindings
 * that enable and run each action against the active TMDIDesignChild, and the commands behind
 * them. The newest frame is kept in gInstance for Instance. Files come in through OpenDesignFile
 * as an import or a project and become windows in CreateMeshWindow. Unfolding hands the layout to
 * OpenPattern, which checks it and places it, and it may raise a warning bar whose remedies unfold
 * again. Actions are looked up by object name, so they must exist before CreateBindings runs.
 */
#include "shell/MeshToolbar.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <algorithm>
#include <charconv>
#include <filesystem>

#include "commands/MeshFaceModeCommand.h"
#include "commands/MeshNodeModeCommand.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshDesignManager.h"
#include "design/MeshDxfWriter.h"
#include "design/MeshOutlines.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "design/ProjectFile.h"
#include "design/MeshPatternPart.h"
#include "design/PatternChecks.h"
#include "design/PatternOutlines.h"
#include "design/UnfoldDesign.h"
#include "flatten/MeshFormProgresser.h"
#include "foundation/TranscriptUnit.h"
#include "foundation/ZelFiles.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "foundation/ZelSwitches.h"
#include "layout/SeamCheck.h"
#include "shell/DesignChildwin.h"
#include "shell/PatternStepView.h"
#include "shell/PatternToolbar.h"
#include "ui/DesignPanel.h"
#include "ui/ProgressDialogs.h"
#include "ui/QtPlatform.h"
#include "ui/UiTexts.h"
#include "ui/StepperForm.h"
#include "ui/ActionIcons.h"
#include "ui/UnfoldWarningBar.h"
#include "ui/UnfoldTexts.h"

namespace {

// Set by each constructor and cleared only by that same frame's destructor.
TMeshToolBarFrame* gInstance = nullptr;

// A translated text as a QString.
QString T(TzvTextKey key) { return ToQString(ZelText(key)); }
TzvOptionVariables& Options() { return TzvOptionVariables::Instance(); }

std::string LowerExtension(const std::string& name) {
  // Only the last extension is taken, lower-cased and with its dot: "Part.STL" gives ".stl",
  // "a.tar.gz" gives ".gz", and a name without an extension gives "".
  std::string ext = std::filesystem::path(name).extension().string();
  // The unsigned char parameter keeps std::tolower defined for bytes above 127.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

void ShowError(const std::string& text) {
  TzvPlatform::Dialogs().Message(TzvMessageKind::Error, "", text, TzvMessageButtons::Ok);
}

// The folder of temporary export files: TEMP when set, else the system's temporary folder.
std::filesystem::path TemporaryFolder() {
  // An empty TEMP counts as unset.
  if (const char* temp = std::getenv("TEMP"); temp && *temp) return temp;
  return std::filesystem::temp_directory_path();
}

}  // namespace

TMeshToolBarFrame* TMeshToolBarFrame::Instance() { return gInstance; }

void TMeshToolBarFrame::Register() {
  // Only a factory is registered here; frames are built later through the registry with their
  // parent widget.
  RegisterFrameClass([](QWidget* parent) -> TDesignToolBarFrame* { return new TMeshToolBarFrame(parent); });
}

// The frame's kind is the translated mesh text; CreateMeshWindow gives each mesh window the same
// text as its kind.
TMeshToolBarFrame::TMeshToolBarFrame(QWidget* parent) : TDesignToolBarFrame(T(TzvTextKey::MESH_STR), parent) {
  setObjectName("TMeshToolBarFrame");
  // Each construction replaces the instance, so Instance reaches the newest frame.
  gInstance = this;
  AskToSave = false;  // closing a mesh window asks "Exit the Mesh?"
  // The mesh windows' node mode, face mode and split (with its progress window).
  TzvMeshNodeModeCommand::Install();
  TzvMeshFaceModeCommand::Install();
  // Each split gets a fresh progress window from this factory.
  TzvMeshDesignManager::SetSplitProgressFactory([] { return std::make_unique<TzvFaceModelFormProgresser>(); });
  // Menus come first so the tool bars and bindings below can find actions by name; icons are
  // applied last, once every action exists.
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

TMeshToolBarFrame::~TMeshToolBarFrame() {
  if (gInstance == this) gInstance = nullptr;
  // The popup is created without a parent widget, so the frame deletes it itself.
  delete fPopup;
}

// Null when no window is active or the active one is not a design child; every command below
// checks for that.
TMDIDesignChild* TMeshToolBarFrame::Window() const { return qobject_cast<TMDIDesignChild*>(ActiveWindow()); }

// ---------------------------------------------------------------------------------------------
// Menus

void TMeshToolBarFrame::CreateMenusAndActions() {
  CreateBaseActions();

  QMenu* file = AddMenu("&File", "File1");
  // Actions are created under object names such as "Save1"; these are the keys that CreateToolBars
  // and CreateBindings pass to Action.
  AddMenuAction(file, "New1", "New");
  AddMenuAction(file, "Open1", "Open");
  AddMenuAction(file, "Save1", "Save", T(TzvTextKey::SAVE_DESIGN_STR));
  AddMenuAction(file, "SaveAs1", "Save As", T(TzvTextKey::SAVE_DESIGN_AS_FILE_NAME_STR));
  AddMenuAction(file, "SaveAll1", "Save All");
  AddMenuAction(file, "OpenProject1", T(TzvTextKey::OPEN_PROJECT_STR), T(TzvTextKey::OPEN_PROJECT_STR));
  // Ctrl+S saves the project, not the design file.
  AddMenuAction(file, "SaveProject1", T(TzvTextKey::SAVE_PROJECT_STR), T(TzvTextKey::SAVE_PROJECT_STR),
                QKeySequence("Ctrl+S"));
  AddMenuAction(file, "Close1", "Close");
  AddMenuAction(file, "CloseAll1", "Close All");
  file->addSeparator();
  // The Export submenu holds both direct DXF files and the hand-over of a temporary DXF to another
  // program.
  QMenu* exp = AddSubMenu(file, "Export", "Export1");
  AddMenuAction(exp, "ExportWireToCAD1", "Export Wire to CAD", T(TzvTextKey::EXPORT_3D_WIRE_DESIGN_TO_CAD_STR),
      QKeySequence("Ctrl+Alt+E"));
  AddMenuAction(exp, "ExportSolidToCAD1", "Export Solid to CAD", T(TzvTextKey::EXPORT_3D_FACE_DESIGN_TO_CAD_STR),
      QKeySequence("Ctrl+Alt+S"));
  AddMenuAction(exp, "ExportWireToApplication1", "Export Wire to Application",
      T(TzvTextKey::EXPORT_3D_WIRE_DESIGN_TO_APPLICATION_STR));
  AddMenuAction(exp, "ExportSolidtoApplication1", "Export Solid to Application",
      T(TzvTextKey::EXPORT_3D_SOLID_DESIGN_TO_APPLICATION_STR));
  AddMenuAction(exp, "DXF3DWire1", "DXF 3D Wire", T(TzvTextKey::DXF_3D_WIRE_STR));
  AddMenuAction(exp, "DXF3DFace1", "DXF 3D Face", T(TzvTextKey::DXF_3D_FACE_STR));
  // The XY Coordinates entry and its separator are created hidden; the separator gets an object
  // name so it can be found and shown with the entry.
  QAction* xySeparator = exp->addSeparator();
  xySeparator->setObjectName("N_XYCoordinatesSeparator");
  xySeparator->setVisible(false);
  // AddMenuAction returns the action, so its visibility is set at creation.
  AddMenuAction(exp, "XYCoordinates1", "XY Coordinates")->setVisible(false);
  AddMenuAction(exp, "DXFOptions1", "DXF Options...");
  file->addSeparator();
  AddMenuAction(file, "Print1", "Print");
  AddMenuAction(file, "PrintSetup1", "Printer Setup");
  file->addSeparator();
  AddMenuAction(file, "Exit1", "Exit");

  QMenu* edit = AddMenu("&Edit", "Edit1");
  AddUndoActions(edit);
  AddMenuAction(edit, "SelectAll1", "Select All", T(TzvTextKey::SELECT_ALL_PARTS_STR));
  AddMenuAction(edit, "UnselectAll1", "Unselect All", T(TzvTextKey::UNSELECT_ALL_PARTS_STR));
  AddMenuAction(edit, "DeleteSelected1", "Delete Selected", T(TzvTextKey::DELETE_PARTS_STR));

  QMenu* view = AddMenu("&View", "View1");
  QMenu* views = AddSubMenu(view, "View", "View2");
  AddMenuAction(views, "ISOView1", "ISO View", T(TzvTextKey::CHANGE_TO_ISOMETRIC_VIEW_STR), QKeySequence("Shift+F2"));
  AddMenuAction(views, "XYView1", "XY View", T(TzvTextKey::CHANGE_TO_XY_VIEW_STR), QKeySequence("Shift+F3"));
  AddMenuAction(views, "XZView1", "XZ View", T(TzvTextKey::CHANGE_TO_XZ_VIEW_STR), QKeySequence("Shift+F4"));
  AddMenuAction(views, "YZView1", "YZ View", T(TzvTextKey::CHANGE_TO_YZ_VIEW_STR), QKeySequence("Shift+F5"));
  AddPanMenu(view);
  QMenu* zoom = AddSubMenu(view, "Zoom", "Zoom1");
  AddMenuAction(zoom, "ZoomExtents1", "Zoom Extents", T(TzvTextKey::ZOOM_TO_DESIGN_EXTENTS_STR), QKeySequence("F2"));
  AddMenuAction(zoom, "ZoomWindow1", "Zoom Window", T(TzvTextKey::ZOOM_TO_SELECTED_WINDOW_STR));
  AddMenuAction(zoom, "ZoomIn1", "Zoom In", T(TzvTextKey::ZOOM_IN_TO_WINDOW_STR), QKeySequence("Ctrl+I"));
  // Ctrl+O opens a file, as everywhere; zooming out takes the platform's key (Ctrl+-).
  AddMenuAction(zoom, "ZoomOut1", "Zoom Out", T(TzvTextKey::ZOOM_OUT_TO_WINDOW_STR), QKeySequence::ZoomOut);
  AddMenuAction(zoom, "ZoomSelected1", "Zoom Selected", T(TzvTextKey::ZOOM_IN_TO_SELECTED_PARTS_STR));
  AddMenuAction(view, "ZoomOptions1", "Zoom Options...");
  AddMenuAction(view, "Draw1", "Draw Options...");
  AddStrainMapAction(view);
  AddMenuAction(view, "ShowEditor1", "Show Editor");

  QMenu* action = AddMenu("&Action", "Action1");
  AddMenuAction(action, "UnfoldAll1", "Unfold All", T(TzvTextKey::UNFOLD_ALL_PARTS_STR));
  AddMenuAction(action, "UnfoldSelected1", "Unfold Selected", T(TzvTextKey::UNFOLD_SELECTED_PARTS_STR));
  AddMenuAction(action, "FlattenOptions1", "Flatten Options...");

  QMenu* tools = AddMenu("&Tools", "Tools1");
  AddMenuAction(tools, "Scale1", "Scale", T(TzvTextKey::SCALE_THE_DESIGN_STR));
  // Hidden, but still bound below through the operation registry.
  AddMenuAction(tools, "Measure1", "Measure", T(TzvTextKey::MEASURE_POINTS_ON_ENTITIES_STR))->setVisible(false);
  tools->addSeparator();
  // These entries already carry the ToolButton names, so the tool bars reuse the same actions
  // instead of creating twins.
  AddMenuAction(tools, "SelectNodeModeToolButton", "Select Node Mode", T(TzvTextKey::SELECT_NODE_MODE_STR));
  AddMenuAction(tools, "SelectFaceModeToolButton", "Select Face Mode", T(TzvTextKey::SELECT_FACE_MODE_STR));
  AddMenuAction(tools, "SplitSelectedToolButton", "Split Selected");
  AddMenuAction(tools, "RecombineToolButton", "Recombine");

  QMenu* report = AddMenu("&Report", "Report1");
  AddMenuAction(report, "ReportDesigntoTranscript1", "Report Design to Transcript", T(TzvTextKey::REPORT_DESIGN_TO_TRANSCRIPT_STR));
  AddMenuAction(report, "ReportSelectedtoTranscript1", "Report Selected to Transcript",
      T(TzvTextKey::REPORT_SELECTED_TO_TRANSCRIPT_STR));

  QMenu* options = AddMenu("&Options", "Options2");
  AddMenuAction(options, "SaveConfiguration1", "Save Configuration");
  AddMenuAction(options, "Options1", "Options...");

  QMenu* window = AddMenu("&Window", "Window1");
  // These five are fetched by name, not created, so they must already exist when this menu is
  // built.
  for (const char* name : {"Cascade1", "TileHorizontally1", "TileVertically1", "MinimizeAll1", "ArrangeAll1"})
    window->addAction(Action(name));
  AddMenuAction(window, "ShowTranscript1", "Show Transcript");

  QMenu* help = AddMenu("&Help", "Help1");
  AddMenuAction(help, "Contents1", "Contents");
  AddMenuAction(help, "Index1", "Index");
  AddMenuAction(help, "HomePage1", "Home Page");
  AddMenuAction(help, "WhatsNew1", "What's New");
  help->addSeparator();
  AddMenuAction(help, "About1", "About...");

  QMenu* test = AddMenu("Test", "Test1");
  AddMenuAction(test, "DebugUnfold1", "Debug Unfold");
  AddMenuAction(test, "ReportPerimeter1", "Report Perimeter");
  AddMenuAction(test, "IncPattern1", "Increment Pattern");
  AddMenuAction(test, "DecPattern1", "Decrement Pattern");
  AddMenuAction(test, "SingleNodeView1", "Single Node View");
  // Shown only for developers who start the program with "-testmenu".
  test->menuAction()->setVisible(TzvSwitches::IsSet("-testmenu"));

  // The popup for a window with parts selected, handed to every mesh window in CreateMeshWindow.
  // Its delete entry is a second action, bound exactly like DeleteSelected1.
  fPopup = new QMenu;
  fPopup->setObjectName("MultipleSelectedPopupMenu");
  AddMenuAction(fPopup, "DeleteSelected2", "Delete Selected", T(TzvTextKey::DELETE_PARTS_STR));
}

void TMeshToolBarFrame::CreateToolBars() {
  // Reuses an action that already has the name. Otherwise it creates one captioned with the name
  // minus "ToolButton", e.g. "DrawBorderToolButton" becomes "DrawBorder" until the setText below.
  auto fill = [this](QToolBar* bar, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      QAction* a = Action(name);
      if (!a) a = NewAction(name, QString(name).remove("ToolButton"));
      bar->addAction(a);
    }
  };
  // Names no menu created, such as DrawMeshLinesToolButton, are created by fill and exist only on
  // tool bars.
  fill(AddToolBar("DefaultToolBar"),
       {"New1", "Open1", "Save1", "Print1", "ExportWireToCAD1", "DXF3DWire1", "ExportSolidToCAD1", "DXF3DFace1"});
  fill(AddToolBar("ViewToolBar"),
       {"ISOView1", "XYView1", "XZView1", "YZView1", "ZoomExtents1", "ZoomWindow1", "ZoomIn1", "ZoomOut1",
        "ZoomSelected1", "Cascade1", "TileHorizontally1", "TileVertically1", "DrawMeshLinesToolButton",
        "DrawBorderToolButton", "DecPatternToolButton", "IncPatternToolButton", "DrawFlattenProgressToolButton"});
  fill(AddToolBar("PartToolBar"),
       {"DeleteSelected1", "SelectAll1", "UnselectAll1", "UnfoldAll1", "UnfoldSelected1", "SelectNodeModeToolButton",
        "SplitSelectedToolButton", "RecombineToolButton", "SelectFaceModeToolButton"});
  // Every action named here exists after the fills above; these captions replace the ones fill
  // derived.
  Action("DrawMeshLinesToolButton")->setText("Draw Mesh Lines");
  Action("DrawBorderToolButton")->setText("Draw Border");
  Action("DecPatternToolButton")->setText("Decrement Pattern");
  Action("IncPatternToolButton")->setText("Increment Pattern");
  Action("DrawFlattenProgressToolButton")->setText("Draw Flatten Progress");
  Action("SelectNodeModeToolButton")->setText("Select Node Mode");
  Action("SplitSelectedToolButton")->setText("Split Selected");
  Action("RecombineToolButton")->setText("Recombine");
  Action("SelectFaceModeToolButton")->setText("Select Face Mode");
  // The pattern counter buttons stay hidden; their Test menu twins call the same
  // AddPatternCounter.
  for (const char* hidden : {"IncPatternToolButton", "DecPatternToolButton"})
    Action(hidden)->setVisible(false);
  // Tool tips copy the final captions, so this must come after the setText calls.
  for (const char* tip : {"DrawMeshLinesToolButton", "DrawBorderToolButton", "DecPatternToolButton",
                          "IncPatternToolButton", "DrawFlattenProgressToolButton", "SelectNodeModeToolButton",
                          "SplitSelectedToolButton", "RecombineToolButton", "SelectFaceModeToolButton"})
    Action(tip)->setToolTip(Action(tip)->text());
}

// ---------------------------------------------------------------------------------------------
// Conditions and operations

void TMeshToolBarFrame::CreateBindings() {
  // Each condition reads the active window again when it is evaluated, so one set of lambdas
  // serves whichever mesh window is in front.
  auto window = [this] { return Window(); };
  auto designNotEmpty = [window] { return window() && window()->Design() && !window()->Design()->IsEmpty(); };
  auto anySelected = [window] { return window() && !window()->Selection().empty(); };
  auto never = [] { return false; };
  // The drawing panel of the page in front; null without a window or when that page has no panel.
  auto panel = [window] { return window() ? window()->ActivePanel() : nullptr; };
  // Wraps a no-argument CADSystem member into an operation that does nothing while no panel
  // exists.
  auto onPanel = [panel](void (TzvCADSystem::*op)()) {
    return [panel, op] {
      if (TzvDesignPanel* p = panel()) (p->CADSystem().*op)();
    };
  };
  auto hasPanel = [panel] { return panel() != nullptr; };

  // Save is offered only where CanSave holds, that is for a window already named with a .dxf file.
  Bind(Action("Save1"), [this, window] { return window() && CanSave(*window()); },
       [this, window] { SaveWindow(*window()); });
  Bind(Action("SaveAs1"), [window] { return window() != nullptr; }, [this, window] { SaveAsDialog(*window()); });
  // Saving the project needs only a design, even in an unnamed window.
  Bind(Action("SaveProject1"), [window] { return window() && window()->Design(); },
       [window] { window()->Work()->SaveInteractively(false); });
  Handle(Action("OpenProject1"), [this] { OpenProjectDialog(); });
  // Unfolding waits while another command (node mode, a window zoom) runs on the design.
  auto selectActive = [window] { return window() && window()->Manager() && window()->Manager()->SelectIsActive(); };
  // Both conditions must hold: Unfold All also needs a non-empty design, and Unfold Selected a
  // selection.
  Bind(Action("UnfoldAll1"), [=] { return designNotEmpty() && selectActive(); }, [this] { UnfoldAll(); });
  Bind(Action("UnfoldSelected1"), [=] { return anySelected() && selectActive(); }, [this] { UnfoldSelected(); });
  Bind(Action("DXF3DWire1"), designNotEmpty, [this] { ExportDXF(false); });
  Bind(Action("DXF3DFace1"), designNotEmpty, [this] { ExportDXF(true); });
  Bind(Action("ExportWireToCAD1"), designNotEmpty, [this] { ExportToApplication(false, true); });
  Bind(Action("ExportSolidToCAD1"), designNotEmpty, [this] { ExportToApplication(true, true); });
  Bind(Action("ExportWireToApplication1"), designNotEmpty, [this] { ExportToApplication(false, false); });
  Bind(Action("ExportSolidtoApplication1"), designNotEmpty, [this] { ExportToApplication(true, false); });
  Bind(Action("SelectAll1"), [window] { return window() != nullptr; },
       [window] { window()->ActiveDesign()->SelectAll(); });
  Bind(Action("UnselectAll1"), [window] { return window() != nullptr; },
       [window] { window()->ActiveDesign()->UnselectAll(); });
  for (const char* name : {"DeleteSelected1", "DeleteSelected2"})
    Bind(Action(name), anySelected, [this] { DeleteSelected(); });
  Bind(Action("Scale1"), designNotEmpty, [this] { ScaleDesign(); });
  // Measure is a tagged interactive command, enabled through the operation registry rather than by
  // a condition here.
  fOperations.Add(&zvPartTags::Measure, TzvDisplayMode::Enable, {Action("Measure1")});
  Bind(Action("ReportDesigntoTranscript1"), [window] { return window() != nullptr; }, [this] { ReportDesign(false); });
  Bind(Action("ReportSelectedtoTranscript1"), anySelected, [this] { ReportDesign(true); });

  struct ViewOp {
    const char* name;
    int index;
  };
  // v is captured by value, so each lambda keeps its own view index.
  for (ViewOp v : {ViewOp{"ISOView1", TzvViewManager::Isometric}, ViewOp{"XYView1", TzvViewManager::XY},
                   ViewOp{"XZView1", TzvViewManager::XZ}, ViewOp{"YZView1", TzvViewManager::YZ}})
    // Without a drawing panel (the "Solid" page in front) no view button shows ticked.
    Bind(Action(v.name), [panel, v] { return !panel() || !panel()->CADSystem().IsStandardView(v.index); },
         [panel, v] {
           if (TzvDesignPanel* p = panel()) p->CADSystem().SetStandardView(v.index);
         },
         TzvControlMode::Untick);
  // Zoom and pan are enabled whenever the page in front has a drawing panel.
  Bind(Action("ZoomExtents1"), hasPanel, onPanel(&TzvCADSystem::ZoomExtents));
  // Zoom Window is a tagged interactive command, like Measure.
  fOperations.Add(&zvPanelTags::ZoomWindow, TzvDisplayMode::Enable, {Action("ZoomWindow1")});
  Bind(Action("ZoomIn1"), hasPanel, onPanel(&TzvCADSystem::ZoomIn));
  Bind(Action("ZoomOut1"), hasPanel, onPanel(&TzvCADSystem::ZoomOut));
  // Enabled by the selection alone. The view is fitted to whatever the callback draws into the
  // stream, here only the selected parts of the active page's design.
  Bind(Action("ZoomSelected1"), anySelected, [window, panel] {
    TzvPanelDesign* design = window()->ActiveDesign();
    panel()->CADSystem().ZoomSelected([design](TzvCADStream& s) {
      for (Partyp* p : design->Selection()) p->Draw(s);
    });
  });
  Bind(Action("PanLeft1"), hasPanel, onPanel(&TzvCADSystem::PanLeft));
  Bind(Action("PanRight1"), hasPanel, onPanel(&TzvCADSystem::PanRight));
  Bind(Action("PanUp1"), hasPanel, onPanel(&TzvCADSystem::PanUp));
  Bind(Action("PanDown1"), hasPanel, onPanel(&TzvCADSystem::PanDown));

  // Tick mode shows the button checked while the option is on; ToggleDrawOption decides whether a
  // click may change it.
  Bind(Action("DrawMeshLinesToolButton"), [] { return Options().Draw3DMeshLines.Value(); },
       [this] { ToggleDrawOption(true); }, TzvControlMode::Tick);
  Bind(Action("DrawBorderToolButton"), [] { return Options().Draw3DMeshBorder.Value(); },
       [this] { ToggleDrawOption(false); }, TzvControlMode::Tick);
  // Node mode, face mode, the split and the flatten-progress animation run through the design
  // manager's interactive commands.
  fOperations.Add(&zvMeshTags::SelectNodeMode, TzvDisplayMode::Enable, {Action("SelectNodeModeToolButton")});
  fOperations.Add(&zvMeshTags::SelectFaceMode, TzvDisplayMode::Enable, {Action("SelectFaceModeToolButton")});
  fOperations.Add(&zvMeshTags::SplitSelected, TzvDisplayMode::Enable, {Action("SplitSelectedToolButton")});
  fOperations.Add(&zvMeshTags::DrawFlattenProgress, TzvDisplayMode::Enable, {Action("DrawFlattenProgressToolButton")});
  Bind(Action("RecombineToolButton"), anySelected, [this] { RecombineSelected(); });
  // Printing belongs to the layout and printing windows.
  Bind(Action("Print1"), never, [] {});

  // These only open windows or dialogs of the main window, so they have no enabling condition.
  Handle(Action("PrintSetup1"), [] { Main()->PrinterSetup(); });
  // The string names the options page class to show.
  Handle(Action("DXFOptions1"), [] { Main()->ShowOptions("TzvDXFOutputOptionsFrame"); });
  Handle(Action("ZoomOptions1"), [] { Main()->ShowOptions("TzvViewOptionsFrame"); });
  Handle(Action("Options1"), [] { Main()->ShowOptions(); });
  Handle(Action("SaveConfiguration1"), [] { Main()->SaveConfiguration(); });
  Handle(Action("ShowTranscript1"), [] { Main()->ShowTranscript(); });
  // The flatten settings live in the options window; a part's own flatten and draw settings
  // in the property editor.
  Handle(Action("FlattenOptions1"), [] { Main()->ShowOptions("TzvFlattenOptionsFrame"); });
  Handle(Action("Draw1"), [] { Main()->ShowOptions("TzvLinesOptionsFrame"); });
  Handle(Action("About1"), [] { Main()->About(); });
  // Contents and Index both call ShowHelp.
  for (const char* help : {"Contents1", "Index1"}) Handle(Action(help), [] { Main()->ShowHelp(); });
  Handle(Action("HomePage1"), [] { Main()->ShowManualPage("home.html"); });
  Handle(Action("WhatsNew1"), [] { Main()->ShowManualPage("whatsnew.html"); });
  // Test menu entries: +1 and -1 step the pattern counter. SingleNodeView passes 0, and only after
  // AskSingleNodeView agrees.
  Handle(Action("IncPattern1"), [this] { AddPatternCounter(1); });
  Handle(Action("DecPattern1"), [this] { AddPatternCounter(-1); });
  Handle(Action("IncPatternToolButton"), [this] { AddPatternCounter(1); });
  Handle(Action("DecPatternToolButton"), [this] { AddPatternCounter(-1); });
  Handle(Action("SingleNodeView1"), [this] {
    if (AskSingleNodeView()) AddPatternCounter(0);
  });
  // Runs the same report as Report Selected to Transcript.
  Handle(Action("ReportPerimeter1"), [this] { ReportDesign(true); });
  // The "Geometric Stepper" window, with no step source connected.
  Handle(Action("DebugUnfold1"), [this] {
    // Parented to the frame's top-level window and deleted when closed, so each click opens
    // another independent stepper.
    auto* stepper = new TzvStepperGUIForm(QWidget::window());
    stepper->setAttribute(Qt::WA_DeleteOnClose);
    stepper->show();
  });
}

// ---------------------------------------------------------------------------------------------
// Windows

TMDIDesignChild* TMeshToolBarFrame::CreateMeshWindow(std::unique_ptr<Assemblytyp> design) {
  auto* window = new TMDIDesignChild(Options().MultiPageChildren.Value());
  window->SetFrame(this);
  window->SetPopupMenu(fPopup);
  // Starts unnamed; the callers set a name once the design is shown.
  window->SetFileName({});
  window->SetDesign(std::move(design));
  // The panel's core reports to this frame's operation list, which is how the tagged commands
  // (node mode, face mode, zoom window) reach the window.
  window->Panel()->Core().SetFrame(&fOperations);
  window->SetKind(T(TzvTextKey::MESH_STR));
  // "Parametric Preselect": 1 asks to select part 0 (nothing), 2 selects every part.
  if (Options().ParametricPreselect.Value() == 2) window->MainDesign()->SelectAll();
  // The window is added to the main window last, after its design, frame and popup are set.
  if (Main()) Main()->AddDesignWindow(window);
  return window;
}

TMDIDesignChild* TMeshToolBarFrame::OpenProjectFile(const std::string& fileName, bool recovered) {
  TzvProject project;
  std::string error;
  // A failed load shows the loader's message and opens no window.
  if (!LoadProject(fileName, project, error)) {
    ShowError(error);
    return nullptr;
  }
  TMDIDesignChild* window = CreateMeshWindow(std::make_unique<Assemblytyp>());
  // A recovered project opens with an empty name instead of the recovered file's path.
  window->Work()->Open(project, recovered ? std::string() : fileName);
  // Captioned as an opened model; a project file names the window after itself instead.
  window->setWindowTitle(T(TzvTextKey::MESH_DESIGN_STR) + ": " + ToQString(window->FileName()));
  window->UpdateCaption();
  window->ShowDesign();
  // The layout windows of the project opened after it: the design comes to the front.
  if (Main()) Main()->ActivateDesignWindow(window);
  return window;
}

void TMeshToolBarFrame::OpenProjectDialog() {
  // The dialog starts in the last import folder and writes the chosen path back into the same
  // string.
  std::string name = Options().GlobalDir.Value();
  const std::vector<TzvFileFilter> filters = {{ZelText(TzvTextKey::PROJECT_FILES_STR), {"*.ovenna"}}};
  if (TzvPlatform::Dialogs().OpenFileName(ZelText(TzvTextKey::OPEN_PROJECT_STR), name, filters, name))
    OpenProjectFile(name);
}

TMDIDesignChild* TMeshToolBarFrame::OpenDesignFile(const std::string& fileName) {
  // Project files go to the project loader; anything else is tried as a mesh import.
  if (IsProjectFileName(fileName)) return OpenProjectFile(fileName);
  std::unique_ptr<Assemblytyp> design;
  bool imported = false;
  std::string reason;
  // A missing file skips the importer and falls through to the error box with no reason.
  if (std::filesystem::exists(fileName)) {
    TzvQtImportProgressFactory progress;
    TzvMeshDesignImporter importer(&progress);
    try {
      // Success needs both a true result and a design; otherwise the importer's own failure text
      // becomes the reason.
      imported = importer.ImportFile(fileName, design) && design;
      if (!imported) reason = importer.FailureText();
    } catch (const std::exception& e) {
      imported = false;
      reason = e.what();
    }
  }
  if (!imported) {
    // The box names the file; the readers' reasons follow when they gave any.
    std::string text = ZelText(TzvTextKey::FAILED_TO_IMPORT_MESH_STR) + "\n" + fileName;
    // The reason is left out when it is empty or equals the headline. The box reads the translated
    // "Failed to import mesh", then the file, then a different reader message if there is one.
    if (!reason.empty() && reason != ZelText(TzvTextKey::FAILED_TO_IMPORT_MESH_STR)) text += "\n\n" + reason;
    ShowError(text);
    return nullptr;
  }
  TMDIDesignChild* window = CreateMeshWindow(std::move(design));
  window->SetFileName(fileName);
  window->setWindowTitle(T(TzvTextKey::MESH_DESIGN_STR) + ": " + ToQString(fileName));
  window->ShowDesign();
  window->Work()->StartFreshAfterPaint();
  return window;
}

void TMeshToolBarFrame::OpenStartupFile(const std::string& fileName) { OpenDesignFile(fileName); }

bool TMeshToolBarFrame::OpenDroppedFile(const std::string& fileName) {
  // Tested on the lower-cased last extension, so "BOAT.STL" is accepted. Any other file is refused
  // with false and no message; true means a window opened.
  static const std::vector<std::string> known = {".stl", ".obj", ".3ds", ".dxf", kProjectExtension};
  if (std::find(known.begin(), known.end(), LowerExtension(fileName)) == known.end()) return false;
  return OpenDesignFile(fileName) != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Save

bool TMeshToolBarFrame::CanSave(const TMDICADChild& window) const {
  // Only designs already stored as .dxf are saved in place; the others are left to Save As.
  return !window.FileName().empty() && LowerExtension(window.FileName()) == ".dxf";
}

std::vector<TzvFileFilter> TMeshToolBarFrame::DesignFileFilter() const {
  std::vector<TzvFileFilter> filters = TDesignToolBarFrame::DesignFileFilter();
  filters.push_back({FromQString(UiText(zvUiTexts::DxfModelFiles)), {"*.dxf"}});
  return filters;
}

bool TMeshToolBarFrame::SaveDesignAs(TMDICADChild& window, const std::string& fileName, std::string& error) {
  auto* mesh = qobject_cast<TMDIDesignChild*>(&window);
  if (!mesh || !mesh->Design()) return false;
  // Writes 3D faces with the global FaceEdges setting; the window takes the new name only when
  // writing succeeded.
  if (!WriteMeshDxf(fileName, DesignMeshOutlines(*mesh->Design()), TzvMeshDxfKind::Faces,
                    Options().FaceEdges.Value(), error))
    return false;
  mesh->SetFileName(fileName);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Unfold

void TMeshToolBarFrame::UnfoldAll() {
  TMDIDesignChild* window = Window();
  if (!window || !window->Design()) return;
  // Unfold lines go to the transcript only while ReportToTranscript is on.
  TzvStream* transcript = Options().ReportToTranscript.Value() ? &TzvTranscript::Current() : nullptr;
  std::unique_ptr<LayoutAssemblytyp> layout = ::UnfoldDesign(*window->Design(), &window->MeshProgresser(), transcript);
  // A null layout opens nothing.
  if (layout) OpenPattern(*window, std::move(layout));
}

void TMeshToolBarFrame::UnfoldSelected() {
  TMDIDesignChild* window = Window();
  if (!window || !window->Design()) return;
  const std::vector<Partyp*> parts = window->Selection();
  TzvStream* transcript = Options().ReportToTranscript.Value() ? &TzvTranscript::Current() : nullptr;
  std::unique_ptr<LayoutAssemblytyp> layout = ::UnfoldParts(parts, &window->MeshProgresser(), transcript);
  if (layout) OpenPattern(*window, std::move(layout));
}

void TMeshToolBarFrame::OpenPattern(TMDIDesignChild& window, std::unique_ptr<LayoutAssemblytyp> layout) {
  TzvPatternChecks checks = CheckPatterns(*layout, Options().MeshStrainLimit.Value());
  // The seam check: both flat lengths of every seam in the transcript, uneven seams counted
  // with the other warnings.
  const std::vector<TzvPatternOutline> outlines = LayoutPatternOutlines(*layout, false);
  const std::vector<TzvSeamCheck> seams = CheckSeams(outlines, Options().MeshStrainLimit.Value());
  checks.UnevenSeams = int(std::count_if(seams.begin(), seams.end(), [](const TzvSeamCheck& s) { return s.Flagged; }));
  if (Options().ReportToTranscript.Value()) ReportSeamCheck(TzvTranscript::Current(), seams);
  std::vector<MeshPartyp*> sources;
  // Layout parts are numbered from 1. Only pattern parts that still know their mesh source are
  // kept; these are the parts the warning remedies unfold again.
  for (int i = 1; i <= layout->Count(); ++i)
    if (auto* pattern = dynamic_cast<MeshPatternPartyp*>(layout->Part(i)); pattern && pattern->Source())
      sources.push_back(pattern->Source());
  TzvDesignPanel* panel = nullptr;
  // Three places for the pattern, tried in order: a new page of the mesh window
  // (AdditionalCADPages on and the window paged), the pattern frame's layout window, or a plain
  // layout child.
  if (Options().AdditionalCADPages.Value() && window.PagedPanel()) {
    // The page is a full layout view: the layout frame's menus, tool bars and page grid serve
    // it while it is in front.
    TPatternToolBarFrame* frame = TPatternToolBarFrame::Instance();
    TzvPanelDesign* page = window.AddPatternPage(T(TzvTextKey::UNFOLD_STR), std::move(layout), frame);
    // With no pattern frame the page is still added, but no layout frame is attached to it.
    if (frame) frame->AttachLayout(*page);
    if (Main()) Main()->DesignChanged(&window);
    panel = page->Panel();
  } else if (TPatternToolBarFrame* frame = TPatternToolBarFrame::Instance()) {
    panel = frame->OpenLayoutDesign(std::move(layout), &window)->Panel();
  } else {
    auto* pattern = new TMDILayoutChild;
    // The pattern window's frame is the one registered for layouts, when there is one.
    for (const TzvToolbarInstance& r : ToolbarRegistry())
      if (r.instance && r.instance->Kind() == T(TzvTextKey::LAYOUT_STR)) pattern->SetFrame(r.instance);
    pattern->SetKind(T(TzvTextKey::LAYOUT_STR));
    pattern->SetDesign(std::move(layout));
    // The layout window's master is the mesh window it was unfolded from.
    pattern->SetMaster(&window);
    if (Main()) Main()->AddDesignWindow(pattern);
    panel = pattern->Panel();
  }
  // The warning appears only when a check failed and a panel was found to carry the bar.
  if (!checks.Clean() && panel) WarnAboutPatterns(window, *panel, checks, sources);
}

// The warning bar over the new pattern page, with the remedies that would change something:
// each unfolds the same parts again with the step switched on (or shows the strain map). The
// transcript with the unfold's lines comes forward.
void TMeshToolBarFrame::WarnAboutPatterns(TMDIDesignChild& window, TzvDesignPanel& panel, const TzvPatternChecks& checks,
                                          const std::vector<MeshPartyp*>& sources) {
  // The same text goes to the bar and to the transcript, which is then brought forward.
  const QString text = TzvUnfoldWarningBar::Text(checks);
  TzvTranscript& transcript = TzvTranscript::Current();
  transcript.WriteLine(FromQString(text));
  transcript.Show();
  using Step = bool TzvMESHOptionsData::*;
  // A part with its own settings unfolds with them, the others with the globals.
  auto anyOff = [&sources](Step step) {
    const TzvMESHOptionsData global = TzvMESHOptionsData::SnapshotOptions();
    return std::any_of(sources.begin(), sources.end(), [step, &global](MeshPartyp* s) {
      const TzvMESHOptionsData& own = s->Patterns().Options;
      return !((own.LocalOptions == 1 ? own : global).*step);
    });
  };
  // Guarded pointer: if the mesh window closes before a remedy is clicked, the remedy does
  // nothing.
  QPointer<TMDIDesignChild> target(&window);
  auto unfoldWith = [this, target, sources](Step step, TzvBooleanGlobalVariable& global) {
    // global is held by reference; it names a setting of the Options() singleton, which outlives
    // the bar.
    return [this, target, sources, step, &global] {
      if (!target || !target->Design()) return;
      std::vector<Partyp*> parts;
      for (MeshPartyp* source : sources) {
        // An index of 0 or less means the part is no longer in the design, so it is skipped.
        if (target->Design()->IndexOf(source) <= 0) continue;  // removed since
        TzvMESHOptionsData& own = source->Patterns().Options;
        // A part with its own settings gets the step switched on for itself only. Otherwise the
        // global option is switched on, which affects every part using the globals.
        if (own.LocalOptions == 1) own.*step = true;
        else global.SetValue(true);
        parts.push_back(source);
      }
      TzvStream* report = Options().ReportToTranscript.Value() ? &TzvTranscript::Current() : nullptr;
      // The new unfold goes back through OpenPattern, so it gets its own checks and possibly
      // another warning bar.
      if (auto layout = ::UnfoldParts(parts, &target->MeshProgresser(), report)) OpenPattern(*target, std::move(layout));
      if (Main()) Main()->DesignChanged(target);
    };
  };
  std::vector<TzvUnfoldWarningBar::Remedy> remedies;
  // Relaxing pulls faces back the right way up and toward their true shape (less strain).
  if (!checks.Clean() && anyOff(&TzvMESHOptionsData::Relaxation))
    remedies.push_back({UiText(zvUnfoldTexts::Relax), unfoldWith(&TzvMESHOptionsData::Relaxation, Options().MeshRelaxation)});
  if (checks.NotDisc > 0 && anyOff(&TzvMESHOptionsData::AutoCut))
    remedies.push_back({UiText(zvUnfoldTexts::AutoCut), unfoldWith(&TzvMESHOptionsData::AutoCut, Options().MeshAutoCut)});
  // Offered only while the strain map is off; the remedy just triggers the StrainMap1 action.
  if (!Options().DrawMeshStrainMap.Value())
    remedies.push_back({UiText(zvUnfoldTexts::ShowStrainMap), [this] {
                          Action("StrainMap1")->trigger();
                        }});
  // No pointer is kept; the bar is created on the panel and left to it.
  new TzvUnfoldWarningBar(&panel, text, std::move(remedies));
}

// ---------------------------------------------------------------------------------------------
// Other commands

void TMeshToolBarFrame::ExportDXF(bool faces) {
  TMDIDesignChild* window = Window();
  if (!window || !window->Design()) return;
  std::string name = ChangeToDesignExtension(window->FileName());
  if (!TzvPlatform::Dialogs().SaveFileName(DialogTitle(faces ? "DXF3DFace1" : "DXF3DWire1"), name, DxfFilter(), name)) return;
  // A name typed without an extension gets ".dxf"; a name with any extension keeps it, e.g.
  // "part.txt" stays as is.
  if (LowerExtension(name).empty()) name += ".dxf";
  // An existing file is overwritten only after a Yes; any other answer cancels without writing.
  if (std::filesystem::exists(name) &&
      TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, "",
                                     SubstituteText(ZelText(TzvTextKey::FILE_ALREADY_EXISTS_STR), {name}),
                                     TzvMessageButtons::YesNo) != TzvAnswer::Yes)
    return;
  std::string error;
  // faces chooses between 3D faces and wire lines; a write error is shown and nothing else
  // happens.
  if (!WriteMeshDxf(name, DesignMeshOutlines(*window->Design()), faces ? TzvMeshDxfKind::Faces : TzvMeshDxfKind::Wire,
                    Options().FaceEdges.Value(), error))
    ShowError(error);
}

void TMeshToolBarFrame::ExportToApplication(bool faces, bool cad) {
  TMDIDesignChild* window = Window();
  if (!window || !window->Design()) return;
  // A fixed name in the temporary folder, so each export overwrites the previous one.
  const std::string name = (TemporaryFolder() / "_TBtoCAD_TEMP.dxf").string();
  std::string error;
  if (!WriteMeshDxf(name, DesignMeshOutlines(*window->Design()), faces ? TzvMeshDxfKind::Faces : TzvMeshDxfKind::Wire,
                    Options().FaceEdges.Value(), error)) {
    ShowError(error);
    return;
  }
  const std::string program = Options().SelectedCADApplication.Value();
  // Only the CAD variants use the selected CAD program, and only when one is set; otherwise the
  // program registered for the file opens it. E.g. "Export Wire to Application" always uses the
  // registered program.
  const bool started = cad && !program.empty() ? TzvPlatform::Desktop().StartProgram(program, {name})
                                               : TzvPlatform::Desktop().OpenWithRegisteredProgram(name);
  // The message names the temporary file that could not be opened.
  if (!started)
    ShowError(SubstituteText(ZelText(TzvTextKey::NO_DEFAULT_PROGRAM_ASSIGNED_TO_STR), {name}));
}

void TMeshToolBarFrame::ReportDesign(bool selectedOnly) {
  TMDIDesignChild* window = Window();
  if (!window || !window->Design()) return;
  TzvTranscript& transcript = TzvTranscript::Current();
  // Cleared first, so the transcript shows only this report.
  transcript.Clear();
  if (selectedOnly) {
    for (Partyp* part : window->Selection()) part->Report(transcript);
  } else {
    window->Design()->Report(transcript);
  }
  transcript.Show();
}

void TMeshToolBarFrame::ScaleDesign() {
  TMDIDesignChild* window = Window();
  if (!window || !window->Design()) return;
  // The default text "1", accepted unchanged, scales by one.
  std::string text = "1";
  if (!TzvPlatform::Dialogs().InputText(ZelText(TzvTextKey::SCALE_DESIGN_STR), ZelText(TzvTextKey::SCALE_FACTOR_STR),
                                        text))
    return;
  double factor = 0.0;
  // The whole text must parse and the factor must be positive; !(factor > 0.0) also refuses NaN.
  // E.g. "2.5" passes, while "2,5" (text left over), "0", "-1" and "2x" are refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), factor);
  if (ec != std::errc() || end != text.data() + text.size() || !(factor > 0.0)) {
    ShowError(ZelText(TzvTextKey::SCALE_FACTOR_STR) + ": " + text);
    return;
  }
  TmvTransform scale;
  // Uniform scale: only the three diagonal entries are set, and the rest keeps the values
  // TmvTransform is constructed with.
  scale(0, 0) = scale(1, 1) = scale(2, 2) = factor;
  window->Design()->Transform(scale);
  // The change notice comes before ShowDesign refreshes the window.
  window->Design()->NotifyChanged();
  window->ShowDesign();
}

void TMeshToolBarFrame::DeleteSelected() {
  TMDIDesignChild* window = Window();
  if (!window) return;
  TzvPanelDesign* design = window->ActiveDesign();
  // Works on the design of the active page, which may be a pattern page. Each part is looked up
  // again by IndexOf on every pass, and parts not found (index 0 or less) are skipped.
  const std::vector<Partyp*> parts = design->Selection();
  for (Partyp* part : parts)
    if (const int index = design->Design()->IndexOf(part); index > 0) design->Design()->DeletePart(index);
  // One change notice after all deletions, sent even when nothing was selected.
  design->Design()->NotifyChanged();
}

void TMeshToolBarFrame::RecombineSelected() {
  TMDIDesignChild* window = Window();
  if (!window || !window->Design()) return;
  const std::vector<Partyp*> parts = window->Selection();
  Assemblytyp& design = *window->Design();
  for (Partyp* part : parts) {
    auto* mesh = dynamic_cast<MeshPartyp*>(part);
    if (!mesh) continue;
    // Each mesh part gets its own splitter with a fresh progress window. Non-mesh parts, a missing
    // splitter or a failed Execute leave the part unchanged.
    auto splitter = mesh->Patterns().CreateRecombineSplitter(std::make_unique<TzvFaceModelFormProgresser>());
    if (!splitter || !splitter->Execute()) continue;
    std::vector<std::unique_ptr<TzvFACModel>> pieces = splitter->ClearResults();
    // With no pieces, the part stays and only its nodes are cleared through ClearNodes.
    if (pieces.empty()) {
      mesh->Patterns().ClearNodes();
      continue;
    }
    // The pieces are added before the mesh is deleted, and the mesh's index is looked up after the
    // additions.
    for (auto& piece : pieces) design.AddPartNotify(std::make_unique<MeshPartyp>(std::move(piece)));
    design.DeletePart(design.IndexOf(mesh));
  }
  // One notice whenever something was selected, even if no part changed.
  if (!parts.empty()) design.NotifyChanged();
}

void TMeshToolBarFrame::ToggleDrawOption(bool lines) {
  TzvBooleanGlobalVariable& mine = lines ? Options().Draw3DMeshLines : Options().Draw3DMeshBorder;
  TzvBooleanGlobalVariable& other = lines ? Options().Draw3DMeshBorder : Options().Draw3DMeshLines;
  // The last visible layer stays on.
  if (!other.Value() && mine.Value()) return;
  // E.g. lines on and border off: clicking lines does nothing, but with border on, lines turns
  // off. Turning a layer on is never blocked.
  mine.SetValue(!mine.Value());
  // Only the active window's design is notified.
  if (TMDIDesignChild* window = Window(); window && window->Design()) window->Design()->NotifyChanged();
}

void TMeshToolBarFrame::AddPatternCounter(int step) {
  AddPatternSteps(step);
  // Only the active panel is repainted after the step.
  if (TMDIDesignChild* window = Window()) window->ActivePanel()->update();
}
