// "Nest" on a layout page: the patterns are nested on the material of the settings with the
// progress window up; Stop keeps the layout found, Cancel keeps the layout as it was, a pattern
// larger than the material is reported and set aside, and the material is drawn.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "LayoutTestSupport.h"
#include "ShellTestSupport.h"
#include "design/MeshDesignImporter.h"
#include "shell/DesignChildwin.h"
#include "shell/DesignWork.h"
#include "shell/MeshToolbar.h"
#include "shell/PatternToolbar.h"
#include "ui/DesignPanel.h"
#include "ui/NestProgressForm.h"
#include "views/ZelCADStream.h"

using namespace shelltest;

namespace {

class NestWindowTest : public ShellTest {
 protected:
  // The square (100 x 100) and the rectangle (200 x 300) of the layout tests, unfolded on a
  // page of their mesh window.
  TzvPanelDesign* UnfoldedPage() {
    std::unique_ptr<Assemblytyp> design;
    TzvMeshDesignImporter importer;
    EXPECT_TRUE(importer.ImportBytes("pieces.obj", kTwoPiecesObj, design));
    window = TMeshToolBarFrame::Instance()->CreateMeshWindow(std::move(design));
    window->resize(900, 700);
    main->UpdateControls();
    TMeshToolBarFrame::Instance()->Action("UnfoldAll1")->trigger();
    QApplication::processEvents();
    main->UpdateControls();
    return window->ActivePatternPage();
  }
  // The unfolded page nested (its first layout) on sheets of the size, 5 apart.
  TzvPanelDesign* NestedOnSheets(double width, double height) {
    TzvOptionVariables& o = TzvOptionVariables::Instance();
    o.SheetWidth.SetValue(width);
    o.SheetHeight.SetValue(height);
    o.NestSpacing.SetValue(5.0);
    o.NestSeconds.SetValue(0.0);
    TzvPanelDesign* page = UnfoldedPage();
    if (!page) return nullptr;
    Frame().Action("Nest1")->trigger();
    QApplication::processEvents();
    return page;
  }
  static TPatternToolBarFrame& Frame() { return *TPatternToolBarFrame::Instance(); }
  // Presses a button of the progress window as soon as it is up.
  static void PressWhenUp(QPushButton* (*button)(TNestProgressDlg&)) {
    WhenModal([button](QWidget* modal) {
      if (auto* dialog = qobject_cast<TNestProgressDlg*>(modal)) button(*dialog)->click();
    });
  }
  static std::vector<TzvExtents> Boxes(const Assemblytyp& layout) {
    std::vector<TzvExtents> boxes;
    for (int i = 1; i <= layout.Count(); ++i) boxes.push_back(layout.Part(i)->Extents());
    return boxes;
  }
  static std::vector<TmvTransform> Placements(const Assemblytyp& layout) {
    std::vector<TmvTransform> placements;
    for (int i = 1; i <= layout.Count(); ++i) placements.push_back(dynamic_cast<const LayoutPartyp&>(*layout.Part(i)).GetTransform());
    return placements;
  }
  TMDIDesignChild* window = nullptr;
};

TEST_F(NestWindowTest, NestIsATool) {
  ASSERT_NE(UnfoldedPage(), nullptr);
  QAction* nest = Frame().Action("Nest1");
  ASSERT_NE(nest, nullptr);
  EXPECT_TRUE(nest->isEnabled());
  EXPECT_FALSE(nest->icon().isNull());
  auto* tools = Frame().findChild<QMenu*>("Tools1");
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(tools->actions().contains(nest));
  bool onBar = false;
  for (QToolBar* bar : Frame().findChildren<QToolBar*>()) onBar = onBar || bar->actions().contains(nest);
  EXPECT_TRUE(onBar);
}

TEST_F(NestWindowTest, StopKeepsTheLayoutFoundOnTheRollAndTheRollIsDrawn) {
  TzvOptionVariables& o = TzvOptionVariables::Instance();
  o.SheetWidth.SetValue(400.0);
  o.SheetHeight.SetValue(0.0);
  o.NestSpacing.SetValue(5.0);
  o.NestSeconds.SetValue(600.0);  // Stop ends it long before
  TzvPanelDesign* page = UnfoldedPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Design()->Count(), 2);
  PressWhenUp([](TNestProgressDlg& d) { return d.StopButton(); });
  Frame().Action("Nest1")->trigger();
  QApplication::processEvents();

  // Both rectangles lie across the 400 wide roll, 5 from its edges and from each other (their
  // boxes are their outlines, so boxes apart means pieces apart).
  const std::vector<TzvExtents> boxes = Boxes(*page->Design());
  for (const TzvExtents& b : boxes) {
    EXPECT_GE(b.Min.x, 5.0 - 1e-3);
    EXPECT_GE(b.Min.y, 5.0 - 1e-3);
    EXPECT_LE(b.Max.y, 395.0 + 1e-3);
  }
  const bool apartX = boxes[0].Max.x + 5.0 - 1e-3 <= boxes[1].Min.x || boxes[1].Max.x + 5.0 - 1e-3 <= boxes[0].Min.x;
  const bool apartY = boxes[0].Max.y + 5.0 - 1e-3 <= boxes[1].Min.y || boxes[1].Max.y + 5.0 - 1e-3 <= boxes[0].Min.y;
  EXPECT_TRUE(apartX || apartY);
  // Side by side they take at most 100 + 300 and the spacing along the roll.
  const double right = std::max(boxes[0].Max.x, boxes[1].Max.x);
  EXPECT_LE(right, 5.0 + 300.0 + 5.0 + 100.0 + 1e-3);

  const std::vector<NestBox>* roll = Frame().NestedMaterial(page->Panel());
  ASSERT_NE(roll, nullptr);
  ASSERT_EQ(roll->size(), 1u);
  EXPECT_DOUBLE_EQ(roll->front().MaxY - roll->front().MinY, 400.0);
  EXPECT_NEAR(roll->front().MaxX, right + 5.0, 1e-3);
  EXPECT_TRUE(platform.dialogs.asked.empty()) << platform.dialogs.asked.front().text;
}

TEST_F(NestWindowTest, CancelKeepsTheLayoutAsItWas) {
  TzvOptionVariables::Instance().NestSeconds.SetValue(600.0);
  TzvPanelDesign* page = UnfoldedPage();
  ASSERT_NE(page, nullptr);
  const std::vector<TmvTransform> before = Placements(*page->Design());
  PressWhenUp([](TNestProgressDlg& d) { return d.CancelButton(); });
  Frame().Action("Nest1")->trigger();
  QApplication::processEvents();
  const std::vector<TmvTransform> after = Placements(*page->Design());
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(after[i](r, c), before[i](r, c)) << i;
  EXPECT_EQ(Frame().NestedMaterial(page->Panel()), nullptr);
}

TEST_F(NestWindowTest, NestIsOneChangeThatUndoTakesBack) {
  TzvOptionVariables::Instance().NestSeconds.SetValue(0.0);
  TzvPanelDesign* page = UnfoldedPage();
  ASSERT_NE(page, nullptr);
  TzvDesignWork& work = *window->Work();
  work.Commit();
  const std::string before = work.Snapshot();
  Frame().Action("Nest1")->trigger();
  QApplication::processEvents();
  ASSERT_NE(work.Snapshot(), before);
  EXPECT_NE(Frame().NestedMaterial(page->Panel()), nullptr);
  main->UpdateControls();
  QAction* undo = Frame().Action("Undo1");
  EXPECT_EQ(undo->text().toStdString(), "Undo Nest");
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  QApplication::processEvents();
  EXPECT_EQ(work.Snapshot(), before);
  // The material belonged to the nested placements.
  EXPECT_EQ(Frame().NestedMaterial(page->Panel()), nullptr);
}

TEST_F(NestWindowTest, APatternLargerThanTheSheetsIsReportedAndSetAside) {
  TzvPanelDesign* page = NestedOnSheets(150.0, 150.0);
  ASSERT_NE(page, nullptr);

  const std::vector<NestBox>* sheets = Frame().NestedMaterial(page->Panel());
  ASSERT_NE(sheets, nullptr);
  ASSERT_EQ(sheets->size(), 1u);  // the square's
  const NestBox sheet = sheets->front();
  int onSheet = 0, after = 0;
  for (const TzvExtents& b : Boxes(*page->Design())) {
    if (b.Min.x >= sheet.MinX && b.Max.x <= sheet.MaxX && b.Min.y >= sheet.MinY && b.Max.y <= sheet.MaxY) ++onSheet;
    if (b.Min.x >= sheet.MaxX) ++after;
  }
  EXPECT_EQ(onSheet, 1);
  EXPECT_EQ(after, 1);
  ASSERT_EQ(platform.dialogs.asked.size(), 1u);
  EXPECT_NE(platform.dialogs.asked.front().text.find("do not fit the material"), std::string::npos)
      << platform.dialogs.asked.front().text;
}

// Nested on two sheets, the layout window prints and exports by sheet: a page group per sheet
// holding that sheet's pattern, and a DXF block per sheet. On a roll it stays one group.
TEST_F(NestWindowTest, EachSheetIsAPageGroupOfThePrintAndABlockOfTheDxf) {
  // The rectangle with its spacing fills a sheet; the square needs another.
  TzvPanelDesign* page = NestedOnSheets(212.0, 312.0);
  ASSERT_NE(page, nullptr);
  const std::vector<NestBox>* sheets = Frame().NestedMaterial(page->Panel());
  ASSERT_NE(sheets, nullptr);
  ASSERT_EQ(sheets->size(), 2u);

  const std::vector<TzvLayoutDrawFunction> groups = Frame().PageGroups(*page);
  ASSERT_EQ(groups.size(), 2u);
  for (size_t g = 0; g < groups.size(); ++g) {
    const TzvExtents box = TzvExtentsCADStream::Measure(groups[g]);
    const NestBox& sheet = (*sheets)[g];
    EXPECT_NEAR(box.Min.x, sheet.MinX, 1e-6) << g;
    EXPECT_NEAR(box.Max.x, sheet.MaxX, 1e-6) << g;
    // Only its own sheet's pattern: nothing of the group lies on the other sheet.
    int patterns = 0;
    for (const TzvExtents& b : Boxes(*page->Design()))
      if (b.Min.x >= sheet.MinX && b.Max.x <= sheet.MaxX) ++patterns;
    EXPECT_EQ(patterns, 1) << g;
  }

  const std::filesystem::path dxf =
      std::filesystem::temp_directory_path() / ("nest_window_" + std::to_string(::getpid()) + ".dxf");
  std::string error;
  ASSERT_TRUE(Frame().ExportDXF(*page, false, dxf.string(), error)) << error;
  std::ifstream in(dxf);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(dxf);
  for (const char* block : {"\nSHEET-1\n", "\nSHEET-2\n"}) {
    const size_t defined = text.find(block), inserted = text.find(block, defined + 1);
    EXPECT_NE(defined, std::string::npos) << block;
    EXPECT_NE(inserted, std::string::npos) << block;
  }
  EXPECT_EQ(text.find("SHEET-3"), std::string::npos);

  // The same layout nested on a roll prints as one group.
  TzvOptionVariables::Instance().SheetHeight.SetValue(0.0);
  Frame().Action("Nest1")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Frame().PageGroups(*page).size(), 1u);
}

}  // namespace
