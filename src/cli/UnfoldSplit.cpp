#include "cli/UnfoldSplit.h"

#include <algorithm>

#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "design/MeshPartSplit.h"

namespace {

// Chooses the chain on the part's node patch; false with a message naming the offending node.
bool ChooseChain(MeshPartyp& mesh, const std::vector<int>& indexes, std::string& error) {
  TzvFACModel& model = mesh.FaceModel();
  TzvFACNodePatch& chain = mesh.Patterns().NodePatch();
  const auto fail = [&](const std::string& why) {
    error = "--split-nodes: " + why;
    return false;
  };
  for (int index : indexes) {
    TzvFACNode* node = index < model.NodeCount() ? model.NodeAt(index) : nullptr;
    if (!node) return fail(mesh.Name() + " has no node " + std::to_string(index));
    if (chain.Contains(node)) {
      // Naming the first node again closes a loop: the splitter cuts the closing ridge itself
      // when the last node is next to the first, otherwise a walk reaches the first node.
      const bool closes = node == chain.Node(0) && chain.Count() >= 3;
      if (!closes) return fail("node " + std::to_string(index) + " is already in the chain");
      if (!chain.Last()->IsNeighbour(node) && !chain.ExtendTo(node))
        return fail("no walk over the ridges leads from the chain's last node back to node " + std::to_string(index));
      continue;
    }
    const int before = chain.Count();
    if (!mesh.Patterns().ToggleNode(node) || chain.Count() <= before)
      return fail("no walk over the ridges leads from node " + std::to_string(model.IndexOfNode(chain.Last())) +
                  " to node " + std::to_string(index));
  }
  return true;
}

}  // namespace

bool SplitFirstPart(Assemblytyp& design, std::vector<Partyp*>& parts, const TzvUnfoldToolOptions& options,
                    TzvUnfoldSplit& split, std::string& error) {
  if (options.SplitNodes.empty()) return true;
  auto first = std::find_if(parts.begin(), parts.end(), [](Partyp* p) { return dynamic_cast<MeshPartyp*>(p); });
  if (first == parts.end()) {
    error = "--split-nodes: the design has no mesh part to split";
    return false;
  }
  auto* mesh = static_cast<MeshPartyp*>(*first);
  const std::string name = mesh->Name();
  if (!ChooseChain(*mesh, options.SplitNodes, error)) return false;
  split.ChainLength = mesh->Patterns().NodeCount();
  if (split.ChainLength < 2) {
    error = "--split-nodes: a cut needs a chain of at least two nodes";
    return false;
  }
  TzvMeshSplitResult result = SplitMeshPart(design, *mesh);
  if (result.Outcome != TzvMeshSplitOutcome::Split) {
    error = "--split-nodes: the chain of " + std::to_string(split.ChainLength) + " nodes does not split " + name +
            " into pieces (a cut must run from border to border or close a loop)";
    return false;
  }
  // The pieces take the split part's place in the unfold order; the part itself is gone.
  const auto at = parts.insert(first, result.Pieces.begin(), result.Pieces.end());
  parts.erase(std::remove(at, parts.end(), static_cast<Partyp*>(mesh)), parts.end());
  split.Done = true;
  split.Pieces = static_cast<int>(result.Pieces.size());
  return true;
}

std::string UnfoldSplitJson(const TzvUnfoldSplit& split) {
  return "{\"chain\": " + std::to_string(split.ChainLength) + ", \"pieces\": " + std::to_string(split.Pieces) + "}";
}
