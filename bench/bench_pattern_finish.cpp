// Finishing a layout of 1,000 pieces for the cutting room: seam allowance, notches and labels
// (and, separately, glue tabs and the layered DXF text). Each piece is a wavy blob of 120 border
// points with four seam sides along its border, the size of a garment panel.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "design/PatternDxfWriter.h"
#include "layout/PatternFinish.h"

namespace {

std::vector<TzvPatternOutline> Pieces(int count) {
  std::vector<TzvPatternOutline> pieces(static_cast<std::size_t>(count));
  constexpr int kPoints = 120;
  for (int k = 0; k < count; ++k) {
    TzvPatternOutline& piece = pieces[static_cast<std::size_t>(k)];
    piece.Name = "Piece-" + std::to_string(k + 1);
    piece.Placement = Translation(400.0 * (k % 40), 400.0 * (k / 40), 0.0);
    TzvPatternLoop loop;
    for (int i = 0; i < kPoints; ++i) {
      const double t = 2.0 * kPi * i / kPoints;
      const double r = 150.0 + 20.0 * std::sin(5.0 * t + 0.1 * k) + 8.0 * std::cos(3.0 * t);
      loop.push_back({1.4 * r * std::cos(t), r * std::sin(t)});
    }
    for (int s = 0; s < 4; ++s) {
      TzvSeamRun run{4 * k + s + 1, s % 2, 0.0, {}};
      for (int i = s * kPoints / 4; i <= (s + 1) * kPoints / 4; ++i) run.Points.push_back(loop[std::size_t(i % kPoints)]);
      piece.Seams.push_back(std::move(run));
    }
    piece.Borders.push_back(std::move(loop));
  }
  return pieces;
}

TzvPatternFinishOptions SewingOptions() {
  TzvPatternFinishOptions o;
  o.SeamAllowance = 10.0;
  o.NotchStyle = 1;
  o.NotchSpacing = 50.0;
  o.Labels = true;
  o.GrainLine = true;
  return o;
}

// The target: 1,000 pieces with allowance, notches and labels within 2 s.
void BM_FinishThousandPieces(benchmark::State& state) {
  std::vector<TzvPatternOutline> pieces = Pieces(1000);
  const TzvPatternFinishOptions options = SewingOptions();
  for (auto _ : state) {
    FinishPatterns(pieces, options);
    benchmark::DoNotOptimize(pieces.back().Finish->CutLines.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FinishThousandPieces)->Unit(benchmark::kMillisecond);

void BM_FinishThousandPiecesRoundWithTabsAndKerf(benchmark::State& state) {
  std::vector<TzvPatternOutline> pieces = Pieces(1000);
  TzvPatternFinishOptions options = SewingOptions();
  options.RoundCorners = true;
  options.GlueTabs = 8.0;
  options.Kerf = 0.3;
  for (auto _ : state) {
    FinishPatterns(pieces, options);
    benchmark::DoNotOptimize(pieces.back().Finish->CutterPaths.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FinishThousandPiecesRoundWithTabsAndKerf)->Unit(benchmark::kMillisecond);

void BM_LayeredDxfOfThousandFinishedPieces(benchmark::State& state) {
  std::vector<TzvPatternOutline> pieces = Pieces(1000);
  FinishPatterns(pieces, SewingOptions());
  for (auto _ : state) benchmark::DoNotOptimize(PatternDxfText(pieces, {}).size());
}
BENCHMARK(BM_LayeredDxfOfThousandFinishedPieces)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
