// Automatic pieces on generated surfaces: the time to cut and flatten every piece, with
// the count against the curvature bound and the worst edge, as counters.
//   ./bench/bench_pieces                      every surface at 3 % and 1 %
//   ./bench/bench_pieces --write-models DIR   also write the surfaces as binary STL for the batch tool
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>

#include "PieceModels.h"
#include "flatten/ZelMeshAutoPieces.h"

namespace {

// make builds a new Surface on each call, so every benchmark and every written file gets its own
// copy.
struct Shape {
  const char* name;
  std::function<piecemodels::Surface()> make;
};

// The names label the benchmarks and the written files; saddle_3200 is Saddle(40), 40 × 40 cells
// of two triangles each.
const Shape kShapes[] = {
    {"bumpy_sphere_3888", [] { return piecemodels::BumpySphere(18); }},
    {"torus_4096", [] { return piecemodels::Torus(64, 32); }},
    {"capsule_4032", [] { return piecemodels::Capsule(48, 42); }},
    {"saddle_3200", [] { return piecemodels::Saddle(40); }},
    {"hemisphere_4096", [] { return piecemodels::Hemisphere(64, 32); }},
};

// While timing is paused, each iteration builds a fresh model and sets the options, so only
// MakeAutoPieces is measured.
void BM_AutoPieces(benchmark::State& state, const Shape& shape, double limit) {
  const piecemodels::Surface surface = shape.make();
  TzvMESHAutoPiecesResult last;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = piecemodels::ModelOf(surface);
    TzvMESHAutoPiecesOptions options;
    options.StrainLimit = limit;
    options.Flatten.Passes = 1;
    options.Flatten.UnfoldType = 1;
    state.ResumeTiming();
    last = MakeAutoPieces(*model, options);
  }
  // worst is the largest MaxStrain over all pieces, and flipped and crossings are totals over
  // them; all are read from the last iteration's result.
  double worst = 0.0;
  int flipped = 0, crossings = 0;
  for (const TzvMESHAutoPiece& p : last.Pieces) {
    worst = std::max(worst, p.Measure.MaxStrain);
    flipped += p.Measure.Flipped;
    crossings += p.Measure.Crossings;
  }
  state.counters["triangles"] = static_cast<double>(surface.triangles.size());
  state.counters["pieces"] = static_cast<double>(last.Pieces.size());
  state.counters["bound"] = last.CurvatureBound;
  // Pieces per unit of curvature bound: 12 pieces against a bound of 8 gives 1.5. A bound of zero
  // or less gives 0.
  state.counters["ratio"] = last.CurvatureBound > 0 ? last.Pieces.size() / last.CurvatureBound : 0.0;
  state.counters["worst_edge"] = worst;
  state.counters["flipped"] = flipped;
  state.counters["crossings"] = crossings;
  state.counters["tries"] = last.Tries;
}

}  // namespace

int main(int argc, char** argv) {
  // i + 1 < argc requires a directory after the flag; a trailing "--write-models" on its own is
  // ignored and the benchmarks run.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--write-models") == 0) {
      for (const Shape& shape : kShapes) {
        // The file is DIR/name.stl; a failed write prints an error and the loop goes on to the
        // next shape.
        const std::string path = std::string(argv[i + 1]) + "/" + shape.name + ".stl";
        if (!piecemodels::WriteBinarySTL(path, shape.make())) std::cerr << "cannot write " << path << "\n";
        else std::cout << path << "\n";
      }
      // In this mode no benchmarks run.
      return 0;
    }
  // Large parts are planned on a simplified copy: a quarter and a whole million triangles,
  // at 1 % only.
  static const Shape large[] = {{"hemisphere_262k", [] { return piecemodels::Hemisphere(512, 256); }},
                                {"hemisphere_1M", [] { return piecemodels::Hemisphere(1024, 512); }}};
  // The array is static, and kShapes is global, so the &shape captured by each lambda stays valid
  // until the benchmarks run later.
  for (const Shape& shape : large)
    benchmark::RegisterBenchmark((std::string("AutoPieces/") + shape.name + "/1%").c_str(),
                                 [&shape](benchmark::State& s) { BM_AutoPieces(s, shape, 0.01); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  // limit > 0.02 picks the label: 0.03 gives "3%" and 0.01 gives "1%". Five shapes at two limits
  // make ten benchmarks, after the two large ones.
  for (const Shape& shape : kShapes)
    for (double limit : {0.03, 0.01})
      benchmark::RegisterBenchmark((std::string("AutoPieces/") + shape.name + "/" + (limit > 0.02 ? "3%" : "1%")).c_str(),
                                   [&shape, limit](benchmark::State& s) { BM_AutoPieces(s, shape, limit); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  // Called after all registrations, so --benchmark_filter can select among them.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
