#pragma once
// Independent checks in Python (ezdxf reads our DXF, shapely measures polygons): a script is
// written to a temporary file and run with arguments; its standard output comes back as lines.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

/// Whether /usr/bin/python3 imports the modules ("ezdxf, shapely").
inline bool PythonHas(const std::string& modules) {
  return std::system(("/usr/bin/python3 -c 'import " + modules + "' >/dev/null 2>&1").c_str()) == 0;
}

/// The script's output lines (standard error included, so that a failure shows in the test).
inline std::vector<std::string> RunPython(const std::string& script, const std::vector<std::string>& args) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / ("ovenna_check_" + std::to_string(::getpid()) + ".py");
  std::ofstream(file) << script;
  std::string command = "/usr/bin/python3 " + file.string();
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::string line;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) {
    line += buffer.data();
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      lines.push_back(line);
      line.clear();
    }
  }
  pclose(pipe);
  fs::remove(file);
  return lines;
}
