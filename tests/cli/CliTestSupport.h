#pragma once
// Small helpers shared by the batch tool's tests.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

/// The whole content of a file (empty when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
