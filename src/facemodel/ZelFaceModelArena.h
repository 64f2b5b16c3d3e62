#pragma once
// Storage of face-model elements: a bump allocator shared by the models of one build. Destroying
// an element does not give its bytes back; they go with the arena, when the last model holding
// elements made in it is destroyed.

#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/ZelMemory.h"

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
    void operator()(std::byte* p) const { FreeBig(p, size); }
  };
  using Chunk = std::unique_ptr<std::byte, ChunkDeleter>;
  std::vector<Chunk> fChunks;
  std::byte* fNext = nullptr;
  size_t fLeft = 0;
  size_t fReserved = 0;
};
