// Coordinates that are not finite, or larger than the accepted range, refuse the whole file
// with the file, the entity and the reason, in every reader; the limit itself is accepted.
#include <gtest/gtest.h>

#include <limits>

#include "../facemodel/ReaderFixtures.h"
#include "design/MeshDesignImporter.h"
#include "facemodel/ZelFileReader.h"

namespace {

// Each case is a whole file whose bytes hold a single bad coordinate.
struct RangeCase {
  const char* name;      // the file name, which also picks the reader
  std::string bytes;
  const char* entity;    // how the refusal names the entity
  const char* reason;    // part of the refusal's reason
};

// The x text goes into the file unchanged, so the value is rejected by the reader's own parsing,
// not by the test.
std::string AsciiTriangle(const char* x) {
  return std::string("solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex ") + x +
         " 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid s\n";
}

// The bad triangle is appended after the cube's triangles, which is why the refusal names facet
// 13.
std::string BinaryCubeWith(float x) {
  std::vector<fixtures::Tri> tris = fixtures::CubeTriangles();
  tris.push_back({{{0, 0, 0}, {x, 0, 0}, {0, 1, 0}}});
  return fixtures::BinarySTL(tris);
}

// Only the y of the seventh corner is changed. The 1-based quad indices are shifted to 0-based,
// and each quad is split into the triangles (0, 1, 2) and (0, 2, 3).
std::string Cube3DSWith(float x) {
  std::vector<std::vector<float>> vertices = fixtures::CubeCorners();
  vertices[6][1] = x;
  std::vector<std::vector<uint16_t>> faces;
  for (const auto& q : fixtures::CubeQuads()) {
    faces.push_back({static_cast<uint16_t>(q[0] - 1), static_cast<uint16_t>(q[1] - 1), static_cast<uint16_t>(q[2] - 1)});
    faces.push_back({static_cast<uint16_t>(q[0] - 1), static_cast<uint16_t>(q[2] - 1), static_cast<uint16_t>(q[3] - 1)});
  }
  return fixtures::File3DS(fixtures::Object("cube", fixtures::VertexList(vertices) + fixtures::FaceList(faces)));
}

// A rectangle (0, 0) .. (x, 1) as one 3DFACE.
std::string Face3DWith(const char* x) {
  // DXF group codes 10 to 13 give the x values of the four corners, 20 to 23 the y values and 30
  // to 33 the z values: (0, 0), (x, 0), (x, 1), (0, 1).
  return fixtures::DXF({{"  0", "SECTION"}, {"  2", "ENTITIES"}, {"  0", "3DFACE"}, {"  8", "0"},
                        {" 10", "0"}, {" 20", "0"}, {" 30", "0"}, {" 11", x}, {" 21", "0"}, {" 31", "0"},
                        {" 12", x}, {" 22", "1"}, {" 32", "0"}, {" 13", "0"}, {" 23", "1"}, {" 33", "0"},
                        {"  0", "ENDSEC"}, {"  0", "EOF"}});
}

// A polygon mesh (flag 16) of 2 by 2 vertices; the bad x is on the fourth vertex, which is named
// as vertex 4.
std::string GridWith(const char* x) {
  std::string out = fixtures::DXF({{"  0", "SECTION"}, {"  2", "ENTITIES"}, {"  0", "POLYLINE"}, {"  8", "0"},
                                   {" 66", "1"}, {" 70", "16"}, {" 71", "2"}, {" 72", "2"}});
  const char* xs[4] = {"0", "1", "0", x};
  const char* ys[4] = {"0", "0", "1", "1"};
  for (int k = 0; k < 4; ++k)
    out += fixtures::DXF({{"  0", "VERTEX"}, {"  8", "0"}, {" 10", xs[k]}, {" 20", ys[k]}, {" 30", "0"}, {" 70", "64"}});
  return out + fixtures::DXF({{"  0", "SEQEND"}, {"  0", "ENDSEC"}, {"  0", "EOF"}});
}

// The bad value is the y of the third vertex, which is named as vertex 3.
std::string PolyfaceWith(float x) {
  return fixtures::DXF({{"  0", "SECTION"}, {"  2", "ENTITIES"}}) +
         fixtures::Polyface({{0, 0, 0}, {1, 0, 0}, {1, x, 0}, {0, 1, 0}}, {{1, 2, 3, 4}}) +
         fixtures::DXF({{"  0", "ENDSEC"}, {"  0", "EOF"}});
}

const float kInfinity = std::numeric_limits<float>::infinity();
const char* const kBeyond = "is beyond the accepted range";
const char* const kNotFinite = "is not a finite number";

// 1e300 and 2e15 are finite doubles but above the limit of 1e15, as is 1e20f as a float; only
// infinity and NaN give the not-finite reason.
std::vector<RangeCase> Cases() {
  return {
      {"huge.stl", AsciiTriangle("1e300"), "facet 1", kBeyond},
      {"large.stl", AsciiTriangle("2e15"), "facet 1", kBeyond},
      {"huge-binary.stl", BinaryCubeWith(1e20f), "facet 13", kBeyond},
      {"infinite-binary.stl", BinaryCubeWith(kInfinity), "facet 13", kNotFinite},
      {"nan-binary.stl", BinaryCubeWith(std::numeric_limits<float>::quiet_NaN()), "facet 13", kNotFinite},
      // The OBJ reader reads single precision: 1e300 arrives as infinity.
      {"huge.obj", "v 0 0 0\nv 1 0 0\nv 0 1e300 0\nf 1 2 3\n", "face 1", kNotFinite},
      {"large.obj", "v 0 0 0\nv 1 0 0\nv 0 1e20 0\nf 1 2 3\n", "face 1", kBeyond},
      {"huge.3ds", Cube3DSWith(1e20f), "triangle 3", kBeyond},
      {"infinite.3ds", Cube3DSWith(kInfinity), "triangle 3", kNotFinite},
      {"huge.dxf", Face3DWith("1e300"), "3DFACE 1", kBeyond},
      {"huge-grid.dxf", GridWith("1e300"), "POLYLINE mesh 1 vertex 4", kBeyond},
      {"huge-polyface.dxf", PolyfaceWith(1e20f), "polyface mesh 1 vertex 3", kBeyond},
  };
}

class ImportCoordinateRange : public testing::TestWithParam<RangeCase> {};

TEST_P(ImportCoordinateRange, IsRefusedWithTheFileTheEntityAndTheReason) {
  const RangeCase& c = GetParam();
  TzvMeshDesignImporter importer;
  std::unique_ptr<Assemblytyp> design;
  // A refusal must both fail and leave no design behind.
  EXPECT_FALSE(importer.ImportBytes(c.name, c.bytes, design));
  EXPECT_EQ(design, nullptr);
  const std::string failure = importer.FailureText();
  EXPECT_NE(failure.find(c.name), std::string::npos) << failure;
  // The colon checks that the entity is named as the label of the reason, not just mentioned
  // somewhere in the text.
  EXPECT_NE(failure.find(std::string(c.entity) + ":"), std::string::npos) << failure;
  EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
}

INSTANTIATE_TEST_SUITE_P(Readers, ImportCoordinateRange, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RangeCase>& info) {
                           std::string name = info.param.name;
                           // Test names allow only letters, digits and underscores, so
                           // "huge-binary.stl" becomes "huge_binary_stl".
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The limit itself is a coordinate like any other: the same files at 1e15 import.
TEST(ImportCoordinateRangeLimit, TheLimitIsAccepted) {
  ASSERT_EQ(kImportCoordinateLimit, 1e15);
  // A magnitude of exactly 1e15, negative in the STL, must import, so the limit itself is inside
  // the accepted range.
  for (const auto& [name, bytes] : std::vector<std::pair<const char*, std::string>>{
           {"limit.stl", AsciiTriangle("-1e15")}, {"limit.obj", "v 0 0 0\nv 1 0 0\nv 0 1e15 0\nf 1 2 3\n"},
           {"limit.dxf", Face3DWith("1e15")}, {"limit-grid.dxf", GridWith("1e15")}}) {
    TzvMeshDesignImporter importer;
    std::unique_ptr<Assemblytyp> design;
    EXPECT_TRUE(importer.ImportBytes(name, bytes, design)) << name << ": " << importer.FailureText();
    EXPECT_NE(design, nullptr) << name;
  }
}

}  // namespace
