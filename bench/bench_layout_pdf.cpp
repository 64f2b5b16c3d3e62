// Writing the tiled PDF of a large layout: 2,000 pattern pieces (each a 64-node border with its
// mesh lines across) spread over 1.2 m x 0.8 m, on A4 with 10 mm overlap, through the same
// pattern drawing the batch tool uses. Run: ./bench/bench_layout_pdf
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/LayoutPdfWriter.h"
#include "layout/LayoutSvgWriter.h"

namespace {

std::vector<TzvPatternOutline> Pieces(int count) {
  std::vector<TzvPatternOutline> pieces;
  const int across = 40;  // 40 x 50 pieces of about 28 x 18 mm
  for (int i = 0; i < count; ++i) {
    TzvPatternOutline piece;
    piece.Name = "Pattern-" + std::to_string(i + 1);
    piece.Placement = Translation(30.0 * (i / across) + 15.0, 20.0 * (i % across) + 10.0, 0.0);
    auto& border = piece.Borders.emplace_back();
    for (int k = 0; k < 64; ++k) {
      const double a = 2.0 * kPi * k / 64, r = 1.0 + 0.15 * std::sin(5 * a + i);
      border.push_back({13.0 * r * std::cos(a), 8.5 * r * std::sin(a)});
    }
    for (int k = 0; k < 32; ++k) piece.MeshLines.emplace_back(border[k], border[63 - k]);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

void BM_WriteTiledPdf(benchmark::State& state) {
  const std::vector<TzvPatternOutline> pieces = Pieces(static_cast<int>(state.range(0)));
  const auto draw = [&](TzvCADStream& s) { DrawPatternOutlines(s, pieces); };
  const std::string path = (std::filesystem::temp_directory_path() / "ovenna-bench-layout.pdf").string();
  int sheets = 0;
  for (auto _ : state) {
    std::string error;
    if (!WriteLayoutPdf(path, draw, TzvLayoutPdfOptions{}, error, &sheets)) state.SkipWithError(error.c_str());
  }
  state.counters["sheets"] = sheets;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteTiledPdf)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
