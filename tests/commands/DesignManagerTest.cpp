/*
 * Tests the design manager over the fixture's three squares. Part and design changes raised inside
 * RunInFrame reach listeners as one announcement once the step ends. The parts, display and
 * selection groups follow edits to the design and its full replacement, and the clipboard takes
 * copies of parts. The command tree and cursor plane report their own state. Each test builds its
 * own DesignWindow, so clicks and counters never carry over between tests.
 */
#include "DesignFixture.h"

namespace {

// Counts each firing of whichever signal it is connected to; one test connects it to the file-name
// signal, so the field name does not limit what it counts.
struct Counter {
  int designChanged = 0;
  void OnDesignChanged() { ++designChanged; }
};

TEST(DesignManager, ManyChangesInOneProcessingStepAnnounceTheDesignOnce) {
  DesignWindow w;
  Counter counter;
  w.manager->Connect(&counter, &Counter::OnDesignChanged, TzvDesignManager::SignalDesignChanged);
  Assemblytyp* design = w.panel->Design();
  // Three part changes, an added part and a design change all happen inside one step; the check in
  // the lambda shows none has been announced yet.
  w.manager->RunInFrame([&] {
    for (SquarePart* part : w.parts) part->NotifyChanged();
    design->AddPart(std::make_unique<SquarePart>(100, 0));
    design->NotifyChanged();
    EXPECT_EQ(counter.designChanged, 0);  // deferred until the step ends
  });
  // Five notifications inside the step give exactly one announcement after it.
  EXPECT_EQ(counter.designChanged, 1);
  // The parts manager followed the design: the new part is displayed and unselected.
  EXPECT_EQ(w.manager->DisplayedParts().Count(), 4);
  // The three squares plus the one added at x = 100 make 4, and none is selected because nothing
  // was clicked.
  EXPECT_EQ(w.manager->Parts().GroupParts(TzvPartsManager::Unselected).Count(), 4);
  // Outside a step a change is announced at once.
  w.parts[0]->NotifyChanged();
  EXPECT_EQ(counter.designChanged, 2);
}

TEST(DesignManager, SettingADesignRebuildsTheGroupsAndFileNameChangesAreAnnounced) {
  DesignWindow w;
  // The fixture selects in Toggle mode, so these two clicks leave parts 0 and 1 both selected.
  w.ClickPart(0);
  w.ClickPart(1);
  Counter counter;
  w.manager->Connect(&counter, &Counter::OnDesignChanged, TzvDesignManager::SignalFileNameChanged);
  w.manager->SetFileName("dome.stl");
  EXPECT_EQ(counter.designChanged, 1);
  EXPECT_EQ(w.manager->FileName(), "dome.stl");

  // The design loses a selected part: it leaves the selection too.
  Assemblytyp* design = w.panel->Design();
  // DeletePart(1) removes the first square, parts[0], so of the two selected only parts[1] is
  // left, as the next checks expect.
  design->DeletePart(1);
  design->NotifyChanged();
  ASSERT_EQ(w.manager->SelectedParts().Count(), 1);
  EXPECT_EQ(w.manager->SingleSelectedPart(), w.parts[1]);

  // The redraw count is taken first, so the check below only needs it to grow.
  const int redraws = w.window.redraws;
  // An empty design replaces the three squares: nothing is displayed or selected, DesignNotEmpty
  // is false, and the frame's Enable-bound SelectAll button turns off.
  w.panel->SetDesign(std::make_unique<Assemblytyp>());
  EXPECT_EQ(w.manager->DisplayedParts().Count(), 0);
  EXPECT_EQ(w.manager->SelectedParts().Count(), 0);
  EXPECT_GT(w.window.redraws, redraws);
  EXPECT_FALSE(w.Condition(zvPartTags::DesignNotEmpty));
  EXPECT_FALSE(w.frame.selectAll.enabled);
}

TEST(DesignManager, ClipboardCopiesThePartsAndPutsTheirTextOnTheSystemClipboard) {
  DesignWindow w;
  w.ClickPart(2);
  w.manager->CopySelectedToClipboard();
  ASSERT_NE(TzvPartDesignManager::Clipboard(), nullptr);
  EXPECT_EQ(TzvPartDesignManager::Clipboard()->Count(), 1);
  EXPECT_FALSE(w.platform.desktop.clipboard.empty());
  // Cut takes the selected square out of the design, 3 parts down to 2, and leaves a one-part
  // clipboard.
  w.manager->CutSelectedToClipboard();
  EXPECT_EQ(w.panel->Design()->Count(), 2);
  EXPECT_EQ(TzvPartDesignManager::Clipboard()->Count(), 1);
  w.manager->CopyAllToClipboard();
  // Copying all gives 2, not 3, so each copy replaces the clipboard's content rather than adding
  // to it.
  EXPECT_EQ(TzvPartDesignManager::Clipboard()->Count(), 2);
}

TEST(DesignManager, CommandTreeIsDescribedAndTheCursorPlaneFollowsItsKind) {
  DesignWindow w;
  // Zoom window runs a point pick under the selection command; DescribeAll lists the tree and
  // marks the pick as active.
  w.manager->StartZoomWindow();
  TzvStringStream text;
  w.manager->CommandManager().DescribeAll(text);
  EXPECT_NE(text.Text().find("TzvSelectMultipleObjectsCommand"), std::string::npos);
  EXPECT_NE(text.Text().find("TzvSelect2DPointCommand [Active]"), std::string::npos);

  TzvCursorPlane& plane = w.manager->CursorPlane();
  // With kind YZ the across axis is x: WithAcross sets the x of (1, 2, 3) to the depth 4, and
  // Across reads back 4.
  plane.SetPlaneKind(TzvCursorPlane::YZ);
  plane.SetDepth(4);
  const TmvPoint p = plane.WithAcross(MakePoint(1, 2, 3), plane.Depth());
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(plane.Across(p), 4);
}

}  // namespace
