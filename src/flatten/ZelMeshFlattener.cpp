// The flattener: the run, placement with rework, and its indexed queues.

#include "flatten/ZelMeshFlattener.h"

#include <algorithm>

#include "flatten/MeshProgresser.h"
#include "flatten/ZelMeshPatterns.h"
#include "foundation/ZelStream.h"

int TzvMESHFlattener::PatternStepCount = 0;
int TzvMESHFlattener::SingleNodeIndex = -1;

TzvMESHFlattener::TzvMESHFlattener(TzvMESHFlatMesh* mesh, TzvStream* report, TzvMESHProgresser* progresser,
                                   TzvMESHPattern* pattern)
    : Progresser(progresser), Pattern(pattern), Report(report), mesh_(mesh) {
  if (!Progresser) {
    ownProgresser_ = std::make_unique<TzvMESHProgresser>(this);
    Progresser = ownProgresser_.get();
  }
}

TzvMESHFlattener::~TzvMESHFlattener() = default;

double TzvMESHFlattener::DampingFactor() const { return mesh_->DampingFactor(); }

// ---------------------------------------------------------------------------------------------
// Run

void TzvMESHFlattener::Prepare() {
  passes_ = mesh_->Passes();
  iterations_ = mesh_->NodeIterations();
  // A flattener serves one run; clearing its lists here keeps a second run (after
  // a cancelled one) from starting with the leftovers of the first.
  ClearQueues();
  states_.resize(static_cast<std::size_t>(mesh_->NodeCount()));
  MarkRework(nullptr);
  Progresser->Reset();
  mesh_->ResetPlacement(*this);
}

bool TzvMESHFlattener::Run() {
  Prepare();
  if (Report) Report->WriteLine("[FLATTENNING MESH]");
  if (mesh_->NodeCount() == 0) return false;
  Progresser->Begin(mesh_->NodeCount());
  auto cancelled = [this] {
    if (!Progresser->Cancelled) return false;
    Progresser->End();
    return true;
  };
  ComputeLocalIdealsPhase();
  if (cancelled()) return false;
  PlaceAll();
  if (cancelled()) return false;
  FinishPhase();
  if (cancelled()) return false;
  Progresser->End();
  if (Report) {
    Report->WriteFloat("Total Moment:", TotalMoment, true);
    Report->WriteLine("[COMPLETE]");
  }
  return true;
}

void TzvMESHFlattener::PlaceAll() {
  Progresser->Phase2Begin();
  if (Pattern)
    Pattern->SeedFlattener(*this);
  else if (SeedCount() == 0)
    SeedFromCentre();
  while (HasCandidates()) {
    PlaceNext();
    if (Progresser->Cancelled) return;
  }
  Progresser->Phase2End();
}

bool TzvMESHFlattener::HasCandidates() const {
  return !seeds_.empty() || interior_.live > 0 || border_.live > 0;
}

void TzvMESHFlattener::PlaceNext() {
  TzvMESH2DNode* node = nullptr;
  if (SeedCount() > 0)
    node = TakeSeed();
  else if (InteriorCandidateCount() > 0 && !BorderBeforeInterior())
    node = TakeInteriorCandidate();
  else
    node = TakeBorderCandidate();
  if (node) PlaceAndPropagate(node);
}

// Interior candidates go first, but a candidate without any ideal has no placed
// neighbour to be placed from: it would be placed like a seed, at the identity,
// on top of the first seed, and grow a second piece overlapping the first. A
// candidate is offered by a placed neighbour, so this happens only after a
// rollback took that neighbour back: a rework node whose neighbours are all on
// the border (a corner seed) leaves only the border candidates attached. Then a
// border candidate with an ideal goes first. After a rollback some candidate
// always has one (the rework node stays placed and keeps its ideals published).
// Without geometry (the order flattener) no candidate ever has an ideal, and
// interior nodes simply go first.
bool TzvMESHFlattener::BorderBeforeInterior() {
  return BestReceivedCount(InteriorQueue) == 0 && BestReceivedCount(BorderQueue) > 0;
}

void TzvMESHFlattener::PlaceAndPropagate(TzvMESH2DNode* node) {
  PlaceNode(node);
  MarkPlaced(node);
  if (ReworkNode) {
    Rollback(ReworkNode);
    MarkRework(nullptr);
  } else {
    node->OfferNeighbours(*this);
  }
}

void TzvMESHFlattener::MarkRework(TzvMESH2DNode* node) {
  if (!node) {
    ReworkNode = nullptr;
    ReworkIndex = -1;
    return;
  }
  const int i = PlacementIndex(node);
  if (!ReworkNode || i < ReworkIndex) {
    ReworkNode = node;
    ReworkIndex = i;
  }
}

void TzvMESHFlattener::Rollback(TzvMESH2DNode* node) {
  const auto keep = static_cast<std::size_t>(PlacementIndex(node) + 1);
  while (placementOrder_.size() > keep) {
    if (Progresser->Cancelled) return;
    TzvMESH2DNode* last = placementOrder_.back();
    placementOrder_.pop_back();
    NodeState& state = State(last);
    state.placementIndex = -1;
    last->Detach(*this);
    state.placed = false;
    Insert(last, true);
    UpdatePlacementProgress();
  }
}

void TzvMESHFlattener::UpdatePlacementProgress() {
  const int c = CompletedCount();
  if (Progresser->Phase2Position() < c)
    Progresser->SetPhase2Position(c);
  else
    Progresser->Idle();
}

void TzvMESHFlattener::ResetAll() {
  mesh_->ResetPlacement(*this);
  ClearQueues();
  for (NodeState& state : states_) {
    const std::int32_t seeds = state.seeds;
    state = NodeState{};
    state.seeds = seeds;
  }
  Progresser->SetPhase2Position(0);
}

void TzvMESHFlattener::ScaleToPerimeter() { mesh_->ScaleFlat(Origin(), mesh_->PerimeterRatio()); }

void TzvMESHFlattener::Reflatten() {
  mesh_->SnapshotAllStrain();
  mesh_->ShrinkAllIdeals();
  ResetAll();
  PlaceAll();
}

void TzvMESHFlattener::InvalidateAll() {
  for (int i = PlacedCount() - 1; i >= 0; --i) PlacedNode(i)->InvalidatePlacement();
}

// ---------------------------------------------------------------------------------------------
// Placed, completed and seed lists

int TzvMESHFlattener::PlacedCount() const { return static_cast<int>(placementOrder_.size()); }

TzvMESH2DNode* TzvMESHFlattener::PlacedNode(int i) const { return placementOrder_[static_cast<std::size_t>(i)]; }

void TzvMESHFlattener::MarkPlaced(TzvMESH2DNode* node) {
  NodeState& state = State(node);
  state.placed = true;
  state.placementIndex = PlacedCount();
  placementOrder_.push_back(node);
}

bool TzvMESHFlattener::IsPlacedNode(const TzvMESH2DNode* node) const { return State(node).placed; }

int TzvMESHFlattener::PlacementIndex(const TzvMESH2DNode* node) const { return State(node).placementIndex; }

void TzvMESHFlattener::NodeCompleted(TzvMESH2DNode* node) {
  completed_.push_back(node);
  State(node).completed = true;
  UpdatePlacementProgress();
}

bool TzvMESHFlattener::IsCompleted(const TzvMESH2DNode* node) const { return State(node).completed; }

int TzvMESHFlattener::CompletedCount() const { return static_cast<int>(completed_.size()); }

void TzvMESHFlattener::AddSeed(TzvMESH2DNode* node) {
  if (!node) return;
  seeds_.push_back(node);
  ++State(node).seeds;
}

TzvMESH2DNode* TzvMESHFlattener::Seed(int i) const { return seeds_[static_cast<std::size_t>(i)]; }

int TzvMESHFlattener::SeedCount() const { return static_cast<int>(seeds_.size()); }

TzvMESH2DNode* TzvMESHFlattener::TakeSeed() {
  if (seeds_.empty()) return nullptr;
  TzvMESH2DNode* node = seeds_.front();
  seeds_.pop_front();
  --State(node).seeds;
  return node;
}

// ---------------------------------------------------------------------------------------------
// Candidate queues

TzvMESHFlattener::NodeState& TzvMESHFlattener::State(const TzvMESH2DNode* node) {
  const auto i = static_cast<std::size_t>(node->Index());
  if (i >= states_.size()) states_.resize(std::max<std::size_t>(i + 1, static_cast<std::size_t>(mesh_->NodeCount())));
  return states_[i];
}

const TzvMESHFlattener::NodeState& TzvMESHFlattener::State(const TzvMESH2DNode* node) const {
  static const NodeState none{};
  const auto i = static_cast<std::size_t>(node->Index());
  return i < states_.size() ? states_[i] : none;
}

void TzvMESHFlattener::AddCandidate(TzvMESH2DNode* node) {
  if (!node) return;
  const NodeState& state = State(node);
  if (state.placed || state.seeds > 0 || state.queue != None) return;
  Insert(node, false);
}

namespace {
// Heap order: the greater entry is the better candidate: more received ideals,
// then earlier in the queue.
struct WorseCandidate {
  template <class E>
  bool operator()(const E& a, const E& b) const {
    return a.count != b.count ? a.count < b.count : a.seq > b.seq;
  }
};
}  // namespace

bool TzvMESHFlattener::Valid(const Entry& e, Queue q) const {
  const NodeState& state = states_[static_cast<std::size_t>(e.node)];
  return state.queue == q && state.version == e.version;
}

void TzvMESHFlattener::Push(TzvMESH2DNode* node, Queue q) {
  NodeState& state = State(node);
  CandidateHeap& h = HeapOf(q);
  ++state.version;
  h.heap.push_back(Entry{node->ReceivedCount(), state.version, state.seq, node->Index()});
  std::push_heap(h.heap.begin(), h.heap.end(), WorseCandidate{});
  // Stale entries are dropped when they reach the top; rebuild when they dominate.
  if (h.heap.size() > 2 * static_cast<std::size_t>(h.live) + 64) Compact(q);
}

void TzvMESHFlattener::Insert(TzvMESH2DNode* node, bool atFront) {
  const Queue q = node->IsInterior() ? InteriorQueue : BorderQueue;
  CandidateHeap& h = HeapOf(q);
  NodeState& state = State(node);
  state.queue = q;
  state.seq = atFront ? --h.frontSeq : ++h.backSeq;
  ++h.live;
  Push(node, q);
}

void TzvMESHFlattener::ReceivedCountChanged(TzvMESH2DNode* node) {
  const auto i = static_cast<std::size_t>(node->Index());
  if (i < states_.size() && states_[i].queue != None) Push(node, static_cast<Queue>(states_[i].queue));
}

TzvMESH2DNode* TzvMESHFlattener::TakeBest(Queue q) {
  CandidateHeap& h = HeapOf(q);
  while (!h.heap.empty()) {
    std::pop_heap(h.heap.begin(), h.heap.end(), WorseCandidate{});
    const Entry e = h.heap.back();
    h.heap.pop_back();
    if (!Valid(e, q)) continue;
    states_[static_cast<std::size_t>(e.node)].queue = None;
    --h.live;
    return mesh_->Node(e.node);
  }
  return nullptr;
}

int TzvMESHFlattener::BestReceivedCount(Queue q) {
  CandidateHeap& h = HeapOf(q);
  // Stale entries on top are dropped here as TakeBest would drop them.
  while (!h.heap.empty() && !Valid(h.heap.front(), q)) {
    std::pop_heap(h.heap.begin(), h.heap.end(), WorseCandidate{});
    h.heap.pop_back();
  }
  return h.heap.empty() ? -1 : h.heap.front().count;
}

void TzvMESHFlattener::Compact(Queue q) {
  CandidateHeap& h = HeapOf(q);
  std::erase_if(h.heap, [&](const Entry& e) { return !Valid(e, q); });
  std::make_heap(h.heap.begin(), h.heap.end(), WorseCandidate{});
}

void TzvMESHFlattener::ClearQueues() {
  interior_ = CandidateHeap{};
  border_ = CandidateHeap{};
  placementOrder_.clear();
  completed_.clear();
  for (NodeState& state : states_) {
    state.queue = None;
    state.placed = false;
    state.completed = false;
    state.placementIndex = -1;
  }
}

int TzvMESHFlattener::InteriorCandidateCount() const { return interior_.live; }
int TzvMESHFlattener::BorderCandidateCount() const { return border_.live; }
TzvMESH2DNode* TzvMESHFlattener::TakeInteriorCandidate() { return TakeBest(InteriorQueue); }
TzvMESH2DNode* TzvMESHFlattener::TakeBorderCandidate() { return TakeBest(BorderQueue); }

std::vector<TzvMESH2DNode*> TzvMESHFlattener::Candidates(Queue q) const {
  std::vector<std::pair<std::int64_t, TzvMESH2DNode*>> found;
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].queue == q) found.emplace_back(states_[i].seq, mesh_->Node(static_cast<int>(i)));
  std::sort(found.begin(), found.end());
  std::vector<TzvMESH2DNode*> nodes;
  nodes.reserve(found.size());
  for (const auto& f : found) nodes.push_back(f.second);
  return nodes;
}

TzvMESH2DNode* TzvMESHFlattener::InteriorCandidate(int i) const {
  const auto nodes = InteriorCandidates();
  return i >= 0 && i < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(i)] : nullptr;
}

TzvMESH2DNode* TzvMESHFlattener::BorderCandidate(int i) const {
  const auto nodes = BorderCandidates();
  return i >= 0 && i < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(i)] : nullptr;
}

void TzvMESHFlattener::SeedFromCentre() {
  auto central = [this](bool interiorOnly) -> TzvMESH2DNode* {
    const TzvMESH2DNode* base = nullptr;
    TmvVector sum = ZeroVector();
    int count = 0;
    for (int i = 0; i < mesh_->NodeCount(); ++i) {
      const TzvMESH2DNode* node = mesh_->Node(i);
      if (interiorOnly && !node->IsInterior()) continue;
      if (!base) base = node;
      sum = Add(sum, VectorBetween(base->Position, node->Position));
      ++count;
    }
    if (!base) return nullptr;
    const TmvPoint centre = Offset(base->Position, MakeVector(sum.x / count, sum.y / count, sum.z / count));
    TzvMESH2DNode* best = nullptr;
    double bestDistance = 0.0;
    for (int i = 0; i < mesh_->NodeCount(); ++i) {
      TzvMESH2DNode* node = mesh_->Node(i);
      if (interiorOnly && !node->IsInterior()) continue;
      const double d = Distance(node->Position, centre);
      if (!best || d < bestDistance) {
        best = node;
        bestDistance = d;
      }
    }
    return best;
  };
  TzvMESH2DNode* node = central(true);
  AddCandidate(node ? node : central(false));
}

std::vector<TzvMESH2DNode*> TzvMESHFlattener::InteriorCandidates() const { return Candidates(InteriorQueue); }
std::vector<TzvMESH2DNode*> TzvMESHFlattener::BorderCandidates() const { return Candidates(BorderQueue); }

// ---------------------------------------------------------------------------------------------
// Unfold flattener

void TzvMESHUnfoldFlattener::ComputeLocalIdealsPhase() { Mesh()->ComputeAllLocalIdeals(*Progresser); }

void TzvMESHUnfoldFlattener::PlaceNode(TzvMESH2DNode* node) { node->Place(*this); }

void TzvMESHUnfoldFlattener::FinishPhase() {
  if (Mesh()->UnfoldType() == 1) ScaleToPerimeter();
}
