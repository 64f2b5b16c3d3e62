// Seams: border edges of the pieces of one part that were one edge before the cut are
// paired and joined into maximal runs, across pieces and within one piece.
#include "flatten/ZelSeams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "FlatMeshFixtures.h"
#include "flatten/ZelMeshFlattener.h"

using namespace flatfixtures;

namespace {

// The triangles of `s` for which `keep` holds, with their own copies of the points.
Surface PieceOf(const Surface& s, const std::function<bool(const TmvPoint&)>& keep) {
  Surface piece;
  std::vector<int> index(s.points.size(), -1);
  for (const auto& t : s.triangles) {
    const TmvPoint& a = s.points[static_cast<std::size_t>(t[0])];
    const TmvPoint& b = s.points[static_cast<std::size_t>(t[1])];
    const TmvPoint& c = s.points[static_cast<std::size_t>(t[2])];
    if (!keep(MakePoint((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3))) continue;
    std::array<int, 3> u{};
    for (int k = 0; k < 3; ++k) {
      int& i = index[static_cast<std::size_t>(t[k])];
      if (i < 0) {
        i = static_cast<int>(piece.points.size());
        piece.points.push_back(s.points[static_cast<std::size_t>(t[k])]);
      }
      u[k] = i;
    }
    piece.triangles.push_back(u);
  }
  return piece;
}

// A grid of n x m cells over [0, width] x [0, height] whose point (i, j) lies at
// place(i, j); the last column gets its own points (at place(n, j)).
Surface Sheet(int n, int m, const std::function<TmvPoint(int, int)>& place) {
  Surface s;
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= n; ++i) s.points.push_back(place(i, j));
  const auto at = [n](int i, int j) { return j * (n + 1) + i; };
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < n; ++i) {
      s.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      s.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  return s;
}

struct Pieces {
  std::vector<std::unique_ptr<TzvMESHFlatMesh>> meshes;
  std::vector<const TzvMESHFlatMesh*> View() const {
    std::vector<const TzvMESHFlatMesh*> view;
    for (const auto& m : meshes) view.push_back(m.get());
    return view;
  }
};

Pieces Unfolded(const std::vector<Surface>& surfaces) {
  Pieces pieces;
  for (const Surface& s : surfaces) {
    TzvMESHOptionsData options = Options(0);
    options.Relaxation = true;
    pieces.meshes.push_back(MakeFlatMesh(s, options));
    TzvMESHUnfoldFlattener flattener(pieces.meshes.back().get(), nullptr, nullptr, nullptr);
    EXPECT_TRUE(flattener.Run());
  }
  return pieces;
}

const TmvPoint& At(const Pieces& p, const TzvSeamSide& side, std::size_t i) {
  return p.meshes[static_cast<std::size_t>(side.Piece)]->Node(side.Nodes[i])->Position;
}

// Both sides have as many nodes, meet at the same 3D points in opposite order, and
// the 3D length is the length along either side.
void ExpectConsistent(const Pieces& p, const TzvSeam& seam) {
  const TzvSeamSide& a = seam.Sides[0];
  const TzvSeamSide& b = seam.Sides[1];
  ASSERT_EQ(a.Nodes.size(), b.Nodes.size());
  ASSERT_GE(a.Nodes.size(), 2u);
  const std::size_t n = a.Nodes.size() - 1;
  double along = 0.0, alongOther = 0.0;
  for (std::size_t i = 0; i <= n; ++i) {
    const TmvPoint& x = At(p, a, i);
    const TmvPoint& y = At(p, b, seam.SameWay ? i : n - i);
    EXPECT_EQ(x.x, y.x);
    EXPECT_EQ(x.y, y.y);
    EXPECT_EQ(x.z, y.z);
    if (i > 0) {
      along += Distance(At(p, a, i - 1), x);
      alongOther += Distance(At(p, b, i - 1), At(p, b, i));
    }
  }
  EXPECT_NEAR(seam.Length3D, along, 1e-12);
  EXPECT_NEAR(seam.Length3D, alongOther, 1e-12);
}

}  // namespace

TEST(Seams, TwoHalvesOfAFlatSheetShareOneStraightSeam) {
  const Surface sheet = FlatSquare(4);
  const Pieces p = Unfolded({PieceOf(sheet, [](const TmvPoint& c) { return c.x < 0.5; }),
                             PieceOf(sheet, [](const TmvPoint& c) { return c.x > 0.5; })});
  const std::vector<TzvSeam> seams = FindSeams(p.View());
  ASSERT_EQ(seams.size(), 1u);
  const TzvSeam& seam = seams[0];
  EXPECT_EQ(seam.Id, 1);
  EXPECT_EQ(seam.Sides[0].Piece, 0);
  EXPECT_EQ(seam.Sides[1].Piece, 1);
  EXPECT_FALSE(seam.SameWay);
  EXPECT_EQ(seam.Sides[0].Nodes.size(), 5u);  // four grid edges along x = 0.5
  EXPECT_NEAR(seam.Length3D, 1.0, 1e-12);
  // A flat sheet lies flat exactly: both flat sides as long as the seam.
  EXPECT_NEAR(seam.Sides[0].FlatLength, 1.0, 1e-9);
  EXPECT_NEAR(seam.Sides[1].FlatLength, 1.0, 1e-9);
  ExpectConsistent(p, seam);
  for (const TmvPoint& q : {At(p, seam.Sides[0], 0), At(p, seam.Sides[0], 4)}) EXPECT_EQ(q.x, 0.5);
}

TEST(Seams, QuartersMeetingAtACornerGiveOneSeamPerSharedSideOnly) {
  const Surface sheet = FlatSquare(4);
  std::vector<Surface> quarters;
  for (int q = 0; q < 4; ++q)
    quarters.push_back(PieceOf(sheet, [q](const TmvPoint& c) { return (c.x > 0.5) == (q & 1) && (c.y > 0.5) == (q >> 1); }));
  const Pieces p = Unfolded(quarters);
  const std::vector<TzvSeam> seams = FindSeams(p.View());
  // Diagonal quarters touch at the centre point only: no seam between them.
  ASSERT_EQ(seams.size(), 4u);
  for (const TzvSeam& seam : seams) {
    const int a = seam.Sides[0].Piece, b = seam.Sides[1].Piece;
    EXPECT_TRUE((a ^ b) == 1 || (a ^ b) == 2) << a << " " << b;
    EXPECT_NEAR(seam.Length3D, 0.5, 1e-12);
    ExpectConsistent(p, seam);
  }
  EXPECT_NEAR(TotalSeamLength(seams), 2.0, 1e-12);
}

TEST(Seams, ACylinderCutAlongOneLineHasBothSidesOnItsOneLoop) {
  const int around = 16;
  const Surface tube = Sheet(around, 5, [&](int i, int j) {
    const double a = 2 * kPi * (i % around) / around;
    return MakePoint(std::cos(a), std::sin(a), 0.4 * j);
  });
  const Pieces p = Unfolded({tube});
  ASSERT_EQ(p.meshes[0]->BorderCount(), 1);
  const std::vector<TzvSeam> seams = FindSeams(p.View());
  ASSERT_EQ(seams.size(), 1u);
  const TzvSeam& seam = seams[0];
  EXPECT_EQ(seam.Sides[0].Piece, 0);
  EXPECT_EQ(seam.Sides[1].Piece, 0);
  EXPECT_EQ(seam.Sides[0].Loop, seam.Sides[1].Loop);
  EXPECT_NEAR(seam.Length3D, 2.0, 1e-12);
  // A cylinder is developable: the cut opens it without strain.
  EXPECT_NEAR(seam.Sides[0].FlatLength, 2.0, 1e-6);
  EXPECT_NEAR(seam.Sides[1].FlatLength, 2.0, 1e-6);
  ExpectConsistent(p, seam);
}

TEST(Seams, AClosedSurfaceCutFromPoleToPoleFoldsBackAtNeitherTip) {
  // A sphere of latitude rings opened along one meridian: the poles are single
  // points, the meridian has its own copy of points on either side.
  const int around = 12, rings = 8;
  Surface s = Sheet(around, rings - 2, [&](int i, int j) {
    const double a = 2 * kPi * (i % around) / around, b = kPi * (j + 1) / rings;
    return MakePoint(std::sin(b) * std::cos(a), std::sin(b) * std::sin(a), std::cos(b));
  });
  const int north = static_cast<int>(s.points.size());
  s.points.push_back(MakePoint(0, 0, 1));
  s.points.push_back(MakePoint(0, 0, -1));
  const int top = rings - 2;
  for (int i = 0; i < around; ++i) {
    s.triangles.push_back({north, i + 1, i});
    s.triangles.push_back({north + 1, top * (around + 1) + i, top * (around + 1) + i + 1});
  }
  const Pieces p = Unfolded({s});
  ASSERT_EQ(p.meshes[0]->BorderCount(), 1);
  const std::vector<TzvSeam> seams = FindSeams(p.View());
  ASSERT_EQ(seams.size(), 1u);
  // The meridian from pole to pole: half a great circle of chords.
  const double chord = 2 * std::sin(kPi / rings / 2);
  EXPECT_NEAR(seams[0].Length3D, rings * chord, 1e-9);
  EXPECT_EQ(seams[0].Sides[0].Nodes.size(), static_cast<std::size_t>(rings + 1));
  ExpectConsistent(p, seams[0]);
}

TEST(Seams, APieceWithoutPartnersHasNoSeamAndNullPiecesAreSkipped) {
  const Pieces p = Unfolded({FlatSquare(3)});
  EXPECT_TRUE(FindSeams(p.View()).empty());
  EXPECT_TRUE(FindSeams({nullptr}).empty());
  EXPECT_TRUE(FindSeams({}).empty());
}
