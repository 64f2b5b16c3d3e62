#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "ReaderFixtures.h"
#include "facemodel/ZelSTLAsciiImport.h"
#include "facemodel/ZelSTLBinaryImport.h"

namespace {

using Triangle = std::vector<TzvReadPoint>;

struct AsciiRun {
  bool ok;
  std::vector<Triangle> triangles;
  std::string error;
};

AsciiRun ReadAscii(const std::string& text) {
  TzvSTLAsciiImporter reader("test.stl", nullptr);
  AsciiRun run;
  reader.OnTriangle = [&](const TzvReadPoint& a, const TzvReadPoint& b, const TzvReadPoint& c) {
    run.triangles.push_back({a, b, c});
  };
  std::istringstream in(text);
  run.ok = reader.Read(in);
  run.error = reader.LastError();
  return run;
}

std::string Facet(const std::string& normal, const std::string& v1 = "vertex 0 0 0",
                  const std::string& v2 = "vertex 1 0 0", const std::string& v3 = "vertex 0 1 0") {
  return "  facet normal " + normal + "\n    outer loop\n      " + v1 + "\n      " + v2 + "\n      " +
         v3 + "\n    endloop\n  endfacet\n";
}

std::string Solid(const std::string& facets) { return "solid test\n" + facets + "endsolid test\n"; }

TEST(STLAscii, OrientsEachTriangleByTheStoredNormal) {
  struct Case {
    const char* normal;
    bool reversed;
  } cases[] = {{"0 0 1", false}, {"0 0 -1", true}, {"0 0 0", true}, {"0.1 0 0.5", false}};
  for (const Case& c : cases) {
    AsciiRun run = ReadAscii(Solid(Facet(c.normal)));
    ASSERT_TRUE(run.ok) << c.normal << ": " << run.error;
    ASSERT_EQ(run.triangles.size(), 1u);
    const Triangle& t = run.triangles[0];
    EXPECT_EQ(t[0].y, c.reversed ? 1.0 : 0.0) << c.normal;
    EXPECT_EQ(t[2].y, c.reversed ? 0.0 : 1.0) << c.normal;
    EXPECT_EQ(t[1].x, 1.0);
  }
}

TEST(STLAscii, AcceptsCommasMixedCaseAndEveryLineEnd) {
  std::string text = Solid(Facet("0 0 1", "VERTEX 0,0,0", "Vertex 1, 0, 0", "vertex 0 1e0 +0"));
  for (const char* end : {"\n", "\r\n", "\r"}) {
    std::string converted;
    for (char ch : text) converted += ch == '\n' ? std::string(end) : std::string(1, ch);
    AsciiRun run = ReadAscii(converted);
    EXPECT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.triangles.size(), 1u);
  }
  AsciiRun upper = ReadAscii("SOLID X\nFACET NORMAL 0 0 1\nOUTER LOOP\nVERTEX 0 0 0\nVERTEX 1 0 0\n"
                             "VERTEX 0 1 0\nENDLOOP\nENDFACET\nENDSOLID\n");
  EXPECT_TRUE(upper.ok) << upper.error;
  EXPECT_EQ(upper.triangles.size(), 1u);
}

TEST(STLAscii, RefusesMalformedFacetsWithTheLine) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {Solid(Facet("0 0 1 7")), "line 2: Invalid Normal"},
      {Solid(Facet("0 0 1", "vertex 0 0")), "line 4: Invalid Vertex"},
      {Solid(Facet("0 0 1", "vertx 0 0 0")), "line 4: Invalid Vertex"},
      {Solid(Facet("0 0 x")), "line 2: invalid number"},
      {Solid(Facet("0 0 1", "vertex 0 0 1.5.2")), "line 4: invalid number"},
      {"solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
       "endfacet\n",
       "line 7: End of Loop Not Found"},
      {"solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
       "endloop\nendsolid\n",
       "line 8: End of Facet Not found"},
      // Ends right after the last endfacet: reading past the last line.
      {"solid\n" + Facet("0 0 1"), "line 9: unexpected end of file"},
  };
  for (const Case& c : cases) {
    AsciiRun run = ReadAscii(c.text);
    EXPECT_FALSE(run.ok) << c.message;
    EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error << " / " << c.message;
  }
}

TEST(STLAscii, FirstLineOtherThanSolidIsAnEmptyFile) {
  AsciiRun run = ReadAscii("mesh x\n" + Facet("0 0 1"));
  EXPECT_TRUE(run.ok);
  EXPECT_TRUE(run.triangles.empty());
}

TEST(STLAscii, BinaryLookingHeaderIsLeftToTheBinaryReader) {
  std::string binary = fixtures::BinarySTL({{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}}, "solid but no line break");
  AsciiRun run = ReadAscii(binary);
  EXPECT_FALSE(run.ok);
  EXPECT_TRUE(run.triangles.empty());
  EXPECT_NE(run.error.find("not an ASCII STL"), std::string::npos);
}

TEST(STLAscii, BinaryWithSolidHeaderAndLineBreaksFailsParsing) {
  std::string binary =
      fixtures::BinarySTL({{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}}, "solid x\nmore\nthird line");
  AsciiRun run = ReadAscii(binary);
  EXPECT_FALSE(run.ok);
  EXPECT_NE(run.error.find("End of Facet Not found"), std::string::npos) << run.error;
}

struct BinaryRun {
  bool ok;
  std::vector<TzvSTLFacet> facets;
  std::string error;
};

BinaryRun ReadBinary(const std::string& bytes) {
  TzvSTLBinaryImporter reader("test.stl", nullptr);
  BinaryRun run;
  reader.OnFacet = [&](const TzvSTLFacet& f) { run.facets.push_back(f); };
  std::istringstream in(bytes);
  run.ok = reader.Read(in);
  run.error = reader.LastError();
  return run;
}

TEST(STLBinary, ReadsCornersInFileOrder) {
  BinaryRun run = ReadBinary(fixtures::BinarySTL(
      {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9.5f}}}}));
  ASSERT_TRUE(run.ok) << run.error;
  ASSERT_EQ(run.facets.size(), 2u);
  EXPECT_EQ(run.facets[1].Corners[0][0], 1.0f);
  EXPECT_EQ(run.facets[1].Corners[1][1], 5.0f);
  EXPECT_EQ(run.facets[1].Corners[2][2], 9.5f);
}

TEST(STLBinary, ShortFilesFailWithTheByteOffset) {
  std::string two = fixtures::BinarySTL({{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}});
  struct Case {
    std::string bytes;
    std::string message;
  } cases[] = {
      {"", "byte 0: file ends inside the 80-byte header"},
      {two.substr(0, 82), "byte 82: file ends inside the facet count"},
      {two.substr(0, 84 + 50 + 20), "byte 154: file ends inside facet 2 of 2"},
      {fixtures::BinarySTL({{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}}, "x", 4000000000LL),
       "facet 2 of 4000000000 (the count is larger than the data)"},
  };
  for (const Case& c : cases) {
    BinaryRun run = ReadBinary(c.bytes);
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
  }
}

TEST(STLBinary, MissingFileRaisesOpenFailed) {
  TzvSTLBinaryImporter reader("/nonexistent/none.stl", nullptr);
  EXPECT_THROW(reader.Read(), EzxFileOpenFailedException);
  TzvSTLAsciiImporter ascii("/nonexistent/none.stl", nullptr);
  EXPECT_FALSE(ascii.Read());
}

}  // namespace
