#include "cli/UnfoldTool.h"

#include <unistd.h>

#include <iostream>
#include <ostream>

#include "cli/TerminalProgress.h"
#include "cli/UnfoldArguments.h"
#include "cli/UnfoldInfo.h"
#include "design/MeshDesignImporter.h"

#ifndef OVENNA_VERSION
#define OVENNA_VERSION "0.1.0"
#endif

namespace {

void PrintUsage(std::ostream& out) {
  out << "Usage: ovenna-unfold --info [options] MODEL...\n"
         "Unfolds 3D surface meshes (STL, OBJ, 3DS, DXF) into flat sheet patterns.\n"
         "\n"
         "  --info           import each model and print the report of every mesh part\n"
         "\n"
         "Options:\n"
         "  --json           print one JSON object per model file, one per line\n"
         "  --combine        join faces of different groups or layers (ImportModelCombine)\n"
         "  --tolerance T    snap corners closer than T onto corners already read\n"
         "                   (UseFaceModelTolerance, FaceModelTolerance)\n"
         "  --faces-dxf FILE write the imported design as 3D faces (one part per EXT= comment)\n"
         "  --wire-dxf FILE  write the imported design as 3D wire (a line per ridge)\n"
         "  -h, --help       show this help and exit\n"
         "  --version        show the version and exit\n"
         "\n"
         "Exit status: 0 when every model imported, 1 when one failed, 2 on a usage error.\n";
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
  TzvUnfoldToolOptions options;
  std::string error;
  if (!ParseUnfoldArguments(args, options, error)) {
    err << error << "\n";
    PrintUsage(err);
    return 2;
  }
  if (!options.Info) {
    err << "ovenna-unfold: nothing to do (use --info)\n";
    PrintUsage(err);
    return 2;
  }

  // The options of this run replace the settings for its imports; the settings
  // themselves (and the user's configuration file) stay as they are.
  TzvFACImportOptions importOptions = TzvMeshDesignImporter::OptionsFromSettings();
  if (options.Combine) importOptions.CombineModels = true;
  if (options.Tolerance) {
    importOptions.UseTolerance = true;
    importOptions.Tolerance = *options.Tolerance;
  }
  TzvTerminalBar bar(err, &err == &std::cerr && isatty(STDERR_FILENO));
  TzvTerminalProgressFactory progress(bar);
  TzvMeshDesignImporter importer(&progress);
  importer.Options = importOptions;

  bool allImported = true;
  for (const std::string& file : options.Models) {
    allImported = InfoForFile(file, options, importer, bar, out, err) && allImported;
  }
  return allImported ? 0 : 1;
}
