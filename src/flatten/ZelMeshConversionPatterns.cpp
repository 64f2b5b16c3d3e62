// Lists of face-model nodes to a patched pattern. Kept apart from the mesh
// conversions so that these do not pull the pattern classes in.

#include "facemodel/ZelFaceModel.h"
#include "flatten/ZelMeshConversion.h"

std::unique_ptr<TzvMESHPatchedPattern> TzvMESHConversion::PatchedPatternFromLists(
    const std::vector<std::vector<TzvFACNode*>>* lists) {
  if (!lists) return nullptr;
  auto pattern = std::make_unique<TzvMESHPatchedPattern>();
  for (const auto& list : *lists) {
    auto patch = std::make_unique<TzvMESHPatch>();
    for (const TzvFACNode* faceNode : list) patch->AddUnique(NodeOfFaceNode(faceNode));
    pattern->AddPatch(std::move(patch));
  }
  return pattern;
}
