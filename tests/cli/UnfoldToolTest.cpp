/*
 * Runs the unfold tool in process and checks its exit status, standard output and standard error.
 * RunTool gathers all three from one call of RunUnfoldTool, and ModelFolder writes fixture models
 * into a temporary folder for each test that is removed when the folder object is destroyed. The
 * tests cover help and version, usage errors with status 2, the --info report and JSON lines,
 * status 1 when any file fails, and how --combine and --tolerance change the import. They also
 * cover DXF output read back as a model, and that flatten options leave the configuration file
 * unchanged.
 */
#include "cli/UnfoldTool.h"

#include <gtest/gtest.h>

#include "CliTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../facemodel/ReaderFixtures.h"
#include "foundation/ZelGlobals.h"

namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// The streams are read only after the tool returns, so out and err hold everything the run wrote.
ToolRun RunTool(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunUnfoldTool(args, out, err);
  return {status, out.str(), err.str()};
}

/// A folder of small model files for one test.
class ModelFolder {
 public:
  ModelFolder() {
    // The random seed is the same for every test in one run, so the test name is what gives each
    // test its own folder.
    path_ = std::filesystem::temp_directory_path() /
            ("ovenna-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path_);
  }
  ~ModelFolder() { std::filesystem::remove_all(path_); }
  // Binary mode writes fixture bytes such as binary STL unchanged. The temporary stream closes at
  // the end of the statement, so the file is complete before its path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string file = (path_ / name).string();
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  std::filesystem::path path_;
};

TEST(UnfoldTool, HelpAndVersionSucceedOnStdout) {
  ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: ovenna-unfold"), std::string::npos);
  ToolRun version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can only match at the start, so comparing the result with 0 checks that
  // the output begins with the tool name.
  EXPECT_EQ(version.out.rfind("ovenna-unfold ", 0), 0u);
}

TEST(UnfoldTool, UsageErrorsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "Usage"},
      {{"--no-such-option"}, "--no-such-option"},
      {{"--info"}, "no model file"},
      {{"a.stl", "b.stl", "-o", "x.dxf"}, "one model at a time"},
      {{"--info", "--tolerance"}, "--tolerance"},
      {{"--info", "--tolerance", "abc", "m.stl"}, "--tolerance"},
      {{"--info", "--tolerance", "-1", "m.stl"}, "--tolerance"},
  };
  // Every usage error must exit with 2, name the problem on stderr and leave stdout empty.
  for (const Case& c : cases) {
    ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(UnfoldTool, InfoPrintsTheReportOfEveryMeshPart) {
  ModelFolder folder;
  std::string cube = folder.Write("cube.stl", fixtures::CubeAsciiSTL());
  ToolRun run = RunTool({"--info", cube});
  EXPECT_EQ(run.status, 0) << run.err;
  // The 12 triangles share each edge pairwise, giving 12·3/2 = 18 ridges and no borders.
  EXPECT_EQ(run.out, cube + ":\n"
                            "    Object: Mesh-1\n"
                            "        Faces: 12\n"
                            "        Nodes: 8\n"
                            "        Ridges: 18\n"
                            "        Borders: 0\n");
}

TEST(UnfoldTool, JsonLinesPerFileAndExitOneWhenAFileFails) {
  ModelFolder folder;
  std::string cube = folder.Write("cube.obj", fixtures::CubeOBJ());
  std::string broken = folder.Write("broken \"x\".obj", "v 1 2\n");
  ToolRun run = RunTool({"--info", "--json", cube, broken});
  // One good file and one failed file give status 1 and exactly one JSON line per file.
  EXPECT_EQ(run.status, 1);
  std::istringstream lines(run.out);
  std::string first, second, third;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_FALSE(std::getline(lines, third));
  EXPECT_EQ(first.rfind("{\"file\": \"" + cube + "\", \"ok\": true, \"seconds\": ", 0), 0u) << first;
  // The OBJ cube has six quads, so 6·4/2 = 12 ridges.
  EXPECT_NE(first.find(", \"meshes\": [{\"name\": \"Mesh-1\", \"faces\": 6, \"nodes\": 8, \"ridges\": 12, "
                       "\"borders\": 0}]}"),
            std::string::npos)
      << first;
  EXPECT_NE(second.find("broken \\\"x\\\".obj\", \"ok\": false"), std::string::npos) << second;
  EXPECT_NE(second.find("\"error\": \"Failed to import mesh: OBJ reader: line 1: three numbers expected\"}"),
            std::string::npos)
      << second;
}

TEST(UnfoldTool, CombineAndToleranceChangeTheImport) {
  ModelFolder folder;
  // Builds a unit-high 3DFACE spanning x0 to x1 and tagged with the given layer. The two faces
  // below share the edge x = 1 but carry EXT=A and EXT=B, so they import as two meshes unless
  // --combine is given.
  auto face = [](const char* layer, const char* x0, const char* x1) {
    return fixtures::DXF({{"  0", "3DFACE"}, {" 10", x0}, {" 20", "0"}, {" 30", "0"}, {" 11", x1}, {" 21", "0"},
                          {" 31", "0"}, {" 12", x1}, {" 22", "1"}, {" 32", "0"}, {" 13", x0}, {" 23", "1"},
                          {" 33", "0"}, {"999", layer}});
  };
  std::string layers = folder.Write("layers.dxf", face("EXT=A", "0", "1") + face("EXT=B", "1", "2") +
                                                       fixtures::DXF({{"  0", "EOF"}}));
  EXPECT_NE(RunTool({"--info", layers}).out.find("Mesh-2"), std::string::npos);
  ToolRun combined = RunTool({"--info", "--combine", layers});
  EXPECT_EQ(combined.status, 0);
  EXPECT_EQ(combined.out.find("Mesh-2"), std::string::npos) << combined.out;

  // The second triangle's corners lie 0.0001 away from the first triangle's. The default tolerance
  // keeps them apart as Mesh-2, while a tolerance of 0.01 merges them into one mesh.
  std::vector<fixtures::Tri> tris = {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
                                     {{{1.0001f, 0, 0}, {1, 1, 0}, {0, 1.0001f, 0}}}};
  std::string near = folder.Write("near.stl", fixtures::BinarySTL(tris));
  EXPECT_NE(RunTool({"--info", near}).out.find("Mesh-2"), std::string::npos);
  EXPECT_EQ(RunTool({"--info", "--tolerance", "0.01", near}).out.find("Mesh-2"), std::string::npos);
}

TEST(UnfoldTool, MissingFileSaysWhyOnStderr) {
  ToolRun run = RunTool({"--info", "/nonexistent/model.stl"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("/nonexistent/model.stl: Failed to import mesh: File Open: /nonexistent/model.stl"), std::string::npos) << run.err;
}

TEST(UnfoldTool, InfoWritesTheDesignAsFacesAndWireDxf) {
  ModelFolder folder;
  std::string cube = folder.Write("cube.obj", fixtures::CubeOBJ());
  // The output files are created empty first; the tool overwrites them.
  std::string faces = folder.Write("faces.dxf", "");
  std::string wire = folder.Write("wire.dxf", "");
  ToolRun run = RunTool({"--info", cube, "--faces-dxf", faces, "--wire-dxf", wire});
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream facesIn(faces), wireIn(wire);
  std::stringstream f, w;
  f << facesIn.rdbuf();
  w << wireIn.rdbuf();
  EXPECT_NE(f.str().find("3DFACE"), std::string::npos);
  EXPECT_NE(f.str().find("EXT=Mesh-1"), std::string::npos);
  EXPECT_NE(w.str().find("LINE"), std::string::npos);
  // The faces file is a model the tool reads again.
  ToolRun again = RunTool({"--info", "--json", faces});
  EXPECT_EQ(again.status, 0) << again.err;
  // Reading the faces file back gives the cube's six faces again.
  EXPECT_NE(again.out.find("\"faces\": 6"), std::string::npos) << again.out;
}

TEST(UnfoldTool, FlattenOptionsNeverRewriteTheUserConfiguration) {
  // Regression: the tool's settings (defaults plus --passes etc.) were saved into the desktop
  // program's "Config.dat", replacing the user's own settings.
  ModelFolder folder;
  std::string cube = folder.Write("cube.obj", fixtures::CubeOBJ());
  std::string config = folder.Write("Config.dat", "Mesh Passes = 2\n");
  // The global config file is pointed at a copy in the folder and restored before any assertion
  // runs, so a failing check still leaves the global setting as it was.
  TzvGlobalVariableManager& manager = TzvGlobalVariableManager::Global();
  const std::filesystem::path previous = manager.ConfigFile();
  manager.SetConfigFile(config);
  ToolRun run = RunTool({cube, "--passes", "0", "--iterations", "7"});
  manager.SetConfigFile(previous);
  EXPECT_EQ(run.status, 0) << run.err;
  // The file must keep its single line byte for byte after a run that passes --passes and
  // --iterations.
  EXPECT_EQ(ReadFile(config), "Mesh Passes = 2\n");
}

}  // namespace
