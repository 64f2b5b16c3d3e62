/*
 * Keeps the unfold and cut state of one mesh part over a face model it does not own: chosen nodes,
 * chosen faces, a central pattern and the cached placement order. The constructor wires the
 * central pattern back to this object. Its seed handler feeds the chosen nodes to a flattener, and
 * its Changed callback reorders. Node edits notify the pattern, which reorders at once. The first
 * order pass is deferred instead, until OrderedNodes is read, using the options fixed at
 * construction.
 */
#include "design/MeshPartPatterns.h"

#include "flatten/ZelMeshConversion.h"
#include "flatten/ZelMeshFlattener.h"

TzvMeshPartPatterns::TzvMeshPartPatterns(TzvFACModel* model)
    : Options(TzvMESHOptionsData::SnapshotOptions()),
      fModel(model),
      fNodePatch(std::make_unique<TzvFACNodePatch>(model)),
      fFacePatch(std::make_unique<TzvFACFacePatch>(model)),
      fCentralPattern(std::make_unique<TzvMESHCentralPattern>()) {
  fCentralPattern->SeedHandler = [this](TzvMESHFlattener& flattener) { AddChosenSeeds(flattener); };
  fCentralPattern->Changed = [this] { Reorder(); };
  // The options are captured now, so a change of the global options before the first read does not
  // alter the deferred pass. A null model leaves nothing pending.
  if (fModel) fPendingOrder = PassOptions();
}

TzvMeshPartPatterns::~TzvMeshPartPatterns() = default;

void TzvMeshPartPatterns::ClearNodes() {
  fNodePatch->Clear();
  fCentralPattern->NotifyChanged();
}

bool TzvMeshPartPatterns::ToggleNode(TzvFACNode* node) {
  const bool changed = fNodePatch->ToggleNode(node);
  if (changed) fCentralPattern->NotifyChanged();
  return changed;
}

TzvFACNode* TzvMeshPartPatterns::OrderedNode(int i) const {
  return i >= 0 && i < OrderedNodeCount() ? fOrderedNodes[static_cast<size_t>(i)] : nullptr;
}

const std::vector<TzvFACNode*>& TzvMeshPartPatterns::OrderedNodes() const {
  // A const read may run the deferred pass; this works because the cache members are mutable.
  if (fPendingOrder) RunOrderPass(*fPendingOrder);
  return fOrderedNodes;
}

void TzvMeshPartPatterns::DeleteChosenFaces() {
  // The order and the node selection are emptied before the faces go, since they may hold nodes
  // deleted with them; Reorder then rebuilds from the remaining model.
  fOrderedNodes.clear();
  fNodePatch->Clear();
  fFacePatch->DeleteSelectedFaces();
  Reorder();
}

TzvMESHOptionsData TzvMeshPartPatterns::PassOptions() const {
  // Any LocalOptions other than 1 reads the globals afresh, so a Global part follows later changes
  // of the global options.
  return Options.LocalOptions == 1 ? Options : TzvMESHOptionsData::SnapshotOptions();
}

std::unique_ptr<TzvMESHFlatMesh> TzvMeshPartPatterns::MakeFlatMesh() const {
  return TzvMESHConversion::FlatMeshFromFaceModel(*fModel, PassOptions());
}

void TzvMeshPartPatterns::Reorder() {
  fOrderedNodes.clear();
  // Dropping the pending options stops a later read from running the stale first pass over this
  // result.
  fPendingOrder.reset();
  if (!fModel) return;
  RunOrderPass(PassOptions());
}

void TzvMeshPartPatterns::RunOrderPass(const TzvMESHOptionsData& options) const {
  fPendingOrder.reset();
  std::unique_ptr<TzvMESHFlatMesh> mesh = TzvMESHConversion::FlatMeshFromFaceModel(*fModel, options);
  // Passing the central pattern lets its seed handler add the chosen nodes as seeds.
  TzvMESHOrderFlattener flattener(mesh.get(), nullptr, nullptr, fCentralPattern.get());
  flattener.Run();
  StoreOrder(flattener);
}

void TzvMeshPartPatterns::TakeOrderFrom(const TzvMESHFlattener& flattener) { StoreOrder(flattener); }

void TzvMeshPartPatterns::StoreOrder(const TzvMESHFlattener& flattener) const {
  fPendingOrder.reset();
  fOrderedNodes.clear();
  fOrderedNodes.reserve(static_cast<size_t>(flattener.PlacedCount()));
  for (int i = 0; i < flattener.PlacedCount(); ++i)
    if (auto* node = static_cast<TzvFACNode*>(flattener.PlacedNode(i)->Source)) fOrderedNodes.push_back(node);
}

std::unique_ptr<TzvFACSeparateSplitter> TzvMeshPartPatterns::CreateSplitter(
    std::unique_ptr<TzvFACProgresser> progresser) {
  if (!HasSplit()) return nullptr;  // the progresser goes with this scope
  return fNodePatch->CreateSeparateSplitter(std::move(progresser));
}

std::unique_ptr<TzvFACRecombineSplitter> TzvMeshPartPatterns::CreateRecombineSplitter(
    std::unique_ptr<TzvFACProgresser> progresser) {
  return std::make_unique<TzvFACRecombineSplitter>(fModel, std::move(progresser));
}

void TzvMeshPartPatterns::AddChosenSeeds(TzvMESHFlattener& flattener) {
  TzvMESHFlatMesh* mesh = flattener.Mesh();
  for (TzvFACNode* chosen : fNodePatch->Nodes())
    if (TzvMESH2DNode* node = mesh->FindNode(chosen)) flattener.AddSeed(node);
}
