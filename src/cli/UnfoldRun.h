#pragma once
// The batch tool's unfold of one model: import, flatten settings and seeds, UnfoldParts over the
// chosen mesh parts, the layout arranged, the files and the report.
#include <iosfwd>
#include <string>

#include "cli/UnfoldArguments.h"

class TzvMeshDesignImporter;
class TzvTerminalBar;

/// Exit status of the model: 0 done, 1 the import or a file failed, 2 a chosen part or node
/// does not exist, 3 an unfold failed or was cancelled.
int UnfoldModel(const std::string& file, const TzvUnfoldToolOptions& options, TzvMeshDesignImporter& importer,
                TzvTerminalBar& bar, std::ostream& out, std::ostream& err);

/// Sets the flatten settings the options name ("Mesh Passes", "Mesh Curvature", "Mesh Unfold
/// Type", "Mesh Node Iterations"); new mesh parts take them as their own.
void ApplyFlattenSettings(const TzvUnfoldToolOptions& options);
