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
};

MeshRun Read(const std::string& text) {
  TzvPLMDXFPolylineImporter reader("test.dxf", nullptr);
  std::istringstream in(text + fixtures::DXF({{"  0", "EOF"}}));
  MeshRun run;
  run.ok = reader.Read(in);
  run.meshes = reader.TakeMeshes();
  run.error = reader.LastError();
  EXPECT_EQ(reader.MeshCount(), 0);
  return run;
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
    const TzvPLM3DNode* first = mesh.GridNode(c.columns == 5 ? 0 : c.columns - 1, c.rows == 4 ? 0 : c.rows - 1);
    EXPECT_EQ(last->Position.x, first->Position.x);
    EXPECT_EQ(last->Position.y, first->Position.y);
  }
}

TEST(PolylineMesh, PoleRowKeepsItsRepeatedVertices) {
  MeshRun run = Read(PolylineMesh(3, 4, nullptr, -1, true));
  ASSERT_TRUE(run.ok);
  const TzvPLMPolylineMesh& mesh = *run.meshes[0];
  for (int j = 0; j < 4; ++j) EXPECT_EQ(mesh.GridNode(j, 0)->Position.x, 0.0);
}

TEST(PolylineMesh, PlainPolylinesArePassedOver) {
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
      {PolylineMesh(2000000000, 2000000000, "64", 3), 0, "vertex 4 missing"},
      {PolylineMesh(1, 4, nullptr), 0, "has no cells"},
      {PolylineMesh(2, 2, nullptr) + PolylineMesh(3, 3, nullptr, 5), 1, ""},
  };
  for (const Case& c : cases) {
    MeshRun run = Read(c.text);
    EXPECT_EQ(run.ok, c.meshes > 0);
    EXPECT_EQ(run.meshes.size(), c.meshes);
    EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error << " / " << c.message;
  }
}

}  // namespace
