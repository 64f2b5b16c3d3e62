// Candidate queue: buckets by received count, each a position-indexed min-heap
// on the sequence number.

#include "flatten/ZelMeshCandidateQueue.h"

#include <algorithm>

void TzvMESHCandidateQueue::Reserve(int nodes) {
  if (nodes > static_cast<int>(slots_.size())) slots_.resize(static_cast<std::size_t>(nodes));
}

void TzvMESHCandidateQueue::Clear() {
  for (Bucket& bucket : buckets_) {
    for (const Entry& e : bucket) slots_[static_cast<std::size_t>(e.node)].pos = kOut;
    bucket.clear();
  }
  for (const std::int32_t node : pending_) slots_[static_cast<std::size_t>(node)].pos = kOut;
  pending_.clear();
  top_ = -1;
  size_ = 0;
}

void TzvMESHCandidateQueue::Place(Bucket& bucket, std::size_t i, const Entry& e) {
  bucket[i] = e;
  slots_[static_cast<std::size_t>(e.node)].pos = static_cast<std::int32_t>(i);
}

// The hole at i moves up past every parent with a larger sequence number; e fills it.
void TzvMESHCandidateQueue::SiftUp(Bucket& bucket, std::size_t i, Entry e) {
  while (i > 0) {
    const std::size_t parent = (i - 1) / 2;
    if (bucket[parent].seq <= e.seq) break;
    Place(bucket, i, bucket[parent]);
    i = parent;
  }
  Place(bucket, i, e);
}

// The hole at i moves down past every smaller child; e fills it.
void TzvMESHCandidateQueue::SiftDown(Bucket& bucket, std::size_t i, Entry e) {
  const std::size_t n = bucket.size();
  for (;;) {
    std::size_t child = 2 * i + 1;
    if (child >= n) break;
    if (child + 1 < n && bucket[child + 1].seq < bucket[child].seq) ++child;
    if (e.seq <= bucket[child].seq) break;
    Place(bucket, i, bucket[child]);
    i = child;
  }
  Place(bucket, i, e);
}

void TzvMESHCandidateQueue::Add(int node, int count) {
  Slot& slot = slots_[static_cast<std::size_t>(node)];
  slot.count = count;
  if (count >= static_cast<int>(buckets_.size())) buckets_.resize(static_cast<std::size_t>(count) + 1);
  Bucket& bucket = buckets_[static_cast<std::size_t>(count)];
  bucket.push_back(Entry{slot.seq, node});
  SiftUp(bucket, bucket.size() - 1, bucket.back());
  top_ = std::max(top_, count);
}

void TzvMESHCandidateQueue::Detach(int node) {
  Slot& slot = slots_[static_cast<std::size_t>(node)];
  Bucket& bucket = buckets_[static_cast<std::size_t>(slot.count)];
  const auto i = static_cast<std::size_t>(slot.pos);
  slot.pos = kOut;
  const Entry last = bucket.back();
  bucket.pop_back();
  if (i == bucket.size()) return;  // it was the last entry
  // The last entry fills the hole, going up or down as its sequence number says.
  if (i > 0 && last.seq < bucket[(i - 1) / 2].seq)
    SiftUp(bucket, i, last);
  else
    SiftDown(bucket, i, last);
}

void TzvMESHCandidateQueue::Settle() {
  for (const std::int32_t node : pending_) {
    const Slot& slot = slots_[static_cast<std::size_t>(node)];
    if (slot.pos == kPending) Add(node, slot.count);
  }
  pending_.clear();
  while (top_ >= 0 && buckets_[static_cast<std::size_t>(top_)].empty()) --top_;
}

void TzvMESHCandidateQueue::Insert(int node, int count, std::int64_t seq) {
  Reserve(node + 1);
  Slot& slot = slots_[static_cast<std::size_t>(node)];
  slot.pos = kPending;
  slot.count = count;
  slot.seq = seq;
  pending_.push_back(node);
  ++size_;
}

void TzvMESHCandidateQueue::SetCount(int node, int count) {
  Slot& slot = slots_[static_cast<std::size_t>(node)];
  if (slot.count == count) return;
  if (slot.pos == kPending) {
    slot.count = count;
    return;
  }
  Detach(node);
  Add(node, count);
}

void TzvMESHCandidateQueue::Remove(int node) {
  Slot& slot = slots_[static_cast<std::size_t>(node)];
  if (slot.pos == kPending)
    slot.pos = kOut;  // its entry in pending_ is skipped
  else
    Detach(node);
  --size_;
}

int TzvMESHCandidateQueue::Best() {
  Settle();
  return top_ < 0 ? -1 : buckets_[static_cast<std::size_t>(top_)].front().node;
}

int TzvMESHCandidateQueue::BestCount() {
  Settle();
  return top_;
}

int TzvMESHCandidateQueue::TakeBest() {
  const int node = Best();
  if (node >= 0) Remove(node);
  return node;
}
