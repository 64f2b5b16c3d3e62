// Opening a project as a whole process, for timing from outside:
//   open_project --write FILE   writes the benchmark project (bench/ProjectModels.h) to FILE
//   open_project FILE           reads FILE and builds its design and layouts, then exits
// Prints what it read (parts, triangles, layouts, patterns), or the reason it could not.
#include <cstdio>
#include <cstring>
#include <string>

#include "ProjectModels.h"

int main(int argc, char** argv) {
  std::string error;
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    const projectmodels::BenchWork work;
    const std::string bytes = work.Bytes();
    if (!SaveProjectBytes(argv[2], bytes, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("%ld triangles in %d pieces; %.1f MB\n", work.Triangles(), work.design->Count(), bytes.size() / 1e6);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: open_project [--write] FILE\n");
    return 2;
  }
  TzvProject project;
  if (!LoadProject(argv[1], project, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  long triangles = 0, patterns = 0;
  for (int i = 1; i <= project.Design->Count(); ++i)
    if (auto* mesh = dynamic_cast<MeshPartyp*>(project.Design->Part(i))) triangles += mesh->FaceModel().FaceCount();
  for (const TzvProjectLayout& layout : project.Layouts) patterns += layout.Layout->Count();
  std::printf("%d parts, %ld triangles, %zu layouts, %ld patterns\n", project.Design->Count(), triangles,
              project.Layouts.size(), patterns);
  return 0;
}
