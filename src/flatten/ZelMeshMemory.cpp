// Storage of flat-mesh nodes and nexts. Converting a large face model makes them by the
// million; from the ordinary heap each costs an allocation and, on first touch, page faults
// per 4 KiB, which made the conversion slower than building the face model itself.

#include "flatten/ZelMesh.h"
#include "foundation/ZelMemory.h"

namespace {

// The pools live as long as the process: nodes and nexts may be freed during static
// destruction, after a pool with static storage would already be gone.
template <class T>
TzvBlockPool& PoolOf() {
  static auto* pool = new TzvBlockPool(sizeof(T));
  return *pool;
}

template <class T>
void* AllocateIn(std::size_t size) {
  // A subclass of another size takes the ordinary heap.
  return size == sizeof(T) ? PoolOf<T>().Allocate() : ::operator new(size);
}

template <class T>
void FreeIn(void* p, std::size_t size) {
  if (size == sizeof(T)) {
    PoolOf<T>().Free(p);
  } else {
    ::operator delete(p);
  }
}

}  // namespace

void* TzvMESH2DNext::operator new(std::size_t size) { return AllocateIn<TzvMESH2DNext>(size); }
void TzvMESH2DNext::operator delete(void* p, std::size_t size) { FreeIn<TzvMESH2DNext>(p, size); }
void* TzvMESH2DNode::operator new(std::size_t size) { return AllocateIn<TzvMESH2DNode>(size); }
void TzvMESH2DNode::operator delete(void* p, std::size_t size) { FreeIn<TzvMESH2DNode>(p, size); }
