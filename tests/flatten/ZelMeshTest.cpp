// The flat mesh: fan order and gaps, angles, bends, borders and perimeters.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FlatMeshFixtures.h"
#include "flatten/ZelMesh.h"

using namespace flatfixtures;

namespace {

// A hand-made mesh: node positions and, per node, its neighbours in fan order
// (-1 for a gap).
std::unique_ptr<TzvMESHFlatMesh> HandMesh(const std::vector<TmvPoint>& points,
                                          const std::vector<std::vector<int>>& fans) {
  auto mesh = std::make_unique<TzvMESHFlatMesh>();
  mesh->Options = Options(1);
  for (const TmvPoint& p : points) mesh->AddNode(std::make_unique<TzvMESH2DNode>(p));
  for (std::size_t i = 0; i < fans.size(); ++i)
    for (int n : fans[i]) mesh->Node(static_cast<int>(i))->AddNext(n < 0 ? nullptr : mesh->Node(n));
  mesh->Finish();
  return mesh;
}

double Deg(double radians) { return radians * 180.0 / kPi; }

}  // namespace

TEST(ZelMesh, GapsRunsAndBorderSteps) {
  // Node 0 has edges [A, B, gap, C]: its run is C, A, B.
  auto mesh = HandMesh({MakePoint(0, 0, 0), MakePoint(1, 0, 0), MakePoint(0, 1, 0), MakePoint(-1, 0, 0)},
                       {{1, 2, -1, 3}, {0}, {0}, {0}});
  const TzvMESH2DNode* node = mesh->Node(0);
  int first = 0;
  int last = 0;
  node->NeighbourRun(first, last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 5);
  EXPECT_EQ(node->FirstAfterGap(), 3);
  EXPECT_EQ(node->NextBorderNode(), mesh->Node(3));
  EXPECT_FALSE(node->IsInterior());
  EXPECT_EQ(node->NeighbourCount, 3u);

  // Without a gap: no run, never a border start.
  auto square = MakeFlatMesh(FlatSquare(2), Options(1));
  const TzvMESH2DNode* middle = square->Node(4);
  ASSERT_TRUE(middle->IsInterior());
  middle->NeighbourRun(first, last);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  EXPECT_EQ(middle->FirstAfterGap(), -1);

  // Only gaps: an empty run.
  auto lonely = HandMesh({MakePoint(0, 0, 0)}, {{-1, -1}});
  lonely->Node(0)->NeighbourRun(first, last);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -2);
}

// Neighbours at 3D angles 80, 100, 80, 100 degrees keep them (scale 1); four
// neighbours on a cone whose angles sum to 300 degrees are spread over 360.
TEST(ZelMesh, InteriorAnglesSpreadOverAFullTurn) {
  auto at = [](double degrees) { return MakePoint(std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180), 0); };
  auto flat = HandMesh({MakePoint(0, 0, 0), at(0), at(80), at(180), at(260)}, {{1, 2, 3, 4}, {0}, {0}, {0}, {0}});
  const TzvMESH2DNode* node = flat->Node(0);
  EXPECT_NEAR(node->AngleScale(), 1.0, 1e-12);
  const double expected[] = {0, 80, 180, 260};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Deg(node->InteriorAngleOf(flat->Node(i + 1))), expected[i], 1e-9);

  // Cone: consecutive neighbours 75 degrees apart in 3D.
  const double cosAlpha = std::sqrt(std::cos(75 * kPi / 180));
  const double sinAlpha = std::sqrt(1 - cosAlpha * cosAlpha);
  std::vector<TmvPoint> points{MakePoint(0, 0, 0)};
  for (int k = 0; k < 4; ++k)
    points.push_back(MakePoint(sinAlpha * std::cos(k * kPi / 2), sinAlpha * std::sin(k * kPi / 2), cosAlpha));
  auto cone = HandMesh(points, {{1, 2, 3, 4}, {0}, {0}, {0}, {0}});
  const TzvMESH2DNode* apex = cone->Node(0);
  EXPECT_NEAR(Deg(apex->AngleSum()), 300.0, 1e-9);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Deg(apex->InteriorAngleOf(cone->Node(i + 1))), 90.0 * i, 1e-9);
  // A node that is not a neighbour gets the unscaled sum of the first n - 1 pairs.
  EXPECT_NEAR(Deg(apex->InteriorAngleOf(cone->Node(0))), 225.0, 1e-9);
}

TEST(ZelMesh, ZeroAngleSumKeepsAnglesUnscaled) {
  // Every neighbour in one direction: the angle sum is 0 and nothing is divided by it.
  auto mesh = HandMesh({MakePoint(0, 0, 0), MakePoint(1, 0, 0), MakePoint(2, 0, 0), MakePoint(3, 0, 0)},
                       {{1, 2, 3}, {0}, {0}, {0}});
  const TzvMESH2DNode* node = mesh->Node(0);
  EXPECT_EQ(node->AngleScale(), 1.0);
  mesh->Node(0)->ComputeLocalIdeals();
  for (const auto& next : node->Nexts) {
    EXPECT_TRUE(std::isfinite(next->LocalPosition().x));
    EXPECT_TRUE(std::isfinite(next->LocalPosition().y));
  }
}

// The bracket walk of an interior node starts with the pair (edge 0, edge 2).
TEST(ZelMesh, DirectionAtAngleSkipsEdgeOneInItsFirstPair) {
  auto mesh = HandMesh({MakePoint(0, 0, 0), MakePoint(1, 0, 0), MakePoint(0, 1, 0), MakePoint(-1, 0, 0),
                        MakePoint(0, -1, 0)},
                       {{1, 2, 3, 4}, {0}, {0}, {0}, {0}});
  TmvVector d;
  const TzvMESH2DNext* lower = mesh->Node(0)->DirectionAtAngle(kPi / 4, d);
  ASSERT_EQ(lower, mesh->Node(0)->Next(0));
  EXPECT_NEAR(d.x, 0.5, 1e-12);
  EXPECT_NEAR(d.y, 0.0, 1e-12);
  // 225 degrees lies in the pair (2, 3).
  lower = mesh->Node(0)->DirectionAtAngle(5 * kPi / 4, d);
  EXPECT_EQ(lower, mesh->Node(0)->Next(2));
  EXPECT_NEAR(d.x, -0.5, 1e-12);
  EXPECT_NEAR(d.y, -0.5, 1e-12);
}

TEST(ZelMesh, FlatSurfaceBendsStraightAndArcsAreChords) {
  auto mesh = MakeFlatMesh(TiltedPlane(4), Options(1, true));
  for (int i = 0; i < mesh->NodeCount(); ++i)
    for (const auto& next : mesh->Node(i)->Nexts) {
      if (!next->Neighbour) {
        EXPECT_EQ(next->BendAngle(), kPi);
        continue;
      }
      EXPECT_NEAR(next->BendAngle(), kPi, 1e-6);
      EXPECT_NEAR(next->ArcLength(), next->Chord(), 1e-12);
      EXPECT_EQ(next->IdealLength(), next->ArcLength());
    }
}

// On a sphere of radius 1 the arc over an edge is longer than its chord and close
// to the great-circle arc.
TEST(ZelMesh, ArcLengthFollowsTheCurvedSurface) {
  auto mesh = MakeFlatMesh(Sphere(3), Options(1, true));
  for (int i = 0; i < mesh->NodeCount(); ++i)
    for (const auto& next : mesh->Node(i)->Nexts) {
      const double chord = next->Chord();
      const double greatCircle = 2 * std::asin(chord / 2);
      EXPECT_GT(next->ArcLength(), chord);
      EXPECT_NEAR(next->ArcLength(), greatCircle, 0.05 * chord);
    }
}

TEST(ZelMesh, BordersAndPerimeters) {
  auto square = MakeFlatMesh(FlatSquare(3, 3.0), Options(1));
  ASSERT_EQ(square->BorderCount(), 1);
  EXPECT_EQ(square->Border(0)->NodeCount(), 12);
  EXPECT_NEAR(square->IdealPerimeter(), 12.0, 1e-12);
  for (int i = 0; i < square->NodeCount(); ++i)
    EXPECT_EQ(square->OnBorder(square->Node(i)), !square->Node(i)->IsInterior());
  EXPECT_EQ(square->NextBorderStart(), nullptr);
  EXPECT_NEAR(square->MeanEdgeLength, (8 * 3 * 1.0 * 2 + 9 * std::sqrt(2.0) * 2) / (2 * (24 + 9)), 1e-12);

  auto holes = MakeFlatMesh(WithHoles(10), Options(1));
  EXPECT_EQ(holes->BorderCount(), 3);

  auto sphere = MakeFlatMesh(Sphere(1), Options(1));
  EXPECT_EQ(sphere->BorderCount(), 0);
  EXPECT_EQ(sphere->PerimeterRatio(), 1.0);
}

// s -> a -> b -> a never returns to s: the walk stops at the first repeated node.
TEST(ZelMesh, BorderWalkThatDoesNotReturnStops) {
  auto mesh = HandMesh({MakePoint(0, 0, 0), MakePoint(1, 0, 0), MakePoint(2, 0, 0)}, {{1, -1}, {2, -1}, {1, -1}});
  ASSERT_EQ(mesh->BorderCount(), 1);
  const TzvMESHBorder* border = mesh->Border(0);
  ASSERT_EQ(border->NodeCount(), 3);
  EXPECT_EQ(border->Node(0), mesh->Node(0));
  EXPECT_EQ(border->Node(1), mesh->Node(1));
  EXPECT_EQ(border->Node(2), mesh->Node(2));
}

TEST(ZelMesh, SingleTriangle) {
  Surface triangle;
  triangle.points = {MakePoint(0, 0, 0), MakePoint(1, 0, 0), MakePoint(0, 1, 0)};
  triangle.triangles = {{0, 1, 2}};
  auto mesh = MakeFlatMesh(triangle, Options(1));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mesh->Node(i)->NextCount(), 3);
    EXPECT_EQ(mesh->Node(i)->NeighbourCount, 2u);
  }
  ASSERT_EQ(mesh->BorderCount(), 1);
  EXPECT_EQ(mesh->Border(0)->NodeCount(), 3);
}

TEST(ZelMesh, DrawItemsAndOptions) {
  TzvMESHFlatMesh mesh;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(mesh.HasDrawItem(i));
  mesh.SetDrawItem(2, false);
  EXPECT_FALSE(mesh.HasDrawItem(2));
  EXPECT_FALSE(mesh.HasDrawItem(8));
  mesh.Options = Options(2, true, 0);
  EXPECT_EQ(mesh.Passes(), 2);
  EXPECT_TRUE(mesh.Curvature());
  EXPECT_EQ(mesh.UnfoldType(), 0);
}
