// Printing a layout: the print preview of the tiled pages, and the choice of printer or PDF.

#include "ui/LayoutPrinting.h"

#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "layout/LayoutPdfWriter.h"
#include "layout/PrintSheets.h"
#include "platform/TzvPlatform.h"
#include "ui/QtPrinter.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>

#include <filesystem>

namespace {
// Read anew on each call, so a changed "Page Overlap" option applies to the next print or PDF.
double OverlapMM() { return TzvOptionVariables::Instance().PageOverlap.Value(); }
}  // namespace

int PrintTiledPages(QPrinter& qtPrinter, const TzvLayoutDrawFunction& drawLayout) {
  // A single draw function is one page group; both overloads end in PrintLayoutGroups.
  return PrintTiledPages(qtPrinter, std::vector<TzvLayoutDrawFunction>{drawLayout});
}

int PrintTiledPages(QPrinter& qtPrinter, const std::vector<TzvLayoutDrawFunction>& groups) {
  // Actual size: the painter maps one printer dot to one device dot, never fitted to the page.
  qtPrinter.setFullPage(false);
  TzvQtPrinter device(&qtPrinter);
  TzvPrinter printer(device, device.Canvas());
  // With no chosen range every page is printed, 1 to INT_MAX. A range whose toPage is 0 keeps
  // INT_MAX as its end, so "from 3" prints page 3 onward.
  int from = 1, to = INT_MAX;
  if (qtPrinter.printRange() == QPrinter::PageRange && qtPrinter.fromPage() > 0) {
    from = qtPrinter.fromPage();
    to = qtPrinter.toPage() > 0 ? qtPrinter.toPage() : INT_MAX;
  }
  return PrintLayoutGroups(printer, GlobalLengthInchesPerUnit(), OverlapMM(), groups, TzvSheetStyle::Tiled, from, to);
}

bool PrintPagesCommand(QWidget* parent, const std::vector<TzvLayoutDrawFunction>& groups) {
  // The preview works on the program's shared printer, so paper chosen in it is also the paper
  // WriteTiledLayoutPdf reads later.
  QPrintPreviewDialog preview(&TzvQtPrinter::Global().QtPrinter(), parent);
  preview.setWindowTitle(QString::fromStdString(ZelText(TzvTextKey::PRINTING_STR)));
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                   [&groups](QPrinter* printer) { PrintTiledPages(*printer, groups); });
  return preview.exec() == QDialog::Accepted;
}

bool WriteTiledLayoutPdf(const std::string& fileName, const std::vector<TzvLayoutDrawFunction>& groups,
                         std::string& error) {
  const QRectF paper = TzvQtPrinter::Global().QtPrinter().pageLayout().fullRect(QPageLayout::Millimeter);
  TzvLayoutPdfOptions options;
  // A page layout with no positive size leaves the paper size in options as it is.
  if (paper.width() > 0.0 && paper.height() > 0.0) {
    options.PaperWidth = paper.width();
    options.PaperHeight = paper.height();
  }
  options.Overlap = OverlapMM();
  options.InchesPerUnit = GlobalLengthInchesPerUnit();
  // The PDF title is the file name without folder or extension: "out/shirt.pdf" gives "shirt".
  options.Title = std::filesystem::path(fileName).stem().string();
  return WriteLayoutPdf(fileName, groups, options, error);
}

bool PrintLayoutCommand(QWidget* parent, const std::vector<TzvLayoutDrawFunction>& groups) {
  TzvDialogs& dialogs = TzvPlatform::Dialogs();
  const int where = dialogs.Choose(ZelText(TzvTextKey::PRINTING_STR), ZelText(TzvTextKey::PRINT_WHERE_STR),
                                   {ZelText(TzvTextKey::PRINT_TO_PRINTER_STR), ZelText(TzvTextKey::PRINT_TO_PDF_STR)});
  // Choose gives the index of the answer: 0 the printer, 1 a PDF; any other value cancels.
  if (where == 0) return PrintPagesCommand(parent, groups);
  if (where != 1) return false;
  std::string name;
  if (!dialogs.SaveFileName(ZelText(TzvTextKey::PRINTING_STR), {}, {{ZelText(TzvTextKey::PDF_FILES_STR), {"*.pdf"}}},
                            name))
    return false;
  // The extension is added before the existence check, so the check is on the file that will be
  // written.
  if (std::filesystem::path(name).extension().empty()) name += ".pdf";
  // Never replaces a file without asking.
  if (std::filesystem::exists(name) &&
      dialogs.Message(TzvMessageKind::Confirmation, "", SubstituteText(ZelText(TzvTextKey::FILE_ALREADY_EXISTS_STR), {name}),
                      TzvMessageButtons::YesNo) != TzvAnswer::Yes)
    return false;
  std::string error;
  if (WriteTiledLayoutPdf(name, groups, error)) return true;
  dialogs.Message(TzvMessageKind::Error, "", error, TzvMessageButtons::Ok);
  return false;
}
