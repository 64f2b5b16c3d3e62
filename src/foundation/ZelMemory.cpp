/*
 * Big blocks come from aligned_alloc aligned to kBigBlockAlignment, with a huge-page hint to the
 * kernel, and smaller ones come from operator new. The caller must pass FreeBig the size it
 * allocated, so that the matching release is chosen. TzvBlockPool carves fixed-size blocks from
 * chunks of exactly kBigBlockAlignment bytes, each opening with a Chunk header, and a block finds
 * its header by masking its own address. Chunks with a free block sit in a doubly linked list: a
 * chunk leaves it when full and rejoins on its next Free. Every pool member that touches shared
 * state holds fLock.
 */
#include "foundation/ZelMemory.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

void* AllocateBig(std::size_t bytes) {
  // FreeBig makes the same size test, so a block must be freed with the size it was allocated
  // with, or it reaches the wrong release function.
  if (bytes < kBigBlockAlignment) return ::operator new(bytes);
  // aligned_alloc wants a multiple of the alignment.
  const std::size_t rounded = (bytes + kBigBlockAlignment - 1) / kBigBlockAlignment * kBigBlockAlignment;
  void* p = std::aligned_alloc(kBigBlockAlignment, rounded);
  if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // The madvise result is not checked: the hint may be refused without any effect on correctness.
  madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

void FreeBig(void* p, std::size_t bytes) {
  if (bytes < kBigBlockAlignment) {
    ::operator delete(p);
  } else {
    std::free(p);
  }
}

// ---------------------------------------------------------------------------------------------
// TzvBlockPool

// Sits at the start of its chunk, so a block finds its chunk by rounding its address down.
struct TzvBlockPool::Chunk {
  Chunk* Prev = nullptr;
  Chunk* Next = nullptr;
  void* FreeList = nullptr;  // freed blocks, each holding the next one's address
  std::uint32_t Live = 0;
  std::uint32_t Bumped = 0;  // blocks handed out from the untouched tail so far
  bool Linked = false;       // in fWithRoom
};

namespace {
constexpr std::size_t kBlockAlignment = 16;
std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }
}  // namespace

// A free block stores the next free block's address in its first bytes, so a block holds at least
// one pointer. Example: blockSize 40 rounds to 48, and the capacity is (2 MiB minus the rounded
// header) divided by 48.
TzvBlockPool::TzvBlockPool(std::size_t blockSize)
    : fBlockSize(RoundUp(blockSize < sizeof(void*) ? sizeof(void*) : blockSize, kBlockAlignment)),
      fFirstOffset(RoundUp(sizeof(Chunk), kBlockAlignment)),
      fCapacity(static_cast<std::uint32_t>((kBigBlockAlignment - fFirstOffset) / fBlockSize)) {
  // A block too big to fit once after the header leaves no capacity, and the pool refuses to
  // exist.
  if (fCapacity == 0) throw std::bad_alloc();
}

TzvBlockPool::~TzvBlockPool() {
  if (fSpare) FreeBig(fSpare, kBigBlockAlignment);
  while (Chunk* c = fWithRoom) {
    Unlink(c);
    FreeBig(c, kBigBlockAlignment);
  }
}

std::size_t TzvBlockPool::ChunkCount() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fChunks;
}

TzvBlockPool::Chunk* TzvBlockPool::NewChunk() {
  // Chunks must come from the aligned path of AllocateBig: Free finds a chunk by masking a block
  // address to the 2 MiB boundary.
  void* memory = AllocateBig(kBigBlockAlignment);
  ++fChunks;
  return new (memory) Chunk();
}

void TzvBlockPool::LinkFront(Chunk* c) {
  c->Prev = nullptr;
  c->Next = fWithRoom;
  if (fWithRoom) fWithRoom->Prev = c;
  fWithRoom = c;
  c->Linked = true;
}

void TzvBlockPool::Unlink(Chunk* c) {
  if (c->Prev) c->Prev->Next = c->Next;
  if (c->Next) c->Next->Prev = c->Prev;
  if (fWithRoom == c) fWithRoom = c->Next;
  c->Prev = c->Next = nullptr;
  c->Linked = false;
}

void* TzvBlockPool::Allocate() {
  std::lock_guard<std::mutex> hold(fLock);
  Chunk* c = fWithRoom;
  if (!c) {
    c = fSpare ? fSpare : NewChunk();
    fSpare = nullptr;
    LinkFront(c);
  }
  void* p;
  if (c->FreeList) {
    p = c->FreeList;
    c->FreeList = *static_cast<void**>(p);
  } else {
    // Before it reuses freed blocks, a chunk hands out its untouched tail in address order.
    p = reinterpret_cast<std::byte*>(c) + fFirstOffset + std::size_t{c->Bumped++} * fBlockSize;
  }
  ++c->Live;
  // A full chunk leaves the list, so Allocate only ever looks at the list head.
  if (!c->FreeList && c->Bumped == fCapacity) Unlink(c);
  return p;
}

void TzvBlockPool::Free(void* p) {
  if (!p) return;
  std::lock_guard<std::mutex> hold(fLock);
  auto* c = reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBigBlockAlignment - 1));
  *static_cast<void**>(p) = c->FreeList;
  c->FreeList = p;
  --c->Live;
  // A chunk that had been full gets its first free block back and rejoins the list at the front.
  if (!c->Linked) LinkFront(c);
  if (c->Live > 0) return;
  Unlink(c);
  // Only one empty chunk is kept. Any further empty chunk goes back to the system, and the spare
  // is reset so that Allocate carves it from its start again.
  if (fSpare) {
    FreeBig(c, kBigBlockAlignment);
    --fChunks;
  } else {
    c->FreeList = nullptr;
    c->Bumped = 0;
    fSpare = c;
  }
}
