/*
 * Keeps a grid of printer pages over a layout, draws it as an icon, and prints the layout page by
 * page through it. Page size comes from the printer's printable area in layout units; it is
 * refreshed on each arrangement, and the icon redraws when the printer signals a change. Follow
 * subscribes to one layout's change signal and deletion, and while following is on, each change
 * re-fits the grid to the layout's extents. Pages are numbered from 1 row by row, FWide to a row,
 * and PageOrigin maps a number to its cell for both drawing and printing.
 */
#include "layout/PrintPagesIcon.h"

#include "foundation/ZelLangbase.h"
#include "design/Part.h"
#include "foundation/ZelOptions.h"

#include <algorithm>
#include <cmath>

TzvPrintPagesIcon::TzvPrintPagesIcon(TzvPrinter* printer, double inchesPerUnit)
    : FPrinter(printer), FInchesPerUnit(inchesPerUnit) {
  UpdatePageSize();
  if (FPrinter) FPrinter->Connect(this, &TzvPrintPagesIcon::OnPrinterChanged, TzvPrinter::SignalPrinterChanged);
}

TzvPrintPagesIcon::~TzvPrintPagesIcon() {
  // Follow(nullptr) drops the layout's signal and deletion watch before the icon goes away.
  Follow(nullptr);
  if (FPrinter) FPrinter->Disconnect(this, &TzvPrintPagesIcon::OnPrinterChanged, TzvPrinter::SignalPrinterChanged);
}

void TzvPrintPagesIcon::Follow(Assemblytyp* layout) {
  if (layout == FLayout) return;
  if (FLayout) {
    FLayout->Disconnect(this, &TzvPrintPagesIcon::OnLayoutChanged, Assemblytyp::SignalChanged);
    FLayout->UnwatchDeletion(this);
  }
  FLayout = layout;
  if (!FLayout) return;
  // Watching deletion lets SupporterDeleting clear FLayout, so a deleted layout is never
  // disconnected through a dangling pointer.
  FLayout->WatchDeletion(this);
  FLayout->Connect(this, &TzvPrintPagesIcon::OnLayoutChanged, Assemblytyp::SignalChanged);
  if (FFollows) Rearrange();
}

void TzvPrintPagesIcon::SupporterDeleting(TzvEventObject* supporter) {
  if (supporter == FLayout) FLayout = nullptr;
  TzvCADIcon::SupporterDeleting(supporter);
}

void TzvPrintPagesIcon::SetFollowsLayout(bool on) {
  FFollows = on;
  if (FFollows && FLayout) Rearrange();
}

// A moved, turned, duplicated or deleted pattern: the grid covers the layout again, so printing
// its pages never cuts a pattern short or leaves one out.
void TzvPrintPagesIcon::OnLayoutChanged() {
  if (FFollows && FLayout) Rearrange();
}

void TzvPrintPagesIcon::Rearrange() {
  // Re-fits the grid, then signals the icon to redraw.
  AutoArrange(FLayout->Extents());
  IconChanged();
}

void TzvPrintPagesIcon::OnPrinterChanged() { IconChanged(); }

void TzvPrintPagesIcon::SetPageSize(double height, double width) {
  FPageHeight = height;
  FPageWidth = width;
}

// Counts are at least 1, so RowColumn never divides by zero.
void TzvPrintPagesIcon::SetWide(int wide) { FWide = std::max(1, wide); }
void TzvPrintPagesIcon::SetHigh(int high) { FHigh = std::max(1, high); }

void TzvPrintPagesIcon::UpdatePageSize() {
  if (!FPrinter) return;
  // Printable inches are converted to layout units through FInchesPerUnit.
  FPageHeight = FPrinter->PrintableHeightIn(FInchesPerUnit);
  FPageWidth = FPrinter->PrintableWidthIn(FInchesPerUnit);
}

void TzvPrintPagesIcon::RowColumn(int page, int& row, int& column) const {
  // Row by row from 1: with FWide 3, page 5 gives row 2, column 2.
  row = (page - 1) / FWide + 1;
  column = (page - 1) % FWide + 1;
}

TmvPoint TzvPrintPagesIcon::CellOrigin(int row, int column) const {
  // Rows step along x by the page height and columns along y by the page width, as AutoArrange
  // counts them.
  return MakePoint(FOrigin.x + (row - 1) * FPageHeight, FOrigin.y + (column - 1) * FPageWidth, 0.0);
}

TmvPoint TzvPrintPagesIcon::PageOrigin(int page) const {
  int row = 0, column = 0;
  RowColumn(page, row, column);
  return CellOrigin(row, column);
}

bool TzvPrintPagesIcon::ShowEveryPage() const {
  const int maxShown = TzvOptionVariables::Instance().PrintPagesMaxShowPages.Value();
  // A limit of 0 or less means every page is shown.
  return maxShown <= 0 || PageCount() <= maxShown;
}

TzvExtents TzvPrintPagesIcon::Extents() const {
  TzvExtents box;
  box.Add(FOrigin);
  box.Add(MakePoint(FOrigin.x + TotalHeight(), FOrigin.y + TotalWidth(), 0.0));
  return box;
}

void TzvPrintPagesIcon::Draw(TzvCADStream& stream) const {
  TzvOptionVariables& options = TzvOptionVariables::Instance();
  const bool every = ShowEveryPage();
  if (options.PrintPagesShowPages.Value()) {
    for (int i = 0; i <= FWide; ++i) {
      // Past the limit, only the outer frame is drawn, and the numbers become one "W x H" text.
      if (!every && i != 0 && i != FWide) continue;
      const double y = FOrigin.y + i * FPageWidth;
      stream.Line(MakePoint(FOrigin.x, y, 0.0), MakePoint(FOrigin.x + TotalHeight(), y, 0.0));
    }
    for (int i = 0; i <= FHigh; ++i) {
      if (!every && i != 0 && i != FHigh) continue;
      const double x = FOrigin.x + i * FPageHeight;
      stream.Line(MakePoint(x, FOrigin.y, 0.0), MakePoint(x, FOrigin.y + TotalWidth(), 0.0));
    }
  }
  if (options.PrintPagesShowNumbers.Value()) {
    if (every) {
      for (int page = 1; page <= PageCount(); ++page)
        stream.Text(std::to_string(page), PageOrigin(page), TzvTextCodes{}, 0.0);
    } else {
      stream.Text(std::to_string(FWide) + " x " + std::to_string(FHigh), PageOrigin(1), TzvTextCodes{}, 0.0);
    }
  }
}

void TzvPrintPagesIcon::DrawIcon(TzvCADStream& stream, const TmvTransform& placement) {
  TzvTransformedCADStream placed(&stream, placement);
  Draw(placed);
}

void TzvPrintPagesIcon::AutoArrange(const TzvExtents& layoutExtents) {
  UpdatePageSize();
  // An empty layout leaves the grid as it was, though the page size is still refreshed.
  if (!layoutExtents.Valid) return;
  const TmvVector size = layoutExtents.Size();
  FOrigin = MakePoint(layoutExtents.Min.x, layoutExtents.Min.y, 0.0);
  // Trunc plus one cell per axis: a 600-unit extent on 270-unit pages gives 3.
  SetHigh(static_cast<int>(std::trunc(size.x / FPageHeight)) + 1);
  SetWide(static_cast<int>(std::trunc(size.y / FPageWidth)) + 1);
}

int PrintLayoutPages(TzvPrinterCADStream& stream, const TzvPrintPagesIcon& icon, int from, int to,
                     const TzvLayoutDrawFunction& drawLayout) {
  // Returns the number of pages printed: 0 for an empty range or a document that does not begin.
  if (to < from) return 0;
  const int count = icon.PageCount();
  if (!stream.BeginDoc()) return 0;
  int printed = 0;
  for (int page = from; page <= to; ++page) {
    // An abort stops before the next page, and EndDoc is still called.
    if (stream.Aborted()) break;
    // The origin is set before NewPage and drawing, so drawLayout draws the whole layout relative
    // to this page's cell.
    stream.SetPageOrigin(icon.PageOrigin(page));
    if (page != from) stream.NewPage();
    drawLayout(stream);
    stream.FramePage();
    TzvCanvas& canvas = stream.Printer().Canvas();
    canvas.SetBrushColor(zvColors::White);
    canvas.SetPenColor(zvColors::Black);
    int row = 0, column = 0;
    icon.RowColumn(page, row, column);
    // Fills the six placeholders with page, page count, row, rows, column and columns, in that
    // order.
    const std::string label = SubstituteText(
        ZelText(TzvTextKey::PAGE_ROW_COLUMN_STR),
        {std::to_string(page), std::to_string(count), std::to_string(row), std::to_string(icon.High()),
         std::to_string(column), std::to_string(icon.Wide())});
    stream.PrintLine(label);
    ++printed;
  }
  stream.EndDoc();
  return printed;
}
