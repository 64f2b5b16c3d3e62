#include <gtest/gtest.h>

#include <sstream>

#include "ReaderFixtures.h"
#include "facemodel/ZelPolylineMesh.h"

namespace {

/// A POLYLINE mesh of rows x columns vertices at (column, row, 0); flags as given
/// (nullptr: no group code 70).
std::string Mesh(int rows, int columns, const char* flags, int vertices = -1, bool pole = false) {
  std::string rowsText = std::to_string(rows), columnsText = std::to_string(columns);
  std::string out = fixtures::DXF({{"  0", "POLYLINE"}, {"  8", "0"}, {" 66", "1"}});
  if (flags) out += fixtures::DXF({{" 70", flags}});
  out += fixtures::DXF({{" 71", rowsText.c_str()}, {" 72", columnsText.c_str()}});
  int count = vertices < 0 ? rows * columns : vertices;
  for (int k = 0; k < count; ++k) {
    int row = k / columns, column = k % columns;
    std::string x = std::to_string(pole && row == 0 ? 0 : column), y = std::to_string(row);
    out += fixtures::DXF({{"  0", "VERTEX"}, {"  8", "0"}, {" 10", x.c_str()}, {" 20", y.c_str()}, {" 30", "0"},
                          {" 70", "64"}});
  }
  return out + fixtures::DXF({{"  0", "SEQEND"}});
}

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
  MeshRun run = Read(Mesh(3, 4, "16"));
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
    MeshRun run = Read(Mesh(3, 4, "33") + Mesh(3, 4, c.flags));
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
  MeshRun run = Read(Mesh(3, 4, nullptr, -1, true));
  ASSERT_TRUE(run.ok);
  const TzvPLMPolylineMesh& mesh = *run.meshes[0];
  for (int j = 0; j < 4; ++j) EXPECT_EQ(mesh.GridNode(j, 0)->Position.x, 0.0);
}

TEST(PolylineMesh, PlainPolylinesArePassedOver) {
  std::string plain = fixtures::DXF({{"  0", "POLYLINE"}, {" 70", "8"}, {"  0", "VERTEX"}, {" 10", "0"},
                                     {" 20", "0"}, {" 30", "0"}, {"  0", "SEQEND"}});
  MeshRun run = Read(plain + Mesh(2, 2, nullptr));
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
      {Mesh(3, 4, nullptr, 11), 0, "vertex 12 missing or incomplete"},
      // Counts far larger than the data: the read ends at the end of the file.
      {Mesh(2000000000, 2000000000, "64", 3), 0, "vertex 4 missing"},
      {Mesh(1, 4, nullptr), 0, "has no cells"},
      {Mesh(2, 2, nullptr) + Mesh(3, 3, nullptr, 5), 1, ""},
  };
  for (const Case& c : cases) {
    MeshRun run = Read(c.text);
    EXPECT_EQ(run.ok, c.meshes > 0);
    EXPECT_EQ(run.meshes.size(), c.meshes);
    EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error << " / " << c.message;
  }
}

}  // namespace
