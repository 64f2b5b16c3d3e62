#pragma once
// Splitting and recombining mesh parts of a design: the cut along a part's chosen nodes
// ("Split Selected") and the rebuild of a part's faces ("Recombine Selected"). A split that
// produces pieces replaces the part by one new mesh part per piece, appended to the design in
// the splitter's order; the old part is freed. Shared by the mesh design window's operations,
// node mode and the batch tool.

#include <memory>
#include <vector>

class Assemblytyp;
class MeshPartyp;
class TzvFACProgresser;

enum class TzvMeshSplitOutcome {
  NoSplitter,  // fewer than two chosen nodes: nothing happened
  Failed,      // the splitter failed (a recombine import failed or was cancelled): part unchanged
  OnePiece,    // the cut left the surface in one piece: the chosen nodes are cleared
  Split,       // the part was replaced by its pieces
};

struct TzvMeshSplitResult {
  TzvMeshSplitOutcome Outcome = TzvMeshSplitOutcome::NoSplitter;
  // The new mesh parts, in the splitter's order (owned by the design); empty unless Split.
  std::vector<MeshPartyp*> Pieces;
};

/// Cuts `part` (a part of `design`) along its chosen node chain. The progresser goes to the
/// splitter. A chain that leaves the surface in one piece still opens the ridges along it (the
/// part keeps the slit, as a seam for the unfold) and clears the chosen nodes.
TzvMeshSplitResult SplitMeshPart(Assemblytyp& design, MeshPartyp& part,
                                 std::unique_ptr<TzvFACProgresser> progresser = nullptr);

/// Rebuilds `part`'s faces through the face-list importer: faces touching at coincident corners
/// join, disconnected groups come apart. Every connected group becomes a new part.
TzvMeshSplitResult RecombineMeshPart(Assemblytyp& design, MeshPartyp& part,
                                     std::unique_ptr<TzvFACProgresser> progresser = nullptr);
