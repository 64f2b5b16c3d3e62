#pragma once
// The settings the views, streams, picking and mouse routing read, each read at its use so
// that a change in the options takes effect at once.

namespace zvViewOption {
double ZoomDefaultFactor();       // "Zoom Default Factor", 1.5
double ZoomWheelFactor();         // "Zoom Wheel Factor", 1.3
double ZoomWheelAcceleration();   // "Zoom Wheel Acceleration", 4
double ZoomMarginFactor();        // "Zoom Margin Factor", 1.3
double PanDefaultFactor();        // "Pan Default Factor", 0.1
double ArcBallFactor();           // "Arc Ball Factor", 1.5
int CircleSegments();             // "Circle Segments", 36
int ViewSolidAccuracy();          // "View Solid Accuracy", 1
int OutputSolidAccuracy();        // "Output Solid Accuracy", 1
double SelectionTolerance();      // "Selection_Tolerance", 10
double ArrowViewFactor();         // "Arrow View Factor", 0.02
double ArrowScreenFactor();       // "Arrow Screen Factor", 0.02
double IconViewFactor();          // "Icon View Factor", 0.25
double IconScreenFactor();        // "Icon Screen Factor", 0.1
bool ShowViewIcon();              // "Show_View_Icon", true
int DefaultActivityMouseButton(); // "Default Activity Mouse Button", 0
int DesignViewDefault();          // "Design View Default", 0
}  // namespace zvViewOption
