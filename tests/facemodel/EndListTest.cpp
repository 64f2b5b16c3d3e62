// The node's end list against a plain vector under random inserts and erases, across the point
// where it leaves its inline slots for the heap.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "facemodel/ZelFaceModelEndList.h"

namespace {

// Distinct, non-null pointers with 8-byte alignment, never dereferenced: Fake(0) is 8, Fake(1) is
// 16.
TzvFACRidgeEnd* Fake(int i) { return reinterpret_cast<TzvFACRidgeEnd*>(static_cast<uintptr_t>(8 * (i + 1))); }

// Checks the size, each indexed element and the View range against the vector.
void ExpectSame(const TzvFACEndList& list, const std::vector<TzvFACRidgeEnd*>& ref) {
  ASSERT_EQ(list.size(), ref.size());
  for (size_t i = 0; i < ref.size(); ++i) EXPECT_EQ(list[i], ref[i]) << "at " << i;
  EXPECT_EQ(std::vector<TzvFACRidgeEnd*>(list.View().begin(), list.View().end()), ref);
}

TEST(EndList, MatchesVectorUnderRandomEdits) {
  std::mt19937 rng(7);
  // 50 rounds of 60 steps, about two inserts to each erase, with a fixed seed. Lists grow past the
  // inline slots and shrink back below them at random positions.
  for (int round = 0; round < 50; ++round) {
    TzvFACEndList list;
    std::vector<TzvFACRidgeEnd*> ref;
    for (int step = 0; step < 60; ++step) {
      // An empty list always grows, since there is nothing to erase.
      const bool grow = ref.empty() || rng() % 3 != 0;
      if (grow) {
        const size_t at = rng() % (ref.size() + 1);
        list.insert(list.begin() + at, Fake(step));
        ref.insert(ref.begin() + static_cast<long>(at), Fake(step));
      } else {
        const size_t at = rng() % ref.size();
        list.erase(list.begin() + at);
        ref.erase(ref.begin() + static_cast<long>(at));
      }
      ExpectSame(list, ref);
    }
  }
}

TEST(EndList, PushBackPastInlineSlotsKeepsOrder) {
  TzvFACEndList list;
  std::vector<TzvFACRidgeEnd*> ref;
  for (int i = 0; i < 20; ++i) {
    list.push_back(Fake(i));
    ref.push_back(Fake(i));
  }
  ExpectSame(list, ref);
  EXPECT_TRUE(TzvFACEndList().empty());
}

}  // namespace
