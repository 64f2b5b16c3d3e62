// The builder: counters and progress, cancelling, groups, snapping, recombining face lists, and
// the indexed searches against the plain scans.

#include <gtest/gtest.h>

#include <random>

#include "FaceModelFixtures.h"

namespace {

// Records the bars and cancels at the first report of a chosen phase.
class RecordingProgresser : public TzvFACProgresser {
 public:
  enum Phase { kNever, kRidges, kNodes, kSorted, kSeparate };
  explicit RecordingProgresser(Phase cancelAt = kNever) : fCancelAt(cancelAt) {}

  void SetRidgesMax(int n) override { RidgesMax = n; }
  void SetRidgesPosition(int n) override { RidgesPos = n, Report(kRidges); }
  void SetNodesMax(int n) override { NodesMax = n; }
  void SetNodesPosition(int n) override { NodesPos = n, Report(kNodes); }
  void SetSortedNodesPosition(int n) override { SortedPos = n, Report(kSorted); }
  void SetSeparateMax(int n) override { SeparateMax = n; }
  void SetSeparatePosition(int n) override { SeparatePos = n, Report(kSeparate); }
  void Start() override { ++Starts; }
  void Finish() override { ++Finishes; }

  int RidgesMax = -1, RidgesPos = -1, NodesMax = -1, NodesPos = -1, SortedPos = -1;
  int SeparateMax = -1, SeparatePos = -1, Starts = 0, Finishes = 0;

 private:
  void Report(Phase p) {
    if (p == fCancelAt) Cancel();
  }
  Phase fCancelAt;
};

}  // namespace

TEST(FaceModelBuilder, CountsAndProgressOfABox) {
  RecordingProgresser progress;
  auto r = BuildFacets(BoxFacets(), {}, &progress);
  ASSERT_TRUE(r.Ok);
  TzvFACImporter& b = *r.Builder;
  EXPECT_EQ(b.EdgesCreated(), 36);
  EXPECT_EQ(b.EdgesConnected(), 36);
  EXPECT_EQ(b.EndsAttached(), 36);
  EXPECT_EQ(b.NodesSorted(), 8);
  EXPECT_EQ(b.OpenRidgeCount(), 0);
  EXPECT_EQ(progress.RidgesMax, 36);
  EXPECT_EQ(progress.RidgesPos, 36);
  EXPECT_EQ(progress.NodesMax, 36);
  EXPECT_EQ(progress.NodesPos, 36);
  EXPECT_EQ(progress.SortedPos, 8);
  EXPECT_EQ(progress.SeparateMax, 12 + 18 + 8);
  EXPECT_EQ(progress.SeparatePos, 12 + 18 + 8);
  EXPECT_EQ(progress.Starts, 1);
  EXPECT_EQ(progress.Finishes, 1);
}

TEST(FaceModelBuilder, OpenRidgesListsTheOpenRidgesInOpeningOrder) {
  auto r = BuildFacets({LowerTriangle(), UpperTriangle()});
  TzvFACImporter& b = *r.Builder;
  ASSERT_EQ(b.OpenRidgeCount(), 4);
  TzvFACModel& m = r.Model();
  EXPECT_EQ(b.OpenRidgeAt(0)->FirstEdge(), m.FaceAt(0)->EdgeAt(0));
  EXPECT_EQ(b.OpenRidgeAt(1)->FirstEdge(), m.FaceAt(0)->EdgeAt(2));
  EXPECT_EQ(b.OpenRidgeAt(2)->FirstEdge(), m.FaceAt(1)->EdgeAt(0));
  EXPECT_EQ(b.OpenRidgeAt(3)->FirstEdge(), m.FaceAt(1)->EdgeAt(1));
}

class FaceModelBuilderCancel : public ::testing::TestWithParam<RecordingProgresser::Phase> {};

TEST_P(FaceModelBuilderCancel, CancelInAnyPhaseFailsAndFinishesTheProgress) {
  RecordingProgresser progress(GetParam());
  auto r = BuildFacets(BoxFacets(), {}, &progress);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(progress.Finishes, 1);
  // Each phase stops at its next check: one more element at most.
  if (GetParam() == RecordingProgresser::kRidges) {
    EXPECT_LE(progress.RidgesPos, 3);
    EXPECT_EQ(progress.NodesPos, -1);
  }
  if (GetParam() == RecordingProgresser::kNodes) {
    EXPECT_LE(progress.NodesPos, 2);
    EXPECT_EQ(progress.SortedPos, -1);
  }
  if (GetParam() == RecordingProgresser::kSorted) {
    EXPECT_EQ(progress.SortedPos, 1);
  }
  if (GetParam() == RecordingProgresser::kSeparate) {
    // Splitting checks before each component: the box's one component is moved whole.
    EXPECT_EQ(progress.SeparatePos, 38);
  }
  r.Builder.reset();  // frees every model, also the half-built ones
}

INSTANTIATE_TEST_SUITE_P(Phases, FaceModelBuilderCancel,
                         ::testing::Values(RecordingProgresser::kRidges, RecordingProgresser::kNodes,
                                           RecordingProgresser::kSorted, RecordingProgresser::kSeparate));

TEST(FaceModelBuilder, CancelledBeforeTheBuildDoesNotStartIt) {
  RecordingProgresser progress;
  progress.Cancel();
  auto r = BuildFacets(BoxFacets(), {}, &progress);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(progress.Starts, 0);
}

TEST(FaceModelBuilder, InvalidFacetsAreDroppedAndAllInvalidGivesNoModel) {
  auto r = BuildFacets({Facet({P(0, 0), P(1, 0), P(2, 0)}), Facet({P(0, 0), P(1, 0)})});
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(r.Models(), 0);
}

TEST(FaceModelBuilder, LayersStaySeparateUnlessCombined) {
  const std::vector<TzvFACFaceData> facets = {LowerTriangle("A"), UpperTriangle("B"), LowerTriangle()};
  auto apart = BuildFacets(facets);
  ASSERT_TRUE(apart.Ok);
  // The unnamed triangle stays in the first model; "A" and "B" start models of their own.
  EXPECT_EQ(apart.Models(), 3);

  TzvFACImportOptions combine;
  combine.CombineModels = true;
  auto joined = BuildFacets({LowerTriangle("A"), UpperTriangle("B")}, combine);
  ASSERT_TRUE(joined.Ok);
  ASSERT_EQ(joined.Models(), 1);
  TzvFACModel& m = joined.Model();
  EXPECT_EQ(m.FaceCount(), 2);
  EXPECT_EQ(m.RidgeCount(), 5);
  ASSERT_NE(m.FaceAt(1)->Group(), nullptr);
  EXPECT_EQ(m.FaceAt(1)->Group()->Name(), "B");
  EXPECT_EQ(m.FaceAt(0)->Group()->Name(), "A");
  // The nodes of "A" were sorted before the ends of "B" joined them; those come after.
  TzvFACCheckOptions joinedFans;
  joinedFans.Sorted = false;
  EXPECT_EQ(Problems(m, joinedFans), "");
  TzvFACNode* n = m.FaceAt(0)->EdgeAt(1)->Ridge()->StartNode();
  ASSERT_EQ(n->RidgeEndCount(), 3);
  EXPECT_EQ(n->RidgeEnd(2)->Ridge()->FirstFace(), m.FaceAt(1));
}

TEST(FaceModelBuilder, SnappingJoinsRoundedNeighboursAndDropsCollapsedFacets) {
  TzvFACImportOptions snap;
  snap.UseTolerance = true;
  snap.Tolerance = 0.01;
  for (bool indexed : {true, false}) {
    snap.IndexedSearch = indexed;
    // The upper triangle's copy of the diagonal is off by rounding; the last triangle has two
    // corners within the tolerance of the same corner and collapses.
    auto r = BuildFacets({LowerTriangle(), Facet({P(1.004, 0), P(1, 1), P(0, 0.996)}),
                          Facet({P(0, 0), P(0.004, 0.003), P(-1, -1)})},
                         snap);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Models(), 1);
    TzvFACModel& m = r.Model();
    EXPECT_EQ(m.FaceCount(), 2);
    EXPECT_TRUE(SamePoint(m.FaceAt(1)->GetPosition(0), P(1, 0)));
    EXPECT_TRUE(SamePoint(m.FaceAt(1)->GetPosition(2), P(0, 1)));
    EXPECT_EQ(m.BorderAt(0)->RidgeEndCount(), 4);
    EXPECT_EQ(Problems(m), "");
  }
  auto unsnapped = BuildFacets({LowerTriangle(), Facet({P(1.004, 0), P(1, 1), P(0, 0.996)})});
  EXPECT_EQ(unsnapped.Models(), 2);
}

TEST(FaceModelBuilder, FaceListRecombinesWithoutFacesOfMoreThanFourCorners) {
  TzvFACModel source;
  AddFacets(source, {LowerTriangle("A"), UpperTriangle("B")});
  class Pentagon : public TzvFACPolygonSource {
   public:
    int PolygonCornerCount() const override { return 5; }
    TmvPoint PolygonCorner(int i) const override { return P(5 + std::cos(i * 1.2566), std::sin(i * 1.2566)); }
  };
  source.NewFaceFromPolygon(nullptr, Pentagon());
  std::vector<TzvFACFace*> faces = {source.FaceAt(0), source.FaceAt(1), source.FaceAt(2)};
  TzvFACImporter b(std::make_unique<TzvFACFacesListSourceImporter>(faces), nullptr);
  ASSERT_TRUE(b.Execute());
  ASSERT_EQ(b.ModelCount(), 1);
  EXPECT_EQ(b.ModelAt(0)->FaceCount(), 2);
  EXPECT_EQ(b.ModelAt(0)->GroupCount(), 0);  // face data from faces carry no group name
}

TEST(FaceModelBuilder, ReleasedModelsSurviveTheBuilder) {
  std::unique_ptr<TzvFACModel> taken;
  {
    auto r = BuildFacets(BoxFacets());
    ASSERT_EQ(r.Models(), 1);
    taken.reset(r.Builder->ModelAt(0));
    r.Builder->ReleaseModels();
  }
  EXPECT_EQ(taken->FaceCount(), 12);
  EXPECT_EQ(Problems(*taken), "");
}

// ---------------------------------------------------------------------------------------------
// Indexed searches against the plain scans

namespace {

// A grid surface with defects: faces in shuffled order, some flipped, some doubled (a third
// face on a side), some in other groups, vertices jittered below the tolerance and placed on
// the walls of the index's grid cells, plus a few loose triangles touching at corners.
std::vector<TzvFACFaceData> MessyFacets(unsigned seed, int n) {
  std::mt19937 rng(seed);
  // Jitter of each use of a vertex: copies stay within the tolerance of each other (and their
  // sides within it of SameLine) on sides of unit length.
  std::uniform_real_distribution<double> jitter(-2e-10, 2e-10);
  std::uniform_int_distribution<int> pct(0, 99);
  const double shift = 0.3183098861837907 / 1024;
  auto vertex = [&](int i, int j) {
    // Odd columns sit exactly on a cell wall of the partner-search grid, so copies of one
    // vertex fall on both sides of it.
    const double x = i % 2 ? i - shift : i * 1.1;
    return P(x + jitter(rng), j * 0.9 + jitter(rng), (i * j % 3) * 0.25 + jitter(rng));
  };
  std::vector<TzvFACFaceData> out;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      TmvPoint a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
      const std::string group = pct(rng) < 10 ? "G" + std::to_string(pct(rng) % 3) : "";
      if (pct(rng) < 8) std::swap(b, d);  // flipped quad
      if (pct(rng) < 30) {
        out.push_back(Facet({a, b, c, d}, group));
      } else {
        out.push_back(Facet({a, b, c}, group));
        out.push_back(Facet({a, c, d}, group));
      }
      if (pct(rng) < 5) out.push_back(Facet({a, b, c}));  // a third face on a side
    }
  for (int k = 0; k < n; ++k) out.push_back(Facet({P(-1, k), P(-0.5, k), P(-1, k + 1)}));
  std::shuffle(out.begin(), out.end(), rng);
  return out;
}

// Index of an element in its model, or -1.
int FaceNo(TzvFACFace* f) { return f ? f->Index() : -1; }

void ExpectSameModels(BuildResult& a, BuildResult& b) {
  ASSERT_EQ(a.Ok, b.Ok);
  ASSERT_EQ(a.Models(), b.Models());
  for (int i = 0; i < a.Models(); ++i) {
    SCOPED_TRACE("model " + std::to_string(i));
    TzvFACModel& x = a.Model(i);
    TzvFACModel& y = b.Model(i);
    ASSERT_EQ(x.FaceCount(), y.FaceCount());
    ASSERT_EQ(x.RidgeCount(), y.RidgeCount());
    ASSERT_EQ(x.NodeCount(), y.NodeCount());
    ASSERT_EQ(x.BorderCount(), y.BorderCount());
    ASSERT_EQ(x.GroupCount(), y.GroupCount());
    for (int f = 0; f < x.FaceCount(); ++f) {
      ASSERT_EQ(x.FaceAt(f)->PointCount(), y.FaceAt(f)->PointCount());
      for (int k = 0; k < x.FaceAt(f)->PointCount(); ++k)
        ASSERT_TRUE(SamePoint(x.FaceAt(f)->GetPosition(k), y.FaceAt(f)->GetPosition(k))) << "face " << f;
      ASSERT_EQ(x.FaceAt(f)->Group() != nullptr, y.FaceAt(f)->Group() != nullptr);
    }
    for (int r = 0; r < x.RidgeCount(); ++r) {
      TzvFACRidge* p = x.RidgeAt(r);
      TzvFACRidge* q = y.RidgeAt(r);
      ASSERT_EQ(FaceNo(p->FirstFace()), FaceNo(q->FirstFace())) << "ridge " << r;
      ASSERT_EQ(p->FirstEdge()->Index(), q->FirstEdge()->Index()) << "ridge " << r;
      ASSERT_EQ(FaceNo(p->SecondFace()), FaceNo(q->SecondFace())) << "ridge " << r;
      ASSERT_EQ(p->StartNode()->Index(), q->StartNode()->Index()) << "ridge " << r;
      ASSERT_EQ(p->EndNode()->Index(), q->EndNode()->Index()) << "ridge " << r;
    }
    for (int n = 0; n < x.NodeCount(); ++n) {
      ASSERT_EQ(x.NodeAt(n)->RidgeEndCount(), y.NodeAt(n)->RidgeEndCount());
      for (int e = 0; e < x.NodeAt(n)->RidgeEndCount(); ++e) {
        ASSERT_EQ(x.NodeAt(n)->RidgeEnd(e)->RidgeIndex(), y.NodeAt(n)->RidgeEnd(e)->RidgeIndex()) << "node " << n;
        ASSERT_EQ(x.NodeAt(n)->RidgeEnd(e)->Side(), y.NodeAt(n)->RidgeEnd(e)->Side()) << "node " << n;
      }
    }
    for (int k = 0; k < x.BorderCount(); ++k) {
      ASSERT_EQ(x.BorderAt(k)->RidgeEndCount(), y.BorderAt(k)->RidgeEndCount());
      for (int e = 0; e < x.BorderAt(k)->RidgeEndCount(); ++e)
        ASSERT_EQ(x.BorderAt(k)->RidgeEnd(e)->RidgeIndex(), y.BorderAt(k)->RidgeEnd(e)->RidgeIndex());
    }
  }
  ASSERT_EQ(a.Builder->OpenRidgeCount(), b.Builder->OpenRidgeCount());
}

// Builds the facets with the indexed searches and with the plain scans, compares the two and
// returns the indexed build.
BuildResult BuildIndexedAndCompare(const std::vector<TzvFACFaceData>& facets, TzvFACImportOptions options) {
  options.IndexedSearch = true;
  auto indexed = BuildFacets(facets, options);
  options.IndexedSearch = false;
  auto plain = BuildFacets(facets, options);
  ExpectSameModels(indexed, plain);
  return indexed;
}

}  // namespace

TEST(FaceModelBuilder, IndexedBuildEqualsThePlainScansElementByElement) {
  for (unsigned seed = 1; seed <= 6; ++seed)
    for (bool combine : {false, true})
      for (bool snap : {false, true}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + (combine ? " combined" : "") + (snap ? " snapped" : ""));
        const auto facets = MessyFacets(seed, 9);
        TzvFACImportOptions options;
        options.CombineModels = combine;
        options.UseTolerance = snap;
        options.Tolerance = 0.2;
        auto indexed = BuildIndexedAndCompare(facets, options);
        if (HasFatalFailure()) return;
        // Joined fans (combined groups) keep several nodes at one vertex, so neither their order
        // nor their borders' chains nor their fan walks are those of single fans.
        TzvFACCheckOptions loose;
        loose.Sorted = !combine;
        loose.Borders = !combine;
        loose.Connected = !combine;
        for (int i = 0; i < indexed.Models(); ++i) EXPECT_EQ(Problems(indexed.Model(i), loose), "");
      }
}

TEST(FaceModelBuilder, IndexedConnectWithoutBuilderEqualsThePlainScan) {
  const auto facets = MessyFacets(7, 8);
  TzvFACModel a, b;
  b.SetIndexedSearch(false);
  for (TzvFACModel* m : {&a, &b}) {
    for (const auto& f : facets)
      if (f.IsValid()) m->NewFace(nullptr, f);
    ASSERT_TRUE(m->Build());
  }
  ASSERT_EQ(a.RidgeCount(), b.RidgeCount());
  ASSERT_EQ(a.NodeCount(), b.NodeCount());
  ASSERT_EQ(a.BorderCount(), b.BorderCount());
  for (int r = 0; r < a.RidgeCount(); ++r) {
    EXPECT_EQ(a.RidgeAt(r)->FirstEdge()->FaceIndex(), b.RidgeAt(r)->FirstEdge()->FaceIndex());
    EXPECT_EQ(FaceNo(a.RidgeAt(r)->SecondFace()), FaceNo(b.RidgeAt(r)->SecondFace()));
    EXPECT_EQ(a.RidgeAt(r)->StartNode()->Index(), b.RidgeAt(r)->StartNode()->Index());
  }
}

// Apex fans of every size, open (a cone's mantle) and closed (mantle and base), in shuffled
// order: the builder walks each fan once instead of once per end, and falls back to the per-end
// walk for fans too large for it; either way nodes and their ends match the plain build.
TEST(FaceModelBuilder, FanWalksOfConesEqualThePlainBuild) {
  std::mt19937 rng(11);
  for (int sides : {3, 12, 31, 32, 33, 40})
    for (bool closed : {false, true}) {
      SCOPED_TRACE(std::to_string(sides) + (closed ? " sides, closed" : " sides, open"));
      std::vector<TzvFACFaceData> facets;
      auto rim = [&](int k) {
        const double a = 2 * kPi * (k % sides) / sides;
        return P(std::cos(a), std::sin(a), 0);
      };
      for (int k = 0; k < sides; ++k) {
        facets.push_back(Facet({P(0, 0, 1), rim(k), rim(k + 1)}));
        if (closed) facets.push_back(Facet({P(0, 0, -0.5), rim(k + 1), rim(k)}));
      }
      std::shuffle(facets.begin(), facets.end(), rng);
      auto indexed = BuildIndexedAndCompare(facets, {});
      if (HasFatalFailure()) return;
      ASSERT_EQ(indexed.Models(), 1);
      EXPECT_EQ(indexed.Model().NodeCount(), sides + (closed ? 2 : 1));
      EXPECT_EQ(Problems(indexed.Model()), "");
    }
}
