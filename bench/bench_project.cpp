// Projects of a 100k-triangle design in 30 pieces, each unfolded (bench/ProjectModels.h): the
// time to open one (read the bytes of the file and build the design, its face models and the
// layout's flat meshes), to save one (which is also the cost of one undo step: a state is the
// project's bytes), and to open one from its file on disk. The set-up checks once that the read
// patterns equal the saved ones (the same flat position for every node) and reports the size of
// the file, which is the size of one undo state.
//
//   bench_project                       all three
//   bench_project --benchmark_filter=Open
// The whole-process figure (start, read, build, exit) comes from open_project.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "ProjectModels.h"
#include "design/MeshPatternPart.h"

namespace {

struct Work : projectmodels::BenchWork {
  std::string bytes = Bytes();
  std::string file;

  Work() {
    file = (std::filesystem::temp_directory_path() / ("bench_project_" + std::to_string(::getpid()) + ".ovenna")).string();
    std::string error;
    if (!SaveProjectBytes(file, bytes, error)) std::fprintf(stderr, "%s\n", error.c_str());
    CheckEqual();
  }
  ~Work() { std::filesystem::remove(file); }

  void CheckEqual() const {
    TzvProject project;
    std::string error;
    if (!ReadProject(bytes, file, project, error)) std::fprintf(stderr, "read failed: %s\n", error.c_str());
    long nodes = 0, different = 0;
    for (int i = 1; i <= layout->Count(); ++i) {
      const auto* a = dynamic_cast<MeshPatternPartyp*>(layout->Part(i))->FlatMesh();
      const auto* b = dynamic_cast<MeshPatternPartyp*>(project.Layouts.at(0).Layout->Part(i))->FlatMesh();
      for (int k = 0; k < a->NodeCount(); ++k, ++nodes) {
        const TmvPoint p = a->Node(k)->FlatPosition(), q = b->Node(k)->FlatPosition();
        different += p.x != q.x || p.y != q.y;
      }
    }
    std::fprintf(stderr, "%ld triangles in %d pieces, %ld pattern nodes, %ld placed differently after reading; %.1f MB\n",
                 Triangles(), design->Count(), nodes, different, static_cast<double>(bytes.size()) / 1e6);
  }
};

Work& TheWork() {
  static Work work;
  return work;
}

void BM_OpenProjectBytes(benchmark::State& state) {
  Work& work = TheWork();
  for (auto _ : state) {
    TzvProject project;
    std::string error;
    if (!ReadProject(work.bytes, work.file, project, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(project.Design.get());
  }
  state.counters["MB"] = static_cast<double>(work.bytes.size()) / 1e6;
}
BENCHMARK(BM_OpenProjectBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenProjectFile(benchmark::State& state) {
  Work& work = TheWork();
  for (auto _ : state) {
    TzvProject project;
    std::string error;
    if (!LoadProject(work.file, project, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(project.Design.get());
  }
}
BENCHMARK(BM_OpenProjectFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveProjectBytes(benchmark::State& state) {
  Work& work = TheWork();
  for (auto _ : state) {
    std::string bytes = work.Bytes();
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_SaveProjectBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
