// Cost of signal delivery, which sits on every modification path of the program.
//   ./bench/bench_signals
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/ZelCollection.h"
#include "foundation/ZelObject.h"

namespace {

class TzvSource : public TzvEventObject {
public:
  static constexpr TzvSignalTag SignalChanged{"Changed"};
};

class TzvCounter : public TzvEventObject {
public:
  void OnChanged(TzvEventObject*, const TzvArguments& args) { total += args.Int(1); }
  long total = 0;
};

// Emission to 0, 1 and 10 listeners of the emitted signal.
void BM_Emit(benchmark::State& state) {
  TzvSource source;
  std::vector<std::unique_ptr<TzvCounter>> listeners;
  for (int i = 0; i < state.range(0); ++i) {
    listeners.push_back(std::make_unique<TzvCounter>());
    source.Connect(listeners.back().get(), &TzvCounter::OnChanged, TzvSource::SignalChanged);
  }
  for (auto _ : state) source.EmitValues(TzvSource::SignalChanged, &source, 1);
  for (const auto& listener : listeners) benchmark::DoNotOptimize(listener->total);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Emit)->Arg(0)->Arg(1)->Arg(10);

// Emission of a signal nobody listens to, on an object that has listeners of another signal.
void BM_EmitOtherSignal(benchmark::State& state) {
  TzvSource source;
  TzvCounter listener;
  source.Connect(&listener, &TzvCounter::OnChanged, TzvEventObject::SignalModified);
  for (auto _ : state) source.EmitValues(TzvSource::SignalChanged, &source, 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmitOtherSignal);

// One subscription made and undone (allocates the subscription).
void BM_ConnectDisconnect(benchmark::State& state) {
  TzvSource source;
  TzvCounter listener;
  for (auto _ : state) {
    source.Connect(&listener, &TzvCounter::OnChanged, TzvSource::SignalChanged);
    source.Disconnect(&listener, &TzvCounter::OnChanged, TzvSource::SignalChanged);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConnectDisconnect);

// Adding N watched items to a collection, then releasing them all (each release tells the
// collection, which drops the item).
void BM_WatchedCollectionRelease(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TzvCollection collection;
    std::vector<TzvSource*> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      items.push_back(new TzvSource);
      collection.Add(items.back());
    }
    for (TzvSource* item : items) item->Release();
    benchmark::DoNotOptimize(collection.Count());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WatchedCollectionRelease)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
