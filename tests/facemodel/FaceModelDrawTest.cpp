// Drawing a face model into a drawing stream, and its report.

#include <gtest/gtest.h>

#include "FaceModelFixtures.h"
#include "foundation/ZelStream.h"
#include "views/ZelCADStream.h"
#include "views/ZelEntity.h"
#include "views/ZelEntityKinds.h"

namespace {

// Records what reaches the stream.
class RecordingStream : public TzvCADStream {
 public:
  void Line(const TmvPoint& a, const TmvPoint& b) override { Lines.push_back({a, b}); }
  void Polyline(std::span<const TmvPoint> points) override { Polylines.emplace_back(points.begin(), points.end()); }
  void Entity(std::unique_ptr<TzvEntity> entity) override { Entities.push_back(std::move(entity)); }

  std::vector<std::pair<TmvPoint, TmvPoint>> Lines;
  std::vector<std::vector<TmvPoint>> Polylines;
  std::vector<std::unique_ptr<TzvEntity>> Entities;
};

}  // namespace

TEST(FaceModelDraw, RidgesEdgesBordersAndNodes) {
  auto r = BuildFacets({LowerTriangle(), UpperTriangle()});
  TzvFACModel& m = r.Model();
  RecordingStream all, open, edges, borders, nodes;
  m.Draw(all);
  m.DrawOpenRidges(open);
  m.DrawEdges(edges);
  m.DrawBorders(borders);
  m.AddNodeEntities(nodes);
  EXPECT_EQ(all.Lines.size(), 5u);
  EXPECT_EQ(open.Lines.size(), 4u);
  ASSERT_EQ(edges.Lines.size(), 6u);
  EXPECT_TRUE(SamePoint(edges.Lines[1].first, P(1, 0)));
  EXPECT_TRUE(SamePoint(edges.Lines[1].second, P(0, 1)));
  ASSERT_EQ(borders.Polylines.size(), 1u);
  const auto& loop = borders.Polylines[0];
  ASSERT_EQ(loop.size(), 5u);  // four corners and back to the first
  EXPECT_TRUE(SamePoint(loop.front(), loop.back()));
  ASSERT_EQ(nodes.Entities.size(), 4u);
  EXPECT_TRUE(SamePoint(nodes.Entities[1]->PointAt(0), m.NodeAt(1)->GetPosition()));
}

TEST(FaceModelDraw, TaggedEntitiesCarryTheirTag) {
  auto r = BuildFacets({LowerTriangle()});
  TzvFACModel& m = r.Model();
  RecordingStream s;
  TzvEventObject tag;
  m.FaceAt(0)->AddTaggedEntity(s, &tag);
  m.NodeAt(2)->AddTaggedEntity(s, &tag);
  ASSERT_EQ(s.Entities.size(), 2u);
  EXPECT_EQ(s.Entities[0]->Source(), &tag);
  ASSERT_EQ(s.Entities[0]->PointCount(), 4);  // the closed corner list
  EXPECT_TRUE(SamePoint(s.Entities[0]->PointAt(3), P(0, 0)));
  EXPECT_EQ(s.Entities[1]->Source(), &tag);
  EXPECT_TRUE(SamePoint(s.Entities[1]->PointAt(0), m.NodeAt(2)->GetPosition()));
  s.Entities.clear();
}

TEST(FaceModelDraw, ReportCountsWritesFourLabelledLines) {
  auto r = BuildFacets(BoxFacets());
  TzvStringStream report;  // joins its lines with a space
  r.Model().ReportCounts(report);
  EXPECT_EQ(report.Text(), "Faces: 12 Nodes: 8 Ridges: 18 Borders: 0 ");
}
