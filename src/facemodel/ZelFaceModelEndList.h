#pragma once
// A node's ordered list of ridge ends. Most vertices of a triangle mesh meet six ridges or
// fewer, so the ends live inside the node and only busier vertices take a heap block: a
// million-face build makes half a million nodes, and one heap block each was a tenth of it.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

class TzvFACRidgeEnd;

class TzvFACEndList {
 public:
  using Item = TzvFACRidgeEnd*;
  static constexpr uint32_t kInline = 6;

  TzvFACEndList() = default;
  TzvFACEndList(const TzvFACEndList&) = delete;
  TzvFACEndList& operator=(const TzvFACEndList&) = delete;

  size_t size() const { return fSize; }
  bool empty() const { return fSize == 0; }
  Item* begin() { return Data(); }
  Item* end() { return Data() + fSize; }
  const Item* begin() const { return Data(); }
  const Item* end() const { return Data() + fSize; }
  Item& operator[](size_t i) { return Data()[i]; }
  Item operator[](size_t i) const { return Data()[i]; }
  std::span<Item const> View() const { return {Data(), fSize}; }

  void push_back(Item e) { insert(end(), e); }
  Item* insert(Item* at, Item e) {
    const size_t i = static_cast<size_t>(at - Data());
    if (fSize == Capacity()) GrowTo(2 * Capacity());
    Item* d = Data();
    std::move_backward(d + i, d + fSize, d + fSize + 1);
    d[i] = e;
    ++fSize;
    return d + i;
  }
  void erase(Item* at) {
    std::move(at + 1, end(), at);
    --fSize;
  }

 private:
  Item* Data() { return fHeap ? fHeap.get() : fInline; }
  const Item* Data() const { return fHeap ? fHeap.get() : fInline; }
  uint32_t Capacity() const { return fHeap ? fHeapCapacity : kInline; }
  void GrowTo(uint32_t capacity) {
    auto bigger = std::make_unique<Item[]>(capacity);
    std::copy(begin(), end(), bigger.get());
    fHeap = std::move(bigger);
    fHeapCapacity = capacity;
  }

  Item fInline[kInline];
  std::unique_ptr<Item[]> fHeap;
  uint32_t fSize = 0;
  uint32_t fHeapCapacity = 0;
};
