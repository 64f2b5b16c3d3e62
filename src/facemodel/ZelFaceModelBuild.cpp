// TzvFACImporter (the builder), its sources and progress notifications.

#include <algorithm>

#include "facemodel/ZelFaceModelImporter.h"
#include "facemodel/ZelFaceModelIndex.h"

struct TzvFACImporter::SnapGrid {
  explicit SnapGrid(double tolerance) : Index(tolerance) {}
  TzvFACSnapIndex Index;
  int FacesIndexed = 0;  // the model's faces [0, FacesIndexed) are in the index
};

TzvFACImporter::TzvFACImporter(std::unique_ptr<TzvFACSourceImporter> source, TzvFACProgresser* progresser,
                               const TzvFACImportOptions& options)
    : fMultiModel(std::make_unique<TzvFACMultiModel>()),
      fSource(std::move(source)),
      fProgresser(progresser),
      fOptions(options) {
  if (fSource) fSource->Builder = this;
  fMultiModel->SetIndexedSearch(fOptions.IndexedSearch);
  fMultiModel->NewModel();
  if (fOptions.IndexedSearch) fOpenIndex = std::make_unique<TzvFACOpenRidgeIndex>();
}

TzvFACImporter::~TzvFACImporter() = default;

// ---------------------------------------------------------------------------------------------
// Progress

void TzvFACImporter::BeginBuild() {
  BeginRidges();
  if (fProgresser) fProgresser->Start();
}

void TzvFACImporter::EndBuild() {
  if (fProgresser) fProgresser->Finish();
}

void TzvFACImporter::BeginRidges() {
  if (fProgresser) fProgresser->SetRidgesMax(fEdgesCreated);
}

void TzvFACImporter::BeginSeparation() {
  // Every partner search is over: the index goes before the models are split, and the list of
  // open ridges drops the holes of the closed ones.
  fOpenIndex.reset();
  CompactOpenRidges();
  fOpenRidges.shrink_to_fit();
  TzvFACModel* m = fMultiModel->FirstModel();
  fSeparationTotal = m ? m->FaceCount() + m->RidgeCount() + m->NodeCount() : 0;
  if (fProgresser) fProgresser->SetSeparateMax(fSeparationTotal);
}

void TzvFACImporter::BeginNodes() {
  TzvFACModel* m = fMultiModel->FirstModel();
  if (fProgresser) fProgresser->SetNodesMax(2 * (m ? m->RidgeCount() : 0));
}

void TzvFACImporter::EdgeConnected() {
  ++fEdgesConnected;
  if (fProgresser) fProgresser->SetRidgesPosition(fEdgesConnected);
}

void TzvFACImporter::EndAttached() {
  ++fEndsAttached;
  if (fProgresser) fProgresser->SetNodesPosition(fEndsAttached);
}

void TzvFACImporter::NodeSorted() {
  ++fNodesSorted;
  if (fProgresser) fProgresser->SetSortedNodesPosition(fNodesSorted);
}

void TzvFACImporter::ElementMoved() {
  if (!fProgresser) return;
  TzvFACModel* m = fMultiModel->FirstModel();
  const int left = m ? m->FaceCount() + m->RidgeCount() + m->NodeCount() : 0;
  fProgresser->SetSeparatePosition(fSeparationTotal - left);
}

// ---------------------------------------------------------------------------------------------
// Open ridges

void TzvFACImporter::RidgeOpened(TzvFACRidge* ridge) {
  // Most ridges close soon after they open: dropping the holes once they are the majority keeps
  // the list near the number of open ridges (amortised O(1) per ridge).
  if (fOpenRidgeHoles > 1024 && static_cast<size_t>(fOpenRidgeHoles) * 2 > fOpenRidges.size()) CompactOpenRidges();
  if (fOpenIndex) fOpenIndex->Insert(ridge, static_cast<uint32_t>(fOpenRidges.size()));
  fOpenRidges.push_back(ridge);
}

void TzvFACImporter::RidgeClosed(TzvFACRidge* ridge) {
  uint32_t slot = 0;
  if (fOpenIndex) {
    if (!fOpenIndex->Remove(ridge, slot)) return;
  } else {
    auto it = std::find(fOpenRidges.begin(), fOpenRidges.end(), ridge);
    if (it == fOpenRidges.end()) return;
    slot = static_cast<uint32_t>(it - fOpenRidges.begin());
  }
  fOpenRidges[slot] = nullptr;
  ++fOpenRidgeHoles;
}

void TzvFACImporter::CompactOpenRidges() {
  if (fOpenRidgeHoles == 0) return;
  std::vector<uint32_t> rank(fOpenRidges.size(), 0);
  uint32_t n = 0;
  for (size_t i = 0; i < fOpenRidges.size(); ++i)
    if (fOpenRidges[i]) {
      rank[i] = n;
      fOpenRidges[n++] = fOpenRidges[i];
    }
  fOpenRidges.resize(n);
  fOpenRidgeHoles = 0;
  if (fOpenIndex) fOpenIndex->Renumber(rank);
}

int TzvFACImporter::OpenRidgeCount() const {
  return static_cast<int>(fOpenRidges.size()) - fOpenRidgeHoles;
}

TzvFACRidge* TzvFACImporter::OpenRidgeAt(int i) {
  CompactOpenRidges();
  return i >= 0 && i < OpenRidgeCount() ? fOpenRidges[static_cast<size_t>(i)] : nullptr;
}

TzvFACRidge* TzvFACImporter::FindOpenRidgeInList(const TmvLine& line) {
  for (TzvFACRidge* r : fOpenRidges)
    if (r && SameLine(r->FirstEdge()->GetLine(), line)) return r;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Models and faces

TzvFACModel* TzvFACImporter::ModelForName(std::string_view name) {
  if (name.empty()) {
    TzvFACModel* first = fMultiModel->FirstModel();
    return first ? first : fMultiModel->NewModel();
  }
  if (fOptions.IndexedSearch) {
    // Holds the first model that got a group of each name; a name is given to a model only
    // when no earlier model has it, so this is the model the scan below finds.
    auto it = fModelByGroup.find(std::string(name));
    if (it != fModelByGroup.end()) return it->second;
  } else {
    for (int i = 0; i < fMultiModel->ModelCount(); ++i)
      if (fMultiModel->ModelAt(i)->FindGroup(name)) return fMultiModel->ModelAt(i);
  }
  return fMultiModel->NewModel();
}

void TzvFACImporter::SnapIndexed(TzvFACModel* model, TzvFACFaceData& data) {
  auto& grid = fSnapGrids[model];
  if (!grid) grid = std::make_unique<SnapGrid>(fOptions.Tolerance);
  // Faces are only appended while importing, so the new ones are at the end.
  for (; grid->FacesIndexed < model->FaceCount(); ++grid->FacesIndexed)
    grid->Index.AddFace(model->FaceAt(grid->FacesIndexed));
  for (int i = 0; i < data.CornerCount; ++i) data.Corners[i] = grid->Index.Snap(data.Corners[i]);
}

void TzvFACImporter::NoteFaceAdded(TzvFACModel* model, TzvFACFace* face) {
  if (fOptions.IndexedSearch && face->Group()) fModelByGroup.emplace(face->Group()->Name(), model);
}

TzvFACFace* TzvFACImporter::AddFace(const TzvFACFaceData& data) {
  if (!data.IsValid()) return nullptr;
  TzvFACModel* m = ModelForName(data.Name);
  if (!fOptions.UseTolerance) return AddValidFace(m, data);
  TzvFACFaceData copy = data;
  // A tolerance that is not positive snaps nothing (no distance is below it).
  if (fOptions.IndexedSearch && fOptions.Tolerance > 0) {
    SnapIndexed(m, copy);
  } else {
    m->SnapFaceData(copy, fOptions.Tolerance);
  }
  // Snapping may have merged corners or lined them up.
  if (!copy.IsValid()) return nullptr;
  return AddValidFace(m, copy);
}

TzvFACFace* TzvFACImporter::AddValidFace(TzvFACModel* m, const TzvFACFaceData& data) {
  TzvFACFace* face = m->NewFace(this, data);
  NoteFaceAdded(m, face);
  return face;
}

TzvFACFace* TzvFACImporter::AddPolygon(const TzvFACPolygonSource& polygon) {
  TzvFACModel* m = fMultiModel->LastModel();
  if (!m) m = fMultiModel->NewModel();
  return m->NewFaceFromPolygon(this, polygon);
}

TzvFACModel* TzvFACImporter::ModelForObject() {
  TzvFACModel* last = fMultiModel->LastModel();
  return last && last->IsEmpty() ? last : fMultiModel->NewModel();
}

bool TzvFACImporter::Execute() {
  if (!fSource || !fSource->Import()) return false;
  return fMultiModel->BuildAll(this);
}

// ---------------------------------------------------------------------------------------------
// Sources

TzvFACFace* TzvFACSourceImporter::AddFace(const TzvFACFaceData& data) { return Builder->AddFace(data); }

TzvFACFace* TzvFACSourceImporter::AddPolygon(const TzvFACPolygonSource& polygon) {
  return Builder->AddPolygon(polygon);
}

TzvFACModel* TzvFACSourceImporter::ModelForObject() { return Builder->ModelForObject(); }

bool TzvFACFacesListSourceImporter::Import() {
  TzvFACFaceData data;
  for (TzvFACFace* f : FaceList)
    if (f->GetFaceData(data)) AddFace(data);
  return true;
}
