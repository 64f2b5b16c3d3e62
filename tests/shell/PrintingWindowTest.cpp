// The layout window's printing commands through its frame: the "Printer Pages Arrangement"
// dialog (by hand, automatic, cancelled), "Print Layout" asking where (a PDF read back with
// poppler, never replaced without asking) and the print preview of the tiled pages, and the
// "Report All Printers" listing in the transcript.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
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
#include "foundation/ZelOptions.h"
#include "layout/PrintSheets.h"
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
  // The sheets a tiled print of the window's layout takes on the program's printer: the first
  // sheet and every page of the grid with something on it.
  static int TiledSheets(TMDILayoutChild& window) {
    Assemblytyp* design = window.Design();
    const TzvLayoutDrawFunction draw = [design](TzvCADStream& s) { design->Draw(s); };
    TzvPrintPagesIcon pages(&GlobalPrinter(), GlobalLengthInchesPerUnit());
    ArrangeTiledPages(pages, draw, TzvOptionVariables::Instance().PageOverlap.Value(), GlobalLengthInchesPerUnit());
    const std::vector<bool> used = PagesInUse(pages, draw);
    return 1 + static_cast<int>(std::count(used.begin(), used.end(), true));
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

TEST_F(Printing, PrintLayoutAsksWhereAndNeverReplacesAPdfWithoutAsking) {
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
    GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is not installed; scripts/setup.sh installs it";
  TMDILayoutChild* window = OpenLayout();
  ASSERT_NE(window, nullptr);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("layout.pdf");
  TzvQtPrinter& device = TzvQtPrinter::Global();
  device.QtPrinter().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  auto& dialogs = platform.dialogs;

  // Cancelled at the question: nothing else is asked, nothing written.
  Frame()->Action("PrintLayout1")->trigger();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].what, "choice");
  EXPECT_EQ(dialogs.asked[0].text, "Where should the layout be printed?");

  // "PDF File...", then the file name (".pdf" added): the tiled pages at true scale.
  dialogs.asked.clear();
  dialogs.choices = {1};
  dialogs.fileNames = {dir.filePath("layout").toStdString()};
  Frame()->Action("PrintLayout1")->trigger();
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[1].what, "save");
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(60000));
  const QString text = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QRegularExpression("Page size:\\s+595.276 x 841.89 pts \\(A4\\)"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(TiledSheets(*window)))))
      << text.toStdString();
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  file.close();
  EXPECT_TRUE(written.contains("/PrintScaling /None"));

  // The same file again: the user is asked and says No; the file stays as it was.
  dialogs.asked.clear();
  dialogs.choices = {1};
  dialogs.fileNames = {pdf.toStdString()};
  dialogs.answers = {TzvAnswer::No};
  QFile::remove(pdf);
  QFile keep(pdf);
  ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
  keep.write("an earlier print");
  keep.close();
  Frame()->Action("PrintLayout1")->trigger();
  ASSERT_EQ(dialogs.asked.size(), 3u);
  EXPECT_EQ(dialogs.asked[2].what, "message");
  EXPECT_NE(dialogs.asked[2].text.find("already exists"), std::string::npos) << dialogs.asked[2].text;
  ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
  EXPECT_EQ(keep.readAll(), QByteArray("an earlier print"));
  keep.close();

  // Yes replaces it.
  dialogs.choices = {1};
  dialogs.fileNames = {pdf.toStdString()};
  dialogs.answers = {TzvAnswer::Yes};
  Frame()->Action("PrintLayout1")->trigger();
  ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
  EXPECT_TRUE(keep.readAll().startsWith("%PDF-"));
}

TEST_F(Printing, ThePrinterPathShowsThePreviewOfTheTiledPages) {
  TMDILayoutChild* window = OpenLayout();
  ASSERT_NE(window, nullptr);
  TzvQtPrinter& device = TzvQtPrinter::Global();
  device.QtPrinter().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  for (const char* action : {"PrintPages1", "PrintLayout1"}) {
    platform.dialogs.choices = {0};
    QString shown;
    int pages = 0;
    WhenModal([&](QWidget* modal) {
      shown = modal->metaObject()->className();
      // The preview has painted its pages by the time it is shown.
      if (auto* view = modal->findChild<QPrintPreviewWidget*>()) pages = view->pageCount();
      modal->close();
    });
    Frame()->Action(action)->trigger();
    EXPECT_EQ(shown, "QPrintPreviewDialog") << action;
    EXPECT_EQ(pages, TiledSheets(*window)) << action;
  }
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
