#pragma once
// Unfolding a mesh part as automatic pieces ("Mesh Auto Pieces"): the part is cut into
// pieces that each lie flat within "Mesh Strain Limit" (ZelMeshAutoPieces.h), each piece
// becomes a pattern part of its own ("Mesh-1 P3"), and the pieces share one record of the
// seams between them and the curvature bound on their count.

#include <memory>
#include <vector>

class MeshPartyp;
class MeshPatternPartyp;
class TzvMESHProgresser;
class TzvStream;

// Whether the part's flatten options (its own, or the globals) ask for automatic pieces.
bool WantsAutoPieces(const MeshPartyp& mesh);

// The pattern parts of the part's pieces, in piece order, each already unfolded; the
// transcript (may be null) receives the count, the bound, the worst edge, the total seam
// length and one line per piece. False, with no patterns, when cancelled or the part is empty.
bool UnfoldMeshPieces(MeshPartyp& mesh, TzvMESHProgresser* progress, TzvStream* transcript,
                      std::vector<std::unique_ptr<MeshPatternPartyp>>& patterns);
