#include "views/ZelViewOptions.h"

namespace zvViewOption {
double ZoomDefaultFactor() { return 1.5; }
double ZoomWheelFactor() { return 1.3; }
double ZoomWheelAcceleration() { return 4.0; }
double ZoomMarginFactor() { return 1.3; }
double PanDefaultFactor() { return 0.1; }
double ArcBallFactor() { return 1.5; }
int CircleSegments() { return 36; }
int ViewSolidAccuracy() { return 1; }
int OutputSolidAccuracy() { return 1; }
double SelectionTolerance() { return 10.0; }
double ArrowViewFactor() { return 0.02; }
double ArrowScreenFactor() { return 0.02; }
double IconViewFactor() { return 0.25; }
double IconScreenFactor() { return 0.1; }
bool ShowViewIcon() { return true; }
int DefaultActivityMouseButton() { return 0; }
int DesignViewDefault() { return 0; }
}  // namespace zvViewOption
