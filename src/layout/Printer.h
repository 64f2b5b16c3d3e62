#pragma once
// Printing a layout at true scale: the printer (a platform device combined with the canvas of
// its page), the printer view that maps world lengths to printer dots, and the printer stream
// a layout draws into.
//
// The device (job control, metrics) belongs to the platform layer and the canvas to the views
// layer; neither may know the other. The printer below joins the two: the desktop program hands
// it its printer device and a canvas painting on that device's page, tests a fake device and a
// recording canvas.
//
//   TzvPrinter printer(device, canvas);
//   TzvPrinterCADStream stream(printer, 1.0 / 25.4);      // lengths in millimetres
//   stream.BeginDoc(); ... layout.Draw(stream); stream.FramePage(); ... stream.EndDoc();

#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"
#include "platform/TzvPlatform.h"
#include "views/ZelCADStream.h"
#include "views/ZelCanvas.h"
#include "views/ZelView.h"

#include <string>
#include <string_view>

class TzvBaseStream;
class TzvUnit;

/// A printer device and the canvas of its current page. Metrics in dots are derived from the
/// device's millimetre metrics and its resolution.
class TzvPrinter : public TzvEventObject {
 public:
  /// Emitted when the user chose another printer or changed its set-up.
  static constexpr TzvSignalTag SignalPrinterChanged{"PrinterChanged"};

  /// Neither is owned; both must outlive the printer.
  TzvPrinter(TzvPrinterDevice& device, TzvCanvas& canvas) : FDevice(&device), FCanvas(&canvas) {}

  TzvPrinterDevice& Device() const { return *FDevice; }
  TzvCanvas& Canvas() const { return *FCanvas; }

  // Job control. BeginDoc resets the text cursor; NewPage starts the next sheet's text on its
  // first line.
  bool BeginDoc(const std::string& title = "Ovenna");
  void EndDoc() { FDevice->EndDoc(); }
  void NewPage();
  bool Aborted() const { return FDevice->Aborted(); }

  // Device metrics in dots (the printable area is the page).
  int DotsPerInchX() const { return FDevice->Metrics().dotsPerInchX; }
  int DotsPerInchY() const { return FDevice->Metrics().dotsPerInchY; }
  int PhysicalWidth() const;
  int PhysicalHeight() const;
  int PhysicalOffsetX() const;
  int PhysicalOffsetY() const;
  int PrintableWidthDots() const;
  int PrintableHeightDots() const;
  int PaperWidth() const { return PhysicalWidth(); }
  int PaperHeight() const { return PhysicalHeight(); }
  int LeftMargin() const { return PhysicalOffsetX(); }
  int TopMargin() const { return PhysicalOffsetY(); }
  int RightMargin() const { return PhysicalWidth() - PhysicalOffsetX() - PrintableWidthDots(); }
  int BottomMargin() const { return PhysicalHeight() - PhysicalOffsetY() - PrintableHeightDots(); }
  /// (0, 0, printable width, printable height) in dots.
  TzvRect2D PageRect() const;

  // Sizes in a length unit given as inches per unit (1 / 25.4 for millimetres).
  double PaperWidthIn(double inchesPerUnit) const;
  double PaperHeightIn(double inchesPerUnit) const;
  double PrintableWidthIn(double inchesPerUnit) const;
  double PrintableHeightIn(double inchesPerUnit) const;
  /// Value in the unit as whole dots (rounded to the nearest).
  int ToDotsX(double inchesPerUnit, double value) const;
  int ToDotsY(double inchesPerUnit, double value) const;
  double FromDotsX(double inchesPerUnit, double dots) const;
  double FromDotsY(double inchesPerUnit, double dots) const;

  /// The outline of the canvas window (the clip rectangle), corners (left, top) and
  /// (right - 1, bottom - 1); FrameClipAt shifts it by (dx, dy); FramePage outlines PageRect.
  void FrameClip() { FrameClipAt(0.0, 0.0); }
  void FrameClipAt(double dx, double dy);
  void FramePage();

  /// Writes text at (TextLeft, TextTop + LineCount * h), h the height of a text line in the
  /// canvas's font on this device, and moves to the next line.
  void PrintLine(std::string_view text);
  int LineCount() const { return FLineCount; }
  int TextLeft() const { return FTextLeft; }
  int TextTop() const { return FTextTop; }
  /// Height in dots of one text line of the canvas's current font.
  int LineHeight() const;

  /// Diagnostic listing of the device: the canvas and page rectangles, then the physical size
  /// and offsets, the resolution and the printable size in dots.
  void ReportDevice(TzvBaseStream& transcript) const;

  void AnnouncePrinterChanged() { EmitValues(SignalPrinterChanged, static_cast<TzvEventObject*>(this)); }

 private:
  TzvPrinterDevice* FDevice;
  TzvCanvas* FCanvas;
  int FLineCount = 0;
  int FTextLeft = 20;
  int FTextTop = 20;
};

/// Inches per unit of a length unit (the unit's size measured in inches).
double InchesPerUnit(const TzvUnit& lengthUnit, const TzvUnit& inch);

/// The view of a printer stream: subtracts the page origin, applies the "XY" view direction
/// (world X runs down the sheet, world Y across it) and converts the length unit to dots of
/// each axis. Its canvas is the printer's.
class TzvPrinterView : public TzvView {
 public:
  TzvPrinterView(TzvPrinter& printer, double inchesPerUnit);

  const TmvPoint& PageOrigin() const { return FPageOrigin; }
  void SetPageOrigin(const TmvPoint& origin) { FPageOrigin = origin; }
  double InchesPerLengthUnit() const { return FInchesPerUnit; }

  /// Translation(-PageOrigin), the "XY" direction, then unit-to-dots scaling per axis.
  TmvTransform ViewTransform() const override;
  /// A world point's sheet position in whole dots.
  Tmv2DPoint ProjectDots(const TmvPoint& p) const;
  /// Dots back to the length unit, plus the page origin (on the XY plane).
  bool ScreenToPlane(TmvPoint& point, double x, double y) override;

 private:
  TzvPrinter* FPrinter;
  double FInchesPerUnit;
  TmvPoint FPageOrigin = MakePoint(0.0, 0.0, 0.0);
};

/// The stream a layout draws into when printed: a view stream on its own printer view.
class TzvPrinterCADStream : public TzvViewCADStream {
 public:
  TzvPrinterCADStream(TzvPrinter& printer, double inchesPerUnit);

  TzvPrinter& Printer() const { return *FPrinter; }
  TzvPrinterView& PrinterView() { return FView; }
  const TmvPoint& PageOrigin() const { return FView.PageOrigin(); }
  void SetPageOrigin(const TmvPoint& origin) { FView.SetPageOrigin(origin); }
  bool Printing() const { return FPrinting; }

  bool BeginDoc();
  void EndDoc();
  void NewPage() { FPrinter->NewPage(); }
  bool Aborted() const { return FPrinter->Aborted(); }
  /// The outline of the printable area.
  void FramePage() { FPrinter->FrameClip(); }
  void PrintLine(std::string_view text) { FPrinter->PrintLine(text); }

 private:
  TzvPrinter* FPrinter;
  TzvPrinterView FView;
  bool FPrinting = false;
};
