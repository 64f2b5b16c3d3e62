// Small comforts of the main window: the forms of running commands come and go without moving
// the design windows, arranged windows zoom to their designs, the progress window reads plainly,
// the start-up options come up with the window, and file dialogs remember their folders.
#include <QApplication>
#include <filesystem>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ShellTestSupport.h"
#include "commands/MeshSelectForms.h"
#include "commands/PointCommands.h"
#include "shell/DesignChildwin.h"
#include "shell/FormPresenter.h"
#include "shell/MeshToolbar.h"
#include "ui/DesignPanel.h"
#include "ui/StartupOptionsForm.h"

namespace {

using shelltest::Library;
using shelltest::ShellTest;
using shelltest::WhenModal;

QRect PlaceOf(QWidget* widget, QWidget* main) { return QRect(widget->mapTo(main, QPoint(0, 0)), widget->size()); }

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

TEST_F(ShellTest, CommandFormsComeAndGoWithoutMovingTheDesignWindows) {
  TzvDockFormPresenter presenter(*main);
  main->resize(1200, 800);
  main->show();
  Settle();
  auto* area = main->findChild<QMdiArea*>("MDIArea");
  ASSERT_NE(area, nullptr);
  const QRect before = PlaceOf(area, main.get());
  TzvMeshFaceSelectForm faces;
  TzvSelectPointFormModel point(true);
  for (TzvFormModel* model : std::initializer_list<TzvFormModel*>{&faces, &point}) {
    presenter.ShowForm(*model);
    Settle();
    EXPECT_EQ(PlaceOf(area, main.get()), before) << "showing a form moved the design windows";
    presenter.HideForm(*model);
    Settle();
    EXPECT_EQ(PlaceOf(area, main.get()), before) << "hiding a form moved the design windows";
  }
}

TEST_F(ShellTest, TiledWindowsZoomToTheirDesigns) {
  main->resize(1200, 800);
  main->show();
  TMeshToolBarFrame* frame = TMeshToolBarFrame::Instance();
  TMDICADChild* first = frame->OpenDesignFile(Library("dome.stl"));
  TMDICADChild* second = frame->OpenDesignFile(Library("dome.stl"));
  ASSERT_TRUE(first && second);
  Settle();
  for (auto tile : {&TMainForm::TileVertically, &TMainForm::TileHorizontally, &TMainForm::Cascade}) {
    (main.get()->*tile)();
    Settle();
    for (TMDICADChild* w : {first, second}) {
      // Zooming to the design once more changes nothing: the arrangement already did it.
      TzvCADSystem& cad = w->ActivePanel()->CADSystem();
      const double scale = cad.View().Scale();
      cad.ZoomExtents();
      EXPECT_NEAR(cad.View().Scale(), scale, 1e-9 * scale);
    }
  }
}

TEST(ProgressWindow, ShowsThePartAndPlainWordsAndPercentages) {
  shelltest::EnsureProgram();
  TMeshProgressDlg dialog;
  dialog.SetSubCaption("Hull");
  dialog.SetMax(200);
  dialog.SetIndependentPosition(50);
  dialog.StateChanged();
  dialog.Pump(true);
  EXPECT_EQ(dialog.PartLabel->text(), "Hull");
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    EXPECT_NE(label->text(), "Independent");
    EXPECT_NE(label->text(), "Locate");
  }
  EXPECT_EQ(dialog.IndependentProgressBar->text(), "25 %");
  EXPECT_GE(dialog.width(), 400);
  EXPECT_GE(dialog.height(), dialog.sizeHint().height());
  dialog.Close();
}

// The start-up options come up by themselves, in front of the main window (its child, raised
// and active), after the start-up file has opened: opening a design can make the main window
// anew, on top of a dialog shown before.
TEST(StartSequence, TheStartupOptionsComeWithTheMainWindow) {
  shelltest::EnsureProgram();
  TzvGlobalVariableManager::Global().ResetAll();
  TzvOptionVariables::Instance().DontShowStartupDialog.SetValue(false);
  TzvOptionVariables::Instance().DisplaySolids.SetValue(false);
  TMainForm main;
  main.SetStartupFile((std::filesystem::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "funnel.obj").string());
  bool shown = false, child = false, active = false, designOpen = false;
  std::function<void(QWidget*)> step = [&](QWidget* modal) {
    // The import's progress window may come first: wait for the start-up options.
    if (!qobject_cast<TStartupOptionsForm*>(modal)) {
      WhenModal(step);
      return;
    }
    shown = true;
    child = modal->parentWidget() == &main;
    designOpen = main.ActiveDesignWindow() != nullptr;
    for (int i = 0; i < 20 && !active; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      active = QApplication::activeWindow() == modal;
    }
    modal->close();
  };
  WhenModal(step);
  // No click into the window and no activation by a window manager: showing it is enough.
  main.setAttribute(Qt::WA_ShowWithoutActivating);
  main.show();
  for (int i = 0; i < 200 && !shown; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(child);
  EXPECT_TRUE(designOpen) << "the dialog came before the start-up file";
  EXPECT_TRUE(active);
  TzvTranscript::SetCurrent(nullptr);
  TzvGlobalVariableManager::Global().ResetAll();
}

TEST(FileDialogs, SuggestTheNameAndRememberTheFolderOfEachKind) {
  shelltest::EnsureProgram();
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir dxfFolder, textFolder;
  const std::vector<TzvFileFilter> dxf = {{"Data Interchange File", {"*.dxf"}}};
  const std::vector<TzvFileFilter> text = {{"Text File", {"*.txt"}}};
  TzvQtDialogs dialogs;
  struct Seen {
    QString folder, name;
    QSize size;
  };
  // Opens a save dialog for `filters` suggesting `suggestion`, notes what it shows and saves
  // as `answer`.
  auto save = [&dialogs](const std::vector<TzvFileFilter>& filters, const QString& suggestion, const QString& answer) {
    Seen seen;
    WhenModal([&seen, answer](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      seen = {QDir(dialog->directory()).canonicalPath(), dialog->selectedFiles().value(0).section('/', -1),
              dialog->size()};
      dialog->selectFile(answer);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    std::string name = FromQString(suggestion);
    EXPECT_TRUE(dialogs.SaveFileName("Save", name, filters, name));
    EXPECT_EQ(ToQString(name), answer);
    return seen;
  };
  const Seen first = save(dxf, dxfFolder.filePath("dome.dxf"), dxfFolder.filePath("cut.dxf"));
  EXPECT_EQ(first.folder, QDir(dxfFolder.path()).canonicalPath());
  EXPECT_EQ(first.name, "dome.dxf");
  // Roomy, but never bigger than the screen (the test screen may be small).
  const QSize room = QApplication::primaryScreen()->availableGeometry().size() * 0.9;
  EXPECT_GE(first.size.width(), std::min(800, room.width()));
  EXPECT_GE(first.size.height(), std::min(500, room.height()));
  EXPECT_LE(first.size.width(), room.width());
  // Another kind keeps a folder of its own; the first kind comes back to where it saved last,
  // whatever folder the next suggestion names.
  save(text, textFolder.filePath("dome.txt"), textFolder.filePath("points.txt"));
  const Seen again = save(dxf, textFolder.filePath("hull.dxf"), dxfFolder.filePath("hull.dxf"));
  EXPECT_EQ(again.folder, QDir(dxfFolder.path()).canonicalPath());
  EXPECT_EQ(again.name, "hull.dxf");
  EXPECT_EQ(TzvQtDialogs::LastFolder(text), textFolder.path());
  QStandardPaths::setTestModeEnabled(false);
}

}  // namespace
