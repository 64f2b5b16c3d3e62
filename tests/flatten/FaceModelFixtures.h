#pragma once
// Face models made in code for the flattening tests: planar grids of unit quads built through
// the face-model builder, and node lookup by grid position.

#include <algorithm>
#include <memory>
#include <vector>

#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelFaceModelImporter.h"
#include "foundation/ZelMath.h"

namespace fixtures {

// One quad per cell (x, y) with 0 <= x < columns, 0 <= y < rows, counter-clockwise in XY; cells
// listed in `skip` (as y * columns + x) are left out. Optional height z = f(x, y).
class GridSource : public TzvFACSourceImporter {
 public:
  GridSource(int columns, int rows, std::vector<int> skip = {}, double (*height)(double, double) = nullptr)
      : fColumns(columns), fRows(rows), fSkip(std::move(skip)), fHeight(height) {}
  bool Import() override {
    for (int y = 0; y < fRows; ++y)
      for (int x = 0; x < fColumns; ++x) {
        if (std::find(fSkip.begin(), fSkip.end(), y * fColumns + x) != fSkip.end()) continue;
        TzvFACFaceData data;
        data.AddPoint(Corner(x, y));
        data.AddPoint(Corner(x + 1, y));
        data.AddPoint(Corner(x + 1, y + 1));
        data.AddPoint(Corner(x, y + 1));
        AddFace(data);
      }
    return true;
  }

 private:
  TmvPoint Corner(int x, int y) const {
    const double z = fHeight ? fHeight(x, y) : 0.0;
    return {static_cast<double>(x), static_cast<double>(y), z, 1.0};
  }
  int fColumns, fRows;
  std::vector<int> fSkip;
  double (*fHeight)(double, double);
};

// Every model a source yields, in builder order.
inline std::vector<std::unique_ptr<TzvFACModel>> BuildModels(std::unique_ptr<TzvFACSourceImporter> source) {
  std::vector<std::unique_ptr<TzvFACModel>> models;
  TzvFACImporter builder(std::move(source), nullptr);
  if (!builder.Execute()) return models;
  for (int i = 0; i < builder.ModelCount(); ++i) models.emplace_back(builder.ModelAt(i));
  builder.ReleaseModels();
  return models;
}

// The single model of a grid (null when the grid falls apart or fails).
inline std::unique_ptr<TzvFACModel> Grid(int columns, int rows, std::vector<int> skip = {},
                                         double (*height)(double, double) = nullptr) {
  auto models = BuildModels(std::make_unique<GridSource>(columns, rows, std::move(skip), height));
  return models.size() == 1 ? std::move(models.front()) : nullptr;
}

// The node at grid position (x, y) of a planar grid; null when there is none.
inline TzvFACNode* NodeAt(TzvFACModel& model, int x, int y) {
  const TmvPoint p{static_cast<double>(x), static_cast<double>(y), 0.0, 1.0};
  for (int i = 0; i < model.NodeCount(); ++i) {
    TzvFACNode* n = model.NodeAt(i);
    const TmvPoint q = n->GetPosition();
    if (IsEqual(q.x, p.x) && IsEqual(q.y, p.y)) return n;
  }
  return nullptr;
}

inline int OpenRidgeCount(TzvFACModel& model) {
  int open = 0;
  for (int i = 0; i < model.RidgeCount(); ++i) open += model.RidgeAt(i)->IsOpen() ? 1 : 0;
  return open;
}

}  // namespace fixtures
