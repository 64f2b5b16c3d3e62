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
  TzvGlobalVariableManager* manager;

 public:
  // Angle and length measurements with their display and storage units.
  const TzvStartupUnits units;

  TzvBooleanGlobalVariable SaveConfiguration{"Save Configuration", true, manager};
  TzvIntegerGlobalVariable ReportDecimals{"Report Decimals", 2, manager};
  TzvIntegerGlobalVariable ReportIndent{"Report Indent", 4, manager};
  TzvBooleanGlobalVariable Customize2DPoint{"Customize 2D Point", false, manager};
  TzvStringGlobalVariable Point2DFormat{"Point2D Format", "<X>, <Y>", manager};
  TzvBooleanGlobalVariable Customize3DPoint{"Customize 3D Point", false, manager};
  TzvStringGlobalVariable Point3DFormat{"Point3D Format", "<X>, <Y>, <Z>", manager};
  TzvBooleanGlobalVariable ReportToTranscript{"Report To Transcript", true, manager};
  TzvIntegerGlobalVariable MDITranscript{"MDI Transcript", 1, manager};
  TzvIntegerGlobalVariable ParameterEditorVisibility{"Parameter Editor Visibility", 1, manager};
  TzvBooleanGlobalVariable ShowAsNative{"Show As Native", false, manager};
  TzvStringGlobalVariable LanguageName{"Language Name", "", manager};
  TzvBooleanGlobalVariable NoLanguage{"No Language", false, manager};
  TzvIntegerGlobalVariable DisplayDecimals{"Display Decimals", 2, manager};
  TzvUnitGlobalVariable GlobalLengthUnit{"Global_Length_Unit", *units.length, units.millimetre, manager};
  TzvDirectoryGlobalVariable GlobalDir{"GLOBAL_DIR", "", manager};
  TzvBooleanGlobalVariable DontShowStartupDialog{"Dont Show Startup Dialog", false, manager};
  TzvBooleanGlobalVariable UpdateOnStart{"Update on Start", false, manager};
  TzvBooleanGlobalVariable CheckForUpdatesSilently{"Check for Updates Silently", false, manager};
  TzvBooleanGlobalVariable WelcomeOnStart{"Welcome On Start", true, manager};
  TzvFloatGlobalVariable ZoomDefaultFactor{"Zoom Default Factor", 1.5, manager};
  TzvFloatGlobalVariable ZoomWheelFactor{"Zoom Wheel Factor", 1.3, manager};
  TzvFloatGlobalVariable ZoomWheelAcceleration{"Zoom Wheel Acceleration", 4.0, manager};
  TzvFloatGlobalVariable ZoomMarginFactor{"Zoom Margin Factor", 1.3, manager};
  TzvFloatGlobalVariable PanDefaultFactor{"Pan Default Factor", 0.1, manager};
  TzvFloatGlobalVariable ArcBallFactor{"Arc Ball Factor", 1.5, manager};
  TzvIntegerGlobalVariable CircleSegments{"Circle Segments", 36, manager};
  TzvIntegerGlobalVariable ViewSolidAccuracy{"View Solid Accuracy", 1, manager};
  TzvIntegerGlobalVariable OutputSolidAccuracy{"Output Solid Accuracy", 1, manager};
  TzvFloatGlobalVariable SelectionTolerance{"Selection_Tolerance", 10.0, manager};
  TzvFloatGlobalVariable ArrowViewFactor{"Arrow View Factor", 0.02, manager};
  TzvFloatGlobalVariable ArrowScreenFactor{"Arrow Screen Factor", 0.02, manager};
  TzvBooleanGlobalVariable NodeMagnetsEnabled{"Node Magnets Enabled", true, manager};
  TzvIntegerGlobalVariable NodeMagnetStickingProximity{"Node Magnet Sticking Proximity", 10, manager};
  TzvBooleanGlobalVariable DrawCenterLines{"Draw Center Lines", false, manager};
  TzvBooleanGlobalVariable DrawNodes{"Draw Nodes", true, manager};
  TzvBooleanGlobalVariable ShowViewIcon{"Show_View_Icon", true, manager};
  TzvColorGlobalVariable XYZIcon3D{"3D XYZ Icon", 16777215, manager};
  TzvFloatGlobalVariable IconViewFactor{"Icon View Factor", 0.25, manager};
  TzvFloatGlobalVariable IconScreenFactor{"Icon Screen Factor", 0.1, manager};
  TzvBooleanGlobalVariable EditorZoomExtents{"Editor Zoom Extents", false, manager};
  TzvBooleanGlobalVariable EditorUpdate{"Editor Update", false, manager};
  TzvIntegerGlobalVariable EditorUpdateTimeLimit{"Editor Update Time Limit", 3000, manager};
  TzvIntegerGlobalVariable DefaultActivityMouseButton{"Default Activity Mouse Button", 0, manager};
  TzvIntegerGlobalVariable GlobalSpinAxis{"Global Spin Axis", 2, manager};
  TzvVectorGlobalVariable GlobalSpinVector{"Global Spin Vector", ZAxis(), manager};
  TzvStringGlobalVariable SelectedCADApplication{"Selected CAD Application", "", manager};
  TzvStringGlobalVariable SelectedCADApplicationMacro{"Selected CAD Application Macro", "", manager};
  TzvBooleanGlobalVariable ProcessDesignOnChildWindow{"ProcessDesignOnChildWindow", true, manager};
  TzvBooleanGlobalVariable ProcessDesignOnBrowser{"ProcessDesignOnBrowser", false, manager};
  TzvColorGlobalVariable OpenGLSolidColor{"OPENGL_SOLID_COLOR", 65535, manager};
  TzvColorGlobalVariable OpenGLSolidBackgroundColor{"OPENGL_SOLID_BACKGROUND_COLOR", 0, manager};
  TzvBooleanGlobalVariable DisplaySolids{"Display Solids", true, manager};
  TzvIntegerGlobalVariable DesignViewDefault{"Design View Default", 0, manager};  // the isometric view
  TzvIntegerGlobalVariable ParametricViewDefault{"Parametric View Default", 0, manager};  // the isometric view
  TzvBooleanGlobalVariable AdditionalCADPages{"Additional CAD Pages", true, manager};
  TzvIntegerGlobalVariable ParametricPreselect{"Parametric Preselect", 1, manager};
  TzvBooleanGlobalVariable MultiPageChildren{"Multi Page Children", true, manager};
  TzvBooleanGlobalVariable RegenerateUpdate{"Regenerate Upate", false, manager};
  TzvBooleanGlobalVariable ShowSeams{"Show Seams", true, manager};
  TzvFloatGlobalVariable GlobalNetAngle{"Global Net Angle", DegToRad(5.0), manager};
  TzvBooleanGlobalVariable UseGlobalNetAngle{"Use Global Net Angle", true, manager};
  TzvBooleanGlobalVariable DXFBlocks{"DXF_BLOCKS", false, manager};
  TzvBooleanGlobalVariable DXFPolylines{"DXF_POLYLINES", true, manager};
  TzvBooleanGlobalVariable FaceEdges{"FACE_EDGES", true, manager};
  TzvBooleanGlobalVariable PrintPagesShowNumbers{"Print Pages Show Numbers", true, manager};
  TzvBooleanGlobalVariable PrintPagesShowPages{"Print Pages Show Pages", true, manager};
  TzvIntegerGlobalVariable PrintPagesMaxShowPages{"Print Pages Max Show Pages", 30, manager};
  TzvBooleanGlobalVariable ImportModelCombine{"ImportModelCombine", false, manager};
  TzvBooleanGlobalVariable UseFaceModelTolerance{"UseFaceModelTolerance", false, manager};
  TzvFloatGlobalVariable FaceModelTolerance{"FaceModelTolerance", 1e-9, manager};
  TzvBooleanGlobalVariable RobotIncludeRetraction{"RobotIncludeRetraction", true, manager};
  TzvBooleanGlobalVariable RobotStartRetracted{"RobotStartRetracted", false, manager};
  TzvIntegerGlobalVariable MeshNodeIterations{"Mesh Node Iterations", 10, manager};
  TzvFloatGlobalVariable MeshDampingFactor{"Mesh Damping Factor", 0.1, manager};
  TzvFloatGlobalVariable MeshThickness{"Mesh Thickness", 0.0, manager};
  TzvBooleanGlobalVariable MeshCurvature{"Mesh Curvature", false, manager};
  TzvIntegerGlobalVariable MeshPasses{"Mesh Passes", 1, manager};
  TzvIntegerGlobalVariable MeshUnfoldType{"Mesh Unfold Type", 1, manager};
  TzvIntegerGlobalVariable MeshStrainValue{"Mesh Strain Value", 0, manager};
  TzvFloatGlobalVariable MeshStrainMagnify{"Mesh Strain Magnify", 10.0, manager};
  TzvBooleanGlobalVariable DrawMeshLines{"Draw Mesh Lines", true, manager};
  TzvBooleanGlobalVariable DrawMeshBorder{"Draw Mesh Border", true, manager};
  TzvBooleanGlobalVariable DrawMeshIdeals{"Draw Mesh Ideals", false, manager};
  TzvBooleanGlobalVariable DrawMeshPeaks{"Draw Mesh Peaks", false, manager};
  TzvBooleanGlobalVariable DrawMeshStrain{"Draw Mesh Strain", false, manager};
  TzvBooleanGlobalVariable DrawMeshPattern{"Draw Mesh Pattern", true, manager};
  TzvBooleanGlobalVariable ReportPerimeters{"Report Perimeters", true, manager};
  TzvBooleanGlobalVariable Draw3DMeshLines{"Draw 3D Mesh Lines", true, manager};
  TzvBooleanGlobalVariable Draw3DMeshBorder{"Draw 3D Mesh Border", true, manager};
  TzvBooleanGlobalVariable Draw3DMeshPattern{"Draw 3D Mesh Pattern", true, manager};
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
