#pragma once
// The batch tool's command line: what it asks for, parsed without touching any file.
#include <optional>
#include <string>
#include <vector>

struct TzvUnfoldToolOptions {
  std::vector<std::string> Models;
  bool Help = false;
  bool Version = false;
  bool Info = false;        ///< --info: report the imported parts only
  bool Json = false;        ///< --json: one JSON object per file on stdout
  bool Transcript = false;  ///< --transcript: the unfold's transcript lines on stdout

  // Import settings.
  bool Combine = false;              ///< --combine: "ImportModelCombine"
  std::optional<double> Tolerance;   ///< --tolerance T: "UseFaceModelTolerance" with T

  // Outputs (empty: not written).
  std::string LayoutDxf;  ///< -o FILE: the pattern DXF of the layout
  std::string XY;         ///< --xy FILE
  std::string Svg;        ///< --svg FILE
  std::string Pdf;        ///< --pdf FILE: tiled pages (or one sheet) at true scale
  std::string Obj;        ///< --obj FILE
  std::string FacesDxf;   ///< --faces-dxf FILE: the imported design as 3D faces
  std::string WireDxf;    ///< --wire-dxf FILE: the imported design as 3D wire
  std::string Project;    ///< --project FILE: the design, its layout and page grid as a project
  bool StrainMap = false; ///< --strain-map: the SVG colours every face by its strain
  std::string Aama;       ///< --aama FILE: the pattern-exchange DXF (ASTM D6673)

  // Finishing for production (unset: left out), millimetres.
  std::optional<double> SeamAllowance;  ///< --seam-allowance MM: "Seam Allowance"
  std::optional<double> NotchSpacing;   ///< --notch-spacing MM: notches (slits) every MM; 0: seam ends only
  std::optional<double> GlueTabs;       ///< --glue-tabs MM: "Glue Tabs" of that width
  std::optional<double> Kerf;           ///< --kerf MM: "Kerf Width"
  bool Labels = false;                  ///< --labels: names, seam ids and grain lines

  std::vector<int> Selected;  ///< --selected N,M: 1-based mesh part indexes to unfold
  bool Pages = false;         ///< --pages: print Wide x High of the page grid
  double PageWidth = 210.0;   ///< --page-size WxH (millimetres) or A4, A3, Letter (default A4)
  double PageHeight = 297.0;
  std::optional<double> PageOverlap;  ///< --page-overlap MM (default: the "Page Overlap" setting)
  bool OneSheet = false;              ///< --one-sheet: the PDF's whole layout on one sheet

  // Nesting of the layout's patterns (--nest WxH: width across the material, height along it,
  // 0 for a roll; --nest-seconds S: the search time, else "Nest Seconds").
  bool Nest = false;
  double NestWidth = 0.0;
  double NestHeight = 0.0;
  std::optional<double> NestSeconds;

  // Flatten settings (unset: the settings' own values).
  std::optional<int> Passes;      ///< --passes 0|1|2
  bool Curvature = false;         ///< --curvature
  std::optional<int> UnfoldType;  ///< --unfold-type 0|1
  std::optional<int> Iterations;  ///< --iterations N (N >= 1)
  std::vector<int> SeedNodes;     ///< --seed-nodes I,J,...: 0-based face-model node indexes
  std::vector<int> SplitNodes;    ///< --split-nodes I,J,...: the chain to cut the first part along
  bool Relax = true;              ///< "Mesh Relaxation": on unless --no-relax (--relax is accepted)
  bool AutoCut = true;            ///< "Mesh Auto Cut": on unless --no-auto-cut (--auto-cut is accepted)
  std::optional<double> MaxStrain;  ///< --max-strain L: "Mesh Auto Pieces" with "Mesh Strain Limit" L

  /// Anything asks for an unfold (every run that is not --info, --help or --version).
  bool Unfolds() const { return !Info && !Help && !Version; }
};

/// Parses the arguments (without the program name). False with a message naming the offending
/// argument on a usage error (unknown option, missing or malformed value, no model).
bool ParseUnfoldArguments(const std::vector<std::string>& args, TzvUnfoldToolOptions& options, std::string& error);

/// "1,2,3" as integers (each within [min, max]); false for an empty item, a non-number or a
/// value out of range.
bool ParseIntegerList(const std::string& text, int min, int max, std::vector<int>& values);
