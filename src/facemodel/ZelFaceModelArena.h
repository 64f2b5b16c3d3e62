#pragma once
// Storage of face-model elements: a bump allocator shared by the models of one build. Destroying
// an element does not give its bytes back; they go with the arena, when the last model holding
// elements made in it is destroyed.

#include <cstddef>
#include <memory>
#include <vector>

// Memory for the builder's large blocks. Blocks of 2 MiB and more are aligned to 2 MiB and offered
// to the kernel for transparent huge pages: a million-face build otherwise spends a large part of
// its time in page faults, one per 4 KiB touched. Smaller blocks come from the ordinary heap.
void* FACAllocateBig(size_t bytes);
void FACFreeBig(void* p, size_t bytes);

// Allocator for the arrays that grow with the model (element lists, search stacks, hash tables).
template <class T>
struct TzvFACBigAllocator {
  using value_type = T;
  TzvFACBigAllocator() = default;
  template <class U>
  TzvFACBigAllocator(const TzvFACBigAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(FACAllocateBig(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { FACFreeBig(p, n * sizeof(T)); }
  friend bool operator==(const TzvFACBigAllocator&, const TzvFACBigAllocator&) { return true; }
};

template <class T>
using TzvFACBigVector = std::vector<T, TzvFACBigAllocator<T>>;

class TzvFACArena {
 public:
  TzvFACArena() = default;
  TzvFACArena(const TzvFACArena&) = delete;
  TzvFACArena& operator=(const TzvFACArena&) = delete;

  void* Allocate(size_t size, size_t align);
  size_t BytesReserved() const { return fReserved; }

 private:
  struct ChunkDeleter {
    size_t size;
    void operator()(std::byte* p) const { FACFreeBig(p, size); }
  };
  using Chunk = std::unique_ptr<std::byte, ChunkDeleter>;
  std::vector<Chunk> fChunks;
  std::byte* fNext = nullptr;
  size_t fLeft = 0;
  size_t fReserved = 0;
};
