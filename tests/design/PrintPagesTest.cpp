// Page grid, automatic arrangement and printing a page range against a fake printer.
#include "layout/PrintPagesIcon.h"
#include "layout/ZelPrinterPagesDlg.h"

#include "foundation/ZelOptions.h"
#include "foundation/ZelStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Writes the job's page sequence into a shared log; can abort after a number of pages.
class FakePrinterDevice : public TzvPrinterDevice {
 public:
  explicit FakePrinterDevice(std::vector<std::string>& log) : FLog(log) {}
  TzvPrinterMetrics Metrics() const override { return FMetrics; }
  bool BeginDoc(const std::string&) override { FLog.push_back("BeginDoc"); ++FPages; return true; }
  void NewPage() override {
    FLog.push_back("NewPage");
    if (++FPages > FAbortAfter) FAborted = true;
  }
  void EndDoc() override { FLog.push_back("EndDoc"); }
  void Abort() override { FAborted = true; }
  bool Aborted() const override { return FAborted || FPages > FAbortAfter; }

  TzvPrinterMetrics FMetrics;
  int FAbortAfter = 1000;

 private:
  std::vector<std::string>& FLog;
  int FPages = 0;
  bool FAborted = false;
};

// Logs texts with their position, and counts line segments.
class LoggingCanvas : public TzvStateCanvas {
 public:
  explicit LoggingCanvas(std::vector<std::string>& log) : TzvStateCanvas({0, 0, 4000, 6000}), FLog(log) {}
  void Text(std::string_view text, TzvTextCodes, double, double x, double y) override {
    FLog.push_back("Text " + std::string(text) + " @" + std::to_string(std::lround(x)) + "," +
                   std::to_string(std::lround(y)));
  }
  void LineTo(double, double) override { ++FLines; }
  int FLines = 0;

 private:
  std::vector<std::string>& FLog;
};

// Counts what the page grid draws.
class CountingStream : public TzvCADStream {
 public:
  void Line(const TmvPoint&, const TmvPoint&) override { ++lines; }
  void Text(std::string_view text, const TmvPoint&, TzvTextCodes, double) override { texts.emplace_back(text); }
  int lines = 0;
  std::vector<std::string> texts;
};

// Restores a page-grid option after a test changed it.
class OptionGuard {
 public:
  OptionGuard() : FMax(TzvOptionVariables::Instance().PrintPagesMaxShowPages.Value()) {}
  ~OptionGuard() { TzvOptionVariables::Instance().PrintPagesMaxShowPages.SetValue(FMax); }

 private:
  int FMax;
};

struct PrinterRig {
  std::vector<std::string> log;
  FakePrinterDevice device{log};
  LoggingCanvas canvas{log};
  TzvPrinter printer{device, canvas};
};

}  // namespace

TEST(PrintPagesIcon, RowColumnAndPageOrigin) {
  TzvPrintPagesIcon icon;
  icon.SetPageSize(280.0, 200.0);
  icon.SetWide(3);
  icon.SetHigh(2);
  struct Case { int page, row, column; double x, y; };
  for (const Case& c : {Case{1, 1, 1, 0, 0}, Case{3, 1, 3, 0, 400}, Case{4, 2, 1, 280, 0}, Case{6, 2, 3, 280, 400}}) {
    int row = 0, column = 0;
    icon.RowColumn(c.page, row, column);
    EXPECT_EQ(row, c.row) << c.page;
    EXPECT_EQ(column, c.column) << c.page;
    const TmvPoint o = icon.PageOrigin(c.page);
    EXPECT_DOUBLE_EQ(o.x, c.x) << c.page;
    EXPECT_DOUBLE_EQ(o.y, c.y) << c.page;
  }
  EXPECT_EQ(icon.PageCount(), 6);
  const TzvExtents box = icon.Extents();
  EXPECT_DOUBLE_EQ(box.Max.x, 560.0);
  EXPECT_DOUBLE_EQ(box.Max.y, 600.0);
}

TEST(PrintPagesIcon, PageSizeComesFromThePrinterAndFollowsIt) {
  PrinterRig rig;
  rig.device.FMetrics.printableWidth = 190.5;   // 4500 dots at 600 dpi
  rig.device.FMetrics.printableHeight = 254.0;  // 6000 dots
  TzvPrintPagesIcon icon(&rig.printer);
  EXPECT_NEAR(icon.PageWidth(), 190.5, 1e-9);
  EXPECT_NEAR(icon.PageHeight(), 254.0, 1e-9);
  int changes = 0;
  struct Listener : TzvEventObject {
    int* count;
    void On() { ++*count; }
  } listener;
  listener.count = &changes;
  icon.Connect(&listener, &Listener::On, TzvCADIcon::SignalIconChanged);
  rig.printer.AnnouncePrinterChanged();
  EXPECT_EQ(changes, 1);
  icon.Disconnect(&listener, &Listener::On, TzvCADIcon::SignalIconChanged);
}

TEST(PrintPagesIcon, AutoArrangeCountsWholePagesPlusOne) {
  TzvPrintPagesIcon icon;
  icon.SetPageSize(100.0, 50.0);
  struct Case { double sx, sy; int high, wide; };
  for (const Case& c : {Case{200.0, 10.0, 3, 1}, Case{99.0, 49.0, 1, 1}, Case{250.0, 120.0, 3, 3}}) {
    TzvExtents box;
    box.Add(MakePoint(-40.0, 7.0, 0.0));  // only the size counts
    box.Add(MakePoint(-40.0 + c.sx, 7.0 + c.sy, 0.0));
    icon.AutoArrange(box);
    EXPECT_EQ(icon.High(), c.high) << c.sx;
    EXPECT_EQ(icon.Wide(), c.wide) << c.sy;
  }
  icon.SetWide(4);
  icon.AutoArrange(TzvExtents{});
  EXPECT_EQ(icon.Wide(), 4) << "nothing drawn: the grid stays";
}

TEST(PrintPagesIcon, GridShowsEveryPageOnlyUpToTheLimit) {
  OptionGuard guard;
  struct Case { int maxShown, wide, high, lines; std::vector<std::string> texts; };
  const std::vector<Case> cases = {
      {30, 6, 6, 4, {"6 x 6"}},
      {30, 6, 5, 13, {}},  // 30 numbers
      {0, 6, 6, 14, {}},   // 36 numbers
  };
  for (const Case& c : cases) {
    TzvOptionVariables::Instance().PrintPagesMaxShowPages.SetValue(c.maxShown);
    TzvPrintPagesIcon icon;
    icon.SetWide(c.wide);
    icon.SetHigh(c.high);
    CountingStream stream;
    icon.Draw(stream);
    EXPECT_EQ(stream.lines, c.lines) << c.maxShown << " " << c.wide << "x" << c.high;
    if (!c.texts.empty()) {
      EXPECT_EQ(stream.texts, c.texts);
    } else {
      ASSERT_EQ(static_cast<int>(stream.texts.size()), c.wide * c.high);
      EXPECT_EQ(stream.texts.front(), "1");
      EXPECT_EQ(stream.texts.back(), std::to_string(c.wide * c.high));
    }
  }
}

TEST(PrintLayoutPages, PrintsARangeWithNewPageBetweenPagesAndALabelOnTheFirstLine) {
  PrinterRig rig;
  TzvPrintPagesIcon icon(&rig.printer);
  icon.SetWide(2);
  icon.SetHigh(2);
  TzvPrinterCADStream stream(rig.printer, 1.0 / 25.4);
  std::vector<TmvPoint> origins;
  const int printed = PrintLayoutPages(stream, icon, 2, 3, [&](TzvCADStream& s) {
    origins.push_back(static_cast<TzvPrinterCADStream&>(s).PageOrigin());
  });
  EXPECT_EQ(printed, 2);
  const std::vector<std::string> expected = {
      "BeginDoc",
      "Text Page:2 of 4 Row:1 of 2 Column:2 of 2 @20,20",
      "NewPage",
      "Text Page:3 of 4 Row:2 of 2 Column:1 of 2 @20,20",
      "EndDoc",
  };
  EXPECT_EQ(rig.log, expected);
  ASSERT_EQ(origins.size(), 2u);
  EXPECT_TRUE(SamePoint(origins[0], icon.PageOrigin(2)));
  EXPECT_TRUE(SamePoint(origins[1], icon.PageOrigin(3)));
  EXPECT_EQ(rig.canvas.FLines, 8) << "each page framed";
  EXPECT_FALSE(stream.Printing());
}

TEST(PrintLayoutPages, EmptyRangeStartsNoDocumentAndAbortStopsBeforeTheNextPage) {
  PrinterRig rig;
  TzvPrintPagesIcon icon(&rig.printer);
  TzvPrinterCADStream stream(rig.printer, 1.0 / 25.4);
  int draws = 0;
  EXPECT_EQ(PrintLayoutPages(stream, icon, 3, 2, [&](TzvCADStream&) { ++draws; }), 0);
  EXPECT_TRUE(rig.log.empty());

  rig.device.FAbortAfter = 1;
  // the job is aborted while page 2 prints: page 3 never starts
  EXPECT_EQ(PrintLayoutPages(stream, icon, 1, 4, [&](TzvCADStream&) { ++draws; }), 2);
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(rig.log.back(), "EndDoc");
}

TEST(PrinterView, APointOnAPagePrintsAtTrueScaleFromThePrintableCorner) {
  PrinterRig rig;
  TzvPrintPagesIcon icon(&rig.printer);
  TzvPrinterCADStream stream(rig.printer, 1.0 / 25.4);
  stream.SetPageOrigin(icon.PageOrigin(4));
  const TmvPoint world = icon.PageOrigin(4) + MakeVector(10.0, 20.0, 0.0);
  const Tmv2DPoint dots = stream.PrinterView().ProjectDots(world);
  EXPECT_DOUBLE_EQ(dots.x, std::round(20.0 / 25.4 * 600.0)) << "world Y runs across the sheet";
  EXPECT_DOUBLE_EQ(dots.y, std::round(10.0 / 25.4 * 600.0)) << "world X runs down the sheet";
  TmvPoint back;
  ASSERT_TRUE(stream.PrinterView().ScreenToPlane(back, 20.0 / 25.4 * 600.0, 10.0 / 25.4 * 600.0));
  EXPECT_TRUE(SamePoint(back, world));
}

TEST(Printer, MetricsInDotsAndTheDeviceReport) {
  PrinterRig rig;  // A4 with 5 mm offsets and 200 x 287 mm printable at 600 dpi
  EXPECT_EQ(rig.printer.PrintableWidthDots(), 4724);
  EXPECT_EQ(rig.printer.RightMargin(), rig.printer.PhysicalWidth() - rig.printer.PhysicalOffsetX() - 4724);
  EXPECT_EQ(rig.printer.ToDotsX(1.0 / 25.4, 25.4), 600);
  EXPECT_NEAR(rig.printer.FromDotsY(1.0 / 25.4, 600.0), 25.4, 1e-12);
  TzvStringStream report;
  rig.printer.ReportDevice(report);
  EXPECT_NE(report.Text().find("Page Rect: L:0  T:0  R:4724  B:6780"), std::string::npos) << report.Text();
  EXPECT_NE(report.Text().find("LOGPIXELSY: 600"), std::string::npos);
}

TEST(PrinterPagesDialog, OkArrangesOrAppliesAndCancelChangesNothing) {
  TzvPrintPagesIcon icon;
  icon.SetPageSize(100.0, 50.0);
  TzvExtents layout;
  layout.Add(MakePoint(0, 0, 0));
  layout.Add(MakePoint(250, 60, 0));

  TzvPrinterPagesDlg dialog;
  dialog.Load(icon);
  EXPECT_EQ(dialog.Wide, 2);
  EXPECT_FALSE(dialog.EditsEnabled());
  dialog.Wide = 7;
  EXPECT_FALSE(ApplyPrinterPagesAnswer(dialog, icon, layout)) << "cancel";
  EXPECT_EQ(icon.Wide(), 2);

  dialog.Accepted = true;
  EXPECT_TRUE(ApplyPrinterPagesAnswer(dialog, icon, layout));
  EXPECT_EQ(icon.High(), 3) << "auto arrangement ignores the edits";
  EXPECT_EQ(icon.Wide(), 2);

  dialog.AutoArrangePages = false;
  dialog.High = 500;
  EXPECT_TRUE(dialog.EditsEnabled());
  EXPECT_TRUE(ApplyPrinterPagesAnswer(dialog, icon, layout));
  EXPECT_EQ(icon.Wide(), 7);
  EXPECT_EQ(icon.High(), 300) << "kept within 1..300";
}
