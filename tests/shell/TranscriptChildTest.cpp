// The transcript as a child window ("MDI Transcript" 0): brought forward it takes the window
// state of the child that was in front, and hands that state on to the next child activated.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "ShellTestSupport.h"
#include "design/MeshDesignImporter.h"
#include "shell/DesignChildwin.h"
#include "shell/MeshToolbar.h"
#include "ui/TranscriptWindow.h"

namespace {

using shelltest::ShellTest;

class TranscriptChild : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    TzvOptionVariables::Instance().MDITranscript.SetValue(0);
    // No shaded page: a shown window with an OpenGL widget cannot be flushed by the offscreen
    // platform when a display is present (the toolkit crashes in its flush).
    TzvOptionVariables::Instance().DisplaySolids.SetValue(false);
    main->show();  // makes the transcript child
    QApplication::processEvents();
  }
  TMDIDesignChild* OpenMesh() {
    TzvMeshDesignImporter importer;
    std::unique_ptr<Assemblytyp> design;
    EXPECT_TRUE(importer.ImportBytes("square.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n", design));
    TMDIDesignChild* window = TMeshToolBarFrame::Instance()->CreateMeshWindow(std::move(design));
    QApplication::processEvents();
    return window;
  }
  static Qt::WindowStates State(const QMdiSubWindow* w) {
    return w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized);
  }
  void Activate(QMdiSubWindow* w) {
    w->mdiArea()->setActiveSubWindow(w);
    QApplication::processEvents();
  }
};

TEST_F(TranscriptChild, TakesTheStateOfTheChildInFrontAndGivesItOn) {
  TTranscriptChildForm* transcriptWindow = main->TranscriptChild();
  ASSERT_NE(transcriptWindow, nullptr);
  EXPECT_TRUE(transcriptWindow->isMinimized());  // it starts minimised
  TMDIDesignChild* mesh = OpenMesh();
  ASSERT_NE(mesh, nullptr);

  // A normal child in front: the transcript comes forward normal (not minimised any more).
  Activate(mesh);
  mesh->showNormal();
  main->ShowTranscript();
  QApplication::processEvents();
  EXPECT_EQ(transcriptWindow->mdiArea()->activeSubWindow(), transcriptWindow);
  EXPECT_EQ(State(transcriptWindow), Qt::WindowNoState);

  // A minimised child in front: the transcript takes that state, and so does the next child.
  Activate(mesh);
  mesh->showMinimized();
  QApplication::processEvents();
  Activate(transcriptWindow);
  EXPECT_EQ(State(transcriptWindow), Qt::WindowMinimized);
  TMDIDesignChild* second = OpenMesh();
  ASSERT_NE(second, nullptr);
  Activate(second);
  EXPECT_EQ(State(second), Qt::WindowMinimized);

  // A maximised child in front: the transcript comes forward maximised and hands it on.
  second->showMaximized();
  QApplication::processEvents();
  main->ShowTranscript();
  QApplication::processEvents();
  EXPECT_EQ(State(transcriptWindow), Qt::WindowMaximized);
  mesh->showNormal();
  Activate(mesh);
  EXPECT_EQ(State(mesh), Qt::WindowMaximized);
}

TEST_F(TranscriptChild, WithNoOtherChildItComesForwardNormal) {
  TTranscriptChildForm* transcriptWindow = main->TranscriptChild();
  ASSERT_NE(transcriptWindow, nullptr);
  main->ShowTranscript();
  QApplication::processEvents();
  EXPECT_EQ(State(transcriptWindow), Qt::WindowNoState);
  EXPECT_TRUE(transcriptWindow->isVisible());
}

}  // namespace
