#pragma once
// The batch tool's --info: each model imported and reported per mesh part, as text or as one
// JSON object per file; and the import files it can write (the design as 3D faces or wire).
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/UnfoldArguments.h"

class Assemblytyp;
class MeshPartyp;
class TzvMeshDesignImporter;
class TzvTerminalBar;

/// {"name": "Mesh-1", "faces": f, "nodes": n, "ridges": r, "borders": b}
std::string MeshInfoJson(const MeshPartyp& mesh);

/// Writes --faces-dxf and --wire-dxf of an imported design ("FACE_EDGES" decides the face
/// edges). Every written path is appended to `written`, every failure to `errors`.
void WriteDesignFiles(const TzvUnfoldToolOptions& options, const Assemblytyp& design,
                      std::vector<std::string>& written, std::vector<std::string>& errors);

/// Imports one file and prints its report (and writes the asked design files).
/// @return true when it imported and every file was written.
bool InfoForFile(const std::string& file, const TzvUnfoldToolOptions& options, TzvMeshDesignImporter& importer,
                 TzvTerminalBar& bar, std::ostream& out, std::ostream& err);
