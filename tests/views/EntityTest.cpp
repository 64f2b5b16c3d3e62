/*
 * Tests entity trees: picking the nearest entity within a tolerance of a pick line, building trees
 * from drawing calls with the design stream, source links that clear when their object is
 * destroyed, drawing entity kinds onto a recording canvas, and collection queries. A pick runs
 * either through an entity's Pick or through a TzvSelectEntityPacket, which afterwards reports the
 * result, best distance, tolerance and path. The design stream turns each drawing call into
 * entities inside nested groups. The parameterised suite maps each stream call to the entity type
 * and top-level count it must produce.
 */
#include "views/ZelDesignCADStream.h"
#include "views/ZelEntityKinds.h"
#include "views/ZelEntityPick.h"
#include "views/ZelRecordingCanvas.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// A panel whose view looks along world -Z and whose output unit is `worldPerOutput` world units.
struct FakePanel : TzvPickPanel {
  explicit FakePanel(double w) : worldPerOutput(w) {}
  // The view is mutable so that this const override can hand out a non-const pointer.
  TzvView* PickView() const override { return &view; }
  double WorldPerOutput() const override { return worldPerOutput; }
  mutable TzvView view;
  double worldPerOutput;
};

// The segment spans y from -5 to 5 at the given x, so a pick line along Z through the origin
// passes it at distance |x|.
std::unique_ptr<TzvEntity> VerticalLine(double x) {
  return std::make_unique<TzvLineEntity>(MakePoint(x, -5, 0), MakePoint(x, 5, 0));
}

// Picks at output position (0, 0) and world origin with an all-zero rectangle and no filter.
TzvEntity* PickAtOrigin(TzvEntity& root, const TzvPickPanel* panel) {
  return root.Pick(panel, 0, 0, MakePoint(0, 0, 0), {0, 0, 0, 0});
}

TEST(PickTest, ToleranceIsSelectionToleranceTimesTheWorldSizeOfAnOutputUnit) {
  FakePanel panel(2.0);  // "Selection_Tolerance" 10 x 2 = 20 world units
  TzvEntities near, far;
  // The tolerance is 20 with this panel, so the line at 19 is in reach and the one at 21 is not.
  // Without a panel the tolerance falls to 10, and 19 misses.
  TzvEntity* line19 = near.Item(near.Add(VerticalLine(19)));
  far.Add(VerticalLine(21));
  EXPECT_EQ(PickAtOrigin(near, &panel), line19);
  EXPECT_EQ(PickAtOrigin(far, &panel), nullptr);
  // Without a panel one output unit counts as one world unit.
  EXPECT_EQ(PickAtOrigin(near, nullptr), nullptr);
}

// Lines at 8, -5 and 5 are all within the tolerance of 10, since worldPerOutput is 1. The lines at
// -5 and 5 tie at distance 5, and the earlier-added one at -5 wins.
TEST(PickTest, NearestWinsAndEqualDistancesKeepTheFirstDrawn) {
  FakePanel panel(1.0);
  TzvEntities root;
  root.Add(VerticalLine(8));
  TzvEntity* first = root.Item(root.Add(VerticalLine(-5)));
  root.Add(VerticalLine(5));
  // The packet is built before it runs. Run returns the pick, and BestDistance and Tolerance stay
  // readable afterwards.
  TzvSelectEntityPacket packet(&root, &panel, MakePoint(0, 0, 0), {});
  EXPECT_EQ(packet.Run(), first);
  EXPECT_DOUBLE_EQ(packet.BestDistance(), 5.0);
  EXPECT_NEAR(packet.Tolerance(), 10.0, 1e-12);
}

TEST(PickTest, EmptyCollectionPicksNothing) {
  TzvEntities root;
  EXPECT_EQ(PickAtOrigin(root, nullptr), nullptr);
}

// Only the distance across the pick line counts. The node, 2 off the line, beats the point at 3
// off, even though the point's depth is -1000.
TEST(PickTest, MarkersAreMeasuredAgainstThePickLineIndependentlyOfDepth) {
  TzvEntities root;
  root.Add(std::make_unique<TzvPointEntity>(MakePoint(3, 0, -1000)));
  TzvEntity* nearer = root.Item(root.Add(std::make_unique<TzvNodeEntity>(MakePoint(0, 2, 50), 4.0)));
  EXPECT_EQ(PickAtOrigin(root, nullptr), nearer);
}

TEST(PickTest, FilterRefusesEntities) {
  TzvEntities root;
  TzvEntity* refused = root.Item(root.Add(VerticalLine(1)));
  TzvEntity* accepted = root.Item(root.Add(VerticalLine(2)));
  // The filter rejects the nearer line at 1, so the line at 2 wins.
  const TzvEntity* pick = root.Pick(nullptr, 0, 0, MakePoint(0, 0, 0), {}, [refused](const TzvEntity& e) {
    return &e != refused;
  });
  EXPECT_EQ(pick, accepted);
}

// LineSegmentDistance returns the distance and writes into `fraction` where the segment's nearest
// point lies. The fraction is 0 at the first point and 1 at the second.
TEST(PickTest, SegmentDistanceUsesTheNearestPointOfTheSegment) {
  const TmvLine pickLine = LineFromPointDirection(MakePoint(0, 0, 0), MakeVector(0, 0, -1), 1);
  double fraction = 0;
  // The segment passes beside the line; its nearest point is inside.
  EXPECT_NEAR(LineSegmentDistance(pickLine, MakePoint(-4, 3, 7), MakePoint(4, 3, -7), fraction), 3.0, 1e-12);
  EXPECT_NEAR(fraction, 0.5, 1e-12);
  // The infinite line would pass at distance 0; the segment stops 2 short.
  EXPECT_NEAR(LineSegmentDistance(pickLine, MakePoint(2, 0, 0), MakePoint(6, 0, 0), fraction), 2.0, 1e-12);
  EXPECT_EQ(fraction, 0.0);
  // Parallel to the pick line.
  EXPECT_NEAR(LineSegmentDistance(pickLine, MakePoint(1, 1, 0), MakePoint(1, 1, 9), fraction), std::sqrt(2.0), 1e-12);
}

// Receives the picks of the groups it was connected to.
struct Receiver : TzvEventObject {
  // Filled in call order, one entry per pick signal.
  std::vector<TzvEventObject*> pickedEntities;
  std::vector<TzvSelectEntityPacket*> packets;
  void OnPicked(TzvEventObject* entity, const TzvArguments& args) {
    pickedEntities.push_back(entity);
    // The packet arrives as the first signal argument.
    packets.push_back(args.As<TzvSelectEntityPacket>(0));
  }
};

// Serves only as an object identity for entity sources.
struct Design : TzvEventObject {};

// Group A's line lies 6 from the pick line and group B's triangle corner 3 from it. The pick
// returns the enclosing selectable group, not the face inside it. Path lists the hit entity first
// and its group after.
TEST(PickTest, SelectableGroupAroundTheHitIsPickedAndTellsTheReceiver) {
  Receiver receiver;
  Design faceA, faceB;
  // Builds from a receiver object, its pick callback, an integer and the drawing function.
  auto root = TzvDesignCADStream::BuildEntities(
      &receiver, TzvPickCallback::Method(&receiver, &Receiver::OnPicked), 7, [&](TzvCADStream& s) {
        s.SelectableScope(&faceA, &faceA, [](TzvCADStream& in) { in.Line(MakePoint(6, -1, 0), MakePoint(6, 1, 0)); });
        s.SelectableScope(&faceB, &faceB, [](TzvCADStream& in) {
          const TmvPoint corners[] = {MakePoint(3, -1, 0), MakePoint(3, 1, 0), MakePoint(4, 0, 0), MakePoint(3, -1, 0)};
          in.PointList(corners);
        });
      });
  ASSERT_EQ(root->Count(), 2);
  TzvEntity* groupB = root->Item(1);
  TzvSelectEntityPacket packet(root.get(), nullptr, MakePoint(0, 0, 0), {});
  EXPECT_EQ(packet.Run(), groupB);
  EXPECT_EQ(groupB->Source(), &faceB);
  ASSERT_EQ(packet.Path().size(), 2u);
  EXPECT_TRUE(dynamic_cast<TzvFaceEntity*>(packet.Path()[0]));
  EXPECT_EQ(packet.Path()[1], groupB);
  ASSERT_EQ(receiver.pickedEntities.size(), 1u);
  EXPECT_EQ(receiver.pickedEntities[0], groupB);
  EXPECT_EQ(receiver.packets[0], &packet);
  // Nothing in reach: no signal.
  EXPECT_EQ(root->Pick(nullptr, 0, 0, MakePoint(100, 0, 0), {}), nullptr);
  EXPECT_EQ(receiver.pickedEntities.size(), 1u);
}

// After the receiver is destroyed, the line at 1 is still picked and the pick must not reach the
// receiver.
TEST(PickTest, AReceiverThatGoesAwayIsNoLongerCalled) {
  auto receiver = std::make_unique<Receiver>();
  auto root = TzvDesignCADStream::BuildEntities(
      receiver.get(), TzvPickCallback::Method(receiver.get(), &Receiver::OnPicked), 0, [](TzvCADStream& s) {
        s.SelectableScope(nullptr, nullptr, [](TzvCADStream& in) { in.Line(MakePoint(1, -1, 0), MakePoint(1, 1, 0)); });
      });
  receiver.reset();
  EXPECT_EQ(PickAtOrigin(*root, nullptr), root->Item(0));
}

// Both a standalone entity and one held in a collection lose their source when the object is
// destroyed. FindBySource searches the collection for the entity linked to an object.
TEST(EntityTest, SourceIsClearedWhenTheObjectGoes) {
  auto source = std::make_unique<Design>();
  TzvPointEntity entity(MakePoint(0, 0, 0));
  entity.SetSource(source.get());
  TzvEntities root;
  root.Add(std::make_unique<TzvPointEntity>(MakePoint(1, 0, 0)));
  root.Item(0)->SetSource(source.get());
  EXPECT_EQ(root.FindBySource(source.get()), root.Item(0));
  source.reset();
  EXPECT_EQ(entity.Source(), nullptr);
  EXPECT_EQ(root.Item(0)->Source(), nullptr);
}

// Adding the same source twice keeps one entry. Destroying a contained source drops it from the
// list, and Remove takes out the rest.
TEST(EntityTest, SourcesListForgetsADestroyedSource) {
  TzvEntitySources sources;
  auto contained = std::make_unique<TzvContainedEntitySource>();
  contained->Collection().Add(VerticalLine(1));
  TzvEntities other;
  // The function source hands out whatever pointer the lambda returns, here a separate collection.
  TzvFUNCEntitySource function([&other]() -> TzvEntity* { return &other; });
  sources.Add(contained.get());
  sources.Add(&function);
  sources.Add(&function);  // once only
  ASSERT_EQ(sources.Count(), 2);
  // EntityCount includes the collection itself, so one line gives 2.
  EXPECT_EQ(sources.Item(0)->Entities()->EntityCount(), 2);
  EXPECT_EQ(sources.Item(1)->Entities(), &other);
  contained.reset();
  ASSERT_EQ(sources.Count(), 1);
  EXPECT_EQ(sources.Item(0), &function);
  sources.Remove(&function);
  EXPECT_EQ(sources.Count(), 0);
}

// With direction "Y+X+" and origin (100, 50), world x adds to output x and world y subtracts from
// output y.
TEST(EntityTest, KindsDrawTheirShapes) {
  TzvRecordingCanvas canvas({0, 0, 200, 100});
  Tzv3DView view(&canvas);
  view.SetViewDirection(TzvViewManager::YPlusXPlus);
  view.SetOrigin(MakePoint(100, 50, 0));
  TzvViewCADStream stream(&view);
  TzvPointEntity(MakePoint(1, 1, 0)).Draw(stream);
  TzvNodeGripEntity(MakePoint(0, 0, 0), 7).Draw(stream);
  TzvNodeEntity(MakePoint(2, 0, 0), 4.5).Draw(stream);
  TzvLineEntity(MakePoint(0, 0, 0), MakePoint(3, 0, 0), zvColors::Aqua).Draw(stream);
  // Point (1, 1, 0) gives a radius-1 circle at (101, 49). The grip draws a square from 97 to 103
  // around (100, 50). The node draws a circle of its own size 4.5 at (102, 50). The line runs from
  // (100, 50) to (103, 50).
  const std::vector<std::string> expected = {"Circle 101 49 1", "MoveTo 97 47", "LineTo 103 47", "LineTo 103 53",
                                             "LineTo 97 53",    "LineTo 97 47", "Circle 102 50 4.5",
                                             "MoveTo 100 50",   "LineTo 103 50"};
  EXPECT_EQ(canvas.Lines(), expected);
  EXPECT_EQ(canvas.Calls().back().Pen, zvColors::Aqua);
}

// Each wrapper draws its child in its own colour: the packet's pen colour 3, or plain yellow. The
// stream's colour is back to gray afterwards.
TEST(EntityTest, ColourWrappersRestoreThePreviousColour) {
  TzvRecordingCanvas canvas;
  TzvView view(&canvas);
  TzvViewCADStream stream(&view);
  stream.SetColor(zvColors::Gray);
  TzvColorPacketWrapperEntity wrapper(std::make_unique<TzvLineEntity>(MakePoint(0, 0, 0), MakePoint(1, 0, 0)),
                                      TzvDrawColorPacket::Default(), 3);
  wrapper.Draw(stream);
  EXPECT_EQ(canvas.Calls().back().Pen, TzvDrawColorPacket::Default().PenColor(3));
  EXPECT_EQ(stream.Color(), zvColors::Gray);
  TzvColorWrapperEntity plain(std::make_unique<TzvPointEntity>(MakePoint(0, 0, 0)), zvColors::Yellow);
  plain.Draw(stream);
  EXPECT_EQ(canvas.Calls().back().Pen, zvColors::Yellow);
  EXPECT_EQ(stream.Color(), zvColors::Gray);
}

// EntityCount counts collections as well as leaves: root, inner, inner's line and point, and the
// outer line make 5.
TEST(EntityTest, CollectionQueriesReachEveryDepth) {
  TzvEntities root;
  auto inner = std::make_unique<TzvEntities>();
  TzvEntity* deep = inner->Item(inner->Add(VerticalLine(1)));
  inner->Add(std::make_unique<TzvPointEntity>(MakePoint(0, 0, 0)));
  TzvEntities* innerPtr = inner.get();
  root.Add(std::move(inner));
  root.Add(VerticalLine(2));
  EXPECT_EQ(root.EntityCount(), 5);
  const TzvEntityFilter isLine = [](const TzvEntity& e) { return dynamic_cast<const TzvLineEntity*>(&e) != nullptr; };
  EXPECT_EQ(root.CountOfClasses(isLine), 2);
  std::vector<TzvEntity*> lines, others;
  root.Collect(isLine, lines, &others);
  EXPECT_EQ(lines.size(), 2u);
  // The point is the only entity in `others`.
  EXPECT_EQ(others.size(), 1u);  // the point; the collections try themselves without `other`
  EXPECT_TRUE(root.Contains(deep));
  // Remove reaches into the nested collection, leaving it with only its point.
  EXPECT_TRUE(root.Remove(deep));
  EXPECT_FALSE(root.Contains(deep));
  EXPECT_EQ(innerPtr->Count(), 1);
  auto copy = root.Clone();
  // The clone holds the same 4 entities left after the removal.
  EXPECT_EQ(copy->EntityCount(), root.EntityCount());
  // A wrapper passes collection operations on to a wrapped collection only.
  TzvWrapperEntity wrapsList(std::make_unique<TzvEntities>());
  ASSERT_NE(wrapsList.AsCollection(), nullptr);
  // The first item added lands at index 0.
  EXPECT_EQ(wrapsList.AsCollection()->Add(VerticalLine(0)), 0);
  TzvWrapperEntity wrapsPoint(std::make_unique<TzvPointEntity>(MakePoint(0, 0, 0)));
  EXPECT_EQ(wrapsPoint.AsCollection(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The building stream: one case per stream call.

struct BuildCase {
  // Used in failure messages and as the test name.
  const char* name;
  std::function<void(TzvCADStream&)> draw;
  // Applied to each top-level item of the built root.
  std::function<bool(const TzvEntity&)> isExpected;
  // Expected number of top-level items in the root.
  int count;
};

template <class T>
std::function<bool(const TzvEntity&)> Is() {
  // Compares the exact dynamic type, so subclasses do not match.
  return [](const TzvEntity& e) { return typeid(e) == typeid(T); };
}

class BuildingStreamTest : public ::testing::TestWithParam<BuildCase> {};

// Builds through the overload that takes only a drawing function, then checks the count and the
// type of each top-level item.
TEST_P(BuildingStreamTest, EachCallBuildsItsEntity) {
  const BuildCase& c = GetParam();
  auto root = TzvDesignCADStream::BuildEntities(c.draw);
  ASSERT_EQ(root->Count(), c.count) << c.name;
  for (int i = 0; i < root->Count(); ++i) EXPECT_TRUE(c.isExpected(*root->Item(i))) << c.name << " item " << i;
}

const TmvPoint kTriangle[] = {MakePoint(0, 0, 0), MakePoint(1, 0, 0), MakePoint(0, 1, 0)};

// Each case makes one kind of stream call. Some build nothing: MoveTo alone, and the ignored
// calls. A circle becomes 36 line entities, and a colour scope wraps even when its function is
// empty. The last lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Calls, BuildingStreamTest,
    ::testing::Values(
        BuildCase{"Text", [](TzvCADStream& s) { s.Text("t", MakePoint(0, 0, 0), {1, 1}, 2); },
                  Is<TzvTextPointEntity>(), 1},
        BuildCase{"SegmentText",
                  [](TzvCADStream& s) { s.SegmentText(LineFromPoints(kTriangle[0], kTriangle[1]), "t", {0, 0}, 1); },
                  Is<TzvTextAlignedEntity>(), 1},
        BuildCase{"MoveTo", [](TzvCADStream& s) { s.MoveTo(MakePoint(1, 1, 1)); }, Is<TzvLineEntity>(), 0},
        BuildCase{"MoveToLineTo",
                  [](TzvCADStream& s) {
                    // The MoveTo gives the start, and each LineTo adds one line, making two.
                    s.MoveTo(MakePoint(1, 1, 1));
                    s.LineTo(MakePoint(2, 2, 2));
                    s.LineTo(MakePoint(3, 3, 3));
                  },
                  Is<TzvLineEntity>(), 2},
        BuildCase{"Line", [](TzvCADStream& s) { s.Line(kTriangle[0], kTriangle[1]); }, Is<TzvLineEntity>(), 1},
        BuildCase{"Circle", [](TzvCADStream& s) { s.Circle({Identity(), 1}); }, Is<TzvLineEntity>(), 36},
        BuildCase{"PointList", [](TzvCADStream& s) { s.PointList(kTriangle); }, Is<TzvFaceEntity>(), 1},
        BuildCase{"Polyline", [](TzvCADStream& s) { s.Polyline(kTriangle); }, Is<TzvPolylineEntity>(), 1},
        BuildCase{"Polygon", [](TzvCADStream& s) { s.Polygon(kTriangle); }, Is<TzvPolygonEntity>(), 1},
        BuildCase{"CircleEntity", [](TzvCADStream& s) { s.CircleEntity({Identity(), 2}); }, Is<TzvCircleEntity>(), 1},
        BuildCase{"CircleCenterNormal",
                  [](TzvCADStream& s) { s.CircleCenterNormal(MakePoint(0, 0, 0), MakeVector(1, 0, 0), 2); },
                  Is<TzvCircleEntity>(), 1},
        BuildCase{"Arc", [](TzvCADStream& s) { s.Arc({Identity(), 2, 0, 1}); }, Is<TzvArcEntity>(), 1},
        BuildCase{"ArcCenterNormal",
                  [](TzvCADStream& s) { s.ArcCenterNormal(MakePoint(0, 0, 0), MakeVector(0, 0, 1), 2, 0, 1); },
                  Is<TzvArcEntity>(), 1},
        BuildCase{"EntityKept",
                  [](TzvCADStream& s) {
                    // The local node dies when the lambda returns, so the tree must keep its own
                    // copy.
                    const TzvNodeEntity kept(MakePoint(0, 0, 0), 3);
                    s.Entity(kept);
                  },
                  Is<TzvNodeEntity>(), 1},
        BuildCase{"EntityAdopted",
                  [](TzvCADStream& s) { s.Entity(std::make_unique<TzvFaceEntity>(std::vector<TmvPoint>{})); },
                  Is<TzvFaceEntity>(), 1},
        BuildCase{"ValueDimension",
                  [](TzvCADStream& s) { EXPECT_NE(s.ValueDimension("L", 2.5, "mm", MakePoint(0, 0, 0)), nullptr); },
                  Is<TzvUnitFloatDimensionEntity>(), 1},
        BuildCase{"LineDimension",
                  [](TzvCADStream& s) { EXPECT_NE(s.LineDimension(kTriangle[0], kTriangle[1], 1, "mm"), nullptr); },
                  Is<TzvLineDimensionEntity>(), 1},
        BuildCase{"ArcDimension",
                  [](TzvCADStream& s) { EXPECT_NE(s.ArcDimension({Identity(), 1, 0, 1}, "deg"), nullptr); },
                  Is<TzvArcDimensionEntity>(), 1},
        BuildCase{"LabelValue", [](TzvCADStream& s) { s.LabelValue("l", MakePoint(0, 0, 0)); },
                  Is<TzvLabelDimensionEntity>(), 1},
        BuildCase{"BooleanValue", [](TzvCADStream& s) { s.BooleanValue("b", true, MakePoint(0, 0, 0)); },
                  Is<TzvBooleanDimensionEntity>(), 1},
        BuildCase{"IntegerValue", [](TzvCADStream& s) { s.IntegerValue("i", 3, MakePoint(0, 0, 0)); },
                  Is<TzvIntegerDimensionEntity>(), 1},
        BuildCase{"OptionValue",
                  [](TzvCADStream& s) {
                    // Options are given as an array, and 1 is the index chosen among them.
                    const std::string options[] = {"a", "b"};
                    s.OptionValue("o", 1, options, MakePoint(0, 0, 0));
                  },
                  Is<TzvOptionDimensionEntity>(), 1},
        BuildCase{"Dimensions",
                  [](TzvCADStream& s) {
                    // Entities drawn between BeginDimensions and EndDimensions go into the open
                    // dimension group. EndDimensions returns that group, so only the group appears
                    // at the top level.
                    TzvDimensionEntities* open = s.BeginDimensions("dims");
                    s.LabelValue("in", MakePoint(0, 0, 0));
                    EXPECT_EQ(s.EndDimensions(), open);
                    EXPECT_EQ(open->Count(), 1);
                  },
                  Is<TzvDimensionEntities>(), 1},
        BuildCase{"Ignored",
                  [](TzvCADStream& s) {
                    // None of these four calls adds an entity.
                    s.Point(MakePoint(0, 0, 0));
                    s.Marker(MakePoint(0, 0, 0), 1);
                    s.Box(MakePoint(0, 0, 0), {});
                    s.SetColor(zvColors::Red);
                  },
                  Is<TzvEntity>(), 0},
        BuildCase{"ColorScope",
                  [](TzvCADStream& s) {
                    // Both scopes add a colour wrapper, making 2.
                    s.ColorScope(TzvDrawColorPacket::Second(), [](TzvCADStream& in) { in.Polygon(kTriangle); });
                    s.ColorScope(TzvDrawColorPacket::Second(), {});  // an empty wrapper all the same
                  },
                  Is<TzvColorPacketWrapperEntity>(), 2},
        BuildCase{"SelectableScope",
                  [](TzvCADStream& s) {
                    // Only the scope with a function adds a selectable group; the empty one adds
                    // nothing.
                    s.SelectableScope(nullptr, nullptr, [](TzvCADStream& in) { in.Polygon(kTriangle); });
                    s.SelectableScope(nullptr, nullptr, {});  // nothing without a function
                  },
                  [](const TzvEntity& e) { return typeid(e) == typeid(TzvEntities) && e.Selectable(); }, 1},
        BuildCase{"PlainScope",
                  [](TzvCADStream& s) { s.PlainScope(nullptr, nullptr, [](TzvCADStream& in) { in.Polygon(kTriangle); }); },
                  [](const TzvEntity& e) { return typeid(e) == typeid(TzvEntities) && !e.Selectable(); }, 1}),
    [](const ::testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

// The stream starts with its root as the one open group. PushGroup nests a new group in the
// current one and makes it current, and PopGroup returns to the parent. TakeResult closes the
// groups still open, hands over the root, and leaves a fresh empty root open.
TEST(DesignCADStreamTest, GroupsNestAndTheResultIsTheRoot) {
  TzvDesignCADStream s;
  EXPECT_EQ(s.OpenGroupCount(), 1);
  TzvEntities* outer = s.PushGroup();
  s.Line(MakePoint(0, 0, 0), MakePoint(1, 0, 0));
  // LastPoint is the end of the line just drawn.
  EXPECT_TRUE(SamePoint(s.LastPoint(), MakePoint(1, 0, 0)));
  TzvEntities* inner = s.PushGroup();
  s.Polygon(kTriangle);
  EXPECT_EQ(s.CurrentGroup(), inner);
  EXPECT_EQ(s.PopGroup(), inner);
  EXPECT_EQ(s.CurrentGroup(), outer);
  // Unbalanced drawing: TakeResult closes the groups still open.
  auto root = s.TakeResult();
  ASSERT_EQ(root->Count(), 1);
  EXPECT_EQ(root->Item(0), outer);
  EXPECT_EQ(outer->Count(), 2);
  EXPECT_EQ(outer->Item(1), inner);
  EXPECT_EQ(s.OpenGroupCount(), 1);
  EXPECT_TRUE(s.CurrentGroup()->IsEmpty());
}

// The wrapped line produces two canvas calls. The second draws in the pen colour 0 of the "Second"
// packet.
TEST(DesignCADStreamTest, ColourScopeDrawsInThePacketsColour) {
  auto root = TzvDesignCADStream::BuildEntities([](TzvCADStream& s) {
    s.ColorScope(TzvDrawColorPacket::Second(), [](TzvCADStream& in) { in.Line(kTriangle[0], kTriangle[1]); });
  });
  TzvRecordingCanvas canvas;
  TzvView view(&canvas);
  TzvViewCADStream stream(&view);
  root->Draw(stream);
  ASSERT_EQ(canvas.Calls().size(), 2u);
  EXPECT_EQ(canvas.Calls()[1].Pen, TzvDrawColorPacket::Second().PenColor(0));
}

}  // namespace
