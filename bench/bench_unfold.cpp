// Unfolds generated surfaces (flat square, hemisphere dome, saddle) of about 10k
// and 100k triangles with "Mesh Passes" Single and Medium, and reports for each
// the seconds of the run (flat mesh already built; wall and CPU), the process's
// peak memory, the placements (re-placements included) with the microseconds
// each, and the growth from 10k to 100k. A fingerprint of the result (every flat
// position and "Total Moment", bit for bit) shows whether a change to the
// flattener kept its results.
//
// Every case runs in its own child process so that its peak resident memory is
// its own.   Usage: bench_unfold [filter]   (a case runs when its name contains filter)

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "../tests/flatten/FlatMeshFixtures.h"
#include "BenchChild.h"
#include "flatten/ZelMeshFlattener.h"

using namespace flatfixtures;

namespace {

struct Case {
  std::string surface;
  int grid;  // 2 * grid^2 triangles
  int passes;
  std::string Name() const {
    return surface + "/" + std::to_string(2 * grid * grid) + (passes == 0 ? "/Single" : "/Medium");
  }
};

Surface Make(const Case& c) {
  if (c.surface == "flat") return FlatSquare(c.grid);
  if (c.surface == "dome") return Dome(c.grid);
  return Saddle(c.grid);
}

struct Result {
  double seconds = 0;
  double cpuSeconds = 0;
  double buildSeconds = 0;
  long peakKiB = 0;
  int placements = 0;
  int nodes = 0;
  double edgeErrorMax = 0;
  double moment = 0;
  std::uint64_t fingerprint = 0;
  bool ok = false;
};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// FNV-1a over the bits of the values.
void Mix(std::uint64_t& hash, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) {
    hash ^= (bits >> (8 * i)) & 0xFF;
    hash *= 1099511628211ull;
  }
}

// Counts placements (re-placements after rollbacks included).
class CountingFlattener : public TzvMESHUnfoldFlattener {
 public:
  using TzvMESHUnfoldFlattener::TzvMESHUnfoldFlattener;
  void PlaceNode(TzvMESH2DNode* node) override {
    ++placements;
    TzvMESHUnfoldFlattener::PlaceNode(node);
  }
  int placements = 0;
};

Result RunCase(const Case& c) {
  Result r;
  const auto t0 = std::chrono::steady_clock::now();
  auto mesh = MakeFlatMesh(Make(c), Options(c.passes, false, 1));
  const auto t1 = std::chrono::steady_clock::now();
  CountingFlattener flattener(mesh.get(), nullptr, nullptr, nullptr);
  const double cpu0 = CpuSeconds();
  r.ok = flattener.Run();
  r.cpuSeconds = CpuSeconds() - cpu0;
  const auto t2 = std::chrono::steady_clock::now();
  r.buildSeconds = std::chrono::duration<double>(t1 - t0).count();
  r.seconds = std::chrono::duration<double>(t2 - t1).count();
  r.placements = flattener.placements;
  r.nodes = mesh->NodeCount();
  r.moment = flattener.TotalMoment;
  r.fingerprint = 14695981039346656037ull;
  Mix(r.fingerprint, flattener.TotalMoment);
  for (int i = 0; i < mesh->NodeCount(); ++i) {
    const TmvPoint p = mesh->Node(i)->FlatPosition();
    Mix(r.fingerprint, p.x);
    Mix(r.fingerprint, p.y);
  }
  // Edge error measured against the 3D chord before scaling is undone: report
  // the worst relative length change as a sanity figure.
  for (int i = 0; i < mesh->NodeCount(); ++i)
    for (const auto& next : mesh->Node(i)->Nexts)
      if (next->Neighbour)
        r.edgeErrorMax = std::max(r.edgeErrorMax, std::fabs(next->FlatLength() / next->Chord() - 1.0));
  return r;
}

// Runs the case in a child process (its own peak memory).
bool RunIsolated(const Case& c, Result& result) {
  return benchmodels::RunInChild([&] { return RunCase(c); }, result);
}

}  // namespace

int main(int argc, char** argv) {
  const char* filter = argc > 1 ? argv[1] : "";
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each result as soon as it is known
  const int small = 71;   // 10,082 triangles
  const int large = 224;  // 100,352 triangles
  std::printf("%-20s %7s %8s %8s %8s %10s %8s %7s %9s %14s %16s\n", "case", "nodes", "seconds", "cpu s",
              "peak MiB", "placements", "us/place", "build s", "edge err", "Total Moment", "fingerprint");
  for (const char* surface : {"flat", "dome", "saddle"})
    for (int passes : {0, 1}) {
      double seconds[2] = {0, 0};
      double placements[2] = {0, 0};
      double nodes[2] = {1, 1};
      int index = 0;
      for (int grid : {small, large}) {
        const Case c{surface, grid, passes};
        if (!std::strstr(c.Name().c_str(), filter)) continue;
        Result r;
        if (!RunIsolated(c, r)) {
          std::printf("%-20s failed\n", c.Name().c_str());
          continue;
        }
        seconds[index] = r.cpuSeconds;
        nodes[index] = r.nodes;
        placements[index++] = r.placements;
        std::printf("%-20s %7d %8.3f %8.3f %8.1f %10d %8.3f %7.3f %9.2e %14.6e %016llx%s\n", c.Name().c_str(),
                    r.nodes, r.seconds, r.cpuSeconds, r.peakKiB / 1024.0, r.placements,
                    r.placements > 0 ? 1e6 * r.cpuSeconds / r.placements : 0.0, r.buildSeconds, r.edgeErrorMax,
                    r.moment, static_cast<unsigned long long>(r.fingerprint), r.ok ? "" : "  (not ok)");
      }
      // Growth exponents over the node counts (about x 10): n^k.
      if (index == 2 && seconds[0] > 0)
        std::printf("%-20s 10k -> 100k: cpu time x %.1f, placements x %.1f; exponents: time %.2f, placements %.2f\n",
                    "", seconds[1] / seconds[0], placements[1] / placements[0],
                    std::log(seconds[1] / seconds[0]) / std::log(nodes[1] / nodes[0]),
                    std::log(placements[1] / placements[0]) / std::log(nodes[1] / nodes[0]));
    }
  return 0;
}
