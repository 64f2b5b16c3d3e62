/*
 * Cuts a face model along ridge paths until it has one border, so that it is a disc. A closed
 * surface is first cut from node 0 to the node farthest along the ridges. Each round then joins
 * border 0 to the nearest other border by a shortest path through inner nodes. Every path goes to
 * the splitter and is recorded in the result. The rounds stop when no path is found or a cut parts
 * the surface.
 */
#include "flatten/ZelFaceModelAutoCut.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>
#include <utility>

#include "facemodel/ZelFaceModel.h"
#include "flatten/ZelFaceModelSplitter.h"

namespace {

// Numbers the model's nodes by their position in the model, so paths are index lists that Cut maps
// back to nodes.
class NodeGraph {
 public:
  explicit NodeGraph(TzvFACModel& model) : model_(model) {
    for (int i = 0; i < model.NodeCount(); ++i) index_[model.NodeAt(i)] = i;
  }

  int IndexOf(const TzvFACNode* node) const {
    const auto it = index_.find(node);
    return it == index_.end() ? -1 : it->second;
  }

  // Dijkstra along the ridges from every source (distance 0): the path to the
  // first node that is a target, from its source on; through nodes that may be
  // passed only. With no target: the path to the farthest node reached. Empty when
  // nothing is reached.
  std::vector<int> ShortestPath(const std::vector<int>& sources, const std::function<bool(int)>& isTarget,
                                const std::function<bool(int)>& canPass) const {
    const int n = model_.NodeCount();
    std::vector<double> distance(static_cast<std::size_t>(n), std::numeric_limits<double>::infinity());
    std::vector<int> previous(static_cast<std::size_t>(n), -1);
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (int s : sources) {
      distance[static_cast<std::size_t>(s)] = 0.0;
      queue.push({0.0, s});
    }
    int last = -1;
    while (!queue.empty()) {
      const auto [d, i] = queue.top();
      queue.pop();
      // Stale queue entries, superseded by a shorter distance, are skipped.
      if (d > distance[static_cast<std::size_t>(i)]) continue;
      last = i;
      // Sources have distance 0, so they are neither targets nor blocked; the first target popped
      // is the nearest one.
      if (d > 0.0 && isTarget(i)) break;
      if (d > 0.0 && !canPass(i)) continue;
      TzvFACNode* node = model_.NodeAt(i);
      for (int k = 0; k < node->RidgeEndCount(); ++k) {
        const TzvFACRidgeEnd* far = node->FarEnd(k);
        const int j = far && far->Node() ? IndexOf(far->Node()) : -1;
        if (j < 0) continue;
        const double next = d + Distance(node->GetPosition(), far->Node()->GetPosition());
        if (next < distance[static_cast<std::size_t>(j)]) {
          distance[static_cast<std::size_t>(j)] = next;
          previous[static_cast<std::size_t>(j)] = i;
          queue.push({next, j});
        }
      }
    }
    std::vector<int> path;
    // Nodes pop in rising distance, so without a target, last is the farthest node reached; last
    // at distance 0 means only sources were reached.
    if (last < 0 || distance[static_cast<std::size_t>(last)] == 0.0) return path;
    for (int i = last; i >= 0; i = previous[static_cast<std::size_t>(i)]) path.push_back(i);
    std::reverse(path.begin(), path.end());
    return path;
  }

 private:
  TzvFACModel& model_;
  std::unordered_map<const TzvFACNode*, int> index_;
};

bool Cut(TzvFACModel& model, const std::vector<int>& path, TzvFACAutoCutResult& result) {
  // A single node gives nothing to cut along.
  if (path.size() < 2) return false;
  std::vector<TzvFACNode*> chain;
  for (int i : path) chain.push_back(model.NodeAt(i));
  TzvFACSeparateSplitter splitter(&model, chain);
  if (!splitter.Execute()) return false;
  result.Chains.push_back(path);
  // A path between two different borders, or the first cut of a closed surface,
  // never parts the surface; the splitter would hand back pieces otherwise.
  return splitter.ResultCount() == 0;
}

}  // namespace

TzvFACAutoCutResult CutToDisc(TzvFACModel& model) {
  TzvFACAutoCutResult result;
  if (model.NodeCount() == 0) return result;
  if (model.BorderCount() == 0) {
    NodeGraph graph(model);
    const std::vector<int> path = graph.ShortestPath({0}, [](int) { return false; }, [](int) { return true; });
    Cut(model, path, result);
  }
  // Each cut joins two borders into one: at most BorderCount - 1 cuts.
  for (int guard = model.BorderCount(); model.BorderCount() > 1 && guard > 0; --guard) {
    // Built afresh each round so that the indices match the model left by the previous cut.
    NodeGraph graph(model);
    std::vector<int> borderOf(static_cast<std::size_t>(model.NodeCount()), -1);
    std::vector<int> sources;
    // Borders are walked from last to first so that a node on several borders keeps the lowest
    // index: a node on borders 0 and 2 is a source.
    for (int b = model.BorderCount() - 1; b >= 0; --b)
      for (const TzvFACRidgeEnd* end : model.BorderAt(b)->RidgeEnds())
        if (end && end->Node()) {
          const int i = graph.IndexOf(end->Node());
          if (i >= 0) borderOf[static_cast<std::size_t>(i)] = b;
        }
    for (int i = 0; i < model.NodeCount(); ++i)
      if (borderOf[static_cast<std::size_t>(i)] == 0) sources.push_back(i);
    // Only inner nodes may be passed, so the path touches borders only at its two ends.
    const std::vector<int> path = graph.ShortestPath(
        sources, [&](int i) { return borderOf[static_cast<std::size_t>(i)] > 0; },
        [&](int i) { return borderOf[static_cast<std::size_t>(i)] < 0; });
    // When no other border is reachable, the path ends at the farthest node, which is not a
    // target; then no cut is made.
    if (path.empty() || borderOf[static_cast<std::size_t>(path.back())] <= 0) break;
    if (!Cut(model, path, result)) break;
  }
  result.Disc = model.BorderCount() == 1;
  return result;
}
