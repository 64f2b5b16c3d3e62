// Connecting a model: edges to ridges (partner search), ridge ends to nodes (fan walks), and the
// order of each node's ends around its vertex.

#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelFaceModelImporter.h"
#include "facemodel/ZelFaceModelIndex.h"

// ---------------------------------------------------------------------------------------------
// Walking around a vertex

TzvFACEdgeCursor StepInFace(const TzvFACEdgeCursor& c) {
  if (!c.Edge) return {};
  return c.AtEnd ? TzvFACEdgeCursor{c.Edge->NextEdge(), false} : TzvFACEdgeCursor{c.Edge->PriorEdge(), true};
}

TzvFACEdgeCursor CrossRidge(const TzvFACEdgeCursor& c) {
  if (!c.Edge) return {};
  TzvFACEdge* partner = c.Edge->PartnerEdge();
  return partner ? TzvFACEdgeCursor{partner, !c.AtEnd} : TzvFACEdgeCursor{};
}

TzvFACEdgeCursor RotateAroundVertex(const TzvFACEdgeCursor& c) {
  const TzvFACEdgeCursor d = CrossRidge(c);
  return d.Edge ? StepInFace(d) : TzvFACEdgeCursor{};
}

namespace {

// Rotates from c0 to the end of its fan: the last cursor with an edge on an open fan, c0 on a
// closed one. Rotation maps distinct cursors to distinct cursors, so it either runs out of edges
// or comes back to c0; the step bound only guards against damaged links.
TzvFACEdgeCursor FanEnd(const TzvFACEdgeCursor& c0) {
  TzvFACEdgeCursor last = c0;
  TzvFACEdgeCursor c = c0;
  for (int guard = 0; guard < 1 << 20; ++guard) {
    c = RotateAroundVertex(c);
    if (!c.Edge) return last;
    if (c.Edge == c0.Edge) return c0;
    last = c;
  }
  return last;
}

// Walks the fan from `first` (StepInFace and CrossRidge in turn) and returns the first node met.
TzvFACNode* NodeInFan(const TzvFACEdgeCursor& first) {
  TzvFACEdgeCursor c = first;
  bool stepNext = true;
  for (int guard = 0; c.Edge && guard < 1 << 21; ++guard) {
    if (TzvFACRidge* r = c.Edge->Ridge())
      if (TzvFACRidgeEnd* e = r->EndAtCursor(c))
        if (e->Node()) return e->Node();
    c = stepNext ? StepInFace(c) : CrossRidge(c);
    stepNext = !stepNext;
    if (c.Edge == first.Edge) break;
  }
  return nullptr;
}

}  // namespace

// The ridge ends of one fan, collected by walking from an end both ways. A fan is "simple" when
// no edge occurs twice in it: it is then a chain or a ring of distinct faces, every walk that
// starts in it covers all of it, and the first node such a walk meets is the fan's only node.
class TzvFACFanWalk {
 public:
  static constexpr int kMaxEdges = 64;  // larger fans (poles) take the per-end walk

  // False when the fan is not simple, is too large, or already holds a node or a mark.
  bool Collect(TzvFACRidgeEnd* end) {
    fEdgeCount = fEndCount = 0;
    const TzvFACEdgeCursor back = end->BackwardCursor();
    const TzvFACEdgeCursor fwd = end->ForwardCursor();
    if (!AddEdge(back.Edge) || !AddEdge(fwd.Edge)) return false;
    // One way round from the backward cursor; it comes back through the forward cursor when
    // the fan is a ring. Otherwise the other way from the forward cursor to its open side.
    if (Walk(back, fwd) == kClosed) return true;
    return Walk(fwd, back) == kOpen;
  }
  int EndCount() const { return fEndCount; }
  TzvFACRidgeEnd* EndAt(int i) const { return fEnds[i]; }

 private:
  enum Outcome { kOpen, kClosed, kRefused };

  Outcome Walk(TzvFACEdgeCursor c, const TzvFACEdgeCursor& stop) {
    if (!c.Edge) return kOpen;
    for (;;) {
      c = StepInFace(c);
      if (!c.Edge) return kOpen;
      if (c.Edge == stop.Edge && c.AtEnd == stop.AtEnd) return kClosed;
      if (!AddEdge(c.Edge)) return kRefused;
      TzvFACRidgeEnd* e = c.Edge->Ridge() ? c.Edge->Ridge()->EndAtCursor(c) : nullptr;
      if (!e || e->Node() || e->fFanMark || fEndCount == kMaxEdges) return kRefused;
      fEnds[fEndCount++] = e;
      c = CrossRidge(c);
      if (!c.Edge) return kOpen;
      if (c.Edge == stop.Edge && c.AtEnd == stop.AtEnd) return kClosed;
      if (!AddEdge(c.Edge)) return kRefused;
    }
  }

  bool AddEdge(TzvFACEdge* edge) {
    if (!edge) return true;
    if (fEdgeCount == kMaxEdges) return false;
    for (int i = 0; i < fEdgeCount; ++i)
      if (fEdges[i] == edge) return false;
    fEdges[fEdgeCount++] = edge;
    return true;
  }

  TzvFACEdge* fEdges[kMaxEdges];
  TzvFACRidgeEnd* fEnds[kMaxEdges];
  int fEdgeCount = 0;
  int fEndCount = 0;
};

void TzvFACModel::ConnectEndByFan(TzvFACImporter* builder, TzvFACRidgeEnd* end) {
  if (end->fFanMark) {
    TzvFACNode* node = NodeAt(static_cast<int>(end->fFanMark - 1));
    end->fFanMark = 0;
    end->AttachToNode(builder, node);
    return;
  }
  TzvFACFanWalk fan;
  if (end->Node() || !fan.Collect(end)) {
    end->ConnectNode(builder);
    return;
  }
  // The first end of a simple fan: no end of it has a node, so the per-end walk would make one.
  NewNode(builder, end);
  const auto mark = static_cast<uint32_t>(NodeCount());
  for (int i = 0; i < fan.EndCount(); ++i) fan.EndAt(i)->fFanMark = mark;
}

TzvFACEdgeCursor TzvFACRidgeEnd::FirstFanCursor() const { return FanEnd(BackwardCursor()); }
TzvFACEdgeCursor TzvFACRidgeEnd::LastFanCursor() const { return FanEnd(ForwardCursor()); }

TzvFACNode* TzvFACRidgeEnd::FindFanNode() const {
  if (TzvFACNode* n = NodeInFan(FirstFanCursor())) return n;
  return NodeInFan(LastFanCursor());
}

bool TzvFACRidgeEnd::ConnectNode(TzvFACImporter* builder) {
  if (TzvFACNode* node = FindFanNode()) {
    AttachToNode(builder, node);
  } else {
    Ridge()->Model()->NewNode(builder, this);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Connecting an edge to a ridge

TzvFACRidge* TzvFACEdge::FindNeighbourRidge(const TmvLine& line) const {
  for (bool atEnd : {false, true}) {
    TzvFACEdgeCursor c{const_cast<TzvFACEdge*>(this), atEnd};
    c = CrossRidge(StepInFace(c));
    if (!c.Edge) continue;
    c = CrossRidge(StepInFace(c));
    if (!c.Edge) continue;
    c = StepInFace(c);
    TzvFACRidge* r = c.Edge ? c.Edge->Ridge() : nullptr;
    if (r && r->IsOpen() && r->FirstEdge() && FACEdgeOnLine(r->FirstEdge(), line)) return r;
  }
  return nullptr;
}

TzvFACRidge* TzvFACEdge::FindOpenRidge(TzvFACImporter* builder, const TmvLine& line) const {
  if (HasFlag(kNoOpenRidgeSearch)) return nullptr;
  const bool combine = builder && builder->CombineModels();
  // The indexes give the same ridge as the scans below: the first in list order.
  if (TzvFACOpenRidgeIndex* index = builder ? builder->OpenRidgeIndex() : Model()->fOpenIndex)
    return index->Find(line, combine ? nullptr : Model());
  return combine ? builder->FindOpenRidgeInList(line) : Model()->FindOpenRidgeByLine(line);
}

TzvFACRidge* TzvFACEdge::ConnectRidge(TzvFACImporter* builder) {
  const TmvLine line = ReverseLine(GetLine());
  TzvFACRidge* r = FindNeighbourRidge(line);
  if (!r) r = FindOpenRidge(builder, line);
  // A ridge joins two faces. In a sliver far longer than 1e9 times its width, two sides of
  // one face can agree within the tolerance as lines (same start, direction and length) and
  // so seem to run opposite; such an edge opens a ridge of its own instead.
  if (r && r->FirstEdge() && r->FirstEdge()->Face() == Face()) r = nullptr;
  TzvFACModel* model = Model();
  TzvFACOpenRidgeIndex* local = builder ? nullptr : model->fOpenIndex;
  if (!r) {
    r = model->NewRidge(builder, this, nullptr);
    if (local) local->Insert(r, static_cast<uint32_t>(model->RidgeCount() - 1));  // appended last
  } else {
    uint32_t seq;
    if (local) local->Remove(r, seq);
    r->AssignSecondEdge(builder, this);
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// The phases of Connect

bool TzvFACModel::CreateRidges(TzvFACImporter* builder) {
  // Without a builder the model indexes its own open ridges for the time of this phase; the
  // ranks are list positions, so the first match is the one the scan of Ridges would find.
  std::unique_ptr<TzvFACOpenRidgeIndex> local;
  if (!builder && fIndexed) {
    local = std::make_unique<TzvFACOpenRidgeIndex>();
    for (int i = 0; i < RidgeCount(); ++i)
      if (TzvFACRidge* r = RidgeAt(i); r->IsOpen() && r->FirstEdge()) local->Insert(r, static_cast<uint32_t>(i));
    fOpenIndex = local.get();
  }
  for (int i = 0; i < FaceCount(); ++i) {
    if (builder && builder->Cancelled()) break;
    FaceAt(i)->ConnectRidges(builder);
  }
  fOpenIndex = nullptr;
  return true;
}

bool TzvFACModel::CreateNodes(TzvFACImporter* builder) {
  // Walking each end's fan finds the node its fan already has; the builder instead walks a fan
  // once, when its first end comes, and marks the others (same nodes, same order; see
  // ConnectEndByFan). Combined models keep per-end walks: their fans may span models and hold
  // several nodes, and which one an end takes depends on where its walk starts. Without the
  // indexed searches the builder keeps the per-end walks too, as the reference for tests.
  const bool byFans = builder && builder->Options().IndexedSearch && !builder->CombineModels();
  for (int i = 0; i < RidgeCount(); ++i) {
    if (builder && builder->Cancelled()) {
      for (int j = i; j < RidgeCount(); ++j) RidgeAt(j)->fEnds[0].fFanMark = RidgeAt(j)->fEnds[1].fFanMark = 0;
      break;
    }
    TzvFACRidge* r = RidgeAt(i);
    if (byFans) {
      ConnectEndByFan(builder, r->StartEnd());
      ConnectEndByFan(builder, r->EndEnd());
    } else {
      r->ConnectNodes(builder);
    }
  }
  return true;
}

bool TzvFACModel::SortNodes(TzvFACImporter* builder) {
  for (int i = 0; i < NodeCount(); ++i) {
    if (builder && builder->Cancelled()) break;
    NodeAt(i)->SortEnds(builder);
  }
  return true;
}

bool TzvFACModel::Connect(TzvFACImporter* builder) {
  if (builder) builder->BeginRidges();
  if (!CreateRidges(builder)) return false;
  if (builder && builder->Cancelled()) return true;
  if (builder) builder->BeginNodes();
  if (!CreateNodes(builder)) return false;
  if (builder && builder->Cancelled()) return true;
  return SortNodes(builder);
}

bool TzvFACModel::Build() {
  if (!Connect(nullptr)) return false;
  return BuildBorders(nullptr);
}
