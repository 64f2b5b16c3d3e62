/*
 * Tests the OBJ reader on text built in memory, either through the Read helper, which gathers each
 * polygon the importer passes to OnPolygon along with its result, last error and skipped-face
 * count, or through LoadOBJModel into a TModel. The shared kVertices list gives six numbered
 * vertices, so face lines can name corners 1 to 6. The cases cover the forms a vertex reference
 * may take, group handling, locale-independent number parsing, errors that stop the import at a
 * given line, faces that are skipped and counted, and material libraries that can refuse a model.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <sstream>

#include "facemodel/ZelOBJImport.h"

namespace {

using Polygon = std::vector<TzvReadPoint>;

// The outcome of one Read call; polygons holds the corner points in the order the reader delivered
// them.
struct OBJRun {
  bool ok;
  std::vector<Polygon> polygons;
  std::string error;
  int64_t skipped;
};

OBJRun Read(const std::string& text) {
  TzvOBJImporter reader("test.obj", nullptr);
  OBJRun run;
  // The callback captures run by reference, which works because the reader is used only inside
  // this function.
  reader.OnPolygon = [&](const Polygon& p) { run.polygons.push_back(p); };
  std::istringstream in(text);
  run.ok = reader.Read(in);
  run.error = reader.LastError();
  run.skipped = reader.SkippedFaces();
  return run;
}

// Vertex 2 is (1, 0, 0), vertex 3 is (1, 1, 0), vertex 5 is (0.5, 1.5, 0) and vertex 6 is (-0.5,
// 0.5, 0).
const std::string kVertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 1.5 0\nv -0.5 0.5 0\n";

TEST(OBJReader, EveryReferenceFormNamesTheVertex) {
  for (const char* face : {"f 1/1/1 2/2/2 3/3/3", "f 1//7 2//7 3//7", "f 1/4 2/5 3/6", "f 1 2 3",
                           "F 1 2 3", "f 1 2 3  \t"}) {
    // Corner 2 having x 1 and corner 3 having y 1 shows that the first number of each reference
    // picks the vertex, whatever texture or normal numbers follow, and also for an upper-case F or
    // trailing blanks.
    OBJRun run = Read(kVertices + "vt 0 0\nvn 0 0 1\ng part\n" + face + "\n");
    ASSERT_TRUE(run.ok) << face << ": " << run.error;
    ASSERT_EQ(run.polygons.size(), 1u) << face;
    EXPECT_EQ(run.polygons[0].size(), 3u);
    EXPECT_EQ(run.polygons[0][1].x, 1.0);
    EXPECT_EQ(run.polygons[0][2].y, 1.0);
  }
}

TEST(OBJReader, PolygonsKeepTheirCornerCountAndOrder) {
  // In "f 6 1 4 5 3 2", corner 0 is vertex 6 (x -0.5) and corner 3 is vertex 5 (y 1.5), so the
  // corner order is kept.
  OBJRun run = Read(kVertices + "g a\nf 1 2 3 4\nG B\nf 6 1 4 5 3 2\n");
  ASSERT_TRUE(run.ok) << run.error;
  ASSERT_EQ(run.polygons.size(), 2u);
  EXPECT_EQ(run.polygons[0].size(), 4u);
  ASSERT_EQ(run.polygons[1].size(), 6u);
  EXPECT_EQ(run.polygons[1][0].x, -0.5);
  EXPECT_EQ(run.polygons[1][3].y, 1.5);
}

TEST(OBJReader, FacesWithoutOrBeforeAGroupAreImported) {
  OBJRun none = Read(kVertices + "f 1 2 3\nf 1 3 4\n");
  EXPECT_TRUE(none.ok);
  EXPECT_EQ(none.polygons.size(), 2u);
  OBJRun before = Read(kVertices + "f 1 2 3\no thing\ng later\nf 1 3 4\n");
  EXPECT_EQ(before.polygons.size(), 2u);
}

TEST(OBJReader, GroupNamesAreUpperCaseAndObjectLinesStartNoGroup) {
  TModel model;
  std::string error;
  // The blanks around "Hull Side" are dropped and the name is upper-cased; the o, s, l and usemtl
  // lines start no new group, so both faces land in the one group.
  std::istringstream in(kVertices + "o first\ng  Hull Side \nf 1 2 3\ns 1\nl 1 2\nusemtl red\nf 1 3 4\n");
  ASSERT_TRUE(LoadOBJModel(in, model, error)) << error;
  ASSERT_EQ(model.GroupCount(), 1);
  EXPECT_EQ(model.Groups[0].Name, "HULL SIDE");
  EXPECT_EQ(model.Groups[0].Faces.size(), 2u);
  EXPECT_EQ(model.VertexCount(), 6);
}

TEST(OBJReader, DecimalPointIsReadInEveryLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale may overwrite the string it returned, so the name is copied before the locale is
  // changed.
  std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale where installed
  OBJRun run = Read("v 0.25 1e-1 -2.5\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  // The locale is restored before any ASSERT, because a failing ASSERT returns early and would
  // leave the comma locale in place for later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_EQ(run.polygons[0][0].x, 0.25);
  EXPECT_FLOAT_EQ(static_cast<float>(run.polygons[0][0].y), 0.1f);
  EXPECT_EQ(run.polygons[0][0].z, -2.5);
}

TEST(OBJReader, LinesThatDoNotConvertEndTheImportWithTheLine) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"v 1 2 3 1\n", "line 1: \"3 1\" is not a number"},
      {"v 1  2 3\n", "line 1: \"\" is not a number"},
      {"v 1 2\n", "line 1: three numbers expected"},
      {"v 1 2 x\n", "line 1: \"X\" is not a number"},
      {"\n# c\nvt 0.5 0.5 0\n", "line 3: \"0.5 0\" is not a number"},
      {"vn 0 0\n", "line 1: three numbers expected"},
      {kVertices + "f 1 2 x\n", "line 7: \"X\" is not a vertex reference number"},
      {kVertices + "f 1  2 3\n", "line 7: two blanks in a row"},
      {kVertices + "f 1/a 2 3\n", "line 7: \"A\" is not a vertex reference number"},
  };
  for (const Case& c : cases) {
    OBJRun run = Read(c.text);
    EXPECT_FALSE(run.ok) << c.message;
    EXPECT_TRUE(run.polygons.empty());
    EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error << " / " << c.message;
  }
}

TEST(OBJReader, FacesOutsideTheVertexListAreSkipped) {
  // Five faces are skipped and counted: "f 1 2 7" names a seventh vertex, "f 0 1 2" uses zero, "f
  // -1 -2 -3" uses negative numbers, "f 1 2" has two corners and "f" has none; only "f 1 2 3"
  // arrives.
  OBJRun run = Read(kVertices + "f 1 2 3\nf 1 2 7\nf 0 1 2\nf -1 -2 -3\nf 1 2\nf\n");
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.polygons.size(), 1u);
  EXPECT_EQ(run.skipped, 5);
  EXPECT_NE(run.error.find("5 faces skipped"), std::string::npos) << run.error;
}

TEST(OBJReader, MaterialLibraryNumbersCanRefuseTheModel) {
  std::map<std::string, std::string> libraries = {
      {"good.mtl", "# lib\nKd 1 1 1\nnewmtl red\nKa 0 0 0\nKd 1 0 0\nNs 60\nmap_Kd x.png\n"},
      {"bad.mtl", "newmtl red\nKd 1 0 zero\n"},
  };
  // The opener returns nullptr for a name it does not know; as the missing.mtl case expects, the
  // model still loads.
  TzvOBJLibraryOpener opener = [&](const std::string& name) -> std::unique_ptr<std::istream> {
    auto it = libraries.find(name);
    if (it == libraries.end()) return nullptr;
    return std::make_unique<std::istringstream>(it->second);
  };
  for (const auto& [library, ok] : std::vector<std::pair<std::string, bool>>{
           {"good.mtl", true}, {"bad.mtl", false}, {"missing.mtl", true}}) {
    TModel model;
    std::string error;
    std::istringstream in("mtllib " + library + "\n" + kVertices + "f 1 2 3\n");
    EXPECT_EQ(LoadOBJModel(in, model, error, opener), ok) << library << ": " << error;
    if (!ok) {
      EXPECT_NE(error.find("material library bad.mtl: line 2"), std::string::npos) << error;
    }
  }
}

}  // namespace
