// Parameter groups, links and representations of parts.
#include "design/Dimension.h"
#include "design/Link.h"

#include <gtest/gtest.h>

namespace {

// Records the first two objects of each signal's arguments, which the group sends as itself and
// the changed parameter.
struct GroupListener : TzvEventObject {
  std::vector<std::pair<TzvEventObject*, TzvEventObject*>> seen;
  void On(const TzvArguments& args) { seen.emplace_back(args.Object(0), args.Object(1)); }
};

}  // namespace

TEST(Dimension, GroupForwardsRealChangesWithGroupAndParameter) {
  DimensionGrouptyp group("Mesh-1: Variable");
  Dimensiontyp& options = group.Add(std::make_unique<Dimensiontyp>("Options", TzvDimensionKind::Option, 1.0, 7,
                                                                   std::vector<std::string>{"Global", "Local"}));
  Dimensiontyp& curvature = group.Add(std::make_unique<Dimensiontyp>("Curvature", TzvDimensionKind::Boolean, 0.0, 8));
  GroupListener listener;
  group.Connect(&listener, &GroupListener::On, DimensionGrouptyp::SignalChanged);
  // Only real changes signal. 5 is clamped to the last choice, 1, which equals the current value,
  // so nothing is sent. The boolean turns 3 into 1, a change from 0. Options then moves from 1 to
  // 0. That makes two entries.
  options.SetValue(1.0);   // unchanged: nothing
  options.SetValue(5.0);   // clamped to the last choice: unchanged
  curvature.SetValue(3.0); // a boolean: 1
  options.SetValue(0.0);
  ASSERT_EQ(listener.seen.size(), 2u);
  EXPECT_EQ(listener.seen[0].first, &group);
  EXPECT_EQ(listener.seen[0].second, &curvature);
  EXPECT_EQ(curvature.Value(), 1.0);
  EXPECT_EQ(listener.seen[1].second, &options);
  // FindTag looks up the integer tag given at construction, 7 or 8.
  EXPECT_EQ(group.FindTag(8), &curvature);
  EXPECT_EQ(group.FindTag(9), nullptr);
  group.Disconnect(&listener, &GroupListener::On, DimensionGrouptyp::SignalChanged);
}

TEST(Links, RenumberShiftsHeldIdentitiesAndAssignCopiesThem) {
  LinkNodeSetyp set;
  LinkNodetyp& node = set.AddNode(std::make_unique<LinkNodetyp>(1, 2));
  Linktyp& link = node.AddLink(std::make_unique<Linktyp>(3, 0));
  node.AddLink(std::make_unique<Linktyp>(0, 0));  // a link to no part keeps 0
  EXPECT_EQ(link.Node(), &node);
  // Renumber adds the offset only to non-zero targets: 3 becomes 13, and 0 stays 0.
  set.Renumber(10);
  EXPECT_EQ(link.TargetID(), 13);
  EXPECT_EQ(node.Link(1).TargetID(), 0);
  LinkNodeSetyp copy;
  copy.Assign(set);
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy.Node(0).Link(0).TargetID(), 13);
  node.DeleteLink(link);
  EXPECT_EQ(node.LinkCount(), 1);
  set.DetachLinks();
  EXPECT_EQ(node.LinkCount(), 0);
}

// Indices count from 1 here: an empty set reports 0, the first item added is 1, and "solid" is
// item 2. SetCurrent(3) is ignored with two items.
TEST(Representations, FirstAddedIsCurrentAndShownIndicesStayInRange) {
  RepresentSetyp set;
  EXPECT_EQ(set.Current(), 0);
  EXPECT_EQ(set.Shown(), 0);
  set.Add(std::make_unique<Representyp>("outline"));
  set.Add(std::make_unique<Representyp>("solid"));
  EXPECT_EQ(set.Current(), 1);
  EXPECT_EQ(set.Shown(), 1);
  EXPECT_EQ(set.Alternate(), 0);
  set.SetAlternate(2);
  set.SetCurrent(3);  // out of range: ignored
  EXPECT_EQ(set.Alternate(), 2);
  EXPECT_EQ(set.Current(), 1);
  EXPECT_EQ(set.Item(2).Name(), "solid");
}
