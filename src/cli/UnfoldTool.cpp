/*
 * Entry point of the command-line unfold tool. RunUnfoldTool answers help and version first,
 * parses the remaining arguments into options, and builds the import options from the stored
 * settings with the run's overrides. It sets up one progress bar and one importer, shared by every
 * model. It then either imports each model for --info, or applies the flatten settings once and
 * unfolds each model in turn. Its return value is the exit status: the worst status any model
 * gave.
 */
#include "cli/UnfoldTool.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <ostream>

#include "cli/TerminalProgress.h"
#include "cli/UnfoldArguments.h"
#include "cli/UnfoldInfo.h"
#include "cli/UnfoldRun.h"
#include "design/MeshDesignImporter.h"

#ifndef OVENNA_VERSION
// Printed by --version when the build supplies no version of its own.
#define OVENNA_VERSION "0.1.0"
#endif

namespace {

// The help goes to out for --help, and to err after a usage error or when no arguments are given.
void PrintUsage(std::ostream& out) {
  out << "Usage: ovenna-unfold [options] MODEL...\n"
         "Unfolds 3D surface meshes (STL, OBJ, 3DS, DXF) into flat sheet patterns: every mesh part\n"
         "is unfolded and the patterns are laid out in a row. A MODEL may be a project (.ovenna):\n"
         "its mesh parts are read as saved, cuts included.\n"
         "\n"
         "  --info           only import each model and print the report of every mesh part\n"
         "\n"
         "Outputs:\n"
         "  -o FILE          the layout as a pattern DXF (millimetres, true scale)\n"
         "  --xy FILE        the X Y coordinates of every pattern's border\n"
         "  --svg FILE       the layout as SVG at true scale (with the page grid with --pages)\n"
         "  --strain-map     colour the faces in the SVG and PDF by strain: compressed blue,\n"
         "                   exact white, stretched red; faces beyond Mesh Strain Limit outlined\n"
         "  --obj FILE       the unfolded meshes as OBJ with a UV map (vt = flat x, y)\n"
         "  --project FILE   the cut design, the layout with its pieces and seams, its page grid\n"
         "                   and the sheets of --nest as a project (.ovenna) for the desktop\n"
         "                   program's Open Project\n"
         "  --pdf FILE       the layout as PDF at true scale: a first sheet with the map of the\n"
         "                   pages and a scale check (100 mm and 4 in squares), then every page\n"
         "                   with something on it, labelled (row letter, column number) in each\n"
         "                   corner, with trim lines and alignment marks where pages overlap;\n"
         "                   print it at actual size (100 %), then measure the squares\n"
         "  --page-overlap MM  what each PDF page repeats of its neighbours (default 10)\n"
         "  --one-sheet      the PDF's whole layout on one sheet that grows to fit (a plotter)\n"
         "  --pages          print the Wide x High page grid for the layout\n"
         "  --page-size WxH  sheet size in millimetres or A4, A3, Letter (default A4)\n"
         "  --transcript     print the unfold's transcript lines (and the seam check)\n"
         "  --nest WxH       nest the patterns on material W mm wide: sheets H mm long, or a roll\n"
         "                   with H 0 (turns, spacing: Nest Rotation, Nest Spacing); the outputs\n"
         "                   follow the nested layout, --json adds \"utilisation\" and \"sheets\"\n"
         "  --nest-seconds S search time of --nest (Nest Seconds, default 10)\n"
         "  --aama FILE      the layout as a pattern-exchange DXF (ASTM D6673 / AAMA): a block\n"
         "                   per piece; layers 1 cut, 4 notches, 7 grain, 8 internal, 14 sew,\n"
         "                   15 annotation\n"
         "\n"
         "Production (millimetres; with any of them -o writes the layers CUT, SEW, NOTCH,\n"
         "GRAIN, LABEL and TAB):\n"
         "  --seam-allowance MM  cut line this far outside the sew line (Seam Allowance)\n"
         "  --notch-spacing MM   notches at both ends of every seam, then every MM (0: ends only)\n"
         "  --glue-tabs MM       a glue tab this wide on one side of every seam (Glue Tabs)\n"
         "  --kerf MM            move the DXF's cut path out by half of it (Kerf Width)\n"
         "  --labels             piece names, seam ids and grain lines\n"
         "\n"
         "Unfold settings:\n"
         "  --selected N,M   unfold only these mesh parts (numbers from 1)\n"
         "  --passes 0|1|2   re-placement passes (Mesh Passes)\n"
         "  --curvature      follow the surface's curvature (Mesh Curvature)\n"
         "  --unfold-type 0|1  3D-to-2D or 2D-to-3D (Mesh Unfold Type)\n"
         "  --iterations N   iterations per node (Mesh Node Iterations)\n"
         "  --seed-nodes I,J start the first part's unfold from these face-model nodes (from 0)\n"
         "  --split-nodes I,J,...  cut the first part along a chain of face-model nodes (from 0)\n"
         "                   and unfold each piece as a part of its own; a node not next to the\n"
         "                   chain is reached by the straightest walk over the mesh, naming the\n"
         "                   first node again closes a loop; a chain that does not cut the part\n"
         "                   apart is a usage error (--seed-nodes then names nodes of the first piece)\n"
         "  --no-relax       leave the grown pattern as it is; by default it is relaxed toward\n"
         "                   the 3D shape without overlaps (Mesh Relaxation)\n"
         "  --no-auto-cut    unfold a part that is not a disc (a tube, a closed surface) as it\n"
         "                   is; by default it is cut into one first (Mesh Auto Cut)\n"
         "  --max-strain L   cut every part into pieces that each lie flat with every edge\n"
         "                   within L (0.01 is 1 %) at true scale, relaxed (Mesh Auto Pieces,\n"
         "                   Mesh Strain Limit); pieces are named Mesh-1 P1, Mesh-1 P2, ...\n"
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
         "Exit status: 0 when every model was done, 1 when an import or a file failed, 2 on a\n"
         "usage error, 3 when an unfold failed or was cancelled.\n";
}

}  // namespace

int RunUnfoldTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // No arguments at all is a usage error, status 2.
  if (args.empty()) {
    PrintUsage(err);
    return 2;
  }
  // Help and version are checked in every argument before parsing, so they win even alongside
  // arguments the parser would reject; the first of them found decides.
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
  // A parse failure prints the parser's message, then the usage, and returns status 2 without
  // importing anything.
  if (!ParseUnfoldArguments(args, options, error)) {
    err << error << "\n";
    PrintUsage(err);
    return 2;
  }

  // The options of this run replace the settings for its imports; the settings
  // themselves (and the user's configuration file) stay as they are.
  TzvFACImportOptions importOptions = TzvMeshDesignImporter::OptionsFromSettings();
  // --combine and --tolerance only switch their import options on; without them the settings'
  // values stay.
  if (options.Combine) importOptions.CombineModels = true;
  if (options.Tolerance) {
    importOptions.UseTolerance = true;
    importOptions.Tolerance = *options.Tolerance;
  }
  // The bar's second argument is true only when err is std::cerr and standard error is a terminal,
  // so a redirected or substituted stream gets false.
  TzvTerminalBar bar(err, &err == &std::cerr && isatty(STDERR_FILENO));
  // Import progress is reported through the same bar that InfoForFile and UnfoldModel restart and
  // clear around each import.
  TzvTerminalProgressFactory progress(bar);
  TzvMeshDesignImporter importer(&progress);
  // The options are set after construction, so every import of this run uses the combined options.
  importer.Options = importOptions;

  // --info returns before ApplyFlattenSettings, so it changes no flatten settings.
  if (options.Info) {
    bool allImported = true;
    // The call comes before && so every file is imported and reported even after one has failed;
    // any failure gives status 1.
    for (const std::string& file : options.Models)
      allImported = InfoForFile(file, options, importer, bar, out, err) && allImported;
    return allImported ? 0 : 1;
  }
  // Applied once for all models; UnfoldModel then reads them through the settings.
  ApplyFlattenSettings(options);
  int status = 0;
  // Keeping the largest status makes the worst outcome the exit status: one model with 3 and
  // another with 1 give 3.
  for (const std::string& file : options.Models)
    status = std::max(status, UnfoldModel(file, options, importer, bar, out, err));
  // With no models parsed, the loop never runs and the status stays 0.
  return status;
}
