#include "layout/PrintPagesIcon.h"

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
  AutoArrange(FLayout->Extents());
  IconChanged();
}

void TzvPrintPagesIcon::OnPrinterChanged() { IconChanged(); }

void TzvPrintPagesIcon::SetPageSize(double height, double width) {
  FPageHeight = height;
  FPageWidth = width;
  SetOverlap(FOverlap);
}

void TzvPrintPagesIcon::SetOverlap(double overlap) {
  const double limit = std::min(FPageHeight, FPageWidth) / 2.0;
  FOverlap = std::isfinite(overlap) ? std::clamp(overlap, 0.0, std::max(0.0, limit)) : 0.0;
}

void TzvPrintPagesIcon::SetWide(int wide) { FWide = std::max(1, wide); }
void TzvPrintPagesIcon::SetHigh(int high) { FHigh = std::max(1, high); }

void TzvPrintPagesIcon::UpdatePageSize() {
  if (!FPrinter) return;
  SetPageSize(FPrinter->PrintableHeightIn(FInchesPerUnit), FPrinter->PrintableWidthIn(FInchesPerUnit));
}

void TzvPrintPagesIcon::RowColumn(int page, int& row, int& column) const {
  row = (page - 1) / FWide + 1;
  column = (page - 1) % FWide + 1;
}

TmvPoint TzvPrintPagesIcon::CellOrigin(int row, int column) const {
  return MakePoint(FOrigin.x + (row - 1) * StepDown(), FOrigin.y + (column - 1) * StepAcross(), 0.0);
}

TmvPoint TzvPrintPagesIcon::PageOrigin(int page) const {
  int row = 0, column = 0;
  RowColumn(page, row, column);
  return CellOrigin(row, column);
}

bool TzvPrintPagesIcon::ShowEveryPage() const {
  const int maxShown = TzvOptionVariables::Instance().PrintPagesMaxShowPages.Value();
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
    // Each page's leading edge, and its trailing edge where an overlap keeps it apart from the
    // next page's leading edge; without the whole grid only the outer frame.
    const auto edges = [&](int count, double step, double page, const auto& line) {
      for (int i = 0; i <= count; ++i) {
        const bool outer = i == 0 || i == count;
        if (!every && !outer) continue;
        line(i < count ? i * step : (count - 1) * step + page);
        if (every && FOverlap > 0.0 && i > 0 && i < count) line((i - 1) * step + page);
      }
    };
    edges(FWide, StepAcross(), FPageWidth, [&](double y) {
      stream.Line(MakePoint(FOrigin.x, FOrigin.y + y, 0.0), MakePoint(FOrigin.x + TotalHeight(), FOrigin.y + y, 0.0));
    });
    edges(FHigh, StepDown(), FPageHeight, [&](double x) {
      stream.Line(MakePoint(FOrigin.x + x, FOrigin.y, 0.0), MakePoint(FOrigin.x + x, FOrigin.y + TotalWidth(), 0.0));
    });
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
  if (!layoutExtents.Valid) return;
  const TmvVector size = layoutExtents.Size();
  FOrigin = MakePoint(layoutExtents.Min.x, layoutExtents.Min.y, 0.0);
  const auto count = [&](double extent, double step) {
    return static_cast<int>(std::trunc(std::max(0.0, extent - FOverlap) / step)) + 1;
  };
  SetHigh(count(size.x, StepDown()));
  SetWide(count(size.y, StepAcross()));
}
