// The block pool: blocks are distinct, aligned and keep what is written in them through random
// allocations and frees; chunks are reused and go back once empty; and the big-block allocator
// gives huge-page-aligned memory from 2 MiB on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "foundation/ZelMemory.h"

namespace {

TEST(BlockPool, RandomAllocationsKeepTheirContentsAndChunksGoBack) {
  for (std::size_t size : {16, 112, 768, 5000}) {
    SCOPED_TRACE(size);
    TzvBlockPool pool(size);
    EXPECT_GE(pool.BlockSize(), size);
    std::mt19937 rng(static_cast<unsigned>(size));
    struct Block {
      unsigned char* At;
      unsigned char Fill;
    };
    std::vector<Block> live;
    std::set<unsigned char*> handedOut;
    auto check = [&](unsigned char* p, unsigned char fill) {
      for (std::size_t i = 0; i < size; ++i)
        if (p[i] != fill) return false;
      return true;
    };
    const int blocksPerChunk = static_cast<int>((kBigBlockAlignment - 64) / pool.BlockSize());
    // Grow past several chunks, shrink, grow again: freed blocks are handed out again. The
    // smallest size does this on fewer blocks than a chunk holds.
    const int unit = std::min(blocksPerChunk, 20000);
    for (int round = 0; round < 3; ++round) {
      const int target = (round == 1 ? 1 : 3) * unit + 17;
      while (static_cast<int>(live.size()) != target) {
        if (static_cast<int>(live.size()) < target && (live.empty() || rng() % 4 != 0)) {
          auto* p = static_cast<unsigned char*>(pool.Allocate());
          ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
          ASSERT_TRUE(handedOut.insert(p).second) << "block handed out twice";
          const auto fill = static_cast<unsigned char>(rng());
          std::memset(p, fill, size);
          live.push_back({p, fill});
        } else {
          const std::size_t k = rng() % live.size();
          ASSERT_TRUE(check(live[k].At, live[k].Fill)) << "a block was overwritten";
          pool.Free(live[k].At);
          handedOut.erase(live[k].At);
          live[k] = live.back();
          live.pop_back();
        }
      }
      // Shrinking leaves blocks scattered over the chunks; growing again fills their holes.
      if (round != 1) {
        EXPECT_LE(pool.ChunkCount(), static_cast<std::size_t>(target / blocksPerChunk + 2));
      }
      if (HasFatalFailure()) return;
    }
    for (const Block& b : live) {
      ASSERT_TRUE(check(b.At, b.Fill));
      pool.Free(b.At);
    }
    EXPECT_EQ(pool.ChunkCount(), 1u);  // the spare
  }
}

TEST(BlockPool, ThreadsShareOnePool) {
  TzvBlockPool pool(64);
  auto work = [&pool](unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<void*> mine;
    for (int i = 0; i < 20000; ++i) {
      if (mine.empty() || rng() % 3 != 0) {
        mine.push_back(pool.Allocate());
        std::memset(mine.back(), static_cast<int>(seed), 64);
      } else {
        pool.Free(mine.back());
        mine.pop_back();
      }
    }
    bool intact = true;
    for (void* p : mine) {
      for (int i = 0; i < 64; ++i) intact = intact && static_cast<unsigned char*>(p)[i] == seed;
      pool.Free(p);
    }
    return intact;
  };
  bool a = false, b = false;
  std::thread t([&] { a = work(1); });
  b = work(2);
  t.join();
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  EXPECT_EQ(pool.ChunkCount(), 1u);
}

TEST(BigBlocks, LargeBlocksAreHugePageAligned) {
  for (std::size_t bytes : {std::size_t{100}, kBigBlockAlignment, 3 * kBigBlockAlignment + 5}) {
    void* p = AllocateBig(bytes);
    std::memset(p, 1, bytes);
    if (bytes >= kBigBlockAlignment) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kBigBlockAlignment, 0u);
    }
    FreeBig(p, bytes);
  }
  TzvBigVector<int> v(1 << 20, 7);
  EXPECT_EQ(v[12345], 7);
}

}  // namespace
