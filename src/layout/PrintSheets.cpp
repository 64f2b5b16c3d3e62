#include "layout/PrintSheets.h"

#include "foundation/ZelLangbase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kCornerInsetMM = 2.0;
constexpr double kMarkArmMM = 4.0;      // half the length of an alignment cross
constexpr double kMarkDiamondMM = 2.5;  // half the diagonal of the diamond around it
constexpr double kDashMM = 4.0;
constexpr double kDashGapMM = 2.0;
// The small map on every tiled sheet: at most this large, at the foot of the sheet.
constexpr double kPlaceMapWidthMM = 30.0;
constexpr double kPlaceMapHeightMM = 18.0;
constexpr TzvColor kHereFill = MakeColor(190, 190, 190);

// A page's rectangle in layout coordinates: X down the sheet, Y across it.
struct PageBox {
  double x0, y0, x1, y1;
};

PageBox BoxOf(const TzvPrintPagesIcon& icon, int page) {
  const TmvPoint o = icon.PageOrigin(page);
  return {o.x, o.y, o.x + icon.PageHeight(), o.y + icon.PageWidth()};
}

// Whether the segment a-b meets the box (Liang-Barsky clipping of the segment's parameter).
bool SegmentMeetsBox(const TmvPoint& a, const TmvPoint& b, const PageBox& box) {
  double t0 = 0.0, t1 = 1.0;
  const double d[2] = {b.x - a.x, b.y - a.y};
  const double lo[2] = {box.x0 - a.x, box.y0 - a.y};
  const double hi[2] = {box.x1 - a.x, box.y1 - a.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0.0) {
      if (lo[axis] > 0.0 || hi[axis] < 0.0) return false;
      continue;
    }
    double ta = lo[axis] / d[axis], tb = hi[axis] / d[axis];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// Marks every page that a segment (or a point, a = b) drawn into it touches.
class TzvPageUseStream : public TzvCADStream {
 public:
  explicit TzvPageUseStream(const TzvPrintPagesIcon& icon)
      : FIcon(icon), FUsed(static_cast<std::size_t>(icon.PageCount()), false) {}

  std::vector<bool> Used() && { return std::move(FUsed); }

  void Text(std::string_view, const TmvPoint& anchor, TzvTextCodes, double) override { Mark(anchor, anchor); }
  void Point(const TmvPoint& p) override { Mark(p, p); }
  void Marker(const TmvPoint& p, double) override { Mark(p, p); }
  void MoveTo(const TmvPoint& p) override {
    FPen = p;
    Mark(p, p);
  }
  void LineTo(const TmvPoint& p) override {
    Mark(FPen, p);
    FPen = p;
  }

 private:
  // The pages of a row (or column) range [lo, hi] along one axis can meet: page i covers
  // [i * step, i * step + size].
  static void Range(double lo, double hi, double step, double size, int count, int& first, int& last) {
    first = std::max(0, static_cast<int>(std::ceil((lo - size) / step)));
    last = std::min(count - 1, static_cast<int>(std::floor(hi / step)));
  }
  void Mark(const TmvPoint& a, const TmvPoint& b) {
    if (!std::isfinite(a.x + a.y + b.x + b.y)) return;
    int r0 = 0, r1 = 0, c0 = 0, c1 = 0;
    const TmvPoint& o = FIcon.Origin();
    Range(std::min(a.x, b.x) - o.x, std::max(a.x, b.x) - o.x, FIcon.StepDown(), FIcon.PageHeight(), FIcon.High(), r0, r1);
    Range(std::min(a.y, b.y) - o.y, std::max(a.y, b.y) - o.y, FIcon.StepAcross(), FIcon.PageWidth(), FIcon.Wide(), c0,
          c1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const int page = r * FIcon.Wide() + c + 1;
        if (!FUsed[page - 1] && SegmentMeetsBox(a, b, BoxOf(FIcon, page))) FUsed[page - 1] = true;
      }
  }

  const TzvPrintPagesIcon& FIcon;
  std::vector<bool> FUsed;
  TmvPoint FPen = MakePoint(0.0, 0.0, 0.0);
};

double DotsPerMMX(const TzvPrinter& printer) { return printer.DotsPerInchX() / kMillimetresPerInch; }
double DotsPerMMY(const TzvPrinter& printer) { return printer.DotsPerInchY() / kMillimetresPerInch; }

// Texts of the sheets in black on the printer's canvas, in a font of the given size.
void SheetText(TzvPrinter& printer, std::string_view text, double xMM, double yMM, TzvTextCodes codes,
               double points, bool bold = false) {
  TzvCanvas& canvas = printer.Canvas();
  const TzvFont kept = canvas.Font();
  TzvFont font = kept;
  font.Size = points;
  font.Bold = bold;
  font.Color = zvColors::Black;
  canvas.SetFont(font);
  canvas.Text(text, codes, 0.0, xMM * DotsPerMMX(printer), yMM * DotsPerMMY(printer));
  canvas.SetFont(kept);
}

void SheetRectangle(TzvPrinter& printer, double leftMM, double topMM, double widthMM, double heightMM) {
  const double sx = DotsPerMMX(printer), sy = DotsPerMMY(printer);
  printer.Canvas().Rectangle(leftMM * sx, topMM * sy, (leftMM + widthMM) * sx, (topMM + heightMM) * sy);
}

std::string Millimetres(double mm) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::round(mm * 10.0) / 10.0);
  return text;
}

// A box on the sheet in millimetres from the printable corner.
struct SheetBox {
  double left, top, width, height;
};

// The page grid scaled to fit the box: each page's own cell (the step between pages, the whole
// page for the last row and column), pages left out dotted. With `here` 0 it is the full map
// and every cell is labelled; else it is a sheet's small map, unlabelled, with the cell of page
// `here` filled to show the sheet its own place.
void DrawGridMap(TzvPrinter& printer, const TzvPrintPagesIcon& icon, const std::vector<bool>& inUse,
                 const SheetBox& box, int here) {
  TzvCanvas& canvas = printer.Canvas();
  const double scale = std::min(box.width / icon.TotalWidth(), box.height / icon.TotalHeight());
  const double sx = DotsPerMMX(printer), sy = DotsPerMMY(printer);
  canvas.SetPenColor(zvColors::Black);
  for (int page = 1; page <= icon.PageCount(); ++page) {
    int row = 0, column = 0;
    icon.RowColumn(page, row, column);
    const double across = (column == icon.Wide() ? icon.PageWidth() : icon.StepAcross()) * scale;
    const double down = (row == icon.High() ? icon.PageHeight() : icon.StepDown()) * scale;
    const double left = box.left + (column - 1) * icon.StepAcross() * scale;
    const double top = box.top + (row - 1) * icon.StepDown() * scale;
    const bool printed = inUse.empty() || inUse[page - 1];
    canvas.SetPenStyle(printed ? TzvPenStyle::Solid : TzvPenStyle::Dot);
    if (page == here) {
      const TzvColor kept = canvas.BrushColor();
      canvas.SetBrushColor(kHereFill);
      canvas.Polygon(std::array<Tmv2DPoint, 4>{Tmv2DPoint{left * sx, top * sy}, {(left + across) * sx, top * sy},
                                               {(left + across) * sx, (top + down) * sy},
                                               {left * sx, (top + down) * sy}});
      canvas.SetBrushColor(kept);
    } else {
      SheetRectangle(printer, left, top, across, down);
    }
    if (here != 0) continue;
    const std::string label = PageLabel(row, column);
    SheetText(printer, printed ? label : label + " " + ZelText(TzvTextKey::BLANK_PAGE_STR), left + across / 2.0,
              top + down / 2.0, TzvTextCodes{1, 1}, printed ? 9.0 : 7.0, printed);
  }
  canvas.SetPenStyle(TzvPenStyle::Solid);
}

}  // namespace

std::string PageLabel(int row, int column) {
  std::string letters;
  for (int n = std::max(1, row); n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
  return letters + std::to_string(column);
}

std::vector<bool> PagesInUse(const TzvPrintPagesIcon& icon, const TzvLayoutDrawFunction& drawLayout) {
  TzvPageUseStream stream(icon);
  if (drawLayout) drawLayout(stream);
  return std::move(stream).Used();
}

std::vector<TzvSharedEdge> SharedEdges(const TzvPrintPagesIcon& icon, int page, const std::vector<bool>& inUse) {
  std::vector<TzvSharedEdge> edges;
  int row = 0, column = 0;
  icon.RowColumn(page, row, column);
  const PageBox box = BoxOf(icon, page);
  const double half = icon.Overlap() / 2.0;
  const auto printed = [&](int r, int c) {
    if (r < 1 || c < 1 || r > icon.High() || c > icon.Wide()) return 0;
    const int p = (r - 1) * icon.Wide() + c;
    return inUse.empty() || inUse[p - 1] ? p : 0;
  };
  // An edge across the sheet at x (above or below) or down the sheet at y (left or right).
  const auto across = [&](int neighbour, double x) {
    const double h = box.y1 - box.y0;
    edges.push_back({neighbour, MakePoint(x, box.y0, 0.0), MakePoint(x, box.y1, 0.0),
                     {MakePoint(x, box.y0 + 0.25 * h, 0.0), MakePoint(x, box.y0 + 0.75 * h, 0.0)}});
  };
  const auto down = [&](int neighbour, double y) {
    const double h = box.x1 - box.x0;
    edges.push_back({neighbour, MakePoint(box.x0, y, 0.0), MakePoint(box.x1, y, 0.0),
                     {MakePoint(box.x0 + 0.25 * h, y, 0.0), MakePoint(box.x0 + 0.75 * h, y, 0.0)}});
  };
  if (const int p = printed(row - 1, column)) across(p, box.x0 + half);
  if (const int p = printed(row, column - 1)) down(p, box.y0 + half);
  if (const int p = printed(row, column + 1)) down(p, box.y0 + icon.StepAcross() + half);
  if (const int p = printed(row + 1, column)) across(p, box.x0 + icon.StepDown() + half);
  return edges;
}

double DrawScaleCheck(TzvPrinter& printer, double leftMM, double topMM, bool sideBySide) {
  TzvCanvas& canvas = printer.Canvas();
  canvas.SetPenColor(zvColors::Black);
  canvas.SetPenStyle(TzvPenStyle::Solid);
  SheetText(printer, ZelText(TzvTextKey::SCALE_CHECK_STR), leftMM, topMM, TzvTextCodes{0, 0}, 9.0);
  const double top = topMM + 6.0;
  const struct {
    double side;
    TzvTextKey label;
  } squares[] = {{kScaleSquareMM, TzvTextKey::SCALE_SQUARE_MM_STR},
                 {kScaleSquareInchMM, TzvTextKey::SCALE_SQUARE_IN_STR}};
  double x = leftMM, y = top, bottom = top;
  for (const auto& square : squares) {
    SheetRectangle(printer, x, y, square.side, square.side);
    SheetText(printer, ZelText(square.label), x + square.side / 2.0, y + square.side / 2.0, TzvTextCodes{1, 1}, 14.0,
              true);
    bottom = std::max(bottom, y + square.side);
    if (sideBySide) x += square.side + 8.0;
    else y += square.side + 8.0;
  }
  return bottom - topMM;
}

void DrawFirstSheet(TzvPrinter& printer, const TzvPrintPagesIcon& icon, const std::vector<bool>& inUse,
                    double unitsPerMM) {
  const double inchesPerMM = 1.0 / kMillimetresPerInch;
  const double width = printer.PrintableWidthIn(inchesPerMM), height = printer.PrintableHeightIn(inchesPerMM);
  SheetText(printer,
            SubstituteText(ZelText(TzvTextKey::PAGE_MAP_STR), {std::to_string(icon.High()), std::to_string(icon.Wide()),
                                                                Millimetres(icon.Overlap() / unitsPerMM)}),
            0.0, 0.0, TzvTextCodes{0, 0}, 11.0, true);
  SheetText(printer, ZelText(TzvTextKey::JOIN_PAGES_STR), 0.0, 7.0, TzvTextCodes{0, 0}, 8.0);

  // The scale check down the left, the map to its right (or below it on a narrow sheet).
  const double checkTop = 14.0;
  const bool squaresFit = width >= kScaleSquareInchMM && height >= checkTop + 6.0 + 2 * kScaleSquareInchMM + 8.0;
  double mapLeft = 0.0, mapTop = checkTop, mapWidth = width, mapHeight = height - checkTop;
  if (squaresFit) {
    const double used = DrawScaleCheck(printer, 0.0, checkTop, false);
    if (width - kScaleSquareInchMM - 10.0 >= 40.0) {
      mapLeft = kScaleSquareInchMM + 10.0;
      mapTop = checkTop + 6.0;
      mapWidth = width - mapLeft;
    } else {
      mapTop = checkTop + used + 8.0;
    }
    mapHeight = height - mapTop;
  }
  // Kept off the printable edge, where the clip would take half of the outer lines.
  mapWidth -= 1.0;
  mapHeight -= 1.0;
  if (mapWidth < 20.0 || mapHeight < 20.0) return;

  DrawGridMap(printer, icon, inUse, {mapLeft, mapTop, mapWidth, mapHeight}, 0);
}

// ---------------------------------------------------------------------------------------------
// The page loop

namespace {

// Passes on only what can fall on one page (with a margin for texts), so that a page of a
// large layout holds its own part of it and not the whole layout clipped away.
class TzvPageCullStream : public TzvWrapperCADStream {
 public:
  TzvPageCullStream(TzvCADStream* target, const PageBox& box, double margin)
      : TzvWrapperCADStream(target), FBox{box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin} {}

  void Text(std::string_view text, const TmvPoint& anchor, TzvTextCodes codes, double gap) override {
    if (Meets(anchor, anchor)) TzvWrapperCADStream::Text(text, anchor, codes, gap);
  }
  void MoveTo(const TmvPoint& p) override {
    FPen = p;
    TzvWrapperCADStream::MoveTo(p);
  }
  void LineTo(const TmvPoint& p) override {
    // A segment off the page only moves the pen on, so that the next one starts right.
    if (Meets(FPen, p)) TzvWrapperCADStream::LineTo(p);
    else TzvWrapperCADStream::MoveTo(p);
    FPen = p;
  }
  void Line(const TmvPoint& a, const TmvPoint& b) override {
    if (Meets(a, b)) TzvWrapperCADStream::Line(a, b);
  }
  void Polyline(std::span<const TmvPoint> points) override {
    if (BoxMeets(points)) TzvWrapperCADStream::Polyline(points);
  }
  void Polygon(std::span<const TmvPoint> points) override {
    if (BoxMeets(points)) TzvWrapperCADStream::Polygon(points);
  }

 private:
  bool Meets(const TmvPoint& a, const TmvPoint& b) const {
    return !(std::max(a.x, b.x) < FBox.x0 || std::min(a.x, b.x) > FBox.x1 || std::max(a.y, b.y) < FBox.y0 ||
             std::min(a.y, b.y) > FBox.y1);
  }
  bool BoxMeets(std::span<const TmvPoint> points) const {
    if (points.empty()) return false;
    TmvPoint lo = points[0], hi = points[0];
    for (const TmvPoint& p : points) {
      lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
      hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
    }
    return Meets(lo, hi);
  }
  PageBox FBox;
  TmvPoint FPen = MakePoint(0.0, 0.0, 0.0);
};

// The trim lines (dashed) and alignment marks (a cross in a diamond) of a page's shared edges.
void DrawSharedEdges(TzvCADStream& stream, const std::vector<TzvSharedEdge>& edges, double unitsPerMM) {
  const double dash = kDashMM * unitsPerMM, gap = kDashGapMM * unitsPerMM;
  const double arm = kMarkArmMM * unitsPerMM, diamond = kMarkDiamondMM * unitsPerMM;
  for (const TzvSharedEdge& edge : edges) {
    stream.SetColor(zvColors::Gray);
    const TmvVector along = edge.TrimTo - edge.TrimFrom;
    const double length = std::hypot(along.x, along.y);
    for (double at = 0.0; at < length; at += dash + gap)
      stream.Line(edge.TrimFrom + along * (at / length), edge.TrimFrom + along * (std::min(at + dash, length) / length));
    stream.SetColor(zvColors::Black);
    for (const TmvPoint& m : edge.Marks) {
      stream.Line(m + MakeVector(-arm, 0.0, 0.0), m + MakeVector(arm, 0.0, 0.0));
      stream.Line(m + MakeVector(0.0, -arm, 0.0), m + MakeVector(0.0, arm, 0.0));
      stream.Polyline(std::array<TmvPoint, 5>{m + MakeVector(-diamond, 0.0, 0.0), m + MakeVector(0.0, diamond, 0.0),
                                              m + MakeVector(diamond, 0.0, 0.0), m + MakeVector(0.0, -diamond, 0.0),
                                              m + MakeVector(-diamond, 0.0, 0.0)});
    }
  }
}

// The page's label in each corner of the sheet (the top ones below the page line).
void DrawCornerLabels(TzvPrinter& printer, const std::string& label) {
  const double width = printer.PrintableWidthIn(1.0 / kMillimetresPerInch);
  const double height = printer.PrintableHeightIn(1.0 / kMillimetresPerInch);
  const double top = kCornerInsetMM + printer.LineHeight() / DotsPerMMY(printer);
  const double inset = kCornerInsetMM;
  SheetText(printer, label, inset, top, TzvTextCodes{0, 0}, 12.0, true);
  SheetText(printer, label, width - inset, top, TzvTextCodes{2, 0}, 12.0, true);
  SheetText(printer, label, inset, height - inset, TzvTextCodes{0, 2}, 12.0, true);
  SheetText(printer, label, width - inset, height - inset, TzvTextCodes{2, 2}, 12.0, true);
}

// The small map of the grid at the foot of a tiled sheet, centred, with the sheet's own place
// filled: whoever picks up a loose sheet sees where it goes.
void DrawPlaceMap(TzvPrinter& printer, const TzvPrintPagesIcon& icon, const std::vector<bool>& inUse, int page) {
  const double width = printer.PrintableWidthIn(1.0 / kMillimetresPerInch);
  const double height = printer.PrintableHeightIn(1.0 / kMillimetresPerInch);
  const double scale = std::min(kPlaceMapWidthMM / icon.TotalWidth(), kPlaceMapHeightMM / icon.TotalHeight());
  const double across = icon.TotalWidth() * scale, down = icon.TotalHeight() * scale;
  DrawGridMap(printer, icon, inUse, {(width - across) / 2.0, height - kCornerInsetMM - down, across, down}, page);
}

// The pages of one grid in a document already begun: the first sheet (tiled), then each page;
// every sheet but the document's first starts with NewPage. Returns the pages printed.
int PrintPageRun(TzvPrinterCADStream& stream, const TzvPrintPagesIcon& icon, const std::vector<int>& pages,
                 const std::vector<bool>& inUse, const TzvLayoutDrawFunction& drawLayout, TzvSheetStyle style,
                 bool& firstSheet) {
  const bool tiled = style == TzvSheetStyle::Tiled;
  const int count = icon.PageCount();
  TzvPrinter& printer = stream.Printer();
  const double unitsPerMM = 1.0 / (kMillimetresPerInch * stream.PrinterView().InchesPerLengthUnit());
  if (tiled) {
    if (!firstSheet) stream.NewPage();
    DrawFirstSheet(printer, icon, inUse, unitsPerMM);
    firstSheet = false;
  }
  int done = 0;
  for (const int page : pages) {
    if (stream.Aborted()) break;
    stream.SetPageOrigin(icon.PageOrigin(page));
    if (!firstSheet) stream.NewPage();
    firstSheet = false;
    if (tiled) {
      TzvPageCullStream onPage(&stream, BoxOf(icon, page), 0.25 * std::min(icon.PageHeight(), icon.PageWidth()));
      drawLayout(onPage);
      DrawSharedEdges(stream, SharedEdges(icon, page, inUse), unitsPerMM);
    } else {
      drawLayout(stream);
    }
    stream.FramePage();
    TzvCanvas& canvas = printer.Canvas();
    canvas.SetBrushColor(zvColors::White);
    canvas.SetPenColor(zvColors::Black);
    int row = 0, column = 0;
    icon.RowColumn(page, row, column);
    const std::string label = SubstituteText(
        ZelText(TzvTextKey::PAGE_ROW_COLUMN_STR),
        {std::to_string(page), std::to_string(count), std::to_string(row), std::to_string(icon.High()),
         std::to_string(column), std::to_string(icon.Wide())});
    stream.PrintLine(label);
    if (tiled) {
      DrawCornerLabels(printer, PageLabel(row, column));
      DrawPlaceMap(printer, icon, inUse, page);
    }
    if (style == TzvSheetStyle::OneSheet) {
      const double height = printer.PrintableHeightIn(1.0 / kMillimetresPerInch);
      DrawScaleCheck(printer, kCornerInsetMM, std::max(8.0, height - kScaleBandMM + 8.0), true);
    }
    ++done;
  }
  return done;
}

// The pages from .. to of the grid that are printed: all, or (tiled) those with something on them.
std::vector<int> PagesToPrint(const TzvPrintPagesIcon& icon, int from, int to, const std::vector<bool>& inUse) {
  std::vector<int> pages;
  for (int page = from; page <= to; ++page)
    if (inUse.empty() || (page >= 1 && page <= icon.PageCount() && inUse[page - 1])) pages.push_back(page);
  return pages;
}

}  // namespace

int PrintLayoutPages(TzvPrinterCADStream& stream, const TzvPrintPagesIcon& icon, int from, int to,
                     const TzvLayoutDrawFunction& drawLayout, TzvSheetStyle style) {
  if (to < from) return 0;
  const std::vector<bool> inUse =
      style == TzvSheetStyle::Tiled ? PagesInUse(icon, drawLayout) : std::vector<bool>{};
  const std::vector<int> pages = PagesToPrint(icon, from, to, inUse);
  if (pages.empty()) return 0;
  if (!stream.BeginDoc()) return 0;
  bool firstSheet = true;
  const int done = PrintPageRun(stream, icon, pages, inUse, drawLayout, style, firstSheet);
  stream.EndDoc();
  return done;
}

void ArrangeTiledPages(TzvPrintPagesIcon& pages, const TzvLayoutDrawFunction& drawLayout, double overlapMM,
                       double inchesPerUnit) {
  pages.UpdatePageSize();
  pages.SetOverlap(overlapMM / (kMillimetresPerInch * inchesPerUnit));
  pages.AutoArrange(TzvExtentsCADStream::Measure(drawLayout));
}

int PrintTiledLayout(TzvPrinter& printer, double inchesPerUnit, double overlapMM,
                     const TzvLayoutDrawFunction& drawLayout, int from, int to) {
  return PrintLayoutGroups(printer, inchesPerUnit, overlapMM, {drawLayout}, TzvSheetStyle::Tiled, from, to);
}

int PrintLayoutGroups(TzvPrinter& printer, double inchesPerUnit, double overlapMM,
                      const std::vector<TzvLayoutDrawFunction>& groups, TzvSheetStyle style, int from, int to) {
  // Each group gets its own grid over what it draws; the pages are numbered on through the
  // groups, which is what `from` and `to` count.
  struct Run {
    const TzvLayoutDrawFunction* Draw;
    std::unique_ptr<TzvPrintPagesIcon> Icon;
    std::vector<bool> InUse;
    std::vector<int> Pages;
  };
  std::vector<Run> runs;
  int offset = 0;
  for (const TzvLayoutDrawFunction& draw : groups) {
    if (!TzvExtentsCADStream::Measure(draw).Valid) continue;
    Run run{&draw, std::make_unique<TzvPrintPagesIcon>(&printer, inchesPerUnit), {}, {}};
    ArrangeTiledPages(*run.Icon, draw, style == TzvSheetStyle::Tiled ? overlapMM : 0.0, inchesPerUnit);
    if (style == TzvSheetStyle::Tiled) run.InUse = PagesInUse(*run.Icon, draw);
    const int count = run.Icon->PageCount();
    run.Pages = PagesToPrint(*run.Icon, std::max(1, from - offset), to > offset ? std::min(count, to - offset) : 0,
                             run.InUse);
    offset += count;
    runs.push_back(std::move(run));
  }
  if (std::none_of(runs.begin(), runs.end(), [](const Run& r) { return !r.Pages.empty(); })) return 0;
  TzvPrinterCADStream stream(printer, inchesPerUnit);
  if (!stream.BeginDoc()) return 0;
  bool firstSheet = true;
  int done = 0;
  for (const Run& run : runs)
    if (!run.Pages.empty() && !stream.Aborted())
      done += PrintPageRun(stream, *run.Icon, run.Pages, run.InUse, *run.Draw, style, firstSheet);
  stream.EndDoc();
  return done;
}
