// The flattener: identical choices to the plain-list algorithm, placement order,
// rework, congruent unfolding of planar meshes, perimeter scaling and strain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "FaceModelFixtures.h"
#include "FlatMeshFixtures.h"
#include "LiteralFlattener.h"
#include "flatten/MeshProgresser.h"
#include "flatten/ZelMeshConversion.h"
#include "flatten/ZelMeshFlattener.h"
#include "foundation/ZelStream.h"
#include "views/ZelCADStream.h"

using namespace flatfixtures;

namespace {

// Logs every placement (node index and how many nodes were placed before it) and
// every rework request with the rework node chosen after it.
template <class Base>
class Recording : public Base {
 public:
  using Base::Base;
  struct Request {
    int placing;  // placement count when asked
    int asker;
    int chosen;
  };
  void PlaceNode(TzvMESH2DNode* node) override {
    placements.emplace_back(node->Index(), this->PlacedCount());
    Base::PlaceNode(node);
  }
  void MarkRework(TzvMESH2DNode* node) override {
    Base::MarkRework(node);
    if (node) requests.push_back({this->PlacedCount(), node->Index(), this->ReworkNode->Index()});
  }
  void Rollback(TzvMESH2DNode* node) override {
    rollbacks.push_back(node->Index());
    Base::Rollback(node);
    stillPlacedAfterRollback.emplace_back();
    for (int i = 0; i < this->PlacedCount(); ++i) stillPlacedAfterRollback.back().insert(this->PlacedNode(i)->Index());
  }
  std::vector<std::pair<int, int>> placements;
  std::vector<Request> requests;
  std::vector<int> rollbacks;
  std::vector<std::set<int>> stillPlacedAfterRollback;
};

using Indexed = Recording<TzvMESHUnfoldFlattener>;
using Literal = Recording<LiteralFlattener<TzvMESHUnfoldFlattener>>;

struct RunResult {
  bool ok = false;
  std::vector<std::pair<int, int>> placements;
  std::vector<int> order;
  std::vector<TmvPoint> flat;
  double moment = 0.0;
  double shift = 0.0;
};

template <class Flattener>
RunResult Unfold(const Surface& surface, const TzvMESHOptionsData& options) {
  auto mesh = MakeFlatMesh(surface, options);
  Flattener flattener(mesh.get(), nullptr, nullptr, nullptr);
  RunResult r;
  r.ok = flattener.Run();
  r.placements = flattener.placements;
  for (int i = 0; i < flattener.PlacedCount(); ++i) r.order.push_back(flattener.PlacedNode(i)->Index());
  for (int i = 0; i < mesh->NodeCount(); ++i) r.flat.push_back(mesh->Node(i)->FlatPosition());
  r.moment = flattener.TotalMoment;
  r.shift = flattener.TotalShift;
  return r;
}

struct SurfaceCase {
  std::string name;
  Surface surface;
};

std::vector<SurfaceCase> SmallSurfaces() {
  return {{"flat grid", FlatSquare(6)}, {"dome", Dome(7)}, {"saddle", Saddle(6)}, {"holes", WithHoles(10)}};
}

double MaxEdgeError(const TzvMESHFlatMesh& mesh) {
  double worst = 0.0;
  for (int i = 0; i < mesh.NodeCount(); ++i)
    for (const auto& next : mesh.Node(i)->Nexts)
      if (next->Neighbour) worst = std::max(worst, std::fabs(next->FlatLength() / next->Chord() - 1.0));
  return worst;
}

}  // namespace

// The indexed queues make exactly the choices of the plain lists: same node at
// every placement (re-placements after rollbacks included), same final order,
// bit-identical flat positions and accumulated moment.
TEST(ZelMeshFlattener, IndexedQueuesChooseLikePlainLists) {
  for (const SurfaceCase& c : SmallSurfaces())
    for (int passes = 0; passes <= 2; ++passes)
      for (bool curvature : {false, true}) {
        SCOPED_TRACE(c.name + " passes " + std::to_string(passes) + (curvature ? " curvature" : ""));
        const TzvMESHOptionsData options = Options(passes, curvature, 1);
        const RunResult indexed = Unfold<Indexed>(c.surface, options);
        const RunResult literal = Unfold<Literal>(c.surface, options);
        ASSERT_TRUE(indexed.ok);
        ASSERT_TRUE(literal.ok);
        EXPECT_EQ(indexed.placements, literal.placements);
        EXPECT_EQ(indexed.order, literal.order);
        EXPECT_EQ(indexed.order.size(), c.surface.points.size());
        ASSERT_EQ(indexed.flat.size(), literal.flat.size());
        for (std::size_t i = 0; i < indexed.flat.size(); ++i) {
          EXPECT_EQ(indexed.flat[i].x, literal.flat[i].x) << "node " << i;
          EXPECT_EQ(indexed.flat[i].y, literal.flat[i].y) << "node " << i;
        }
        EXPECT_EQ(indexed.moment, literal.moment);
        EXPECT_EQ(indexed.shift, literal.shift);
        if (passes > 0) {
          EXPECT_GT(indexed.placements.size(), indexed.order.size()) << "no rework happened";
        }
      }
}

TEST(ZelMeshFlattener, OrderFlattenerMatchesPlainLists) {
  using IndexedOrder = Recording<TzvMESHOrderFlattener>;
  using LiteralOrder = Recording<LiteralFlattener<TzvMESHOrderFlattener>>;
  for (const SurfaceCase& c : SmallSurfaces()) {
    SCOPED_TRACE(c.name);
    const RunResult a = Unfold<IndexedOrder>(c.surface, Options(1));
    const RunResult b = Unfold<LiteralOrder>(c.surface, Options(1));
    EXPECT_EQ(a.order, b.order);
    EXPECT_EQ(a.order.size(), c.surface.points.size());
  }
}

// On a 3 x 3 grid only the middle node (4) is interior. Its fan, from its lowest
// neighbour on, is 0, 1, 5, 8, 7, 3; the border queue is first come first served,
// so the corners 2 and 6 come last, as nodes 1 and 7 offered them.
TEST(ZelMeshFlattener, OrderFlattenerPlacesInteriorFirstThenBorderInOfferOrder) {
  auto mesh = MakeFlatMesh(FlatSquare(2), Options(1));
  TzvMESHOrderFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(flattener.Run());
  std::vector<int> order;
  for (int i = 0; i < flattener.PlacedCount(); ++i) order.push_back(flattener.PlacedNode(i)->Index());
  EXPECT_EQ(order, (std::vector<int>{4, 0, 1, 5, 8, 7, 3, 2, 6}));
  // No geometry: nothing was placed in the flat.
  for (int i = 0; i < mesh->NodeCount(); ++i) EXPECT_FALSE(mesh->Node(i)->IsPlaced());

  auto big = MakeFlatMesh(FlatSquare(6), Options(1));
  TzvMESHOrderFlattener bigFlattener(big.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(bigFlattener.Run());
  int interior = 0;
  for (int i = 0; i < big->NodeCount(); ++i) interior += big->Node(i)->IsInterior() ? 1 : 0;
  ASSERT_EQ(interior, 25);
  for (int i = 0; i < bigFlattener.PlacedCount(); ++i)
    EXPECT_EQ(bigFlattener.PlacedNode(i)->IsInterior(), i < interior) << "placement " << i;
}

TEST(ZelMeshFlattener, SeedsArePlacedFirstInTheirOrder) {
  auto mesh = MakeFlatMesh(FlatSquare(4), Options(0));
  TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
  flattener.AddSeed(mesh->Node(7));
  flattener.AddSeed(mesh->Node(8));
  ASSERT_TRUE(flattener.Run());
  EXPECT_EQ(flattener.PlacedNode(0)->Index(), 7);
  EXPECT_EQ(flattener.PlacedNode(1)->Index(), 8);
  // The first seed sits at the identity: its flat position is the origin.
  const TmvPoint p = mesh->Node(7)->FlatPosition();
  EXPECT_NEAR(p.x, 0.0, 1e-12);
  EXPECT_NEAR(p.y, 0.0, 1e-12);
}

// A planar mesh in general position, curvature off, no scaling: the pattern is
// congruent to the mesh and no rotation moment arises.
TEST(ZelMeshFlattener, PlanarMeshUnfoldsCongruent) {
  for (int passes = 0; passes <= 2; ++passes) {
    SCOPED_TRACE("passes " + std::to_string(passes));
    auto mesh = MakeFlatMesh(TiltedPlane(6), Options(passes, false, 0));
    TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(flattener.Run());
    EXPECT_EQ(flattener.PlacedCount(), mesh->NodeCount());
    EXPECT_LT(MaxEdgeError(*mesh), 1e-9);
    EXPECT_NEAR(flattener.TotalMoment, 0.0, 1e-9);
    // Distances between nodes that are not neighbours agree too (no fold-over).
    const TzvMESH2DNode* a = mesh->Node(0);
    const TzvMESH2DNode* b = mesh->Node(mesh->NodeCount() - 1);
    EXPECT_NEAR(Distance(a->FlatPosition(), b->FlatPosition()), Distance(a->Position, b->Position), 1e-9);
  }
}

// Any node may be the single seed: the user may pick a corner, and a strip, whose
// nodes all lie on its border, gets a border node anyway. A planar mesh must come
// out congruent from each of them: every edge at its length and, since quads alone
// could shear, every pair of nodes at its 3D distance. With rework, a corner seed
// is completed by its two border neighbours and takes back everything after them;
// the interior nodes then waiting have no placed neighbour. The plain lists make
// the same choices there.
TEST(ZelMeshFlattener, PlanarMeshUnfoldsCongruentFromEverySeed) {
  const auto quads = [](int columns, int rows) {
    return [columns, rows](const TzvMESHOptionsData& options) {
      auto model = fixtures::Grid(columns, rows);
      return TzvMESHConversion::FlatMeshFromFaceModel(*model, options);
    };
  };
  const Surface tilted = TiltedPlane(3);
  struct Case {
    std::string name;
    std::function<std::unique_ptr<TzvMESHFlatMesh>(const TzvMESHOptionsData&)> make;
  };
  const std::vector<Case> cases = {
      {"quads 4 x 3", quads(4, 3)},
      {"strip 1 x 6", quads(1, 6)},
      {"tilted triangles", [&](const TzvMESHOptionsData& options) { return MakeFlatMesh(tilted, options); }}};
  for (const Case& c : cases)
    for (int passes = 0; passes <= 2; ++passes) {
      const int count = c.make(Options(passes, false, 0))->NodeCount();
      for (int seed = 0; seed < count; ++seed) {
        const TzvMESHOptionsData options = Options(passes, false, 0);
        auto mesh = c.make(options);
        auto plain = c.make(options);
        const TmvPoint at = mesh->Node(seed)->Position;
        SCOPED_TRACE(c.name + " passes " + std::to_string(passes) + " seed " + std::to_string(seed) + " at (" +
                     std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + ")");
        Indexed flattener(mesh.get(), nullptr, nullptr, nullptr);
        Literal literal(plain.get(), nullptr, nullptr, nullptr);
        flattener.AddSeed(mesh->Node(seed));
        literal.AddSeed(plain->Node(seed));
        ASSERT_TRUE(flattener.Run());
        ASSERT_TRUE(literal.Run());
        ASSERT_EQ(flattener.PlacedCount(), mesh->NodeCount());
        EXPECT_EQ(flattener.placements, literal.placements);
        EXPECT_LT(MaxEdgeError(*mesh), 1e-9);
        double worst = 0.0;
        for (int i = 0; i < mesh->NodeCount(); ++i)
          for (int j = i + 1; j < mesh->NodeCount(); ++j) {
            const TzvMESH2DNode* a = mesh->Node(i);
            const TzvMESH2DNode* b = mesh->Node(j);
            worst = std::max(worst, std::fabs(Distance(a->FlatPosition(), b->FlatPosition()) -
                                              Distance(a->Position, b->Position)));
          }
        EXPECT_LT(worst, 1e-9);
        EXPECT_NEAR(flattener.TotalMoment, 0.0, 1e-9);
      }
    }
}

// Surfaces of zero Gaussian curvature unroll without stretching: a half cylinder of
// radius 1 (grid coordinates are arc length around and distance along, so it
// unrolls to the planar grid) and a cone sector (which unrolls to an annulus sector). A sign or axis slip in
// the rotation step, the placement transform, the angle scale or the translation
// shows here as edges far off their 3D length; the residue is the chord/arc
// difference of the ideal lengths alone. A gently curved spherical cap (radius 10)
// must stay close to isometric as well.
TEST(ZelMeshFlattener, DevelopableSurfacesUnrollIsometrically) {
  const auto cylinder = Grid(
      12, 2.0,
      [](double x, double y) { return MakePoint(std::sin(x - 1.0), y, std::cos(x - 1.0)); },
      [](int, int) { return false; });
  const auto cone = Grid(
      12, 2.0,
      [](double x, double y) {
        // Apex at the origin, half-angle asin(0.6): a point at slant distance s and
        // arc length a around sits at azimuth a / (0.6 s).
        const double s = 2.0 + y;
        const double azimuth = (x - 1.0) / (0.6 * s);
        return MakePoint(0.6 * s * std::cos(azimuth), 0.6 * s * std::sin(azimuth), 0.8 * s);
      },
      [](int, int) { return false; });
  const auto cap = Grid(
      12, 2.0,
      [](double x, double y) {
        const double u = x - 1.0;
        const double v = y - 1.0;
        return MakePoint(u, v, std::sqrt(100.0 - u * u - v * v));
      },
      [](int, int) { return false; });
  struct Case {
    const char* name;
    const Surface& surface;
    double tolerance;
    bool rectangle;  // unrolls to the planar 2 x 2 grid
  };
  for (const Case& c : {Case{"cylinder", cylinder, 1e-3, true}, Case{"cone", cone, 1e-3, false},
                        Case{"cap", cap, 1e-2, false}})
    for (int passes = 0; passes <= 1; ++passes)
      for (bool curvature : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + " passes " + std::to_string(passes) + " curvature " +
                     std::to_string(curvature));
        auto mesh = MakeFlatMesh(c.surface, Options(passes, curvature, 0));
        TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
        ASSERT_TRUE(flattener.Run());
        EXPECT_EQ(flattener.PlacedCount(), mesh->NodeCount());
        EXPECT_LT(MaxEdgeError(*mesh), c.tolerance);
        if (!c.rectangle) continue;
        // Opposite corners of the unrolled 2 x 2 sheet lie its diagonal apart.
        const TzvMESH2DNode* a = mesh->Node(0);
        const TzvMESH2DNode* b = mesh->Node(mesh->NodeCount() - 1);
        EXPECT_NEAR(Distance(a->FlatPosition(), b->FlatPosition()), std::sqrt(8.0), 5e-3);
      }
}

// The local solve turns a node by angles; the matrix steps (RotateStep) are the
// rotation step as written. Both give the same turn and moment within rounding on
// every node of curved meshes, whatever the step count.
namespace {

// The node's local solve, then the translation and matrix rotation steps from the same start:
// both world matrices and moments (the flattener's total keeps the steps' moment).
struct TwoSolves {
  TmvTransform ByAngles, BySteps;
  double MomentByAngles = 0, MomentBySteps = 0;
};

TwoSolves SolveBothWays(TzvMESH2DNode& node, TzvMESHFlattener& flattener) {
  TwoSolves r;
  const double before = flattener.TotalMoment;
  node.SolveLocally(flattener);
  r.ByAngles = node.WorldMatrix();
  r.MomentByAngles = flattener.TotalMoment - before;
  flattener.TotalMoment = before;
  node.ResetCorrection();
  node.TranslateStep(flattener);
  for (int step = 0; step < std::max(1, flattener.NodeIterations()); ++step)
    if (!node.RotateStep(flattener)) break;
  r.BySteps = node.WorldMatrix();
  r.MomentBySteps = flattener.TotalMoment - before;
  return r;
}

}  // namespace

TEST(ZelMeshFlattener, LocalSolveTurnsLikeTheMatrixSteps) {
  for (const SurfaceCase& c : SmallSurfaces()) {
    SCOPED_TRACE(c.name);
    auto mesh = MakeFlatMesh(c.surface, Options(0, true, 0));
    TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(flattener.Run());
    // Shake every node so that each solve has something to turn.
    for (int i = 0; i < mesh->NodeCount(); ++i)
      mesh->Node(i)->ApplyMotion(Translation(0.02 * std::sin(1.7 * i), 0.02 * std::cos(2.3 * i), 0));
    int turned = 0;
    for (int i = 0; i < mesh->NodeCount(); ++i) {
      const TwoSolves r = SolveBothWays(*mesh->Node(i), flattener);
      for (int k = 0; k < 16; ++k) EXPECT_NEAR(r.ByAngles.m[k], r.BySteps.m[k], 1e-12) << "node " << i;
      EXPECT_NEAR(r.MomentByAngles, r.MomentBySteps, 1e-12) << "node " << i;
      if (std::fabs(r.MomentByAngles) > 1e-6) ++turned;
    }
    EXPECT_GT(turned, mesh->NodeCount() / 4);
  }
}

// Edges whose flat direction is within 0.001 rad of the ideal one do not turn a
// node. The local solve decides that mostly without arc tangents; at and around
// the bound it must decide as the matrix step does. The neighbours of the middle
// node of a flat sheet are turned about it by delta, so every edge differs by
// about delta.
TEST(ZelMeshFlattener, LocalSolveDeadZoneBoundDecidesLikeTheMatrixStep) {
  std::vector<double> deltas = {0.0005, 0.002, 0.5, 3.0, 0.001 - 2e-9, 0.001 + 2e-9, 0.001 - 5e-10, 0.001 + 5e-10};
  for (int k = -20; k <= 20; ++k) deltas.push_back(0.001 + k * 2e-14);
  int turned = 0;
  int still = 0;
  for (const double magnitude : deltas)
    for (const double delta : {magnitude, -magnitude}) {
      SCOPED_TRACE(delta);
      auto mesh = MakeFlatMesh(FlatSquare(2), Options(0, false, 0));
      TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
      ASSERT_TRUE(flattener.Run());
      TzvMESH2DNode* middle = mesh->Node(4);
      ASSERT_TRUE(middle->IsInterior());
      const TmvTransform turn = RotationAboutLine(middle->FlatPosition(), ZAxis(), delta);
      for (const auto& next : middle->Nexts) next->Neighbour->ApplyMotion(turn);
      const TwoSolves r = SolveBothWays(*middle, flattener);
      EXPECT_EQ(r.MomentByAngles == 0.0, r.MomentBySteps == 0.0);
      EXPECT_NEAR(r.MomentByAngles, r.MomentBySteps, 1e-12);
      for (int k = 0; k < 16; ++k) EXPECT_NEAR(r.ByAngles.m[k], r.BySteps.m[k], 1e-12);
      (r.MomentBySteps == 0.0 ? still : turned) += 1;
    }
  // Both sides of the bound were met.
  EXPECT_GT(turned, 4);
  EXPECT_GT(still, 4);
}

TEST(ZelMeshFlattener, SinglePassNeverPlacesANodeTwice) {
  for (const SurfaceCase& c : SmallSurfaces()) {
    SCOPED_TRACE(c.name);
    auto mesh = MakeFlatMesh(c.surface, Options(0, false, 1));
    Indexed flattener(mesh.get(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(flattener.Run());
    std::set<int> seen;
    for (const auto& [node, placedBefore] : flattener.placements) EXPECT_TRUE(seen.insert(node).second) << node;
    EXPECT_EQ(static_cast<int>(seen.size()), mesh->NodeCount());
    EXPECT_TRUE(flattener.rollbacks.empty());
  }
}

// With Extended passes every placed neighbour that accepts the new node's ideal
// asks for rework. The earliest placed asker is used; the later askers are
// among the nodes taken back.
TEST(ZelMeshFlattener, TwoReworkRequestsInOnePlacementUseTheEarliest) {
  auto mesh = MakeFlatMesh(Dome(5), Options(2, false, 0));
  Indexed flattener(mesh.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(flattener.Run());
  ASSERT_FALSE(flattener.rollbacks.empty());
  int checked = 0;
  std::size_t r = 0;
  std::size_t q = 0;
  // Group the requests by the placement they happened in; each group ends in one rollback.
  while (q < flattener.requests.size() && r < flattener.rollbacks.size()) {
    const int placing = flattener.requests[q].placing;
    std::vector<int> askers;
    int chosen = -1;
    for (; q < flattener.requests.size() && flattener.requests[q].placing == placing; ++q) {
      askers.push_back(flattener.requests[q].asker);
      chosen = flattener.requests[q].chosen;
    }
    EXPECT_EQ(flattener.rollbacks[r], chosen);
    std::set<int> distinct(askers.begin(), askers.end());
    if (distinct.size() >= 2) {
      ++checked;
      EXPECT_TRUE(distinct.count(chosen));
      for (int asker : distinct)
        if (asker != chosen) {
          EXPECT_FALSE(flattener.stillPlacedAfterRollback[r].count(asker)) << asker;
        }
      EXPECT_TRUE(flattener.stillPlacedAfterRollback[r].count(chosen));
    }
    ++r;
  }
  EXPECT_GT(checked, 0) << "no placement with two rework requests";
  EXPECT_EQ(flattener.PlacedCount(), mesh->NodeCount());
}

TEST(ZelMeshFlattener, ClosedSurfaceIsNotRescaled) {
  auto scaled = MakeFlatMesh(Sphere(2), Options(0, false, 1));
  auto plain = MakeFlatMesh(Sphere(2), Options(0, false, 0));
  EXPECT_EQ(scaled->BorderCount(), 0);
  TzvMESHUnfoldFlattener a(scaled.get(), nullptr, nullptr, nullptr);
  TzvMESHUnfoldFlattener b(plain.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(a.Run());
  ASSERT_TRUE(b.Run());
  EXPECT_EQ(scaled->PerimeterRatio(), 1.0);
  // Scaling by 1 still moves every node by a zero translation; only rounding may differ.
  for (int i = 0; i < scaled->NodeCount(); ++i) {
    EXPECT_NEAR(scaled->Node(i)->FlatPosition().x, plain->Node(i)->FlatPosition().x, 1e-12);
    EXPECT_NEAR(scaled->Node(i)->FlatPosition().y, plain->Node(i)->FlatPosition().y, 1e-12);
  }
}

TEST(ZelMeshFlattener, OpenSurfaceIsScaledToItsPerimeter) {
  auto mesh = MakeFlatMesh(Dome(6), Options(1, true, 1));
  TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(flattener.Run());
  EXPECT_NEAR(mesh->FlatPerimeter(), mesh->IdealPerimeter(), 1e-9);
}

// Stretching a congruent pattern by k makes every edge longer than its
// neighbours want: strain (k - 1) / k, positive; shrinking gives a negative strain.
TEST(ZelMeshFlattener, StrainSigns) {
  for (double k : {1.1, 0.9}) {
    auto mesh = MakeFlatMesh(FlatSquare(4), Options(0, false, 0));
    TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(flattener.Run());
    for (int i = 0; i < mesh->NodeCount(); ++i) EXPECT_NEAR(mesh->Node(i)->AverageStrain(), 0.0, 1e-9);
    mesh->ScaleFlat(Origin(), k);
    for (int i = 0; i < mesh->NodeCount(); ++i) {
      const TzvMESH2DNode* node = mesh->Node(i);
      EXPECT_NEAR(node->AverageStrain(), (k - 1) / k, 1e-9) << "node " << i;
      EXPECT_NEAR(node->PeakEdgeStrain(), (k - 1) / k, 1e-9) << "node " << i;
    }
  }
}

TEST(ZelMeshFlattener, RunWritesItsTranscriptLines) {
  auto mesh = MakeFlatMesh(Dome(4), Options(1));
  TzvDocument document;
  TzvDocumentStream report(document);
  report.SetIndentWidth(0);
  TzvMESHUnfoldFlattener flattener(mesh.get(), &report, nullptr, nullptr);
  ASSERT_TRUE(flattener.Run());
  ASSERT_EQ(document.Count(), 3);
  EXPECT_EQ(document.Line(0), "[FLATTENNING MESH]");
  EXPECT_EQ(document.Line(1), "Total Moment:" + TzvStream::FormatFloat(flattener.TotalMoment));
  EXPECT_NE(flattener.TotalMoment, 0.0);
  EXPECT_EQ(document.Line(2), "[COMPLETE]");

  document.Clear();
  mesh->ReportOptions(report);
  ASSERT_EQ(document.Count(), 1);
  EXPECT_EQ(document.Line(0), "Mesh Vertices:" + std::to_string(mesh->NodeCount()));
}

TEST(ZelMeshFlattener, EmptyMeshReportsAndFails) {
  TzvMESHFlatMesh mesh;
  TzvDocument document;
  TzvDocumentStream report(document);
  TzvMESHUnfoldFlattener flattener(&mesh, &report, nullptr, nullptr);
  EXPECT_FALSE(flattener.Run());
  ASSERT_EQ(document.Count(), 1);
  EXPECT_EQ(document.Line(0), "[FLATTENNING MESH]");
}

namespace {
// Cancels after a given number of phase-2 progress calls.
class CancellingProgresser : public TzvMESHProgresser {
 public:
  explicit CancellingProgresser(int after) : after_(after) {}
  void SetPhase2Position(int n) override {
    position_ = n;
    Tick();
  }
  int Phase2Position() override { return position_; }
  void Idle() override { Tick(); }
  void Begin(int) override { ++begins; }
  void End() override { ++ends; }
  int begins = 0;
  int ends = 0;

 private:
  void Tick() {
    if (--after_ == 0) Cancel();
  }
  int after_;
  int position_ = 0;
};
}  // namespace

TEST(ZelMeshFlattener, CancelStopsTheRun) {
  auto mesh = MakeFlatMesh(Dome(6), Options(1));
  CancellingProgresser progresser(20);
  TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, &progresser, nullptr);
  EXPECT_FALSE(flattener.Run());
  EXPECT_LT(flattener.PlacedCount(), mesh->NodeCount());
  EXPECT_EQ(progresser.begins, 1);
  EXPECT_EQ(progresser.ends, 1);
}

namespace {
// Keeps the lines and polylines it is given, with the colour set at the time.
class CollectingStream : public TzvCADStream {
 public:
  void SetColor(TzvColor c) override { colour = c; }
  void Line(const TmvPoint& p, const TmvPoint& q) override { lines.push_back({p, q, colour}); }
  void Polyline(std::span<const TmvPoint> points) override { polylines.emplace_back(points.begin(), points.end()); }
  struct Segment {
    TmvPoint p, q;
    TzvColor colour;
  };
  TzvColor colour = 0;
  std::vector<Segment> lines;
  std::vector<std::vector<TmvPoint>> polylines;
};
}  // namespace

TEST(ZelMeshFlattener, MeshDrawsEachEdgeOnceAndClosedBorders) {
  auto mesh = MakeFlatMesh(FlatSquare(3), Options(0, false, 0));
  TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(flattener.Run());
  mesh->Options.LocalDraw = 1;
  mesh->DrawSet = 0;
  mesh->SetDrawItem(1, true);  // lines
  mesh->SetDrawItem(0, true);  // border
  CollectingStream stream;
  mesh->Draw(stream);
  // 3 x 3 cells: 24 sides and 9 diagonals.
  ASSERT_EQ(stream.lines.size(), 33u);
  for (const auto& line : stream.lines) {
    EXPECT_EQ(line.colour, MakeColor(255, 0, 0));
    EXPECT_EQ(line.p.z, 0.0);
  }
  ASSERT_EQ(stream.polylines.size(), 1u);
  EXPECT_EQ(stream.polylines[0].size(), 13u);
  EXPECT_TRUE(SamePoint(stream.polylines[0].front(), stream.polylines[0].back()));
}

// Reflatten shrinks every node's ideals by its strain and places the mesh again.
TEST(ZelMeshFlattener, ReflattenPlacesEveryNodeAgain) {
  auto mesh = MakeFlatMesh(Dome(5), Options(0, false, 0));
  TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(flattener.Run());
  const double momentAfterRun = flattener.TotalMoment;
  const TzvMESH2DNode* first = flattener.PlacedNode(0);
  flattener.Reflatten();
  EXPECT_EQ(flattener.PlacedCount(), mesh->NodeCount());
  EXPECT_EQ(flattener.PlacedNode(0), first);
  EXPECT_NE(flattener.TotalMoment, momentAfterRun);
  for (int i = 0; i < mesh->NodeCount(); ++i) EXPECT_TRUE(std::isfinite(mesh->Node(i)->FlatPosition().x));
}

// A node's placement matrix is kept between local solves while its inputs stay
// the same. Whenever it is read after being marked dirty it must be exactly what
// a fresh computation gives: checked for every placed node after each placement,
// through rework and through a reflatten (which changes the local ideals the
// matrix is built from).
TEST(ZelMeshFlattener, KeptPlacementMatrixEqualsAFreshOne) {
  class Checking : public TzvMESHUnfoldFlattener {
   public:
    using TzvMESHUnfoldFlattener::TzvMESHUnfoldFlattener;
    void PlaceNode(TzvMESH2DNode* node) override {
      TzvMESHUnfoldFlattener::PlaceNode(node);
      for (int i = 0; i < PlacedCount(); ++i) {
        TzvMESH2DNode* placed = PlacedNode(i);
        if (!placed->Placement->Ideal) continue;
        placed->InvalidatePlacement();
        if (!SameTransformExact(placed->PlacementMatrix(), placed->Placement->Compute())) ++mismatches;
        ++checked;
      }
    }
    int checked = 0;
    int mismatches = 0;
  };
  for (int passes = 0; passes <= 2; ++passes) {
    SCOPED_TRACE(passes);
    auto mesh = MakeFlatMesh(Dome(7), Options(passes, true, 0));
    Checking flattener(mesh.get(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(flattener.Run());
    flattener.Reflatten();
    EXPECT_GT(flattener.checked, mesh->NodeCount() * mesh->NodeCount() / 2);
    EXPECT_EQ(flattener.mismatches, 0);
  }
}
