// One full redraw of a mesh design in the drawing panel, offscreen: a hemisphere of about
// 100,000 triangles (mesh lines and border) painted through the view into a QPainter on a
// 1200 x 800 image, as a paint event of the panel does. Panning and zooming redraw exactly
// this way.
//
//   QT_QPA_PLATFORM=offscreen ./bench/bench_ui_panel_redraw
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "BenchModels.h"
#include "design/MeshDesignImporter.h"
#include "ui/DesignPanel.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_ui_panel_redraw";
  static char* argv[] = {name, nullptr};
  // Never destroyed: torn down among the exit handlers it would outlive Qt's own globals.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void BM_PanelRedraw(benchmark::State& state) {
  App();
  const auto shape = benchmodels::Hemisphere::ForTriangles(state.range(0));
  std::unique_ptr<Assemblytyp> design;
  TzvMeshDesignImporter importer;
  if (!importer.ImportBytes("hemisphere.stl", shape.BinarySTL(), design)) {
    state.SkipWithError("import failed");
    return;
  }
  TzvDesignPanel panel;
  panel.resize(1200, 800);
  panel.SetDrawFunction([&design](TzvCADStream& s) { design->Draw(s); });
  QImage image(1200, 800, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    panel.PaintInto(painter, image.size());
  }
  panel.CADSystem().ZoomExtents();
  int frame = 0;
  for (auto _ : state) {
    // Alternate pan steps so every frame projects anew, as while the user drags.
    if (++frame % 2) panel.CADSystem().PanLeft(); else panel.CADSystem().PanRight();
    QPainter painter(&image);
    panel.PaintInto(painter, image.size());
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["triangles"] = static_cast<double>(shape.TriangleCount());
}

}  // namespace

BENCHMARK(BM_PanelRedraw)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
