// The layout window's printing commands through its frame: the "Printer Pages Arrangement"
// dialog (by hand, automatic, cancelled), "Print Layout" on one PDF sheet read back with
// poppler, and the "Report All Printers" listing in the transcript.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "LayoutTestSupport.h"
#include "ShellTestSupport.h"
#include "design/MeshDesignImporter.h"
#include "design/UnfoldDesign.h"
#include "shell/DesignChildwin.h"
#include "shell/PatternToolbar.h"
#include "ui/PrinterPagesForm.h"
#include "ui/QtPrinter.h"

namespace {

using shelltest::ShellTest;
using shelltest::WhenModal;

class Printing : public ShellTest {
 protected:
  void TearDown() override {
    ShellTest::TearDown();  // the windows go before the mesh parts their patterns refer to
    source.reset();
  }
  // A layout window of a 100 x 100 square and a 200 x 300 rectangle, unfolded.
  TMDILayoutChild* OpenLayout() {
    std::unique_ptr<LayoutAssemblytyp> layout = UnfoldedLayoutOf(kTwoPiecesObj, source);
    return layout ? Frame()->OpenLayoutDesign(std::move(layout)) : nullptr;
  }
  static TPatternToolBarFrame* Frame() { return TPatternToolBarFrame::Instance(); }
  // Answers the pages dialog: auto arrangement on or off, the two numbers, OK or Cancel.
  static void AnswerPagesDialog(bool automatic, int wide, int high, bool ok, TzvPrinterPagesForm** seen = nullptr) {
    WhenModal([=](QWidget* modal) {
      auto* form = qobject_cast<TzvPrinterPagesForm*>(modal);
      ASSERT_NE(form, nullptr);
      if (seen) *seen = form;
      form->AutoArrangeBox()->setChecked(automatic);
      form->WideEdit()->setValue(wide);
      form->HighEdit()->setValue(high);
      auto* buttons = form->findChild<QDialogButtonBox*>();
      buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
  }
  std::unique_ptr<Assemblytyp> source;
};

TEST_F(Printing, ThePagesDialogSetsTheGridByHandOrArrangesItAgain) {
  TMDILayoutChild* window = OpenLayout();
  ASSERT_NE(window, nullptr);
  TzvPrintPagesIcon* icon = Frame()->PagesIcon(window);
  ASSERT_NE(icon, nullptr);
  const int autoWide = icon->Wide(), autoHigh = icon->High();

  // What the dialog shows at first: the grid's numbers, "Auto Arrange Pages" checked, the
  // numbers and their labels disabled until it is cleared.
  bool checked = false, editsEnabledAuto = true, editsEnabledByHand = false;
  int shownWide = 0, shownHigh = 0;
  QString title;
  WhenModal([&](QWidget* modal) {
    auto* form = qobject_cast<TzvPrinterPagesForm*>(modal);
    ASSERT_NE(form, nullptr);
    title = form->windowTitle();
    checked = form->AutoArrangeBox()->isChecked();
    shownWide = form->WideEdit()->value();
    shownHigh = form->HighEdit()->value();
    editsEnabledAuto = form->WideEdit()->isEnabled() || form->HighEdit()->isEnabled();
    form->AutoArrangeBox()->setChecked(false);
    editsEnabledByHand = form->WideEdit()->isEnabled() && form->HighEdit()->isEnabled();
    for (QLabel* label : form->findChildren<QLabel*>()) editsEnabledByHand &= label->isEnabled();
    form->WideEdit()->setValue(3);
    form->HighEdit()->setValue(400);  // kept within 1 .. 300
    form->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  Frame()->Action("ArrangePrinterPages1")->trigger();
  EXPECT_EQ(title, "Printer Pages Arrangement");
  EXPECT_TRUE(checked);
  EXPECT_EQ(shownWide, autoWide);
  EXPECT_EQ(shownHigh, autoHigh);
  EXPECT_FALSE(editsEnabledAuto);
  EXPECT_TRUE(editsEnabledByHand);
  EXPECT_EQ(icon->Wide(), 3);
  EXPECT_EQ(icon->High(), 300);

  // Cancel changes nothing.
  AnswerPagesDialog(false, 7, 7, false);
  Frame()->Action("ArrangePrinterPages1")->trigger();
  EXPECT_EQ(icon->Wide(), 3);
  EXPECT_EQ(icon->High(), 300);

  // OK with "Auto Arrange Pages" fits the grid to the layout again.
  AnswerPagesDialog(true, 9, 9, true);
  Frame()->Action("ArrangePrinterPages1")->trigger();
  EXPECT_EQ(icon->Wide(), autoWide);
  EXPECT_EQ(icon->High(), autoHigh);
}

// The box of the dark pixels of a page rendered by pdftoppm (grey PGM).
struct DarkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, width = 0, height = 0;
  bool Empty() const { return right < 0; }
};

std::optional<DarkBox> RenderedBox(const QString& pdf, const QString& stem) {
  QProcess render;
  render.start("pdftoppm", {"-r", "72", "-gray", "-singlefile", pdf, stem});
  if (!render.waitForFinished(60000) || render.exitCode() != 0) return std::nullopt;
  QFile file(stem + ".pgm");
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray data = file.readAll();
  // "P5\n<w> <h>\n255\n" and the bytes.
  const QList<QByteArray> head = data.left(64).split('\n');
  if (head.size() < 3 || head[0] != "P5") return std::nullopt;
  const QList<QByteArray> size = head[1].split(' ');
  DarkBox box;
  box.width = size[0].toInt();
  box.height = size[1].toInt();
  const int offset = int(head[0].size() + head[1].size() + head[2].size() + 3);
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x)
      if (static_cast<unsigned char>(data[offset + y * box.width + x]) < 128) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

TEST_F(Printing, PrintLayoutFitsTheWholeLayoutOnOnePdfSheetUndistorted) {
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
    GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is not installed; scripts/setup.sh installs it";
  TMDILayoutChild* window = OpenLayout();
  ASSERT_NE(window, nullptr);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("layout.pdf");
  TzvQtPrinter& device = TzvQtPrinter::Global();
  device.SetPdfFile(pdf);
  device.QtPrinter().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  Frame()->Action("PrintLayout1")->trigger();
  device.QtPrinter().setOutputFileName({});

  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(60000));
  const QString text = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QRegularExpression("Pages:\\s+1\\n"))) << text.toStdString();

  const std::optional<DarkBox> box = RenderedBox(pdf, dir.filePath("page"));
  ASSERT_TRUE(box.has_value());
  ASSERT_FALSE(box->Empty()) << "nothing printed";
  const double w = box->right - box->left + 1, h = box->bottom - box->top + 1;
  // Zoomed to fit: the layout (with its page grid, which takes the same room) fills most of the
  // printable width or height of the sheet (190 x 277 mm of 210 x 297 mm).
  EXPECT_GT(std::max(w / box->width, h / box->height), 0.5) << w << " x " << h;
  // Undistorted: the printed box has the layout's proportions, in one of the two orientations.
  const TzvExtents extents = window->Design()->Extents();
  const double ex = extents.Max.x - extents.Min.x, ey = extents.Max.y - extents.Min.y;
  const double printed = w / h;
  EXPECT_TRUE(std::abs(printed - ex / ey) < 0.03 * ex / ey || std::abs(printed - ey / ex) < 0.03 * ey / ex)
      << printed << " vs " << ex / ey;
}

TEST_F(Printing, ReportAllPrintersListsThePrintersAndTheCurrentDevice) {
  ASSERT_NE(OpenLayout(), nullptr);
  transcript.WriteLine("an earlier report");
  Frame()->Action("ReportPrinters1")->trigger();
  const std::vector<std::string>& lines = memo.Lines();
  ASSERT_GE(lines.size(), 14u);
  const QStringList printers = QPrinterInfo::availablePrinterNames();
  EXPECT_EQ(lines[0], "Printer Count: " + std::to_string(printers.size()));
  std::size_t i = 1 + std::size_t(printers.size());
  if (printers.isEmpty()) {
    EXPECT_EQ(lines[i], "Current Index: -1");
  }
  EXPECT_EQ(lines[i + 1].rfind("Current: ", 0), 0u);
  TzvPrinter& printer = GlobalPrinter();
  const auto n = [](double v) { return std::to_string(std::lround(v)); };
  const TzvRect2D page = printer.PageRect();
  EXPECT_EQ(lines[i + 2].rfind("Canvas Rect: L:", 0), 0u);
  EXPECT_EQ(lines[i + 3], "Page Rect: L:" + n(page.x1) + "  T:" + n(page.y1) + "  R:" + n(page.x2) + "  B:" + n(page.y2));
  const std::vector<std::string> device = {
      "PHYSICALWIDTH: " + std::to_string(printer.PhysicalWidth()),
      "PHYSICALHEIGHT: " + std::to_string(printer.PhysicalHeight()),
      "PHYSICALOFFSETX: " + std::to_string(printer.PhysicalOffsetX()),
      "PHYSICALOFFSETY: " + std::to_string(printer.PhysicalOffsetY()),
      "LOGPIXELSX: " + std::to_string(printer.DotsPerInchX()),
      "LOGPIXELSY: " + std::to_string(printer.DotsPerInchY()),
      "HORZRES: " + std::to_string(printer.PrintableWidthDots()),
      "VERTRES: " + std::to_string(printer.PrintableHeightDots())};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + long(i + 4), lines.begin() + long(i + 12)), device);
  EXPECT_GT(printer.DotsPerInchX(), 0);
  // The report replaced what the transcript showed before.
  for (const std::string& line : lines) EXPECT_EQ(line.find("an earlier report"), std::string::npos);
}

}  // namespace
