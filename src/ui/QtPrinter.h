#pragma once
// Printing through Qt: the printer device over a QPrinter (a real printer or a PDF file, the
// same path), the canvas of its current page, and the program's one printer.
//
//   TzvQtPrinter& qt = TzvQtPrinter::Global();       // QPrinter + painter + page canvas
//   TzvPrinter& printer = GlobalPrinter();           // the core printer over it
//   TzvPrinterCADStream stream(printer, 1.0 / 25.4);
//   PrintLayoutPages(stream, icon, 1, icon.PageCount(), drawLayout);

#include "layout/Printer.h"
#include "ui/QtCanvas.h"

#include <QPainter>
#include <QPrinter>

#include <memory>

class TzvBaseStream;

/// The canvas of a printer page: its window is the printable area in dots, drawing is clipped
/// to it (a PDF has no unprintable border that would cut it), texts go on a white box with a
/// black pen at the rounded anchor without gap, and segment texts draw nothing. White lines
/// (the screen's colour for lines on black) print black, so that they show on paper.
class TzvPrinterCanvas : public TzvQtCanvas {
 public:
  explicit TzvPrinterCanvas(QPrinter& printer) : FPrinter(&printer) {}
  /// Starts painting a page: the window becomes the printable area, clipped.
  void BeginPage(QPainter* painter, const TzvRect2D& pageRect);

  void SetPenColor(TzvColor c) override { TzvQtCanvas::SetPenColor(c == zvColors::White ? zvColors::Black : c); }

  void Text(std::string_view text, TzvTextCodes codes, double gap, double x, double y) override;
  void SegmentText(const TmvLine&, std::string_view, TzvTextCodes, double) override {}

 private:
  QPrinter* FPrinter;
};

/// A QPrinter as the platform's printer device. It owns the painter of the running job and
/// the page canvas the core draws on.
class TzvQtPrinter : public TzvPrinterDevice {
 public:
  /// Over a QPrinter of its own, or over `printer` (not owned; a print preview's).
  explicit TzvQtPrinter(QPrinter* printer = nullptr);
  ~TzvQtPrinter() override;

  /// The program's printer, made on first use; it lives until the program ends.
  static TzvQtPrinter& Global();

  QPrinter& QtPrinter() { return *FPrinter; }
  TzvPrinterCanvas& Canvas() { return FCanvas; }

  /// Sends the output to a PDF file instead of a printer.
  void SetPdfFile(const QString& fileName);

  TzvPrinterMetrics Metrics() const override;
  /// Starts the job; false when the printer or the file could not be opened.
  bool BeginDoc(const std::string& title) override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Aborted() const override;
  bool Printing() const { return FPainter.isActive(); }

  /// The installed printers, the current one, its device block, then every printer's block in
  /// turn (each made current for it); the current printer is chosen again afterwards.
  void ReportAllPrinters(TzvPrinter& printer, TzvBaseStream& transcript);

 private:
  // Hands the painter, the printable page and its clip to the canvas (at each page's start).
  void BeginCanvasPage();

  std::unique_ptr<QPrinter> FOwnPrinter;
  QPrinter* FPrinter;
  QPainter FPainter;
  TzvPrinterCanvas FCanvas;
  bool FAborted = false;
};

/// The core printer over the global Qt printer and its page canvas.
TzvPrinter& GlobalPrinter();

/// Inches per unit of "Global_Length_Unit" (millimetres unless the user chose another).
double GlobalLengthInchesPerUnit();
