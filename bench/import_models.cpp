// Import and full build of generated hemispheres through the batch tool's import path:
//   import_models [TRIANGLES...]        (default 10000 100000 1000000)
// Each size runs in its own process, so its peak memory is its own. Prints the time of
// ImportFile (reading the binary STL, ridges, nodes, sorting, separation, borders) and
// the peak memory growth per triangle.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "BenchModels.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshPart.h"

namespace {

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Reads the resident size in kB from the VmRSS line of /proc/self/status, and returns 0 when that
// line cannot be found.
long CurrentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // rfind at position 0 is a prefix test; atol skips the blanks after the colon and stops at the
    // " kB" unit.
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// Returns the child's exit status: 0 when the import succeeds, 1 when it fails.
int Measure(long long triangles) {
  auto shape = benchmodels::Hemisphere::ForTriangles(triangles);
  // The process id in the name keeps each forked child on its own temporary file.
  std::string file = (std::filesystem::temp_directory_path() /
                      ("ovenna-bench-" + std::to_string(getpid()) + ".stl")).string();
  {
    std::string bytes = shape.BinarySTL();
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The baseline is taken after the STL bytes have gone out of scope, while the generated shape is
  // still held.
  long before = CurrentKilobytes();
  TzvMeshDesignImporter importer;
  std::unique_ptr<Assemblytyp> design;
  auto start = std::chrono::steady_clock::now();
  bool ok = importer.ImportFile(file, design);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  long peak = PeakKilobytes();
  std::filesystem::remove(file);
  if (!ok) {
    std::cerr << importer.FailureText() << "\n";
    return 1;
  }
  const TzvFACModel& model = static_cast<MeshPartyp*>(design->Part(1))->FaceModel();
  // peak and before are in kB, so 1024 times their difference gives bytes; for example, 51,200 kB
  // over 100,000 triangles is about 524 bytes per triangle.
  double perTriangle = 1024.0 * static_cast<double>(peak - before) / static_cast<double>(shape.TriangleCount());
  std::printf("%9lld triangles: %7.3f s, peak +%7.1f MB, %6.1f bytes/triangle (faces %d, nodes %d, ridges %d, borders %d)\n",
              static_cast<long long>(shape.TriangleCount()), seconds, (peak - before) / 1024.0, perTriangle,
              model.FaceCount(), model.NodeCount(), model.RidgeCount(), model.BorderCount());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoll(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};
  int status = 0;
  for (long long n : sizes) {
    // Flushing before fork keeps text still buffered in the parent from being printed again by the
    // child.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
      int result = Measure(n);
      std::fflush(stdout);
      // _Exit runs no exit handlers and flushes nothing, hence the flush just before it.
      std::_Exit(result);
    }
    int childStatus = 0;
    waitpid(child, &childStatus, 0);
    // A child that crashes or fails makes the run return 1, but the remaining sizes still run.
    if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) status = 1;
  }
  return status;
}
