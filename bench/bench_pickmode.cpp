// Node mode and face mode: building the pickable entities of a mesh part (one selectable entity
// per node or face, tied to it) on a generated hemisphere of about N triangles. Node and face
// mode build them when they start and after every change of the design.
//
//   bench_pickmode [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchModels.h"
#include "commands/MeshPickMode.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshPart.h"
#include "views/ZelEntity.h"

namespace {

std::unique_ptr<Assemblytyp> Import(int64_t triangles) {
  std::unique_ptr<Assemblytyp> design;
  TzvMeshDesignImporter importer;
  importer.ImportBytes("hemisphere.stl", benchmodels::Hemisphere::ForTriangles(triangles).BinarySTL(), design);
  return design;
}

void PickEntities(benchmark::State& state, TzvMeshPickMode::Items items) {
  std::unique_ptr<Assemblytyp> design = Import(state.range(0));
  auto* part = design ? dynamic_cast<MeshPartyp*>(design->Part(1)) : nullptr;
  if (!part) {
    state.SkipWithError("import failed");
    return;
  }
  TzvMeshPickMode mode(items, part);
  int entities = 0;
  for (auto _ : state) entities = mode.PrepareEntities().Count();
  state.counters["entities"] = entities;
  state.SetItemsProcessed(state.iterations() * entities);
}

void BM_NodePickEntities(benchmark::State& state) { PickEntities(state, TzvMeshPickMode::Items::Nodes); }
void BM_FacePickEntities(benchmark::State& state) { PickEntities(state, TzvMeshPickMode::Items::Faces); }

}  // namespace

BENCHMARK(BM_NodePickEntities)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FacePickEntities)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
