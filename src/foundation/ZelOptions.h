#pragma once
// The system's settings in registration order (the order of "Config.dat"), and the options
// pages: the class-level list of registered options frames and the contract every frame
// keeps (copy variables into its controls, and back). The frames themselves are windows and
// are built by the desktop program.
//
// Reading a setting:
//   TzvOptionVariables::Instance().MeshPasses.Value()                  // typed member
//   TzvGlobalVariableManager::Global()
//       .FindAs<TzvIntegerGlobalVariable>("Mesh Passes")->Value()       // by key

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ZelGlobals.h"
#include "foundation/ZelUnit.h"

// Every setting of the system, created (and so registered) in declaration order. The one
// instance registers with the global manager and installs "Save Configuration" as its save
// rule; tests create their own over a private manager and unit system.
class TzvOptionVariables {
 public:
  // Throws EzvUnitsException when the unit system lacks the start-up units.
  TzvOptionVariables(TzvGlobalVariableManager& globals, TzvUnitSystem& unitSystem);
  TzvOptionVariables(const TzvOptionVariables&) = delete;
  TzvOptionVariables& operator=(const TzvOptionVariables&) = delete;

  // Created on first use over the global manager and unit system.
  static TzvOptionVariables& Instance();

  // The "Save Configuration" menu command: saves at once and returns the information message
  // to show ("The current configuration has been saved." followed, while the option "Save
  // Configuration" is on, by the note that options are saved on exit).
  std::string SaveNow();

 private:
  // Declared first: every variable below registers with it.
  TzvGlobalVariableManager* manager_;

 public:
  // Angle and length measurements with their display and storage units.
  const TzvStartupUnits units;

  TzvBooleanGlobalVariable SaveConfiguration{"Save Configuration", true, manager_};
  TzvIntegerGlobalVariable ReportDecimals{"Report Decimals", 2, manager_};
  TzvIntegerGlobalVariable ReportIndent{"Report Indent", 4, manager_};
  TzvBooleanGlobalVariable Customize2DPoint{"Customize 2D Point", false, manager_};
  TzvStringGlobalVariable Point2DFormat{"Point2D Format", "<X>, <Y>", manager_};
  TzvBooleanGlobalVariable Customize3DPoint{"Customize 3D Point", false, manager_};
  TzvStringGlobalVariable Point3DFormat{"Point3D Format", "<X>, <Y>, <Z>", manager_};
  TzvBooleanGlobalVariable ReportToTranscript{"Report To Transcript", true, manager_};
  TzvIntegerGlobalVariable MDITranscript{"MDI Transcript", 1, manager_};
  TzvIntegerGlobalVariable ParameterEditorVisibility{"Parameter Editor Visibility", 1, manager_};
  TzvBooleanGlobalVariable ShowAsNative{"Show As Native", false, manager_};
  TzvStringGlobalVariable LanguageName{"Language Name", "", manager_};
  TzvBooleanGlobalVariable NoLanguage{"No Language", false, manager_};
  TzvIntegerGlobalVariable DisplayDecimals{"Display Decimals", 2, manager_};
  TzvUnitGlobalVariable GlobalLengthUnit{"Global_Length_Unit", *units.length, units.millimetre, manager_};
  TzvDirectoryGlobalVariable GlobalDir{"GLOBAL_DIR", "", manager_};
  TzvBooleanGlobalVariable DontShowStartupDialog{"Dont Show Startup Dialog", false, manager_};
  TzvBooleanGlobalVariable UpdateOnStart{"Update on Start", false, manager_};
  TzvBooleanGlobalVariable CheckForUpdatesSilently{"Check for Updates Silently", false, manager_};
  TzvBooleanGlobalVariable WelcomeOnStart{"Welcome On Start", true, manager_};
  TzvFloatGlobalVariable ZoomDefaultFactor{"Zoom Default Factor", 1.5, manager_};
  TzvFloatGlobalVariable ZoomWheelFactor{"Zoom Wheel Factor", 1.3, manager_};
  TzvFloatGlobalVariable ZoomWheelAcceleration{"Zoom Wheel Acceleration", 4.0, manager_};
  TzvFloatGlobalVariable ZoomMarginFactor{"Zoom Margin Factor", 1.3, manager_};
  TzvFloatGlobalVariable PanDefaultFactor{"Pan Default Factor", 0.1, manager_};
  TzvFloatGlobalVariable ArcBallFactor{"Arc Ball Factor", 1.5, manager_};
  TzvIntegerGlobalVariable CircleSegments{"Circle Segments", 36, manager_};
  TzvIntegerGlobalVariable ViewSolidAccuracy{"View Solid Accuracy", 1, manager_};
  TzvIntegerGlobalVariable OutputSolidAccuracy{"Output Solid Accuracy", 1, manager_};
  TzvFloatGlobalVariable SelectionTolerance{"Selection_Tolerance", 10.0, manager_};
  TzvFloatGlobalVariable ArrowViewFactor{"Arrow View Factor", 0.02, manager_};
  TzvFloatGlobalVariable ArrowScreenFactor{"Arrow Screen Factor", 0.02, manager_};
  TzvBooleanGlobalVariable NodeMagnetsEnabled{"Node Magnets Enabled", true, manager_};
  TzvIntegerGlobalVariable NodeMagnetStickingProximity{"Node Magnet Sticking Proximity", 10, manager_};
  TzvBooleanGlobalVariable DrawCenterLines{"Draw Center Lines", false, manager_};
  TzvBooleanGlobalVariable DrawNodes{"Draw Nodes", true, manager_};
  TzvBooleanGlobalVariable ShowViewIcon{"Show_View_Icon", true, manager_};
  TzvColorGlobalVariable XYZIcon3D{"3D XYZ Icon", 16777215, manager_};
  TzvFloatGlobalVariable IconViewFactor{"Icon View Factor", 0.25, manager_};
  TzvFloatGlobalVariable IconScreenFactor{"Icon Screen Factor", 0.1, manager_};
  TzvBooleanGlobalVariable EditorZoomExtents{"Editor Zoom Extents", false, manager_};
  TzvBooleanGlobalVariable EditorUpdate{"Editor Update", false, manager_};
  TzvIntegerGlobalVariable EditorUpdateTimeLimit{"Editor Update Time Limit", 3000, manager_};
  TzvIntegerGlobalVariable DefaultActivityMouseButton{"Default Activity Mouse Button", 0, manager_};
  TzvIntegerGlobalVariable GlobalSpinAxis{"Global Spin Axis", 2, manager_};
  TzvVectorGlobalVariable GlobalSpinVector{"Global Spin Vector", ZAxis(), manager_};
  TzvStringGlobalVariable SelectedCADApplication{"Selected CAD Application", "", manager_};
  TzvStringGlobalVariable SelectedCADApplicationMacro{"Selected CAD Application Macro", "", manager_};
  TzvBooleanGlobalVariable ProcessDesignOnChildWindow{"ProcessDesignOnChildWindow", true, manager_};
  TzvBooleanGlobalVariable ProcessDesignOnBrowser{"ProcessDesignOnBrowser", false, manager_};
  TzvColorGlobalVariable OpenGLSolidColor{"OPENGL_SOLID_COLOR", 65535, manager_};
  TzvColorGlobalVariable OpenGLSolidBackgroundColor{"OPENGL_SOLID_BACKGROUND_COLOR", 0, manager_};
  TzvBooleanGlobalVariable DisplaySolids{"Display Solids", true, manager_};
  TzvIntegerGlobalVariable DesignViewDefault{"Design View Default", 0, manager_};  // the isometric view
  TzvIntegerGlobalVariable ParametricViewDefault{"Parametric View Default", 0, manager_};  // the isometric view
  TzvBooleanGlobalVariable AdditionalCADPages{"Additional CAD Pages", true, manager_};
  TzvIntegerGlobalVariable ParametricPreselect{"Parametric Preselect", 1, manager_};
  TzvBooleanGlobalVariable MultiPageChildren{"Multi Page Children", true, manager_};
  TzvBooleanGlobalVariable RegenerateUpdate{"Regenerate Upate", false, manager_};
  TzvBooleanGlobalVariable ShowSeams{"Show Seams", true, manager_};
  TzvFloatGlobalVariable GlobalNetAngle{"Global Net Angle", DegToRad(5.0), manager_};
  TzvBooleanGlobalVariable UseGlobalNetAngle{"Use Global Net Angle", true, manager_};
  TzvBooleanGlobalVariable DXFBlocks{"DXF_BLOCKS", false, manager_};
  TzvBooleanGlobalVariable DXFPolylines{"DXF_POLYLINES", true, manager_};
  TzvBooleanGlobalVariable FaceEdges{"FACE_EDGES", true, manager_};
  TzvBooleanGlobalVariable PrintPagesShowNumbers{"Print Pages Show Numbers", true, manager_};
  TzvBooleanGlobalVariable PrintPagesShowPages{"Print Pages Show Pages", true, manager_};
  TzvIntegerGlobalVariable PrintPagesMaxShowPages{"Print Pages Max Show Pages", 30, manager_};
  // The strip, in millimetres, each printed page repeats of its neighbours so that the sheets
  // can be trimmed, overlaid and taped together.
  TzvFloatGlobalVariable PageOverlap{"Page Overlap", 10.0, manager_};
  TzvBooleanGlobalVariable ImportModelCombine{"ImportModelCombine", false, manager_};
  TzvBooleanGlobalVariable UseFaceModelTolerance{"UseFaceModelTolerance", false, manager_};
  TzvFloatGlobalVariable FaceModelTolerance{"FaceModelTolerance", 1e-9, manager_};
  TzvBooleanGlobalVariable RobotIncludeRetraction{"RobotIncludeRetraction", true, manager_};
  TzvBooleanGlobalVariable RobotStartRetracted{"RobotStartRetracted", false, manager_};
  TzvIntegerGlobalVariable MeshNodeIterations{"Mesh Node Iterations", 10, manager_};
  TzvFloatGlobalVariable MeshDampingFactor{"Mesh Damping Factor", 0.1, manager_};
  TzvFloatGlobalVariable MeshThickness{"Mesh Thickness", 0.0, manager_};
  TzvBooleanGlobalVariable MeshCurvature{"Mesh Curvature", false, manager_};
  TzvIntegerGlobalVariable MeshPasses{"Mesh Passes", 1, manager_};
  TzvIntegerGlobalVariable MeshUnfoldType{"Mesh Unfold Type", 1, manager_};
  TzvIntegerGlobalVariable MeshStrainValue{"Mesh Strain Value", 0, manager_};
  TzvFloatGlobalVariable MeshStrainMagnify{"Mesh Strain Magnify", 10.0, manager_};
  TzvBooleanGlobalVariable DrawMeshLines{"Draw Mesh Lines", true, manager_};
  TzvBooleanGlobalVariable DrawMeshBorder{"Draw Mesh Border", true, manager_};
  TzvBooleanGlobalVariable DrawMeshIdeals{"Draw Mesh Ideals", false, manager_};
  TzvBooleanGlobalVariable DrawMeshPeaks{"Draw Mesh Peaks", false, manager_};
  TzvBooleanGlobalVariable DrawMeshStrain{"Draw Mesh Strain", false, manager_};
  TzvBooleanGlobalVariable DrawMeshPattern{"Draw Mesh Pattern", true, manager_};
  TzvBooleanGlobalVariable ReportPerimeters{"Report Perimeters", true, manager_};
  TzvBooleanGlobalVariable Draw3DMeshLines{"Draw 3D Mesh Lines", true, manager_};
  TzvBooleanGlobalVariable Draw3DMeshBorder{"Draw 3D Mesh Border", true, manager_};
  TzvBooleanGlobalVariable Draw3DMeshPattern{"Draw 3D Mesh Pattern", true, manager_};
  // On by default: the grown pattern is relaxed, and a part that cannot lie flat is cut open
  // first, so that a first unfold gives a pattern that can be cut.
  TzvBooleanGlobalVariable MeshRelaxation{"Mesh Relaxation", true, manager_};
  TzvBooleanGlobalVariable MeshAutoCut{"Mesh Auto Cut", true, manager_};
  // Allowed strain (a fraction: 0.02 is 2 %); the strain map marks faces beyond it.
  TzvFloatGlobalVariable MeshStrainLimit{"Mesh Strain Limit", 0.02, manager_};
  TzvBooleanGlobalVariable DrawMeshStrainMap{"Draw Mesh Strain Map", false, manager_};
  // Cut every mesh part into pieces, each relaxed and within "Mesh Strain Limit".
  TzvBooleanGlobalVariable MeshAutoPieces{"Mesh Auto Pieces", false, manager_};
  // Nesting the layout's patterns: the material (width across, height along; height 0 is a
  // roll), the gap kept between pieces and from the edges, the turns allowed (0 free in 5
  // degree steps, 1 quarter turns, 2 grain only: 0 and 180 degrees) and the search time.
  TzvFloatGlobalVariable SheetWidth{"Sheet Width", 1500.0, manager_};
  TzvFloatGlobalVariable SheetHeight{"Sheet Height", 0.0, manager_};
  TzvFloatGlobalVariable NestSpacing{"Nest Spacing", 5.0, manager_};
  TzvIntegerGlobalVariable NestRotation{"Nest Rotation", 1, manager_};
  TzvFloatGlobalVariable NestSeconds{"Nest Seconds", 10.0, manager_};
  // Pattern finishing for production; lengths in millimetres, 0 leaves the item out.
  TzvFloatGlobalVariable SeamAllowance{"Seam Allowance", 0.0, manager_};
  TzvIntegerGlobalVariable SeamCorners{"Seam Corners", 0, manager_};  // 0 mitred, 1 round
  TzvIntegerGlobalVariable NotchStyle{"Notch Style", 0, manager_};    // 0 none, 1 slit, 2 V
  TzvFloatGlobalVariable NotchSpacing{"Notch Spacing", 50.0, manager_};  // 0: at the seam ends only
  TzvBooleanGlobalVariable DoubleNotches{"Double Notches", true, manager_};  // a seam's second side
  TzvBooleanGlobalVariable PatternLabels{"Pattern Labels", false, manager_};
  TzvBooleanGlobalVariable GrainLine{"Grain Line", false, manager_};
  TzvFloatGlobalVariable GlueTabs{"Glue Tabs", 0.0, manager_};  // the flap's width
  TzvFloatGlobalVariable KerfWidth{"Kerf Width", 0.0, manager_};
  // What the undo history of one design window may hold, in megabytes (its oldest changes go
  // first), and how often the open work is saved for recovery after a crash (0: never).
  TzvIntegerGlobalVariable UndoMemory{"Undo Memory", 256, manager_};
  TzvIntegerGlobalVariable AutosaveMinutes{"Autosave Minutes", 3, manager_};
};

class TzvOptionsFrame;

// A registered frame class: its name and how to create one.
struct TzvOptionsFrameClass {
  std::string name;
  std::function<std::unique_ptr<TzvOptionsFrame>()> create;
};

// One page of the options dialog. `LoadControls` fills the page's controls from the
// variables; `StoreControls` writes the controls back to the variables (the dialog wraps all
// pages' `StoreControls` in one update bracket, so one OK saves at most once).
class TzvOptionsFrame {
 public:
  virtual ~TzvOptionsFrame() = default;
  // The tab caption (a translatable text); the base caption is "Undefined".
  virtual std::string Caption() const;
  virtual int HelpContext() const { return 0; }
  virtual void LoadControls() = 0;
  virtual void StoreControls() = 0;

  // The class-level list of frame classes, in registration order (the order of the tabs).
  // Registering a name again replaces its entry in place.
  static void RegisterFrame(TzvOptionsFrameClass frameClass);
  static int FrameCount();
  static const TzvOptionsFrameClass& FrameClass(int index);
  static int IndexOfFrame(std::string_view name);
  // Drops every registration (tests).
  static void ClearFrames();

  // The frame classes of the system, in the order of their tabs, with the text key and
  // default text of each caption. A standard class takes its place in this order whenever it
  // registers; other classes follow in registration order.
  struct StandardFrame {
    const char* name;
    const char* captionKey;
    const char* caption;
  };
  static const std::vector<StandardFrame>& StandardFrames();
};
