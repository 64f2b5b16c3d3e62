// Nesting: the eight strip-packing instances of the benchmark collection, each searched for a
// fixed time (utilisation, CPU time and the gap to the best published figure as counters),
// and the first placement of 200 pattern-like pieces with a 10 mm allowance on a 1,500 mm roll.
//   OVENNA_NEST_DIR=/path/to/instances OVENNA_NEST_SECONDS=120 ./bench/bench_nest
// (the instances default to ../shared/nesting beside the checkout; 120 s per instance).
#include <benchmark/benchmark.h>

#include <polyclipping/clipper.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <numbers>

#include "cli/NestInstance.h"
#include "layout/NestEngine.h"

namespace {

namespace fs = std::filesystem;

struct Instance {
  const char* Name;
  double BestKnown;  // utilisation, per cent
};
constexpr Instance kInstances[] = {{"jakobs1", 89.2}, {"jakobs2", 87.7}, {"shapes0", 70.0}, {"shapes1", 76.7},
                                   {"dagli", 90.2},   {"fu", 92.4},      {"mao", 86.9},     {"marques", 92.0}};

fs::path InstanceDir() {
  if (const char* dir = std::getenv("OVENNA_NEST_DIR")) return dir;
  const fs::path root = fs::path(__FILE__).parent_path().parent_path();
  for (const fs::path& candidate : {root / ".." / "shared" / "nesting", root / ".." / ".." / "shared" / "nesting"})
    if (fs::exists(candidate)) return candidate;
  return root / ".." / "shared" / "nesting";
}

double Seconds() {
  const char* text = std::getenv("OVENNA_NEST_SECONDS");
  return text ? std::atof(text) : 120.0;
}

void BM_NestInstance(benchmark::State& state, const Instance& which) {
  NestInstance instance;
  try {
    instance = ReadNestInstance((InstanceDir() / (std::string(which.Name) + ".json")).string());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  NestOptions options;
  options.Width = instance.StripHeight;
  NestResult result;
  double cpu = 0.0;
  for (auto _ : state) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds());
    NestControl control;
    control.Stop = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
    const std::clock_t start = std::clock();
    result = Nest(instance.Items, options, control);
    cpu = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  state.counters["utilisation"] = 100.0 * result.Utilisation;
  state.counters["best_known"] = which.BestKnown;
  state.counters["gap"] = which.BestKnown - 100.0 * result.Utilisation;
  state.counters["cpu_s"] = cpu;
  state.counters["steps"] = static_cast<double>(result.Steps);
}

// Pattern-like pieces: lumpy outlines of 24 corners, 80 to 500 mm across, each grown by a 10 mm
// allowance with rounded corners (as cut pieces are).
std::vector<NestItem> PatternPieces(int count) {
  namespace cl = ClipperLib;
  std::vector<NestItem> items;
  std::uint64_t seed = 12345;
  auto unit = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) * 0x1.0p-53;
  };
  for (int i = 0; i < count; ++i) {
    const double radius = 40.0 + 210.0 * unit() * unit();
    const double stretch = 0.4 + 0.6 * unit();
    cl::Path path;
    for (int k = 0; k < 24; ++k) {
      const double a = 2.0 * std::numbers::pi * k / 24.0;
      const double r = radius * (0.75 + 0.25 * unit());
      path.emplace_back(std::llround(1000.0 * r * std::cos(a)), std::llround(1000.0 * stretch * r * std::sin(a)));
    }
    cl::ClipperOffset offset(2.0, 500.0);
    offset.AddPath(path, cl::jtRound, cl::etClosedPolygon);
    cl::Paths grown;
    offset.Execute(grown, 10000.0);
    NestItem item;
    for (const cl::IntPoint& p : grown.front()) item.Shape.Outer.push_back({p.X / 1000.0, p.Y / 1000.0});
    item.Angles = {0.0, 90.0, 180.0, 270.0};
    items.push_back(std::move(item));
  }
  return items;
}

// range(0): the spacing in millimetres (the desktop's "Nest Spacing" is 5; with a spacing the
// dense rounded outlines are thinned for the search).
void BM_FirstPlacement200Pieces(benchmark::State& state) {
  const std::vector<NestItem> items = PatternPieces(200);
  NestOptions options;
  options.Width = 1500.0;
  options.Spacing = static_cast<double>(state.range(0));
  options.Steps = 0;  // the first placement only
  NestResult result;
  for (auto _ : state) result = Nest(items, options);
  state.counters["utilisation"] = 100.0 * result.Utilisation;
  state.counters["placed"] = static_cast<double>(result.Placements.size());
}

}  // namespace

BENCHMARK(BM_FirstPlacement200Pieces)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  for (const Instance& i : kInstances)
    benchmark::RegisterBenchmark((std::string("BM_NestInstance/") + i.Name).c_str(), BM_NestInstance, i)
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
