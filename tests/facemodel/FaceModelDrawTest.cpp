// Drawing a face model into a drawing stream, and its report.

#include <gtest/gtest.h>

#include "FaceModelFixtures.h"
#include "foundation/ZelStream.h"
#include "views/ZelCADStream.h"
#include "views/ZelEntity.h"
#include "views/ZelEntityKinds.h"
#include "views/ZelEntityPick.h"
#include "views/ZelPickRegistry.h"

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
  std::uint32_t Flags = 0;
  std::uint32_t StreamFlags() const override { return Flags; }
};

// A flat grid of n x n squares, two triangles each.
std::vector<TzvFACFaceData> GridFacets(int n) {
  std::vector<TzvFACFaceData> facets;
  facets.reserve(static_cast<size_t>(2 * n * n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      facets.push_back(Facet({P(i, j), P(i + 1, j), P(i, j + 1)}));
      facets.push_back(Facet({P(i + 1, j), P(i + 1, j + 1), P(i, j + 1)}));
    }
  return facets;
}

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

// In motion a very large model draws an even sample of its ridges, a small one all of them;
// at rest every ridge is drawn.
TEST(FaceModelDraw, InMotionALargeModelDrawsAnEvenSampleOfItsRidges) {
  constexpr int kSide = 300;  // 180,000 triangles, about 270,000 ridges
  auto large = BuildFacets(GridFacets(kSide));
  ASSERT_TRUE(large.Ok);
  TzvFACModel& m = large.Model();
  ASSERT_GT(m.RidgeCount(), TzvFACModel::kRidgesInMotion);
  RecordingStream resting, moving;
  moving.Flags = kStreamInMotion;
  m.DrawAllRidges(resting);
  m.DrawAllRidges(moving);
  EXPECT_EQ(resting.Lines.size(), static_cast<size_t>(m.RidgeCount()));
  EXPECT_LE(moving.Lines.size(), static_cast<size_t>(TzvFACModel::kRidgesInMotion));
  EXPECT_GE(moving.Lines.size(), static_cast<size_t>(TzvFACModel::kRidgesInMotion / 2));
  // Spread over the whole grid: every tenth of it across has its share of the sample.
  std::vector<int> perBand(10, 0);
  for (const auto& [a, b] : moving.Lines) ++perBand[std::min(9, static_cast<int>((a.x + b.x) / 2.0 / kSide * 10))];
  for (int band = 0; band < 10; ++band)
    EXPECT_GT(perBand[band], static_cast<int>(moving.Lines.size()) / 20) << "band " << band;

  auto small = BuildFacets({LowerTriangle(), UpperTriangle()});
  RecordingStream smallMoving;
  smallMoving.Flags = kStreamInMotion;
  small.Model().DrawAllRidges(smallMoving);
  EXPECT_EQ(smallMoving.Lines.size(), 5u);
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

namespace {
// Looks along world -Z; one output unit is 0.01 world units, so picks reach 0.1 (10 units).
struct FinePanel : TzvPickPanel {
  TzvView* PickView() const override { return &view; }
  double WorldPerOutput() const override { return 0.01; }
  mutable TzvView view;
};
}  // namespace

TEST(FaceModelPicks, RegisteredNodesAndFacesBecomeSelectableEntitiesOfTheirItem) {
  auto r = BuildFacets({LowerTriangle(), UpperTriangle()});
  TzvFACModel& m = r.Model();
  TzvPickRegistry nodes, faces;
  m.RegisterNodePicks(nodes);
  m.RegisterFacePicks(faces);
  ASSERT_EQ(nodes.Count(), 4);
  ASSERT_EQ(faces.Count(), 2);
  EXPECT_EQ(nodes.Item(2), m.NodeAt(2));
  EXPECT_EQ(faces.Item(1), m.FaceAt(1));

  std::unique_ptr<TzvEntities> nodeEntities = nodes.BuildEntities();
  std::unique_ptr<TzvEntities> faceEntities = faces.BuildEntities();
  ASSERT_EQ(nodeEntities->Count(), 4);
  ASSERT_EQ(faceEntities->Count(), 2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(nodeEntities->Item(i)->Source(), m.NodeAt(i));
    EXPECT_TRUE(nodeEntities->Item(i)->Selectable());
  }

  // A pick near a corner answers that corner's node; one near the inside of the upper face's
  // far side answers that face.
  FinePanel panel;
  const TmvPoint corner = m.NodeAt(2)->GetPosition();
  TzvEntity* pickedNode = nodeEntities->Pick(&panel, 0, 0, MakePoint(corner.x + 0.05, corner.y, 0), {});
  ASSERT_NE(pickedNode, nullptr);
  EXPECT_EQ(pickedNode->Source(), m.NodeAt(2));
  TzvEntity* pickedFace = faceEntities->Pick(&panel, 0, 0, P(1.05, 0.5), {});
  ASSERT_NE(pickedFace, nullptr);
  EXPECT_EQ(pickedFace->Source(), m.FaceAt(1));
  EXPECT_EQ(faceEntities->Pick(&panel, 0, 0, P(3, 3), {}), nullptr);
}

TEST(FaceModelPicks, EntityForgetsADeletedFace) {
  auto r = BuildFacets({LowerTriangle(), UpperTriangle()});
  TzvFACModel& m = r.Model();
  TzvPickRegistry faces;
  m.RegisterFacePicks(faces);
  std::unique_ptr<TzvEntities> entities = faces.BuildEntities();
  m.DeleteFaces({m.FaceAt(0)});
  EXPECT_EQ(entities->Item(0)->Source(), nullptr);
  EXPECT_EQ(entities->Item(1)->Source(), m.FaceAt(0));
}
