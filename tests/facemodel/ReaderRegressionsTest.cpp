// Inputs on which fuzzing the readers stopped, each pinned by the file it found (kept in
// fuzz/regressions and replayed by ReaderCorpusTest as well).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FaceModelFixtures.h"
#include "facemodel/ZelFACFileSources.h"
#include "facemodel/ZelSTLBinaryImport.h"
#include "facemodel/ZelFaceModelCheck.h"

namespace {

namespace fs = std::filesystem;

std::string Regression(const std::string& name) {
  std::ifstream in(fs::path(OVENNA_FIXTURES).parent_path().parent_path() / "fuzz" / "regressions" / name,
                   std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return std::move(all).str();
}

// The facets of a binary STL file as the reader delivers them, for the builder without the
// file source's coordinate range (the builder's own behaviour at any scale).
std::vector<TzvFACFaceData> RawFacets(const std::string& bytes) {
  std::istringstream in(bytes);
  TzvSTLBinaryImporter reader("raw.stl", nullptr);
  std::vector<TzvFACFaceData> facets;
  reader.OnFacet = [&](const TzvSTLFacet& facet) {
    facets.push_back(Facet({P(facet.Corners[0][0], facet.Corners[0][1], facet.Corners[0][2]),
                            P(facet.Corners[1][0], facet.Corners[1][1], facet.Corners[1][2]),
                            P(facet.Corners[2][0], facet.Corners[2][1], facet.Corners[2][2])}));
  };
  EXPECT_TRUE(reader.Read(in)) << reader.LastError();
  return facets;
}

// A binary STL triangle with corners near 1e25 to 1e34, read with "Combine Models": the
// fuzzer's check stopped on ridge end positions, which come from the ridge's line (start +
// direction x length) and at this scale miss their corners by far more than the absolute
// tolerance of 1e-9. Such a file is refused on import (naming the facet); the builder, fed
// the same facets, keeps the file's numbers and a model consistent apart from positions.
TEST(ReaderRegressions, HugeCoordinatesAreRefusedAndTheBuilderKeepsTheFileNumbers) {
  const std::string bytes = Regression("stl_binary/huge_coordinates_ridge_positions.stl");
  std::istringstream in(bytes);
  TzvFACImportOptions combine;
  combine.CombineModels = true;
  auto source = std::make_unique<TzvFACSTLBinarySourceImporter>("huge.stl", nullptr, &in);
  const TzvFACSTLBinarySourceImporter& reader = *source;
  TzvFACImporter refused(std::move(source), nullptr, combine);
  EXPECT_FALSE(refused.Execute());
  EXPECT_EQ(reader.LastError().rfind("huge.stl: facet 1: coordinate ", 0), 0u) << reader.LastError();

  BuildResult built = BuildFacets(RawFacets(bytes), combine);
  ASSERT_TRUE(built.Ok);
  ASSERT_EQ(built.Models(), 1);
  TzvFACModel& model = built.Model();
  ASSERT_EQ(model.FaceCount(), 1);
  bool keepsTheFileNumber = false;
  for (int k = 0; k < model.FaceAt(0)->PointCount(); ++k) {
    keepsTheFileNumber |= model.FaceAt(0)->PointAt(k)->Position().y == static_cast<double>(1.8615488678432806e+34f);
  }
  EXPECT_TRUE(keepsTheFileNumber);
  TzvFACCheckOptions withoutPositions;
  withoutPositions.Positions = false;
  EXPECT_EQ(FACCheckModel(model, withoutPositions), std::vector<std::string>());
}

// 3DFACEs of a group "A" and of no group, joined with "Combine Models": a vertex fan spans
// two models, so a border walk in one model meets ends of the other and does not close.
// Joined models are consistent in everything else.
TEST(ReaderRegressions, CombinedGroupsLeaveBordersOpenAtJoinedFans) {
  std::istringstream in(Regression("dxf_faces/combined_layers_border_through_joined_fan.dxf"));
  TzvFACImportOptions combine;
  combine.CombineModels = true;
  TzvFACImporter builder(std::make_unique<TzvFACDXFSourceImporter>("joined.dxf", nullptr, &in), nullptr, combine);
  ASSERT_TRUE(builder.Execute());
  ASSERT_GE(builder.ModelCount(), 1);
  TzvFACCheckOptions joined;
  joined.Connected = joined.Sorted = joined.Borders = false;
  bool anyBorderOpen = false;
  for (int i = 0; i < builder.ModelCount(); ++i) {
    EXPECT_EQ(FACCheckModel(*builder.ModelAt(i), joined), std::vector<std::string>()) << "model " << i;
    anyBorderOpen = anyBorderOpen || !FACCheckModel(*builder.ModelAt(i)).empty();
  }
  EXPECT_TRUE(anyBorderOpen);
}

// A triangle (0, -9.9e27, 0), (1, 0, 0), (0, 0, 0) among cube faces: its long sides agree as
// lines within 1e-9 (same start, directions 1e-28 apart, equal lengths), so its second edge
// took its third for a partner and the ridge joined the face to itself. A ridge only ever
// joins two faces; the literal and the indexed partner searches agree on it. (The file is
// refused on import for its range; the builder is fed its facets directly.)
TEST(ReaderRegressions, SliverEdgeNeverPairsWithItsOwnFace) {
  const std::vector<TzvFACFaceData> facets = RawFacets(Regression("stl_binary/sliver_edge_paired_with_its_own_face.stl"));
  for (bool indexed : {true, false}) {
    TzvFACImportOptions options;
    options.IndexedSearch = indexed;
    BuildResult built = BuildFacets(facets, options);
    ASSERT_TRUE(built.Ok);
    TzvFACImporter& builder = *built.Builder;
    int sliverFaces = 0;
    for (int i = 0; i < builder.ModelCount(); ++i) {
      TzvFACModel& model = *builder.ModelAt(i);
      for (int r = 0; r < model.RidgeCount(); ++r) {
        const TzvFACRidge* ridge = model.RidgeAt(r);
        if (ridge->SecondEdge()) {
          EXPECT_NE(ridge->FirstEdge()->Face(), ridge->SecondEdge()->Face()) << "indexed " << indexed;
        }
      }
      EXPECT_EQ(FACCheckModel(model), std::vector<std::string>()) << "model " << i << ", indexed " << indexed;
      if (model.FaceCount() == 1 && model.FaceAt(0)->PointAt(0)->Position().y < -1e27) ++sliverFaces;
    }
    EXPECT_EQ(sliverFaces, 1) << "indexed " << indexed;
  }
}

// An OBJ face takes its corners as written, repeated ones included: "f 1 2 1 3" has a side
// from 1 to 2 and one back from 2 to 1. They run opposite, but a ridge only joins two faces,
// so each opens a ridge of its own.
TEST(ReaderRegressions, RepeatedObjCornerNeverPairsAnEdgeWithItsOwnFace) {
  EXPECT_FALSE(Regression("obj/repeated_corner_edge_paired_with_its_own_face.obj").empty());
  std::istringstream in("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 1 3\n");
  TzvFACImporter builder(std::make_unique<TzvFACOBJSourceImporter>("repeated.obj", nullptr, &in), nullptr);
  ASSERT_TRUE(builder.Execute());
  ASSERT_EQ(builder.ModelCount(), 1);
  TzvFACModel& model = *builder.ModelAt(0);
  EXPECT_EQ(model.RidgeCount(), 4);
  for (int r = 0; r < model.RidgeCount(); ++r) EXPECT_TRUE(model.RidgeAt(r)->IsOpen()) << r;
}

// Edges pair when their lines agree within 1e-9 in start, unit direction and length, so the
// far ends of a pair may lie up to length x 1e-9 apart: two corners 3e-9 apart at the end of
// sides 1,000 long share one ridge though they are distinct points (the fuzzer's 3DS box had
// (1, 1, 0) and (1, 1, -3.7e-9) at the ends of sides from (1024, 0, 0)). Node positions and
// fans there hold both corners; that is the limit of the absolute tolerance. The model is
// sound in its structure and the import goes on.
TEST(ReaderRegressions, CornersCloserThanALongSidesToleranceShareOneRidge) {
  TzvFACCheckOptions structure;
  structure.Positions = structure.Connected = structure.Sorted = structure.Borders = false;
  std::istringstream in(
      "solid near\n"
      "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1000 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
      "facet normal 0 0 1\nouter loop\nvertex 1000 0 3e-9\nvertex 0 0 0\nvertex 0 -1 0\nendloop\nendfacet\n"
      "endsolid near\n");
  TzvFACImporter near(std::make_unique<TzvFACSTLAsciiSourceImporter>("near.stl", nullptr, &in), nullptr);
  ASSERT_TRUE(near.Execute());
  ASSERT_EQ(near.ModelCount(), 1);
  TzvFACModel& model = *near.ModelAt(0);
  int joined = 0;
  for (int r = 0; r < model.RidgeCount(); ++r) {
    const TzvFACRidge* ridge = model.RidgeAt(r);
    if (ridge->SecondEdge() && !SamePoint(ridge->FirstEdge()->GetEndPosition(), ridge->SecondEdge()->GetStartPosition()))
      ++joined;
  }
  EXPECT_EQ(joined, 1);
  EXPECT_EQ(FACCheckModel(model, structure), std::vector<std::string>());

  std::istringstream box(Regression("3ds/near_corners_joined_by_one_ridge.3ds"));
  TzvFACImporter found(std::make_unique<TzvFAC3DSSourceImporter>("near.3ds", nullptr, &box), nullptr);
  ASSERT_TRUE(found.Execute());
  for (int i = 0; i < found.ModelCount(); ++i)
    EXPECT_EQ(FACCheckModel(*found.ModelAt(i), structure), std::vector<std::string>()) << "model " << i;
}

}  // namespace
