/*
 * Thin accessors that read each view setting from the shared option-variables singleton on every
 * call. Nothing is cached here, so a changed option is seen at the very next read. Callers get
 * plain numbers and flags and never touch the option objects themselves.
 */
#include "views/ZelViewOptions.h"

#include "foundation/ZelOptions.h"

namespace zvViewOption {
namespace {
// Every accessor goes through this one lookup of the singleton.
TzvOptionVariables& Options() { return TzvOptionVariables::Instance(); }
}  // namespace

double ZoomDefaultFactor() { return Options().ZoomDefaultFactor.Value(); }
double ZoomWheelFactor() { return Options().ZoomWheelFactor.Value(); }
double ZoomWheelAcceleration() { return Options().ZoomWheelAcceleration.Value(); }
double ZoomMarginFactor() { return Options().ZoomMarginFactor.Value(); }
double PanDefaultFactor() { return Options().PanDefaultFactor.Value(); }
double ArcBallFactor() { return Options().ArcBallFactor.Value(); }
int CircleSegments() { return Options().CircleSegments.Value(); }
int ViewSolidAccuracy() { return Options().ViewSolidAccuracy.Value(); }
int OutputSolidAccuracy() { return Options().OutputSolidAccuracy.Value(); }
double SelectionTolerance() { return Options().SelectionTolerance.Value(); }
double ArrowViewFactor() { return Options().ArrowViewFactor.Value(); }
double ArrowScreenFactor() { return Options().ArrowScreenFactor.Value(); }
double IconViewFactor() { return Options().IconViewFactor.Value(); }
double IconScreenFactor() { return Options().IconScreenFactor.Value(); }
bool ShowViewIcon() { return Options().ShowViewIcon.Value(); }
int DefaultActivityMouseButton() { return Options().DefaultActivityMouseButton.Value(); }
int DesignViewDefault() { return Options().DesignViewDefault.Value(); }
}  // namespace zvViewOption
