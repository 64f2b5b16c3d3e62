// Opening a large model in the desktop program until the mesh window has painted once: the
// import, the mesh window with its design manager and the first paint of its drawing panel,
// as a user waits for them after choosing the file; the clock stops when that paint has ended.
// Offscreen:
//   QT_QPA_PLATFORM=offscreen ./bench/bench_shell_open_first_paint
// The models are hemispheres of about 200,000 and 1,000,000 triangles, written to a temporary
// folder first (binary STL, as the batch tool reads them).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>

#include "BenchModels.h"
#include "foundation/ZelGlobals.h"
#include "foundation/ZelOptions.h"
#include "platform/TzvScriptedPlatform.h"
#include "shell/DesignChildwin.h"
#include "shell/Main.h"
#include "shell/MeshProgram.h"
#include "shell/MeshToolbar.h"
#include "ui/DesignPanel.h"

namespace {

// Notes when the watched widget's paint event has been handled: the moment the user sees it.
// Work the program leaves for after the paint (the first undo state) is not the wait for it.
class PaintWatchingApp : public QApplication {
 public:
  using QApplication::QApplication;
  void Watch(QWidget* widget) {
    fWatched = widget;
    fPainted.reset();
  }
  std::optional<std::chrono::steady_clock::time_point> Painted() const { return fPainted; }
  bool notify(QObject* receiver, QEvent* event) override {
    const bool handled = QApplication::notify(receiver, event);
    if (receiver == fWatched && event->type() == QEvent::Paint && !fPainted) fPainted = std::chrono::steady_clock::now();
    return handled;
  }

 private:
  QObject* fWatched = nullptr;
  std::optional<std::chrono::steady_clock::time_point> fPainted;
};

PaintWatchingApp& App() {
  static int argc = 1;
  static char name[] = "bench_shell_open_first_paint";
  static char* argv[] = {name, nullptr};
  // Never destroyed: torn down among the exit handlers it would outlive Qt's own globals.
  static PaintWatchingApp* app = [] {
    auto* a = new PaintWatchingApp(argc, argv);
    TzvMeshProgram::Initialise(argc, argv);
    return a;
  }();
  return *app;
}

const std::string& ModelFile(int64_t triangles) {
  static QTemporaryDir folder;
  static std::map<int64_t, std::string> files;
  auto found = files.find(triangles);
  if (found != files.end()) return found->second;
  const std::string name = folder.filePath(QString("hemisphere_%1.stl").arg(triangles)).toStdString();
  const std::string bytes = benchmodels::Hemisphere::ForTriangles(triangles).BinarySTL();
  std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return files.emplace(triangles, name).first->second;
}

void BM_OpenToFirstPaint(benchmark::State& state) {
  App();
  const std::string& file = ModelFile(state.range(0));
  TzvScriptedPlatform platform;  // no message box waits for an answer
  TzvOptionVariables::Instance().SaveConfiguration.SetValue(false);
  for (auto _ : state) {
    TMainForm main;
    main.SetFirstActivationDone();
    main.resize(1200, 900);
    main.show();
    const auto start = std::chrono::steady_clock::now();
    TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(file);
    if (!window) {
      state.SkipWithError("the model did not open");
      return;
    }
    // The program's own message loop paints the panel; should it not, the panel is painted
    // at once.
    App().Watch(window->Panel());
    QApplication::processEvents();
    if (!App().Painted()) window->Panel()->repaint();
    if (!App().Painted()) {
      state.SkipWithError("the drawing panel did not paint");
      return;
    }
    const double seconds = std::chrono::duration<double>(*App().Painted() - start).count();
    App().Watch(nullptr);
    state.SetIterationTime(seconds);
    state.counters["faces"] = window->Design() ? static_cast<double>(window->Design()->Count()) : 0.0;
    window->close();
    QApplication::processEvents();
  }
  state.counters["triangles"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(BM_OpenToFirstPaint)->Arg(200000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
