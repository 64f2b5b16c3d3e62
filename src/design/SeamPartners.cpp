/*
 * Finds and draws the seams of selected pieces on a layout. SeamPartners keeps the layout's
 * patterns that have both a piece set and a flat mesh, then walks the seams of each selected one.
 * For each side of a seam, it turns the side's flat-mesh nodes into layout points through every
 * pattern that shows that piece. DrawSeamPartners strokes those points and labels them through
 * DrawPenLabel.
 */
#include "design/SeamPartners.h"

#include <algorithm>
#include <set>
#include <string>

#include "design/MeshPatternPart.h"
#include "views/ZelCADStream.h"

namespace {

constexpr TzvColor kPartnerColor = MakeColor(255, 160, 0);

}  // namespace

std::vector<TzvSeamPartnerSide> SeamPartners(const Assemblytyp& layout, std::span<Partyp* const> selected) {
  std::vector<TzvSeamPartnerSide> sides;
  std::vector<const MeshPatternPartyp*> pieces;
  for (int i = 1; i <= layout.Count(); ++i)
    if (const auto* p = dynamic_cast<const MeshPatternPartyp*>(layout.Part(i)); p && p->PieceSet() && p->FlatMesh())
      pieces.push_back(p);
  const auto isSelected = [&](const MeshPatternPartyp* p) {
    return std::find(selected.begin(), selected.end(), static_cast<const Partyp*>(p)) != selected.end();
  };
  std::set<std::pair<const TzvMeshPieceSet*, int>> shown;  // seams already listed
  for (const MeshPatternPartyp* chosen : pieces) {
    if (!isSelected(chosen)) continue;
    const TzvMeshPieceSet* set = chosen->PieceSet().get();
    for (const TzvSeam& seam : set->Seams) {
      // Pattern piece numbers count from 1 and seam sides from 0, so piece number 3 matches side
      // piece 2.
      const int piece = chosen->PieceNumber() - 1;
      if (seam.Sides[0].Piece != piece && seam.Sides[1].Piece != piece) continue;
      // A seam that two selected pieces share is listed once per piece set and seam id.
      if (!shown.insert({set, seam.Id}).second) continue;
      for (const TzvSeamSide& side : seam.Sides)
        for (const MeshPatternPartyp* p : pieces) {
          // Every pattern of the same set that shows the side's piece gets its own entry, so
          // copies are marked too.
          if (p->PieceSet().get() != set || p->PieceNumber() != side.Piece + 1) continue;
          const TzvMESHFlatMesh& mesh = *p->FlatMesh();
          TzvSeamPartnerSide out{seam.Id, p, isSelected(p), {}};
          for (int n : side.Nodes) {
            // A single node index outside the mesh drops the whole side, so the side is never
            // drawn with a gap.
            if (n < 0 || n >= mesh.NodeCount()) {
              out.Points.clear();
              break;
            }
            out.Points.push_back(TransformPoint(p->GetTransform(), mesh.Node(n)->FlatPosition()));
          }
          if (out.Points.size() >= 2) sides.push_back(std::move(out));
        }
    }
  }
  return sides;
}

void DrawSeamPartners(TzvCADStream& stream, const Assemblytyp& layout, std::span<Partyp* const> selected) {
  if (selected.empty()) return;
  const std::vector<TzvSeamPartnerSide> sides = SeamPartners(layout, selected);
  if (sides.empty()) return;
  stream.SetColor(kPartnerColor);
  for (const TzvSeamPartnerSide& side : sides) {
    stream.Polyline(side.Points);
    // The label sits on the middle point: with five points it goes on the third.
    DrawPenLabel(stream, "S" + std::to_string(side.SeamId), side.Points[side.Points.size() / 2]);
  }
}

void DrawPenLabel(TzvCADStream& stream, std::string_view text, const TmvPoint& at) {
  TzvCanvas* canvas = stream.View() ? stream.View()->Canvas() : nullptr;
  const TzvColor font = canvas ? canvas->FontColor() : zvColors::White;
  // The font colour is set to the pen colour only around the text, then put back.
  if (canvas) canvas->SetFontColor(stream.Color());
  stream.Text(text, at, {1, 1}, 0.0);
  if (canvas) canvas->SetFontColor(font);
}
