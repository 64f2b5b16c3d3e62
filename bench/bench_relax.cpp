// Grows and relaxes generated surfaces and reports what a user cutting the pattern
// cares about: faces upside down (overlaps), the edge error, and the time.
//
// Surfaces: saddle z = (x^2 - y^2) / 2 over [-1, 1]^2 as a regular triangle grid;
// unit hemisphere on a latitude/longitude grid with a fan at the pole; flat square,
// cylinder and cone strips (developable: they must come out exact).
// Edge error: |flat length / 3D length - 1| per mesh edge after scaling the flat
// result uniformly so that the sums of flat and 3D edge lengths agree; its root mean
// square and maximum. Flipped: faces whose flat turning is opposite to the majority.
//
// Every case runs in its own child process so that its peak resident memory is its
// own.   Usage: bench_relax [filter]   (a case runs when its name contains filter)
//   bench_relax [filter [tolerance]] sets the relaxation's stopping tolerance.
//   case names: <surface>/<triangles>/<Single|Medium>/<grown|relaxed>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/flatten/FlatMeshFixtures.h"
#include "BenchChild.h"
#include "flatten/ZelMeshFaces.h"
#include "flatten/ZelMeshFlattener.h"
#include "flatten/ZelMeshRelaxation.h"

using namespace flatfixtures;

namespace {

TzvMESHRelaxOptions gRelax;

// Latitude/longitude hemisphere of about `triangles` triangles (as the STL models of
// make_models): segments around, rings down from the pole, a fan at the pole.
Surface LatLongHemisphere(long triangles) {
  const int segments = std::max(8, static_cast<int>(std::sqrt(static_cast<double>(triangles))));
  const int rings = std::max(1, static_cast<int>((triangles / segments + 1) / 2));
  Surface s;
  s.points.push_back(MakePoint(0, 0, 1));
  for (int r = 1; r <= rings; ++r) {
    const double polar = (M_PI / 2) * r / rings;
    for (int k = 0; k < segments; ++k) {
      const double azimuth = 2 * M_PI * k / segments;
      s.points.push_back(MakePoint(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar)));
    }
  }
  auto at = [segments](int r, int k) { return r == 0 ? 0 : 1 + (r - 1) * segments + (k % segments); };
  for (int k = 0; k < segments; ++k) s.triangles.push_back({at(0, 0), at(1, k), at(1, k + 1)});
  for (int r = 1; r < rings; ++r)
    for (int k = 0; k < segments; ++k) {
      s.triangles.push_back({at(r, k), at(r + 1, k), at(r + 1, k + 1)});
      s.triangles.push_back({at(r, k), at(r + 1, k + 1), at(r, k + 1)});
    }
  return s;
}

int GridFor(long triangles) { return static_cast<int>(std::lround(std::sqrt(triangles / 2.0))); }

Surface Make(const std::string& surface, long triangles) {
  const int n = GridFor(triangles);
  if (surface == "hemisphere") return LatLongHemisphere(triangles);
  if (surface == "saddle")
    return Grid(
        n, 2.0, [](double x, double y) { return MakePoint(x - 1, y - 1, ((x - 1) * (x - 1) - (y - 1) * (y - 1)) / 2); },
        [](int, int) { return false; });
  if (surface == "cylinder")  // a half turn of a unit cylinder, 2 long
    return Grid(
        n, 2.0, [](double x, double y) { return MakePoint(std::cos(x * M_PI / 2), std::sin(x * M_PI / 2), y); },
        [](int, int) { return false; });
  if (surface == "cone")  // a quarter of a cone of half-angle 30 degrees, radius 1 to 3 along the side
    return Grid(
        n, 2.0,
        [](double x, double y) {
          const double l = 1 + y, a = x * M_PI / 4, r = l * 0.5;
          return MakePoint(r * std::cos(a), r * std::sin(a), l * std::sqrt(3.0) / 2);
        },
        [](int, int) { return false; });
  return FlatSquare(n, 2.0);
}

struct Result {
  double growSeconds = 0, relaxSeconds = 0;
  long peakKiB = 0;
  int nodes = 0, faces = 0, flipped = 0, iterations = 0, flippedBefore = 0;
  bool fromEmbedding = false;
  double rms = 0, max = 0;
  bool ok = false;
};

void Measure(const TzvMESHFlatMesh& mesh, Result& r) {
  double flatSum = 0, sum3 = 0;
  for (int i = 0; i < mesh.NodeCount(); ++i)
    for (const auto& next : mesh.Node(i)->Nexts)
      if (next->Neighbour && next->Neighbour->Index() > i) {
        flatSum += next->FlatLength();
        sum3 += next->Chord();
      }
  const double scale = flatSum > 0 ? sum3 / flatSum : 1.0;
  double squares = 0;
  long edges = 0;
  for (int i = 0; i < mesh.NodeCount(); ++i)
    for (const auto& next : mesh.Node(i)->Nexts)
      if (next->Neighbour && next->Neighbour->Index() > i && next->Chord() > 0) {
        const double e = std::fabs(scale * next->FlatLength() / next->Chord() - 1.0);
        r.max = std::max(r.max, e);
        squares += e * e;
        ++edges;
      }
  r.rms = edges ? std::sqrt(squares / edges) : 0;
  const TzvMESHFaces faces = TzvMESHFaces::Of(mesh);
  r.faces = static_cast<int>(faces.Corners.size());
  r.flipped = CountFlippedFaces(mesh, faces);
}

Result RunCase(const std::string& surface, long triangles, int passes, bool relax) {
  Result r;
  auto mesh = MakeFlatMesh(Make(surface, triangles), Options(passes, false, 0));
  r.nodes = mesh->NodeCount();
  const auto t0 = std::chrono::steady_clock::now();
  TzvMESHUnfoldFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
  r.ok = flattener.Run();
  const auto t1 = std::chrono::steady_clock::now();
  if (relax) {
    const TzvMESHRelaxResult relaxed = RelaxFlatMesh(*mesh, gRelax);
    r.iterations = relaxed.Iterations;
    r.flippedBefore = relaxed.FlippedBefore;
    r.fromEmbedding = relaxed.FromEmbedding;
  }
  const auto t2 = std::chrono::steady_clock::now();
  r.growSeconds = std::chrono::duration<double>(t1 - t0).count();
  r.relaxSeconds = std::chrono::duration<double>(t2 - t1).count();
  Measure(*mesh, r);
  return r;
}

bool RunIsolated(const std::string& surface, long triangles, int passes, bool relax, Result& result) {
  return benchmodels::RunInChild([&] { return RunCase(surface, triangles, passes, relax); }, result);
}

}  // namespace

int main(int argc, char** argv) {
  const char* filter = argc > 1 ? argv[1] : "";
  if (argc > 2 && *argv[2]) gRelax.Tolerance = std::atof(argv[2]);
  if (argc > 3) gRelax.SideWeight = std::atof(argv[3]);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("%-34s %8s %8s %8s %7s %6s %9s %9s %8s %8s\n", "case", "nodes", "grow s", "relax s", "peak MiB",
              "iter", "flipped", "(before)", "rms", "max");
  struct Row {
    const char* surface;
    long triangles;
  };
  const Row rows[] = {{"saddle", 10000},     {"saddle", 100000},   {"hemisphere", 10000}, {"hemisphere", 100000},
                      {"hemisphere", 1000000}, {"flat", 10000},    {"cylinder", 10000},   {"cone", 10000}};
  for (const Row& row : rows)
    for (int passes : {0, 1})
      for (bool relax : {false, true}) {
        const std::string name = std::string(row.surface) + "/" + std::to_string(row.triangles) + "/" +
                                 (passes == 0 ? "Single" : "Medium") + "/" + (relax ? "relaxed" : "grown");
        if (!std::strstr(name.c_str(), filter)) continue;
        Result r;
        if (!RunIsolated(row.surface, row.triangles, passes, relax, r)) {
          std::printf("%-34s failed\n", name.c_str());
          continue;
        }
        std::printf("%-34s %8d %8.3f %8.3f %7.1f %6d %9d %9d %8.2e %8.2e%s%s\n", name.c_str(), r.nodes, r.growSeconds,
                    r.relaxSeconds, r.peakKiB / 1024.0, r.iterations, r.flipped, r.flippedBefore, r.rms, r.max,
                    r.fromEmbedding ? "  (from embedding)" : "", r.ok ? "" : "  (not ok)");
      }
  return 0;
}
