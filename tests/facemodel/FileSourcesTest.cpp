// The readers feeding the face-model builder: what reaches the models.
#include <gtest/gtest.h>

#include <sstream>

#include "ReaderFixtures.h"
#include "facemodel/ZelFACFileSources.h"
#include "facemodel/ZelPolylineMesh.h"

namespace {

// Four counts for one model, compared field by field with the defaulted ==.
struct Counts {
  int faces, nodes, ridges, borders;
  bool operator==(const Counts&) const = default;
};

// Lets gtest print the counts of a failed comparison in a readable form.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << "{faces " << c.faces << ", nodes " << c.nodes << ", ridges " << c.ridges << ", borders "
             << c.borders << "}";
}

Counts CountsOf(TzvFACModel& model) {
  return {model.FaceCount(), model.NodeCount(), model.RidgeCount(), model.BorderCount()};
}

/// Builds models from bytes with the source; the models' counts in order (empty when the
/// build failed).
template <class Source>
std::vector<Counts> Build(const std::string& bytes, TzvFACImportOptions options = {}, bool* executed = nullptr) {
  // The reader reads straight from an in-memory stream; the name "test" and the null second
  // argument go to the source's constructor unchanged.
  std::istringstream in(bytes);
  TzvFACImporter builder(std::make_unique<Source>("test", nullptr, &in), nullptr, options);
  bool ok = builder.Execute();
  if (executed) *executed = ok;
  std::vector<Counts> result;
  // A failed build gives an empty list, which tells it apart from any list of models.
  if (!ok) return result;
  for (int i = 0; i < builder.ModelCount(); ++i) result.push_back(CountsOf(*builder.ModelAt(i)));
  return result;
}

// A closed unit cube of triangles: 12 faces, 8 nodes, 36 / 2 = 18 ridges and no border.
const Counts kCube{12, 8, 18, 0};

TEST(FileSources, CubeFromEveryTriangleFormatIsOneClosedModel) {
  EXPECT_EQ(Build<TzvFACSTLAsciiSourceImporter>(fixtures::CubeAsciiSTL()), std::vector<Counts>{kCube});
  EXPECT_EQ(Build<TzvFACSTLBinarySourceImporter>(fixtures::BinarySTL(fixtures::CubeTriangles())),
            std::vector<Counts>{kCube});
  // 3DS: file (x, y, z) arrives as (x, z, -y), a reflection-free turn, so the winding holds.
  std::vector<std::vector<float>> vertices;
  for (const auto& c : fixtures::CubeCorners()) vertices.push_back(c);
  std::vector<std::vector<uint16_t>> faces;
  for (const auto& q : fixtures::CubeQuads()) {
    // CubeQuads counts corners from 1, so 1 is subtracted; each quad (a,b,c,d) becomes (a,b,c) and
    // (a,c,d), which keeps its winding.
    faces.push_back({static_cast<uint16_t>(q[0] - 1), static_cast<uint16_t>(q[1] - 1), static_cast<uint16_t>(q[2] - 1)});
    faces.push_back({static_cast<uint16_t>(q[0] - 1), static_cast<uint16_t>(q[2] - 1), static_cast<uint16_t>(q[3] - 1)});
  }
  std::string file3ds = fixtures::File3DS(fixtures::Object("cube", fixtures::VertexList(vertices) + fixtures::FaceList(faces)));
  EXPECT_EQ(Build<TzvFAC3DSSourceImporter>(file3ds), std::vector<Counts>{kCube});
}

TEST(FileSources, OBJCubeWithoutGroupLineKeepsItsQuadrilaterals) {
  // Quads are kept whole: 6 faces with 24 sides shared in pairs give 12 ridges.
  EXPECT_EQ(Build<TzvFACOBJSourceImporter>(fixtures::CubeOBJ()), (std::vector<Counts>{{6, 8, 12, 0}}));
}

// A 3DFACE square in z = 0 spanning x0 to x1 and y 0 to 1, with an optional 999 comment after it.
std::string Face3D(const char* comment, float x0, float x1) {
  std::string a = std::to_string(x0), b = std::to_string(x1);
  std::string out = fixtures::DXF({{"  0", "3DFACE"}, {" 10", a.c_str()}, {" 20", "0"}, {" 30", "0"},
                                   {" 11", b.c_str()}, {" 21", "0"}, {" 31", "0"}, {" 12", b.c_str()},
                                   {" 22", "1"}, {" 32", "0"}, {" 13", a.c_str()}, {" 23", "1"}, {" 33", "0"}});
  if (comment) out += fixtures::DXF({{"999", comment}});
  return out;
}

TEST(FileSources, DXFLayersStayApartUnlessCombined) {
  // The squares touch along x = 1 but carry different comments, so each becomes its own model: one
  // face, 4 nodes, 4 open ridges and one border.
  std::string two = Face3D("EXT=A", 0, 1) + Face3D("EXT=B more words", 1, 2) + fixtures::DXF({{"  0", "EOF"}});
  EXPECT_EQ(Build<TzvFACDXFSourceImporter>(two), (std::vector<Counts>{{1, 4, 4, 1}, {1, 4, 4, 1}}));
  TzvFACImportOptions combine;
  combine.CombineModels = true;
  EXPECT_EQ(Build<TzvFACDXFSourceImporter>(two, combine).size(), 1u);
}

// Facets that make no face are dropped; coordinates that are not numbers refuse the whole file
// (ImportCoordinateRangeTest).
TEST(FileSources, DegenerateFacetsAreDropped) {
  std::vector<fixtures::Tri> tris = {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
                                     {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},   // collinear
                                     {{{5, 5, 5}, {5, 5, 5}, {6, 5, 5}}}};  // repeated corner
  std::istringstream in(fixtures::BinarySTL(tris));
  auto source = std::make_unique<TzvFACSTLBinarySourceImporter>("test", nullptr, &in);
  TzvFACSTLBinarySourceImporter* reader = source.get();
  TzvFACImporter builder(std::move(source), nullptr);
  ASSERT_TRUE(builder.Execute());
  ASSERT_EQ(builder.ModelCount(), 1);
  EXPECT_EQ(builder.ModelAt(0)->FaceCount(), 1);
  // All three facets are read, but only the first is taken; the collinear one and the one with a
  // repeated corner are dropped.
  EXPECT_EQ(reader->FacesRead(), 3);
  EXPECT_EQ(reader->FacesTaken(), 1);
}

TEST(FileSources, ReaderFailureStopsTheBuild) {
  bool executed = true;
  // A binary STL is an 84-byte header and count plus 50 bytes per triangle, so 300 bytes holds 4
  // whole triangles and part of a fifth out of 12.
  std::string shortFile = fixtures::BinarySTL(fixtures::CubeTriangles()).substr(0, 300);
  EXPECT_TRUE(Build<TzvFACSTLBinarySourceImporter>(shortFile, {}, &executed).empty());
  EXPECT_FALSE(executed);
}

// ---------------------------------------------------------------------------------------
// POLYLINE grids as face models

std::unique_ptr<TzvFACModel> GridModel(const std::string& mesh) {
  // The EOF group closes the DXF input so that the reader reaches the end.
  std::istringstream in(mesh + fixtures::DXF({{"  0", "EOF"}}));
  TzvPLMDXFPolylineImporter reader("test.dxf", nullptr);
  EXPECT_TRUE(reader.Read(in)) << reader.LastError();
  auto meshes = reader.TakeMeshes();
  // With no mesh read there is nothing to build, and the caller's ASSERT then fails on the null
  // model.
  if (meshes.empty()) return nullptr;
  return FaceModelFromPolylineMesh(*meshes[0]);
}

TEST(PolylineMeshModel, GridsGiveOneFacePerCellAndOpenSeams) {
  struct Case {
    const char* name;
    std::string mesh;
    Counts counts;
    int borderEnds;
  } cases[] = {
      {"open 3 x 4", fixtures::PolylineMesh(3, 4, nullptr), {6, 12, 17, 1}, 10},
      {"closed across", fixtures::PolylineMesh(3, 4, "32"), {8, 15, 22, 1}, 12},
      {"closed along", fixtures::PolylineMesh(3, 4, "1"), {9, 16, 24, 1}, 12},
  };
  for (const Case& c : cases) {
    auto model = GridModel(c.mesh);
    ASSERT_TRUE(model) << c.name;
    EXPECT_EQ(CountsOf(*model), c.counts) << c.name;
    if (model->BorderCount() == 1) {
      EXPECT_EQ(model->BorderAt(0)->RidgeEndCount(), c.borderEnds) << c.name;
    }
  }
}

TEST(PolylineMeshModel, PoleRowGivesTriangles) {
  auto model = GridModel(fixtures::PolylineMesh(3, 4, nullptr, -1, true));
  ASSERT_TRUE(model);
  ASSERT_EQ(model->FaceCount(), 6);
  // The pole row gives the first three faces three points each, and the remaining faces keep four.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(model->FaceAt(i)->PointCount(), 3) << i;
  for (int i = 3; i < 6; ++i) EXPECT_EQ(model->FaceAt(i)->PointCount(), 4) << i;
}

}  // namespace
