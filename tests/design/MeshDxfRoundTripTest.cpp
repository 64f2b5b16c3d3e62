// The mesh design's 3D-face DXF imported again by our importer gives the same faces per part.
#include "design/MeshDesignImporter.h"
#include "design/MeshOutlines.h"
#include "design/MeshPart.h"

#include "../facemodel/ReaderFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Two unit cubes of quads, the second moved 5 along X: two connected surfaces.
std::string TwoCubesOBJ() {
  std::string out;
  for (float dx : {0.0f, 5.0f})
    for (const auto& c : fixtures::CubeCorners())
      out += "v " + std::to_string(c[0] + dx) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
  for (int offset : {0, 8})
    for (const auto& q : fixtures::CubeQuads())
      out += "f " + std::to_string(q[0] + offset) + " " + std::to_string(q[1] + offset) + " " +
             std::to_string(q[2] + offset) + " " + std::to_string(q[3] + offset) + "\n";
  return out;
}

// Each face as the sorted list of its corners, so that a face reads the same from any corner.
std::multiset<std::string> FaceSet(const TzvMeshOutline& part) {
  std::multiset<std::string> faces;
  for (const auto& corners : part.Faces) {
    std::vector<std::string> keys;
    for (const TmvPoint& p : corners)
      keys.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z));
    std::sort(keys.begin(), keys.end());
    std::string face;
    for (const auto& k : keys) face += k + ";";
    faces.insert(face);
  }
  return faces;
}

std::unique_ptr<Assemblytyp> Import(const std::string& name, const std::string& bytes) {
  TzvMeshDesignImporter importer;
  std::unique_ptr<Assemblytyp> design;
  EXPECT_TRUE(importer.ImportBytes(name, bytes, design)) << importer.FailureText();
  return design;
}

}  // namespace

TEST(MeshDxfRoundTrip, FacesDxfComesBackWithTheSameFacesPerPart) {
  const auto design = Import("cubes.obj", TwoCubesOBJ());
  ASSERT_TRUE(design);
  const auto parts = DesignMeshOutlines(*design);
  ASSERT_EQ(parts.size(), 2u);
  const auto again = Import("cubes.dxf", MeshDxfText(parts, TzvMeshDxfKind::Faces, true));
  ASSERT_TRUE(again);
  const auto back = DesignMeshOutlines(*again);
  ASSERT_EQ(back.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back[i].Name, parts[i].Name);
    EXPECT_EQ(back[i].Faces.size(), 6u);
    EXPECT_EQ(FaceSet(back[i]), FaceSet(parts[i])) << parts[i].Name;
    EXPECT_EQ(back[i].Ridges.size(), parts[i].Ridges.size());
  }
}

TEST(MeshDxfRoundTrip, TheExtCommentKeepsTouchingPartsApart) {
  // Two squares sharing a side, written as two parts: they come back as two parts.
  const TzvMeshOutline left{"Mesh-1", {{MakePoint(0, 0, 0), MakePoint(1, 0, 0), MakePoint(1, 1, 0), MakePoint(0, 1, 0)}}, {}};
  const TzvMeshOutline right{"Mesh-2", {{MakePoint(1, 0, 0), MakePoint(2, 0, 0), MakePoint(2, 1, 0), MakePoint(1, 1, 0)}}, {}};
  const std::vector<TzvMeshOutline> parts = {left, right};
  const auto design = Import("squares.dxf", MeshDxfText(parts, TzvMeshDxfKind::Faces, false));
  ASSERT_TRUE(design);
  EXPECT_EQ(design->Count(), 2);
}
