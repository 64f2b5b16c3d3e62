// Mesh design DXF read back by our own 3DFACE reader, and the layout SVG at true scale.
#include "design/MeshDxfWriter.h"
#include "facemodel/ZelDXFImport.h"
#include "layout/LayoutSvgWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// A quad and a pentagon in one part, a triangle in another.
std::vector<TzvMeshOutline> TwoParts() {
  TzvMeshOutline a{"Mesh-1",
                   {{MakePoint(0, 0, 0), MakePoint(1, 0, 0), MakePoint(1, 1, 0.5), MakePoint(0, 1, 0.5)},
                    {MakePoint(0, 0, 1), MakePoint(2, 0, 1), MakePoint(3, 1, 1), MakePoint(1, 2, 1), MakePoint(-1, 1, 1)}},
                   {{MakePoint(0, 0, 0), MakePoint(1, 0, 0)}}};
  TzvMeshOutline b{"Mesh-2", {{MakePoint(5, 5, 5), MakePoint(6, 5, 5), MakePoint(5, 6, 5.25)}},
                   {{MakePoint(5, 5, 5), MakePoint(6, 5, 5)}, {MakePoint(6, 5, 5), MakePoint(5, 6, 5.25)}}};
  return {a, b};
}

// The faces the reader finds, by the part name of their "EXT=" comment.
std::map<std::string, std::vector<TzvDXFFace>> ReadFaces(const std::string& text) {
  std::map<std::string, std::vector<TzvDXFFace>> parts;
  TzvFACDXFImporter reader("faces.dxf", nullptr);
  reader.OnFace = [&](const TzvDXFFace& face) { parts[face.Name].push_back(face); };
  std::istringstream in(text);
  EXPECT_TRUE(reader.Read(in)) << reader.LastError();
  return parts;
}

bool SameCorner(const TzvReadPoint& r, const TmvPoint& p) {
  return std::abs(r.x - p.x) < 1e-12 && std::abs(r.y - p.y) < 1e-12 && std::abs(r.z - p.z) < 1e-12;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(MeshDxf, FacesComeBackPerPartWithTheirCorners) {
  const auto parts = TwoParts();
  const auto read = ReadFaces(MeshDxfText(parts, TzvMeshDxfKind::Faces, true));
  ASSERT_EQ(read.size(), 2u);
  const auto& a = read.at("Mesh-1");
  ASSERT_EQ(a.size(), 1u + 3u) << "a quad, and a pentagon as a fan of three triangles";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameCorner(a[0].Corners[i], parts[0].Faces[0][static_cast<size_t>(i)]));
  // The fan's second triangle: corners 0, 2, 3 of the pentagon (its fourth corner repeats the third).
  EXPECT_TRUE(SameCorner(a[2].Corners[0], parts[0].Faces[1][0]));
  EXPECT_TRUE(SameCorner(a[2].Corners[1], parts[0].Faces[1][2]));
  EXPECT_TRUE(SameCorner(a[2].Corners[2], parts[0].Faces[1][3]));
  const auto& b = read.at("Mesh-2");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_TRUE(SameCorner(b[0].Corners[2], parts[1].Faces[0][2]));
}

TEST(MeshDxf, FaceEdgesOffMarksEveryEdgeInvisibleAndWireWritesALinePerRidge) {
  const auto parts = TwoParts();
  const std::string hidden = MeshDxfText(parts, TzvMeshDxfKind::Faces, false);
  EXPECT_EQ(Count(hidden, "3DFACE\n"), 5u);
  EXPECT_EQ(Count(hidden, " 70\n15\n"), 5u);
  EXPECT_EQ(Count(MeshDxfText(parts, TzvMeshDxfKind::Faces, true), " 70\n15\n"), 0u);
  const std::string wire = MeshDxfText(parts, TzvMeshDxfKind::Wire, true);
  EXPECT_EQ(Count(wire, "\nLINE\n"), 3u);
  EXPECT_EQ(Count(wire, "EXT=Mesh-2\n"), 2u);
  EXPECT_EQ(Count(wire, "3DFACE"), 0u);
}

TEST(LayoutSvg, TrueScaleDocumentAroundTheDrawingWithYUp) {
  const std::vector<TzvPatternOutline> patterns = {
      {"Pattern-1", Translation(10.0, 0.0, 0.0), {{{0, 0}, {40, 0}, {40, 20}}}, {}}};
  const std::string svg = LayoutSvgText([&](TzvCADStream& s) { DrawPatternOutlines(s, patterns); }, nullptr, 5.0);
  // The drawing spans x 10..50 and y 0..20: a 50 x 30 mm page with the 5 mm margin.
  EXPECT_NE(svg.find("width=\"50mm\" height=\"30mm\""), std::string::npos) << svg;
  // 10 units per mm: (10, 0) lands 5 mm in from the left and 5 mm above the bottom edge.
  EXPECT_NE(svg.find("M50 250 L450 250 L450 50 L50 250"), std::string::npos) << svg;

  TzvPrintPagesIcon pages;
  pages.SetPageSize(100.0, 80.0);
  pages.SetWide(1);
  pages.SetHigh(1);
  const std::string withPages =
      LayoutSvgText([&](TzvCADStream& s) { DrawPatternOutlines(s, patterns); }, &pages, 0.0);
  EXPECT_NE(withPages.find("width=\"100mm\" height=\"80mm\""), std::string::npos) << withPages;
}
