#pragma once
// The flattener's queues and placed lists exactly as plain ordered lists: linear
// membership tests, TakeBest scanning the whole queue with BetterCandidate,
// rollback inserting at the heads of the queues. The indexed flattener must make
// the same choice at every step; the tests compare the two.

#include <algorithm>
#include <vector>

#include "flatten/MeshProgresser.h"
#include "flatten/ZelMeshFlattener.h"

template <class Base>
class LiteralFlattener : public Base {
 public:
  using List = std::vector<TzvMESH2DNode*>;
  using Base::Base;

  static int IndexOf(const List& list, const TzvMESH2DNode* node) {
    const auto it = std::find(list.begin(), list.end(), node);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
  }
  static bool Has(const List& list, const TzvMESH2DNode* node) { return IndexOf(list, node) >= 0; }
  static void Remove(List& list, const TzvMESH2DNode* node) {
    const int i = IndexOf(list, node);
    if (i >= 0) list.erase(list.begin() + i);
  }

  // c replaces best when exactly one is interior and it is c, or when both are of
  // one kind and c has strictly more received ideals (earlier in the queue wins ties).
  static bool BetterCandidate(const TzvMESH2DNode* c, const TzvMESH2DNode* best) {
    if (c->IsInterior() != best->IsInterior()) return c->IsInterior();
    if (c->ReceivedCount() == best->ReceivedCount()) return false;
    return c->ReceivedCount() > best->ReceivedCount();
  }
  static TzvMESH2DNode* Best(const List& queue) {
    if (queue.empty()) return nullptr;
    TzvMESH2DNode* best = queue.front();
    for (std::size_t i = 1; i < queue.size(); ++i)
      if (BetterCandidate(queue[i], best)) best = queue[i];
    return best;
  }
  static TzvMESH2DNode* TakeBest(List& queue) {
    TzvMESH2DNode* best = Best(queue);
    Remove(queue, best);
    return best;
  }
  // A candidate without ideal (left so by a rollback) would be placed like a seed:
  // a border candidate with an ideal goes before it.
  bool BorderBeforeInterior() const {
    return Best(interior)->ReceivedCount() == 0 && !border.empty() && Best(border)->ReceivedCount() > 0;
  }

  bool HasCandidates() const override { return !seeds.empty() || !interior.empty() || !border.empty(); }
  void PlaceNext() override {
    TzvMESH2DNode* node = nullptr;
    if (!seeds.empty()) {
      node = seeds.front();
      seeds.erase(seeds.begin());
    } else if (!interior.empty() && !BorderBeforeInterior()) {
      node = TakeBest(interior);
    } else {
      node = TakeBest(border);
    }
    this->PlaceAndPropagate(node);
  }
  void Rollback(TzvMESH2DNode* node) override {
    const int keep = IndexOf(order, node) + 1;
    while (static_cast<int>(order.size()) > keep) {
      if (this->Progresser->Cancelled) return;
      TzvMESH2DNode* last = order.back();
      order.pop_back();
      last->Detach(*this);
      List& placed = last->IsInterior() ? placedInterior : placedBorder;
      Remove(placed, last);
      List& queue = last->IsInterior() ? interior : border;
      queue.insert(queue.begin(), last);
      this->UpdatePlacementProgress();
    }
  }
  void AddCandidate(TzvMESH2DNode* node) override {
    if (!node) return;
    if (Has(node->IsInterior() ? placedInterior : placedBorder, node)) return;
    if (Has(seeds, node)) return;
    List& queue = node->IsInterior() ? interior : border;
    if (!Has(queue, node)) queue.push_back(node);
  }
  int PlacedCount() const override { return static_cast<int>(order.size()); }
  TzvMESH2DNode* PlacedNode(int i) const override { return order[static_cast<std::size_t>(i)]; }
  void MarkPlaced(TzvMESH2DNode* node) override {
    (node->IsInterior() ? placedInterior : placedBorder).push_back(node);
    order.push_back(node);
  }
  bool IsPlacedNode(const TzvMESH2DNode* node) const override {
    return Has(placedInterior, node) || Has(placedBorder, node);
  }
  int PlacementIndex(const TzvMESH2DNode* node) const override { return IndexOf(order, node); }
  void NodeCompleted(TzvMESH2DNode* node) override {
    completed.push_back(node);
    this->UpdatePlacementProgress();
  }
  bool IsCompleted(const TzvMESH2DNode* node) const override { return Has(completed, node); }
  int CompletedCount() const override { return static_cast<int>(completed.size()); }
  void AddSeed(TzvMESH2DNode* node) override { seeds.push_back(node); }
  TzvMESH2DNode* Seed(int i) const override { return seeds[static_cast<std::size_t>(i)]; }
  int SeedCount() const override { return static_cast<int>(seeds.size()); }
  int InteriorCandidateCount() const override { return static_cast<int>(interior.size()); }
  int BorderCandidateCount() const override { return static_cast<int>(border.size()); }
  void ReceivedCountChanged(TzvMESH2DNode*) override {}

  List seeds, interior, border, placedInterior, placedBorder, order, completed;
};
