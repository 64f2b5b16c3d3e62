// The batch tool's --max-strain, checked on what it writes: every edge of every face of
// the OBJ (3D corners against flat corners) within the limit, one vt set per piece, and
// the JSON's pieces, seams and bound.
#include "cli/UnfoldTool.h"

#include <gtest/gtest.h>

#include "CliTestSupport.h"
#include "design/MeshPatternPart.h"
#include "design/ProjectFile.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ObjCheck {
  std::vector<std::string> groups;
  int faces = 0;
  double worst = 0.0;  // largest |flat / 3D - 1| over the face sides
  bool vtPerGroup = true;  // every face's corners use the vt of its own group only
};

// Reads an OBJ written with "f v/vt" corners and measures every face side.
ObjCheck CheckObj(const std::string& text) {
  ObjCheck check;
  std::vector<std::array<double, 3>> v;
  std::vector<std::array<double, 2>> vt;
  std::size_t groupVt = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string tag;
    l >> tag;
    if (tag == "o") {
      check.groups.push_back(line.substr(2));
      groupVt = vt.size();
    } else if (tag == "v") {
      std::array<double, 3> p{};
      l >> p[0] >> p[1] >> p[2];
      v.push_back(p);
    } else if (tag == "vt") {
      std::array<double, 2> p{};
      l >> p[0] >> p[1];
      vt.push_back(p);
    } else if (tag == "f") {
      std::vector<std::pair<long, long>> corners;
      std::string c;
      while (l >> c) {
        const std::size_t slash = c.find('/');
        corners.push_back({std::stol(c.substr(0, slash)) - 1, std::stol(c.substr(slash + 1)) - 1});
      }
      ++check.faces;
      for (std::size_t k = 0; k < corners.size(); ++k) {
        const auto [a, ta] = corners[k];
        const auto [b, tb] = corners[(k + 1) % corners.size()];
        if (static_cast<std::size_t>(ta) < groupVt) check.vtPerGroup = false;
        const auto& p = v[static_cast<std::size_t>(a)];
        const auto& q = v[static_cast<std::size_t>(b)];
        const double d3 = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
        const auto& s = vt[static_cast<std::size_t>(ta)];
        const auto& t = vt[static_cast<std::size_t>(tb)];
        const double d2 = std::hypot(s[0] - t[0], s[1] - t[1]);
        if (d3 > 1e-9) check.worst = std::max(check.worst, std::fabs(d2 / d3 - 1.0));
      }
    }
  }
  return check;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

fs::path Library(const char* name) {
  return fs::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / name;
}

}  // namespace

TEST(UnfoldPieces, TheDomeAtOnePercentIsCutIntoPiecesEachWithinItAsWritten) {
  const fs::path model = Library("dome.stl");
  ASSERT_TRUE(fs::exists(model)) << model;
  const fs::path obj = fs::temp_directory_path() / ("ovenna_pieces_" + std::to_string(::getpid()) + ".obj");
  std::ostringstream out, err;
  ASSERT_EQ(RunUnfoldTool({model.string(), "--max-strain", "0.01", "--obj", obj.string(), "--json"}, out, err), 0)
      << err.str();
  const std::string json = out.str();
  const ObjCheck check = CheckObj(ReadFile(obj));
  fs::remove(obj);
  ASSERT_GE(check.groups.size(), 2u) << json;
  EXPECT_EQ(check.groups[0], "Mesh-1 P1");
  EXPECT_EQ(check.groups[1], "Mesh-1 P2");
  EXPECT_TRUE(check.vtPerGroup);
  EXPECT_LE(check.worst, 0.01);
  EXPECT_GT(check.faces, 0);
  // One JSON piece per OBJ group, and the layout's pattern of each piece named after it too;
  // no flipped face, no crossing.
  EXPECT_EQ(Count(json, "{\"name\": \"Mesh-1 P"), 2 * static_cast<int>(check.groups.size())) << json;
  EXPECT_NE(json.find("\"patterns\": [{\"name\": \"Mesh-1 P1\", \"source\": \"Mesh-1\""), std::string::npos) << json;
  EXPECT_EQ(Count(json, "\"crossings\": 0"), Count(json, "\"crossings\": "));
  EXPECT_NE(json.find("\"curvature_bound\": "), std::string::npos);
  EXPECT_NE(json.find("\"seams\": [{\"id\": 1, \"pieces\": ["), std::string::npos) << json;
  EXPECT_NE(json.find("\"strain_limit\": 0.01, "), std::string::npos);
}

TEST(UnfoldPieces, TheFunnelIsDevelopableAndStaysOnePieceAtOnePercent) {
  const fs::path model = Library("funnel.obj");
  const fs::path obj = fs::temp_directory_path() / ("ovenna_funnel_" + std::to_string(::getpid()) + ".obj");
  std::ostringstream out, err;
  ASSERT_EQ(RunUnfoldTool({model.string(), "--max-strain", "0.01", "--obj", obj.string(), "--json"}, out, err), 0)
      << err.str();
  const ObjCheck check = CheckObj(ReadFile(obj));
  fs::remove(obj);
  ASSERT_EQ(check.groups.size(), 1u) << out.str();
  EXPECT_LE(check.worst, 1e-6);
  EXPECT_NE(out.str().find("\"flipped\": 0, \"crossings\": 0, \"pieces\": [{\"name\": \"Mesh-1 P1\""), std::string::npos)
      << out.str();
}

namespace {

// Every piece of a --json answer as its name, face count and largest strain, in order.
std::vector<std::string> PieceFigures(const std::string& json) {
  static const std::regex piece(R"re(\{"name": "([^"]+)", "faces": (\d+), "max_strain": ([^,]+),)re");
  std::vector<std::string> figures;
  for (std::sregex_iterator it(json.begin(), json.end(), piece), end; it != end; ++it)
    figures.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
  return figures;
}

}  // namespace

// A batch run cut into pieces and nested, written as a project: the project holds the pieces
// under their names with their faces and seams and the sheets, and read as a model it gives the
// same pieces again (the part keeps its automatic-pieces setting).
TEST(UnfoldPieces, AProjectKeepsThePiecesTheirSeamsAndSheets) {
  const fs::path model = Library("dome.stl");
  const fs::path project = fs::temp_directory_path() / ("ovenna_pieces_" + std::to_string(::getpid()) + ".ovenna");
  std::ostringstream out, err;
  ASSERT_EQ(RunUnfoldTool({model.string(), "--max-strain", "0.03", "--nest", "300x300", "--nest-seconds", "0", "--json",
                           "--project", project.string()},
                          out, err),
            0)
      << err.str();
  const std::string json = out.str();
  const std::vector<std::string> pieces = PieceFigures(json);
  ASSERT_GE(pieces.size(), 2u) << json;

  TzvProject read;
  std::string error;
  ASSERT_TRUE(LoadProject(project.string(), read, error)) << error;
  ASSERT_EQ(read.Layouts.size(), 1u);
  const LayoutAssemblytyp& layout = *read.Layouts.front().Layout;
  ASSERT_EQ(static_cast<std::size_t>(layout.Count()), pieces.size());
  const TzvMeshPieceSet* set = nullptr;
  for (int i = 1; i <= layout.Count(); ++i) {
    const auto* p = dynamic_cast<const MeshPatternPartyp*>(layout.Part(i));
    ASSERT_NE(p, nullptr);
    // The layout's pattern names in the JSON, in layout order.
    EXPECT_NE(json.find("{\"name\": \"" + p->Name() + "\", \"source\": \"Mesh-1\""), std::string::npos) << p->Name();
    EXPECT_EQ(p->Name(), "Mesh-1 P" + std::to_string(i));
    ASSERT_NE(p->PieceSet(), nullptr);
    if (!set) set = p->PieceSet().get();
    EXPECT_EQ(p->PieceSet().get(), set);
  }
  EXPECT_EQ(static_cast<int>(set->Seams.size()), Count(json, "{\"id\": ") / 2) << "each seam once per list";
  EXPECT_EQ(set->StrainLimit, 0.03);
  ASSERT_TRUE(read.Layouts.front().Nest);
  EXPECT_EQ(read.Layouts.front().Nest->Options.SheetWidth, 300.0);
  EXPECT_EQ(read.Layouts.front().Nest->Options.SheetHeight, 300.0);
  EXPECT_NE(json.find("\"sheets\": " + std::to_string(read.Layouts.front().Nest->Sheets.size()) + ","), std::string::npos)
      << json;

  out.str("");
  ASSERT_EQ(RunUnfoldTool({project.string(), "--json"}, out, err), 0) << err.str();
  fs::remove(project);
  EXPECT_EQ(PieceFigures(out.str()), pieces);
}
