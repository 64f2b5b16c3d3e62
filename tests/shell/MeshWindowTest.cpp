// The mesh design window from the user's side: Open through the start dialog for every model
// format, a failed import, Unfold All with its progress window and transcript lines, Cancel
// in the middle of an unfold, and closing a window that has dependent layout windows.
#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <fstream>

#include "ShellTestSupport.h"
#include "design/MeshDxfWriter.h"
#include "design/MeshOutlines.h"
#include "flatten/MeshFormProgresser.h"
#include "shell/DesignChildwin.h"
#include "shell/MeshToolbar.h"
#include "shell/ZelStartGlobalDialog.h"
#include "shell/ZelStartLog.h"
#include "ui/PagedPanel.h"

using namespace shelltest;

namespace {

// Closed windows are destroyed once the message loop gets to it.
void DeleteClosed() {
  // Sending the deferred-delete events destroys the windows queued for deletion at once;
  // processing events afterwards handles whatever their destruction posted, so the callers see the
  // window list as it will stay.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// Collects the main window's sub-windows of one kind by qobject_cast, in the MDI area's creation
// order. It clears pending deletions first, so a window that was closed but not yet deleted is not
// counted.
template <class Window>
QList<Window*> Windows(TMainForm& main) {
  DeleteClosed();
  QList<Window*> windows;
  for (QMdiSubWindow* w : main.MdiArea()->subWindowList())
    if (auto* m = qobject_cast<Window*>(w)) windows.append(m);
  return windows;
}

QList<TMDIDesignChild*> MeshWindows(TMainForm& main) { return Windows<TMDIDesignChild>(main); }
QList<TMDILayoutChild*> LayoutWindows(TMainForm& main) { return Windows<TMDILayoutChild>(main); }

// The design's mesh outlines written as DXF face text: a fingerprint that the tests compare before
// and after an unfold to show the mesh design itself did not change.
std::string DesignDxf(const Assemblytyp& design) {
  return MeshDxfText(DesignMeshOutlines(design), TzvMeshDxfKind::Faces, true);
}

// A plain substring search over the transcript lines; an empty list gives false.
bool AnyLineContains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

// One Open case: a library model file and the start dialog entry that imports its format.
struct OpenCase {
  const char* file;
  const char* entry;  // the Open library's entry the user picks
};

class OpenEachFormat : public ShellTest, public ::testing::WithParamInterface<OpenCase> {};

// The file name is queued for the scripted file dialog, and the modal handler is registered,
// before Open is triggered. The trigger blocks in the start dialog, and the handler then picks the
// entry and clicks Start.
TEST_P(OpenEachFormat, OpensAMeshWindowCaptionedWithTheFile) {
  const std::string file = Library(GetParam().file);
  platform.dialogs.fileNames.push_back(file);
  const QString entry = GetParam().entry;
  WhenModal([entry](QWidget* modal) {
    auto* dialog = qobject_cast<TStartOperationDlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    // The entry must be found exactly once in the dialog's first list; choosing it enables Start
    // and fills the description.
    QListWidget* list = dialog->List(0);
    const auto found = list->findItems(entry, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found.first());
    EXPECT_TRUE(dialog->StartButton()->isEnabled());
    EXPECT_FALSE(dialog->Description()->toPlainText().isEmpty());
    dialog->StartButton()->click();
  });
  main->Action("Open1")->trigger();

  const auto windows = MeshWindows(*main);
  ASSERT_EQ(windows.size(), 1);
  TMDIDesignChild* window = windows.first();
  // A mesh window is captioned with its kind and the full path, and it becomes the active design
  // with the mesh tool bar frame in front.
  EXPECT_EQ(window->windowTitle(), "Mesh Design: " + ToQString(file));
  EXPECT_EQ(window->FileName(), file);
  ASSERT_NE(window->Design(), nullptr);
  EXPECT_GT(window->Design()->Count(), 0);
  EXPECT_EQ(main->ActiveDesignWindow(), window);
  EXPECT_EQ(main->ActiveFrame(), TMeshToolBarFrame::Instance());
  // The import folder is remembered for the next Open.
  EXPECT_EQ(TzvOptionVariables::Instance().GlobalDir.Value(), std::filesystem::path(file).parent_path().string());
  ASSERT_FALSE(platform.dialogs.asked.empty());
  // The first question asked during Open is the file dialog.
  EXPECT_EQ(platform.dialogs.asked.front().what, "open");
}

// duct.stl goes through the general mesh entry, while the other four use their format's own entry.
INSTANTIATE_TEST_SUITE_P(Formats, OpenEachFormat,
                         ::testing::Values(OpenCase{"dome.stl", "Import STL File Mesh"},
                                           OpenCase{"duct.stl", "Import Mesh File"},
                                           OpenCase{"funnel.obj", "Import OBJ File Mesh"},
                                           OpenCase{"saddle.dxf", "Import DXF File Mesh"},
                                           OpenCase{"sphere_hole.3ds", "Import 3DS File Mesh"}));

TEST_F(ShellTest, CancelledFileDialogCreatesNothingAndKeepsTheImportFolder) {
  // A known folder is set first, so that any change made by a cancelled Open would show.
  TzvOptionVariables::Instance().GlobalDir.SetValue("/nowhere/before");
  WhenModal([](QWidget* modal) { qobject_cast<TStartOperationDlg*>(modal)->StartButton()->click(); });
  main->Action("Open1")->trigger();  // no scripted file name: the file dialog is cancelled
  EXPECT_TRUE(MeshWindows(*main).isEmpty());
  EXPECT_EQ(TzvOptionVariables::Instance().GlobalDir.Value(), "/nowhere/before");
}

TEST_F(ShellTest, FailedImportShowsTheErrorBoxAndCreatesNoWindow) {
  // The first file has a header and a facet with no numbers; the second is never written. Both
  // imports must fail with one message box that starts with the failure text and names the file.
  const auto bad = SettingsFolder() / "broken.stl";
  std::ofstream(bad) << "solid nothing\nfacet normal x y z\n";
  const auto missing = SettingsFolder() / "missing.obj";
  for (const auto& file : {bad, missing}) {
    // The record is cleared for each file, so index 0 is this file's message.
    platform.dialogs.asked.clear();
    EXPECT_EQ(TMeshToolBarFrame::Instance()->OpenDesignFile(file.string()), nullptr);
    ASSERT_EQ(platform.dialogs.asked.size(), 1u) << file;
    EXPECT_EQ(platform.dialogs.asked[0].what, "message");
    // rfind with position 0 succeeds only when the text starts with the phrase.
    EXPECT_EQ(platform.dialogs.asked[0].text.rfind("Failed to import mesh", 0), 0u) << platform.dialogs.asked[0].text;
    EXPECT_NE(platform.dialogs.asked[0].text.find(file.string()), std::string::npos);
  }
  EXPECT_TRUE(MeshWindows(*main).isEmpty());
}

// With an empty New library, New is hidden in both the main window and the mesh frame, while Open
// stays visible in both.
TEST_F(ShellTest, NewIsHiddenEverywhereWhileTheNewLibraryIsEmpty) {
  ASSERT_EQ(TzvStartLogLibrary::NewLibrary().Count(), 0);
  ASSERT_NE(TMeshToolBarFrame::Instance()->OpenDesignFile(Library("dome.stl")), nullptr);
  main->UpdateControls();
  EXPECT_FALSE(main->Action("New1")->isVisible());
  EXPECT_FALSE(TMeshToolBarFrame::Instance()->Action("New1")->isVisible());
  EXPECT_TRUE(main->Action("Open1")->isVisible());
  EXPECT_TRUE(TMeshToolBarFrame::Instance()->Action("Open1")->isVisible());

  // One entry with an action that does nothing is enough to make the library non-empty.
  TzvStartLogLibrary::NewLibrary().Add(
      std::make_unique<TzvStartLog>(TzvTextKey::NEW_STR, TzvTextKey::NEW_STR, [] {}));
  main->UpdateControls();
  EXPECT_TRUE(main->Action("New1")->isVisible());
  EXPECT_TRUE(TMeshToolBarFrame::Instance()->Action("New1")->isVisible());
  // The library is shared by every test, so it is emptied again here.
  TzvStartLogLibrary::NewLibrary().Clear();
}

// Records what the unfold progress window shows at every refresh.
struct ProgressLog {
  // Parallel lists: index i of each vector holds what the same refresh showed.
  std::vector<int> max, independent, relative;
  QStringList captions;
  void Record(TMeshProgressDlg* d) {
    max.push_back(d->IndependentProgressBar->maximum());
    independent.push_back(d->IndependentProgressBar->value());
    relative.push_back(d->RelativeProgressBar->value());
    captions << d->windowTitle();
  }
};

// The Refreshed connection and the design fingerprint are set up before the trigger, so that every
// refresh of this unfold is recorded and the design can be compared afterwards.
TEST_F(ShellTest, UnfoldAllFromTheMenuOpensThePatternPageAndReports) {
  TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(Library("dome.stl"));
  ASSERT_NE(window, nullptr);
  auto* dialog = dynamic_cast<TMeshProgressDlg*>(window->MeshProgresser().Dialog());
  ASSERT_NE(dialog, nullptr);
  ProgressLog log;
  QObject::connect(dialog, &TzvProgressWindow::Refreshed, [&] { log.Record(dialog); });
  const std::string before = DesignDxf(*window->Design());

  QAction* unfold = TMeshToolBarFrame::Instance()->Action("UnfoldAll1");
  main->UpdateControls();
  ASSERT_TRUE(unfold->isEnabled());
  // The window starts with its own pages ("Design", "Solid"); the pattern page comes last.
  const int pages = window->PagedPanel()->count();
  EXPECT_EQ(window->PagedPanel()->tabText(0), "Design");
  unfold->trigger();

  // One pattern page is appended after the window's own pages and becomes the current tab. It
  // holds as many parts as the design, and the design's DXF stays unchanged.
  ASSERT_EQ(window->PatternPageCount(), 1);
  EXPECT_EQ(window->PagedPanel()->count(), pages + 1);
  EXPECT_EQ(window->PagedPanel()->tabText(pages), "Unfold");
  EXPECT_EQ(window->PagedPanel()->currentIndex(), pages);
  EXPECT_EQ(window->PatternPage(0)->Design()->Count(), window->Design()->Count());
  EXPECT_EQ(DesignDxf(*window->Design()), before);

  EXPECT_TRUE(AnyLineContains(memo.Lines(), "[FLATTENNING MESH]"));
  EXPECT_TRUE(AnyLineContains(memo.Lines(), "Total Moment:"));
  EXPECT_TRUE(AnyLineContains(memo.Lines(), "[COMPLETE]"));

  // Both phases ran to the node count; the locate bar never moved backwards.
  ASSERT_FALSE(log.max.empty());
  // The last maximum is taken as the node count, because the locate phase sets it last. The
  // independent bar must reach it at some refresh, and the relative bar must end on it.
  const int nodes = log.max.back();
  EXPECT_GT(nodes, 100);
  EXPECT_NE(std::find(log.independent.begin(), log.independent.end(), nodes), log.independent.end());
  EXPECT_EQ(dialog->RelativeProgressBar->value(), nodes);
  // The check compares only neighbouring refreshes with the same maximum, since a new phase may
  // start its bar from a new range.
  for (std::size_t i = 1; i < log.relative.size(); ++i)
    if (log.max[i] == log.max[i - 1]) {
      EXPECT_GE(log.relative[i], log.relative[i - 1]);
    }
  EXPECT_TRUE(log.captions.contains("Mesh Flattening Progress [Mesh-1]"));
  EXPECT_FALSE(dialog->isVisible());
}

// Cancel is clicked once, on the first refresh where the relative bar has moved; the flag keeps
// later refreshes from clicking again.
TEST_F(ShellTest, CancelInTheMiddleOfAnUnfoldLeavesTheDesignAsItWas) {
  TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(Library("dome.stl"));
  ASSERT_NE(window, nullptr);
  auto* dialog = dynamic_cast<TMeshProgressDlg*>(window->MeshProgresser().Dialog());
  const std::string before = DesignDxf(*window->Design());
  const int parts = window->Design()->Count();
  const int pages = window->PagedPanel()->count();
  bool clicked = false;
  QObject::connect(dialog, &TzvProgressWindow::Refreshed, [&] {
    if (!clicked && dialog->RelativeProgressBar->value() > 0) {
      clicked = true;
      dialog->CancelButton()->click();
    }
  });
  TMeshToolBarFrame::Instance()->Action("UnfoldAll1")->trigger();

  EXPECT_TRUE(clicked);
  // The cancelled unfold leaves no pattern page, no extra tab and no layout window. The parts and
  // their DXF are unchanged, and the relative bar stopped short of its maximum.
  EXPECT_EQ(window->PatternPageCount(), 0);
  EXPECT_EQ(window->PagedPanel()->count(), pages);
  EXPECT_EQ(window->Design()->Count(), parts);
  EXPECT_EQ(DesignDxf(*window->Design()), before);
  EXPECT_LT(dialog->RelativeProgressBar->value(), dialog->RelativeProgressBar->maximum());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(LayoutWindows(*main).isEmpty());

  // The next unfold runs to the end again.
  QObject::disconnect(dialog, &TzvProgressWindow::Refreshed, nullptr, nullptr);
  TMeshToolBarFrame::Instance()->Action("UnfoldAll1")->trigger();
  EXPECT_EQ(window->PatternPageCount(), 1);
}

TEST_F(ShellTest, ClosingAWindowWithDependentsAsksFirstAndClosesThemLastFirst) {
  // With this option off, each unfold opens a layout window that depends on the mesh window
  // instead of adding a pattern page to it.
  TzvOptionVariables::Instance().AdditionalCADPages.SetValue(false);
  const std::string file = Library("dome.stl");
  TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(file);
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 2; ++i) {
    // The mesh window is activated before each unfold, so the second unfold runs on it again and
    // not on the layout window the first one opened.
    main->MdiArea()->setActiveSubWindow(window);
    main->ActivateChild(window);
    TMeshToolBarFrame::Instance()->Action("UnfoldAll1")->trigger();
  }
  auto layouts = LayoutWindows(*main);
  ASSERT_EQ(layouts.size(), 2);
  EXPECT_EQ(window->PatternPageCount(), 0);
  EXPECT_EQ(window->DependentCount(), 2);
  // Layout windows are numbered in the order they were opened, in the form "Layout: n of [file]".
  EXPECT_EQ(layouts[1]->windowTitle(), "Layout: 2 of [" + ToQString(file) + "]");
  // The unfolds changed the work; once it is saved the window closes with the usual questions
  // (a window with unsaved changes asks its one Save, Discard, Cancel instead).
  std::string error;
  ASSERT_TRUE(window->Work()->Save((SettingsFolder() / "dome.ovenna").string(), error)) << error;

  // No: every window stays.
  platform.dialogs.asked.clear();
  // Answering No to the dependents question cancels the close: exactly one question is asked and
  // both layouts stay open.
  platform.dialogs.answers = {TzvAnswer::No};
  EXPECT_FALSE(window->close());
  ASSERT_EQ(platform.dialogs.asked.size(), 1u);
  EXPECT_EQ(platform.dialogs.asked[0].text, "There are 2 dependent views. Close all?");
  EXPECT_EQ(LayoutWindows(*main).size(), 2);

  // Yes closes both layout windows, then the exit question for the mesh window.
  platform.dialogs.asked.clear();
  // Enough Yes answers are scripted for the dependents question, the layout closes and the mesh
  // window's exit question. Only the first and the last question are checked.
  platform.dialogs.answers = {TzvAnswer::Yes, TzvAnswer::Yes, TzvAnswer::Yes, TzvAnswer::Yes};
  EXPECT_TRUE(window->close());
  ASSERT_FALSE(platform.dialogs.asked.empty());
  EXPECT_EQ(platform.dialogs.asked.front().text, "There are 2 dependent views. Close all?");
  EXPECT_EQ(platform.dialogs.asked.back().text, "Exit the Mesh?");
  EXPECT_TRUE(LayoutWindows(*main).isEmpty());
}

TEST_F(ShellTest, TheSecondLayoutWindowRenumbersWhenTheFirstCloses) {
  TzvOptionVariables::Instance().AdditionalCADPages.SetValue(false);
  TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(Library("dome.stl"));
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 2; ++i) {
    main->ActivateChild(window);
    TMeshToolBarFrame::Instance()->Action("UnfoldAll1")->trigger();
  }
  auto layouts = LayoutWindows(*main);
  ASSERT_EQ(layouts.size(), 2);
  platform.dialogs.answers = {TzvAnswer::Yes};
  // The first layout closes and is deleted; the one left is renumbered as 1.
  layouts[0]->close();
  DeleteClosed();
  ASSERT_EQ(window->DependentCount(), 1);
  EXPECT_TRUE(window->Dependent(0)->windowTitle().startsWith("Layout: 1 of ["));
}

TEST_F(ShellTest, ClosingTheLastWindowBringsBackTheMainMenuAndToolBar) {
  TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(Library("dome.stl"));
  ASSERT_NE(window, nullptr);
  // While a mesh window is open, the main window's default tool bar is hidden. isVisibleTo answers
  // for the main window even when it is not shown on screen.
  EXPECT_FALSE(main->DefaultToolBar()->isVisibleTo(main.get()));
  platform.dialogs.answers = {TzvAnswer::Yes};
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(MeshWindows(*main).isEmpty());
  // A few event rounds let the queued frame and menu updates run after the close.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(main->ActiveFrame(), nullptr);
  EXPECT_TRUE(main->DefaultToolBar()->isVisibleTo(main.get()));
  QStringList menus;
  for (QAction* a : main->menuBar()->actions())
    if (a->menu()) menus << a->menu()->objectName();
  // The main menu is back with File first and Window among its menus, and the tool bar panel is
  // hidden.
  EXPECT_EQ(menus.value(0), "File1");
  EXPECT_TRUE(menus.contains("Window1"));
  EXPECT_FALSE(main->ToolbarPanel()->isVisibleTo(main.get()));
}
