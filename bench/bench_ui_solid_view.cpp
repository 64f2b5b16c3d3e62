// The shaded solid view on a large model: building its triangles (fit and fan) and turning it
// (one arc-ball step and one frame drawn and finished by OpenGL). Needs an OpenGL display, for
// example: xvfb-run -a env QT_QPA_PLATFORM=offscreen ./bench/bench_ui_solid_view
//   --triangles=N   model size (default 100000; a hemisphere, drawn double-sided)
//   --size=S        panel side in pixels (default 800)

#include "BenchModels.h"
#include "ui/OpenGLDesignPanel.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int64_t gTriangles = 100000;
int gSize = 800;

// The hemisphere's triangles as corner lists, read from its binary STL records.
std::vector<TmvPoint> HemisphereCorners() {
  const std::string stl = benchmodels::Hemisphere::ForTriangles(gTriangles).BinarySTL();
  uint32_t count = 0;
  std::memcpy(&count, stl.data() + 80, 4);
  std::vector<TmvPoint> corners;
  corners.reserve(count * 3);
  for (uint32_t t = 0; t < count; ++t) {
    const char* record = stl.data() + 84 + 50 * t + 12;  // after the stored normal
    for (int c = 0; c < 3; ++c) {
      float v[3];
      std::memcpy(v, record + 12 * c, 12);
      corners.push_back(MakePoint(v[0], v[1], v[2]));
    }
  }
  return corners;
}

const std::vector<TmvPoint>& Corners() {
  static const std::vector<TmvPoint> corners = HemisphereCorners();
  return corners;
}

void DrawModel(TzvCADStream& s) {
  const std::vector<TmvPoint>& c = Corners();
  for (size_t i = 0; i + 2 < c.size(); i += 3) s.Polygon(std::span<const TmvPoint>(&c[i], 3));
}

// Exposes one complete frame: draw, then wait until OpenGL has finished it.
class BenchPanel : public TzvOpenGLDrawPanel {
 public:
  void Frame() {
    makeCurrent();
    paintGL();
    context()->functions()->glFinish();
    doneCurrent();
  }
};

BenchPanel* Panel() {
  static BenchPanel* panel = [] {
    auto* p = new BenchPanel;
    p->resize(gSize, gSize);
    p->SetDrawFunction(DrawModel);
    p->show();
    p->grabFramebuffer();  // sets OpenGL up and uploads the triangles
    return p;
  }();
  return panel;
}

void BM_SolidBuildTriangles(benchmark::State& state) {
  TzvOpenGLCADStream solid;
  TzvScaledCADStream scaled(&solid);
  for (auto _ : state) {
    FitScaledStream(scaled, DrawModel);
    solid.Clear();
    DrawModel(scaled);
    benchmark::DoNotOptimize(solid.Vertices().data());
  }
  state.counters["triangles drawn"] = solid.TriangleCount();
}

void BM_SolidTurnOneFrame(benchmark::State& state) {
  BenchPanel* panel = Panel();
  if (!panel->FailureReason().isEmpty()) {
    state.SkipWithError(panel->FailureReason().toStdString().c_str());
    return;
  }
  // A small steady drag, repeated as the spin does.
  panel->ArcBall().SetBounds(gSize, gSize);
  panel->ArcBall().BeginDrag(gSize / 2.0, gSize / 2.0);
  panel->ArcBall().Drag(gSize / 2.0 + 4.0, gSize / 2.0 + 2.0);
  panel->ArcBall().EndDrag();
  for (auto _ : state) {
    panel->Spin();
    panel->Frame();
  }
  state.counters["triangles drawn"] = panel->TriangleCount();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SolidGrabFrame(benchmark::State& state) {
  BenchPanel* panel = Panel();
  if (!panel->FailureReason().isEmpty()) {
    state.SkipWithError(panel->FailureReason().toStdString().c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(panel->grabFramebuffer());
}

}  // namespace

BENCHMARK(BM_SolidBuildTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SolidTurnOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SolidGrabFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--triangles=", 12) == 0) gTriangles = std::stoll(argv[i] + 12);
    else if (std::strncmp(argv[i], "--size=", 7) == 0) gSize = std::stoi(argv[i] + 7);
    else rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  QApplication app(restCount, rest.data());
  const QString reason = TzvOpenGLDesignPanel::ProbeOpenGL();
  if (!reason.isEmpty()) std::fprintf(stderr, "OpenGL is not available: %s\n", reason.toStdString().c_str());
  benchmark::Initialize(&restCount, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
