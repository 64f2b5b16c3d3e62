// Features reached from the menus: the flatten and drawing pages of the options, the strain
// map with its legend, face mode in the Tools menu and on its button, the standard keys; and
// the warning bar an unfold that cannot be cut as it is leaves over its page, with the
// remedies it offers.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include "ShellTestSupport.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "shell/DesignChildwin.h"
#include "shell/MeshToolbar.h"
#include "ui/DesignPanel.h"
#include "ui/OptionsForm.h"
#include "ui/UnfoldWarningBar.h"

using namespace shelltest;

namespace {

QAction* MeshAction(const char* name) { return TMeshToolBarFrame::Instance()->Action(name); }

// The texts a drawing writes.
class TextStream : public TzvCADStream {
 public:
  void Text(std::string_view text, const TmvPoint&, TzvTextCodes, double) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

// A transcript window that only records whether it was brought up.
class RecordingForm : public TzvTranscriptForm {
 public:
  void ShowForm() override { shown = true; }
  void CloseForm() override { shown = false; }
  bool FormShowing() const override { return shown; }
  bool shown = false;
};

TzvUnfoldWarningBar* WarningBar(TMDIDesignChild& window, int page) {
  return window.PatternPage(page)->Panel()->findChild<TzvUnfoldWarningBar*>();
}

QStringList Captions(const TzvUnfoldWarningBar& bar) {
  QStringList captions;
  for (QPushButton* b : bar.Buttons()) captions << b->text();
  return captions;
}

}  // namespace

TEST_F(ShellTest, FlattenAndDrawOptionsOpenTheirPagesOfTheOptions) {
  ASSERT_NE(TMeshToolBarFrame::Instance()->OpenDesignFile(Library("dome.stl")), nullptr);
  struct Item {
    const char* action;
    const char* page;
  };
  for (Item item : {Item{"FlattenOptions1", "Flatten"}, Item{"Draw1", "Lines"}, Item{"ZoomOptions1", "View"}}) {
    QString shown;
    WhenModal([&shown](QWidget* modal) {
      auto* form = qobject_cast<TOptionsForm*>(modal);
      ASSERT_NE(form, nullptr);
      shown = form->Pages()->tabText(form->Pages()->currentIndex());
      form->reject();
    });
    MeshAction(item.action)->trigger();
    EXPECT_EQ(shown, item.page) << item.action;
  }
}

TEST_F(ShellTest, FaceModeIsInTheToolsMenuAndOnItsButtonAndKeysDoNotCollide) {
  TMeshToolBarFrame* frame = TMeshToolBarFrame::Instance();
  QMenu* tools = frame->findChild<QMenu*>("Tools1");
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(tools->actions().contains(MeshAction("SelectFaceModeToolButton")));
  EXPECT_TRUE(tools->actions().contains(MeshAction("SelectNodeModeToolButton")));
  EXPECT_TRUE(MeshAction("SelectFaceModeToolButton")->isVisible());
  QToolBar* parts = frame->findChild<QToolBar*>("PartToolBar");
  ASSERT_NE(parts, nullptr);
  EXPECT_TRUE(parts->actions().contains(MeshAction("SelectFaceModeToolButton")));

  EXPECT_EQ(MeshAction("Open1")->shortcut(), QKeySequence(QKeySequence::Open));
  EXPECT_EQ(MeshAction("ZoomOut1")->shortcut(), QKeySequence(QKeySequence::ZoomOut));
  EXPECT_NE(MeshAction("ZoomOut1")->shortcut(), MeshAction("Open1")->shortcut());

  // Face mode starts from the menu on the selected part.
  TMDIDesignChild* window = frame->OpenDesignFile(Library("dome.stl"));
  ASSERT_NE(window, nullptr);
  MeshAction("SelectAll1")->trigger();
  main->UpdateControls();
  ASSERT_TRUE(MeshAction("SelectFaceModeToolButton")->isEnabled());
  MeshAction("SelectFaceModeToolButton")->trigger();
  main->UpdateControls();
  EXPECT_FALSE(MeshAction("SelectFaceModeToolButton")->isEnabled()) << "face mode runs";
}

TEST_F(ShellTest, StrainMapTogglesFromTheViewMenuWithALegendOnThePage) {
  TzvOptionVariables& options = TzvOptionVariables::Instance();
  TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(Library("funnel.obj"));
  ASSERT_NE(window, nullptr);
  MeshAction("UnfoldAll1")->trigger();
  ASSERT_EQ(window->PatternPageCount(), 1);
  // The View menu of the frame serving the page in front.
  ASSERT_NE(main->ActiveDesignWindow(), nullptr);
  QAction* map = main->ActiveDesignWindow()->PageFrame()->Action("StrainMap1");
  ASSERT_NE(map, nullptr);
  main->UpdateControls();
  EXPECT_FALSE(map->isChecked());
  TextStream before;
  window->PatternPage(0)->Draw(before);
  EXPECT_EQ(std::count(before.texts.begin(), before.texts.end(), "Strain"), 0);

  map->trigger();
  EXPECT_TRUE(options.DrawMeshStrainMap.Value());
  EXPECT_TRUE(map->isChecked());
  TextStream after;
  window->PatternPage(0)->Draw(after);
  EXPECT_EQ(std::count(after.texts.begin(), after.texts.end(), "Strain"), 1);
  EXPECT_EQ(std::count(after.texts.begin(), after.texts.end(), "0"), 1);
  // The mesh's own page has no legend.
  TextStream mesh;
  window->MainDesign()->Draw(mesh);
  EXPECT_EQ(std::count(mesh.texts.begin(), mesh.texts.end(), "Strain"), 0);

  map->trigger();
  EXPECT_FALSE(options.DrawMeshStrainMap.Value());
  EXPECT_FALSE(map->isChecked());
}

TEST_F(ShellTest, AnUnfoldThatCannotBeCutShowsTheWarningBarAndItsRemediesWork) {
  RecordingForm form;
  TzvWindowTranscript shownTranscript(&memo, &form);
  TzvTranscript::SetCurrent(&shownTranscript);
  struct Restore {
    TzvTranscript* previous;
    ~Restore() { TzvTranscript::SetCurrent(previous); }
  } restore{&transcript};
  TzvOptionVariables& options = TzvOptionVariables::Instance();
  // The funnel is no disc: grown without a cut it folds over itself.
  options.MeshAutoCut.SetValue(false);
  options.MeshRelaxation.SetValue(false);
  TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(Library("funnel.obj"));
  ASSERT_NE(window, nullptr);
  auto* part = dynamic_cast<MeshPartyp*>(window->Design()->Part(1));
  ASSERT_NE(part, nullptr);
  MeshAction("UnfoldAll1")->trigger();
  Settle();
  ASSERT_EQ(window->PatternPageCount(), 1);
  TzvUnfoldWarningBar* bar = WarningBar(*window, 0);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_TRUE(bar->Label()->text().contains("Overlapping Faces")) << bar->Label()->text().toStdString();
  EXPECT_EQ(Captions(*bar), QStringList({"Relax", "Auto Cut", "Show Strain Map", "Dismiss"}));
  EXPECT_TRUE(form.shown) << "the transcript opens";
  EXPECT_NE(std::find(memo.Lines().begin(), memo.Lines().end(), bar->Label()->text().toStdString()), memo.Lines().end());

  // "Auto Cut" unfolds the part again, cut open; the cone then lies flat.
  bar->Buttons()[1]->click();
  Settle();
  EXPECT_TRUE(part->Patterns().Options.AutoCut);
  ASSERT_EQ(window->PatternPageCount(), 2);
  EXPECT_EQ(WarningBar(*window, 1), nullptr);

  // "Show Strain Map" of the first page's bar switches the map on; "Dismiss" hides the bar.
  bar->Buttons()[2]->click();
  Settle();
  EXPECT_TRUE(options.DrawMeshStrainMap.Value());
  bar->Buttons().back()->click();
  EXPECT_TRUE(bar->isHidden());
}

TEST_F(ShellTest, ACleanUnfoldShowsNoWarningBar) {
  // By default the funnel is cut open and relaxed: a cone lies flat without strain.
  TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(Library("funnel.obj"));
  ASSERT_NE(window, nullptr);
  MeshAction("UnfoldAll1")->trigger();
  ASSERT_EQ(window->PatternPageCount(), 1);
  EXPECT_EQ(WarningBar(*window, 0), nullptr);
  // The cut is a seam with both sides on the cone; the transcript lists it with its two flat
  // lengths, and neither is flagged.
  const std::vector<std::string>& lines = memo.Lines();
  const auto check = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("[SEAM CHECK]") != std::string::npos; });
  ASSERT_NE(check, lines.end());
  EXPECT_NE(std::find_if(check, lines.end(), [](const std::string& l) { return l.find("S1") != std::string::npos; }), lines.end());
  EXPECT_EQ(std::find_if(check, lines.end(), [](const std::string& l) { return l.find("! ") != std::string::npos; }), lines.end());
}
