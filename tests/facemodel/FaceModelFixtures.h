#pragma once
// Small face models made in code, and helpers to build them through the builder.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelFaceModelCheck.h"
#include "facemodel/ZelFaceModelImporter.h"

inline TmvPoint P(double x, double y, double z = 0) { return MakePoint(x, y, z); }

inline TzvFACFaceData Facet(std::initializer_list<TmvPoint> corners, const std::string& name = {}) {
  TzvFACFaceData d;
  for (const TmvPoint& p : corners) d.Corners[d.CornerCount++] = p;
  d.Name = name;
  return d;
}

// Feeds a fixed list of facets to the builder.
class TestFacetSource : public TzvFACSourceImporter {
 public:
  explicit TestFacetSource(std::vector<TzvFACFaceData> facets) : fFacets(std::move(facets)) {}
  bool Import() override {
    for (const auto& f : fFacets) AddFace(f);
    return true;
  }

 private:
  std::vector<TzvFACFaceData> fFacets;
};

struct BuildResult {
  std::unique_ptr<TzvFACImporter> Builder;
  bool Ok = false;
  int Models() const { return Builder->ModelCount(); }
  TzvFACModel& Model(int i = 0) const { return *Builder->ModelAt(i); }
};

inline BuildResult BuildFacets(std::vector<TzvFACFaceData> facets, const TzvFACImportOptions& options = {},
                               TzvFACProgresser* progresser = nullptr) {
  BuildResult r;
  r.Builder = std::make_unique<TzvFACImporter>(std::make_unique<TestFacetSource>(std::move(facets)), progresser, options);
  r.Ok = r.Builder->Execute();
  return r;
}

// The unit cube, 12 triangles wound counter-clockwise seen from outside.
inline std::vector<TzvFACFaceData> BoxFacets() {
  return {
      Facet({P(0, 0, 0), P(0, 1, 0), P(1, 1, 0)}), Facet({P(0, 0, 0), P(1, 1, 0), P(1, 0, 0)}),
      Facet({P(0, 0, 1), P(1, 0, 1), P(1, 1, 1)}), Facet({P(0, 0, 1), P(1, 1, 1), P(0, 1, 1)}),
      Facet({P(0, 0, 0), P(1, 0, 0), P(1, 0, 1)}), Facet({P(0, 0, 0), P(1, 0, 1), P(0, 0, 1)}),
      Facet({P(0, 1, 0), P(0, 1, 1), P(1, 1, 1)}), Facet({P(0, 1, 0), P(1, 1, 1), P(1, 1, 0)}),
      Facet({P(0, 0, 0), P(0, 0, 1), P(0, 1, 1)}), Facet({P(0, 0, 0), P(0, 1, 1), P(0, 1, 0)}),
      Facet({P(1, 0, 0), P(1, 1, 0), P(1, 1, 1)}), Facet({P(1, 0, 0), P(1, 1, 1), P(1, 0, 1)}),
  };
}

// Counter-clockwise seen from +z: the first triangle of the unit square, and its partner across
// the diagonal (1,0)-(0,1) with that side running the opposite way.
inline TzvFACFaceData LowerTriangle(const std::string& name = {}) { return Facet({P(0, 0), P(1, 0), P(0, 1)}, name); }
inline TzvFACFaceData UpperTriangle(const std::string& name = {}) { return Facet({P(1, 0), P(1, 1), P(0, 1)}, name); }

// A model filled directly (no builder), not yet connected.
inline void AddFacets(TzvFACModel& model, const std::vector<TzvFACFaceData>& facets) {
  for (const auto& f : facets) model.NewFace(nullptr, f);
}

inline std::string Problems(TzvFACModel& model, const TzvFACCheckOptions& options = {}) {
  std::string all;
  for (const auto& p : FACCheckModel(model, options)) all += p + "\n";
  return all;
}
