// The QPrinter device, its page canvas and the program's printer.

#include "ui/QtPrinter.h"

#include "foundation/ZelOptions.h"
#include "foundation/ZelStream.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinterInfo>

#include <cmath>

// ---------------------------------------------------------------------------------------------
// Page canvas

void TzvPrinterCanvas::BeginPage(QPainter* painter, const TzvRect2D& pageRect) {
  // The page rectangle also becomes the painter's clip, so nothing drawn outside the printable
  // area reaches the page.
  SetWindow(pageRect);
  Begin(painter);
  if (painter) painter->setClipRect(QRectF(pageRect.x1, pageRect.y1, pageRect.Width(), pageRect.Height()));
}

void TzvPrinterCanvas::Text(std::string_view text, TzvTextCodes codes, double /*gap*/, double x, double y) {
  Flush();
  QPainter* painter = Painter();
  if (!painter) return;
  const TzvFont f = Font();
  QFont font(QString::fromStdString(f.Name));
  // A font size of zero or less falls back to 8 points.
  font.setPointSizeF(f.Size > 0 ? f.Size : 8.0);
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  const QString s = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  // Measured on the printer, so that the box fits the text at the printer's resolution.
  const QFontMetricsF metrics(font, FPrinter);
  // Width and height are rounded to whole printer dots before the anchor moves. Horizontal 1
  // shifts left by half the width, 2 by the full width, and anything else keeps x as the left
  // edge; Vertical does the same with the height, and otherwise y is the top. For example, x =
  // 100.4, w = 41 and Horizontal 1 give left = 100 - 20 = 80, since w / 2 is integer division.
  const int w = static_cast<int>(std::lround(metrics.horizontalAdvance(s)));
  const int h = static_cast<int>(std::lround(metrics.height()));
  double left = std::round(x), top = std::round(y);
  if (codes.Horizontal == 1) left -= w / 2;
  else if (codes.Horizontal == 2) left -= w;
  if (codes.Vertical == 1) top -= h / 2;
  else if (codes.Vertical == 2) top -= h;
  // save and restore keep the font, pens, brush and opaque mode set here from leaking into later
  // drawing on the same painter.
  painter->save();
  painter->setFont(font);
  painter->setPen(Qt::black);
  painter->setBrush(Qt::white);
  painter->setBackground(Qt::white);
  painter->setBackgroundMode(Qt::OpaqueMode);
  painter->fillRect(QRectF(left, top, w, h), Qt::white);
  // drawText places the baseline, so adding the ascent puts the text's top at the box's top.
  painter->drawText(QPointF(left, top + metrics.ascent()), s);
  painter->restore();
}

// ---------------------------------------------------------------------------------------------
// Device

TzvQtPrinter::TzvQtPrinter(QPrinter* printer)
    : FOwnPrinter(printer ? nullptr : std::make_unique<QPrinter>(QPrinter::HighResolution)),
      FPrinter(printer ? printer : FOwnPrinter.get()),
      FCanvas(*FPrinter) {}

// Ends a painter that is still active, for instance when EndDoc was never called.
TzvQtPrinter::~TzvQtPrinter() {
  if (FPainter.isActive()) FPainter.end();
}

// A function-local static, built on the first call.
TzvQtPrinter& TzvQtPrinter::Global() {
  static TzvQtPrinter printer;
  return printer;
}

// Jobs go to this file from now on, until the output format or file name is changed again.
void TzvQtPrinter::SetPdfFile(const QString& fileName) {
  FPrinter->setOutputFormat(QPrinter::PdfFormat);
  FPrinter->setOutputFileName(fileName);
}

// All lengths are in millimetres. The offsets are the printable area's top-left corner on the
// paper, and the dots per inch are the printer's logical resolution.
TzvPrinterMetrics TzvQtPrinter::Metrics() const {
  const QPageLayout layout = FPrinter->pageLayout();
  const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
  const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
  TzvPrinterMetrics m;
  m.paperWidth = paper.width();
  m.paperHeight = paper.height();
  m.printableWidth = printable.width();
  m.printableHeight = printable.height();
  m.offsetX = printable.left();
  m.offsetY = printable.top();
  m.dotsPerInchX = FPrinter->logicalDpiX();
  m.dotsPerInchY = FPrinter->logicalDpiY();
  return m;
}

bool TzvQtPrinter::BeginDoc(const std::string& title) {
  // Clears any abort left over from the previous job.
  FAborted = false;
  FPrinter->setDocName(QString::fromStdString(title));
  // The painter's origin is the printable corner (the printer is not in full-page mode).
  if (!FPainter.begin(FPrinter)) return false;
  BeginCanvasPage();
  return true;
}

void TzvQtPrinter::BeginCanvasPage() {
  // The viewport is the printable area in device dots, so the canvas window runs from (0, 0) to
  // its width and height.
  const QRect page = FPainter.viewport();
  FCanvas.BeginPage(&FPainter, {0.0, 0.0, static_cast<double>(page.width()), static_cast<double>(page.height())});
}

void TzvQtPrinter::NewPage() {
  // Flushed before newPage, so drawing still held for the current page lands on that page.
  FCanvas.Flush();
  FPrinter->newPage();
  // A print preview records each page on a new picture, and the clip it carries over from the
  // last page hides everything drawn on it: every page sets its window and clip anew.
  BeginCanvasPage();
}

void TzvQtPrinter::EndDoc() {
  // The canvas ends before the painter it uses.
  FCanvas.End();
  if (FPainter.isActive()) FPainter.end();
}

void TzvQtPrinter::Abort() {
  // The flag makes Aborted true even if the printer's state does not become Aborted.
  FAborted = true;
  FPrinter->abort();
}

bool TzvQtPrinter::Aborted() const { return FAborted || FPrinter->printerState() == QPrinter::Aborted; }

void TzvQtPrinter::ReportAllPrinters(TzvPrinter& printer, TzvBaseStream& transcript) {
  const QStringList names = QPrinterInfo::availablePrinterNames();
  transcript.WriteLine("Printer Count: " + std::to_string(names.size()));
  for (const QString& name : names) transcript.WriteLine("Printer: " + name.toStdString());
  const QString current = FPrinter->printerName();
  // indexOf gives -1 when the current printer is not among the installed ones.
  transcript.WriteLine("Current Index: " + std::to_string(names.indexOf(current)));
  transcript.WriteLine("Current: " + current.toStdString());
  printer.ReportDevice(transcript);
  for (int i = 0; i < names.size(); ++i) {
    FPrinter->setPrinterName(names[i]);
    transcript.WriteLine("");
    transcript.WriteLine("");
    transcript.WriteLine("***************PRINTER*************************");
    transcript.WriteLine("Printer: " + names[i].toStdString());
    transcript.WriteLine("Index: " + std::to_string(i));
    printer.ReportDevice(transcript);
  }
  FPrinter->setPrinterName(current);
}

// ---------------------------------------------------------------------------------------------
// The program's printer

TzvPrinter& GlobalPrinter() {
  static TzvPrinter printer(TzvQtPrinter::Global(), TzvQtPrinter::Global().Canvas());
  return printer;
}

// Converts the chosen global length unit through the option's inch unit.
double GlobalLengthInchesPerUnit() {
  TzvOptionVariables& options = TzvOptionVariables::Instance();
  return InchesPerUnit(*options.GlobalLengthUnit.Value(), *options.units.inch);
}
