#pragma once
// Patterns decide where an unfold starts. The central pattern (used by every unfold) seeds the
// flattener with the nodes the user picked or, without them, the node nearest the middle of the
// mesh; the patched pattern seeds it with the interior nodes of its first patch.

#include <functional>
#include <memory>
#include <vector>

#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"

class TzvMESHFlattener;
class TzvMESHFlatMesh;
class TzvMESH2DNode;

class TzvMESHPattern : public TzvEventObject {
 public:
  // Which nodes a search considers.
  using NodeFilter = std::function<bool(const TzvMESH2DNode&)>;

  // Called with the flattener before any automatic seed is chosen; adds the user's seeds
  // (the mesh part fills it). May be empty.
  std::function<void(TzvMESHFlattener&)> SeedHandler;

  // The first node of the flattener's mesh, in mesh order, that passes the filter (the first node
  // without filter); null for an empty mesh or when none passes. O(nodes)
  static TzvMESH2DNode* FirstMatching(TzvMESHFlattener& flattener, const NodeFilter& filter);
  static bool AnyNode(const TzvMESH2DNode& node);
  static bool InteriorNode(const TzvMESH2DNode& node);
  // Calls SeedHandler when assigned; whether the flattener has seeds now.
  bool CallSeedHandler(TzvMESHFlattener& flattener);
  // Gives the flattener its first nodes to place (seeds or a first candidate).
  virtual void SeedFlattener(TzvMESHFlattener& flattener);
};

class TzvMESHCentralPattern : public TzvMESHPattern {
 public:
  // Called by NotifyChanged (the mesh part sets its Reorder here and notifies after every change
  // of its node selection).
  std::function<void()> Changed;
  void NotifyChanged() {
    if (Changed) Changed();
  }

  // The user's seeds when the handler gives any; otherwise the interior node nearest the
  // centroid of the interior nodes as first candidate; otherwise the node nearest the centroid of
  // all nodes.
  void SeedFlattener(TzvMESHFlattener& flattener) override;
  // The passing node nearest the point (the first of equally near ones); null when none passes.
  // O(nodes)
  static TzvMESH2DNode* NearestTo(TzvMESHFlattener& flattener, const TmvPoint& point, const NodeFilter& filter);
  // The passing node nearest the centroid of the passing nodes' 3D positions. O(nodes)
  static TzvMESH2DNode* CentralNode(TzvMESHFlattener& flattener, const NodeFilter& filter);
};

// A set of flat-mesh nodes, in the order they were added.
class TzvMESHPatch : public TzvEventObject {
 public:
  const std::vector<TzvMESH2DNode*>& Nodes() const { return fNodes; }
  TzvMESH2DNode* Node(int i) const;  // null outside 0..Count()-1
  int Count() const { return static_cast<int>(fNodes.size()); }
  // Appends the node unless it is there already (or null). O(count)
  void AddUnique(TzvMESH2DNode* node);
  bool Contains(const TzvMESH2DNode* node) const { return IndexOf(node) >= 0; }
  int IndexOf(const TzvMESH2DNode* node) const;  // -1 when absent; O(count)

 private:
  std::vector<TzvMESH2DNode*> fNodes;
};

class TzvMESHPatchedPattern : public TzvMESHPattern {
 public:
  // Every interior node of the first patch, in patch order, becomes a candidate; the other
  // patches are not used.
  void SeedFlattener(TzvMESHFlattener& flattener) override;
  TzvMESHPatch* Patch(int i) const;  // null outside 0..PatchCount()-1
  int PatchCount() const { return static_cast<int>(fPatches.size()); }
  TzvMESHPatch* AddPatch(std::unique_ptr<TzvMESHPatch> patch);

 private:
  std::vector<std::unique_ptr<TzvMESHPatch>> fPatches;
};
