// The relaxation: leaves an exact pattern where it is, takes the overlaps out of a
// folded one, keeps developable surfaces exact, and runs from the flattener when the
// mesh asks for it.
#include "flatten/ZelMeshRelaxation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FlatMeshFixtures.h"
#include "flatten/ZelMeshFaces.h"
#include "flatten/ZelMeshFlattener.h"

using namespace flatfixtures;

namespace {

// Builds the mesh with the given pass count and relaxation flag, then grows it with the unfold
// flattener. The run is checked with EXPECT_TRUE because gtest's ASSERT macros only work in
// functions returning void, so a failed run is reported but the mesh is still returned to the
// caller.
std::unique_ptr<TzvMESHFlatMesh> Grown(const Surface& surface, int passes = 0, bool relax = false) {
  TzvMESHOptionsData options = Options(passes);
  options.Relaxation = relax;
  auto mesh = MakeFlatMesh(surface, options);
  TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
  EXPECT_TRUE(flattener.Run());
  return mesh;
}

// Largest |flat length / 3D length - 1| over the mesh edges.
double EdgeErrorMax(const TzvMESHFlatMesh& mesh) {
  // Ratio per edge, so an edge 1.02 long in the flat over a chord of 1.0 scores 0.02; edges
  // without a neighbour are skipped.
  double worst = 0.0;
  for (int i = 0; i < mesh.NodeCount(); ++i)
    for (const auto& next : mesh.Node(i)->Nexts)
      if (next->Neighbour) worst = std::max(worst, std::fabs(next->FlatLength() / next->Chord() - 1.0));
  return worst;
}

// Positions in node index order, so two snapshots of one mesh pair each node with itself.
std::vector<TmvPoint> FlatPositions(const TzvMESHFlatMesh& mesh) {
  std::vector<TmvPoint> points;
  for (int i = 0; i < mesh.NodeCount(); ++i) points.push_back(mesh.Node(i)->FlatPosition());
  return points;
}

// Saddle over the centred square: z = (u² - v²) / 2 with u = x - 1 and v = y - 1, so z is 0 at the
// corners (1, 1) and 0.5 at the edge midpoint (1, 0).
Surface IssueSaddle(int n) {
  return Grid(
      n, 2.0, [](double x, double y) { return MakePoint(x - 1, y - 1, ((x - 1) * (x - 1) - (y - 1) * (y - 1)) / 2); },
      [](int, int) { return false; });
}

}  // namespace

// A pattern with no edge error gives the relaxation nothing to move. It must report that it
// relaxed without starting from the embedding, and every node must stay within 1e-9.
TEST(MeshRelaxation, AnExactFlatGridStaysWhereItIs) {
  auto mesh = Grown(FlatSquare(12));
  const std::vector<TmvPoint> before = FlatPositions(*mesh);
  ASSERT_LT(EdgeErrorMax(*mesh), 1e-12);
  const TzvMESHRelaxResult result = RelaxFlatMesh(*mesh);
  EXPECT_TRUE(result.Relaxed);
  EXPECT_FALSE(result.FromEmbedding);
  const std::vector<TmvPoint> after = FlatPositions(*mesh);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(after[i].x, before[i].x, 1e-9) << i;
    EXPECT_NEAR(after[i].y, before[i].y, 1e-9) << i;
  }
}

TEST(MeshRelaxation, AFoldedFlatGridComesOutUnfoldedAndExact) {
  auto mesh = Grown(FlatSquare(10));
  // Fold: push an inner node far across its neighbours, which turns its faces over.
  TzvMESH2DNode* node = mesh->Node(5 * 11 + 5);
  // Node 60 is row 5, column 5 of the 11 x 11 nodes, the middle of the sheet. The push must turn
  // some faces over, which the next assertion guards.
  node->ApplyMotion(Translation(MakeVector(0.35, 0.27, 0.0)));
  ASSERT_GT(CountFlippedFaces(*mesh), 0);
  const TzvMESHRelaxResult result = RelaxFlatMesh(*mesh);
  // With flipped faces present, the result must come from the embedding, unlike the unfolded grid
  // above.
  EXPECT_TRUE(result.FromEmbedding);
  EXPECT_GT(result.FlippedBefore, 0);
  EXPECT_EQ(result.FlippedAfter, 0);
  EXPECT_EQ(CountFlippedFaces(*mesh), 0);
  EXPECT_LT(EdgeErrorMax(*mesh), 1e-6);
}

TEST(MeshRelaxation, ASaddleThatGrowsWithOverlapsComesOutWithout) {
  auto mesh = Grown(IssueSaddle(71));
  ASSERT_GT(CountFlippedFaces(*mesh), 0) << "the growth of this saddle folds its border";
  const TzvMESHRelaxResult result = RelaxFlatMesh(*mesh);
  EXPECT_EQ(result.FlippedAfter, 0);
  EXPECT_EQ(CountFlippedFaces(*mesh), 0);
  // Besides removing every overlap, the relaxation must lower the energy it measures.
  EXPECT_LT(result.EnergyAfter, result.EnergyBefore);
  // Far better than the grown pattern (largest edge error 2.3 there).
  EXPECT_LT(EdgeErrorMax(*mesh), 0.2);
}

// A mesh this large shares its work between two threads (factorization beside the
// embedding, the coordinates, the local step): the result must not depend on them.
TEST(MeshRelaxation, ALargeMeshRelaxesTheSameOnEveryRun) {
  // The first run's positions are the reference. The second run is compared with exact equality,
  // so any thread-order effect on rounding fails the test.
  std::vector<TmvPoint> first;
  for (int run = 0; run < 2; ++run) {
    auto mesh = Grown(IssueSaddle(150));
    // Guards against the fixture shrinking below the threaded path, which would let the test pass
    // without exercising it.
    ASSERT_GE(mesh->NodeCount(), 20000) << "large enough for the threads";
    ASSERT_GT(CountFlippedFaces(*mesh), 0);
    const TzvMESHRelaxResult result = RelaxFlatMesh(*mesh);
    EXPECT_TRUE(result.FromEmbedding);
    EXPECT_EQ(CountFlippedFaces(*mesh), 0);
    EXPECT_LT(EdgeErrorMax(*mesh), 0.2);
    const std::vector<TmvPoint> positions = FlatPositions(*mesh);
    if (run == 0) {
      first = positions;
      continue;
    }
    ASSERT_EQ(positions.size(), first.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
      ASSERT_EQ(positions[i].x, first[i].x) << i;
      ASSERT_EQ(positions[i].y, first[i].y) << i;
    }
  }
}

TEST(MeshRelaxation, DevelopableSurfacesStayExact) {
  struct Case {
    const char* name;
    Surface surface;
  };
  const Case cases[] = {
      {"tilted plane", TiltedPlane(12)},
      {"cylinder", Grid(
                       16, 2.0, [](double x, double y) { return MakePoint(std::cos(x), std::sin(x), y); },
                       [](int, int) { return false; })},
      {"cone", Grid(
                   16, 2.0,
                   [](double x, double y) {
                     const double l = 1 + y;
                     // Each point lies at distance l from the apex (0.25 l² + 0.75 l² = l²) at a
                     // fixed half-angle of 30 degrees, so the surface is a cone and unrolls
                     // without stretch.
                     return MakePoint(0.5 * l * std::cos(x / 2), 0.5 * l * std::sin(x / 2), l * std::sqrt(3.0) / 2);
                   },
                   [](int, int) { return false; })},
  };
  for (const Case& c : cases) {
    // Relaxation runs inside the flattener here, so an exact unrolling must survive it.
    auto mesh = Grown(c.surface, 0, true);
    EXPECT_LT(EdgeErrorMax(*mesh), 1e-6) << c.name;
    EXPECT_EQ(CountFlippedFaces(*mesh), 0) << c.name;
  }
}

TEST(MeshRelaxation, TheFlattenerRelaxesOnlyWhenTheMeshAsksForIt) {
  for (const bool relax : {false, true}) {
    TzvMESHOptionsData options = Options(0);
    options.Relaxation = relax;
    auto mesh = MakeFlatMesh(Dome(12), options);
    TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(flattener.Run());
    // The flag in the result follows options.Relaxation. Iterations are only checked when
    // relaxation ran.
    EXPECT_EQ(flattener.RelaxResult.Relaxed, relax);
    if (relax) {
      EXPECT_GT(flattener.RelaxResult.Iterations, 0);
    }
  }
}

TEST(MeshFaces, ATriangleGridListsEachFaceOnceAndIsADisc) {
  auto mesh = MakeFlatMesh(FlatSquare(4), Options(0));
  const TzvMESHFaces faces = TzvMESHFaces::Of(*mesh);
  // 4 x 4 cells, two triangles each, give 32 faces. Edges are 4 x 5 horizontal plus 4 x 5 vertical
  // plus 16 diagonals, 56 in all. With 25 nodes, 25 - 56 + 32 = 1, as for a disc.
  EXPECT_EQ(faces.Corners.size(), 32u);
  EXPECT_TRUE(faces.AllTriangles);
  EXPECT_EQ(faces.EdgeCount, 4 * 5 * 2 + 16);
  EXPECT_TRUE(IsDisc(*mesh, faces));
  auto holes = MakeFlatMesh(WithHoles(20), Options(0));
  // A mesh with holes, and a closed sphere, must both be rejected as discs.
  EXPECT_FALSE(IsDisc(*holes, TzvMESHFaces::Of(*holes)));
  auto sphere = MakeFlatMesh(Sphere(1), Options(0));
  EXPECT_FALSE(IsDisc(*sphere, TzvMESHFaces::Of(*sphere)));
}
