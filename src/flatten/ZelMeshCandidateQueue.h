#pragma once
// A queue of waiting flattener candidates (nodes by index) that hands out the
// best one: the most received ideals first, then the smallest sequence number
// (the caller's queue position: earlier in the queue is smaller).
//
// Received counts are small integers (at most a node's degree), so the queue
// keeps one bucket per count and tracks the highest non-empty one; a bucket is
// a binary min-heap on the sequence number whose entries know their positions.
// A count change moves one entry between two buckets, with no stale entries
// left behind.
//
// Ranking a new node is put off until the next query (Best, BestCount,
// TakeBest): until then it only sits in a list, and its count changes cost
// O(1). The flattener inserts a whole rolled-back run of nodes and changes their
// counts many times before it asks again; only the final counts matter, and the
// order in which nodes enter the heaps changes nothing a query sees (no two
// nodes share a sequence number).
//
// Costs, for a bucket of b entries: Insert O(1); SetCount O(1) for a node not
// ranked yet, else O(log b); Remove and TakeBest O(log b); a query ranks the
// pending nodes, O(log b) each. Nothing allocates once the buckets have grown
// to their working sizes.

#include <cstdint>
#include <vector>

class TzvMESHCandidateQueue {
 public:
  // Makes room for nodes 0 .. nodes - 1 (keeps the waiting ones). O(nodes)
  void Reserve(int nodes);
  // Empties the queue. O(size)
  void Clear();

  bool Contains(int node) const {
    return node >= 0 && node < static_cast<int>(slots_.size()) && slots_[static_cast<std::size_t>(node)].pos != kOut;
  }
  int Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  // Adds a node that is not waiting yet (count >= 0).
  void Insert(int node, int count, std::int64_t seq);
  // Moves a waiting node to the bucket of its new received count.
  void SetCount(int node, int count);
  // Takes a waiting node out.
  void Remove(int node);
  // The best waiting node, -1 when empty.
  int Best();
  // Received count of the best waiting node, -1 when empty.
  int BestCount();
  // Takes the best waiting node out and returns it, -1 when empty.
  int TakeBest();

  // The count and sequence number a waiting node was given.
  int Count(int node) const { return slots_[static_cast<std::size_t>(node)].count; }
  std::int64_t Seq(int node) const { return slots_[static_cast<std::size_t>(node)].seq; }

 private:
  struct Entry {
    std::int64_t seq;
    std::int32_t node;
  };
  static constexpr std::int32_t kOut = -1;      // not waiting
  static constexpr std::int32_t kPending = -2;  // waiting, not ranked yet
  struct Slot {
    std::int32_t pos = kOut;  // position in its bucket's heap when ranked
    std::int32_t count = 0;
    std::int64_t seq = 0;
  };
  using Bucket = std::vector<Entry>;

  void Place(Bucket& bucket, std::size_t i, const Entry& e);
  void SiftUp(Bucket& bucket, std::size_t i, Entry e);
  void SiftDown(Bucket& bucket, std::size_t i, Entry e);
  void Add(int node, int count);
  void Detach(int node);
  // Ranks the pending nodes, then lowers top_ to the highest non-empty bucket.
  void Settle();

  std::vector<Slot> slots_;
  std::vector<Bucket> buckets_;
  std::vector<std::int32_t> pending_;  // may list a node that left again
  int top_ = -1;  // no non-empty bucket above this one
  int size_ = 0;
};
