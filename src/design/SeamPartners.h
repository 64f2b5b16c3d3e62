#pragma once
// Seam partners of selected pieces: where a piece that is selected on a layout is sewn to
// the others. Every seam of a selected piece ("Mesh Auto Pieces") is shown on both of its
// sides, on the selected piece and on its partner, placed as the layout places them, with
// the seam's id at the middle of each side, so that a person can find which edge of which
// piece goes to which.

#include <span>
#include <string_view>
#include <vector>

#include "foundation/ZelMath.h"

class Assemblytyp;
class MeshPatternPartyp;
class Partyp;
class TzvCADStream;

struct TzvSeamPartnerSide {
  int SeamId = 0;
  const MeshPatternPartyp* Pattern = nullptr;  // the part the side lies on
  bool Selected = false;                        // that part is one of the selected ones
  std::vector<TmvPoint> Points;                 // the side's border points, placed on the layout
};

// The sides of every seam of the selected pieces, each seam once: both sides, on every
// pattern of the layout that shows the piece (copies too). Parts that are no pieces and
// seams whose nodes the flat meshes do not have (a piece unfolded again from a changed
// part) are left out. O(selected seams + layout parts)
std::vector<TzvSeamPartnerSide> SeamPartners(const Assemblytyp& layout, std::span<Partyp* const> selected);

// Draws SeamPartners: each side in the highlight colour with "S" and the seam's id.
void DrawSeamPartners(TzvCADStream& stream, const Assemblytyp& layout, std::span<Partyp* const> selected);

// Writes a label in the stream's pen colour: a view's canvas writes text in a font colour
// of its own (black), which would not show on the panel's black.
void DrawPenLabel(TzvCADStream& stream, std::string_view text, const TmvPoint& at);
