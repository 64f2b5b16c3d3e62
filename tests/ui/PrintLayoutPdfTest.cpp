// Printing a layout to a PDF file through the real print path (QPrinter, its page canvas, the
// printer stream and the page loop), read back with poppler's independent tools: the page
// count and size, true scale on the sheet, tiles that meet, and the page labels.

#include "ui/LayoutPrinting.h"
#include "ui/QtPrinter.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "QtTestApplication.h"
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Output of a poppler tool, nothing when it is not installed or failed.
std::optional<QString> RunTool(const QString& program, const QStringList& arguments) {
  if (QStandardPaths::findExecutable(program).isEmpty()) return std::nullopt;
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(process.readAllStandardOutput());
}

// A grey-scale raster read from a binary PGM file.
struct Gray {
  int width = 0, height = 0;
  QByteArray pixels;
  bool Dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && static_cast<unsigned char>(pixels[y * width + x]) < 128;
  }
  // Columns (or rows) where a dark run starts along one row (column).
  std::vector<int> RunsInRow(int y) const {
    std::vector<int> starts;
    for (int x = 0; x < width; ++x)
      if (Dark(x, y) && !Dark(x - 1, y)) starts.push_back(x);
    return starts;
  }
  std::vector<int> RunsInColumn(int x) const {
    std::vector<int> starts;
    for (int y = 0; y < height; ++y)
      if (Dark(x, y) && !Dark(x, y - 1)) starts.push_back(y);
    return starts;
  }
};

std::optional<Gray> ReadPgm(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray data = file.readAll();
  // "P5\n<w> <h>\n<max>\n" followed by the bytes.
  QList<QByteArray> header;
  int pos = 0;
  while (header.size() < 4 && pos < data.size()) {
    while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
    const int start = pos;
    while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
    header.push_back(data.mid(start, pos - start));
  }
  if (header.size() < 4 || header[0] != "P5") return std::nullopt;
  Gray g;
  g.width = header[1].toInt();
  g.height = header[2].toInt();
  g.pixels = data.mid(pos + 1);
  if (g.pixels.size() < g.width * g.height) return std::nullopt;
  return g;
}

// Millimetres to pixels of a 254 dpi rendering: 10 pixels per millimetre.
constexpr double kPixelsPerMm = 10.0;
constexpr double kMargin = 10.0;  // the PDF page's unprintable border, all round

int Px(double mm) { return static_cast<int>(std::lround(mm * kPixelsPerMm)); }

bool NearAny(const std::vector<int>& values, int expected, int tolerance = 3) {
  for (int v : values)
    if (std::abs(v - expected) <= tolerance) return true;
  return false;
}

std::string Join(const std::vector<int>& values) {
  std::string s;
  for (int v : values) s += std::to_string(v) + " ";
  return s;
}

}  // namespace

TEST(PrintLayoutPdfTest, ThreePagesPrintAtTrueScaleAndTheirTilesMeet) {
  TestApplication();
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
    GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is not installed; scripts/setup.sh installs it";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("layout.pdf");

  TzvQtPrinter device;
  device.SetPdfFile(pdf);
  device.QtPrinter().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(kMargin, kMargin, kMargin, kMargin),
                                               QPageLayout::Millimeter));
  TzvPrinter printer(device, device.Canvas());
  TzvPrintPagesIcon icon(&printer, 1.0 / 25.4);
  // The printable area of A4 less 10 mm all round: 190 mm across, 277 mm down.
  EXPECT_NEAR(icon.PageWidth(), 190.0, 0.05);
  EXPECT_NEAR(icon.PageHeight(), 277.0, 0.05);
  icon.SetWide(3);
  icon.SetHigh(1);

  // World X runs down the sheet, world Y across. A 100 mm square on page 1, a line across all
  // three pages at X = 150, and a slanted line over the border between pages 1 and 2.
  const double across = icon.PageWidth();
  const TzvLayoutDrawFunction draw = [&](TzvCADStream& s) {
    s.SetColor(zvColors::White);  // the screen colour of patterns: must print black
    s.Line(MakePoint(10, 10, 0), MakePoint(110, 10, 0));
    s.Line(MakePoint(110, 10, 0), MakePoint(110, 110, 0));
    s.Line(MakePoint(110, 110, 0), MakePoint(10, 110, 0));
    s.Line(MakePoint(10, 110, 0), MakePoint(10, 10, 0));
    s.Line(MakePoint(150, 0, 0), MakePoint(150, 3 * across, 0));
    s.Line(MakePoint(200, across - 40, 0), MakePoint(240, across + 40, 0));
  };
  TzvPrinterCADStream stream(printer, 1.0 / 25.4);
  EXPECT_EQ(PrintLayoutPages(stream, icon, 1, 3, draw), 3);

  const std::optional<QString> info = RunTool("pdfinfo", {pdf});
  ASSERT_TRUE(info.has_value()) << "pdfinfo could not read the file";
  EXPECT_TRUE(info->contains(QRegularExpression("Pages:\\s+3\\n"))) << info->toStdString();
  EXPECT_TRUE(info->contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))
      << info->toStdString();

  const std::optional<QString> text = RunTool("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.has_value());
  for (int page = 1; page <= 3; ++page)
    EXPECT_TRUE(text->contains(QString("Page:%1 of 3 Row:1 of 1 Column:%1 of 3").arg(page))) << text->toStdString();

  ASSERT_TRUE(RunTool("pdftoppm", {"-r", "254", "-gray", pdf, dir.filePath("page")}).has_value());
  std::vector<Gray> pages;
  for (const QString& name : QDir(dir.path()).entryList({"page*.pgm"}, QDir::Files, QDir::Name)) {
    const std::optional<Gray> g = ReadPgm(dir.filePath(name));
    ASSERT_TRUE(g.has_value()) << name.toStdString();
    pages.push_back(*g);
  }
  ASSERT_EQ(pages.size(), 3u);
  // The renderer rounds the page's point size up to whole pixels.
  EXPECT_NEAR(pages[0].width, Px(210), 1);
  EXPECT_NEAR(pages[0].height, Px(297), 1);

  // The square: 100 mm between its edges both ways, starting 10 mm from the printable corner.
  const Gray& first = pages[0];
  const std::vector<int> row = first.RunsInRow(Px(kMargin + 60));
  EXPECT_TRUE(NearAny(row, Px(kMargin + 10))) << Join(row);
  EXPECT_TRUE(NearAny(row, Px(kMargin + 110))) << Join(row);
  const std::vector<int> column = first.RunsInColumn(Px(kMargin + 60));
  EXPECT_TRUE(NearAny(column, Px(kMargin + 10))) << Join(column);
  EXPECT_TRUE(NearAny(column, Px(kMargin + 110))) << Join(column);
  EXPECT_TRUE(NearAny(column, Px(kMargin + 150))) << "the long line, 150 mm down: " << Join(column);

  // The long line runs the whole printable width of every page and nothing is drawn in the
  // unprintable border (the page is clipped to its cell).
  for (const Gray& page : pages) {
    const int y = Px(kMargin + 150);
    int dark = 0;
    for (int x = 0; x < page.width; ++x) {
      bool near = false;
      for (int dy = -3; dy <= 3; ++dy) near = near || page.Dark(x, y + dy);
      dark += near;
    }
    EXPECT_NEAR(dark, Px(190), 6);
  }

  // The slanted line leaves page 1 at its right printable edge and enters page 2 at its left
  // printable edge at the same height: 20 mm of its 80 mm run across, i.e. at X = 220 mm.
  auto rowsAt = [](const Gray& page, int x) {
    std::vector<int> rows;
    for (int y = Px(kMargin + 180); y < Px(kMargin + 260); ++y)
      if (page.Dark(x, y)) rows.push_back(y);
    return rows;
  };
  const std::vector<int> leaving = rowsAt(pages[0], Px(kMargin + 190) - 3);
  const std::vector<int> entering = rowsAt(pages[1], Px(kMargin) + 3);
  ASSERT_FALSE(leaving.empty());
  ASSERT_FALSE(entering.empty());
  EXPECT_NEAR(leaving.front(), Px(kMargin + 220), 4);
  EXPECT_NEAR(entering.front(), Px(kMargin + 220), 4);
}

// The desktop's tiled printing (the preview's and the printer's path): after the first sheet
// with the page map, every tile carries its corner labels and its part of the drawing.
TEST(PrintLayoutPdfTest, TiledPrintingDrawsEveryTileAfterTheFirstSheet) {
  TestApplication();
  if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
    GTEST_SKIP() << "poppler-utils is not installed; scripts/setup.sh installs it";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("tiles.pdf");
  QPrinter qt(QPrinter::HighResolution);
  qt.setOutputFormat(QPrinter::PdfFormat);
  qt.setOutputFileName(pdf);
  qt.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                               QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter));
  // A frame 250 mm down and 300 mm across (world X down, Y across): two tiles side by side.
  const TzvLayoutDrawFunction draw = [](TzvCADStream& s) {
    s.SetColor(zvColors::White);
    s.Line(MakePoint(0, 0, 0), MakePoint(250, 0, 0));
    s.Line(MakePoint(250, 0, 0), MakePoint(250, 300, 0));
    s.Line(MakePoint(250, 300, 0), MakePoint(0, 300, 0));
    s.Line(MakePoint(0, 300, 0), MakePoint(0, 0, 0));
  };
  EXPECT_EQ(PrintTiledPages(qt, draw), 2);

  const std::optional<QString> text = RunTool("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.has_value());
  const QStringList sheets = text->split('\f', Qt::SkipEmptyParts);
  ASSERT_GE(sheets.size(), 3) << text->toStdString();
  EXPECT_TRUE(sheets[1].contains("A1")) << sheets[1].toStdString();
  EXPECT_TRUE(sheets[2].contains("A2")) << sheets[2].toStdString();

  ASSERT_TRUE(RunTool("pdftoppm", {"-r", "254", "-gray", pdf, dir.filePath("tile")}).has_value());
  const QStringList names = QDir(dir.path()).entryList({"tile*.pgm"}, QDir::Files, QDir::Name);
  ASSERT_EQ(names.size(), 3);
  for (int i = 1; i <= 2; ++i) {
    const std::optional<Gray> page = ReadPgm(dir.filePath(names[i]));
    ASSERT_TRUE(page.has_value());
    // The frame's top side runs across each tile 1 mm below its printable top edge... or near
    // it: some dark run must cross the middle column of the tile in its upper part.
    const std::vector<int> runs = page->RunsInColumn(page->width / 2);
    EXPECT_TRUE(NearAny(runs, Px(kMargin), 30)) << "tile " << i << " lacks the frame: " << Join(runs);
  }
}
