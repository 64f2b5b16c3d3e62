/*
 * Converts a printer device's millimetre metrics into dots, places text lines and frames on the
 * page canvas, and maps world lengths onto the sheet. TzvPrinter joins the device and the canvas,
 * and all of its sizes are computed from the device metrics on each call. TzvPrinterView builds
 * its transform from the printer's resolution and a chosen inches-per-unit. TzvPrinterCADStream
 * owns such a view and passes job control to the printer. BeginDoc and NewPage restart the text
 * cursor, so PrintLine positions count from the latest of the two.
 */
#include "layout/Printer.h"

#include "foundation/ZelStream.h"
#include "foundation/ZelUnit.h"

#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;

// Rounds to the nearest dot; for example, 210 mm at 300 dpi gives 210 / 25.4 × 300 = 2480.3, which
// becomes 2480.
int MillimetresToDots(double mm, int dotsPerInch) {
  return static_cast<int>(std::lround(mm / kMillimetresPerInch * dotsPerInch));
}

// The "XY" view direction: world X runs down the sheet, world Y across it.
TmvTransform XYDirection() { return Multiply(RotationZ(-kPi / 2.0), RotationX(kPi)); }

}  // namespace

bool TzvPrinter::BeginDoc(const std::string& title) {
  FLineCount = 0;
  return FDevice->BeginDoc(title);
}

void TzvPrinter::NewPage() {
  FDevice->NewPage();
  FLineCount = 0;
}

int TzvPrinter::PhysicalWidth() const { return MillimetresToDots(FDevice->Metrics().paperWidth, DotsPerInchX()); }
int TzvPrinter::PhysicalHeight() const { return MillimetresToDots(FDevice->Metrics().paperHeight, DotsPerInchY()); }
int TzvPrinter::PhysicalOffsetX() const { return MillimetresToDots(FDevice->Metrics().offsetX, DotsPerInchX()); }
int TzvPrinter::PhysicalOffsetY() const { return MillimetresToDots(FDevice->Metrics().offsetY, DotsPerInchY()); }
int TzvPrinter::PrintableWidthDots() const {
  return MillimetresToDots(FDevice->Metrics().printableWidth, DotsPerInchX());
}
int TzvPrinter::PrintableHeightDots() const {
  return MillimetresToDots(FDevice->Metrics().printableHeight, DotsPerInchY());
}

TzvRect2D TzvPrinter::PageRect() const {
  return {0.0, 0.0, static_cast<double>(PrintableWidthDots()), static_cast<double>(PrintableHeightDots())};
}

double TzvPrinter::PaperWidthIn(double inchesPerUnit) const { return FromDotsX(inchesPerUnit, PaperWidth()); }
double TzvPrinter::PaperHeightIn(double inchesPerUnit) const { return FromDotsY(inchesPerUnit, PaperHeight()); }
double TzvPrinter::PrintableWidthIn(double inchesPerUnit) const {
  return FromDotsX(inchesPerUnit, PrintableWidthDots());
}
double TzvPrinter::PrintableHeightIn(double inchesPerUnit) const {
  return FromDotsY(inchesPerUnit, PrintableHeightDots());
}

// Converts the unit to inches, then to dots of this axis. For example, 10 units at 1/25.4 inches
// per unit and 600 dpi give 236.2, which becomes 236.
int TzvPrinter::ToDotsX(double inchesPerUnit, double value) const {
  return static_cast<int>(std::lround(value * inchesPerUnit * DotsPerInchX()));
}
int TzvPrinter::ToDotsY(double inchesPerUnit, double value) const {
  return static_cast<int>(std::lround(value * inchesPerUnit * DotsPerInchY()));
}
double TzvPrinter::FromDotsX(double inchesPerUnit, double dots) const {
  return dots / DotsPerInchX() / inchesPerUnit;
}
double TzvPrinter::FromDotsY(double inchesPerUnit, double dots) const {
  return dots / DotsPerInchY() / inchesPerUnit;
}

void TzvPrinter::FrameClipAt(double dx, double dy) {
  const TzvRect2D w = FCanvas->Window();
  // The right and bottom corners are pulled in by one so the outline falls on the last dots inside
  // the window rather than just past it.
  FCanvas->Rectangle(w.x1 + dx, w.y1 + dy, w.x2 - 1.0 + dx, w.y2 - 1.0 + dy);
}

void TzvPrinter::FramePage() {
  const TzvRect2D r = PageRect();
  FCanvas->Rectangle(r.x1, r.y1, r.x2, r.y2);
}

int TzvPrinter::LineHeight() const {
  // A line of the font's size in points (1/72 inch) on this device.
  return static_cast<int>(std::lround(FCanvas->Font().Size / 72.0 * DotsPerInchY()));
}

void TzvPrinter::PrintLine(std::string_view text) {
  // The offset is line count × the current line height, so changing the font between lines also
  // shifts where later lines land.
  FCanvas->Text(text, TzvTextCodes{-1, -1}, 0.0, FTextLeft, FTextTop + FLineCount * LineHeight());
  ++FLineCount;
}

void TzvPrinter::ReportDevice(TzvBaseStream& transcript) const {
  const auto rect = [](const char* title, const TzvRect2D& r) {
    // Coordinates are printed rounded to whole numbers.
    const auto n = [](double v) { return std::to_string(std::lround(v)); };
    return std::string(title) + "L:" + n(r.x1) + "  T:" + n(r.y1) + "  R:" + n(r.x2) + "  B:" + n(r.y2);
  };
  transcript.WriteLine(rect("Canvas Rect: ", FCanvas->Window()));
  transcript.WriteLine(rect("Page Rect: ", PageRect()));
  const std::pair<const char*, int> values[] = {
      {"PHYSICALWIDTH: ", PhysicalWidth()},     {"PHYSICALHEIGHT: ", PhysicalHeight()},
      {"PHYSICALOFFSETX: ", PhysicalOffsetX()}, {"PHYSICALOFFSETY: ", PhysicalOffsetY()},
      {"LOGPIXELSX: ", DotsPerInchX()},         {"LOGPIXELSY: ", DotsPerInchY()},
      {"HORZRES: ", PrintableWidthDots()},      {"VERTRES: ", PrintableHeightDots()},
  };
  for (const auto& [label, value] : values) transcript.WriteLine(label + std::to_string(value));
}

// Converts one length unit into inches; one millimetre gives about 0.03937.
double InchesPerUnit(const TzvUnit& lengthUnit, const TzvUnit& inch) { return lengthUnit.ConvertTo(&inch, 1.0); }

// ---------------------------------------------------------------------------------------------

TzvPrinterView::TzvPrinterView(TzvPrinter& printer, double inchesPerUnit)
    : TzvView(&printer.Canvas()), FPrinter(&printer), FInchesPerUnit(inchesPerUnit) {}

TmvTransform TzvPrinterView::ViewTransform() const {
  TmvTransform toDots;
  // Only the two sheet-axis diagonal entries are set. For example, 1/25.4 inches per unit at 600
  // dpi gives 23.62 dots per millimetre.
  toDots(0, 0) = FInchesPerUnit * FPrinter->DotsPerInchX();
  toDots(1, 1) = FInchesPerUnit * FPrinter->DotsPerInchY();
  return Multiply(Multiply(Translation(-FPageOrigin.x, -FPageOrigin.y, -FPageOrigin.z), XYDirection()), toDots);
}

Tmv2DPoint TzvPrinterView::ProjectDots(const TmvPoint& p) const {
  const Tmv2DPoint q = Project(p);
  // std::round rounds halves away from zero on each axis separately.
  return {std::round(q.x), std::round(q.y)};
}

bool TzvPrinterView::ScreenToPlane(TmvPoint& point, double x, double y) {
  // Inverts the view transform at depth 0 and reports success on every call.
  point = Unproject(MakePoint(x, y, 0.0));
  return true;
}

// ---------------------------------------------------------------------------------------------

TzvPrinterCADStream::TzvPrinterCADStream(TzvPrinter& printer, double inchesPerUnit)
    : TzvViewCADStream(nullptr), FPrinter(&printer), FView(printer, inchesPerUnit) {
  // The base is built with no view because FView, a member, is constructed only after the base;
  // the stream is pointed at it here.
  SetView(&FView);
}

bool TzvPrinterCADStream::BeginDoc() {
  // Printing reflects whether the device accepted the job.
  FPrinting = FPrinter->BeginDoc();
  return FPrinting;
}

void TzvPrinterCADStream::EndDoc() {
  FPrinter->EndDoc();
  // Cleared after EndDoc whatever the device did.
  FPrinting = false;
}
