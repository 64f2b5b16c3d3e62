/*
 * Checks that TzvMeshDesignImporter picks a reader from the file extension, builds an Assemblytyp
 * of MeshPartyp parts, and on failure reports a reason and hands back no design. Each case goes
 * through the Import helper, which uses a fresh importer and collects the result, the design and
 * FailureText together. The input bytes are STL, OBJ, 3DS and DXF files built by the reader
 * fixtures. Some cases then set CombineModels or the tolerance options and check how the number of
 * parts and the counts of faces, nodes, ridges and borders change.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "../facemodel/ReaderFixtures.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshPart.h"

namespace {

// Keeps the result, the design and the failure text together so that each case can check all three
// after a single call.
struct ImportRun {
  bool ok;
  std::unique_ptr<Assemblytyp> design;
  std::string failure;
};

// A new importer on each call keeps FailureText from an earlier import out of later checks. The
// options default to an empty set.
ImportRun Import(const std::string& name, const std::string& bytes, TzvFACImportOptions options = {}) {
  TzvMeshDesignImporter importer;
  importer.Options = options;
  ImportRun run;
  run.ok = importer.ImportBytes(name, bytes, run.design);
  run.failure = importer.FailureText();
  return run;
}

// Parts are numbered from 1. The static_cast assumes every part the importer creates is a
// MeshPartyp.
int Faces(const Assemblytyp& design, int index) {
  return static_cast<MeshPartyp*>(design.Part(index))->FaceModel().FaceCount();
}

// Builds two unit squares, x 0..1 and x 1..2, that share the side at x 1. Each is a 3DFACE whose
// 999 comment carries its own "EXT=" name, and the file ends with EOF.
std::string TwoLayers() {
  auto face = [](const char* layer, const char* x0, const char* x1) {
    return fixtures::DXF({{"  0", "3DFACE"}, {" 10", x0}, {" 20", "0"}, {" 30", "0"}, {" 11", x1}, {" 21", "0"},
                          {" 31", "0"}, {" 12", x1}, {" 22", "1"}, {" 32", "0"}, {" 13", x0}, {" 23", "1"},
                          {" 33", "0"}, {"999", layer}});
  };
  return face("EXT=A", "0", "1") + face("EXT=B", "1", "2") + fixtures::DXF({{"  0", "EOF"}});
}

TEST(MeshDesignImporter, DispatchesOnTheExtensionInAnyCase) {
  std::string stl = fixtures::CubeAsciiSTL();
  // The names differ in case, and one has a dot in its directory name. The extension is matched
  // without regard to case, and the directory's dot does not decide which reader is used.
  for (const char* name : {"cube.stl", "CUBE.STL", "dir.x/cube.Stl"}) {
    ImportRun run = Import(name, stl);
    ASSERT_TRUE(run.ok) << name << ": " << run.failure;
    // A cube as ASCII STL gives one part named Mesh-1 with ID 1, holding the cube's 12 triangles.
    ASSERT_EQ(run.design->Count(), 1);
    EXPECT_EQ(Faces(*run.design, 1), 12);
    EXPECT_EQ(run.design->Part(1)->Name(), "Mesh-1");
    EXPECT_EQ(run.design->Part(1)->ID(), 1);
  }
  // The same text named as a DXF (or with no extension) goes to the 3DFACE reader.
  for (const char* name : {"cube.dxf", "cube"}) {
    ImportRun run = Import(name, stl);
    EXPECT_FALSE(run.ok) << name;
    EXPECT_EQ(run.design, nullptr);
    EXPECT_NE(run.failure.find("DXF 3DFACE reader"), std::string::npos) << run.failure;
  }
  ImportRun obj = Import("cube.OBJ", fixtures::CubeOBJ());
  ASSERT_TRUE(obj.ok) << obj.failure;
  // The OBJ cube keeps its 6 quads as 6 faces, where the STL cube has 12 triangles.
  EXPECT_EQ(Faces(*obj.design, 1), 6);
}

TEST(MeshDesignImporter, STLThatIsNotASCIIIsReadAsBinary) {
  // The 80-byte header begins with "solid", the way ASCII STL does, yet the file must still be
  // read as binary.
  std::string cube = fixtures::BinarySTL(fixtures::CubeTriangles(), "solid cube\nmade by a program\nthat writes binary");
  ImportRun run = Import("cube.stl", cube);
  ASSERT_TRUE(run.ok) << run.failure;
  EXPECT_EQ(Faces(*run.design, 1), 12);
}

TEST(MeshDesignImporter, DXFGivesPartsFromMeshesAndFaces) {
  // A 3 × 4 grid of mesh vertices makes 2 × 3 = 6 quads. The two separate squares follow it.
  std::string file = fixtures::PolylineMesh(3, 4, nullptr) + TwoLayers();
  ImportRun run = Import("both.dxf", file);
  ASSERT_TRUE(run.ok) << run.failure;
  ASSERT_EQ(run.design->Count(), 3);
  EXPECT_EQ(Faces(*run.design, 1), 6);  // the grid first
  EXPECT_EQ(run.design->PartName(3), "Mesh-3");
  TzvFACImportOptions combine;
  combine.CombineModels = true;
  // With CombineModels the part count drops from 3 to 2.
  EXPECT_EQ(Import("both.dxf", file, combine).design->Count(), 2);
}

TEST(MeshDesignImporter, FailureKeepsASuppliedDesignAndReleasesACreatedOne) {
  TzvMeshDesignImporter importer;
  auto design = std::make_unique<Assemblytyp>();
  Assemblytyp* supplied = design.get();
  // Empty bytes fail, but a design the caller passed in is neither released nor replaced.
  EXPECT_FALSE(importer.ImportBytes("x.stl", "", design));
  EXPECT_EQ(design.get(), supplied);
  std::unique_ptr<Assemblytyp> none;
  // A missing file leaves an empty pointer empty. The failure text carries the path and the
  // system's error message.
  EXPECT_FALSE(importer.ImportFile("/nonexistent/dir/x.stl", none));
  EXPECT_EQ(none, nullptr);
  EXPECT_NE(importer.FailureText().find("File Open: /nonexistent/dir/x.stl: No such file or directory"), std::string::npos)
      << importer.FailureText();
}

TEST(MeshDesignImporter, DamagedFilesFailCleanlyAndSayWhy) {
  std::string cube = fixtures::BinarySTL(fixtures::CubeTriangles());
  std::string cube3ds = fixtures::File3DS(fixtures::Object(
      "t", fixtures::VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + fixtures::FaceList({{0, 1, 2}})));
  std::string garbage;
  // Fills 3000 bytes with a fixed, repeatable pattern that no reader can accept.
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 7919) % 251);
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"empty.stl", "", "STL binary reader: byte 0: file ends inside the 80-byte header"},
      {"truncated.stl", cube.substr(0, cube.size() - 30), "STL binary reader: byte 654: file ends inside facet 12 of 12"},
      {"count.stl", cube.substr(0, 84 + 50 * 5), "facet 6 of 12"},
      {"garbage.stl", garbage, "STL binary reader"},
      {"ascii-broken.stl", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 1 2\n", "STL ASCII reader: line 4: Invalid Vertex"},
      {"empty.obj", "", "OBJ reader: no faces"},
      {"number.obj", "v 1 2 x\n", "OBJ reader: line 1: \"X\" is not a number"},
      {"indices.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "1 faces skipped"},
      {"empty.3ds", "", "3DS reader: no faces (not a 3DS file: only 0 bytes)"},
      {"truncated.3ds", cube3ds.substr(0, cube3ds.size() - 4), "3DS reader: byte"},
      {"garbage.3ds", garbage, "3DS reader"},
      {"empty.dxf", "", "DXF 3DFACE reader"},
      {"garbage.dxf", garbage, "DXF 3DFACE reader"},
      {"short-mesh.dxf", fixtures::PolylineMesh(3, 3, nullptr, 4), "vertex 5 missing or incomplete"},
      {"bad-polyface.dxf", fixtures::Polyface({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{1, 2, 3}, {1, 2, 7}}),
       "DXF polyface reader: 1 faces read, none valid (1 face records skipped"},
  };
  // For every case the import must fail, return no design, start the failure text with the fixed
  // prefix (rfind at 0 tests the prefix) and contain the case's reason.
  for (const Case& c : cases) {
    ImportRun run = Import(c.name, c.bytes);
    EXPECT_FALSE(run.ok) << c.name;
    EXPECT_EQ(run.design, nullptr) << c.name;
    EXPECT_EQ(run.failure.rfind("Failed to import mesh: ", 0), 0u) << c.name << ": " << run.failure;
    EXPECT_NE(run.failure.find(c.reason), std::string::npos) << c.name << ": " << run.failure;
  }
}

// The cube with its top split into two triangles along an invisible diagonal, and a square
// apart from it: two pieces, as polyface faces and as 3DFACE entities.
struct SplitSurface {
  // Starts from the 8 cube corners. The 1-based indices in faces refer to this list.
  std::vector<std::vector<float>> vertices = fixtures::CubeCorners();
  std::vector<std::vector<int>> faces;
  SplitSurface() {
    for (const auto& q : fixtures::CubeQuads()) {
      // The top quad is swapped for two triangles. The negative -7 marks the edge from 7 back to
      // 5, the diagonal, as invisible, as DXF polyface faces do.
      if (q[0] == 5) {
        faces.push_back({5, 6, -7});
        faces.push_back({5, 7, 8});
      } else {
        faces.push_back(q);
      }
    }
    // Adds a square at x 5..6 in the z 0 plane as vertices 9 to 12. It is kept apart from the
    // cube.
    for (std::vector<float> v : {std::vector<float>{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}}) vertices.push_back(v);
    faces.push_back({9, 10, 11, 12});
  }
  // Gives the same faces with the signs dropped, the form used when the faces are written as
  // 3DFACE entities.
  std::vector<std::vector<int>> Unsigned() const {
    auto out = faces;
    for (auto& f : out)
      for (int& i : f) i = std::abs(i);
    return out;
  }
};

// Collects faces, nodes, ridges and borders for each part, in part order.
std::vector<std::vector<int>> PartCounts(const Assemblytyp& design) {
  std::vector<std::vector<int>> counts;
  for (int i = 1; i <= design.Count(); ++i) {
    const TzvFACModel& model = static_cast<MeshPartyp*>(design.Part(i))->FaceModel();
    counts.push_back({model.FaceCount(), model.NodeCount(), model.RidgeCount(), model.BorderCount()});
  }
  return counts;
}

TEST(MeshDesignImporter, PolyfaceAndThreeDFaceFilesOfOneSurfaceGiveTheSameParts) {
  SplitSurface surface;
  std::string eof = fixtures::DXF({{"  0", "EOF"}});
  ImportRun polyface = Import("surface.dxf", fixtures::Polyface(surface.vertices, surface.faces) + eof);
  ImportRun faces = Import("surface.dxf", fixtures::Faces3D(surface.vertices, surface.Unsigned()) + eof);
  ASSERT_TRUE(polyface.ok) << polyface.failure;
  ASSERT_TRUE(faces.ok) << faces.failure;
  // The cube has 5 quads and 2 triangles, which is 7 faces, 8 nodes, 12 edges plus the diagonal
  // (13 ridges) and no border. The loose square has 1 face, 4 nodes, 4 ridges and 1 border.
  const std::vector<std::vector<int>> expected = {{7, 8, 13, 0}, {1, 4, 4, 1}};  // closed cube, loose square
  EXPECT_EQ(PartCounts(*polyface.design), expected);
  EXPECT_EQ(PartCounts(*faces.design), expected);
}

TEST(MeshDesignImporter, PolyfaceMeshesAreGroupedByLayer) {
  // Two squares sharing a side, on two layers: two parts unless models are combined.
  const std::vector<std::vector<float>> left = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::vector<std::vector<float>> right = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
  // The third argument puts each polyface on its own layer, "A" or "B".
  std::string file = fixtures::Polyface(left, {{1, 2, 3, 4}}, "A") + fixtures::Polyface(right, {{1, 2, 3, 4}}, "B") +
                     fixtures::DXF({{"  0", "EOF"}});
  ImportRun apart = Import("layers.dxf", file);
  ASSERT_TRUE(apart.ok) << apart.failure;
  EXPECT_EQ(apart.design->Count(), 2);
  TzvFACImportOptions combine;
  combine.CombineModels = true;
  ImportRun joined = Import("layers.dxf", file, combine);
  ASSERT_TRUE(joined.ok) << joined.failure;
  ASSERT_EQ(joined.design->Count(), 1);
  const TzvFACModel& model = static_cast<MeshPartyp*>(joined.design->Part(1))->FaceModel();
  EXPECT_EQ(model.FaceCount(), 2);
  // When models are combined, each layer stays as a separate group inside the single part.
  EXPECT_EQ(model.GroupCount(), 2);
}

TEST(MeshDesignImporter, ToleranceSnapsNearCornersTogether) {
  // Two triangles meeting along a side whose shared corners differ by 1e-4.
  std::vector<fixtures::Tri> tris = {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
                                     {{{1.0001f, 0, 0}, {1, 1, 0}, {0, 1.0001f, 0}}}};
  std::string file = fixtures::BinarySTL(tris);
  EXPECT_EQ(Import("two.stl", file).design->Count(), 2);
  TzvFACImportOptions snap;
  snap.UseTolerance = true;
  // A tolerance of 0.01 is larger than the 1e-4 offset, so the corners snap together and the two
  // triangles join into one part.
  snap.Tolerance = 0.01;
  ImportRun joined = Import("two.stl", file, snap);
  ASSERT_TRUE(joined.ok);
  EXPECT_EQ(joined.design->Count(), 1);
}

}  // namespace
