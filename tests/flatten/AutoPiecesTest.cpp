// Automatic pieces: developable parts stay one exact piece, curved parts are cut into
// pieces each within the strain limit (checked here from the flat and 3D positions,
// not from the finder's own figures), self-overlapping pieces are split, and the seams
// between the pieces pair up.
#include "flatten/ZelMeshAutoPieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "FaceModelFixtures.h"
#include "FlatMeshFixtures.h"
#include "flatten/ZelFaceModelAutoCut.h"
#include "flatten/ZelMeshCoarseCopy.h"
#include "flatten/ZelMeshFaces.h"
#include "flatten/ZelSeams.h"

using namespace flatfixtures;

namespace {

// A face model of a triangle list (points equal to the last bit are one node).
class SurfaceSource : public TzvFACSourceImporter {
 public:
  explicit SurfaceSource(Surface s) : s_(std::move(s)) {}
  bool Import() override {
    for (const auto& t : s_.triangles) {
      TzvFACFaceData data;
      for (int v : t) data.AddPoint(s_.points[static_cast<std::size_t>(v)]);
      AddFace(data);
    }
    return true;
  }

 private:
  Surface s_;
};

std::unique_ptr<TzvFACModel> ModelOf(const Surface& s) {
  auto models = fixtures::BuildModels(std::make_unique<SurfaceSource>(s));
  return models.size() == 1 ? std::move(models.front()) : nullptr;
}

// A grid of n x m cells whose point (i, j) lies at place(i % n, j): closed around.
Surface Band(int n, int m, const std::function<TmvPoint(int, int)>& place) {
  Surface s;
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i < n; ++i) s.points.push_back(place(i, j));
  const auto at = [n](int i, int j) { return j * n + i % n; };
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < n; ++i) {
      s.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      s.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  return s;
}

TzvMESHAutoPiecesOptions Limit(double limit) {
  TzvMESHAutoPiecesOptions o;
  o.StrainLimit = limit;
  o.Flatten = Options(1, false, 1);
  return o;
}

// Largest |flat / 3D - 1| over every edge, from the nodes' positions.
double WorstEdge(const TzvMESHFlatMesh& mesh) {
  double worst = 0.0;
  for (int i = 0; i < mesh.NodeCount(); ++i) {
    const TzvMESH2DNode* a = mesh.Node(i);
    for (const auto& next : a->Nexts) {
      const TzvMESH2DNode* b = next->Neighbour;
      if (!b) continue;
      const TmvPoint p = a->FlatPosition(), q = b->FlatPosition();
      const double chord = Distance(a->Position, b->Position);
      if (chord > 0) worst = std::max(worst, std::fabs(std::hypot(q.x - p.x, q.y - p.y) / chord - 1.0));
    }
  }
  return worst;
}

// Every face of the model in exactly one piece; every piece within the limit by an
// independent measure, with no face upside down and no crossing of its outline.
void ExpectSound(const TzvFACModel& model, const TzvMESHAutoPiecesResult& r, double limit) {
  std::multiset<int> faces;
  for (const TzvMESHAutoPiece& piece : r.Pieces) {
    faces.insert(piece.Faces.begin(), piece.Faces.end());
    ASSERT_TRUE(piece.Mesh);
    EXPECT_LE(WorstEdge(*piece.Mesh), limit);
    EXPECT_NEAR(WorstEdge(*piece.Mesh), piece.Measure.MaxStrain, 1e-12);
    EXPECT_EQ(CountFlippedFaces(*piece.Mesh), 0);
    EXPECT_EQ(CountOutlineCrossings(*piece.Mesh), 0);
    EXPECT_EQ(piece.Mesh->BorderCount(), 1);
  }
  EXPECT_EQ(static_cast<int>(faces.size()), model.FaceCount());
  EXPECT_EQ(static_cast<int>(std::set<int>(faces.begin(), faces.end()).size()), model.FaceCount());
}

}  // namespace

TEST(AutoPieces, DevelopablePartsStayOneExactPiece) {
  struct Case {
    const char* name;
    Surface surface;
  };
  const Case cases[] = {
      {"flat grid", TiltedPlane(10)},
      {"cylinder", Band(24, 6, [](int i, int j) {
         const double a = 2 * kPi * i / 24;
         return MakePoint(std::cos(a), std::sin(a), 0.25 * j);
       })},
      {"cone", Band(24, 6, [](int i, int j) {
         const double a = 2 * kPi * i / 24, r = 1.0 + 0.3 * j;
         return MakePoint(r * std::cos(a), r * std::sin(a), 0.5 * j);
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = ModelOf(c.surface);
    ASSERT_TRUE(model);
    const TzvMESHAutoPiecesResult r = MakeAutoPieces(*model, Limit(0.01));
    ASSERT_EQ(r.Pieces.size(), 1u);
    EXPECT_LT(WorstEdge(*r.Pieces[0].Mesh), 1e-6);
    EXPECT_LT(r.CurvatureBound, 0.05);
    ExpectSound(*model, r, 0.01);
  }
}

TEST(AutoPieces, AHemisphereAtATightLimitBecomesSeveralPiecesEachWithinIt) {
  auto model = ModelOf(Dome(24));
  ASSERT_TRUE(model);
  for (double limit : {0.03, 0.01}) {
    SCOPED_TRACE(limit);
    const TzvMESHAutoPiecesResult r = MakeAutoPieces(*model, Limit(limit));
    // At most 2 pi of curvature over 12 pi L: the rim of the coarse mesh is a polygon
    // that turns a little at its corners and so takes a little of the 2 pi itself.
    EXPECT_GT(r.CurvatureBound, 0.75 / (6 * limit));
    EXPECT_LT(r.CurvatureBound, 1.0 / (6 * limit));
    EXPECT_GE(static_cast<double>(r.Pieces.size()), std::floor(r.CurvatureBound));
    EXPECT_LE(static_cast<double>(r.Pieces.size()), 3 * r.CurvatureBound + 1);
    ExpectSound(*model, r, limit);
  }
}

TEST(AutoPieces, APieceWhoseOutlineWouldOverlapItselfIsSplit) {
  // A wavy cone: developable, but its generators sweep 1.6 turns of angle, so laid out
  // in one piece (after the cut that opens the ring) it winds over itself.
  const int around = 96;
  const Surface ruffle = Band(around, 3, [&](int i, int j) {
    const double t = 2 * kPi * i / around, r = 1.0 + 0.2 * j;
    const TmvVector d = Normalize(MakeVector(std::cos(t), std::sin(t), 0.9 * std::sin(6 * t)));
    return MakePoint(r * d.x, r * d.y, r * d.z);
  });
  auto model = ModelOf(ruffle);
  ASSERT_TRUE(model);
  {
    // Opened and laid out in one piece it is exact and has no face upside down, yet its
    // outline crosses itself.
    auto opened = ModelOf(ruffle);
    ASSERT_TRUE(CutToDisc(*opened).Disc);
    std::vector<int> all(static_cast<std::size_t>(opened->FaceCount()));
    for (int f = 0; f < opened->FaceCount(); ++f) all[static_cast<std::size_t>(f)] = f;
    TzvMESHOptionsData options = Options(1, false, 1);
    options.Relaxation = true;
    auto mesh = FlatMeshFromFaces(*opened, all, options);
    TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(flattener.Run());
    EXPECT_LT(WorstEdge(*mesh), 1e-3);
    EXPECT_EQ(CountFlippedFaces(*mesh), 0);
    EXPECT_GT(CountOutlineCrossings(*mesh), 0);
  }
  const TzvMESHAutoPiecesResult r = MakeAutoPieces(*model, Limit(0.01));
  EXPECT_GE(r.Pieces.size(), 2u);
  ExpectSound(*model, r, 0.01);
}

TEST(AutoPieces, SeamsBetweenThePiecesOfAClosedSurfacePairBothSides) {
  auto model = ModelOf(Sphere(3));
  ASSERT_TRUE(model);
  const double limit = 0.03;
  const TzvMESHAutoPiecesResult r = MakeAutoPieces(*model, Limit(limit));
  ASSERT_GE(r.Pieces.size(), 2u);
  ExpectSound(*model, r, limit);
  std::vector<const TzvMESHFlatMesh*> meshes;
  for (const TzvMESHAutoPiece& p : r.Pieces) meshes.push_back(p.Mesh.get());
  const std::vector<TzvSeam> seams = FindSeams(meshes);
  ASSERT_FALSE(seams.empty());
  // A closed surface has no border of its own: every border edge of every piece is
  // on exactly one seam side.
  std::size_t borderEdges = 0, seamEdges = 0;
  for (const TzvMESHFlatMesh* m : meshes) borderEdges += static_cast<std::size_t>(m->Border(0)->NodeCount());
  for (const TzvSeam& seam : seams) {
    EXPECT_NE(seam.Sides[0].Piece, seam.Sides[1].Piece);
    EXPECT_EQ(seam.Sides[0].Nodes.size(), seam.Sides[1].Nodes.size());
    double other = 0.0;
    const TzvSeamSide& b = seam.Sides[1];
    for (std::size_t i = 1; i < b.Nodes.size(); ++i)
      other += Distance(meshes[static_cast<std::size_t>(b.Piece)]->Node(b.Nodes[i - 1])->Position,
                        meshes[static_cast<std::size_t>(b.Piece)]->Node(b.Nodes[i])->Position);
    EXPECT_NEAR(seam.Length3D, other, 1e-12);
    for (const TzvSeamSide& side : seam.Sides) EXPECT_NEAR(side.FlatLength, seam.Length3D, limit * seam.Length3D + 1e-12);
    seamEdges += 2 * (seam.Sides[0].Nodes.size() - 1);
  }
  EXPECT_EQ(seamEdges, borderEdges);
}

TEST(AutoPieces, PieceBordersRunWithoutTeeth) {
  // A tooth: a face that hangs on its own piece by one side at most while two of its
  // sides lie against one other piece; a border of teeth zigzags along the triangles
  // (54 of 329 border faces here before the borders were straightened, 8 after).
  auto model = ModelOf(Dome(24));
  ASSERT_TRUE(model);
  const TzvMESHAutoPiecesResult r = MakeAutoPieces(*model, Limit(0.01));
  ASSERT_GE(r.Pieces.size(), 3u);
  ExpectSound(*model, r, 0.01);
  std::map<const TzvFACFace*, int> pieceOf;
  for (std::size_t p = 0; p < r.Pieces.size(); ++p)
    for (int f : r.Pieces[p].Faces) pieceOf[model->FaceAt(f)] = static_cast<int>(p);
  int teeth = 0, borderFaces = 0;
  for (const auto& [face, piece] : pieceOf) {
    int same = 0;
    std::map<int, int> others;
    for (int e = 0; e < face->EdgeCount(); ++e) {
      const TzvFACRidge* ridge = face->EdgeAt(e)->Ridge();
      if (!ridge || !ridge->FirstFace() || !ridge->SecondFace()) continue;
      const TzvFACFace* next = ridge->FirstFace() == face ? ridge->SecondFace() : ridge->FirstFace();
      const int p = pieceOf[next];
      if (p == piece) ++same;
      else ++others[p];
    }
    if (others.empty()) continue;
    ++borderFaces;
    for (const auto& [p, n] : others)
      if (n >= 2 && same < 2) ++teeth;
  }
  EXPECT_GT(borderFaces, 0);
  EXPECT_LE(teeth, borderFaces / 25) << teeth << " teeth among " << borderFaces << " border faces";
}

TEST(AutoPieces, ALargePartPlannedOnASimplifiedCopyEndsWithinTheLimitAtFullSize) {
  // The threshold lowered so that a small dome takes the way a million faces take.
  auto model = ModelOf(Dome(48));
  ASSERT_TRUE(model);
  TzvMESHAutoPiecesOptions options = Limit(0.02);
  options.PlanOnCopyAbove = 1000;
  options.CopyFaces = 1200;
  ASSERT_GT(model->FaceCount(), 3 * options.CopyFaces);
  const TzvMESHAutoPiecesResult r = MakeAutoPieces(*model, options);
  EXPECT_TRUE(r.PlannedOnCopy);
  EXPECT_GE(static_cast<double>(r.Pieces.size()), std::floor(r.CurvatureBound));
  EXPECT_LE(static_cast<double>(r.Pieces.size()), 3 * r.CurvatureBound + 1);
  ExpectSound(*model, r, 0.02);
}

TEST(AutoPieces, PiecesPlannedOnACopyStartFromItsFlatLayoutAndPassAtFullSize) {
  // Each piece carried back starts its relaxation from the plan's flat layout, every
  // node placed by the planned face nearest to it (turned over when the copy lies the
  // other way up): no layout may be refused for a face upside down or a node left
  // out, and a piece that lay flat within the limit on the copy does so at full size
  // too instead of being split, so the part keeps about the plan's count.
  struct Case {
    int n;
    double limit;
  };
  for (const Case& c : {Case{64, 0.01}, Case{64, 0.05}}) {
    SCOPED_TRACE(c.limit);
    auto model = ModelOf(Dome(c.n));
    ASSERT_TRUE(model);
    TzvMESHAutoPiecesOptions options = Limit(c.limit);
    options.PlanOnCopyAbove = 2000;
    options.CopyFaces = 2000;
    const TzvMESHAutoPiecesResult r = MakeAutoPieces(*model, options);
    ASSERT_TRUE(r.PlannedOnCopy);
    EXPECT_GE(r.PlannedPieces, 3);
    EXPECT_EQ(r.LayoutsRefused, 0);
    EXPECT_LE(static_cast<int>(r.Pieces.size()), r.PlannedPieces + 1);
    ExpectSound(*model, r, c.limit);
  }
}

TEST(CoarseCopy, TheCopyKeepsTheBorderAndItsCornersAreOriginalCorners) {
  const Surface dome = Dome(32);
  auto copy = SimplifiedCopy(dome.points, dome.triangles, 400);
  ASSERT_TRUE(copy);
  EXPECT_LE(copy->FaceCount(), 440);
  EXPECT_GE(copy->FaceCount(), 100);
  EXPECT_EQ(copy->BorderCount(), 1);
  for (int i = 0; i < copy->NodeCount(); ++i) {
    const TmvPoint p = copy->NodeAt(i)->GetPosition();
    double nearest = 1e300;
    for (const TmvPoint& q : dome.points) nearest = std::min(nearest, Distance(p, q));
    EXPECT_LT(nearest, 1e-12) << i;  // the builder keeps the corner where it was read
  }
  // Nearest points: each point of a set is nearest to itself; the empty set gives -1.
  const std::vector<int> self = NearestPoints(dome.points, dome.points);
  for (std::size_t i = 0; i < self.size(); ++i)
    EXPECT_EQ(Distance(dome.points[i], dome.points[static_cast<std::size_t>(self[i])]), 0.0);
  EXPECT_EQ(NearestPoints(dome.points, {}).front(), -1);
  const std::vector<TmvPoint> two = {MakePoint(0, 0, 0), MakePoint(10, 0, 0)};
  EXPECT_EQ(NearestPoints({MakePoint(7, 1, 0), MakePoint(2, -1, 0)}, two), (std::vector<int>{1, 0}));
}

TEST(CoarseCopy, FoldsLeftByTheSimplificationAreMendedIntoOneDisc) {
  // A hemisphere of rings around a pole (as a lathe or a sphere primitive makes it):
  // its thin triangles make the quadric collapse fold triangles onto each other, edges
  // run the same way twice, so the builder fell apart into many models and the copy
  // was refused.
  const int around = 256, rings = 128;
  Surface s;
  s.points.push_back(MakePoint(0, 0, 1));
  for (int j = 1; j <= rings; ++j)
    for (int i = 0; i < around; ++i) {
      const double polar = kPi / 2 * j / rings, a = 2 * kPi * i / around;
      s.points.push_back(MakePoint(std::sin(polar) * std::cos(a), std::sin(polar) * std::sin(a), std::cos(polar)));
    }
  const auto at = [&](int i, int j) { return j == 0 ? 0 : 1 + (j - 1) * around + i % around; };
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < around; ++i) {
      if (j > 0) s.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      s.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  auto copy = SimplifiedCopy(s.points, s.triangles, 8000);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->BorderCount(), 1);
  EXPECT_EQ(copy->NodeCount() - copy->RidgeCount() + copy->FaceCount(), 1);  // a disc
  EXPECT_GT(copy->FaceCount(), 7000);
  EXPECT_LT(copy->FaceCount(), 8500);
  // Hardly a triangle is left folded onto its neighbour or flat as a cap.
  int folds = 0, caps = 0;
  for (int r = 0; r < copy->RidgeCount(); ++r) {
    TzvFACRidge* ridge = copy->RidgeAt(r);
    if (ridge->FirstFace() && ridge->SecondFace() &&
        Dot(ridge->FirstFace()->ComputeNormal(), ridge->SecondFace()->ComputeNormal()) < 0)
      ++folds;
  }
  for (int f = 0; f < copy->FaceCount(); ++f) {
    TzvFACFace* face = copy->FaceAt(f);
    for (int k = 0; k < 3; ++k) {
      const TmvPoint p = face->GetPosition(k), q = face->GetPosition(k + 1), r = face->GetPosition(k + 2);
      const TmvVector u = VectorBetween(p, q), w = VectorBetween(p, r);
      if (std::atan2(Length(Cross(u, w)), Dot(u, w)) > 3.1) ++caps;
    }
  }
  EXPECT_LE(folds, copy->RidgeCount() / 1000);
  EXPECT_LE(caps, copy->FaceCount() / 1000);
}
