// Splitting faces into connected models, sub-models, cutting along a ridge, deleting faces and
// building a multi-model.

#include <unordered_set>

#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelFaceModelImporter.h"

// ---------------------------------------------------------------------------------------------
// Taking connected elements into a model

namespace {

// One pending call of TakeFace, TakeRidge or TakeNode: the element and how far it has got.
struct TakeFrame {
  enum Kind : uint8_t { kFace, kRidge, kNode };
  void* Item;
  uint32_t Step;
  Kind What;
};

}  // namespace

// TakeFace, TakeRidge and TakeNode call each other depth-first; this runs those calls on an
// explicit stack (a component can hold millions of elements), in the same order: an element is
// added when it is reached, and reported moved when all it reaches is done.
class TzvFACTaker {
 public:
  explicit TzvFACTaker(TzvFACImporter* builder) : fBuilder(builder) {}

  // Room for the deepest walk through `elements` elements (each is entered once). Reserving
  // only claims address space: pages are touched as the walk goes deep, and the stack never
  // grows by copying (a million-face model reaches about two million frames).
  void Reserve(size_t elements) { fStack.reserve(elements); }

  void Run(TzvFACModel* model, TakeFrame::Kind kind, void* item) {
    fModel = model;
    Enter(kind, item);
    while (!fStack.empty()) {
      TakeFrame& top = fStack.back();
      void* next = nullptr;
      TakeFrame::Kind nextKind = TakeFrame::kRidge;
      bool done = false;
      switch (top.What) {
        case TakeFrame::kFace: {
          auto* f = static_cast<TzvFACFace*>(top.Item);
          if (top.Step < static_cast<uint32_t>(f->EdgeCount())) {
            next = f->EdgeAt(static_cast<int>(top.Step++))->Ridge();
          } else {
            done = true;
          }
          break;
        }
        case TakeFrame::kRidge: {
          auto* r = static_cast<TzvFACRidge*>(top.Item);
          switch (top.Step++) {
            case 0: next = r->FirstFace(), nextKind = TakeFrame::kFace; break;
            case 1: next = r->SecondFace(), nextKind = TakeFrame::kFace; break;
            case 2: next = r->StartNode(), nextKind = TakeFrame::kNode; break;
            case 3: next = r->EndNode(), nextKind = TakeFrame::kNode; break;
            default: done = true;
          }
          break;
        }
        case TakeFrame::kNode: {
          auto* n = static_cast<TzvFACNode*>(top.Item);
          if (top.Step < static_cast<uint32_t>(n->RidgeEndCount())) {
            next = n->RidgeEnds()[top.Step++]->Ridge();
          } else {
            done = true;
          }
          break;
        }
      }
      if (done) {
        fStack.pop_back();
        if (fBuilder) fBuilder->ElementMoved();
      } else {
        Enter(nextKind, next);
      }
    }
  }

 private:
  void Enter(TakeFrame::Kind kind, void* item) {
    if (!item) return;
    switch (kind) {
      case TakeFrame::kFace: {
        auto* f = static_cast<TzvFACFace*>(item);
        if (f->Model() == fModel) return;
        fModel->AddFace(f);
        if (f->Group()) f->SetGroup(fModel->GroupByName(f->Group()->Name()));
        break;
      }
      case TakeFrame::kRidge: {
        auto* r = static_cast<TzvFACRidge*>(item);
        if (r->Model() == fModel) return;
        fModel->AddRidge(r);
        break;
      }
      case TakeFrame::kNode: {
        auto* n = static_cast<TzvFACNode*>(item);
        if (n->Model() == fModel) return;
        fModel->AddNode(n);
        break;
      }
    }
    fStack.push_back({item, 0, kind});
  }

  TzvFACModel* fModel = nullptr;
  TzvFACImporter* fBuilder;
  TzvBigVector<TakeFrame> fStack;
};

void TzvFACModel::TakeFace(TzvFACImporter* builder, TzvFACFace* face) {
  TzvFACTaker(builder).Run(this, TakeFrame::kFace, face);
}

void TzvFACModel::TakeRidge(TzvFACImporter* builder, TzvFACRidge* ridge) {
  TzvFACTaker(builder).Run(this, TakeFrame::kRidge, ridge);
}

void TzvFACModel::TakeNode(TzvFACImporter* builder, TzvFACNode* node) {
  TzvFACTaker(builder).Run(this, TakeFrame::kNode, node);
}

// ---------------------------------------------------------------------------------------------
// Sub-models

void TzvFACModel::CollectFaces(std::vector<TzvFACFace*>& faces, std::vector<TzvFACNode*>& nodes,
                               std::vector<TzvFACRidge*>& ridges, const std::vector<TzvFACFace*>& list) const {
  std::unordered_set<const void*> gathered;
  for (TzvFACFace* f : list) {
    if (!f || !gathered.insert(f).second) continue;
    faces.push_back(f);
    for (int i = 0; i < f->EdgeCount(); ++i) {
      TzvFACRidge* r = f->EdgeAt(i)->Ridge();
      if (!r || !gathered.insert(r).second) continue;
      ridges.push_back(r);
      for (TzvFACNode* n : {r->StartNode(), r->EndNode()})
        if (n && gathered.insert(n).second) nodes.push_back(n);
    }
  }
}

TzvFACModel::TzvFACModel(TzvFACModel& source, const std::vector<TzvFACFace*>& faces)
    : fArena(source.fArena), fAdopted(source.fAdopted), fIndexed(source.fIndexed) {
  std::vector<TzvFACFace*> gatheredFaces;
  std::vector<TzvFACNode*> gatheredNodes;
  std::vector<TzvFACRidge*> gatheredRidges;
  source.CollectFaces(gatheredFaces, gatheredNodes, gatheredRidges, faces);
  // Adding removes each element from the model that lists it (the source, or another model
  // where an earlier cut left a shared ridge or node).
  for (TzvFACFace* f : gatheredFaces) {
    AddFace(f);
    if (f->Group()) f->SetGroup(GroupByName(f->Group()->Name()));
  }
  for (TzvFACRidge* r : gatheredRidges) AddRidge(r);
  for (TzvFACNode* n : gatheredNodes) AddNode(n);
}

void TzvFACModel::ReserveLists(TzvFACModel& other) {
  fFaces.Reserve(static_cast<size_t>(other.FaceCount()));
  fRidges.Reserve(static_cast<size_t>(other.RidgeCount()));
  fNodes.Reserve(static_cast<size_t>(other.NodeCount()));
}

void TzvFACModel::ShrinkLists() {
  fFaces.ShrinkToFit();
  fRidges.ShrinkToFit();
  fNodes.ShrinkToFit();
}

// ---------------------------------------------------------------------------------------------
// Cutting along a ridge

namespace {

// The ends reached from `from` by repeated prior (or next) steps around its node, `from` excluded.
std::vector<TzvFACRidgeEnd*> EndsBeside(const TzvFACNode* node, const TzvFACRidgeEnd* from, bool prior) {
  std::vector<TzvFACRidgeEnd*> ends;
  const TzvFACRidgeEnd* e = from;
  TzvFACRidgeEnd* step = nullptr;
  while (static_cast<int>(ends.size()) < node->RidgeEndCount() &&
         (prior ? node->TryPriorEnd(e, step) : node->TryNextEnd(e, step)) && step != from) {
    ends.push_back(step);
    e = step;
  }
  return ends;
}

}  // namespace

bool TzvFACRidgeSeparateProcessor::Execute() {
  TzvFACRidge* r = fRidge;
  if (!r || r->IsOpen() || !r->FirstEdge()) return false;
  TzvFACNode* ns = r->StartNode();
  TzvFACNode* ne = r->EndNode();
  const bool startWasBorder = ns && ns->IsBorder();
  const bool endWasBorder = ne && ne->IsBorder();
  if (startWasBorder) fStartEnds = EndsBeside(ns, r->StartEnd(), true);
  if (endWasBorder) fEndEnds = EndsBeside(ne, r->EndEnd(), false);
  // The vertices on the second face's side: new nodes where the old fan was open, the old node
  // where it was closed (cutting a closed fan opens it without splitting it).
  TzvFACNode* s2 = startWasBorder ? fModel->NewNodeFromEnds(fStartEnds) : ns;
  TzvFACNode* t2 = endWasBorder ? fModel->NewNodeFromEnds(fEndEnds) : ne;
  TzvFACEdge* second = r->SecondEdge();
  r->AssignSecondEdge(nullptr, nullptr);
  TzvFACRidge* cut = fModel->NewRidge(nullptr, second, nullptr);
  cut->StartEnd()->AttachToNode(nullptr, t2);
  cut->EndEnd()->AttachToNode(nullptr, s2);
  for (TzvFACNode* n : {ns, ne, s2, t2})
    if (n) n->SortEnds(nullptr);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Deleting faces

void TzvFACModel::DeleteFaces(const std::vector<TzvFACFace*>& list) {
  std::unordered_set<TzvFACFace*> done;
  for (TzvFACFace* f : list)
    if (f && done.insert(f).second) DestroyFace(f);
  // Deleting faces around a vertex can leave fans that meet only there under one node; the
  // borders walk needs one node per fan, as a build makes them.
  SeparateNodeFans();
  BuildBorders(nullptr);
}

int TzvFACModel::SeparateNodeFans() {
  int made = 0;
  std::vector<TzvFACRidgeEnd*> ends, fan;
  std::vector<std::vector<TzvFACRidgeEnd*>> others;
  std::unordered_set<const TzvFACRidgeEnd*> taken;
  const int count = NodeCount();  // nodes made here are single fans already
  for (int i = 0; i < count; ++i) {
    TzvFACNode* node = NodeAt(i);
    if (node->RidgeEndCount() < 3) continue;  // two ends are one fan or one ridge
    ends.assign(node->RidgeEnds().begin(), node->RidgeEnds().end());
    taken.clear();
    others.clear();
    bool first = true;
    for (TzvFACRidgeEnd* e : ends) {
      if (taken.count(e)) continue;
      // Back to the fan's first end (or once around a closed fan), then forwards through it.
      TzvFACRidgeEnd* start = e;
      for (size_t steps = 0; steps < ends.size(); ++steps) {
        TzvFACRidgeEnd* prior = node->PriorEnd(start);
        if (!prior || prior == e) break;
        start = prior;
      }
      fan.clear();
      for (TzvFACRidgeEnd* q = start; q && !taken.count(q); q = node->NextEnd(q)) {
        taken.insert(q);
        fan.push_back(q);
      }
      if (!first) others.push_back(fan);
      first = false;
    }
    if (others.empty()) continue;
    for (const auto& group : others) {
      NewNodeFromEnds(group)->SortEnds(nullptr);
      ++made;
    }
    node->SortEnds(nullptr);
  }
  return made;
}

// ---------------------------------------------------------------------------------------------
// TzvFACMultiModel: the build

bool TzvFACMultiModel::ConnectAll(TzvFACImporter* builder) {
  for (TzvFACModel* m : fModels) {
    if (builder && builder->Cancelled()) return false;
    if (!m->Connect(builder)) return false;
  }
  return !(builder && builder->Cancelled());
}

bool TzvFACMultiModel::SplitComponents(TzvFACImporter* builder) {
  const int count = ModelCount();
  TzvFACTaker taker(builder);
  for (int i = 0; i < count; ++i) {
    TzvFACModel* m = fModels[static_cast<size_t>(i)];
    taker.Reserve(static_cast<size_t>(m->FaceCount()) + m->RidgeCount() + m->NodeCount());
    bool first = true;
    while (!m->IsEmpty()) {
      if (builder && builder->Cancelled()) return false;
      TzvFACModel* part = NewModel();
      // Most models are one component: its lists get their final size at once instead of
      // growing by copies; when other components remain, the unused room goes back.
      if (first) part->ReserveLists(*m);
      taker.Run(part, TakeFrame::kFace, m->FaceAt(0));
      if (first && !m->IsEmpty()) part->ShrinkLists();
      first = false;
    }
  }
  RemoveEmptyModels();
  return true;
}

bool TzvFACMultiModel::SeparateModels(TzvFACImporter* builder) {
  SplitComponents(builder);
  return true;
}

bool TzvFACMultiModel::BuildAllBorders(TzvFACImporter* builder) {
  for (TzvFACModel* m : fModels) {
    if (builder && builder->Cancelled()) return false;
    m->BuildBorders(builder);
  }
  return true;
}

bool TzvFACMultiModel::BuildAll(TzvFACImporter* builder) {
  if (builder && builder->Cancelled()) return false;
  if (builder) builder->BeginBuild();
  bool ok = false;
  try {
    if (ConnectAll(builder) && !(builder && builder->Cancelled())) {
      if (builder) builder->BeginSeparation();
      if (SeparateModels(builder) && !(builder && builder->Cancelled()))
        ok = BuildAllBorders(builder) && !(builder && builder->Cancelled());
    }
  } catch (...) {
    if (builder) builder->EndBuild();
    throw;
  }
  if (builder) builder->EndBuild();
  return ok;
}
