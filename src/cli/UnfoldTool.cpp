#include "cli/UnfoldTool.h"

#include <ostream>

#ifndef OVENNA_VERSION
#define OVENNA_VERSION "0.1.0"
#endif

namespace {

void PrintUsage(std::ostream& out) {
  out << "Usage: ovenna-unfold [options] MODEL...\n"
         "Unfolds 3D surface meshes (STL, OBJ, 3DS, DXF) into flat sheet patterns.\n"
         "\n"
         "Options:\n"
         "  -h, --help       show this help and exit\n"
         "  --version        show the version and exit\n";
}

}  // namespace

int RunUnfoldTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    PrintUsage(err);
    return 2;
  }
  for (const std::string& arg : args) {
    if (arg == "-h" || arg == "--help") {
      PrintUsage(out);
      return 0;
    }
    if (arg == "--version") {
      out << "ovenna-unfold " << OVENNA_VERSION << "\n";
      return 0;
    }
  }
  err << "ovenna-unfold: unknown option or nothing to do: " << args.front() << "\n";
  PrintUsage(err);
  return 2;
}
