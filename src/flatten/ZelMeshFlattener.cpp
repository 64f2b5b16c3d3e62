// The flattener: the run, placement with rework, and its indexed queues.

#include "flatten/ZelMeshFlattener.h"

#include <algorithm>

#include "flatten/MeshProgresser.h"
#include "flatten/ZelMeshPatterns.h"
#include "flatten/ZelMeshRelaxation.h"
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
  interior_.queue.Reserve(mesh_->NodeCount());
  border_.queue.Reserve(mesh_->NodeCount());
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
  return !seeds_.empty() || !interior_.queue.Empty() || !border_.queue.Empty();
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
  return interior_.queue.BestCount() == 0 && border_.queue.BestCount() > 0;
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

void TzvMESHFlattener::Insert(TzvMESH2DNode* node, bool atFront) {
  const Queue q = node->IsInterior() ? InteriorQueue : BorderQueue;
  Candidates& c = QueueOf(q);
  State(node).queue = q;
  c.queue.Insert(node->Index(), node->ReceivedCount(), atFront ? --c.frontSeq : ++c.backSeq);
}

void TzvMESHFlattener::ReceivedCountChanged(TzvMESH2DNode* node) {
  const auto i = static_cast<std::size_t>(node->Index());
  if (i < states_.size() && states_[i].queue != None)
    QueueOf(static_cast<Queue>(states_[i].queue)).queue.SetCount(node->Index(), node->ReceivedCount());
}

TzvMESH2DNode* TzvMESHFlattener::TakeBest(Queue q) {
  const int i = QueueOf(q).queue.TakeBest();
  if (i < 0) return nullptr;
  states_[static_cast<std::size_t>(i)].queue = None;
  return mesh_->Node(i);
}

void TzvMESHFlattener::ClearQueues() {
  for (Candidates* c : {&interior_, &border_}) {
    c->queue.Clear();
    c->frontSeq = 0;
    c->backSeq = 0;
  }
  placementOrder_.clear();
  completed_.clear();
  for (NodeState& state : states_) {
    state.queue = None;
    state.placed = false;
    state.completed = false;
    state.placementIndex = -1;
  }
}

int TzvMESHFlattener::InteriorCandidateCount() const { return interior_.queue.Size(); }
int TzvMESHFlattener::BorderCandidateCount() const { return border_.queue.Size(); }
TzvMESH2DNode* TzvMESHFlattener::TakeInteriorCandidate() { return TakeBest(InteriorQueue); }
TzvMESH2DNode* TzvMESHFlattener::TakeBorderCandidate() { return TakeBest(BorderQueue); }

std::vector<TzvMESH2DNode*> TzvMESHFlattener::CandidatesOf(Queue q) const {
  const TzvMESHCandidateQueue& queue = QueueOf(q).queue;
  std::vector<std::pair<std::int64_t, TzvMESH2DNode*>> found;
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].queue == q) found.emplace_back(queue.Seq(static_cast<int>(i)), mesh_->Node(static_cast<int>(i)));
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

std::vector<TzvMESH2DNode*> TzvMESHFlattener::InteriorCandidates() const { return CandidatesOf(InteriorQueue); }
std::vector<TzvMESH2DNode*> TzvMESHFlattener::BorderCandidates() const { return CandidatesOf(BorderQueue); }

// ---------------------------------------------------------------------------------------------
// Unfold flattener

void TzvMESHUnfoldFlattener::ComputeLocalIdealsPhase() { Mesh()->ComputeAllLocalIdeals(*Progresser); }

void TzvMESHUnfoldFlattener::PlaceNode(TzvMESH2DNode* node) { node->Place(*this); }

void TzvMESHUnfoldFlattener::FinishPhase() {
  if (Mesh()->UnfoldType() == 1) ScaleToPerimeter();
  // "2D-to-3D" with relaxation: the growth's pattern is scaled to the 3D perimeter as
  // always and is then the relaxation's start; the relaxed pattern is not scaled again.
  // The relaxation keeps every side at its 3D length on its own, the border included,
  // so a second uniform scale could only trade the inside's accuracy for the border's.
  if (Mesh()->Relaxation()) {
    RelaxResult = RelaxFlatMesh(*Mesh(), {}, Progresser);
    if (Report && RelaxResult.Relaxed) {
      Report->WriteInteger("Relaxation Iterations:", RelaxResult.Iterations, true);
      if (RelaxResult.FromEmbedding) Report->WriteInteger("Overlapping Faces Before Relaxation:", RelaxResult.FlippedBefore, true);
    }
  }
}
