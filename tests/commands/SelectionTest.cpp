#include "DesignFixture.h"

namespace {

using V = std::vector<Partyp*>;

TEST(Selection, ClicksToggleAndTheBoundControlsFollowTheSelection) {
  DesignWindow w;
  EXPECT_EQ(w.displayer.Last(), "Select Objects");
  EXPECT_TRUE(w.Condition(zvPartTags::SelectIsActive));
  EXPECT_TRUE(w.frame.selectAll.enabled);
  EXPECT_FALSE(w.frame.unselectAll.enabled);
  EXPECT_FALSE(w.frame.deleteParts.enabled);

  w.ClickPart(0);
  EXPECT_EQ(w.Selected(), V{w.parts[0]});
  EXPECT_TRUE(w.frame.unselectAll.enabled);  // through the conditions' signals
  EXPECT_TRUE(w.frame.deleteParts.enabled);
  EXPECT_EQ(w.list.Current(), 0);

  w.ClickPart(2, true);
  EXPECT_EQ(w.Selected(), (V{w.parts[0], w.parts[2]}));
  EXPECT_EQ(w.list.Current(), -1);
  w.ClickPart(0);  // mode 0: clicking a selected part unselects it
  EXPECT_EQ(w.Selected(), V{w.parts[2]});
  w.ClickPart(0);
  EXPECT_EQ(w.Selected(), (V{w.parts[2], w.parts[0]}));

  // A click on empty space picks nothing.
  w.Click(w.Screen(20, 5));
  EXPECT_EQ(w.Selected().size(), 2u);

  // The bound controls run the operations: Unselect All, then Select All.
  EXPECT_TRUE(w.frame.unselectAll.Click());
  EXPECT_TRUE(w.Selected().empty());
  EXPECT_FALSE(w.frame.unselectAll.enabled);
  EXPECT_TRUE(w.frame.selectAll.Click());
  EXPECT_EQ(w.Selected().size(), 3u);
  EXPECT_FALSE(w.Condition(zvPartTags::SelectAnyUnselected));
}

TEST(Selection, SingleModeKeepsExactlyOneAndRequestsAreChecked) {
  DesignWindow w;
  w.manager->StartSelection(TzvSelectMultipleObjectsCommand::Single, &w.list);
  w.ClickPart(1);
  w.ClickPart(1);
  EXPECT_EQ(w.Selected(), V{w.parts[1]});
  w.ClickPart(2);
  EXPECT_EQ(w.Selected(), V{w.parts[2]});

  w.manager->RequestSelect(0);
  w.manager->RequestSelect(4);
  EXPECT_EQ(w.Selected(), V{w.parts[2]});  // out of range changes nothing
  w.manager->Preselect(1);
  EXPECT_EQ(w.Selected(), V{w.parts[0]});
  w.manager->Preselect(2);
  EXPECT_EQ(w.Selected().size(), 3u);
}

TEST(Selection, WindowSelectsThePartsWhollyInsideInTheXYAndIsometricViews) {
  for (int view : {TzvViewManager::XY, TzvViewManager::Isometric}) {
    SCOPED_TRACE(view);
    DesignWindow w(view);
    // The screen box of parts 0 and 1 (a 3D box projected corner by corner), with a margin.
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    for (double x : {0.0, 40.0})
      for (double y : {0.0, 10.0}) {
        const Tmv2DPoint s = w.Screen(x, y);
        x1 = std::min(x1, s.x), y1 = std::min(y1, s.y), x2 = std::max(x2, s.x), y2 = std::max(y2, s.y);
      }
    // Start away from every part (further than the pick tolerance of 10): a press on empty
    // space starts the window.
    w.Drag({x1 - 12, y1 - 12}, {x2 + 2, y2 + 2});
    EXPECT_EQ(w.Selected(), (V{w.parts[0], w.parts[1]}));
    // With Shift the window adds to the selection; part 2 alone in a new window.
    double a1 = 1e9, b1 = 1e9, a2 = -1e9, b2 = -1e9;
    for (double x : {60.0, 70.0})
      for (double y : {0.0, 10.0}) {
        const Tmv2DPoint s = w.Screen(x, y);
        a1 = std::min(a1, s.x), b1 = std::min(b1, s.y), a2 = std::max(a2, s.x), b2 = std::max(b2, s.y);
      }
    w.Drag({a2 + 12, b2 + 12}, {a1 - 2, b1 - 2}, true);
    EXPECT_EQ(w.Selected().size(), 3u);
    w.Drag({a1 - 2, b2 + 12}, {a2 + 2, b1 - 2});
    EXPECT_EQ(w.Selected(), V{w.parts[2]});
  }
}

TEST(Selection, TheListChoosesAndRenamesAfterConfirmation) {
  DesignWindow w;
  ASSERT_EQ(w.list.Items().size(), 3u);
  EXPECT_EQ(w.list.Items()[1], "Part-2");
  w.list.Choose(1);
  EXPECT_EQ(w.Selected(), V{w.parts[1]});

  w.platform.dialogs.answers.push_back(TzvAnswer::No);
  w.list.EnterText("Fin");
  EXPECT_EQ(w.list.Items()[1], "Part-2");
  EXPECT_EQ(w.platform.dialogs.asked.back().text, "Changed object <Part-2> name to <Fin>.");
  w.list.EnterText("Fin");  // Yes by default
  EXPECT_EQ(w.list.Items()[1], "Fin");
  w.list.EnterText("");  // an empty name does nothing and asks nothing
  EXPECT_EQ(w.platform.dialogs.asked.size(), 2u);
}

TEST(Selection, DeleteAsksFirstAndReportsWriteTheDesign) {
  DesignWindow w;
  w.ClickPart(1);
  w.platform.dialogs.answers.push_back(TzvAnswer::Cancel);
  EXPECT_TRUE(w.frame.deleteParts.Click());
  EXPECT_EQ(w.panel->Design()->Count(), 3);
  EXPECT_TRUE(w.frame.deleteParts.Click());
  EXPECT_EQ(w.panel->Design()->Count(), 2);
  EXPECT_TRUE(w.Selected().empty());
  EXPECT_EQ(w.manager->DisplayedParts().Count(), 2);

  EXPECT_TRUE(w.Execute("ReportDesign"));
  EXPECT_TRUE(w.transcript.Has("Manager:TzvSpecialDesignManager"));
  EXPECT_TRUE(w.transcript.Has("SquarePart [ID:1 Owner:Assemblytyp]"));
}

}  // namespace
