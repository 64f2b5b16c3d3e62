#pragma once
// The node patch: the ordered chain of face-model nodes the user selected on a mesh part. Its
// order gives both the seeds of the unfold (first selected, first placed) and the cut line of
// the separate splitter.

#include <memory>
#include <vector>

#include "facemodel/ZelFaceModel.h"
#include "flatten/ZelFaceModelSplitter.h"

class TzvCADStream;

class TzvFACNodePatch : public TzvEventObject {
 public:
  explicit TzvFACNodePatch(TzvFACModel* model) : fModel(model) {}

  TzvFACModel* Model() const { return fModel; }
  const std::vector<TzvFACNode*>& Nodes() const { return fNodes; }
  TzvFACNode* Node(int i) const;  // null outside 0..Count()-1
  int Count() const { return static_cast<int>(fNodes.size()); }
  void Clear() { fNodes.clear(); }
  void Add(TzvFACNode* node) { fNodes.push_back(node); }
  bool Contains(const TzvFACNode* node) const { return IndexOf(node) >= 0; }
  int IndexOf(const TzvFACNode* node) const;  // -1 when not selected; O(selection)
  TzvFACNode* Last() const { return fNodes.empty() ? nullptr : fNodes.back(); }
  // Removes the node and every node selected after it.
  void TruncateFrom(const TzvFACNode* node);
  // Some selected node is joined to the node by a ridge. O(selection x valence)
  bool TouchesSelection(const TzvFACNode* node) const;
  // Walks over ridges from the last selected node towards the target, at each step to the
  // neighbour closest to the straight line that still advances, and on arrival selects the
  // walked nodes and the target. False (selection unchanged) when the selection is empty, the
  // target sits on the last node, no neighbour advances, or the walk meets itself.
  bool ExtendTo(TzvFACNode* target);
  // A click on a node: a selected node cuts the chain back to just before it; a node away from
  // the selection is reached by ExtendTo; any other node is appended. Whether the chain changed.
  bool ToggleNode(TzvFACNode* node);
  // At least two nodes, consecutive ones joined by ridges.
  bool IsChain() const;
  // For a selection of at most three nodes: among the ridges between consecutive nodes one lacks
  // a face on the side leaving the earlier node and one lacks a face on the other side.
  bool HasOpenRidges() const;
  bool CanSplit() const { return Count() > 1; }
  // Cuts the model along the selection; on success the selection is cleared. The pieces leave
  // the model (they are moved, not copied), so they are handed to the caller instead of being
  // freed with the splitter; none when the cut leaves the model in one piece or fails.
  [[nodiscard]] std::vector<std::unique_ptr<TzvFACModel>> Separate();
  // With CanSplit, a separate splitter over the selected chain (it takes the progresser);
  // otherwise the progresser is freed and the result is null.
  std::unique_ptr<TzvFACSeparateSplitter> CreateSeparateSplitter(std::unique_ptr<TzvFACProgresser> progresser);
  // A marker at every selected node.
  void DrawNodes(TzvCADStream& stream) const;
  // Nothing without selection, the node for one, else the segments between consecutive nodes.
  void DrawChain(TzvCADStream& stream) const;

 private:
  TzvFACModel* fModel;
  std::vector<TzvFACNode*> fNodes;
};
