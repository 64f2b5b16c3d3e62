/*
 * Runs a splitter made by a part's patterns and applies its result to the design; the two public
 * calls differ only in the splitter they make. RunSplitter maps a missing splitter, a failure, an
 * empty result or a set of pieces to an outcome. When there are pieces, it adds one mesh part per
 * model before deleting the old part.
 */
#include "design/MeshPartSplit.h"

#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "facemodel/ZelFaceModelImporter.h"

namespace {

// Runs a splitter of `part` and hands its results to new parts in place of `part`.
TzvMeshSplitResult RunSplitter(Assemblytyp& design, MeshPartyp& part, TzvFACSplitter* splitter) {
  TzvMeshSplitResult result;
  // A null splitter returns the default NoSplitter outcome with no pieces.
  if (!splitter) return result;
  if (!splitter->Execute()) {
    result.Outcome = TzvMeshSplitOutcome::Failed;
    return result;
  }
  std::vector<std::unique_ptr<TzvFACModel>> models = splitter->ClearResults();
  // Empty results mean one piece: the part keeps its model as the splitter left it.
  if (models.empty()) {
    part.Patterns().ClearNodes();
    result.Outcome = TzvMeshSplitOutcome::OnePiece;
    return result;
  }
  for (std::unique_ptr<TzvFACModel>& model : models) {
    auto piece = std::make_unique<MeshPartyp>(std::move(model));
    MeshPartyp* raw = piece.get();
    // The raw pointer is taken before ownership moves into the design.
    design.AddPartNotify(std::move(piece));
    result.Pieces.push_back(raw);
  }
  // The old part is deleted only after its pieces are added, and only when the design reports a
  // positive index for it.
  if (const int index = design.IndexOf(&part); index > 0) design.DeletePart(index);
  result.Outcome = TzvMeshSplitOutcome::Split;
  return result;
}

}  // namespace

TzvMeshSplitResult SplitMeshPart(Assemblytyp& design, MeshPartyp& part, std::unique_ptr<TzvFACProgresser> progresser) {
  std::unique_ptr<TzvFACSeparateSplitter> splitter = part.Patterns().CreateSplitter(std::move(progresser));
  return RunSplitter(design, part, splitter.get());
}

TzvMeshSplitResult RecombineMeshPart(Assemblytyp& design, MeshPartyp& part,
                                     std::unique_ptr<TzvFACProgresser> progresser) {
  std::unique_ptr<TzvFACRecombineSplitter> splitter = part.Patterns().CreateRecombineSplitter(std::move(progresser));
  return RunSplitter(design, part, splitter.get());
}
