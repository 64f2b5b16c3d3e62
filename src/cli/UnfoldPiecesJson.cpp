/*
 * Builds the JSON fields for one mesh part that was cut into automatic pieces. PiecesJson starts
 * at the part's first piece in the layout and walks the following parts while they share its piece
 * set. It sums their strain, flipped and crossing figures while writing one object per piece, and
 * the seams come from the piece set itself. The text starts with a comma so the caller can splice
 * it into a mesh object whose closing brace it removed.
 */
#include "cli/UnfoldPiecesJson.h"

#include <algorithm>

#include "cli/ToolJson.h"
#include "design/MeshPatternPart.h"
#include "design/UnfoldReport.h"
#include "layout/LayoutPart.h"

std::string PiecesJson(const LayoutAssemblytyp& layout, int first) {
  const auto* head = dynamic_cast<const MeshPatternPartyp*>(layout.Part(first));
  // If the part is not a pattern part, or has no pieces, nothing is added.
  if (!head || !head->PieceSet()) return {};
  const TzvMeshPieceSet& set = *head->PieceSet();
  std::string pieces;
  double worst = 0.0;
  int flipped = 0, crossings = 0;
  for (int i = first; i <= layout.Count(); ++i) {
    const auto* p = dynamic_cast<const MeshPatternPartyp*>(layout.Part(i));
    // The first part of another piece set, or a part of another kind, ends the walk; a piece
    // without a flat mesh or flattener is skipped but does not end it.
    if (!p || p->PieceSet() != head->PieceSet()) break;
    if (!p->FlatMesh() || !p->Flattener()) continue;
    const TzvMESHPieceMeasure& m = p->Measure();
    // worst starts at 0, so the reported max_strain is never negative.
    worst = std::max(worst, m.MaxStrain);
    flipped += m.Flipped;
    crossings += m.Crossings;
    TzvUnfoldStatistics statistics = MeasureUnfold(*p->FlatMesh(), *p->Flattener());
    statistics.Ok = true;
    statistics.Seconds = p->UnfoldSeconds();
    pieces += std::string(pieces.empty() ? "" : ", ") + "{\"name\": " + JsonString(p->PieceName()) +
              ", \"faces\": " + std::to_string(p->PieceFaces().size()) + ", \"max_strain\": " + JsonNumber(m.MaxStrain) +
              ", \"flipped\": " + std::to_string(m.Flipped) + ", \"crossings\": " + std::to_string(m.Crossings) +
              ", \"unfold\": " + UnfoldStatisticsJson(statistics) + "}";
  }
  std::string seams;
  // Seam sides number pieces from 0; the JSON numbers them from 1, so piece 0 is written as 1.
  for (const TzvSeam& s : set.Seams)
    seams += std::string(seams.empty() ? "" : ", ") + "{\"id\": " + std::to_string(s.Id) + ", \"pieces\": [" +
             std::to_string(s.Sides[0].Piece + 1) + ", " + std::to_string(s.Sides[1].Piece + 1) +
             "], \"length\": " + JsonNumber(s.Length3D) + ", \"flat_lengths\": [" + JsonNumber(s.Sides[0].FlatLength) +
             ", " + JsonNumber(s.Sides[1].FlatLength) + "]}";
  return ", \"strain_limit\": " + JsonNumber(set.StrainLimit) + ", \"curvature_bound\": " +
         JsonNumber(set.CurvatureBound) + ", \"max_strain\": " + JsonNumber(worst) + ", \"flipped\": " +
         std::to_string(flipped) + ", \"crossings\": " + std::to_string(crossings) + ", \"pieces\": [" + pieces +
         "], \"seams\": [" + seams + "]";
}
