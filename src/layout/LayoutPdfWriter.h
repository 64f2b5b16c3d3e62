#pragma once
// PDF of a layout at true scale, written with cairo through the same page loop as the desktop
// program's printer (PrintLayoutPages): tiled pages with overlap, trim lines, alignment marks,
// labels and a first sheet with the map and the scale check; or the whole layout on one sheet
// that grows to fit. The file asks viewers to print at actual size (/PrintScaling /None).
//
//   TzvLayoutPdfOptions options;                       // A4, 10 mm margins and overlap
//   WriteLayoutPdf("layout.pdf", [&](TzvCADStream& s) { layout.Draw(s); }, options, error);

#include "layout/CairoCanvas.h"
#include "layout/Printer.h"
#include "layout/PrintPagesIcon.h"

#include <string>
#include <vector>

struct TzvLayoutPdfOptions {
  double PaperWidth = 210.0;  ///< millimetres across the sheet
  double PaperHeight = 297.0; ///< millimetres down the sheet
  /// Border left unprinted all round, in millimetres: wider than a home printer's unprintable
  /// border, so that nothing is lost when the PDF is printed at actual size.
  double Margin = 10.0;
  double Overlap = 10.0;  ///< millimetres each page repeats of its neighbours
  bool OneSheet = false;  ///< the whole layout on one sheet that grows to fit
  double InchesPerUnit = 1.0 / 25.4;  ///< the layout's length unit
  std::string Title = "Ovenna";
};

/// The largest overlap (millimetres) a paper size and margin allow: under half the smaller
/// printable side. Negative when the margins leave no printable area.
double LargestPageOverlap(double paperWidth, double paperHeight, double margin);

/// Paper by name (A4, A3, Letter; any case), millimetres across and down. False when unknown.
bool PaperSizeByName(const std::string& name, double& width, double& height);

/// A cairo PDF document as a printer device: sheets of the paper size, the printable area the
/// paper less the margin, 720 dots to the inch; the document is kept in memory.
class TzvPdfPrinterDevice : public TzvPrinterDevice {
 public:
  TzvPdfPrinterDevice(double paperWidth, double paperHeight, double margin);
  ~TzvPdfPrinterDevice() override;

  TzvCairoCanvas& Canvas() { return FCanvas; }
  TzvPrinterMetrics Metrics() const override { return FMetrics; }
  bool BeginDoc(const std::string& title) override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override { FAborted = true; }
  bool Aborted() const override { return FAborted; }

  /// The finished document (after EndDoc); empty when cairo failed.
  const std::string& Document() const { return FDocument; }
  int Sheets() const { return FSheets; }

 private:
  void StartSheet();
  TzvPrinterMetrics FMetrics;
  TzvCairoCanvas FCanvas;
  struct _cairo_surface* FSurface = nullptr;
  cairo_t* FContext = nullptr;
  std::string FDocument;
  bool FFailed = false;
  bool FAborted = false;
  int FSheets = 0;
};

/// Adds /ViewerPreferences << /PrintScaling /None >> to the document catalog of a PDF with a
/// classic cross-reference table, as an incremental update (the original bytes are kept).
/// False, leaving the text unchanged, when the file's structure is not the one expected.
bool AskViewersNotToScale(std::string& pdf);

/// Writes the PDF atomically. False with a message naming the file (or saying the layout is
/// empty). `sheets` (optional) receives the number of sheets written.
bool WriteLayoutPdf(const std::string& path, const TzvLayoutDrawFunction& drawLayout,
                    const TzvLayoutPdfOptions& options, std::string& error, int* sheets = nullptr);
/// The same for a layout in page groups (one per sheet of a nest, PrintLayoutGroups): each
/// group's pages together, each group starting on a new page; one sheet: a page per group.
bool WriteLayoutPdf(const std::string& path, const std::vector<TzvLayoutDrawFunction>& groups,
                    const TzvLayoutPdfOptions& options, std::string& error, int* sheets = nullptr);
