// Unfold figures and the OBJ file with flat texture coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../flatten/FaceModelFixtures.h"
#include "design/ObjUvWriter.h"
#include "design/UnfoldReport.h"
#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshConversion.h"
#include "flatten/ZelMeshFlattener.h"
#include "flatten/ZelMeshPatterns.h"

namespace {

// Owns one fixture's whole unfold: the face model, the flat mesh built from it, the pattern and
// the flattener, and whether the flattener's run succeeded. The flattener is declared last, so it
// is destroyed first, before the mesh and pattern whose addresses it was given.
struct Unfolded {
  explicit Unfolded(std::unique_ptr<TzvFACModel> m) : model(std::move(m)) {
    TzvMESHOptionsData options;
    options.LocalOptions = 1;
    options.Curvature = false;
    options.UnfoldType = 0;
    options.Passes = 1;
    // The same fixed options for every fixture, so each test measures one single-pass unfold of
    // the mesh.
    mesh = TzvMESHConversion::FlatMeshFromFaceModel(*model, options);
    flattener = std::make_unique<TzvMESHUnfoldFlattener>(mesh.get(), nullptr, nullptr, &pattern);
    // Tests assert ok before measuring, since the statistics read the flattener's result.
    ok = flattener->Run();
  }
  std::unique_ptr<TzvFACModel> model;
  std::unique_ptr<TzvMESHFlatMesh> mesh;
  TzvMESHCentralPattern pattern;
  std::unique_ptr<TzvMESHUnfoldFlattener> flattener;
  bool ok = false;
};

// A 4 x 3 grid of cells has 5 x 4 = 20 nodes; a flat grid needs no stretching, so every error and
// strain figure is near zero and the perimeter is kept.
TEST(UnfoldReportTest, PlanarGridUnfoldsCongruentToItself) {
  Unfolded u(fixtures::Grid(4, 3));
  ASSERT_TRUE(u.ok);
  const TzvUnfoldStatistics s = MeasureUnfold(*u.mesh, *u.flattener);
  EXPECT_EQ(s.Nodes, 20);
  EXPECT_EQ(s.Placed, 20);
  EXPECT_LT(s.EdgeErrorMax, 1e-9);
  EXPECT_LT(s.EdgeErrorRms, 1e-9);
  EXPECT_NEAR(s.TotalMoment, 0.0, 1e-9);
  EXPECT_NEAR(s.PerimeterRatio, 1.0, 1e-9);
  EXPECT_LT(s.NodeStrainMaxAbs, 1e-9);
  // A rigid motion of the 4 x 3 rectangle: its bounding box is at least as large.
  EXPECT_GE((s.Extents[2] - s.Extents[0]) * (s.Extents[3] - s.Extents[1]), 12.0 - 1e-9);
  // The rectangle's diagonal is hypot(4, 3) = 5, so the box's diagonal may reach 7.5 at most.
  EXPECT_LE(std::hypot(s.Extents[2] - s.Extents[0], s.Extents[3] - s.Extents[1]), std::hypot(4.0, 3.0) * 1.5);
}

TEST(UnfoldReportTest, SaddleShowsEdgeErrorAndStrain) {
  // A 6 x 6 saddle z = 0.2((x - 3)^2 - (y - 3)^2) has 7 x 7 = 49 nodes and cannot lie flat without
  // changing edge lengths. An RMS never exceeds its maximum.
  Unfolded u(fixtures::Grid(6, 6, {}, [](double x, double y) { return 0.2 * ((x - 3) * (x - 3) - (y - 3) * (y - 3)); }));
  ASSERT_TRUE(u.ok);
  const TzvUnfoldStatistics s = MeasureUnfold(*u.mesh, *u.flattener);
  EXPECT_EQ(s.Placed, 49);
  EXPECT_GT(s.EdgeErrorMax, 1e-4);
  EXPECT_GE(s.EdgeErrorMax, s.EdgeErrorRms);
  EXPECT_GT(s.EdgeErrorRms, 0.0);
  EXPECT_GT(s.NodeStrainMaxAbs, 0.0);
}

// Keys come in a fixed order, whole numbers print without a fraction (1, not 1.0), and the NaN RMS
// prints as null.
TEST(UnfoldReportTest, JsonHasTheFieldsInOrderAndNullForNonFinite) {
  TzvUnfoldStatistics s;
  s.Ok = true;
  s.Seconds = 0.5;
  s.Nodes = 12;
  s.Placed = 12;
  s.TotalMoment = -1.25;
  s.NodeStrainMaxAbs = 0.125;
  s.EdgeErrorMax = 1e-12;
  s.EdgeErrorRms = NAN;
  s.PerimeterRatio = 1;
  s.Flipped = 3;
  s.Disc = false;
  s.Crossings = 2;
  s.LeftAsGrown = true;
  s.Extents = {-1, -2, 3, 4.5};
  EXPECT_EQ(UnfoldStatisticsJson(s),
            "{\"ok\": true, \"seconds\": 0.5, \"nodes\": 12, \"placed\": 12, \"total_moment\": -1.25, "
            "\"node_strain_max_abs\": 0.125, \"edge_error_max\": 1e-12, \"edge_error_rms\": null, "
            "\"perimeter_ratio\": 1, \"flipped\": 3, \"disc\": false, \"crossings\": 2, \"left_as_grown\": true, \"extents\": [-1, -2, 3, 4.5]}");
}

// One OBJ text split by tag; a face keeps each corner as a pair of 1-based vertex and
// texture-coordinate numbers.
struct ObjLines {
  std::vector<std::array<double, 3>> v;
  std::vector<std::array<double, 2>> vt;
  std::vector<std::vector<std::pair<int, int>>> f;
  std::vector<std::string> o;
};

// Lines with any tag but v, vt, f and o are ignored.
ObjLines Parse(const std::string& text) {
  ObjLines lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string tag;
    l >> tag;
    if (tag == "v") {
      std::array<double, 3> p{};
      l >> p[0] >> p[1] >> p[2];
      lines.v.push_back(p);
    } else if (tag == "vt") {
      std::array<double, 2> p{};
      l >> p[0] >> p[1];
      lines.vt.push_back(p);
    } else if (tag == "f") {
      std::vector<std::pair<int, int>> corners;
      std::string c;
      while (l >> c) corners.emplace_back(std::stoi(c), std::stoi(c.substr(c.find('/') + 1)));
      lines.f.push_back(corners);
    } else if (tag == "o") {
      std::string name;
      l >> name;
      lines.o.push_back(name);
    }
  }
  return lines;
}

// Grids of 2 x 1 and 1 x 1 cells give 6 + 4 = 10 vertices and 2 + 1 = 3 quads.
TEST(ObjUvWriterTest, WritesPositionsFlatCoordinatesAndFacesPerPart) {
  Unfolded a(fixtures::Grid(2, 1));
  Unfolded b(fixtures::Grid(1, 1));
  ASSERT_TRUE(a.ok && b.ok);
  const TzvObjUvMesh parts[] = {{"Mesh-1", a.model.get(), a.mesh.get()}, {"Mesh-2", b.model.get(), b.mesh.get()}};
  std::ostringstream out;
  WriteObjUv(out, parts);
  const ObjLines obj = Parse(out.str());
  EXPECT_EQ(obj.o, (std::vector<std::string>{"Mesh-1", "Mesh-2"}));
  ASSERT_EQ(obj.v.size(), 10u);
  ASSERT_EQ(obj.vt.size(), 10u);
  ASSERT_EQ(obj.f.size(), 3u);
  for (size_t i = 0; i < obj.f.size(); ++i) {
    const auto& face = obj.f[i];
    ASSERT_EQ(face.size(), 4u);
    for (size_t k = 0; k < face.size(); ++k) {
      const auto [v0, t0] = face[k];
      const auto [v1, t1] = face[(k + 1) % face.size()];
      // The writer gives each vertex its texture coordinate under the same number.
      EXPECT_EQ(v0, t0);
      // The second part's faces index its own vertices, after the first part's six.
      EXPECT_TRUE(i < 2 ? v0 <= 6 : v0 > 6);
      const auto& p = obj.v[static_cast<size_t>(v0 - 1)];
      const auto& q = obj.v[static_cast<size_t>(v1 - 1)];
      const auto& s = obj.vt[static_cast<size_t>(t0 - 1)];
      const auto& t = obj.vt[static_cast<size_t>(t1 - 1)];
      const double d3 = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
      EXPECT_NEAR(d3, 1.0, 1e-12);                                  // a side of a unit cell
      // A flat grid unfolds congruently, so each flat side is as long as the side in space.
      EXPECT_NEAR(std::hypot(s[0] - t[0], s[1] - t[1]), d3, 1e-9);  // congruent in the flat
    }
  }
}

TEST(ObjUvWriterTest, FileFormWritesThroughATemporaryNameAndReportsFailures) {
  Unfolded a(fixtures::Grid(1, 1));
  const TzvObjUvMesh parts[] = {{"Mesh-1", a.model.get(), a.mesh.get()}};
  const auto dir = std::filesystem::temp_directory_path() / "ovenna_objuv_test";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "out.obj").string();
  std::string error;
  ASSERT_TRUE(WriteObjUvFile(file, parts, error)) << error;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::ostringstream expected;
  WriteObjUv(expected, parts);
  EXPECT_EQ(text.str(), expected.str());
  // After a successful write no temporary file is left beside the target.
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

  // The parent directory does not exist, so the write fails and the error names the path.
  const std::string bad = (dir / "missing" / "out.obj").string();
  EXPECT_FALSE(WriteObjUvFile(bad, parts, error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
