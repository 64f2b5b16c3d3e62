#pragma once
// Automatic pieces: cuts a mesh part into the pieces a pattern maker would cut, each a
// disc that lies flat with every edge within a strain limit at true scale.
//
// A part that lies flat within the limit as it is (a flat sheet, a cylinder, a cone, a
// gently curved panel) stays one piece; a part with several borders is opened first
// by the automatic cut so that a tube stays one piece too. Otherwise:
// - Curvature. The angle defect of every inner node (its Gaussian curvature) is
//   shared among its faces. A disc piece at strain limit L takes up about 12 pi L of
//   curvature (a geodesic disc of radius r on a unit sphere holds pi r^2 and, with its
//   strain balanced, stretches by r^2 / 12 either way), so the integral of |K|, summed
//   over patches of about a piece's size so that noise cancels, over 12 pi L is a
//   lower bound of the count (CurvatureBound).
// - Charts. That many seeds are spread by farthest-point sampling over the faces in a
//   metric in which a face's size grows with the square root of its curvature density
//   (so each chart gets a similar share of curvature and flat regions cost little)
//   and crossing a crease is expensive (so chart borders follow creases); every face
//   goes to its nearest seed, and each seed moves twice to the middle of its chart.
// - Check. Each chart is flattened as a part is (growth, then relaxation) and every
//   edge is measured; a chart that is no disc, has an edge beyond the limit, a face
//   upside down or an outline that crosses itself is split in two around its two
//   farthest faces, until every chart passes (a single face always lies flat).
// - Merge. Neighbouring pieces are joined, the least curved pairs first, and a join
//   is kept only when the joined piece passes the same check.
// - Finish. A small piece is shared out among its neighbours (a strongly curved node
//   then lies on a seam instead of inside a scrap), a seam running as one line between
//   two ends is laid anew along the shortest ridge path through its two pieces, and
//   single-triangle teeth along the seams go to the piece they stick into; each change
//   is kept only where every piece it touches still passes.
// - Large parts. Above a few hundred thousand faces every chart flattened on the way
//   would be large: the cuts are planned on a simplified copy (ZelMeshCoarseCopy.h) and
//   carried back, each face to the piece of the copy's face nearest to it; only those
//   pieces are flattened at full size, and split further where one fails there. The
//   copy's pieces are checked by the strain of their faces' maps in every direction
//   (which the part's finer edges find), not by their few edges, with three
//   thousandths of a piece's area let past the limit, since slivers of the copy that no
//   flattening keeps in shape are not in the part. The pieces of such a part (and of
//   its copy) grow in a single pass, without re-placing (which costs a piece about the
//   square root of its size per node); a piece carried back then starts its
//   relaxation from the copy's flat layout (each node where the nearest planned face's
//   affine map puts it), a half of a piece split at full size from the layout it had
//   in the whole: a large piece's own growth lies far from flat, and the relaxation
//   would need hundreds of iterations from there. Their relaxation weighs the few
//   sides still near the limit more, round by round.
//
// Every piece's figures are measured on the flat mesh it hands back: a piece never
// reads as within the limit when one of its edges is not.

#include <memory>
#include <vector>

#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshFlattener.h"
#include "flatten/ZelMeshPieceCheck.h"

class TzvFACModel;
class TzvMESHProgresser;

struct TzvMESHAutoPiecesOptions {
  double StrainLimit = 0.02;    // "Mesh Strain Limit"
  TzvMESHOptionsData Flatten;   // the part's flatten options; every piece is relaxed
  bool Merge = true;            // join neighbours where the joined piece still passes
  // A part of more faces than this is planned on a simplified copy of about CopyFaces
  // faces; the pieces carried back are then relaxed from the copy's flat layout and
  // checked at full size, and split further where one still fails.
  int PlanOnCopyAbove = 200000;
  int CopyFaces = 30000;
};

struct TzvMESHAutoPiece {
  std::vector<int> Faces;  // indexes of the model's faces, ascending
  // The piece flattened and relaxed; its nodes' Source are the model's nodes (a node
  // on a seam belongs to the flat mesh of each piece it borders).
  std::unique_ptr<TzvMESHFlatMesh> Mesh;
  std::unique_ptr<TzvMESHUnfoldFlattener> Flattener;  // placed Mesh
  TzvMESHPieceMeasure Measure;                        // of Mesh
};

struct TzvMESHAutoPiecesResult {
  std::vector<TzvMESHAutoPiece> Pieces;  // ordered by their first face
  double CurvatureBound = 0.0;           // smoothed integral of |K| over 12 pi L
  double AbsCurvature = 0.0;             // that integral (radians)
  std::vector<std::vector<int>> CutChains;  // the opening cut's node chains (see CutToDisc)
  int Tries = 0;                         // charts flattened on the way
  bool PlannedOnCopy = false;            // the cuts were planned on a simplified copy
  int PlannedPieces = 0;                 // pieces of that plan (each carried back with its flat layout)
  // Pieces of such a part whose carried layout was not taken (a node without a place
  // in it, or a face of it upside down): they started from their own growth.
  int LayoutsRefused = 0;
  bool Cancelled = false;                // the progresser was cancelled: no pieces
};

// Cuts the model's part into pieces (the model itself changes only by the opening cut
// of a part with several borders). The progresser, when given, is idled between
// charts and runs each chart's flattening; a cancel stops with no pieces.
TzvMESHAutoPiecesResult MakeAutoPieces(TzvFACModel& model, const TzvMESHAutoPiecesOptions& options,
                                       TzvMESHProgresser* progress = nullptr);

// The flat mesh of some of the model's faces (indexes), made as the face-model
// conversion makes a whole model's: one node per model node the faces use (model
// order, Source the model node), neighbours in the stored fan order with a gap where
// the fan leaves the faces. The model nodes' Tag is left alone; indexes beyond the
// model's faces are skipped. O(model)
std::unique_ptr<TzvMESHFlatMesh> FlatMeshFromFaces(TzvFACModel& model, const std::vector<int>& faces,
                                                   const TzvMESHOptionsData& options);
