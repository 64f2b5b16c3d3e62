// The work of a mesh design window as a user meets it: undo and redo of every kind of change
// (a table), the "*" in the caption, Save Project and Open Project giving the same work back,
// one question per changed design on close and exit, and recovery of the work a killed run left.
#include <QAction>
#include <QMdiArea>
#include <QPushButton>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "../flatten/FaceModelFixtures.h"
#include "LayoutTestSupport.h"
#include "PanelTestSupport.h"
#include "design/MeshDesignManager.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "design/MeshPatternPart.h"
#include "design/RecoveryStore.h"
#include "design/SeamPartners.h"
#include "facemodel/ZelFaceModelCheck.h"
#include "layout/LayoutDesignManager.h"
#include "shell/DesignChildwin.h"
#include "shell/MeshToolbar.h"
#include "shell/PatternToolbar.h"
#include "shell/RecoveryKeeper.h"
#include "ui/CommandForms.h"

using namespace shelltest;

namespace {

void DeleteClosed() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

MeshPartyp* Mesh(Assemblytyp& design, int index) { return dynamic_cast<MeshPartyp*>(design.Part(index)); }

class ProjectWorkTest : public PanelTest {
 protected:

  // A mesh window over a flat 6 x 3 grid and the two flat pieces of the layout tests, seen
  // from above at 40 pixels per unit; its work starts here.
  TMDIDesignChild* OpenWork() {
    std::unique_ptr<Assemblytyp> design;
    TzvMeshDesignImporter importer;
    EXPECT_TRUE(importer.ImportBytes("pieces.obj", kTwoPiecesObj, design));
    design->AddPart(std::make_unique<MeshPartyp>(fixtures::Grid(6, 3)));
    window = TMeshToolBarFrame::Instance()->CreateMeshWindow(std::move(design));
    window->SetFileName("pieces.obj");
    window->Work()->StartFresh();
    QApplication::processEvents();
    LookFromAbove(window->Panel());
    return window;
  }
  MeshPartyp* Grid() const { return Mesh(*window->Design(), 3); }
  QAction* MeshAction(const char* name) const { return TMeshToolBarFrame::Instance()->Action(name); }
  QAction* LayoutAction(const char* name) const { return TPatternToolBarFrame::Instance()->Action(name); }
  void Click(TzvDesignPanel* on, const TmvPoint& p) { QTest::mouseClick(on, Qt::LeftButton, {}, Pixel(on->View().Project(p))); }
  void Activate(TMDICADChild* child) {
    main->MdiArea()->setActiveSubWindow(child);
    main->ActivateChild(child);
    QApplication::processEvents();
  }
  void SelectGrid() {
    Activate(window);
    window->MainDesign()->SetSelection({Grid()});
    main->UpdateControls();
  }
  // Unfolds the whole design into a layout window of its own and makes it active.
  TMDILayoutChild* LayoutWindow() {
    TzvOptionVariables::Instance().AdditionalCADPages.SetValue(false);
    Activate(window);
    MeshAction("UnfoldAll1")->trigger();
    QApplication::processEvents();
    auto* layout = qobject_cast<TMDILayoutChild*>(window->Dependent(window->DependentCount() - 1));
    Activate(layout);
    layout->PanelDesign()->SetSelection({layout->Design()->Part(1)});
    main->UpdateControls();
    return layout;
  }
  // A move (or duplicate) of the selected patterns from the first pattern's corner by the
  // given pixels, clicked as a user does, turned first by `turns` anticlockwise increments.
  void MoveByClicks(TMDILayoutChild* layout, const char* action, QPoint by, int turns = 0) {
    LayoutAction(action)->trigger();
    // The manager runs the innermost step (the point pick); the move is one of its parents.
    TzvLayoutPartMovePointSelectCommand* command = nullptr;
    for (TzvCommand* c = layout->Manager()->RunningCommand(); c && !command; c = c->Parent())
      command = dynamic_cast<TzvLayoutPartMovePointSelectCommand*>(c);
    ASSERT_NE(command, nullptr);
    const QPoint from = Pixel(layout->Panel()->View().Project(layout->Design()->Part(1)->Extents().Min));
    QTest::mouseClick(layout->Panel(), Qt::LeftButton, {}, from);
    for (int i = 0; i < turns; ++i) command->LayoutForm().Anticlockwise();
    QTest::mouseClick(layout->Panel(), Qt::LeftButton, {}, from + by);
    QApplication::processEvents();
  }

  TMDIDesignChild* window = nullptr;
};

struct ChangeCase {
  const char* caption;  // what Edit > Undo reads after the change
  std::function<void()> prepare;  // before the state undo goes back to
  std::function<void()> change;
};

}  // namespace

// Undo gives back the work exactly as it was before the change (the project bytes of the
// window: every face model, page, layout window, placement and page grid), redo exactly as it
// was after it; Edit > Undo and Redo name the change.
TEST_F(ProjectWorkTest, UndoAndRedoOfEveryKindOfChange) {
  const ChangeCase cases[] = {
      {"Undo Split Selected",
       [this] {
         SelectGrid();
         MeshAction("SelectNodeModeToolButton")->trigger();
         Click(panel, MakePoint(0, 1, 0));
         Click(panel, MakePoint(6, 1, 0));
         main->UpdateControls();
       },
       [this] { MeshAction("SplitSelectedToolButton")->trigger(); }},
      {"Undo Recombine", [this] { SelectGrid(); },
       [this] {
         // Deleting a middle face first leaves faces that a recombine keeps apart.
         Grid()->Patterns().ToggleFace(Grid()->FaceModel().FaceAt(7));
         Grid()->Patterns().DeleteChosenFaces();
         MeshAction("RecombineToolButton")->trigger();
       }},
      {"Undo Delete Faces",
       [this] {
         SelectGrid();
         QAction* faceMode = MeshAction("SelectFaceModeToolButton");
         faceMode->setVisible(true);
         faceMode->trigger();
         Click(panel, MakePoint(0.5, 0.02, 0));
       },
       [this] {
         main->findChild<TzvMeshSelectFormBar*>()->Button("Delete")->click();
         QApplication::processEvents();
       }},
      {"Undo Delete Selected", [this] { SelectGrid(); },
       [this] { MeshAction("DeleteSelected1")->trigger(); }},
      {"Undo Scale",
       [this] {
         Activate(window);
         platform.dialogs.inputs = {"2.5"};
       },
       [this] { MeshAction("Scale1")->trigger(); }},
      {"Undo Unfold All", [this] { Activate(window); },
       [this] { MeshAction("UnfoldAll1")->trigger(); }},
      {"Undo Unfold All",  // the same into a layout window of its own
       [this] {
         TzvOptionVariables::Instance().AdditionalCADPages.SetValue(false);
         Activate(window);
       },
       [this] { MeshAction("UnfoldAll1")->trigger(); }},
      {"Undo Move Selected", [this] { LayoutWindow(); },
       [this] {
         auto* layout = qobject_cast<TMDILayoutChild*>(main->ActiveDesignWindow());
         MoveByClicks(layout, "MoveSelected1", QPoint(60, -40));
       }},
      {"Undo Move Selected", [this] { LayoutWindow(); },  // turned as it moves
       [this] {
         auto* layout = qobject_cast<TMDILayoutChild*>(main->ActiveDesignWindow());
         MoveByClicks(layout, "MoveSelected1", QPoint(30, 30), 3);
       }},
      {"Undo Duplicate Selected", [this] { LayoutWindow(); },
       [this] {
         auto* layout = qobject_cast<TMDILayoutChild*>(main->ActiveDesignWindow());
         MoveByClicks(layout, "DuplicateSelected1", QPoint(0, 80));
       }},
      {"Undo Delete Selected", [this] { LayoutWindow(); },
       [this] { LayoutAction("DeleteSelected1")->trigger(); }},
      {"Undo Nest",
       [this] {
         TzvOptionVariables::Instance().NestSeconds.SetValue(0.0);  // the first layout
         LayoutWindow();
       },
       [this] { LayoutAction("Nest1")->trigger(); }},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << ": " << c.caption);
    OpenWork();
    c.prepare();
    QApplication::processEvents();
    TzvDesignWork& work = *window->Work();
    work.Commit();
    // A cut's chosen nodes and the cut are one change: undo goes back to the last state
    // recorded before it.
    const std::string before = work.History().Current();
    // Unchanged since it was opened, unless the preparation itself changed the work (an
    // unfold into a layout window is a change of its own).
    const bool modifiedBefore = work.IsModified();
    const int facesBefore = Grid() ? Grid()->FaceModel().FaceCount() : -1;
    c.change();
    QApplication::processEvents();
    // Modes end as a user ends them, and only then is a cut one change.
    if (window->Manager()->RunningCommand() != window->Manager()->SelectionCommand())
      window->Manager()->StartSelection(TzvSelectMultipleObjectsCommand::Toggle);
    QApplication::processEvents();
    work.Commit();
    const std::string after = work.Snapshot();
    ASSERT_NE(after, before) << "the change changed nothing";
    EXPECT_TRUE(work.IsModified());
    EXPECT_TRUE(window->windowTitle().endsWith(" *")) << window->windowTitle().toStdString();

    QAction* undo = MeshAction("Undo1");
    Activate(window);
    main->UpdateControls();
    EXPECT_EQ(undo->text().toStdString(), c.caption);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    QApplication::processEvents();
    DeleteClosed();
    EXPECT_EQ(work.Snapshot(), before);
    if (facesBefore >= 0) {
      ASSERT_NE(Grid(), nullptr);
      EXPECT_EQ(Grid()->FaceModel().FaceCount(), facesBefore);
      TzvFACCheckOptions edited;
      edited.Connected = false;
      edited.Sorted = false;
      EXPECT_TRUE(FACCheckModel(Grid()->FaceModel(), edited).empty());
    }
    EXPECT_EQ(work.IsModified(), modifiedBefore);  // back to the state before the change
    main->UpdateControls();
    EXPECT_EQ(MeshAction("Redo1")->text().toStdString(), "Redo" + std::string(c.caption).substr(4));
    MeshAction("Redo1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(work.Snapshot(), after);
    // The restored work takes further changes as usual: undone again, it is as before.
    ASSERT_TRUE(work.Undo());
    EXPECT_EQ(work.Snapshot(), before);

    window->CloseQuietly();
    DeleteClosed();
    TzvOptionVariables::Instance().AdditionalCADPages.SetValue(true);
  }
}

TEST_F(ProjectWorkTest, SaveProjectAndOpenProjectGiveTheSameWorkBack) {
  OpenWork();
  TMDILayoutChild* layout = LayoutWindow();
  MoveByClicks(layout, "MoveSelected1", QPoint(50, 20), 2);
  MoveByClicks(layout, "DuplicateSelected1", QPoint(0, 90));
  TzvPrintPagesIcon* pages = TPatternToolBarFrame::Instance()->PagesIcon(layout);
  ASSERT_NE(pages, nullptr);
  pages->SetFollowsLayout(false);  // set by hand: the grid stays as it is
  pages->SetWide(5);
  Activate(window);
  MeshAction("UnfoldAll1")->trigger();  // a second layout
  QApplication::processEvents();
  TzvDesignWork& work = *window->Work();
  work.Commit();
  EXPECT_TRUE(window->windowTitle().endsWith(" *"));

  // Save Project suggests the model's name with the project extension.
  const std::string file = (SettingsFolder() / "pieces.ovenna").string();
  platform.dialogs.fileNames = {(SettingsFolder() / "pieces").string()};
  platform.dialogs.asked.clear();
  Activate(window);
  MeshAction("SaveProject1")->trigger();
  ASSERT_FALSE(platform.dialogs.asked.empty());
  EXPECT_EQ(platform.dialogs.asked.back().text, "pieces.ovenna");
  EXPECT_EQ(work.ProjectFile(), file);
  EXPECT_FALSE(work.IsModified());
  EXPECT_EQ(window->windowTitle(), "Mesh Design: pieces.ovenna");
  const std::string saved = work.Snapshot();

  TMDIDesignChild* opened = TMeshToolBarFrame::Instance()->OpenProjectFile(file);
  ASSERT_NE(opened, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(opened->Work()->Snapshot(), saved);
  EXPECT_EQ(opened->DependentCount(), 2);
  EXPECT_EQ(TPatternToolBarFrame::Instance()->PagesIcon(opened->Dependent(0))->Wide(), 5);
  EXPECT_FALSE(opened->Work()->IsModified());
  EXPECT_FALSE(opened->Work()->CanUndo());
  EXPECT_EQ(opened->windowTitle(), "Mesh Design: pieces.ovenna");

  // A newer project is refused with the reason, and no window opens.
  std::string bytes = saved;
  bytes[8] = 9;
  std::ofstream(SettingsFolder() / "later.ovenna", std::ios::binary) << bytes;
  platform.dialogs.asked.clear();
  const int before = main->MdiArea()->subWindowList().size();
  EXPECT_EQ(TMeshToolBarFrame::Instance()->OpenProjectFile((SettingsFolder() / "later.ovenna").string()), nullptr);
  ASSERT_EQ(platform.dialogs.asked.size(), 1u);
  EXPECT_NE(platform.dialogs.asked[0].text.find("newer version"), std::string::npos);
  EXPECT_EQ(main->MdiArea()->subWindowList().size(), before);
}

TEST_F(ProjectWorkTest, ClosingAChangedDesignAsksOnceSaveDiscardOrCancel) {
  OpenWork();
  LayoutWindow();
  LayoutWindow();  // two layout windows depend on the design
  Activate(window);

  platform.dialogs.asked.clear();
  platform.dialogs.answers = {TzvAnswer::Cancel};
  EXPECT_FALSE(window->close());
  ASSERT_EQ(platform.dialogs.asked.size(), 1u);
  EXPECT_NE(platform.dialogs.asked[0].text.find("has changes. Save them?"), std::string::npos);
  // The design is named as its caption names it, without the changed mark.
  ASSERT_TRUE(window->windowTitle().endsWith(" *"));
  const std::string title = window->windowTitle().chopped(2).toStdString();
  EXPECT_NE(platform.dialogs.asked[0].text.find('"' + title + '"'), std::string::npos) << platform.dialogs.asked[0].text;
  EXPECT_EQ(window->DependentCount(), 2);

  platform.dialogs.asked.clear();
  platform.dialogs.answers = {TzvAnswer::No};  // Discard
  EXPECT_TRUE(window->close());
  EXPECT_EQ(platform.dialogs.asked.size(), 1u);  // no question for the layout windows
  DeleteClosed();
  EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
}

TEST_F(ProjectWorkTest, ExitingWithThreeChangedDesignsAsksThreeQuestions) {
  for (int i = 0; i < 3; ++i) {
    OpenWork();
    LayoutWindow();
  }
  platform.dialogs.asked.clear();
  platform.dialogs.answers = {TzvAnswer::No, TzvAnswer::No, TzvAnswer::No};
  EXPECT_TRUE(main->close());
  EXPECT_EQ(platform.dialogs.asked.size(), 3u);
  for (const auto& asked : platform.dialogs.asked)
    EXPECT_NE(asked.text.find("has changes"), std::string::npos) << asked.text;
}

TEST_F(ProjectWorkTest, TheWorkOfAKilledRunIsOfferedAndRestoredAtTheNextStart) {
  const auto folder = SettingsFolder() / "Recovery";
  std::filesystem::remove_all(folder);
  OpenWork();
  LayoutWindow();
  Activate(window);
  window->Work()->Commit();
  const std::string work = window->Work()->Snapshot();

  {
    // This run saves its changed work, and a clean exit removes it again.
    TzvRecoveryKeeper keeper(*main, folder);
    keeper.SaveNow();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    keeper.Finish();
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }
  // A run that saved the same work and was then killed: its file stays behind.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TzvRecoveryStore(folder).Save(1, work);
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);
  window->CloseQuietly();
  DeleteClosed();

  TzvRecoveryKeeper next(*main, folder);
  platform.dialogs.asked.clear();
  platform.dialogs.answers = {TzvAnswer::Yes};
  EXPECT_EQ(next.OfferRecovery(), 1);
  ASSERT_EQ(platform.dialogs.asked.size(), 1u);
  EXPECT_NE(platform.dialogs.asked[0].text.find("Restore the work"), std::string::npos);
  auto* restored = qobject_cast<TMDIDesignChild*>(main->ActiveDesignWindow());
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->Work()->Snapshot(), work);
  EXPECT_TRUE(restored->Work()->IsModified());  // not saved anywhere yet
  EXPECT_EQ(restored->windowTitle(), "Mesh Design: pieces.obj *");
  EXPECT_TRUE(TzvRecoveryStore::Orphans(folder).empty());
  next.Finish();
}

// A curved sheet cut into automatic pieces and nested on sheets: Open Project shows the same
// pieces under the same names, with the same seams, on the same material.
TEST_F(ProjectWorkTest, OpenProjectGivesBackPiecesSeamsAndSheets) {
  auto design = std::make_unique<Assemblytyp>();
  design->AddPart(std::make_unique<MeshPartyp>(
      fixtures::Grid(10, 10, {}, [](double x, double y) { return 0.08 * ((x - 5) * (x - 5) + (y - 5) * (y - 5)); })));
  MeshPartyp* bowl = Mesh(*design, 1);
  bowl->LocalOptions().LocalOptions = 1;
  bowl->LocalOptions().AutoPieces = true;
  bowl->LocalOptions().StrainLimit = 0.01;
  window = TMeshToolBarFrame::Instance()->CreateMeshWindow(std::move(design));
  window->SetFileName("bowl.obj");
  window->Work()->StartFresh();
  QApplication::processEvents();
  TMDILayoutChild* layout = LayoutWindow();
  ASSERT_GE(layout->Design()->Count(), 2) << "the bowl is cut into pieces";

  TzvOptionVariables& o = TzvOptionVariables::Instance();
  const TmvVector largest = dynamic_cast<LayoutAssemblytyp&>(*layout->Design()).LargestPartSize();
  o.SheetWidth.SetValue(1.2 * std::max(largest.x, largest.y));
  o.SheetHeight.SetValue(1.2 * std::max(largest.x, largest.y));
  o.NestSpacing.SetValue(0.5);
  o.NestSeconds.SetValue(0.0);  // the first layout
  LayoutAction("Nest1")->trigger();
  QApplication::processEvents();
  TPatternToolBarFrame& frame = *TPatternToolBarFrame::Instance();
  const std::optional<TzvProjectNest> nest = frame.Nest(layout->Panel());
  ASSERT_TRUE(nest);
  ASSERT_FALSE(nest->Sheets.empty());

  TzvDesignWork& work = *window->Work();
  std::string error;
  const std::string file = (SettingsFolder() / "bowl.ovenna").string();
  ASSERT_TRUE(work.Save(file, error)) << error;
  TMDIDesignChild* opened = TMeshToolBarFrame::Instance()->OpenProjectFile(file);
  ASSERT_NE(opened, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(opened->Work()->Snapshot(), work.Snapshot());
  ASSERT_EQ(opened->DependentCount(), 1);
  auto* reopened = qobject_cast<TMDILayoutChild*>(opened->Dependent(0));
  ASSERT_NE(reopened, nullptr);

  Assemblytyp& before = *layout->Design();
  Assemblytyp& after = *reopened->Design();
  ASSERT_EQ(after.Count(), before.Count());
  for (int i = 1; i <= before.Count(); ++i) {
    EXPECT_EQ(after.PartName(i), before.PartName(i));
    EXPECT_EQ(after.PartName(i).rfind("Mesh-1 P", 0), 0u) << after.PartName(i);
  }
  Partyp* chosenBefore[] = {before.Part(1)};
  Partyp* chosenAfter[] = {after.Part(1)};
  const std::vector<TzvSeamPartnerSide> seamsBefore = SeamPartners(before, chosenBefore);
  const std::vector<TzvSeamPartnerSide> seamsAfter = SeamPartners(after, chosenAfter);
  ASSERT_FALSE(seamsBefore.empty());
  ASSERT_EQ(seamsAfter.size(), seamsBefore.size());
  for (std::size_t k = 0; k < seamsBefore.size(); ++k) {
    EXPECT_EQ(seamsAfter[k].SeamId, seamsBefore[k].SeamId);
    EXPECT_EQ(seamsAfter[k].Pattern->Name(), seamsBefore[k].Pattern->Name());
  }

  const std::optional<TzvProjectNest> reopenedNest = frame.Nest(reopened->Panel());
  ASSERT_TRUE(reopenedNest);
  EXPECT_EQ(reopenedNest->Options.SheetWidth, nest->Options.SheetWidth);
  EXPECT_EQ(reopenedNest->Options.Spacing, 0.5);
  ASSERT_EQ(reopenedNest->Sheets.size(), nest->Sheets.size());
  for (std::size_t i = 0; i < nest->Sheets.size(); ++i) {
    EXPECT_EQ(reopenedNest->Sheets[i].MinX, nest->Sheets[i].MinX);
    EXPECT_EQ(reopenedNest->Sheets[i].MaxX, nest->Sheets[i].MaxX);
    EXPECT_EQ(reopenedNest->Sheets[i].MaxY, nest->Sheets[i].MaxY);
  }
}

// A layout window is part of the work of the design it was unfolded from: its File menu saves
// that project too (Ctrl+S works wherever the user is).
TEST_F(ProjectWorkTest, ALayoutWindowSavesTheProjectOfItsDesign) {
  OpenWork();
  LayoutWindow();
  TzvDesignWork& work = *window->Work();
  work.Commit();
  ASSERT_TRUE(work.IsModified());
  QAction* save = LayoutAction("SaveProject1");
  EXPECT_EQ(save->shortcut(), QKeySequence("Ctrl+S"));
  ASSERT_TRUE(save->isEnabled());
  platform.dialogs.fileNames = {(SettingsFolder() / "from-layout").string()};
  save->trigger();
  EXPECT_EQ(work.ProjectFile(), (SettingsFolder() / "from-layout.ovenna").string());
  EXPECT_FALSE(work.IsModified());
  std::ifstream written(work.ProjectFile(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(bytes == work.Snapshot()) << "the file holds the work with its layout window";
}
