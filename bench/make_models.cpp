// Writes benchmark models to disk:  make_models FOLDER [TRIANGLES...]
// (default 10000 100000 1000000) as FOLDER/hemisphere_<N>.stl. The file is written to
// a temporary name and renamed, so an interrupted run leaves no half-written model.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "BenchModels.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: make_models FOLDER [TRIANGLES...]\n";
    return 2;
  }
  std::string folder = argv[1];
  std::vector<long long> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::atoll(argv[i]));
  if (counts.empty()) counts = {10000, 100000, 1000000};
  for (long long n : counts) {
    auto shape = benchmodels::Hemisphere::ForTriangles(n);
    std::string name = folder + "/hemisphere_" + std::to_string(n) + ".stl";
    std::string temp = name + ".tmp";
    {
      std::ofstream out(temp, std::ios::binary);
      std::string bytes = shape.BinarySTL();
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        std::cerr << "make_models: cannot write " << temp << "\n";
        return 1;
      }
    }
    if (std::rename(temp.c_str(), name.c_str()) != 0) {
      std::cerr << "make_models: cannot rename " << temp << "\n";
      return 1;
    }
    std::cout << name << ": " << shape.TriangleCount() << " triangles\n";
  }
  return 0;
}
