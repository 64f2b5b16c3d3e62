#pragma once
// The CAD system of a drawing panel: the view manipulation mode, the activities that take
// turns owning the mouse (normal, panning, rotating and three special ones), the routing of
// presses, moves, releases, the wheel and keys, the navigation commands, and the axis icon.
// Mouse and key input arrive as small plain event records, so this runs without a display;
// the desktop program feeds its toolkit's events in and implements TzvCADPanelHost.

#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"
#include "views/ZelCADStream.h"
#include "views/ZelCanvas.h"
#include "views/ZelEntity.h"
#include "views/ZelEntityKinds.h"
#include "views/ZelView.h"

#include <array>
#include <functional>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Input records

// Buttons as the setting "Default Activity Mouse Button" numbers them.
enum TzvMouseButton : int { zvLeftButton = 0, zvRightButton = 1, zvMiddleButton = 2 };

// Keys and buttons held during an event.
struct TzvShiftState {
  bool Shift = false, Ctrl = false, Alt = false;
  bool Left = false, Right = false, Middle = false;
  // Only the left button, no keys and no other button.
  bool LeftAlone() const { return Left && !Right && !Middle && !Shift && !Ctrl && !Alt; }
  bool Holds(int button) const {
    return button == zvLeftButton ? Left : button == zvRightButton ? Right : button == zvMiddleButton && Middle;
  }
};

struct TzvMouseEvent {
  int Button = zvLeftButton;  // the button pressed or released (ignored for moves)
  TzvShiftState Shift;
  double X = 0.0, Y = 0.0;    // output units of the panel
};

struct TzvWheelEvent {
  int Delta = 0;              // positive: the wheel moved forward (away from the user)
  TzvShiftState Shift;
  double X = 0.0, Y = 0.0;
};

struct TzvKeyEvent {
  int Key = 0;                // the toolkit's key code
  TzvShiftState Shift;
};

enum class TzvCursor : std::uint8_t { Default, Pan, Rotate };

// ---------------------------------------------------------------------------------------------
// What the CAD system needs from the window around it and from the running command.

class TzvCADPanelHost {
 public:
  virtual ~TzvCADPanelHost() = default;
  // The form holding the panel: a press into an inactive form only activates it.
  virtual bool FormActive() const { return true; }
  virtual void ActivateForm() {}
  virtual void Redraw() {}
  virtual void SetCursor(TzvCursor) {}
  virtual void SetMouseCapture(bool) {}
  virtual bool HasMouseCapture() const { return false; }
  virtual void Beep() {}
  // The spin timer: the host calls TzvCADSystem::SpinTick every `milliseconds` while it runs.
  virtual void StartTimer(int /*milliseconds*/) {}
  virtual void StopTimer() {}
  // Draws the design into a stream (painting and zoom extents).
  virtual void DrawDesign(TzvCADStream&) {}

  // The running command's actions (the command feedback is what they draw under the cursor).
  virtual void EraseFeedback() {}
  virtual void DrawFeedback() {}
  // An optional press hook of the panel; true when it consumed the press.
  virtual bool PressHook(const TzvMouseEvent&) { return false; }
  virtual void ActionCursorPosition(double /*x*/, double /*y*/) {}
  // A left press handed to the actions; true when one of them took it.
  virtual bool ActionPress(const TzvMouseEvent&) { return false; }
  virtual void ActionEnter() {}
  virtual void ActionHover(double /*x*/, double /*y*/) {}
  virtual void ActionLeave() {}
  virtual bool ActionKey(const TzvKeyEvent&) { return false; }
  // A selected dimension whose grip is picked (no part of this system draws dimensions).
  virtual bool DimensionGripPicked() const { return false; }
};

// ---------------------------------------------------------------------------------------------
// View manipulation mode

class TzvViewManipulator : public TzvEventObject {
 public:
  enum : std::uint8_t { SelectMode = 0, PanMode = 1, RotateMode = 2 };
  std::uint8_t ManipulationMode() const { return FMode; }
  // Stores the mode, then runs the change callback.
  void SetManipulationMode(std::uint8_t mode);
  void SetChangeCallback(std::function<void(TzvViewManipulator&)> callback) { FChanged = std::move(callback); }
  // With Shift held the pan and rotate modes swap.
  std::uint8_t MouseMode(const TzvShiftState& shift) const;

 private:
  std::uint8_t FMode = SelectMode;
  std::function<void(TzvViewManipulator&)> FChanged;
};

// ---------------------------------------------------------------------------------------------
// Activities

class TzvCADSystem;

class TzvCADActivity : public TzvEventObject {
 public:
  explicit TzvCADActivity(TzvCADSystem& owner) : FOwner(owner) {}
  TzvCADSystem& OwnerPanel() const { return FOwner; }
  bool IsCurrent() const;
  virtual void Activate() {}
  virtual void Deactivate() {}
  virtual void Deactivated() {}
  // Records the press when WantsPress answers true, and answers it.
  bool AcceptPress(const TzvMouseEvent& e);
  virtual bool WantsPress(const TzvMouseEvent&) const { return false; }
  virtual bool WantsMoveStart(const TzvMouseEvent&) const { return false; }
  virtual bool WantsMoveEnd(const TzvMouseEvent&) const { return false; }
  virtual void MouseDown(const TzvMouseEvent&) {}
  virtual void MouseUp(const TzvMouseEvent&) {}
  virtual void MouseMove(const TzvMouseEvent&) {}

  // The press last accepted.
  const TzvMouseEvent& Press() const { return FPress; }

 protected:
  TzvCADSystem& FOwner;
  TzvMouseEvent FPress;
};

class TzvCADNormalActivity : public TzvCADActivity {
 public:
  using TzvCADActivity::TzvCADActivity;
  void Activate() override;
  void MouseDown(const TzvMouseEvent& e) override;
  void MouseMove(const TzvMouseEvent& e) override;
};

class TzvCADPanningActivity : public TzvCADActivity {
 public:
  using TzvCADActivity::TzvCADActivity;
  bool WantsPress(const TzvMouseEvent& e) const override;
  // A move without the pressed button ends a pan whose release was lost.
  bool WantsMoveEnd(const TzvMouseEvent& e) const override;
  void MouseDown(const TzvMouseEvent& e) override;
  void MouseMove(const TzvMouseEvent& e) override;
  void MouseUp(const TzvMouseEvent& e) override;

 private:
  TmvPoint FOriginAtPress = MakePoint(0.0, 0.0, 0.0);
};

class TzvCADRotateActivity : public TzvCADActivity {
 public:
  using TzvCADActivity::TzvCADActivity;
  bool WantsPress(const TzvMouseEvent& e) const override;
  void MouseDown(const TzvMouseEvent& e) override;
  void MouseMove(const TzvMouseEvent& e) override;
  void MouseUp(const TzvMouseEvent& e) override;

 private:
  TmvTransform FTransformAtPress = Identity();
};

class TzvCADDimensionActivity : public TzvCADActivity {
 public:
  using TzvCADActivity::TzvCADActivity;
  bool WantsPress(const TzvMouseEvent& e) const override;
  void MouseUp(const TzvMouseEvent& e) override;
};

class TzvCADUCSLocateActivity : public TzvCADActivity {
 public:
  using TzvCADActivity::TzvCADActivity;
  bool WantsPress(const TzvMouseEvent& e) const override;
  void MouseUp(const TzvMouseEvent& e) override;
};

// Current only while a select tool is attached; never takes a press itself.
class TzvCADSelectActivity : public TzvCADActivity {
 public:
  using TzvCADActivity::TzvCADActivity;
};

// ---------------------------------------------------------------------------------------------
// Icons

// Something a panel draws besides the design (the axis icon, a layout's page grid). Points are
// in icon units and pass through a placement transform.
class TzvCADIcon : public TzvEventObject {
 public:
  // Raised with the pack (icon, grip) when a grip of the icon is picked.
  static constexpr TzvSignalTag SignalGripPicked{"GripPicked"};
  static constexpr TzvSignalTag SignalIconChanged{"IconChanged"};

  virtual bool Visible() const { return true; }
  virtual void DrawIcon(TzvCADStream&, const TmvTransform& /*placement*/) {}
  virtual void DrawGrips(TzvCADStream&, const TmvTransform& /*placement*/) {}
  virtual void DrawThird(TzvCADStream&, const TmvTransform& /*placement*/) {}
  // The same, only while "Show_View_Icon" is on.
  void ShownDrawIcon(TzvCADStream& stream, const TmvTransform& placement);
  void ShownDrawGrips(TzvCADStream& stream, const TmvTransform& placement);
  void ShownDrawThird(TzvCADStream& stream, const TmvTransform& placement);
  // Merges the extents of the icon into `extents` (only while "Show_View_Icon" is on).
  void AddExtents(TzvExtents& extents, const TmvTransform& placement);

  void MoveToPlaced(TzvCADStream& stream, const TmvTransform& placement, const TmvPoint& p);
  void LineToPlaced(TzvCADStream& stream, const TmvTransform& placement, const TmvPoint& p);
  void LinePlaced(TzvCADStream& stream, const TmvTransform& placement, const TmvPoint& p1, const TmvPoint& p2);
  // Draws a grip (carried by the placement) into the stream, connected to the grip handler.
  void AddGrip(TzvCADStream& stream, std::unique_ptr<TzvNodeGripEntity> grip, const TmvTransform& placement,
               int code);
  void AddGrip(TzvCADStream& stream, std::unique_ptr<TzvCoordsGripEntity> grip, const TmvTransform& placement,
               int code);
  // Raises SignalIconChanged.
  void IconChanged();

 private:
  void GripSelected(TzvEventObject* grip, const TzvArguments& args);
};

// The axis icon: an L-shaped double arrow along X and Y, the Z arrow, the axis letters, and
// grips at the origin, the axis ends and on the three axis planes.
class TzvProngsIcon : public TzvCADIcon {
 public:
  void DrawIcon(TzvCADStream& stream, const TmvTransform& placement) override;
  void DrawGrips(TzvCADStream& stream, const TmvTransform& placement) override;
};

// Keeps a panel's icon, its placement and size, and the entities built from its drawings.
class TzvCADIconManager : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalGripPicked{"GripPicked"};
  static constexpr TzvSignalTag SignalGripsChanged{"GripsChanged"};
  static constexpr TzvSignalTag SignalIconChanged{"IconChanged"};

  // `view` supplies the placement (its user coordinates' user transform) and `scale` the
  // symbol size; either may be null (identity, 1.0).
  TzvCADIconManager(const TzvView* view, const TzvCADScale* scale);
  ~TzvCADIconManager() override;

  TzvCADIcon* Icon() const { return FIcon.get(); }
  void SetIcon(std::unique_ptr<TzvCADIcon> icon);
  bool IconVisible() const { return !FIcon || FIcon->Visible(); }
  double IconScale() const;
  bool GripsShown() const { return FGripsShown; }
  void SetGripsShown(bool shown);
  TzvEntity* PickedGrip() const { return FPickedGrip; }
  // The user coordinates' user transform, read at every use.
  TmvTransform IconPlacement() const;
  TmvPoint PlacementOrigin() const;

  // Built on first request with the building stream, scaled about PlacementOrigin by IconScale.
  TzvEntities& IconEntities();
  TzvEntities& GripEntities();
  TzvEntities& ThirdEntities();
  void ClearCaches();

 private:
  void OnIconGripPicked(TzvEventObject* icon, const TzvArguments& args);
  void OnIconChanged();

  // The caches hold the placement and size they were built for, so that a zoom, a turn of the
  // view or a new user coordinate system rebuilds them.
  struct Cache {
    std::unique_ptr<TzvEntities> Entities;
    TmvTransform Placement = Identity();
    double Scale = 0.0;
    bool Shown = false;
  };
  TzvEntities& Cached(Cache& cache, void (TzvCADIcon::*draw)(TzvCADStream&, const TmvTransform&));

  const TzvView* FView;
  const TzvCADScale* FScale;
  TzvOwned<TzvCADIcon> FIcon;
  bool FGripsShown = false;
  TzvEntity* FPickedGrip = nullptr;
  Cache FIconCache, FGripCache, FThirdCache;
};

// An entity source answering one of the icon manager's collections (0 icon, 1 grips, 2 third).
class TzvCADIconManagerEntitiesSource : public TzvEntitySource {
 public:
  TzvCADIconManagerEntitiesSource(TzvCADIconManager& manager, int which) : FManager(manager), FWhich(which) {}
  TzvEntity* Entities() override;

 private:
  TzvCADIconManager& FManager;
  int FWhich;
};

// ---------------------------------------------------------------------------------------------
// The CAD system of a 3D drawing panel

class TzvCADSystem : public TzvEventObject, public TzvPickPanel {
 public:
  enum : int { NormalActivity = 1, PanningActivity = 2, RotateActivity = 3, DimensionActivity = 4,
               UCSLocateActivity = 5, SelectActivity = 6 };

  // Creates the activities (normal current), a 3D view on the canvas (origin (0, 0, 0), scale
  // 1, the "Isometric" direction), the icon and arrow scales, a second plain view on the same
  // canvas, and the icon manager with the axis icon. The canvas is owned by the CAD system.
  TzvCADSystem(TzvCADPanelHost& host, std::unique_ptr<TzvCanvas> canvas);
  ~TzvCADSystem() override;

  TzvCADPanelHost& Host() const { return FHost; }
  TzvCanvas* Canvas() const { return FCanvas.get(); }
  Tzv3DView& View() const { return *FView; }
  TzvView& PlainView() const { return *FPlainView; }
  TzvViewCADStream& ViewStream() { return FViewStream; }
  const TzvViewCADScale& IconScale() const { return FIconScale; }
  const TzvViewCADScale& ArrowScale() const { return FArrowScale; }
  TzvCADIconManager& IconManager() { return FIconManager; }

  // The given manipulator when there is one (not owned), else the own one.
  TzvViewManipulator& Manipulator() { return FGivenManipulator ? *FGivenManipulator : FOwnManipulator; }
  void SetManipulator(TzvViewManipulator* manipulator) { FGivenManipulator = manipulator; }
  std::uint8_t MouseMode(const TzvShiftState& shift) { return Manipulator().MouseMode(shift); }

  TzvCADActivity& Activity(int kind) const;
  TzvCADActivity& CurrentActivity() const { return *FCurrent; }
  int CurrentActivityKind() const;
  void SetActivityKind(int kind);
  // The old activity's Deactivate, the new one's Activate, then the old one's Deactivated.
  void SetActivity(TzvCADActivity& activity);
  // A select tool makes the select activity current while it is attached.
  void AttachSelectTool() { SetActivityKind(SelectActivity); }
  void DetachSelectTool() { SetActivityKind(NormalActivity); }

  // Mouse and key entries.
  void PanelMouseDown(const TzvMouseEvent& e);
  void PanelMouseUp(const TzvMouseEvent& e);
  void PanelMouseMove(const TzvMouseEvent& e);
  // Zooms about the mouse point; answers true (the wheel event is handled).
  bool PanelMouseWheel(const TzvWheelEvent& e);
  bool PanelKeyDown(const TzvKeyEvent& e);

  // Spinning after a rotate drag with Ctrl held at the press.
  bool Spinning() const { return FSpinning; }
  void StartSpin(const TmvTransform& step);
  void StopSpin();
  void SpinTick();

  // Navigation, each followed by a redraw.
  void ZoomIn();
  void ZoomOut();
  void PanLeft();
  void PanRight();
  void PanUp();
  void PanDown();
  // The box of what the design draws joined with the icon's (when CountIconsInExtents);
  // ZoomDefault when there is nothing to measure.
  void ZoomExtents();
  // The extents of selected parts (drawn by `draw`); false (and a beep) when nothing was drawn.
  bool ZoomSelected(const TzvDrawFunction& draw);
  // Sets a standard direction (TzvViewManager index), then zooms to the extents.
  void SetStandardView(int index);
  // Whether the view transform equals that standard direction exactly (the "Not...View"
  // conditions are its negation).
  bool IsStandardView(int index) const;
  bool CountIconsInExtents() const { return FCountIcons; }
  void SetCountIconsInExtents(bool on) { FCountIcons = on; }

  // Draws the design, then the icon in draw state 8 and, while shown, the grips in state 9.
  void Paint();

  // TzvPickPanel
  TzvView* PickView() const override { return FView.get(); }
  double WorldPerOutput() const override { return FArrowScale.WorldPerOutput(); }

 private:
  void OnViewChanged();

  TzvCADPanelHost& FHost;
  TzvOwned<TzvCanvas> FCanvas;
  TzvOwned<Tzv3DView> FView;
  TzvOwned<TzvView> FPlainView;
  TzvViewCADStream FViewStream;
  TzvViewCADScale FIconScale;
  TzvViewCADScale FArrowScale;
  TzvViewManipulator FOwnManipulator;
  TzvViewManipulator* FGivenManipulator = nullptr;
  std::array<std::unique_ptr<TzvCADActivity>, 6> FActivities;
  TzvCADActivity* FCurrent = nullptr;
  TzvCADIconManager FIconManager;
  bool FSpinning = false;
  TmvTransform FSpinStep = Identity();
  bool FCountIcons = true;
};
