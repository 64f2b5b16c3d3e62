#include <gtest/gtest.h>

#include <sstream>

#include "ReaderFixtures.h"
#include "facemodel/Zel3DSImport.h"
#include "platform/TzvPlatform.h"
#include "platform/TzvScriptedPlatform.h"

namespace {

using fixtures::Chunk;
using fixtures::FaceList;
using fixtures::File3DS;
using fixtures::Object;
using fixtures::VertexList;

struct Run3DS {
  bool ok;
  std::vector<Tzv3DSTriangle> triangles;
  std::string error;
  int64_t skipped;
};

Run3DS Read(const std::string& bytes) {
  Tzv3DSImporter reader("test.3ds", nullptr);
  Run3DS run;
  reader.OnTriangle = [&](const Tzv3DSTriangle& t) { run.triangles.push_back(t); };
  std::istringstream in(bytes);
  run.ok = reader.Read(in);
  run.error = reader.LastError();
  run.skipped = reader.SkippedFaces();
  return run;
}

const std::string kBoxCorner = VertexList({{1, 2, 3}, {4, 2, 3}, {1, 5, 3}}) + FaceList({{0, 1, 2}});

TEST(Reader3DS, MapsFileZUpToModelYUp) {
  Run3DS run = Read(File3DS(Object("box", kBoxCorner)));
  ASSERT_TRUE(run.ok) << run.error;
  ASSERT_EQ(run.triangles.size(), 1u);
  const TzvReadPoint& p = run.triangles[0].Corners[0];
  EXPECT_EQ(p.x, 1.0);
  EXPECT_EQ(p.y, 3.0);
  EXPECT_EQ(p.z, -2.0);
  EXPECT_EQ(run.triangles[0].Corners[2].z, -5.0);
}

TEST(Reader3DS, ObjectsInFileOrderAndFaceSubChunksWalkedAsSiblings) {
  std::string material = Chunk(0x4130, std::string("red") + '\0' + std::string(4, '\x01'));
  std::string first = VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + FaceList({{0, 1, 2}}, material) +
                      Chunk(0x4140, std::string(2, '\0'));
  std::string second = VertexList({{5, 0, 0}, {6, 0, 0}, {5, 1, 0}}) + FaceList({{2, 1, 0}});
  std::string file = File3DS(Chunk(0xAFFF, Chunk(0xA000, std::string("m") + '\0')) + Object("a", first) +
                             Object("b", second)) +
                     Chunk(0xB000, std::string(10, 'k'));
  Run3DS run = Read(file);
  ASSERT_TRUE(run.ok) << run.error;
  ASSERT_EQ(run.triangles.size(), 2u);
  EXPECT_EQ(run.triangles[0].Corners[1].x, 1.0);
  EXPECT_EQ(run.triangles[1].Corners[0].x, 5.0);  // indices 2, 1, 0 in that order
  EXPECT_EQ(run.triangles[1].Corners[0].y, 0.0);
  EXPECT_EQ(run.triangles[1].Corners[0].z, -1.0);
}

TEST(Reader3DS, LargeIndicesStayPositive) {
  std::vector<std::vector<float>> vertices(40000, std::vector<float>{0, 0, 0});
  vertices[39999] = {7, 0, 0};
  vertices[32768] = {0, 7, 0};
  Run3DS run = Read(File3DS(Object("big", VertexList(vertices) + FaceList({{0, 39999, 32768}, {0, 1, 40000}}))));
  ASSERT_TRUE(run.ok) << run.error;
  ASSERT_EQ(run.triangles.size(), 1u);
  EXPECT_EQ(run.triangles[0].Corners[1].x, 7.0);
  EXPECT_EQ(run.triangles[0].Corners[2].z, -7.0);
  EXPECT_EQ(run.skipped, 1);  // index 40000 names no vertex
}

TEST(Reader3DS, EditorWithoutMeshVersionKeepsItsFirstObject) {
  Run3DS run = Read(Chunk(0x4D4D, Chunk(0x3D3D, Object("first", kBoxCorner) + Object("second", kBoxCorner))));
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_EQ(run.triangles.size(), 2u);
}

TEST(Reader3DS, ForeignFilesGiveNoTriangles) {
  Run3DS editorOnly = Read(Chunk(0x3D3D, Object("a", kBoxCorner)));
  EXPECT_TRUE(editorOnly.ok);
  EXPECT_TRUE(editorOnly.triangles.empty());
  EXPECT_NE(editorOnly.error.find("first chunk id 0x3D3D"), std::string::npos) << editorOnly.error;
  Run3DS empty = Read("");
  EXPECT_TRUE(empty.triangles.empty());
}

TEST(Reader3DS, NewerVersionWarnsOnceAndLoads) {
  TzvScriptedPlatform platform;
  std::string version;
  fixtures::PutU32(version, 4);
  Run3DS run = Read(File3DS(Object("box", kBoxCorner), Chunk(0x0002, version)));
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.triangles.size(), 1u);
  ASSERT_EQ(platform.dialogs.asked.size(), 1u);
  EXPECT_EQ(platform.dialogs.asked[0].text, "Unsupported file version.");
  EXPECT_EQ(platform.dialogs.asked[0].caption, "Warning");
}

TEST(Reader3DS, DamagedFilesStopCleanlyWithTheOffset) {
  std::string good = File3DS(Object("box", kBoxCorner));
  struct Case {
    std::string name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 5), "runs past the end of the file"},
      {"child longer than parent",
       Chunk(0x4D4D, Chunk(0x3D3D, std::string(10, '\0'), 400)) + std::string(500, 'x'),
       "runs past its parent chunk"},
      {"length below header", Chunk(0x4D4D, Chunk(0x3D3D, std::string(10, '\0'), 3)), "has length 3"},
      {"vertex count exceeds chunk",
       File3DS(Object("a", VertexList({{0, 0, 0}}, 1000) + FaceList({{0, 0, 0}}))), "list of 1000 items"},
      {"face count exceeds chunk", File3DS(Object("a", VertexList({{0, 0, 0}}) + FaceList({{0, 0, 0}}, {}, 9))),
       "list of 9 items"},
      {"name without zero", Chunk(0x4D4D, Chunk(0x4000, "abcdef")), "name without closing zero byte"},
      {"header cut inside parent", Chunk(0x4D4D, std::string(3, '\x01')), "chunk header runs past its parent"},
  };
  for (const Case& c : cases) {
    Run3DS run = Read(c.bytes);
    EXPECT_FALSE(run.ok) << c.name;
    EXPECT_TRUE(run.triangles.empty()) << c.name;
    EXPECT_NE(run.error.find("byte "), std::string::npos) << c.name << ": " << run.error;
    EXPECT_NE(run.error.find(c.message), std::string::npos) << c.name << ": " << run.error;
  }
}

TEST(Reader3DS, DeepNestingIsRefusedNotRecursedInto) {
  std::string nested = kBoxCorner;
  for (int i = 0; i < 5000; ++i) nested = Chunk(0x4100, nested);
  Run3DS run = Read(Chunk(0x4D4D, Chunk(0x4000, std::string("deep") + '\0' + nested)));
  EXPECT_FALSE(run.ok);
  EXPECT_NE(run.error.find("nested too deeply"), std::string::npos) << run.error;
}

}  // namespace
