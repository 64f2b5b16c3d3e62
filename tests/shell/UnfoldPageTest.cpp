// The "Unfold" page of a mesh window as a full layout view: the layout frame's menus and page
// grid serve it while it is in front, its patterns are picked inside their outlines and
// dragged with the mouse, the grid follows them, and a second unfold gets a page of its own
// name.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTabWidget>

#include "ShellTestSupport.h"
#include "layout/LayoutDesignManager.h"
#include "shell/DesignChildwin.h"
#include "shell/MeshToolbar.h"
#include "shell/PatternToolbar.h"
#include "ui/DesignPanel.h"
#include "ui/PagedPanel.h"

using namespace shelltest;

namespace {

void Send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

/// Press, move with the left button held, release: what a user's drag sends the panel.
void Drag(QWidget* panel, QPointF from, QPointF to) {
  Send(panel, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  Send(panel, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  for (double t : {0.25, 0.5, 1.0})
    Send(panel, QEvent::MouseMove, from + t * (to - from), Qt::NoButton, Qt::LeftButton);
  Send(panel, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Whether the grid holds every part of the design.
testing::AssertionResult GridCovers(const TzvPrintPagesIcon& pages, const Assemblytyp& design) {
  const TzvExtents grid = pages.Extents();
  for (int i = 1; i <= design.Count(); ++i) {
    const TzvExtents part = design.Part(i)->Extents();
    if (part.Min.x < grid.Min.x - 1e-6 || part.Min.y < grid.Min.y - 1e-6 || part.Max.x > grid.Max.x + 1e-6 ||
        part.Max.y > grid.Max.y + 1e-6)
      return testing::AssertionFailure() << "part " << i << " leaves the page grid";
  }
  return testing::AssertionSuccess();
}

}  // namespace

TEST_F(ShellTest, TheUnfoldPageIsAFullLayoutView) {
  TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(Library("dome.stl"));
  ASSERT_NE(window, nullptr);
  window->resize(900, 700);
  main->UpdateControls();
  TMeshToolBarFrame::Instance()->Action("UnfoldAll1")->trigger();
  ASSERT_EQ(window->PatternPageCount(), 1);
  TzvPanelDesign* page = window->ActivePatternPage();
  ASSERT_EQ(page, window->PatternPage(0));

  // In front, the page is served by the layout frame: its menus, tool bars and page grid.
  TPatternToolBarFrame* frame = TPatternToolBarFrame::Instance();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(main->ActiveFrame(), frame);
  EXPECT_EQ(frame->ActiveLayout(), page);
  ASSERT_NE(LayoutManager(*page), nullptr);
  TzvPrintPagesIcon* pages = frame->PagesIcon(window);
  ASSERT_NE(pages, nullptr);
  EXPECT_TRUE(GridCovers(*pages, *page->Design()));
  main->UpdateControls();
  for (const char* name : {"PrintPages1", "PrintLayout1", "DXFPatterns1", "XYCoordinates1", "ZoomPages1"})
    EXPECT_TRUE(frame->Action(name)->isEnabled()) << name;
  EXPECT_FALSE(frame->Action("MoveSelected1")->isEnabled()) << "nothing selected yet";

  // A press inside the pattern (its middle, away from every line) picks it; dragged, it moves.
  TzvDesignPanel* panel = page->Panel();
  panel->resize(800, 600);
  panel->CADSystem().ZoomExtents();
  Partyp* pattern = page->Design()->Part(1);
  const TzvExtents before = pattern->Extents();
  const Tmv2DPoint middle = panel->View().Project(before.Center());
  EXPECT_EQ(page->PartAt(middle.x, middle.y), pattern);
  const QPointF from(middle.x, middle.y), to(middle.x + 120, middle.y + 40);
  Drag(panel, from, to);
  ASSERT_EQ(page->Selection(), std::vector<Partyp*>{pattern});
  const TzvExtents after = pattern->Extents();
  const TmvPoint expected = panel->View().Unproject(MakePoint(to.x(), to.y(), 0.0));
  const TmvPoint start = panel->View().Unproject(MakePoint(from.x(), from.y(), 0.0));
  EXPECT_NEAR(after.Min.x - before.Min.x, expected.x - start.x, 1e-6);
  EXPECT_NEAR(after.Min.y - before.Min.y, expected.y - start.y, 1e-6);
  EXPECT_TRUE(GridCovers(*pages, *page->Design())) << "the grid follows the moved pattern";

  // The layout commands run on the page: a duplicate lands in the layout and in the grid.
  main->UpdateControls();
  ASSERT_TRUE(frame->Action("DuplicateSelected1")->isEnabled());
  const int count = page->Design()->Count();
  frame->Action("DuplicateSelected1")->trigger();
  Drag(panel, to, QPointF(to.x(), to.y() + 150));
  EXPECT_EQ(page->Design()->Count(), count + 1);
  EXPECT_TRUE(GridCovers(*pages, *page->Design()));

  // A second unfold opens "Unfold 2", never a second "Unfold".
  TMeshToolBarFrame::Instance()->Action("UnfoldAll1")->trigger();
  ASSERT_EQ(window->PatternPageCount(), 2);
  QStringList names;
  for (int i = 0; i < window->PagedPanel()->count(); ++i) names << window->PagedPanel()->tabText(i);
  EXPECT_EQ(names.count("Unfold"), 1) << names.join(",").toStdString();
  EXPECT_EQ(names.count("Unfold 2"), 1) << names.join(",").toStdString();

  // Back on "Design" the mesh frame serves the window again; "Close Layout" on a page closes it.
  window->PagedPanel()->setCurrentIndex(0);
  EXPECT_EQ(main->ActiveFrame(), TMeshToolBarFrame::Instance());
  window->PagedPanel()->setCurrentWidget(window->PatternPage(1)->Panel());
  EXPECT_EQ(main->ActiveFrame(), frame);
  main->UpdateControls();
  frame->Action("CloseLayout1")->trigger();
  EXPECT_EQ(window->PatternPageCount(), 1);
  EXPECT_EQ(window->PagedPanel()->indexOf(window->PatternPage(0)->Panel()) >= 0, true);
}
