// The undo history: states reached by named changes, undo and redo, the byte limit.
#include "design/DesignHistory.h"

#include <gtest/gtest.h>

TEST(DesignHistory, UndoAndRedoWalkTheStatesWithTheirNames) {
  TzvDesignHistory history;
  history.Reset("A");
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.Commit("Nothing", "A"));  // no change, no entry
  EXPECT_TRUE(history.Commit("Split Selected", "B"));
  EXPECT_TRUE(history.Commit("Unfold", "C"));
  EXPECT_EQ(history.UndoName(), "Unfold");

  ASSERT_NE(history.Undo(), nullptr);
  EXPECT_EQ(history.Current(), "B");
  EXPECT_EQ(history.UndoName(), "Split Selected");
  EXPECT_EQ(history.RedoName(), "Unfold");
  EXPECT_EQ(*history.Undo(), "A");
  EXPECT_EQ(history.Undo(), nullptr);
  EXPECT_EQ(*history.Redo(), "B");
  EXPECT_EQ(*history.Redo(), "C");
  EXPECT_EQ(history.Redo(), nullptr);

  // A new change after an undo drops what could be redone.
  history.Undo();
  EXPECT_TRUE(history.Commit("Move Patterns", "D"));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(*history.Undo(), "B");
  EXPECT_EQ(history.Bytes(), 3u);  // A, B, D
}

TEST(DesignHistory, TheOldestChangesGoWhenTheLimitIsReached) {
  TzvDesignHistory history(10);
  history.Reset("0000");
  history.Commit("one", "1111");
  history.Commit("two", "2222");  // 12 bytes: the first state goes
  EXPECT_EQ(history.UndoCount(), 1u);
  EXPECT_EQ(history.Bytes(), 8u);
  EXPECT_EQ(history.UndoName(), "two");
  history.Commit("big", std::string(50, 'x'));  // beyond the limit alone: only it stays
  EXPECT_EQ(history.UndoCount(), 0u);
  EXPECT_EQ(history.Current(), std::string(50, 'x'));
  history.SetLimit(1000);
  history.Commit("three", "3");
  EXPECT_EQ(history.UndoCount(), 1u);
}

TEST(DesignHistory, RecordRunsTheChangeAndKeepsItOnlyWhenSomethingChanged) {
  TzvDesignHistory history;
  std::string design = "A";
  auto snapshot = [&] { return design; };
  EXPECT_TRUE(history.Record("Nest", [&] { design = "nested"; return true; }, snapshot));
  EXPECT_FALSE(history.Record("Nest", [&] { return true; }, snapshot));  // nothing changed
  EXPECT_FALSE(history.Record("Nest", [&] { design = "failed"; return false; }, snapshot));
  EXPECT_EQ(history.UndoCount(), 1u);
  EXPECT_EQ(history.UndoName(), "Nest");
  EXPECT_EQ(*history.Undo(), "A");
  history.Clear();
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.Current(), "");
}
