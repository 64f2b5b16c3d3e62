// Printing a layout: the page range through the print dialog, and the layout on one sheet.

#include "ui/LayoutPrinting.h"

#include "ui/QtPrinter.h"

#include <QPrintDialog>

int PrintPages(TzvPrinter& printer, double inchesPerUnit, const TzvPrintPagesIcon& icon, int from, int to,
               const TzvLayoutDrawFunction& drawLayout) {
  TzvPrinterCADStream stream(printer, inchesPerUnit);
  return PrintLayoutPages(stream, icon, from, to, drawLayout);
}

int PrintPagesCommand(QWidget* parent, TzvPrinter& printer, const TzvPrintPagesIcon& icon,
                      const TzvLayoutDrawFunction& drawLayout) {
  TzvQtPrinter& device = TzvQtPrinter::Global();
  const int count = icon.PageCount();
  QPrintDialog dialog(&device.QtPrinter(), parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setMinMax(1, count);
  dialog.setFromTo(1, count);
  if (dialog.exec() != QDialog::Accepted) return -1;
  int from = 1, to = count;
  if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
    from = dialog.fromPage();
    to = dialog.toPage();
  }
  return PrintPages(printer, GlobalLengthInchesPerUnit(), icon, from, to, drawLayout);
}

bool PrintLayoutOnOneSheet(TzvPrinter& printer, const TzvView& windowView, const TzvExtents& extents,
                           const TzvLayoutDrawFunction& drawLayout) {
  if (!printer.BeginDoc()) return false;
  Tzv3DView view(&printer.Canvas());
  view.SetViewTransformSilently(windowView.ViewTransform());
  if (extents.Valid) view.ZoomExtents(extents.Min, extents.Max);
  else view.ZoomDefault();
  TzvViewCADStream stream(&view);
  drawLayout(stream);
  printer.EndDoc();
  return true;
}
