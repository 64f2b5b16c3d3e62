#pragma once
// Memory for the engine's large structures (a million-face model, its flat mesh).
//
// Blocks of 2 MiB and more are aligned to 2 MiB and offered to the kernel for transparent huge
// pages: touching fresh memory otherwise costs a page fault per 4 KiB, which on a virtual machine
// was a third of the time of building a large model. Smaller blocks come from the ordinary heap.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

inline constexpr std::size_t kBigBlockAlignment = std::size_t{2} << 20;

void* AllocateBig(std::size_t bytes);
void FreeBig(void* p, std::size_t bytes);

// Allocator for arrays that grow with a model (element lists, search stacks, hash tables).
template <class T>
struct TzvBigAllocator {
  using value_type = T;
  TzvBigAllocator() = default;
  template <class U>
  TzvBigAllocator(const TzvBigAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateBig(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreeBig(p, n * sizeof(T)); }
  friend bool operator==(const TzvBigAllocator&, const TzvBigAllocator&) { return true; }
};

template <class T>
using TzvBigVector = std::vector<T, TzvBigAllocator<T>>;

// Fixed-size blocks for objects made by the million (the flat mesh's nodes and edges), carved
// from 2 MiB huge-page chunks. A chunk goes back to the system when its last block is freed,
// except one empty chunk kept for the next allocation (so that making and freeing a small mesh
// over and over does not clear a fresh chunk each time). Thread-safe.
class TzvBlockPool {
 public:
  explicit TzvBlockPool(std::size_t blockSize);
  TzvBlockPool(const TzvBlockPool&) = delete;
  TzvBlockPool& operator=(const TzvBlockPool&) = delete;
  ~TzvBlockPool();

  std::size_t BlockSize() const { return fBlockSize; }
  void* Allocate();
  void Free(void* p);  // p from Allocate of this pool
  std::size_t ChunkCount() const;

 private:
  struct Chunk;
  Chunk* NewChunk();
  void Unlink(Chunk* c);
  void LinkFront(Chunk* c);

  std::size_t fBlockSize;
  std::size_t fFirstOffset;  // of the first block after the chunk's header
  std::uint32_t fCapacity;   // blocks per chunk
  mutable std::mutex fLock;
  Chunk* fWithRoom = nullptr;  // chunks with a free block, most recently freed into first
  Chunk* fSpare = nullptr;     // an empty chunk kept back
  std::size_t fChunks = 0;
};
