/*
 * Chooses where an unfold starts and keeps the node sets that drive that choice. The static
 * searches each scan the flattener's mesh in node order and apply an optional filter; an empty
 * filter lets every node through. The central pattern first runs the seed handler. It falls back
 * to the node nearest the centroid of the interior nodes, then to the node nearest the centroid of
 * all nodes. The patched pattern owns its patches and seeds only from the first one's interior
 * nodes.
 */
#include "flatten/ZelMeshPatterns.h"

#include <algorithm>

#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshFlattener.h"

namespace {
// An unset std::function counts as "no filter", so every node passes.
bool Passes(const TzvMESHPattern::NodeFilter& filter, const TzvMESH2DNode& node) {
  return !filter || filter(node);
}
}  // namespace

TzvMESH2DNode* TzvMESHPattern::FirstMatching(TzvMESHFlattener& flattener, const NodeFilter& filter) {
  TzvMESHFlatMesh* mesh = flattener.Mesh();
  // A flattener without a mesh yields no node, the same as an empty mesh.
  if (!mesh) return nullptr;
  for (int i = 0; i < mesh->NodeCount(); ++i)
    if (TzvMESH2DNode* node = mesh->Node(i); Passes(filter, *node)) return node;
  return nullptr;
}

bool TzvMESHPattern::AnyNode(const TzvMESH2DNode&) { return true; }

bool TzvMESHPattern::InteriorNode(const TzvMESH2DNode& node) { return node.IsInterior(); }

bool TzvMESHPattern::CallSeedHandler(TzvMESHFlattener& flattener) {
  if (SeedHandler) SeedHandler(flattener);
  // True whenever the flattener already holds seeds, whether or not the handler ran or added them,
  // so seeds present beforehand also suppress the automatic choice.
  return flattener.SeedCount() > 0;
}

void TzvMESHPattern::SeedFlattener(TzvMESHFlattener&) {}

void TzvMESHCentralPattern::SeedFlattener(TzvMESHFlattener& flattener) {
  if (CallSeedHandler(flattener)) return;
  TzvMESH2DNode* node = CentralNode(flattener, InteriorNode);
  // Reached only when no node passes InteriorNode, so a mesh with at least one node always gets a
  // candidate.
  if (!node) node = CentralNode(flattener, AnyNode);
  if (node) flattener.AddCandidate(node);
}

TzvMESH2DNode* TzvMESHCentralPattern::NearestTo(TzvMESHFlattener& flattener, const TmvPoint& point,
                                                 const NodeFilter& filter) {
  TzvMESHFlatMesh* mesh = flattener.Mesh();
  if (!mesh) return nullptr;
  TzvMESH2DNode* best = nullptr;
  double bestDistance = 0.0;
  for (int i = 0; i < mesh->NodeCount(); ++i) {
    TzvMESH2DNode* node = mesh->Node(i);
    if (!Passes(filter, *node)) continue;
    const double d = Distance(node->Position, point);
    // Tolerant: of nodes equally near (within the system tolerance) the first one wins.
    if (!best || IsLess(d, bestDistance)) {
      best = node;
      bestDistance = d;
    }
  }
  return best;
}

TzvMESH2DNode* TzvMESHCentralPattern::CentralNode(TzvMESHFlattener& flattener, const NodeFilter& filter) {
  TzvMESH2DNode* base = FirstMatching(flattener, filter);
  if (!base) return nullptr;
  // Offsets from the first passing node keep the sum small for meshes far from the origin.
  TmvVector sum{0, 0, 0, 0};
  int count = 0;
  TzvMESHFlatMesh* mesh = flattener.Mesh();
  for (int i = 0; i < mesh->NodeCount(); ++i) {
    const TzvMESH2DNode* node = mesh->Node(i);
    if (!Passes(filter, *node)) continue;
    sum = Add(sum, VectorBetween(base->Position, node->Position));
    ++count;
  }
  // count is at least one here because base itself passed the filter, so the division is defined.
  const TmvPoint centroid = Offset(base->Position, Scale(sum, 1.0 / count));
  return NearestTo(flattener, centroid, filter);
}

TzvMESH2DNode* TzvMESHPatch::Node(int i) const {
  return i >= 0 && i < Count() ? fNodes[static_cast<size_t>(i)] : nullptr;
}

void TzvMESHPatch::AddUnique(TzvMESH2DNode* node) {
  if (node && !Contains(node)) fNodes.push_back(node);
}

int TzvMESHPatch::IndexOf(const TzvMESH2DNode* node) const {
  auto it = std::find(fNodes.begin(), fNodes.end(), node);
  return it == fNodes.end() ? -1 : static_cast<int>(it - fNodes.begin());
}

void TzvMESHPatchedPattern::SeedFlattener(TzvMESHFlattener& flattener) {
  if (fPatches.empty()) return;
  for (TzvMESH2DNode* node : fPatches.front()->Nodes())
    if (InteriorNode(*node)) flattener.AddCandidate(node);
}

// Returns a pointer owned by fPatches; it stays valid only while the pattern holds that patch.
TzvMESHPatch* TzvMESHPatchedPattern::Patch(int i) const {
  return i >= 0 && i < PatchCount() ? fPatches[static_cast<size_t>(i)].get() : nullptr;
}

TzvMESHPatch* TzvMESHPatchedPattern::AddPatch(std::unique_ptr<TzvMESHPatch> patch) {
  fPatches.push_back(std::move(patch));
  return fPatches.back().get();
}
