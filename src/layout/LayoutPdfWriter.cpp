/*
 * Renders a layout to PDF at true scale by giving the shared page loop a cairo PDF surface as its
 * printer device, then post-processes the bytes. WriteLayoutPdf measures every draw group and
 * sizes the paper, growing it in one-sheet mode. It then prints through TzvPdfPrinterDevice and
 * appends an incremental update that sets /PrintScaling /None before saving. In the device, each
 * sheet is a cairo save/restore pair: StartSheet opens it and NewPage or EndDoc closes it. The PDF
 * bytes collect in FDocument through the stream callback.
 */
#include "layout/LayoutPdfWriter.h"

#include "design/DxfOutput.h"
#include "layout/PrintSheets.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <regex>

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
// Drawing happens in 720 dots per inch, which StartSheet scales down to PDF points.
constexpr int kDotsPerInch = 720;

// For example, 210 mm becomes 210 / 25.4 * 72 ≈ 595.3 points.
double Points(double mm) { return mm / kMillimetresPerInch * kPointsPerInch; }

// This is cairo's write callback. It appends each chunk to the std::string given as the closure,
// so the whole PDF is held in memory.
cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

double LargestPageOverlap(double paperWidth, double paperHeight, double margin) {
  // For example, A4 with a 10 mm margin gives 210 / 2 - 10 = 95.
  return std::min(paperWidth, paperHeight) / 2.0 - margin;
}

bool PaperSizeByName(const std::string& name, double& width, double& height) {
  std::string n;
  // Characters are lower-cased through unsigned char, because std::tolower on a negative char
  // value is undefined.
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "a4") width = 210.0, height = 297.0;
  else if (n == "a3") width = 297.0, height = 420.0;
  else if (n == "letter") width = 215.9, height = 279.4;
  else return false;
  return true;
}

// ---------------------------------------------------------------------------------------------

TzvPdfPrinterDevice::TzvPdfPrinterDevice(double paperWidth, double paperHeight, double margin)
    : FCanvas({0.0, 0.0, (paperWidth - 2.0 * margin) / kMillimetresPerInch * kDotsPerInch,
               (paperHeight - 2.0 * margin) / kMillimetresPerInch * kDotsPerInch},
              kDotsPerInch / kMillimetresPerInch) {
  // The canvas window is the printable area in dots. For example, A4 with 10 mm margins gives 190
  // / 25.4 * 720 ≈ 5385.8 dots across.
  FMetrics.paperWidth = paperWidth;
  FMetrics.paperHeight = paperHeight;
  FMetrics.printableWidth = paperWidth - 2.0 * margin;
  FMetrics.printableHeight = paperHeight - 2.0 * margin;
  FMetrics.offsetX = margin;
  FMetrics.offsetY = margin;
  FMetrics.dotsPerInchX = kDotsPerInch;
  FMetrics.dotsPerInchY = kDotsPerInch;
}

TzvPdfPrinterDevice::~TzvPdfPrinterDevice() {
  FCanvas.End();
  if (FContext) cairo_destroy(FContext);
  if (FSurface) cairo_surface_destroy(FSurface);
}

void TzvPdfPrinterDevice::StartSheet() {
  // Dots from the printable corner, clipped to the printable area.
  cairo_save(FContext);
  cairo_translate(FContext, Points(FMetrics.offsetX), Points(FMetrics.offsetY));
  // 72 / 720 gives a tenth of a point per dot.
  cairo_scale(FContext, kPointsPerInch / kDotsPerInch, kPointsPerInch / kDotsPerInch);
  const TzvRect2D w = FCanvas.Window();
  cairo_rectangle(FContext, w.x1, w.y1, w.Width(), w.Height());
  cairo_clip(FContext);
  cairo_set_line_join(FContext, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(FContext, CAIRO_LINE_CAP_ROUND);
  // The canvas draws into the context only after the transform and clip are set.
  FCanvas.Begin(FContext);
  ++FSheets;
}

bool TzvPdfPrinterDevice::BeginDoc(const std::string& title) {
  FDocument.clear();
  FFailed = false;
  FAborted = false;
  FSheets = 0;
  // The surface is sized in points and writes through AppendTo into FDocument.
  FSurface = cairo_pdf_surface_create_for_stream(AppendTo, &FDocument, Points(FMetrics.paperWidth),
                                                 Points(FMetrics.paperHeight));
  // A failed surface is destroyed and cleared, so that later calls find no surface.
  if (cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(FSurface);
    FSurface = nullptr;
    return false;
  }
  // PDF 1.4 keeps a classic cross-reference table, which the viewer preferences are added to.
  cairo_pdf_surface_restrict_to_version(FSurface, CAIRO_PDF_VERSION_1_4);
  cairo_pdf_surface_set_metadata(FSurface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(FSurface, CAIRO_PDF_METADATA_CREATOR, "Ovenna");
  FContext = cairo_create(FSurface);
  // The first sheet is opened here. Later sheets come from NewPage.
  StartSheet();
  return true;
}

void TzvPdfPrinterDevice::NewPage() {
  if (!FContext) return;
  // Pending canvas drawing is flushed before the restore, so that it lands on this page.
  FCanvas.Flush();
  cairo_restore(FContext);
  cairo_show_page(FContext);
  StartSheet();
}

void TzvPdfPrinterDevice::EndDoc() {
  if (!FContext) return;
  FCanvas.End();
  cairo_restore(FContext);
  cairo_show_page(FContext);
  // The context's status is read before the context is destroyed. The surface's status is read
  // after finish, when the last bytes have been written.
  FFailed = cairo_status(FContext) != CAIRO_STATUS_SUCCESS;
  cairo_destroy(FContext);
  FContext = nullptr;
  cairo_surface_finish(FSurface);
  FFailed = FFailed || cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(FSurface);
  FSurface = nullptr;
  // A failed document is emptied, and WriteLayoutPdf reports an empty document as an error.
  if (FFailed) FDocument.clear();
}

// ---------------------------------------------------------------------------------------------

bool AskViewersNotToScale(std::string& pdf) {
  // The last trailer names the catalog; the last startxref gives the table the update follows.
  const std::size_t trailer = pdf.rfind("trailer");
  const std::size_t startxref = pdf.rfind("startxref");
  // startxref must follow the trailer it belongs to.
  if (trailer == std::string::npos || startxref == std::string::npos || startxref < trailer) return false;
  const std::string tail = pdf.substr(trailer);
  std::smatch root, size, info, prev;
  // /Root, /Size and the startxref offset are all needed to write the update. Without any of them
  // the text is left unchanged.
  if (!std::regex_search(tail, root, std::regex(R"(/Root\s+(\d+)\s+(\d+)\s+R)")) ||
      !std::regex_search(tail, size, std::regex(R"(/Size\s+(\d+))")) ||
      !std::regex_search(tail, prev, std::regex(R"(startxref\s+(\d+))")))
    return false;
  const std::string number = root[1], generation = root[2];
  // The catalog object: its dictionary is everything between "obj" and "endobj".
  const std::string header = "\n" + number + " " + generation + " obj";
  // The last definition of the object is the one in force in an incrementally updated file.
  const std::size_t at = pdf.rfind(header);
  if (at == std::string::npos) return false;
  const std::size_t open = pdf.find("<<", at), end = pdf.find("endobj", at);
  if (open == std::string::npos || end == std::string::npos || open > end) return false;
  // The dictionary's closing >> is the last one before endobj.
  const std::size_t close = pdf.rfind(">>", end);
  if (close == std::string::npos || close < open) return false;
  std::string catalog = pdf.substr(open, close - open);  // without the final ">>"
  // A catalog that already has viewer preferences is left alone and false is returned.
  if (catalog.find("/ViewerPreferences") != std::string::npos) return false;
  catalog += " /ViewerPreferences << /PrintScaling /None >>\n>>";

  std::string update = "\n";
  // objectAt counts the leading newline, so the offset points at the object number itself.
  const std::size_t objectAt = pdf.size() + update.size();
  update += number + " " + generation + " obj\n" + catalog + "\nendobj\n";
  const std::size_t xrefAt = pdf.size() + update.size();
  char entry[32];
  // The cross-reference entry has the fixed 20-byte form: a ten-digit offset, a five-digit
  // generation and n for in use.
  std::snprintf(entry, sizeof entry, "%010zu %05d n \n", objectAt, std::stoi(generation));
  // This is a subsection holding one entry, for the catalog's object number alone.
  update += "xref\n" + number + " 1\n" + entry;
  // The new trailer repeats /Size and /Root, keeps /Info if there is one, and points /Prev at the
  // old table so readers can chain back.
  update += "trailer\n<< /Size " + std::string(size[1]) + " /Root " + number + " " + generation + " R";
  if (std::regex_search(tail, info, std::regex(R"(/Info\s+\d+\s+\d+\s+R)"))) update += " " + std::string(info[0]);
  update += " /Prev " + std::string(prev[1]) + " >>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
  pdf += update;
  return true;
}

bool WriteLayoutPdf(const std::string& path, const TzvLayoutDrawFunction& drawLayout,
                    const TzvLayoutPdfOptions& options, std::string& error, int* sheets) {
  // A single draw function becomes one group.
  return WriteLayoutPdf(path, std::vector<TzvLayoutDrawFunction>{drawLayout}, options, error, sheets);
}

bool WriteLayoutPdf(const std::string& path, const std::vector<TzvLayoutDrawFunction>& groups,
                    const TzvLayoutPdfOptions& options, std::string& error, int* sheets) {
  // This is layout units per millimetre. With the default of 1/25.4 inches per unit it equals 1.
  const double unitsPerMM = 1.0 / (kMillimetresPerInch * options.InchesPerUnit);
  // One sheet per group grows to hold the largest group.
  TmvVector largest = MakeVector(0.0, 0.0, 0.0);
  bool any = false;
  for (const TzvLayoutDrawFunction& draw : groups) {
    const TzvExtents box = TzvExtentsCADStream::Measure(draw);
    // Groups that draw nothing are skipped only for sizing. They are still passed to the printer.
    if (!box.Valid) continue;
    any = true;
    const TmvVector size = box.Size();
    largest = MakeVector(std::max(largest.x, size.x), std::max(largest.y, size.y), 0.0);
  }
  if (!any) {
    error = path + ": the layout is empty; nothing to print";
    return false;
  }
  double paperWidth = options.PaperWidth, paperHeight = options.PaperHeight;
  if (options.OneSheet) {
    // The sheet grows to hold the layout, with the scale check below it (and a millimetre to
    // spare, so that the layout is within one page, not on its edge).
    const double squares = kScaleSquareMM + kScaleSquareInchMM + 16.0;
    // The width is the largest of three values: the printable width, the layout's Y size plus 1
    // mm, and the scale squares plus 16 mm. The layout's X size runs down the sheet.
    paperWidth = std::max(paperWidth - 2.0 * options.Margin, std::max(largest.y / unitsPerMM + 1.0, squares)) +
                 2.0 * options.Margin;
    // The height is the layout's X size plus 1 mm plus the scale band, and it replaces the height
    // given in the options.
    paperHeight = largest.x / unitsPerMM + 1.0 + kScaleBandMM + 2.0 * options.Margin;
  }
  // Margins of half the smaller side or more leave no printable area.
  if (LargestPageOverlap(paperWidth, paperHeight, options.Margin) <= 0.0) {
    error = path + ": the paper is too small for its margins";
    return false;
  }
  TzvPdfPrinterDevice device(paperWidth, paperHeight, options.Margin);
  TzvPrinter printer(device, device.Canvas());
  const int printed = PrintLayoutGroups(printer, options.InchesPerUnit, options.Overlap, groups,
                                        options.OneSheet ? TzvSheetStyle::OneSheet : TzvSheetStyle::Tiled);
  std::string document = device.Document();
  if (printed == 0 || document.empty()) {
    error = path + ": the PDF could not be made";
    return false;
  }
  if (!AskViewersNotToScale(document)) {
    error = path + ": the PDF's catalog could not be marked for printing at actual size";
    return false;
  }
  // sheets is set only when the file was saved.
  if (!SaveTextAtomically(path, document, error)) return false;
  if (sheets) *sheets = device.Sheets();
  return true;
}
