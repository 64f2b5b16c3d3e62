/*
 * Routes a drawing panel's mouse, wheel and key input to whichever of six activities is current,
 * and runs the navigation commands, the spin and the painting. The constructor stores the
 * activities in a fixed array indexed by kind minus one, makes the normal one current, and points
 * both views at the one canvas. A press first lets the panning, rotate, UCS-locate, dimension and
 * select activities claim it, then goes to the current activity. Moves can end or start a pan or
 * dimension drag. Each navigation command changes the 3D view and then asks the host to redraw.
 */
#include "views/ZelCADSystem.h"

#include "views/ZelViewOptions.h"

// ---------------------------------------------------------------------------------------------
// TzvViewManipulator

void TzvViewManipulator::SetManipulationMode(std::uint8_t mode) {
  FMode = mode;
  // The callback runs after the store, so it reads the new mode.
  if (FChanged) FChanged(*this);
}

std::uint8_t TzvViewManipulator::MouseMode(const TzvShiftState& shift) const {
  // Without Shift the stored mode is answered as is. With Shift, PanMode gives RotateMode and the
  // reverse, while SelectMode and any other value stay unchanged.
  if (!shift.Shift) return FMode;
  switch (FMode) {
    case PanMode: return RotateMode;
    case RotateMode: return PanMode;
    default: return FMode;
  }
}

// ---------------------------------------------------------------------------------------------
// TzvCADSystem

TzvCADSystem::TzvCADSystem(TzvCADPanelHost& host, std::unique_ptr<TzvCanvas> canvas)
    : FHost(host), FCanvas(canvas.release()), FView(new Tzv3DView(FCanvas.get())),
      FPlainView(new TzvView(FCanvas.get())), FViewStream(FView.get()),
      FIconScale(FView.get(), 1, zvViewOption::IconScreenFactor(), zvViewOption::IconViewFactor()),
      FArrowScale(FView.get(), 1, zvViewOption::ArrowScreenFactor(), zvViewOption::ArrowViewFactor()),
      FIconManager(FView.get(), &FIconScale) {
  // Kinds start at 1, so each slot is kind − 1; Activity and CurrentActivityKind both rely on this
  // mapping.
  FActivities[NormalActivity - 1] = std::make_unique<TzvCADNormalActivity>(*this);
  FActivities[PanningActivity - 1] = std::make_unique<TzvCADPanningActivity>(*this);
  FActivities[RotateActivity - 1] = std::make_unique<TzvCADRotateActivity>(*this);
  FActivities[DimensionActivity - 1] = std::make_unique<TzvCADDimensionActivity>(*this);
  FActivities[UCSLocateActivity - 1] = std::make_unique<TzvCADUCSLocateActivity>(*this);
  FActivities[SelectActivity - 1] = std::make_unique<TzvCADSelectActivity>(*this);
  // This must be set before anything calls SetActivity, which dereferences FCurrent as the old
  // activity.
  FCurrent = FActivities[NormalActivity - 1].get();
  FView->SetViewDirection(TzvViewManager::Isometric);
  if (FCanvas) {
    FCanvas->SetBrushColor(zvColors::Black);
    FCanvas->SetPenColor(zvColors::White);
  }
  FIconManager.SetIcon(std::make_unique<TzvProngsIcon>());
}

TzvCADSystem::~TzvCADSystem() {
  // Stops the host timer if a spin is still running when the system goes.
  StopSpin();
  // Neither view owns the shared canvas; detach it before the members go.
  FView->SetCanvas(nullptr);
  FPlainView->SetCanvas(nullptr);
}

// at() throws std::out_of_range for any kind outside 1..6; kind 0 converts to a huge index.
TzvCADActivity& TzvCADSystem::Activity(int kind) const { return *FActivities.at(static_cast<std::size_t>(kind - 1)); }

int TzvCADSystem::CurrentActivityKind() const {
  for (std::size_t i = 0; i < FActivities.size(); ++i)
    if (FActivities[i].get() == FCurrent) return static_cast<int>(i) + 1;
  // Falls back to the normal kind when FCurrent matches no slot.
  return NormalActivity;
}

void TzvCADSystem::SetActivityKind(int kind) {
  // Asking for the current kind again does nothing, so Activate and Deactivate are not rerun.
  if (kind != CurrentActivityKind()) SetActivity(Activity(kind));
}

void TzvCADSystem::SetActivity(TzvCADActivity& activity) {
  TzvCADActivity* old = FCurrent;
  // FCurrent is switched before the callbacks run, so the old activity's Deactivate already finds
  // the new one current.
  FCurrent = &activity;
  old->Deactivate();
  activity.Activate();
  old->Deactivated();
}

void TzvCADSystem::PanelMouseDown(const TzvMouseEvent& e) {
  if (!FHost.FormActive()) {
    FHost.ActivateForm();  // the first click into an inactive window only activates it
    return;
  }
  StopSpin();
  FHost.EraseFeedback();
  // Every candidate that accepts is made current in turn. When several accept, the last in this
  // list wins.
  for (int kind : {PanningActivity, RotateActivity, UCSLocateActivity, DimensionActivity, SelectActivity}) {
    TzvCADActivity& activity = Activity(kind);
    if (activity.AcceptPress(e)) SetActivity(activity);
  }
  // The press goes to the current activity, which is still the previous one when no candidate
  // accepted.
  FCurrent->MouseDown(e);
  FHost.DrawFeedback();
}

void TzvCADSystem::PanelMouseUp(const TzvMouseEvent& e) { FCurrent->MouseUp(e); }

void TzvCADSystem::PanelMouseMove(const TzvMouseEvent& e) {
  // Ends are checked before starts, so one move can end a pan whose release was lost and start a
  // new drag.
  for (int kind : {PanningActivity, DimensionActivity})
    if (Activity(kind).WantsMoveEnd(e)) SetActivityKind(NormalActivity);
  for (int kind : {PanningActivity, DimensionActivity})
    if (Activity(kind).WantsMoveStart(e)) SetActivity(Activity(kind));
  FCurrent->MouseMove(e);
}

bool TzvCADSystem::PanelMouseWheel(const TzvWheelEvent& e) {
  double f = zvViewOption::ZoomWheelFactor();
  // With Shift only the part above 1 is scaled. For example, a factor of 1.2 with acceleration 3
  // gives 3·0.2 + 1 = 1.6.
  if (e.Shift.Shift) f = zvViewOption::ZoomWheelAcceleration() * (f - 1.0) + 1.0;
  // Forward wheel motion inverts the factor, for example 1/1.6 = 0.625.
  if (e.Delta > 0) f = 1.0 / f;
  FView->ZoomAboutPoint(e.X, e.Y, f);
  FHost.Redraw();
  return true;
}

bool TzvCADSystem::PanelKeyDown(const TzvKeyEvent& e) {
  FHost.EraseFeedback();
  // The feedback is erased before the key action runs and drawn again after it, whether or not the
  // key was handled.
  const bool handled = FHost.ActionKey(e);
  FHost.DrawFeedback();
  return handled;
}

void TzvCADSystem::StartSpin(const TmvTransform& step) {
  FSpinStep = step;
  FSpinning = true;
  // While spinning, the host calls SpinTick every 100 ms.
  FHost.StartTimer(100);
}

void TzvCADSystem::StopSpin() {
  if (!FSpinning) return;
  FSpinning = false;
  FHost.StopTimer();
}

void TzvCADSystem::SpinTick() {
  if (!FSpinning) return;
  // Each tick multiplies one more step onto the current view transform, so the rotation keeps
  // adding up until StopSpin.
  FView->SetViewTransformSilently(Multiply(FView->ViewTransform(), FSpinStep));
  FHost.Redraw();
}

void TzvCADSystem::ZoomIn() {
  FView->ZoomByFactor(zvViewOption::ZoomDefaultFactor());
  FHost.Redraw();
}

void TzvCADSystem::ZoomOut() {
  // The reciprocal makes ZoomOut undo one ZoomIn.
  FView->ZoomByFactor(1.0 / zvViewOption::ZoomDefaultFactor());
  FHost.Redraw();
}

void TzvCADSystem::PanLeft() {
  FView->Pan(-zvViewOption::PanDefaultFactor(), 0.0);
  FHost.Redraw();
}

void TzvCADSystem::PanRight() {
  FView->Pan(zvViewOption::PanDefaultFactor(), 0.0);
  FHost.Redraw();
}

void TzvCADSystem::PanUp() {
  FView->Pan(0.0, -zvViewOption::PanDefaultFactor());
  FHost.Redraw();
}

void TzvCADSystem::PanDown() {
  FView->Pan(0.0, zvViewOption::PanDefaultFactor());
  FHost.Redraw();
}

void TzvCADSystem::ZoomExtents() {
  TzvExtentsCADStream stream;
  FHost.DrawDesign(stream);
  TzvExtents box = stream.Extents();
  // Icons count only when counting is on and the icon is visible.
  if (FCountIcons && FIconManager.IconVisible()) box.Merge(FIconManager.IconEntities().Extents());
  // When nothing was measured the view resets to the default zoom; otherwise the rotation centre
  // moves to the box centre.
  if (!box.Valid) {
    FView->ZoomDefault();
  } else {
    FView->SetRotationCenter(box.Center());
    FView->ZoomExtents(box.Min, box.Max);
  }
  FHost.Redraw();
}

bool TzvCADSystem::ZoomSelected(const TzvDrawFunction& draw) {
  const TzvExtents box = TzvExtentsCADStream::Measure(draw);
  if (!box.Valid) {
    FHost.Beep();
    return false;
  }
  // Unlike ZoomExtents, this leaves the rotation centre unchanged.
  FView->ZoomExtents(box.Min, box.Max);
  FHost.Redraw();
  return true;
}

void TzvCADSystem::SetStandardView(int index) {
  FView->SetViewDirection(index);
  ZoomExtents();
}

bool TzvCADSystem::IsStandardView(int index) const {
  // The comparison is exact, so any slight turn of the view makes this false.
  return SameTransformExact(FView->ViewTransform(), TzvViewManager::Instance().DirectionTransform(index));
}

void TzvCADSystem::Paint() {
  FHost.DrawDesign(FViewStream);
  // When the icon is hidden, only the design is drawn and the grips are skipped.
  if (!FIconManager.IconVisible()) return;
  const TzvDrawColorPacket& colors = TzvDrawColorPacket::Default();
  FViewStream.SetColor(colors.PenColor(8));
  FIconManager.IconEntities().Draw(FViewStream);
  if (FIconManager.GripsShown()) {
    FViewStream.SetColor(colors.PenColor(9));
    FIconManager.GripEntities().Draw(FViewStream);
  }
}
