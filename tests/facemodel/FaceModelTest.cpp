// The face model: connectivity of small surfaces, cutting, deleting, snapping, face data.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "FaceModelFixtures.h"

namespace {

// Counts the nodes whose position matches p under SamePoint, so it tells how many separate fans
// share one point; at a corner touched by two faces and nothing else this gives 2, not 1.
int CountNodesAt(TzvFACModel& m, const TmvPoint& p) {
  int n = 0;
  for (int i = 0; i < m.NodeCount(); ++i)
    if (SamePoint(m.NodeAt(i)->GetPosition(), p)) ++n;
  return n;
}

// Adds IsOpen() as 0 or 1 for each ridge, so a ridge shared by two faces adds nothing and a ridge
// with one face adds one.
int CountOpenRidges(TzvFACModel& m) {
  int n = 0;
  for (int i = 0; i < m.RidgeCount(); ++i) n += m.RidgeAt(i)->IsOpen();
  return n;
}

}  // namespace

// Each of the 12 triangles has 3 sides and each side is shared by two faces, so 36 / 2 = 18
// ridges, all closed; 8 - 18 + 12 = 2 fits a closed surface with no border.
TEST(FaceModel, ClosedBoxHasEighteenClosedRidgesEightFullFansNoBorder) {
  auto r = BuildFacets(BoxFacets());
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Models(), 1);
  TzvFACModel& m = r.Model();
  EXPECT_EQ(m.FaceCount(), 12);
  EXPECT_EQ(m.RidgeCount(), 18);
  EXPECT_EQ(CountOpenRidges(m), 0);
  EXPECT_EQ(m.NodeCount(), 8);
  EXPECT_EQ(m.BorderCount(), 0);
  for (int i = 0; i < m.NodeCount(); ++i) {
    TzvFACNode* n = m.NodeAt(i);
    EXPECT_FALSE(n->IsBorder());
    // A full circle: each end's forward face is the next end's backward face, round the end too.
    for (int k = 0; k < n->RidgeEndCount(); ++k)
      EXPECT_EQ(n->RidgeEnd(k)->ForwardFace(), n->RidgeEnd(k + 1)->BackwardFace());
  }
  EXPECT_EQ(Problems(m), "");
}

// A lone triangle: its 3 ridges each have one face, so all are open, each corner node gets one
// ridge end leaving it and one arriving, and the single border lists the ends in corner order.
TEST(FaceModel, SingleTriangleHasOneBorderInVertexOrder) {
  auto r = BuildFacets({Facet({P(0, 0), P(2, 0), P(0, 3)})});
  ASSERT_TRUE(r.Ok);
  TzvFACModel& m = r.Model();
  EXPECT_EQ(m.RidgeCount(), 3);
  EXPECT_EQ(CountOpenRidges(m), 3);
  ASSERT_EQ(m.NodeCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.NodeAt(i)->RidgeEndCount(), 2);
  ASSERT_EQ(m.BorderCount(), 1);
  TzvFACBorder* b = m.BorderAt(0);
  ASSERT_EQ(b->RidgeEndCount(), 3);
  EXPECT_TRUE(SamePoint(b->RidgeEnd(0)->GetPosition(), P(0, 0)));
  EXPECT_TRUE(SamePoint(b->RidgeEnd(1)->GetPosition(), P(2, 0)));
  EXPECT_TRUE(SamePoint(b->RidgeEnd(2)->GetPosition(), P(0, 3)));
  // An open fan starts with the ridge leaving the vertex and ends with the one arriving.
  TzvFACNode* n0 = m.NodeAt(0);
  EXPECT_TRUE(n0->RidgeEnd(0)->IsBorderStart());
  // The arriving end closes the open fan, so no face follows it and its forward edge is null.
  EXPECT_EQ(n0->RidgeEnd(1)->ForwardEdge(), nullptr);
  EXPECT_EQ(Problems(m), "");
}

// The lower triangle runs its diagonal (1,0)->(0,1) and the upper one runs it (0,1)->(1,0), so the
// two sides join: 6 edges make 5 ridges, the 4 outer ones open, and one border of 4 ends goes
// round the square.
TEST(FaceModel, OppositeNeighboursShareOneClosedRidge) {
  auto r = BuildFacets({LowerTriangle(), UpperTriangle()});
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Models(), 1);
  TzvFACModel& m = r.Model();
  EXPECT_EQ(m.RidgeCount(), 5);
  EXPECT_EQ(CountOpenRidges(m), 4);
  EXPECT_EQ(m.NodeCount(), 4);
  ASSERT_EQ(m.BorderCount(), 1);
  EXPECT_EQ(m.BorderAt(0)->RidgeEndCount(), 4);
  EXPECT_EQ(Problems(m), "");
}

TEST(FaceModel, SameDirectionNeighboursStaySeparate) {
  // The second triangle runs along the shared side the same way as the first.
  auto r = BuildFacets({LowerTriangle(), Facet({P(0, 1), P(1, 1), P(1, 0)})});
  ASSERT_TRUE(r.Ok);
  // Because both triangles run the shared side the same way, the builder does not join them and
  // gives two one-face models.
  ASSERT_EQ(r.Models(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r.Model(i).FaceCount(), 1);
    EXPECT_EQ(CountOpenRidges(r.Model(i)), 3);
    EXPECT_EQ(Problems(r.Model(i)), "");
  }
}

// Faces that meet only at (1,0) share no ridge, so each keeps its own fan there: 3 + 3 = 6 nodes,
// 2 of them at (1,0), and the builder gives two models.
TEST(FaceModel, TrianglesTouchingAtACornerGetTwoNodesThere) {
  const std::vector<TzvFACFaceData> facets = {LowerTriangle(), Facet({P(1, 0), P(2, 0), P(2, 1)})};
  TzvFACModel joined;
  AddFacets(joined, facets);
  ASSERT_TRUE(joined.Connect(nullptr));
  EXPECT_EQ(joined.NodeCount(), 6);
  EXPECT_EQ(CountNodesAt(joined, P(1, 0)), 2);

  auto r = BuildFacets(facets);
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Models(), 2);
}

TEST(FaceModel, ThirdFaceOnAClosedSideOpensItsOwnRidge) {
  TzvFACModel m;
  AddFacets(m, {LowerTriangle(), UpperTriangle(), Facet({P(0, 1), P(1, 0), P(1, 0, 1)})});
  ASSERT_TRUE(m.Connect(nullptr));
  // The diagonal holds the closed ridge of the first two faces and an open one of the third.
  int closedOnDiagonal = 0, openOnDiagonal = 0;
  const TmvLine diagonal = LineFromPoints(P(0, 1), P(1, 0));
  for (int i = 0; i < m.RidgeCount(); ++i) {
    TzvFACRidge* r = m.RidgeAt(i);
    TmvLine l;
    ASSERT_TRUE(r->GetLine(l));
    // A ridge's line may run either way along the diagonal, so both directions are matched before
    // counting it as open or closed.
    if (SameLine(l, diagonal) || SameLine(l, ReverseLine(diagonal))) (r->IsOpen() ? openOnDiagonal : closedOnDiagonal)++;
  }
  EXPECT_EQ(closedOnDiagonal, 1);
  EXPECT_EQ(openOnDiagonal, 1);
  // The third face's edge 0, (0,1)->(1,0), is the first edge of its ridge, so it opened a ridge of
  // its own and did not join the closed one.
  EXPECT_EQ(m.FaceAt(2)->EdgeAt(0)->Ridge()->FirstEdge(), m.FaceAt(2)->EdgeAt(0));
}

TEST(FaceModel, RidgesInEdgeOrderNodesInEndOrder) {
  TzvFACModel m;
  AddFacets(m, {LowerTriangle(), UpperTriangle()});
  // The lower face's edges are (0,0)->(1,0), (1,0)->(0,1) and (0,1)->(0,0); the upper face's are
  // (1,0)->(1,1), (1,1)->(0,1) and (0,1)->(1,0), so its edge 2 closes ridge 1 and its edges 0 and
  // 1 open ridges 3 and 4.
  ASSERT_TRUE(m.Build());
  // Face 0 opens ridges 0..2 with its edges; face 1 closes the diagonal and opens two more.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(m.RidgeAt(k)->FirstEdge(), m.FaceAt(0)->EdgeAt(k));
  EXPECT_EQ(m.FaceAt(0)->EdgeAt(1)->Ridge()->SecondEdge(), m.FaceAt(1)->EdgeAt(2));
  EXPECT_EQ(m.RidgeAt(3)->FirstEdge(), m.FaceAt(1)->EdgeAt(0));
  EXPECT_EQ(m.RidgeAt(4)->FirstEdge(), m.FaceAt(1)->EdgeAt(1));
  // Ridge 0 creates the nodes at its start and end, ridge 1 the one at its end.
  EXPECT_TRUE(SamePoint(m.NodeAt(0)->GetPosition(), P(0, 0)));
  EXPECT_TRUE(SamePoint(m.NodeAt(1)->GetPosition(), P(1, 0)));
  EXPECT_TRUE(SamePoint(m.NodeAt(2)->GetPosition(), P(0, 1)));
  EXPECT_TRUE(SamePoint(m.NodeAt(3)->GetPosition(), P(1, 1)));
}

// ---------------------------------------------------------------------------------------------
// Face data

struct FaceDataCase {
  // Used as the suffix of the test name, so it may hold only letters, digits and underscores.
  const char* Name;
  std::vector<TmvPoint> Corners;
  bool Valid;
};

class FaceDataValidity : public ::testing::TestWithParam<FaceDataCase> {};

TEST_P(FaceDataValidity, IsValid) {
  TzvFACFaceData d;
  // Corners are written straight into the array and not through AddPoint, so repeated corners
  // reach IsValid.
  for (const TmvPoint& p : GetParam().Corners) d.Corners[d.CornerCount++] = p;
  EXPECT_EQ(d.IsValid(), GetParam().Valid);
}

// The crossing quad is expected valid because validity looks only at repeated and collinear
// corners, never at sides that cross; nearly_repeated expects a corner a tiny distance from
// another to count as a repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaceDataValidity,
    ::testing::Values(FaceDataCase{"triangle", {P(0, 0), P(1, 0), P(0, 1)}, true},
                      FaceDataCase{"quad", {P(0, 0), P(1, 0), P(1, 1), P(0, 1)}, true},
                      FaceDataCase{"two_corners", {P(0, 0), P(1, 0)}, false},
                      FaceDataCase{"repeated_corner", {P(0, 0), P(1, 0), P(0, 0)}, false},
                      FaceDataCase{"nearly_repeated", {P(0, 0), P(1, 0), P(1 + 5e-10, 3e-10)}, false},
                      FaceDataCase{"collinear", {P(0, 0), P(1, 0), P(2, 0)}, false},
                      // Corner 0 lies on the line through corners 2 and 3: found across the wrap.
                      FaceDataCase{"collinear_across_wrap", {P(0, 2), P(1, 1), P(0, 0), P(0, 1)}, false},
                      FaceDataCase{"collinear_at_first", {P(0, 0), P(1, 0), P(0, 1), P(-1, 0)}, false},
                      FaceDataCase{"crossing_quad_not_checked", {P(0, 0), P(2, 2), P(1, 2), P(2, 0)}, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Triangles whose third corner lies at distances around the tolerance and far beyond it from
// the line of the first two, at coordinate sizes from micrometres to a thousand kilometres and
// with short and long sides: validity equals the test by the foot of the perpendicular.
TEST(FaceData, ValidityEqualsTheFootOfPerpendicularTest) {
  // A fixed seed makes each run draw the same 5 x 5 x 10 x 8 = 2000 triangles, and the message
  // prints the failing case.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> unit(-1, 1);
  int invalid = 0, valid = 0;
  for (double size : {1e-3, 1.0, 1e3, 1e6, 1e9})
    for (double side : {1e-8, 1e-6, 1e-3, 1.0, 1e3})
      for (double off : {0.0, 3e-10, 9e-10, 1.1e-9, 3e-9, 1e-7, 9e-7, 1.1e-6, 1e-3, 1.0})
        for (int k = 0; k < 8; ++k) {
          const TmvPoint a = P(size * unit(rng), size * unit(rng), size * unit(rng));
          // u is a unit direction and n is a unit vector across it; b lies at distance side along
          // u from a.
          const TmvVector u = Normalize(MakeVector(unit(rng), unit(rng), unit(rng)));
          const TmvVector n = Normalize(Cross(u, MakeVector(unit(rng), unit(rng), unit(rng))));
          const TmvPoint b = Offset(a, Scale(u, side));
          // c lies along u from a at between -side and 3 * side, then off along n, so its distance
          // from the line through a and b is off.
          const TmvPoint c = Offset(Offset(a, Scale(u, side * (1 + 2 * unit(rng)))), Scale(n, off));
          TzvFACFaceData d;
          for (const TmvPoint& p : {a, b, c}) d.Corners[d.CornerCount++] = p;
          // The expected answer first needs three distinct corners; then, for each corner, the
          // next corner must not lie on the line through the previous two, with GetCorner wrapping
          // i - 1 = -1 to corner 2.
          bool expected = !SamePoint(a, b) && !SamePoint(b, c) && !SamePoint(a, c);
          for (int i = 0; expected && i < 3; ++i)
            expected = !PointOnInfiniteLine(LineFromPoints(d.GetCorner(i - 1), d.GetCorner(i)), d.GetCorner(i + 1));
          ASSERT_EQ(d.IsValid(), expected) << size << " " << side << " " << off << " " << k;
          ++(expected ? valid : invalid);
        }
  // Both outcomes must occur often enough that each branch of IsValid is really exercised.
  EXPECT_GT(valid, 100);
  EXPECT_GT(invalid, 100);
}

// AddPoint returns the new corner's index, or -1 when the point repeats the last corner or all
// four slots are full.
TEST(FaceData, AddPointDropsRepeatsAndExtraCorners) {
  TzvFACFaceData d;
  EXPECT_EQ(d.AddPoint(P(0, 0)), 0);
  EXPECT_EQ(d.AddPoint(P(1, 0)), 1);
  EXPECT_EQ(d.AddPoint(P(1, 1)), 2);
  EXPECT_EQ(d.AddPoint(P(1, 1)), -1);  // a quad whose fourth corner repeats the third
  EXPECT_EQ(d.CornerCount, 3);
  EXPECT_TRUE(d.IsValid());
  // AddOrFindPoint returns the index of an existing equal corner, here 1, and adds nothing.
  EXPECT_EQ(d.AddOrFindPoint(P(1, 0)), 1);
  EXPECT_EQ(d.AddPoint(P(0, 1)), 3);
  EXPECT_EQ(d.AddPoint(P(5, 5)), -1);  // no fifth slot
  EXPECT_EQ(d.CornerCount, 4);
  // Corner indices wrap modulo the corner count: with 4 corners, 5 gives corner 1, (1,0), and -1
  // gives corner 3, (0,1).
  EXPECT_TRUE(SamePoint(d.GetCorner(5), P(1, 0)));
  EXPECT_TRUE(SamePoint(d.GetCorner(-1), P(0, 1)));
}

namespace {
// Five corners on the unit circle, 72 degrees apart and counter-clockwise, starting at (1,0).
class Pentagon : public TzvFACPolygonSource {
 public:
  int PolygonCornerCount() const override { return 5; }
  TmvPoint PolygonCorner(int i) const override {
    const double a = 2 * kPi * i / 5;
    return P(std::cos(a), std::sin(a));
  }
};
}  // namespace

// The face keeps all five points, but face data holds at most four corners, so GetFaceData fills
// the first four, clears the name and returns false.
TEST(FaceData, GetFaceDataOfAPentagonGivesFourCornersAndFalse) {
  TzvFACModel m;
  TzvFACFace* f = m.NewFaceFromPolygon(nullptr, Pentagon());
  ASSERT_EQ(f->PointCount(), 5);
  TzvFACFaceData d;
  d.Name = "old";
  EXPECT_FALSE(f->GetFaceData(d));
  EXPECT_EQ(d.CornerCount, 4);
  EXPECT_TRUE(d.Name.empty());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(SamePoint(d.Corners[i], Pentagon().PolygonCorner(i)));
}

// ---------------------------------------------------------------------------------------------
// Normals

TEST(FaceModel, NormalFollowsCornerOrderAlsoAtAReflexFirstCorner) {
  TzvFACModel m;
  TzvFACFace* tri = m.NewFace(nullptr, Facet({P(0, 0), P(2, 0), P(0, 2)}));
  const TmvVector n = tri->GetNormal();
  EXPECT_GT(n.z, 0);
  EXPECT_NEAR(n.x, 0, 1e-12);
  // The normal points toward +z, so a direction along -z counts as pointing away and +z does not.
  EXPECT_TRUE(tri->PointsAway(MakeVector(0, 0, -1)));
  EXPECT_FALSE(tri->PointsAway(MakeVector(0, 0, 1)));
  // A dart wound counter-clockwise whose corner 0 is the reflex one.
  TzvFACFace* dart = m.NewFace(nullptr, Facet({P(0, 1), P(-2, 3), P(0, -2), P(2, 3)}));
  // At corner 0 the side from (2,3) is (-2,-2) and the next side is (-2,2); their cross product is
  // -8 along z, yet the normal must still come out +z, the winding of the whole dart.
  EXPECT_GT(dart->GetNormal().z, 0);
}

// ---------------------------------------------------------------------------------------------
// Snapping

TEST(FaceModel, SnapPointMovesOnlyCloserThanTheTolerance) {
  TzvFACModel m;
  AddFacets(m, {Facet({P(0, 0), P(10, 0), P(0, 10)}), Facet({P(0.3, 0), P(10, 10), P(0, 10)})});
  // (0.4,0) is 0.1 from (0.3,0) but snaps to (0,0), which is 0.4 away: the first corner within the
  // tolerance in face order wins, not the nearest.
  EXPECT_TRUE(SamePoint(m.SnapPoint(P(0.4, 0), 0.5), P(0, 0)));  // first corner in face order
  EXPECT_TRUE(SamePoint(m.SnapPoint(P(0.5, 0), 0.5), P(0.3, 0)));
  // Only corners strictly closer than the tolerance move a point, so a distance of exactly 0.5
  // leaves it where it is.
  EXPECT_TRUE(SamePoint(m.SnapPoint(P(-0.5, 0), 0.5), P(-0.5, 0)));  // exactly 0.5 away stays
  TzvFACFaceData d = Facet({P(9.6, 0.1), P(0.2, 9.9), P(-0.1, -0.1)});
  // Each corner snaps on its own: (9.6,0.1) is about 0.41 from (10,0), (0.2,9.9) about 0.22 from
  // (0,10) and (-0.1,-0.1) about 0.14 from (0,0).
  m.SnapFaceData(d, 0.5);
  EXPECT_TRUE(SamePoint(d.Corners[0], P(10, 0)));
  EXPECT_TRUE(SamePoint(d.Corners[1], P(0, 10)));
  EXPECT_TRUE(SamePoint(d.Corners[2], P(0, 0)));
}

// ---------------------------------------------------------------------------------------------
// Cutting

TEST(FaceModel, CuttingAClosedSurfaceOpensOneBorderOfTwoEnds) {
  auto r = BuildFacets(BoxFacets());
  TzvFACModel& m = r.Model();
  TzvFACRidge* ridge = m.RidgeAt(0);
  TzvFACNode* s = ridge->StartNode();
  TzvFACNode* e = ridge->EndNode();
  // Separating a closed ridge adds a second ridge, index 18, running the other way between the
  // same two nodes, so the ridge count grows to 19 while the node count stays 8.
  ASSERT_TRUE(ridge->Separate());
  EXPECT_EQ(m.RidgeCount(), 19);
  EXPECT_EQ(m.NodeCount(), 8);
  EXPECT_TRUE(ridge->IsOpen());
  TzvFACRidge* cut = m.RidgeAt(18);
  EXPECT_EQ(cut->StartNode(), e);
  EXPECT_EQ(cut->EndNode(), s);
  EXPECT_TRUE(s->IsBorder());
  EXPECT_TRUE(e->IsBorder());
  // The two open ridges between the same two nodes form a border of just two ends.
  m.BuildBorders(nullptr);
  ASSERT_EQ(m.BorderCount(), 1);
  EXPECT_EQ(m.BorderAt(0)->RidgeEndCount(), 2);
  EXPECT_EQ(Problems(m), "");
  // An open ridge cannot be cut.
  TzvFACRidgeSeparateProcessor again(&m, ridge);
  // The ridge now has one face, so a second cut is refused and the model is left unchanged.
  EXPECT_FALSE(again.Execute());
  EXPECT_EQ(m.RidgeCount(), 19);
}

TEST(FaceModel, CuttingBetweenTwoBorderNodesSplitsBoth) {
  auto r = BuildFacets({LowerTriangle(), UpperTriangle()});
  TzvFACModel& m = r.Model();
  TzvFACRidge* diagonal = m.FaceAt(0)->EdgeAt(1)->Ridge();
  ASSERT_FALSE(diagonal->IsOpen());
  // Both ends of the diagonal sit on the border, so the cut splits each of them: 4 + 2 = 6 nodes,
  // 5 + 1 = 6 ridges and two triangle borders of 3 ends each.
  ASSERT_TRUE(diagonal->Separate());
  EXPECT_EQ(m.NodeCount(), 6);
  EXPECT_EQ(m.RidgeCount(), 6);
  m.BuildBorders(nullptr);
  ASSERT_EQ(m.BorderCount(), 2);
  EXPECT_EQ(m.BorderAt(0)->RidgeEndCount(), 3);
  EXPECT_EQ(m.BorderAt(1)->RidgeEndCount(), 3);
  TzvFACCheckOptions two;
  two.Connected = false;  // two components now, separated by the caller when wanted
  EXPECT_EQ(Problems(m, two), "");
  TzvFACMultiModel mm;
  TzvFACModel* whole = mm.NewModel();
  std::vector<TzvFACFace*> faces = {m.FaceAt(0), m.FaceAt(1)};
  // TakeFace moves each face into the new model, and SplitComponents then finds the two pieces
  // that the cut left unconnected.
  for (TzvFACFace* f : faces) whole->TakeFace(nullptr, f);
  mm.RemoveEmptyModels();
  ASSERT_TRUE(mm.SplitComponents(nullptr));
  EXPECT_EQ(mm.ModelCount(), 2);
}

// ---------------------------------------------------------------------------------------------
// Deleting faces

TEST(FaceModel, DeletingTheFirstEdgesFaceKeepsTheRidgeWithSwappedEnds) {
  auto r = BuildFacets({LowerTriangle(), UpperTriangle()});
  TzvFACModel& m = r.Model();
  TzvFACFace* lower = m.FaceAt(0);
  TzvFACFace* upper = m.FaceAt(1);
  TzvFACRidge* diagonal = lower->EdgeAt(1)->Ridge();
  TzvFACNode* atStart = diagonal->StartNode();  // (1,0)
  TzvFACNode* atEnd = diagonal->EndNode();      // (0,1)
  // The diagonal's first edge belonged to the lower face; the upper face's edge 2, (0,1)->(1,0),
  // takes its place, so the start and end nodes swap to follow that edge.
  m.DeleteFaces({lower});
  EXPECT_EQ(m.FaceCount(), 1);
  EXPECT_EQ(m.RidgeCount(), 3);
  EXPECT_EQ(m.NodeCount(), 3);
  EXPECT_EQ(diagonal->FirstEdge(), upper->EdgeAt(2));
  EXPECT_EQ(diagonal->SecondEdge(), nullptr);
  EXPECT_EQ(diagonal->StartNode(), atEnd);
  EXPECT_EQ(diagonal->EndNode(), atStart);
  EXPECT_EQ(diagonal->StartEnd()->Side(), 0);
  EXPECT_TRUE(SamePoint(diagonal->GetStartPosition(), P(0, 1)));
  EXPECT_EQ(m.BorderCount(), 1);
  TzvFACCheckOptions edited;
  edited.Sorted = false;
  EXPECT_EQ(Problems(m, edited), "");

  // The same face listed twice is deleted once, and the model is left empty.
  m.DeleteFaces({upper, upper});
  EXPECT_EQ(m.FaceCount(), 0);
  EXPECT_EQ(m.RidgeCount(), 0);
  EXPECT_EQ(m.NodeCount(), 0);
  EXPECT_EQ(m.BorderCount(), 0);
}

// Regression: deleting two diagonal quads of a 2 x 2 grid left the two remaining quads, which
// meet only at the centre, under one node; the borders walk then made two open chains.
TEST(FaceModel, DeletingFacesGivesFansThatOnlyTouchANodeEach) {
  // A unit square at (x,y) with its corners counter-clockwise; four of them tile a 2 x 2 grid with
  // 9 corner nodes.
  auto quad = [](double x, double y) { return Facet({P(x, y), P(x + 1, y), P(x + 1, y + 1), P(x, y + 1)}); };
  auto r = BuildFacets({quad(0, 0), quad(1, 0), quad(0, 1), quad(1, 1)});
  TzvFACModel& m = r.Model();
  ASSERT_EQ(m.NodeCount(), 9);
  // The model lists its faces depth-first: find the diagonal pair by their first corners.
  std::vector<TzvFACFace*> diagonal;
  // Faces are found by their first corner because the builder does not keep the order the faces
  // were given in.
  for (int i = 0; i < m.FaceCount(); ++i)
    if (SamePoint(m.FaceAt(i)->GetPosition(0), P(0, 0)) || SamePoint(m.FaceAt(i)->GetPosition(0), P(1, 1)))
      diagonal.push_back(m.FaceAt(i));
  ASSERT_EQ(diagonal.size(), 2u);
  m.DeleteFaces(diagonal);
  EXPECT_EQ(m.FaceCount(), 2);
  // 9 nodes lose the corners (0,0) and (2,2), which had no other face, and gain a second node at
  // the centre: 9 - 2 + 1 = 8.
  EXPECT_EQ(m.NodeCount(), 8);  // the centre is two nodes now, the two lost corners are gone
  int atCentre = 0;
  for (int i = 0; i < m.NodeCount(); ++i) atCentre += SamePoint(m.NodeAt(i)->GetPosition(), P(1, 1)) ? 1 : 0;
  EXPECT_EQ(atCentre, 2);
  EXPECT_EQ(m.BorderCount(), 2);
  TzvFACCheckOptions apart;
  apart.Connected = false;  // two components, separated by the caller when wanted
  EXPECT_EQ(Problems(m, apart), "");
  // Returns how many fans it split off; 0 shows DeleteFaces already left every node with one fan.
  EXPECT_EQ(m.SeparateNodeFans(), 0);  // nothing left to separate
}

// ---------------------------------------------------------------------------------------------
// Splitting into components

namespace {

// The recursive TakeFace/TakeRidge/TakeNode, run on a connected model without moving anything:
// the order in which it reaches elements is the order a component model must list them in.
struct ExpectedOrder {
  std::vector<TzvFACFace*> Faces;
  std::vector<TzvFACRidge*> Ridges;
  std::vector<TzvFACNode*> Nodes;
  // One set for faces, ridges and nodes together; filling it in advance with earlier components'
  // elements makes a walk skip them.
  std::set<const void*> Seen;

  void Face(TzvFACFace* f) {
    if (!f || !Seen.insert(f).second) return;
    Faces.push_back(f);
    for (int k = 0; k < f->EdgeCount(); ++k) Ridge(f->EdgeAt(k)->Ridge());
  }
  // Visits the first face, then the second face, then the start node and the end node, the order
  // that component models are expected to use.
  void Ridge(TzvFACRidge* r) {
    if (!r || !Seen.insert(r).second) return;
    Ridges.push_back(r);
    Face(r->FirstFace());
    Face(r->SecondFace());
    Node(r->StartNode());
    Node(r->EndNode());
  }
  // Goes on to the ridge of each of the node's ridge ends, so the walk reaches across faces that
  // meet only at a node.
  void Node(TzvFACNode* n) {
    if (!n || !Seen.insert(n).second) return;
    Nodes.push_back(n);
    for (TzvFACRidgeEnd* e : n->RidgeEnds()) Ridge(e->Ridge());
  }
};

}  // namespace

TEST(FaceModel, SplittingListsElementsInDepthFirstOrder) {
  // Two pieces, interleaved in face order: the box's first half and a separate strip.
  std::vector<TzvFACFaceData> facets = BoxFacets();
  // Putting a strip triangle at position 3 and another at the end interleaves the two pieces in
  // face order.
  facets.insert(facets.begin() + 3, Facet({P(5, 0), P(6, 0), P(5, 1)}));
  facets.push_back(Facet({P(6, 0), P(6, 1), P(5, 1)}));
  TzvFACMultiModel mm;
  TzvFACModel* m = mm.NewModel();
  AddFacets(*m, facets);
  ASSERT_TRUE(m->Connect(nullptr));
  std::vector<ExpectedOrder> expected;
  std::set<const void*> all;
  // Each face not reached yet starts a new component walk, seeded with everything seen so far; the
  // first walk starts from face 0, a box face.
  for (int i = 0; i < m->FaceCount(); ++i) {
    if (all.count(m->FaceAt(i))) continue;
    ExpectedOrder order;
    order.Seen = all;
    order.Face(m->FaceAt(i));
    all.insert(order.Seen.begin(), order.Seen.end());
    expected.push_back(order);
  }
  ASSERT_EQ(expected.size(), 2u);
  ASSERT_TRUE(mm.SplitComponents(nullptr));
  ASSERT_EQ(mm.ModelCount(), 2);
  for (int c = 0; c < 2; ++c) {
    TzvFACModel* part = mm.ModelAt(c);
    ASSERT_EQ(part->FaceCount(), static_cast<int>(expected[c].Faces.size()));
    ASSERT_EQ(part->RidgeCount(), static_cast<int>(expected[c].Ridges.size()));
    ASSERT_EQ(part->NodeCount(), static_cast<int>(expected[c].Nodes.size()));
    for (int i = 0; i < part->FaceCount(); ++i) EXPECT_EQ(part->FaceAt(i), expected[c].Faces[i]);
    for (int i = 0; i < part->RidgeCount(); ++i) EXPECT_EQ(part->RidgeAt(i), expected[c].Ridges[i]);
    for (int i = 0; i < part->NodeCount(); ++i) EXPECT_EQ(part->NodeAt(i), expected[c].Nodes[i]);
    part->BuildBorders(nullptr);
    EXPECT_EQ(Problems(*part), "");
  }
  // Component 0 is the whole box because face 0 belongs to it.
  EXPECT_EQ(mm.ModelAt(0)->FaceCount(), 12);
}

TEST(FaceModel, SubModelTakesFacesWithTheirRidgesNodesAndGroups) {
  auto r = BuildFacets({LowerTriangle("A"), UpperTriangle("A")});
  TzvFACModel& m = r.Model();
  TzvFACFace* upper = m.FaceAt(1);
  // The diagonal is cut first so that the upper face shares no ridge with the lower one and can be
  // moved on its own.
  ASSERT_TRUE(upper->EdgeAt(2)->Ridge()->Separate());
  // Moves the upper face into sub together with its three ridges, its three nodes and its group,
  // so each model ends with one triangle; the group's model becomes sub and keeps the name "A".
  TzvFACModel sub(m, {upper});
  m.BuildBorders(nullptr);
  sub.BuildBorders(nullptr);
  EXPECT_EQ(sub.FaceCount(), 1);
  EXPECT_EQ(sub.RidgeCount(), 3);
  EXPECT_EQ(sub.NodeCount(), 3);
  EXPECT_EQ(m.FaceCount(), 1);
  EXPECT_EQ(m.RidgeCount(), 3);
  EXPECT_EQ(m.NodeCount(), 3);
  ASSERT_NE(upper->Group(), nullptr);
  EXPECT_EQ(upper->Group()->Model(), &sub);
  EXPECT_EQ(upper->Group()->Name(), "A");
  EXPECT_EQ(Problems(m), "");
  EXPECT_EQ(Problems(sub), "");
}
