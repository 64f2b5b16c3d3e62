// The batch tool's --split-nodes on a closed tube: a ring cut gives two unfolded parts, a cut
// along the tube's length leaves it in one piece, which is a usage error that writes nothing.
#include "cli/UnfoldTool.h"

#include <gtest/gtest.h>

#include "CliTestSupport.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "../facemodel/ReaderFixtures.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshPart.h"
#include "design/ProjectFile.h"
#include "foundation/ZelMath.h"

namespace {

namespace fs = std::filesystem;
using fixtures::BinarySTL;
using fixtures::Tri;

constexpr int kSides = 8;
constexpr int kRings = 4;  // rings of corners at z = 0, 10, 20, 30

std::vector<float> Corner(int side, int ring) {
  const double a = 2.0 * kPi * (side % kSides) / kSides;
  return {static_cast<float>(10.0 * std::cos(a)), static_cast<float>(10.0 * std::sin(a)),
          static_cast<float>(10.0 * ring)};
}

Tri Triangle(const std::vector<float>& a, const std::vector<float>& b, const std::vector<float>& c) {
  Tri t{};
  for (int i = 0; i < 3; ++i) {
    t.c[0][i] = a[static_cast<size_t>(i)];
    t.c[1][i] = b[static_cast<size_t>(i)];
    t.c[2][i] = c[static_cast<size_t>(i)];
  }
  return t;
}

// An open tube (no caps) of consistently oriented triangles: one closed surface around.
std::string TubeSTL() {
  std::vector<Tri> tris;
  for (int ring = 0; ring + 1 < kRings; ++ring)
    for (int side = 0; side < kSides; ++side) {
      tris.push_back(Triangle(Corner(side, ring), Corner(side + 1, ring), Corner(side + 1, ring + 1)));
      tris.push_back(Triangle(Corner(side, ring), Corner(side + 1, ring + 1), Corner(side, ring + 1)));
    }
  return BinarySTL(tris);
}

struct Folder {
  Folder() : path(fs::temp_directory_path() / ("ovenna_split_" + std::to_string(::getpid()))) {
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

// The face-model node indexes of the tube's corners, as the tool's import numbers them.
class TubeNodes {
 public:
  explicit TubeNodes(const std::string& file) {
    TzvMeshDesignImporter importer;
    EXPECT_TRUE(importer.ImportFile(file, fDesign));
  }
  int Index(int side, int ring) const {
    const std::vector<float> c = Corner(side, ring);
    TzvFACModel& model = static_cast<MeshPartyp*>(fDesign->Part(1))->FaceModel();
    for (int i = 0; i < model.NodeCount(); ++i) {
      const TmvPoint p = model.NodeAt(i)->GetPosition();
      if (p.x == c[0] && p.y == c[1] && p.z == c[2]) return i;
    }
    ADD_FAILURE() << "no node at side " << side << ", ring " << ring;
    return -1;
  }
  std::string List(const std::vector<std::pair<int, int>>& corners) const {
    std::string list;
    for (const auto& [side, ring] : corners) list += (list.empty() ? "" : ",") + std::to_string(Index(side, ring));
    return list;
  }

 private:
  std::unique_ptr<Assemblytyp> fDesign;
};

int RunTool(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::ostringstream o, e;
  const int status = RunUnfoldTool(args, o, e);
  out = o.str();
  err = e.str();
  return status;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(UnfoldSplit, ARingCutUnfoldsTheTubeAsTwoParts) {
  Folder folder;
  const std::string tube = (folder.path / "tube.stl").string();
  std::ofstream(tube, std::ios::binary) << TubeSTL();
  TubeNodes nodes(tube);

  // Every corner of the ring at z = 10; alternatively the first node, a far one reached by a
  // walk, and the first again to close the loop.
  std::vector<std::pair<int, int>> ring;
  for (int side = 0; side < kSides; ++side) ring.push_back({side, 1});
  for (const std::string& chain : {nodes.List(ring), nodes.List({{0, 1}, {4, 1}, {6, 1}, {7, 1}, {0, 1}})}) {
    SCOPED_TRACE(chain);
    const std::string dxf = (folder.path / "layout.dxf").string();
    std::string out, err;
    ASSERT_EQ(RunTool({tube, "--split-nodes", chain, "--json", "-o", dxf}, out, err), 0) << err;
    EXPECT_EQ(Count(out, "\"unfold\": {\"ok\": true"), 2) << out;
    // One piece holds one band of 16 triangles, the other two bands.
    EXPECT_NE(out.find("\"faces\": 16,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"faces\": 32,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"split\": {\"chain\": 8, \"pieces\": 2}"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(dxf));
    fs::remove(dxf);
  }
}

TEST(UnfoldSplit, AChainThatLeavesThePartWholeIsAUsageErrorAndWritesNothing) {
  Folder folder;
  const std::string tube = (folder.path / "tube.stl").string();
  std::ofstream(tube, std::ios::binary) << TubeSTL();
  TubeNodes nodes(tube);
  const std::string dxf = (folder.path / "layout.dxf").string(), faces = (folder.path / "faces.dxf").string();
  struct Case {
    std::string chain;
    std::string says;
  };
  const Case cases[] = {
      // Along the tube from one rim to the other: a slit, still one piece.
      {nodes.List({{0, 0}, {0, 1}, {0, 2}, {0, 3}}), "does not split Mesh-1 into pieces"},
      // Half a ring, ending inside the surface.
      {nodes.List({{0, 1}, {4, 1}}), "does not split"},
      {"0", "at least two nodes"},
      {"0,99999", "has no node 99999"},
      {nodes.List({{0, 1}, {1, 1}, {1, 1}}), "already in the chain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain);
    std::string out, err;
    EXPECT_EQ(RunTool({tube, "--split-nodes", c.chain, "-o", dxf, "--faces-dxf", faces}, out, err), 2);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dxf));
    EXPECT_FALSE(fs::exists(faces));
  }
}

TEST(UnfoldSplit, OptionIsParsedAndListedInTheHelp) {
  std::string out, err;
  EXPECT_EQ(RunTool({"--help"}, out, err), 0);
  EXPECT_NE(out.find("--split-nodes"), std::string::npos);
  EXPECT_EQ(RunTool({"model.stl", "--split-nodes", "1,x"}, out, err), 2);
  EXPECT_NE(err.find("--split-nodes: expects node indexes"), std::string::npos) << err;
}

// A batch cut and unfold saved as a project: the project holds the pieces and the layout, and
// unfolding the project again gives the same layout file as the run that wrote it.
TEST(UnfoldSplit, AProjectKeepsTheCutAndReadsBackAsTheModelItWasSavedFrom) {
  Folder folder;
  const std::string tube = (folder.path / "tube.stl").string();
  std::ofstream(tube, std::ios::binary) << TubeSTL();
  TubeNodes nodes(tube);
  std::vector<std::pair<int, int>> ring;
  for (int side = 0; side < kSides; ++side) ring.push_back({side, 1});
  const std::string project = (folder.path / "tube.ovenna").string();
  const std::string first = (folder.path / "first.dxf").string(), again = (folder.path / "again.dxf").string();
  std::string out, err;
  ASSERT_EQ(RunTool({tube, "--split-nodes", nodes.List(ring), "--project", project, "-o", first}, out, err), 0) << err;
  EXPECT_NE(out.find("Wrote: " + project), std::string::npos) << out;

  TzvProject read;
  std::string error;
  ASSERT_TRUE(LoadProject(project, read, error)) << error;
  ASSERT_EQ(read.Design->Count(), 2);
  EXPECT_EQ(static_cast<MeshPartyp*>(read.Design->Part(1))->FaceModel().FaceCount() +
                static_cast<MeshPartyp*>(read.Design->Part(2))->FaceModel().FaceCount(),
            48);
  ASSERT_EQ(read.Layouts.size(), 1u);
  EXPECT_EQ(read.Layouts.front().Layout->Count(), 2);
  EXPECT_TRUE(read.Layouts.front().Grid);

  // The project is read wherever a model is: the pieces as saved, no cut needed.
  ASSERT_EQ(RunTool({project, "--json", "-o", again}, out, err), 0) << err;
  EXPECT_EQ(Count(out, "\"unfold\": {\"ok\": true"), 2) << out;
  EXPECT_EQ(ReadFile(first), ReadFile(again));
  ASSERT_EQ(RunTool({project, "--info"}, out, err), 0) << err;
  EXPECT_NE(out.find("Mesh-2"), std::string::npos) << out;
}
