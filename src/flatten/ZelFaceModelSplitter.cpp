/*
 * Cuts a face model into connected face groups. The chain becomes a list of ridges, the separate
 * splitter separates them, and FormGroups floods faces across ridges from each ungrouped seed in
 * model order. Every group except a first one covering the whole model becomes a result, copied
 * out or rebuilt by import. Finish then rebuilds the borders of the source and of each result.
 */
#include "flatten/ZelFaceModelSplitter.h"

#include <algorithm>

TzvFACSplitter::TzvFACSplitter(TzvFACModel* model, std::unique_ptr<TzvFACProgresser> progresser,
                               uint8_t mode, std::vector<TzvFACNode*> chain)
    : fModel(model), fProgresser(std::move(progresser)), fMode(mode), fNodes(std::move(chain)) {}

TzvFACSplitter::~TzvFACSplitter() = default;

bool TzvFACSplitter::IsCutRidge(const TzvFACRidge* ridge) const {
  return std::find(fCutRidges.begin(), fCutRidges.end(), ridge) != fCutRidges.end();
}

bool TzvFACSplitter::CollectCutRidges() {
  if (fNodes.empty()) return false;
  // Nodes not joined by a ridge add nothing, and a ridge already collected is not added again.
  auto addBetween = [this](const TzvFACNode* a, const TzvFACNode* b) {
    if (!a || !b) return;
    if (TzvFACRidgeEnd* end = a->EndTowards(b); end && !IsCutRidge(end->Ridge()))
      fCutRidges.push_back(end->Ridge());
  };
  for (size_t i = 0; i + 1 < fNodes.size(); ++i) addBetween(fNodes[i], fNodes[i + 1]);
  // A closed loop also cuts its closing ridge (IsCutRidge keeps it from being added twice
  // when the chain has only two nodes).
  if (fNodes.size() > 1) addBetween(fNodes.back(), fNodes.front());
  return true;
}

bool TzvFACSplitter::MakeModelCopy(const std::vector<TzvFACFace*>& faces) {
  AddResult(std::make_unique<TzvFACModel>(*fModel, faces));
  // The faces left the model: the scan for ungrouped faces starts over.
  fScan = 0;
  return true;
}

bool TzvFACSplitter::MakeModelImport(const std::vector<TzvFACFace*>& faces) {
  TzvFACImporter builder(std::make_unique<TzvFACFacesListSourceImporter>(faces), fProgresser.get());
  if (!builder.Execute()) return false;
  // The results take the importer's models one by one; ReleaseModels is called only after all of
  // them are wrapped.
  for (int i = 0; i < builder.ModelCount(); ++i) AddResult(std::unique_ptr<TzvFACModel>(builder.ModelAt(i)));
  builder.ReleaseModels();
  return true;
}

bool TzvFACSplitter::MakeModel(const std::vector<TzvFACFace*>& faces) {
  switch (fMode) {
    case kModeCopy: return MakeModelCopy(faces);
    case kModeImport: return MakeModelImport(faces);
    default: return true;
  }
}

bool TzvFACSplitter::HasFacesOutside(const std::vector<TzvFACFace*>& faces) const {
  // Only counts are compared: a group as large as the model's face count is taken to cover it.
  return static_cast<int>(faces.size()) < fModel->FaceCount();
}

void TzvFACSplitter::AddNeighbourFaces(TzvFACFace* face) {
  for (int e = 0; e < face->EdgeCount(); ++e) {
    const TzvFACRidge* ridge = face->EdgeAt(e)->Ridge();
    if (!ridge) continue;
    // A separated ridge has one face per side, so the flood stops at the cut; the set keeps each
    // face from being added twice.
    for (TzvFACFace* f : {ridge->FirstFace(), ridge->SecondFace()})
      if (f && fInGroup.insert(f).second) fGroup.push_back(f);
  }
}

void TzvFACSplitter::GrowGroup() {
  // An index loop, because AddNeighbourFaces appends to fGroup while it is being walked; this
  // makes a breadth-first flood.
  for (size_t i = 0; i < fGroup.size(); ++i) AddNeighbourFaces(fGroup[i]);
}

bool TzvFACSplitter::FirstUngroupedFace(TzvFACFace*& face) {
  // fScan carries over between calls, so each search resumes where the last one ended;
  // MakeModelCopy sets it back to zero because the model's faces change.
  for (; fScan < fModel->FaceCount(); ++fScan) {
    TzvFACFace* f = fModel->FaceAt(fScan);
    if (!fGrouped.contains(f)) {
      face = f;
      return true;
    }
  }
  face = nullptr;
  return false;
}

bool TzvFACSplitter::FormGroups() {
  fGrouped.clear();
  fScan = 0;
  bool first = true;
  TzvFACFace* seed = nullptr;
  while (FirstUngroupedFace(seed)) {
    fGroup.assign(1, seed);
    fInGroup = {seed};
    GrowGroup();
    // Only the first group can count as the whole model: a chain whose cut leaves the surface
    // connected gives a single group and zero results.
    const bool wholeModel = first && !HasFacesOutside(fGroup);
    first = false;
    // Grouped before MakeModel: a copy moves the faces out of the model.
    fGrouped.insert(fGroup.begin(), fGroup.end());
    if (!wholeModel && !MakeModel(fGroup)) return false;
  }
  return true;
}

void TzvFACSplitter::Finish() {
  fModel->BuildBorders(nullptr);
  for (auto& model : fResults) model->BuildBorders(nullptr);
}

std::vector<std::unique_ptr<TzvFACModel>> TzvFACSplitter::ClearResults() {
  std::vector<std::unique_ptr<TzvFACModel>> results;
  results.swap(fResults);
  return results;
}

void TzvFACSplitter::AddResult(std::unique_ptr<TzvFACModel> model) { fResults.push_back(std::move(model)); }

TzvFACModel* TzvFACSplitter::Result(int i) const {
  return i >= 0 && i < ResultCount() ? fResults[static_cast<size_t>(i)].get() : nullptr;
}

bool TzvFACSplitter::Execute() {
  if (!CollectCutRidges() || !FormGroups()) return false;
  Finish();
  return true;
}

void TzvFACSeparateSplitter::CutAlongChain() {
  for (TzvFACRidge* ridge : CutRidges()) ridge->Separate();
}

bool TzvFACSeparateSplitter::Execute() {
  if (!CollectCutRidges()) return false;
  // The ridges are separated before grouping, so the flood cannot cross the chain.
  CutAlongChain();
  if (!FormGroups()) return false;
  Finish();
  return true;
}

bool TzvFACRecombineSplitter::Execute() {
  if (!FormGroups()) return false;
  Finish();
  return true;
}
