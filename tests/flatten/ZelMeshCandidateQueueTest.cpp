// The candidate queue hands out the same node as scanning a plain list for the
// most received ideals, then the smallest sequence number, under any mix of
// insertions at both ends, count changes and removals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "flatten/ZelMeshCandidateQueue.h"

namespace {

struct Waiting {
  int node;
  int count;
  std::int64_t seq;
};

// The plain list: best is the largest count, ties to the smallest sequence number.
struct PlainQueue {
  std::vector<Waiting> items;

  std::vector<Waiting>::iterator Find(int node) {
    return std::find_if(items.begin(), items.end(), [&](const Waiting& w) { return w.node == node; });
  }
  const Waiting* Best() const {
    const Waiting* best = nullptr;
    for (const Waiting& w : items)
      if (!best || w.count > best->count || (w.count == best->count && w.seq < best->seq)) best = &w;
    return best;
  }
};

}  // namespace

TEST(ZelMeshCandidateQueue, OrdersByCountThenSequence) {
  TzvMESHCandidateQueue q;
  EXPECT_EQ(q.Best(), -1);
  EXPECT_EQ(q.BestCount(), -1);
  EXPECT_EQ(q.TakeBest(), -1);
  q.Insert(4, 1, 10);
  q.Insert(7, 2, 12);
  q.Insert(2, 2, 11);
  q.Insert(9, 0, -3);
  EXPECT_EQ(q.Size(), 4);
  EXPECT_TRUE(q.Contains(9));
  EXPECT_FALSE(q.Contains(3));
  EXPECT_FALSE(q.Contains(1000));
  EXPECT_EQ(q.BestCount(), 2);
  EXPECT_EQ(q.Best(), 2);
  q.SetCount(4, 2);  // keeps its place in the queue: sequence 10 is now first
  EXPECT_EQ(q.Best(), 4);
  q.SetCount(4, 0);
  EXPECT_EQ(q.Count(4), 0);
  EXPECT_EQ(q.Seq(4), 10);
  std::vector<int> order;
  for (int n = q.TakeBest(); n >= 0; n = q.TakeBest()) order.push_back(n);
  EXPECT_EQ(order, (std::vector<int>{2, 7, 9, 4}));
  EXPECT_TRUE(q.Empty());
  EXPECT_FALSE(q.Contains(2));
}

TEST(ZelMeshCandidateQueue, ClearEmptiesAndAllowsReuse) {
  TzvMESHCandidateQueue q;
  q.Reserve(8);
  for (int i = 0; i < 8; ++i) q.Insert(i, i % 3, i);
  q.Clear();
  EXPECT_TRUE(q.Empty());
  EXPECT_EQ(q.BestCount(), -1);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(q.Contains(i)) << i;
  q.Insert(5, 1, 3);
  EXPECT_EQ(q.TakeBest(), 5);
}

// Random operations in the proportions a flattener run shows (many count changes,
// insertions at the front after rollbacks), checked against the plain list. The
// best node is asked for only now and then, so that count changes and removals
// also meet nodes whose ranking is still put off.
TEST(ZelMeshCandidateQueue, AgreesWithPlainListOnRandomOperations) {
  constexpr int kNodes = 60;
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    TzvMESHCandidateQueue q;
    PlainQueue plain;
    std::int64_t front = 0;
    std::int64_t back = 0;
    for (int step = 0; step < 20000; ++step) {
      const int node = pick(kNodes);
      const bool waiting = plain.Find(node) != plain.items.end();
      ASSERT_EQ(q.Contains(node), waiting);
      const int op = pick(10);
      if (!waiting && op < 4) {
        const int count = pick(7);
        const std::int64_t seq = op < 2 ? --front : ++back;
        q.Insert(node, count, seq);
        plain.items.push_back({node, count, seq});
      } else if (waiting && op < 8) {
        const int count = std::max(0, plain.Find(node)->count + (op % 2 == 0 ? 1 : -1) * (1 + pick(2)));
        q.SetCount(node, count);
        plain.Find(node)->count = count;
      } else if (waiting && op == 8) {
        ASSERT_EQ(q.Seq(node), plain.Find(node)->seq);
        q.Remove(node);
        plain.items.erase(plain.Find(node));
      } else if (op == 9) {
        const Waiting* best = plain.Best();
        ASSERT_EQ(q.TakeBest(), best ? best->node : -1);
        if (best) plain.items.erase(plain.Find(best->node));
      }
      ASSERT_EQ(q.Size(), static_cast<int>(plain.items.size()));
      if (pick(4) == 0) {
        const Waiting* best = plain.Best();
        ASSERT_EQ(q.BestCount(), best ? best->count : -1);
        ASSERT_EQ(q.Best(), best ? best->node : -1);
      }
    }
    // Draining gives the full order.
    while (const Waiting* best = plain.Best()) {
      ASSERT_EQ(q.TakeBest(), best->node);
      plain.items.erase(plain.Find(best->node));
    }
    EXPECT_TRUE(q.Empty());
  }
}
