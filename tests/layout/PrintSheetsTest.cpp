// Tiled printing against a fake printer: how many pages a layout needs for a paper and an
// overlap, page labels, pages left out when nothing lies on them, and the alignment marks two
// neighbouring pages share.
#include "layout/PrintSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kInchesPerMM = 1.0 / 25.4;

// Logs the job's page sequence.
class FakeDevice : public TzvPrinterDevice {
 public:
  TzvPrinterMetrics Metrics() const override { return metrics; }
  bool BeginDoc(const std::string&) override { log.push_back("BeginDoc"); return true; }
  void NewPage() override { log.push_back("NewPage"); }
  void EndDoc() override { log.push_back("EndDoc"); }
  void Abort() override {}
  bool Aborted() const override { return false; }
  TzvPrinterMetrics metrics;  // the default: A4 less 5 mm all round, 200 x 287 mm printable, 600 dpi
  std::vector<std::string> log;
};

// Keeps each sheet's line segments (in dots) and texts.
class SheetCanvas : public TzvStateCanvas {
 public:
  struct Segment {
    double x1, y1, x2, y2;
  };
  explicit SheetCanvas(FakeDevice& device) : TzvStateCanvas({0, 0, 4724, 6780}), FDevice(device) {}
  void MoveTo(double x, double y) override { SetPenPosition(x, y); }
  void LineTo(double x, double y) override {
    segments[Sheet()].push_back({PenPosition().x, PenPosition().y, x, y});
    SetPenPosition(x, y);
  }
  void Text(std::string_view text, TzvTextCodes, double, double, double) override {
    texts[Sheet()].emplace_back(text);
  }
  // Filled shapes: their left edge in dots.
  void Polygon(std::span<const Tmv2DPoint> points) override {
    double left = points.empty() ? 0.0 : points[0].x;
    for (const Tmv2DPoint& p : points) left = std::min(left, p.x);
    fills[Sheet()].push_back(left);
  }
  // Sheets counted from 0 by the device's new pages.
  int Sheet() const { return static_cast<int>(std::count(FDevice.log.begin(), FDevice.log.end(), "NewPage")); }
  std::map<int, std::vector<Segment>> segments;
  std::map<int, std::vector<std::string>> texts;
  std::map<int, std::vector<double>> fills;

 private:
  FakeDevice& FDevice;
};

// A printer with a grid of `wide` x 1 pages overlapping by 10 mm, and its stream.
struct Rig {
  explicit Rig(int wide) {
    pages.SetOverlap(10);
    pages.SetWide(wide);
    pages.SetHigh(1);
  }
  FakeDevice device;
  SheetCanvas canvas{device};
  TzvPrinter printer{device, canvas};
  TzvPrintPagesIcon pages{&printer, kInchesPerMM};
  TzvPrinterCADStream stream{printer, kInchesPerMM};
};

// A layout of line segments in millimetres (X down the sheet, Y across).
TzvLayoutDrawFunction Segments(std::vector<std::pair<TmvPoint, TmvPoint>> lines) {
  return [lines](TzvCADStream& s) {
    for (const auto& [a, b] : lines) s.Line(a, b);
  };
}

TmvPoint P(double x, double y) { return MakePoint(x, y, 0.0); }

}  // namespace

TEST(PrintSheets, PageCountFollowsTheLayoutThePaperAndTheOverlap) {
  struct Case {
    double down, across;      // layout extents, millimetres
    double pageH, pageW;      // printable page
    double overlap;
    int high, wide;
  } cases[] = {
      // 1.2 m x 0.8 m on A4 less 10 mm margins (277 x 190): steps of 267 and 180.
      {1200, 800, 277, 190, 10, 5, 5},
      {1200, 800, 277, 190, 0, 5, 5},
      {800, 1200, 277, 190, 10, 3, 7},
      {100, 100, 277, 190, 10, 1, 1},
      // A layout exactly one page long needs its overlap again to be covered with margin: the
      // grid, as without overlap, adds a page at an exact multiple.
      {277, 190, 277, 190, 10, 2, 2},
      {276, 189, 277, 190, 10, 1, 1},
      {543, 369, 277, 190, 10, 2, 2},
      {544, 370, 277, 190, 10, 3, 3},
      // An overlap beyond half the page is held at half of it.
      {600, 600, 200, 200, 150, 6, 6},
  };
  for (const Case& c : cases) {
    TzvPrintPagesIcon icon;
    icon.SetPageSize(c.pageH, c.pageW);
    icon.SetOverlap(c.overlap);
    TzvExtents box;
    box.Add(P(0, 0));
    box.Add(P(c.down, c.across));
    icon.AutoArrange(box);
    EXPECT_EQ(icon.High(), c.high) << c.down << " x " << c.across << " overlap " << c.overlap;
    EXPECT_EQ(icon.Wide(), c.wide) << c.down << " x " << c.across << " overlap " << c.overlap;
    // The grid covers the layout.
    EXPECT_GE(icon.TotalHeight(), c.down);
    EXPECT_GE(icon.TotalWidth(), c.across);
  }
}

TEST(PrintSheets, PagesOverlapByTheStripTheyShare) {
  TzvPrintPagesIcon icon;
  icon.SetPageSize(277, 190);
  icon.SetOverlap(10);
  icon.SetWide(3);
  icon.SetHigh(2);
  EXPECT_TRUE(SamePoint(icon.PageOrigin(2), P(0, 180)));
  EXPECT_TRUE(SamePoint(icon.PageOrigin(4), P(267, 0)));
  EXPECT_DOUBLE_EQ(icon.TotalWidth(), 2 * 180 + 190);
  EXPECT_DOUBLE_EQ(icon.TotalHeight(), 267 + 277);
}

TEST(PrintSheets, PageLabelsAreRowLettersAndColumnNumbers) {
  const struct {
    int row, column;
    const char* label;
  } cases[] = {{1, 1, "A1"}, {2, 3, "B3"}, {26, 12, "Z12"}, {27, 2, "AA2"}, {28, 1, "AB1"}, {52, 1, "AZ1"},
               {53, 1, "BA1"}, {702, 1, "ZZ1"}, {703, 1, "AAA1"}};
  for (const auto& c : cases) EXPECT_EQ(PageLabel(c.row, c.column), c.label);
}

TEST(PrintSheets, PagesWithNothingOnThemAreFoundAndLeftOut) {
  TzvPrintPagesIcon icon;
  icon.SetPageSize(100, 100);
  icon.SetOverlap(10);
  icon.SetWide(3);
  icon.SetHigh(1);  // pages across at 0, 90 and 180
  const struct {
    const char* what;
    std::vector<std::pair<TmvPoint, TmvPoint>> lines;
    std::vector<bool> used;
  } cases[] = {
      {"one line on the first page", {{P(10, 10), P(20, 20)}}, {true, false, false}},
      {"on the first and the last only", {{P(10, 10), P(20, 20)}, {P(50, 250), P(60, 260)}}, {true, false, true}},
      {"a line in the shared strip is on both pages", {{P(10, 95), P(80, 95)}}, {true, true, false}},
      {"a line across the middle page without a point on it", {{P(50, 50), P(50, 250)}}, {true, true, true}},
      {"a slanted line whose box, not itself, reaches the next page", {{P(-20, 95), P(5, 70)}}, {true, false, false}},
      {"outside the grid", {{P(500, 500), P(600, 600)}}, {false, false, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(PagesInUse(icon, Segments(c.lines)), c.used) << c.what;

  // Printed: the first sheet, then pages 1 and 3; page 1 has no shared edge (its neighbour is
  // left out), so it gets no trim line and no marks.
  Rig rig(3);
  TzvPrintPagesIcon& pages = rig.pages;
  TzvPrinterCADStream& stream = rig.stream;
  std::vector<TmvPoint> origins;
  const auto lines = Segments({{P(10, 10), P(20, 20)}, {P(50, 400), P(60, 410)}});
  const int printed = PrintLayoutPages(
      stream, pages, 1, 3,
      [&](TzvCADStream& s) {
        if (s.View()) origins.push_back(stream.PageOrigin());
        lines(s);
      },
      TzvSheetStyle::Tiled);
  EXPECT_EQ(printed, 2);
  EXPECT_EQ(rig.device.log, (std::vector<std::string>{"BeginDoc", "NewPage", "NewPage", "EndDoc"}));
  ASSERT_EQ(origins.size(), 2u);
  EXPECT_TRUE(SamePoint(origins[0], pages.PageOrigin(1)));
  EXPECT_TRUE(SamePoint(origins[1], pages.PageOrigin(3)));
  EXPECT_TRUE(SharedEdges(pages, 1, PagesInUse(pages, lines)).empty());
  // The map on the first sheet lists the blank page; each printed page carries its label in
  // all four corners.
  const auto& first = rig.canvas.texts[0];
  EXPECT_NE(std::find(first.begin(), first.end(), "A2 blank"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "100 mm"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "4 in"), first.end());
  EXPECT_EQ(std::count(rig.canvas.texts[2].begin(), rig.canvas.texts[2].end(), "A3"), 4);
  // Each printed page also fills its own place in the small map of the grid: A1 left of A3.
  auto& fills = rig.canvas.fills;
  EXPECT_TRUE(fills[0].empty());
  ASSERT_EQ(fills[1].size(), 1u);
  ASSERT_EQ(fills[2].size(), 1u);
  EXPECT_LT(fills[1][0], fills[2][0]);

  // Nothing on any page of the range: no document at all.
  rig.device.log.clear();
  EXPECT_EQ(PrintLayoutPages(stream, pages, 2, 2, lines, TzvSheetStyle::Tiled), 0);
  EXPECT_TRUE(rig.device.log.empty());
}

TEST(PrintSheets, BothPagesOfASharedEdgeMarkItAtTheSameLayoutPoints) {
  TzvPrintPagesIcon icon;
  icon.SetPageSize(277, 190);
  icon.SetOverlap(10);
  icon.SetWide(3);
  icon.SetHigh(3);
  for (int page = 1; page <= icon.PageCount(); ++page) {
    for (const TzvSharedEdge& edge : SharedEdges(icon, page, {})) {
      const std::vector<TzvSharedEdge> back = SharedEdges(icon, edge.Neighbour, {});
      const auto found = std::find_if(back.begin(), back.end(), [&](const TzvSharedEdge& e) { return e.Neighbour == page; });
      ASSERT_NE(found, back.end()) << page << " - " << edge.Neighbour;
      for (int k = 0; k < 2; ++k) EXPECT_TRUE(SamePoint(found->Marks[k], edge.Marks[k])) << page << " - " << edge.Neighbour;
      EXPECT_TRUE(SamePoint(found->TrimFrom, edge.TrimFrom));
      EXPECT_TRUE(SamePoint(found->TrimTo, edge.TrimTo));
      // The marks lie in the middle of the strip both pages print.
      const TmvPoint a = icon.PageOrigin(page), b = icon.PageOrigin(edge.Neighbour);
      for (const TmvPoint& m : edge.Marks)
        for (const TmvPoint& o : {a, b}) {
          EXPECT_GE(m.x, o.x + 5 - 1e-9);
          EXPECT_LE(m.x, o.x + 277 - 5 + 1e-9);
          EXPECT_GE(m.y, o.y + 5 - 1e-9);
          EXPECT_LE(m.y, o.y + 190 - 5 + 1e-9);
        }
    }
  }
  // Page 5 (B2) is in the middle: four shared edges; marks at 25 % and 75 % of its side.
  const std::vector<TzvSharedEdge> middle = SharedEdges(icon, 5, {});
  ASSERT_EQ(middle.size(), 4u);
  EXPECT_TRUE(SamePoint(middle[1].Marks[0], P(267 + 0.25 * 277, 180 + 5)));  // shared with B1
  EXPECT_TRUE(SamePoint(middle[1].Marks[1], P(267 + 0.75 * 277, 180 + 5)));
  EXPECT_TRUE(SamePoint(middle[3].Marks[0], P(534 + 5, 180 + 0.25 * 190)));  // shared with C2
}

TEST(PrintSheets, TheMarksPrintedOnNeighbouringSheetsMeetInTheLayout) {
  Rig rig(2);
  const TzvPrintPagesIcon& pages = rig.pages;
  ASSERT_EQ(PrintLayoutPages(rig.stream, pages, 1, 2, Segments({{P(10, 10), P(250, 350)}}), TzvSheetStyle::Tiled), 2);
  // The crosses' arms are 8 mm segments; their middles, taken back from each sheet's dots into
  // the layout (sheet x is layout Y, sheet y is layout X), must be the same points.
  const double dotsPerMM = 600 / 25.4;
  const auto marks = [&](int sheet, int page) {
    std::vector<TmvPoint> found;
    const TmvPoint origin = pages.PageOrigin(page);
    for (const auto& s : rig.canvas.segments[sheet]) {
      const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1) / dotsPerMM;
      if (std::abs(length - 8.0) > 1e-6 || std::abs(s.y1 - s.y2) > 1e-6) continue;  // the arm across the sheet
      found.push_back(P(origin.x + (s.y1 + s.y2) / 2 / dotsPerMM, origin.y + (s.x1 + s.x2) / 2 / dotsPerMM));
    }
    return found;
  };
  const std::vector<TmvPoint> left = marks(1, 1), right = marks(2, 2);
  ASSERT_EQ(left.size(), 2u);
  ASSERT_EQ(right.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(left[k].x, right[k].x, 1e-6);
    EXPECT_NEAR(left[k].y, right[k].y, 1e-6);
  }
  EXPECT_NEAR(left[0].y, pages.PageOrigin(2).y + 5, 1e-6) << "in the middle of the shared strip";
}
