// Seeding by the central and patched patterns, and strain peaks with their band.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "FaceModelFixtures.h"
#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshConversion.h"
#include "flatten/ZelMeshFlattener.h"
#include "flatten/ZelMeshPatterns.h"
#include "flatten/ZelMeshStrainPeaks.h"
#include "views/ZelCADStream.h"

using fixtures::Grid;
using fixtures::NodeAt;

namespace {

// Members are destroyed in reverse order, so the flattener goes first. It holds raw pointers to
// mesh and pattern, and declaring it last keeps both alive for its whole life. The constructor
// body runs after every member exists, so &pattern already points at a constructed pattern.
struct Unfoldable {
  explicit Unfoldable(std::unique_ptr<TzvFACModel> m) : model(std::move(m)) {
    // Reads *model, which the initializer list has already filled; the conversion uses default
    // options.
    mesh = TzvMESHConversion::FlatMeshFromFaceModel(*model, TzvMESHOptionsData{});
    flattener = std::make_unique<TzvMESHOrderFlattener>(mesh.get(), nullptr, nullptr, &pattern);
  }
  // Finds the grid node at (x, y) in the face model, then looks up the flat node converted from
  // it.
  TzvMESH2DNode* At(int x, int y) { return mesh->FindNode(NodeAt(*model, x, y)); }
  std::unique_ptr<TzvFACModel> model;
  std::unique_ptr<TzvMESHFlatMesh> mesh;
  TzvMESHCentralPattern pattern;
  std::unique_ptr<TzvMESHOrderFlattener> flattener;
};

TEST(CentralPatternTest, UserNodesAreTheSeedsAndNoCandidateIsChosen) {
  Unfoldable u(Grid(4, 4));
  // With a SeedHandler set, SeedFlattener calls it instead of searching, and the checks below
  // expect no candidates at all.
  u.pattern.SeedHandler = [&u](TzvMESHFlattener& f) {
    f.AddSeed(u.At(0, 0));
    f.AddSeed(u.At(1, 0));
  };
  u.pattern.SeedFlattener(*u.flattener);
  ASSERT_EQ(u.flattener->SeedCount(), 2);
  EXPECT_EQ(u.flattener->Seed(0), u.At(0, 0));
  EXPECT_EQ(u.flattener->Seed(1), u.At(1, 0));
  // Zero for the sum means the handler path adds neither interior nor border candidates.
  EXPECT_EQ(u.flattener->InteriorCandidateCount() + u.flattener->BorderCandidateCount(), 0);
}

TEST(CentralPatternTest, WithoutUserNodesTheInteriorNodeNearestTheInteriorCentroid) {
  // 4 x 3 cells without the top right one: the interior nodes are (1,1) (2,1) (3,1) (1,2) (2,2),
  // their centroid (1.8, 1.4); the centroid of all nodes lies elsewhere.
  Unfoldable u(Grid(4, 3, {11}));
  // Worked check against the centroid (1.8, 1.4): squared distances are 0.2 for (2,1), 0.4 for
  // (2,2) and 0.8 for (1,1), so (2,1) wins. It becomes a single interior candidate rather than a
  // seed.
  u.pattern.SeedFlattener(*u.flattener);
  EXPECT_EQ(u.flattener->SeedCount(), 0);
  ASSERT_EQ(u.flattener->InteriorCandidateCount(), 1);
  EXPECT_EQ(u.flattener->InteriorCandidate(0), u.At(2, 1));
}

TEST(CentralPatternTest, AllNodesOnTheBorderSeedsTheNodeNearestTheCentroidOfAll) {
  // An L of three cells: every node is on the border; the centroid is (7/8, 7/8).
  Unfoldable u(Grid(2, 2, {3}));
  // From (7/8, 7/8), the inner corner (1,1) lies sqrt(2)/8 away and every other node lies farther.
  // With no interior node it comes back as the one border candidate.
  u.pattern.SeedFlattener(*u.flattener);
  ASSERT_EQ(u.flattener->BorderCandidateCount(), 1);
  EXPECT_EQ(u.flattener->BorderCandidate(0), u.At(1, 1));
}

// On a mesh with no nodes, all three entry points come up empty: no first match, no central node,
// and no candidates after seeding.
TEST(CentralPatternTest, SearchesOnAnEmptyMeshFindNothing) {
  TzvMESHFlatMesh empty;
  TzvMESHCentralPattern pattern;
  TzvMESHOrderFlattener flattener(&empty, nullptr, nullptr, &pattern);
  EXPECT_EQ(TzvMESHPattern::FirstMatching(flattener, nullptr), nullptr);
  EXPECT_EQ(TzvMESHCentralPattern::CentralNode(flattener, TzvMESHPattern::AnyNode), nullptr);
  pattern.SeedFlattener(flattener);
  EXPECT_FALSE(flattener.HasCandidates());
}

// Grid(3, 3) has 4 x 4 = 16 nodes, and Run must place all of them. Placement starts from the
// corner (3,3) because the handler added it first.
TEST(CentralPatternTest, OrderFlattenerStartsAtTheSeedsInTheirOrder) {
  Unfoldable u(Grid(3, 3));
  u.pattern.SeedHandler = [&u](TzvMESHFlattener& f) {
    f.AddSeed(u.At(3, 3));
    f.AddSeed(u.At(2, 3));
  };
  ASSERT_TRUE(u.flattener->Run());
  ASSERT_EQ(u.flattener->PlacedCount(), 16);
  EXPECT_EQ(u.flattener->PlacedNode(0), u.At(3, 3));
  EXPECT_EQ(u.flattener->PlacedNode(1), u.At(2, 3));
}

TEST(PatchedPatternTest, InteriorNodesOfTheFirstPatchBecomeCandidatesInPatchOrder) {
  Unfoldable u(Grid(4, 4));
  TzvMESHPatchedPattern patched;
  // A second flattener on the same mesh, seeded below by the patched pattern, so the candidates
  // come only from its patches.
  TzvMESHOrderFlattener flattener(u.mesh.get(), nullptr, nullptr, &u.pattern);
  patched.SeedFlattener(flattener);  // no patches: nothing
  EXPECT_FALSE(flattener.HasCandidates());

  // The patch is handed over as a unique_ptr; the returned pointer is used to fill it.
  auto* first = patched.AddPatch(std::make_unique<TzvMESHPatch>());
  first->AddUnique(u.At(3, 2));
  first->AddUnique(u.At(0, 0));  // border: left out
  first->AddUnique(u.At(1, 1));
  first->AddUnique(u.At(3, 2));  // duplicate: ignored
  auto* second = patched.AddPatch(std::make_unique<TzvMESHPatch>());
  second->AddUnique(u.At(2, 2));
  // Four adds give three nodes because the repeated (3,2) is dropped, while the border node (0,0)
  // still counts as a member.
  EXPECT_EQ(first->Count(), 3);
  patched.SeedFlattener(flattener);
  // Only the first patch's interior nodes become candidates, in the order they were added. The
  // second patch's (2,2) does not appear.
  ASSERT_EQ(flattener.InteriorCandidateCount(), 2);
  EXPECT_EQ(flattener.InteriorCandidate(0), u.At(3, 2));
  EXPECT_EQ(flattener.InteriorCandidate(1), u.At(1, 1));
  EXPECT_EQ(flattener.BorderCandidateCount(), 0);
}

// Peaks over strains set per node.
class FixedStrains : public TzvMESHStrainPeakManager {
 public:
  using TzvMESHStrainPeakManager::TzvMESHStrainPeakManager;
  // Nodes missing from the map read as 0.0, so only nodes set through Row or by direct assignment
  // carry strain.
  double StrainOf(const TzvMESH2DNode& node) const override {
    auto it = strains.find(&node);
    return it == strains.end() ? 0.0 : it->second;
  }
  std::map<const TzvMESH2DNode*, double> strains;
};

class StrainPeakTest : public ::testing::Test {
 protected:
  // u is declared before peaks, so it is built first; peaks needs u.flattener to exist already.
  StrainPeakTest() : u(Grid(5, 1)), peaks(u.flattener.get()) {}
  // Strains along the bottom row x = 0, 1, ...; every other node 0.
  void Row(std::vector<double> values) {
    // Fills only the bottom row; the top row keeps the default strain of zero.
    for (size_t x = 0; x < values.size(); ++x) peaks.strains[u.At(static_cast<int>(x), 0)] = values[x];
  }
  std::vector<TzvMESH2DNode*> Band() {
    // Returns empty when no peak was found, so tests can compare bands without dereferencing a
    // missing peak.
    return peaks.PeakCount() ? peaks.Peak(0)->Contour(0)->Nodes() : std::vector<TzvMESH2DNode*>{};
  }
  Unfoldable u;
  FixedStrains peaks;
};

// The peak is 0.50 at x = 1, and the lower bound is 0.9 * 0.50 = 0.45. So 0.46 joins the band,
// while 0.44 and 0.10 stay out.
TEST_F(StrainPeakTest, BandHoldsTheNodesWithinNinetyPercentOfThePeak) {
  Row({0.10, 0.50, 0.46, 0.44});
  peaks.FindPeaks();
  ASSERT_EQ(peaks.PeakCount(), 1);
  EXPECT_EQ(peaks.Peak(0)->ContourCount(), 1);
  const TzvMESHStrainContour* band = peaks.Peak(0)->Contour(0);
  EXPECT_DOUBLE_EQ(band->Upper(), 0.50);
  EXPECT_DOUBLE_EQ(band->Lower(), 0.45);
  EXPECT_EQ(Band(), (std::vector<TzvMESH2DNode*>{u.At(1, 0), u.At(2, 0)}));
  EXPECT_TRUE(peaks.InAnyPeak(u.At(2, 0)));
  EXPECT_FALSE(peaks.InAnyPeak(u.At(3, 0)));
}

TEST_F(StrainPeakTest, NodeOutsideTheBandCutsOffTheNodesBehindIt) {
  // The peak is at x = 0 with bound 0.45. Node x = 2 holds 0.48, but its only neighbours are x = 1
  // (0.10) and the zero top row, so the band never reaches it.
  Row({0.50, 0.10, 0.48});
  peaks.FindPeaks();
  EXPECT_EQ(Band(), (std::vector<TzvMESH2DNode*>{u.At(0, 0)}));
}

TEST_F(StrainPeakTest, BandGrowsAroundTheLadderBreadthFirst) {
  Row({0.50, 0.10, 0.48});
  // Top-row strains of 0.49, 0.47 and 0.46 all pass the 0.45 bound. They make a path from (0,0)
  // over the top row down to (2,0).
  peaks.strains[u.At(0, 1)] = 0.49;
  peaks.strains[u.At(1, 1)] = 0.47;
  peaks.strains[u.At(2, 1)] = 0.46;
  peaks.FindPeaks();
  EXPECT_EQ(Band().size(), 5u);
  EXPECT_EQ(Band().front(), u.At(0, 0));
  EXPECT_EQ(Band().back(), u.At(2, 0));  // reached last, through the top row
}

TEST_F(StrainPeakTest, NegativePeakHoldsOnlyItsNode) {
  // The magnitudes mirror a positive case, but the band keeps only the peak node and does not take
  // in the -0.48 node.
  Row({-0.10, -0.50, -0.48});
  peaks.FindPeaks();
  ASSERT_EQ(peaks.PeakCount(), 1);
  EXPECT_EQ(Band(), (std::vector<TzvMESH2DNode*>{u.At(1, 0)}));
}

TEST_F(StrainPeakTest, NoPeakWhenEveryStrainIsZeroAndTheFirstOfEqualPeaksWins) {
  peaks.FindPeaks();
  EXPECT_EQ(peaks.PeakCount(), 0);
  // The strains 0.3 and -0.3 tie in magnitude, and the node with the smaller mesh index is
  // expected to win.
  Row({0.0, 0.3, 0.0, -0.3});
  EXPECT_EQ(peaks.StrongestFreeNode(),
            u.mesh->Node(std::min(u.At(1, 0)->Index(), u.At(3, 0)->Index())));
  peaks.FindPeaks();
  peaks.FindPeaks();  // replaces, does not add
  EXPECT_EQ(peaks.PeakCount(), 1);
}

class CellCounter : public TzvCADStream {
 public:
  // Counts Polygon calls only; the other stream outputs are left to the base class.
  void Polygon(std::span<const TmvPoint>) override { ++polygons; }
  int polygons = 0;
};

TEST_F(StrainPeakTest, DrawsOneCellPerBandNode) {
  Row({0.10, 0.50, 0.46, 0.44});
  peaks.FindPeaks();
  CellCounter stream;
  peaks.Draw(stream);
  // The band from the first test holds (1,0) and (2,0), so one polygon is drawn for each.
  EXPECT_EQ(stream.polygons, 2);
}

}  // namespace
