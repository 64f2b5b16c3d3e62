/*
 * Unfolds a mesh part as automatic pieces. MakeAutoPieces cuts the part's face model using its
 * flatten options and flattens each piece. The pieces' flat meshes then give one shared
 * TzvMeshPieceSet holding the count, strain limit, curvature bound and seams. Each piece becomes a
 * new pattern part of the source, numbered from 1 in result order, which takes over the piece's
 * faces, flat mesh and flattener.
 */
#include "design/MeshPieces.h"

#include <algorithm>

#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "design/MeshPatternPart.h"
#include "flatten/ZelMeshAutoPieces.h"
#include "flatten/ZelSeams.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelStream.h"

namespace {

void Report(TzvStream& report, const MeshPartyp& mesh, const TzvMESHAutoPiecesResult& result,
            const TzvMeshPieceSet& set) {
  const auto label = [](TzvTextKey key) { return ZelText(key) + ":"; };
  double worst = 0.0;
  // The worst edge is the largest MaxStrain of any piece.
  for (const TzvMESHAutoPiece& p : result.Pieces) worst = std::max(worst, p.Measure.MaxStrain);
  report.WriteInteger(label(TzvTextKey::PIECES_MESH_STR), set.Count, true);
  report.WriteFloat(label(TzvTextKey::CURVATURE_BOUND_MESH_STR), set.CurvatureBound, true);
  report.WriteFloat(label(TzvTextKey::WORST_EDGE_MESH_STR), worst, true);
  report.WriteFloat(label(TzvTextKey::SEAM_LENGTH_MESH_STR), TotalSeamLength(set.Seams), true);
  for (std::size_t i = 0; i < result.Pieces.size(); ++i) {
    const TzvMESHPieceMeasure& m = result.Pieces[i].Measure;
    // Pieces are numbered from 1, as their pattern parts are, so the third piece of Mesh-1 is
    // written as Mesh-1 P3.
    report.WriteLine(mesh.Name() + " P" + std::to_string(i + 1) + ": " + ZelText(TzvTextKey::WORST_EDGE_MESH_STR) + " " +
                     std::to_string(m.MaxStrain) + ", " + ZelText(TzvTextKey::FLIPPED_FACES_MESH_STR) + " " +
                     std::to_string(m.Flipped) + ", " + ZelText(TzvTextKey::CROSSINGS_MESH_STR) + " " +
                     std::to_string(m.Crossings));
  }
}

}  // namespace

bool WantsAutoPieces(const MeshPartyp& mesh) { return mesh.Patterns().PassOptions().AutoPieces; }

bool UnfoldMeshPieces(MeshPartyp& mesh, TzvMESHProgresser* progress, TzvStream* transcript,
                      std::vector<std::unique_ptr<MeshPatternPartyp>>& patterns) {
  // Cleared first, so a false return leaves the output empty.
  patterns.clear();
  TzvMESHAutoPiecesOptions options;
  options.Flatten = mesh.Patterns().PassOptions();
  options.StrainLimit = options.Flatten.StrainLimit;
  TzvMESHAutoPiecesResult result = MakeAutoPieces(mesh.FaceModel(), options, progress);
  // The opening cut changed the part's face model, as the automatic cut does.
  if (!result.CutChains.empty()) mesh.NotifyChanged();
  // Checked after the notification, so a cut that was already applied is announced even when the
  // run is cancelled.
  if (result.Cancelled || result.Pieces.empty()) return false;

  auto set = std::make_shared<TzvMeshPieceSet>();
  set->Count = static_cast<int>(result.Pieces.size());
  set->StrainLimit = options.StrainLimit;
  set->CurvatureBound = result.CurvatureBound;
  // These pointers do not own the pieces' flat meshes. Seams must be found before the loop below
  // moves each mesh into its pattern part, and a seam side's piece index is its place in this
  // vector, which is the piece number - 1.
  std::vector<const TzvMESHFlatMesh*> meshes;
  for (const TzvMESHAutoPiece& p : result.Pieces) meshes.push_back(p.Mesh.get());
  set->Seams = FindSeams(meshes);
  if (transcript) Report(*transcript, mesh, result, *set);
  for (std::size_t i = 0; i < result.Pieces.size(); ++i) {
    TzvMESHAutoPiece& p = result.Pieces[i];
    std::unique_ptr<MeshPatternPartyp> pattern = CreatePatternPart(mesh);
    // The faces, flat mesh and flattener move out of the result into the pattern, and every
    // pattern shares the same set.
    pattern->AdoptPiece(static_cast<int>(i + 1), std::move(p.Faces), std::move(p.Mesh), std::move(p.Flattener), set);
    patterns.push_back(std::move(pattern));
  }
  return true;
}
