// The PDF of a layout read back with poppler and qpdf: page count and size, true scale of the
// scale check, neighbouring pages that agree in their overlap, page labels, and the request to
// print at actual size.
#include "layout/LayoutPdfWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool HaveTool(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Standard output of a command; nothing when it failed.
std::optional<std::string> Command(const std::string& command) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  return pclose(pipe) == 0 ? std::optional<std::string>(out) : std::nullopt;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// A grey raster of one page rendered at 254 dpi: 10 pixels to the millimetre.
struct Gray {
  int width = 0, height = 0;
  std::string pixels;
  bool Dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && static_cast<unsigned char>(pixels[std::size_t(y) * width + x]) < 128;
  }
};

std::optional<Gray> Render(const fs::path& pdf, int page, const fs::path& stem) {
  const std::string p = std::to_string(page);
  if (!Command("pdftoppm -r 254 -gray -singlefile -f " + p + " -l " + p + " " + Quote(pdf) + " " + Quote(stem)))
    return std::nullopt;
  std::ifstream in(stem.string() + ".pgm", std::ios::binary);
  std::string magic;
  Gray g;
  int max = 0;
  in >> magic >> g.width >> g.height >> max;
  in.get();
  if (magic != "P5") return std::nullopt;
  g.pixels.resize(std::size_t(g.width) * g.height);
  in.read(g.pixels.data(), std::streamsize(g.pixels.size()));
  return g;
}

// Centres of the dark runs along a row or a column between two positions.
std::vector<double> Runs(const Gray& g, bool row, int at, int from, int to) {
  std::vector<double> centres;
  int start = -1;
  for (int i = from; i <= to + 1; ++i) {
    const bool dark = i <= to && (row ? g.Dark(i, at) : g.Dark(at, i));
    if (dark && start < 0) start = i;
    if (!dark && start >= 0) {
      centres.push_back((start + i - 1) / 2.0);
      start = -1;
    }
  }
  return centres;
}

double Nearest(const std::vector<double>& values, double expected) {
  double best = 1e9;
  for (double v : values)
    if (std::abs(v - expected) < std::abs(best - expected)) best = v;
  return best;
}

// The centre of an alignment cross near an expected pixel: the column and the row with the
// most dark pixels in a window around it (its two arms).
std::pair<double, double> CrossCentre(const Gray& g, int x, int y) {
  int bestX = x, bestY = y, mostX = -1, mostY = -1;
  for (int d = -30; d <= 30; ++d) {
    int column = 0, row = 0;
    for (int k = -30; k <= 30; ++k) {
      column += g.Dark(x + d, y + k);
      row += g.Dark(x + k, y + d);
    }
    if (column > mostX) mostX = column, bestX = x + d;
    if (row > mostY) mostY = row, bestY = y + d;
  }
  return {bestX, bestY};
}

class LayoutPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm") || !HaveTool("pdftotext"))
      GTEST_SKIP() << "poppler-utils is not installed; scripts/setup.sh installs it";
    folder = fs::temp_directory_path() / ("ovenna-pdf-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    if (!folder.empty()) fs::remove_all(folder);
  }
  fs::path folder;
};

TzvLayoutDrawFunction Lines(std::vector<std::pair<TmvPoint, TmvPoint>> lines) {
  return [lines](TzvCADStream& s) {
    s.SetColor(zvColors::White);  // the screen's colour of patterns: prints black
    for (const auto& [a, b] : lines) s.Line(a, b);
  };
}

TmvPoint P(double x, double y) { return MakePoint(x, y, 0.0); }

// A field of pdfinfo's listing ("Pages", "Page size"), without the padding.
std::string Field(const std::string& info, const std::string& name) {
  const std::size_t at = info.find(name + ":");
  if (at == std::string::npos) return {};
  const std::size_t start = info.find_first_not_of(' ', at + name.size() + 1);
  return info.substr(start, info.find('\n', start) - start);
}

}  // namespace

TEST_F(LayoutPdf, ScaleCheckPageSizeLabelsAndActualSizePrinting) {
  const fs::path pdf = folder / "layout.pdf";
  std::string error;
  int sheets = 0;
  ASSERT_TRUE(WriteLayoutPdf(pdf.string(), Lines({{P(10, 10), P(400, 300)}}), TzvLayoutPdfOptions{}, error, &sheets))
      << error;
  // The grid is 2 x 2; the line crosses A1, A2 and B2 and misses B1.
  EXPECT_EQ(sheets, 1 + 3);

  const std::optional<std::string> info = Command("pdfinfo " + Quote(pdf));
  ASSERT_TRUE(info);
  EXPECT_EQ(Field(*info, "Pages"), "4");
  EXPECT_EQ(Field(*info, "Page size"), "595.276 x 841.89 pts (A4)");
  const std::optional<std::string> text = Command("pdftotext " + Quote(pdf) + " -");
  ASSERT_TRUE(text);
  for (const char* label : {"A1", "A2", "B1 blank", "B2", "100 mm", "4 in"})
    EXPECT_NE(text->find(label), std::string::npos) << label << " in\n" << *text;

  // The 100 mm square: its top left corner 20 mm below the printable corner, 10 mm from the
  // sheet's edges; 1000 pixels between opposite sides at 254 dpi.
  const std::optional<Gray> first = Render(pdf, 1, folder / "first");
  ASSERT_TRUE(first);
  const double left = Nearest(Runs(*first, true, 300 + 250, 0, 1500), 100);
  const double right = Nearest(Runs(*first, true, 300 + 250, 0, 1500), 1100);
  const double top = Nearest(Runs(*first, false, 100 + 250, 200, 1500), 300);
  const double bottom = Nearest(Runs(*first, false, 100 + 250, 200, 1500), 1300);
  EXPECT_NEAR(right - left, 1000.0, 2.0);
  EXPECT_NEAR(bottom - top, 1000.0, 2.0);
  // The 4 inch square below it: 1016 pixels high.
  const std::vector<double> below = Runs(*first, false, 100 + 250, 1350, first->height - 1);
  ASSERT_GE(below.size(), 2u);
  EXPECT_NEAR(below[1] - below[0], 1016.0, 2.0);

  // The catalog asks viewers not to scale, and qpdf finds the file sound.
  const std::optional<std::string> check = HaveTool("qpdf") ? Command("qpdf --check " + Quote(pdf)) : std::string("skip");
  EXPECT_TRUE(check.has_value()) << "qpdf --check failed";
  std::ifstream in(pdf, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_NE(bytes.str().find("/ViewerPreferences << /PrintScaling /None >>"), std::string::npos);
}

TEST_F(LayoutPdf, NeighbouringPagesAgreeInTheirOverlapAfterAligningTheMarks) {
  const fs::path pdf = folder / "overlap.pdf";
  std::string error;
  // A4 less 10 mm margins: pages 277 down and 190 across, 180 apart across; the strip they share
  // is Y 180 .. 190, the trim line at 185, the marks at X = 69.25 and 207.75.
  // (The grid starts at the layout's lowest corner: a dot at the origin.)
  ASSERT_TRUE(WriteLayoutPdf(pdf.string(), Lines({{P(0, 0), P(0.5, 0.5)}, {P(50, 100), P(250, 300)}}),
                             TzvLayoutPdfOptions{}, error))
      << error;
  const std::optional<Gray> a1 = Render(pdf, 2, folder / "a1"), a2 = Render(pdf, 3, folder / "a2");
  ASSERT_TRUE(a1 && a2);
  for (const double markX : {69.25, 207.75}) {
    const auto [x1, y1] = CrossCentre(*a1, int((10 + 185) * 10), int((10 + markX) * 10));
    const auto [x2, y2] = CrossCentre(*a2, int((10 + 5) * 10), int((10 + markX) * 10));
    EXPECT_NEAR(x1, (10 + 185) * 10, 3);
    EXPECT_NEAR(y1, y2, 2) << "the marks sit at the same height on both sheets";
    // The slanted line (Y = X + 50) crosses the strip at X = 133 .. 140: measured from the mark
    // on each sheet it lies at the same place, within 0.2 mm (2 pixels).
    for (const double x : {133.0, 137.0}) {
      const int dy = int(std::lround((x - markX) * 10));
      const std::vector<double> r1 = Runs(*a1, true, int(y1) + dy, int(x1) - 80, int(x1) + 80);
      const std::vector<double> r2 = Runs(*a2, true, int(y2) + dy, int(x2) - 80, int(x2) + 80);
      const double expected = (x + 50 - 185) * 10;  // from the trim line
      const double on1 = Nearest(r1, x1 + expected), on2 = Nearest(r2, x2 + expected);
      EXPECT_NEAR(on1 - x1, expected, 3);
      EXPECT_NEAR(on1 - x1, on2 - x2, 2) << "at X = " << x;
    }
  }
}

TEST_F(LayoutPdf, AMetreLayoutOnA4TakesThePagesTheGridComputes) {
  // 1.2 m down and 0.8 m across, lines every 50 mm so that every page has something on it:
  // 5 x 5 pages of 277 x 190 mm, 10 mm overlap, and the first sheet.
  std::vector<std::pair<TmvPoint, TmvPoint>> lines;
  for (double x = 0; x <= 1200; x += 50) lines.push_back({P(x, 0), P(x, 800)});
  const fs::path pdf = folder / "metre.pdf";
  std::string error;
  int sheets = 0;
  ASSERT_TRUE(WriteLayoutPdf(pdf.string(), Lines(lines), TzvLayoutPdfOptions{}, error, &sheets)) << error;
  EXPECT_EQ(sheets, 26);
  const std::optional<std::string> info = Command("pdfinfo " + Quote(pdf));
  ASSERT_TRUE(info);
  EXPECT_EQ(Field(*info, "Pages"), "26");
  const std::optional<std::string> text = Command("pdftotext " + Quote(pdf) + " -");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("E5"), std::string::npos);

  // Only the outline of the same layout: the 3 x 3 pages inside are blank and left out.
  TzvLayoutPdfOptions options;
  ASSERT_TRUE(WriteLayoutPdf(pdf.string(),
                             Lines({{P(0, 0), P(1200, 0)}, {P(1200, 0), P(1200, 800)}, {P(1200, 800), P(0, 800)},
                                    {P(0, 800), P(0, 0)}}),
                             options, error, &sheets))
      << error;
  EXPECT_EQ(sheets, 1 + 16);
  const std::optional<std::string> blank = Command("pdftotext -f 1 -l 1 " + Quote(pdf) + " -");
  ASSERT_TRUE(blank);
  EXPECT_NE(blank->find("C3 blank"), std::string::npos) << *blank;
}

TEST_F(LayoutPdf, OneSheetGrowsToHoldTheLayoutAtTrueScale) {
  const fs::path pdf = folder / "sheet.pdf";
  TzvLayoutPdfOptions options;
  options.OneSheet = true;
  std::string error;
  ASSERT_TRUE(WriteLayoutPdf(pdf.string(), Lines({{P(0, 0), P(1200, 800)}}), options, error)) << error;
  const std::optional<std::string> info = Command("pdfinfo " + Quote(pdf));
  ASSERT_TRUE(info);
  EXPECT_EQ(Field(*info, "Pages"), "1");
  // 800 + 1 + 20 mm across, 1200 + 1 + 125 + 20 mm down, in points.
  const double across = 821 / 25.4 * 72, down = 1346 / 25.4 * 72;
  double w = 0, h = 0;
  ASSERT_EQ(std::sscanf(Field(*info, "Page size").c_str(), "%lf x %lf", &w, &h), 2) << *info;
  EXPECT_NEAR(w, across, 0.01);
  EXPECT_NEAR(h, down, 0.01);
}

TEST(LayoutPdfFile, AnEmptyLayoutOrAnUnwritableFileIsAnErrorAndWritesNothing) {
  std::string error;
  const fs::path pdf = fs::temp_directory_path() / "ovenna-empty-layout.pdf";
  fs::remove(pdf);
  EXPECT_FALSE(WriteLayoutPdf(pdf.string(), [](TzvCADStream&) {}, TzvLayoutPdfOptions{}, error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(pdf));
  // A file where the folder should be.
  const fs::path file = fs::temp_directory_path() / "ovenna-not-a-folder";
  std::ofstream(file) << "x";
  const std::string inside = (file / "x.pdf").string();
  EXPECT_FALSE(WriteLayoutPdf(inside, Lines({{P(0, 0), P(10, 10)}}), TzvLayoutPdfOptions{}, error));
  EXPECT_NE(error.find(inside), std::string::npos) << error;
  fs::remove(file);
}

TEST(LayoutPdfFile, OnlyAClassicCatalogIsMarkedAndTheOriginalBytesStay) {
  std::string broken = "%PDF-1.4\nno trailer here\n";
  EXPECT_FALSE(AskViewersNotToScale(broken));
  EXPECT_EQ(broken, "%PDF-1.4\nno trailer here\n");
  std::string pdf =
      "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
      "xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \ntrailer\n<< /Size 3 /Root 1 0 R /Info 5 0 R >>\n"
      "startxref\n52\n%%EOF\n";
  const std::string original = pdf;
  ASSERT_TRUE(AskViewersNotToScale(pdf));
  EXPECT_EQ(pdf.substr(0, original.size()), original);
  const std::string update = pdf.substr(original.size());
  EXPECT_NE(update.find("1 0 obj\n<< /Type /Catalog /Pages 2 0 R  /ViewerPreferences << /PrintScaling /None >>"),
            std::string::npos)
      << update;
  EXPECT_NE(update.find("/Size 3 /Root 1 0 R /Info 5 0 R /Prev 52 >>"), std::string::npos) << update;
  // The new cross-reference entry points at the new catalog.
  const std::size_t object = original.size() + 1;
  char entry[32];
  std::snprintf(entry, sizeof entry, "xref\n1 1\n%010zu 00000 n \n", object);
  EXPECT_NE(update.find(entry), std::string::npos) << update;
  EXPECT_EQ(pdf.compare(object, 8, "1 0 obj\n"), 0);
  // Marked once only.
  EXPECT_FALSE(AskViewersNotToScale(pdf));
}
