#pragma once
// The project of the project benchmarks: a design of 30 wavy pieces of 41 x 41 cells, two
// triangles a cell (100,860 triangles in all), each unfolded into one layout. Both the
// in-process benchmark and the whole-process open tool use it, so they measure the same file.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PieceModels.h"
#include "design/MeshPart.h"
#include "design/ProjectFile.h"
#include "design/UnfoldDesign.h"

namespace projectmodels {

constexpr int kPieces = 30;
constexpr int kCells = 41;

struct BenchWork {
  std::unique_ptr<Assemblytyp> design = std::make_unique<Assemblytyp>();
  std::unique_ptr<LayoutAssemblytyp> layout;

  BenchWork() {
    const piecemodels::Surface wave = piecemodels::ParameterGrid(kCells, kCells, false, [](int i, int j) {
      const double x = i, y = j;
      return MakePoint(x, y, 2.0 * std::sin(x * 0.15) * std::cos(y * 0.12));
    });
    for (int i = 0; i < kPieces; ++i) design->AddPart(std::make_unique<MeshPartyp>(piecemodels::ModelOf(wave)));
    layout = UnfoldDesign(*design, nullptr, nullptr);
  }
  std::vector<TzvProjectLayoutRef> Layouts() const { return {{"Pattern", layout.get(), TzvProjectPageGrid{}}}; }
  std::string Bytes() const { return WriteProject("bench.stl", *design, Layouts()); }
  long Triangles() const {
    long triangles = 0;
    for (int i = 1; i <= design->Count(); ++i)
      triangles += static_cast<MeshPartyp*>(design->Part(i))->FaceModel().FaceCount();
    return triangles;
  }
};

}  // namespace projectmodels
