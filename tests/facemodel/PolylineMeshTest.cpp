/*
 * Tests the DXF POLYLINE mesh reader. Read appends an EOF entity, runs the reader, then takes
 * ownership of the grid meshes and polyface meshes it built, along with its last error. The
 * fixtures in ReaderFixtures.h write the POLYLINE, VERTEX and SEQEND groups, placing grid vertex k
 * at (column, row, 0) with row k / columns and column k % columns. The cases cover grid size and
 * closed flags, pole rows, passing over non-mesh polylines, truncated or degenerate meshes, and
 * polyface face records with invisible edges.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ReaderFixtures.h"
#include "facemodel/ZelPolylineMesh.h"

namespace {

using fixtures::PolylineMesh;

struct MeshRun {
  bool ok;
  std::vector<std::unique_ptr<TzvPLMPolylineMesh>> meshes;
  std::string error;
  std::vector<std::unique_ptr<TzvPLMPolyfaceMesh>> polyfaces;
};

MeshRun Read(const std::string& text) {
  TzvPLMDXFPolylineImporter reader("test.dxf", nullptr);
  // Each input is closed with an EOF entity, so every case ends the same way.
  std::istringstream in(text + fixtures::DXF({{"  0", "EOF"}}));
  MeshRun run;
  run.ok = reader.Read(in);
  run.meshes = reader.TakeMeshes();
  run.error = reader.LastError();
  run.polyfaces = reader.TakePolyfaces();
  // Once TakeMeshes has run, the reader is expected to hold no meshes, which shows the meshes were
  // moved out rather than shared.
  EXPECT_EQ(reader.MeshCount(), 0);
  return run;
}

// A polyface mesh whose POLYLINE counts two face records but holds one.
std::string PolyfaceClaimingTwoFaces() {
  std::string text = fixtures::Polyface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
  const std::string count = " 72\r\n1\r\n";
  // The first " 72" pair is the POLYLINE header's face count (the header comes before any face
  // record, whose own code 72 here holds 2), so only that count is raised from 1 to 2.
  return text.replace(text.find(count), count.size(), " 72\r\n2\r\n");
}

TEST(PolylineMesh, OpenGridKeepsRowsAndColumns) {
  MeshRun run = Read(PolylineMesh(3, 4, "16"));
  ASSERT_TRUE(run.ok) << run.error;
  ASSERT_EQ(run.meshes.size(), 1u);
  const TzvPLMPolylineMesh& mesh = *run.meshes[0];
  EXPECT_EQ(mesh.Rows(), 3);
  EXPECT_EQ(mesh.Columns(), 4);
  EXPECT_EQ(mesh.GridNode(3, 2)->Position.x, 3.0);
  EXPECT_EQ(mesh.GridNode(3, 2)->Position.y, 2.0);
  EXPECT_EQ(mesh.GridNode(3, 2)->Line->RowIndex, 2);
  EXPECT_EQ(mesh.GridNode(4, 0), nullptr);
  EXPECT_EQ(mesh.GridNode(0, 3), nullptr);
}

TEST(PolylineMesh, ClosedFlagsRepeatTheFirstColumnOrRow) {
  struct Case {
    const char* flags;
    int rows, columns;
  } cases[] = {{"32", 3, 5}, {"1", 4, 4}, {"33", 4, 5}, {nullptr, 3, 4}};
  for (const Case& c : cases) {
    // A closed mesh before it must not make the next (without code 70) closed.
    MeshRun run = Read(PolylineMesh(3, 4, "33") + PolylineMesh(3, 4, c.flags));
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_EQ(run.meshes.size(), 2u);
    const TzvPLMPolylineMesh& mesh = *run.meshes[1];
    EXPECT_EQ(mesh.Rows(), c.rows) << (c.flags ? c.flags : "none");
    EXPECT_EQ(mesh.Columns(), c.columns) << (c.flags ? c.flags : "none");
    const TzvPLM3DNode* last = mesh.GridNode(c.columns - 1, c.rows - 1);
    // For "32", the last node (4, 2) is compared with (0, 2), the repeat of the first column; with
    // no flags, the last node is compared with itself.
    const TzvPLM3DNode* first = mesh.GridNode(c.columns == 5 ? 0 : c.columns - 1, c.rows == 4 ? 0 : c.rows - 1);
    EXPECT_EQ(last->Position.x, first->Position.x);
    EXPECT_EQ(last->Position.y, first->Position.y);
  }
}

TEST(PolylineMesh, PoleRowKeepsItsRepeatedVertices) {
  // With pole set, all four vertices of row 0 sit at the origin; they stay four separate grid
  // nodes rather than one.
  MeshRun run = Read(PolylineMesh(3, 4, nullptr, -1, true));
  ASSERT_TRUE(run.ok);
  const TzvPLMPolylineMesh& mesh = *run.meshes[0];
  for (int j = 0; j < 4; ++j) EXPECT_EQ(mesh.GridNode(j, 0)->Position.x, 0.0);
}

TEST(PolylineMesh, PlainPolylinesArePassedOver) {
  // Flag 8 marks a POLYLINE that is not a mesh, so only the grid after it is counted.
  std::string plain = fixtures::DXF({{"  0", "POLYLINE"}, {" 70", "8"}, {"  0", "VERTEX"}, {" 10", "0"},
                                     {" 20", "0"}, {" 30", "0"}, {"  0", "SEQEND"}});
  MeshRun run = Read(plain + PolylineMesh(2, 2, nullptr));
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_EQ(run.meshes.size(), 1u);
}

TEST(PolylineMesh, IncompleteOrFlatMeshesEndTheScan) {
  struct Case {
    std::string text;
    size_t meshes;
    std::string message;
  } cases[] = {
      {"", 0, "no POLYLINE mesh"},
      {PolylineMesh(3, 4, nullptr, 11), 0, "vertex 12 missing or incomplete"},
      // Counts far larger than the data: the read ends at the end of the file.
      {PolylineMesh(2000000000, 2000000000, "16", 3), 0, "vertex 4 missing"},
      {PolylineMesh(2000000000, 2000000000, "64", 3), 0, "polyface mesh of 2000000000 vertices and 2000000000 faces: vertex 4 missing"},
      {PolyfaceClaimingTwoFaces(), 0, "face record 2 missing"},
      {PolylineMesh(1, 4, nullptr), 0, "has no cells"},
      {PolylineMesh(2, 2, nullptr) + PolylineMesh(3, 3, nullptr, 5), 1, ""},
  };
  for (const Case& c : cases) {
    MeshRun run = Read(c.text);
    // ok is expected exactly when at least one mesh was read; in the last case the complete 2x2
    // mesh is kept even though the following 3x3 mesh stops at vertex 6, and its empty message
    // matches any error.
    EXPECT_EQ(run.ok, c.meshes > 0) << c.message;
    EXPECT_TRUE(run.polyfaces.empty()) << c.message;
    EXPECT_EQ(run.meshes.size(), c.meshes);
    EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error << " / " << c.message;
  }
}

TEST(PolylineMesh, PolyfaceKeepsQuadsTrianglesAndInvisibleEdgesAndSkipsBadFaces) {
  const std::vector<std::vector<float>> vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
  const std::vector<std::vector<int>> faces = {
      {1, 2, 3, 4},   // a quadrilateral
      {2, 5, -3},     // a triangle whose edge from its third corner back to its first is invisible
      {1, 2, 9},      // names a vertex the mesh does not have: skipped and counted
      {2, 5, 3, 0},   // a zero ends the face: a triangle
      {1, 2},         // two corners: skipped and counted
      {-1, 3, 4, -2}, // invisible edges at the first and the last corner
  };
  MeshRun run = Read(fixtures::Polyface(vertices, faces, " HULL ") + PolylineMesh(2, 2, nullptr));
  ASSERT_TRUE(run.ok) << run.error;
  ASSERT_EQ(run.meshes.size(), 1u);  // the grid after it is read as before
  ASSERT_EQ(run.polyfaces.size(), 1u);
  const TzvPLMPolyfaceMesh& mesh = *run.polyfaces[0];
  EXPECT_EQ(mesh.Layer, "HULL");
  ASSERT_EQ(mesh.Vertices.size(), 5u);
  EXPECT_EQ(mesh.Vertices[4].x, 2.0);
  EXPECT_EQ(mesh.SkippedFaces, 2);
  struct Expected {
    std::vector<int32_t> corners;
    uint8_t invisible;
  } expected[] = {{{0, 1, 2, 3}, 0}, {{1, 4, 2}, 0b100}, {{1, 4, 2}, 0}, {{0, 2, 3, 1}, 0b1001}};
  ASSERT_EQ(mesh.Faces.size(), std::size(expected));
  for (size_t i = 0; i < mesh.Faces.size(); ++i) {
    const TzvPLMPolyfaceFace& face = mesh.Faces[i];
    EXPECT_EQ(std::vector<int32_t>(face.Corners, face.Corners + face.CornerCount), expected[i].corners) << i;
    EXPECT_EQ(face.InvisibleEdges, expected[i].invisible) << i;
  }
}

}  // namespace
