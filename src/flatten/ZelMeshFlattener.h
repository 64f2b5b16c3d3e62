#pragma once
// The flattener grows a 2D pattern from a flat mesh node by node: seeds first, then
// the waiting node with the most placed neighbours that sent it an ideal (interior
// nodes before border nodes unless no interior node has such a neighbour, ties to
// the node that waited longest). A placed node
// that learns something new can take back every node placed after it (the
// "Mesh Passes" policy); the taken-back nodes are placed again.
//
// Queues and placed lists are indexed: membership and placement positions are kept
// per node, and each candidate queue is a TzvMESHCandidateQueue (buckets by
// received count, each ordered by queue position), so a run costs
// O(placements * log n) for the bookkeeping at worst. The choices are exactly
// those of scanning plain ordered lists: the queue position is a sequence number
// (appends count up, insertions at the front count down), so "earlier in the
// queue" is "smaller sequence number".
//
// Three classes share the algorithm: TzvMESHFlattener (geometry hooks do nothing),
// TzvMESHUnfoldFlattener (unfolds) and TzvMESHOrderFlattener (only the order).

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshCandidateQueue.h"
#include "flatten/ZelMeshRelaxation.h"
#include "foundation/ZelObject.h"

class TzvMESHProgresser;
class TzvMESHPattern;
class TzvMESHCentralPattern;
class TzvStream;
class TzvCADStream;

class TzvMESHFlattener : public TzvEventObject {
 public:
  // progresser may be null (the flattener then uses a silent one of its own);
  // report and pattern may be null (no report; seeding from the central node).
  TzvMESHFlattener(TzvMESHFlatMesh* mesh, TzvStream* report, TzvMESHProgresser* progresser,
                   TzvMESHPattern* pattern);
  ~TzvMESHFlattener() override;
  TzvMESHFlattener(const TzvMESHFlattener&) = delete;
  TzvMESHFlattener& operator=(const TzvMESHFlattener&) = delete;

  double DampingFactor() const;
  // Remembers the earliest placed node asking for rework since the last placement;
  // none clears it.
  virtual void MarkRework(TzvMESH2DNode* node);
  virtual void UpdatePlacementProgress();
  virtual void Prepare();
  // Unplaces every node and empties the queues, placed lists and completed list
  // (seeds stay); phase-2 position 0.
  virtual void ResetAll();
  // Unfolds the mesh: true when finished, false when cancelled or the mesh is empty.
  bool Run();
  virtual void ComputeLocalIdealsPhase() {}
  void PlaceAll();
  virtual void FinishPhase() {}
  virtual bool HasCandidates() const;
  virtual void PlaceNext();
  virtual void PlaceNode(TzvMESH2DNode*) {}
  void PlaceAndPropagate(TzvMESH2DNode* node);
  virtual void Rollback(TzvMESH2DNode* node);
  void ScaleToPerimeter();
  void Reflatten();
  void InvalidateAll();
  void ResetAccumulators() {}
  virtual void AddCandidate(TzvMESH2DNode* node);
  virtual int PlacedCount() const;
  virtual TzvMESH2DNode* PlacedNode(int i) const;
  virtual void MarkPlaced(TzvMESH2DNode* node);
  virtual bool IsPlacedNode(const TzvMESH2DNode* node) const;
  virtual int PlacementIndex(const TzvMESH2DNode* node) const;  // -1 when not placed
  virtual void NodeCompleted(TzvMESH2DNode* node);
  virtual bool IsCompleted(const TzvMESH2DNode* node) const;
  virtual int CompletedCount() const;
  virtual void AddSeed(TzvMESH2DNode* node);
  virtual TzvMESH2DNode* Seed(int i) const;
  virtual int SeedCount() const;
  virtual TzvMESH2DNode* TakeSeed();
  virtual int InteriorCandidateCount() const;
  virtual TzvMESH2DNode* TakeInteriorCandidate();
  // The i-th waiting candidate in queue order (none outside the range). O(k log k)
  TzvMESH2DNode* InteriorCandidate(int i) const;
  TzvMESH2DNode* BorderCandidate(int i) const;
  virtual int BorderCandidateCount() const;
  virtual TzvMESH2DNode* TakeBorderCandidate();
  // The waiting candidates of one kind in queue order. O(k log k).
  std::vector<TzvMESH2DNode*> InteriorCandidates() const;
  std::vector<TzvMESH2DNode*> BorderCandidates() const;
  // Called by a node whose received-ideal count changed (its rank as a candidate).
  virtual void ReceivedCountChanged(TzvMESH2DNode* node);

  // The mesh's options, read once per run (nothing may change them during a run).
  int Passes() const { return passes_; }
  int NodeIterations() const { return iterations_; }

  void DrawPattern(TzvCADStream& stream);
  void DrawPlacedPattern(TzvCADStream& stream);

  TzvMESHFlatMesh* Mesh() const { return mesh_; }

  TzvMESHProgresser* Progresser;
  TzvMESHPattern* Pattern;
  TzvStream* Report;
  TzvMESH2DNode* ReworkNode = nullptr;
  std::int32_t ReworkIndex = -1;
  double TotalShift = 0.0;
  double TotalMoment = 0.0;

  // Program-wide step view of the placement order (the hidden pattern-step buttons).
  static int PatternStepCount;
  static int SingleNodeIndex;

 private:
  enum Queue : std::uint8_t { None = 0, InteriorQueue = 1, BorderQueue = 2 };
  struct NodeState {
    std::uint8_t queue = None;
    bool placed = false;
    bool completed = false;
    std::int32_t seeds = 0;  // times the node is listed in the seeds
    std::int32_t placementIndex = -1;
  };
  struct Candidates {
    TzvMESHCandidateQueue queue;
    std::int64_t frontSeq = 0;
    std::int64_t backSeq = 0;
  };

  NodeState& State(const TzvMESH2DNode* node);
  const NodeState& State(const TzvMESH2DNode* node) const;
  Candidates& QueueOf(Queue q) { return q == InteriorQueue ? interior_ : border_; }
  const Candidates& QueueOf(Queue q) const { return q == InteriorQueue ? interior_ : border_; }
  void Insert(TzvMESH2DNode* node, bool atFront);
  TzvMESH2DNode* TakeBest(Queue q);
  // True when the best interior candidate has no ideal but a border candidate has.
  bool BorderBeforeInterior();
  std::vector<TzvMESH2DNode*> CandidatesOf(Queue q) const;
  // Seeds like a central pattern without seed handler: the interior node nearest
  // the centroid of the interior nodes, else the node nearest the centroid of all.
  void SeedFromCentre();
  void ClearQueues();

  TzvMESHFlatMesh* mesh_;
  std::unique_ptr<TzvMESHProgresser> ownProgresser_;
  std::vector<NodeState> states_;
  std::deque<TzvMESH2DNode*> seeds_;
  Candidates interior_;
  Candidates border_;
  std::vector<TzvMESH2DNode*> placementOrder_;
  std::vector<TzvMESH2DNode*> completed_;
  int passes_ = 1;
  int iterations_ = 10;
};

// Computes geometry: local ideals, placement by the nodes' ideals, scaling.
// With "Mesh Relaxation" the finished pattern is relaxed (ZelMeshRelaxation.h).
class TzvMESHUnfoldFlattener : public TzvMESHFlattener {
 public:
  using TzvMESHFlattener::TzvMESHFlattener;
  void ComputeLocalIdealsPhase() override;
  void PlaceNode(TzvMESH2DNode* node) override;
  void FinishPhase() override;

  TzvMESHRelaxResult RelaxResult;  // of the last run (Relaxed false when it did not relax)
};

// Computes no geometry: only the order in which the nodes would be placed.
class TzvMESHOrderFlattener : public TzvMESHFlattener {
 public:
  using TzvMESHFlattener::TzvMESHFlattener;
};
