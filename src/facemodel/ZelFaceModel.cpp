// TzvFACModel: element creation and destruction, lists, groups, snapping; TzvFACMultiModel.

#include "facemodel/ZelFaceModel.h"

#include <algorithm>
#include <new>

#include "facemodel/ZelFaceModelArena.h"
#include "facemodel/ZelFaceModelImporter.h"

// A model of its own makes a private arena; the other constructor shares one, as the models of a
// TzvFACMultiModel do.
TzvFACModel::TzvFACModel() : fArena(std::make_shared<TzvFACArena>()) {}

TzvFACModel::TzvFACModel(const std::shared_ptr<TzvFACArena>& arena) : fArena(arena) {}

// Element storage outlives Clear; it is freed when the last model holding the arena, directly or
// through fAdopted, goes.
TzvFACModel::~TzvFACModel() { Clear(); }

TzvFACBorder* TzvFACModel::BorderAt(int i) const {
  return i >= 0 && i < BorderCount() ? fBorders[static_cast<size_t>(i)] : nullptr;
}

TzvFACGroup* TzvFACModel::GroupAt(int i) const {
  return i >= 0 && i < GroupCount() ? fGroups[static_cast<size_t>(i)] : nullptr;
}

// Flags are one byte, so bits outside 0..7 are ignored; SetFlag(2, true) on 0x01 gives 0x05.
void TzvFACModel::SetFlag(int bit, bool on) {
  if (bit < 0 || bit > 7) return;
  fFlags = on ? static_cast<uint8_t>(fFlags | (1u << bit)) : static_cast<uint8_t>(fFlags & ~(1u << bit));
}

// ---------------------------------------------------------------------------------------------
// Creating and destroying elements

TzvFACFace* TzvFACModel::AllocateFace(int corners) {
  // Negative counts become 0. The block holds the face, its edges and its points, so it takes the
  // strictest alignment of the three.
  corners = std::max(corners, 0);
  const size_t align = std::max({alignof(TzvFACFace), alignof(TzvFACPoint), alignof(TzvFACEdge)});
  void* block = fArena->Allocate(TzvFACFace::BlockSize(static_cast<uint32_t>(corners)), align);
  return new (block) TzvFACFace(this, corners);
}

TzvFACFace* TzvFACModel::NewFace(TzvFACImporter* builder, const TzvFACFaceData& data) {
  // More than kMaxCorners corners are cut to four. For three corners the loop adds edges after
  // corners 1 and 2, then the closing edge: three points, three edges.
  const int n = std::clamp(data.CornerCount, 0, TzvFACFaceData::kMaxCorners);
  TzvFACFace* face = AllocateFace(n);
  if (n > 0) {
    face->AddPoint(data.Corners[0]);
    for (int k = 1; k < n; ++k) {
      face->AddPoint(data.Corners[k]);
      face->AddEdge(builder);
    }
    face->AddEdge(builder);  // the closing edge, from the last corner back to corner 0
  }
  // An empty name gives no group; any other name joins the model's group of that name, made on
  // first use.
  face->SetGroup(GroupByName(data.Name));
  return face;
}

// Unlike NewFace, there is no corner limit beyond the polygon's count and no group is set.
TzvFACFace* TzvFACModel::NewFaceFromPolygon(TzvFACImporter* builder, const TzvFACPolygonSource& polygon) {
  const int n = std::max(polygon.PolygonCornerCount(), 0);
  TzvFACFace* face = AllocateFace(n);
  if (n > 0) {
    face->AddPoint(polygon.PolygonCorner(0));
    for (int k = 1; k < n; ++k) {
      face->AddPoint(polygon.PolygonCorner(k));
      face->AddEdge(builder);
    }
    face->AddEdge(builder);
  }
  return face;
}

TzvFACRidge* TzvFACModel::NewRidge(TzvFACImporter* builder, TzvFACEdge* first, TzvFACEdge* second) {
  void* p = fArena->Allocate(sizeof(TzvFACRidge), alignof(TzvFACRidge));
  return new (p) TzvFACRidge(builder, first, second, this);
}

TzvFACNode* TzvFACModel::NewNode(TzvFACImporter* builder, TzvFACRidgeEnd* end) {
  void* p = fArena->Allocate(sizeof(TzvFACNode), alignof(TzvFACNode));
  auto* node = new (p) TzvFACNode(this);
  // Listed in the model before the end attaches, so the node already belongs to the model when
  // AttachToNode runs.
  AddNode(node);
  if (end) end->AttachToNode(builder, node);
  return node;
}

TzvFACNode* TzvFACModel::NewNodeFromEnds(const std::vector<TzvFACRidgeEnd*>& ends) {
  TzvFACNode* node = NewNode(nullptr, nullptr);
  // Ends are attached in list order with no builder.
  for (TzvFACRidgeEnd* e : ends) e->AttachToNode(nullptr, node);
  return node;
}

// Elements live in the arena: destroying one runs its destructor (which unlinks it everywhere)
// and leaves its bytes to the arena.
void TzvFACModel::DestroyFace(TzvFACFace* face) { face->~TzvFACFace(); }
void TzvFACModel::DestroyRidge(TzvFACRidge* ridge) { ridge->~TzvFACRidge(); }
void TzvFACModel::DestroyNode(TzvFACNode* node) { node->~TzvFACNode(); }

void TzvFACModel::Clear() {
  for (TzvFACGroup* g : fGroups) {
    g->fModel = nullptr;  // every face goes below, so there are no group links to clear
    delete g;
  }
  fGroups.clear();
  // Borders go before the ridges because they list ridge ends that die with their ridges. Each
  // list below is then emptied from its tail: a destructor unlinks its element, and At(-1) on an
  // empty list returns nullptr, ending the loop.
  ClearBorders();
  while (TzvFACRidge* r = fRidges.At(fRidges.Count() - 1)) DestroyRidge(r);
  while (TzvFACNode* n = fNodes.At(fNodes.Count() - 1)) DestroyNode(n);
  while (TzvFACFace* f = fFaces.At(fFaces.Count() - 1)) DestroyFace(f);
}

// ---------------------------------------------------------------------------------------------
// Lists

void TzvFACModel::Adopt(TzvFACModel* from) {
  // Nothing is kept for a null model or one sharing this arena. The arenas `from` had adopted are
  // kept too, so a face moved from C to B to A keeps C's arena alive.
  if (!from || from->fArena == fArena) return;
  auto keep = [&](const std::shared_ptr<TzvFACArena>& a) {
    if (a && a != fArena && std::find(fAdopted.begin(), fAdopted.end(), a) == fAdopted.end()) fAdopted.push_back(a);
  };
  keep(from->fArena);
  for (const auto& a : from->fAdopted) keep(a);
}

void TzvFACModel::AddFace(TzvFACFace* face) {
  // An element moving from another model leaves that model's list first. Re-adding a face already
  // here relists it at the end.
  if (face->fModel) {
    Adopt(face->fModel);
    face->fModel->fFaces.Remove(face);
  }
  fFaces.Add(face);
  face->fModel = this;
}

void TzvFACModel::RemoveFace(TzvFACFace* face) {
  // A face of another model, or of none, is left alone.
  if (face->fModel != this) return;
  fFaces.Remove(face);
  face->fModel = nullptr;
}

void TzvFACModel::AddRidge(TzvFACRidge* ridge) {
  if (ridge->fModel) {
    // A border never lists an end of another model's ridge (it would outlive the ridge); the
    // caller rebuilds the borders of both models after moving ridges anyway.
    if (ridge->fEnds[0].fInBorder || ridge->fEnds[1].fInBorder) ridge->fModel->ClearBorders();
    Adopt(ridge->fModel);
    ridge->fModel->fRidges.Remove(ridge);
  }
  fRidges.Add(ridge);
  ridge->fModel = this;
}

void TzvFACModel::RemoveRidge(TzvFACRidge* ridge) {
  if (ridge->fModel != this) return;
  fRidges.Remove(ridge);
  ridge->fModel = nullptr;
}

void TzvFACModel::AddNode(TzvFACNode* node) {
  if (node->fModel) {
    Adopt(node->fModel);
    node->fModel->fNodes.Remove(node);
  }
  fNodes.Add(node);
  node->fModel = this;
}

void TzvFACModel::RemoveNode(TzvFACNode* node) {
  if (node->fModel != this) return;
  fNodes.Remove(node);
  node->fModel = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Groups

void TzvFACModel::AddGroup(TzvFACGroup* group) { fGroups.push_back(group); }

void TzvFACModel::GroupDestroyed(TzvFACGroup* group) {
  // Clears every face link to the group before unlisting it; O(faces).
  for (int i = 0; i < FaceCount(); ++i)
    if (FaceAt(i)->fGroup == group) FaceAt(i)->fGroup = nullptr;
  fGroups.erase(std::remove(fGroups.begin(), fGroups.end(), group), fGroups.end());
}

TzvFACGroup* TzvFACModel::FindGroup(std::string_view name) const {
  for (TzvFACGroup* g : fGroups)
    if (g->Name() == name) return g;
  return nullptr;
}

TzvFACGroup* TzvFACModel::GroupByName(std::string_view name) {
  // The empty name never names a group. A new group is owned by this model, and Clear deletes it.
  if (name.empty()) return nullptr;
  if (TzvFACGroup* g = FindGroup(name)) return g;
  auto* g = new TzvFACGroup(this, std::string(name));
  AddGroup(g);
  return g;
}

// ---------------------------------------------------------------------------------------------
// Searches

TzvFACRidge* TzvFACModel::FindOpenRidgeByLine(const TmvLine& line) {
  for (int i = 0; i < RidgeCount(); ++i) {
    TzvFACRidge* r = RidgeAt(i);
    // First match in list order; FirstEdge is checked for null because a ridge may have no edge.
    if (r->IsOpen() && r->FirstEdge() && SameLine(r->FirstEdge()->GetLine(), line)) return r;
  }
  return nullptr;
}

TmvPoint TzvFACModel::SnapPoint(const TmvPoint& point, double tolerance) {
  for (int i = 0; i < FaceCount(); ++i) {
    TzvFACFace* f = FaceAt(i);
    for (int k = 0; k < f->PointCount(); ++k) {
      const TmvPoint q = f->PointAt(k)->Position();
      // Strict less-than, and the first match rather than the nearest: at tolerance 0.1, a corner
      // of face 3 at 0.05 wins over one of face 7 at 0.01.
      if (Distance(point, q) < tolerance) return q;
    }
  }
  return point;
}

void TzvFACModel::SnapFaceData(TzvFACFaceData& data, double tolerance) {
  // Each corner is snapped on its own, so two corners may snap to the same model corner.
  for (int i = 0; i < data.CornerCount; ++i) data.Corners[i] = SnapPoint(data.Corners[i], tolerance);
}

void TzvFACModel::EmitFacePolygons(TzvFACPolygonSink& sink) {
  for (int i = 0; i < FaceCount(); ++i) {
    // The layer is set again for each face, and CloseItem makes every face a separate item.
    sink.SetLayer("Surface");
    FaceAt(i)->DrawPolygon(sink);
    sink.CloseItem();
  }
}

// ---------------------------------------------------------------------------------------------
// TzvFACMultiModel

TzvFACMultiModel::TzvFACMultiModel() : fArena(std::make_shared<TzvFACArena>()) {}

TzvFACMultiModel::~TzvFACMultiModel() {
  for (TzvFACModel* m : fModels) delete m;
}

void TzvFACMultiModel::RemoveModel(TzvFACModel* model) {
  // Only unlists the model; the caller then owns it.
  fModels.erase(std::remove(fModels.begin(), fModels.end(), model), fModels.end());
}

TzvFACModel* TzvFACMultiModel::ModelAt(int i) const {
  return i >= 0 && i < ModelCount() ? fModels[static_cast<size_t>(i)] : nullptr;
}

TzvFACModel* TzvFACMultiModel::NewModel() {
  // A new model shares the multi-model's arena and takes its indexed-search setting.
  auto* m = new TzvFACModel(fArena);
  m->SetIndexedSearch(fIndexed);
  AddModel(m);
  return m;
}

void TzvFACMultiModel::RemoveEmptyModels() {
  // Walks backwards so that erasing a model does not shift the indexes still to be visited.
  for (int i = ModelCount() - 1; i >= 0; --i) {
    TzvFACModel* m = fModels[static_cast<size_t>(i)];
    if (m->IsEmpty()) {
      fModels.erase(fModels.begin() + i);
      delete m;
    }
  }
}
