#pragma once
// Node mode ("select-node-mode"): the user picks the nodes of a mesh part that the unfold starts
// from and that a split cuts along. Its dialog offers "Clear" (the chosen nodes of every mesh
// part) and "Close"; "Split Selected" of the mesh window splits the part and ends the mode.
#include "commands/MeshModeCommand.h"
#include "design/MeshPartSplit.h"

class TzvFACProgresser;

class TzvMeshNodeModeCommand : public TzvMeshModeCommand {
 public:
  static constexpr const char* kName = "select-node-mode";

  explicit TzvMeshNodeModeCommand(MeshPartyp* part, std::uint8_t options = 0);
  TzvMeshNodeSelectForm& Form() const { return static_cast<TzvMeshNodeSelectForm&>(Dialog()); }

  // "Clear": every mesh part of the design forgets its chosen nodes.
  void Clear();
  // The part has more than one chosen node.
  bool CanSplit() const;
  // "Split Selected": cuts the part along its chosen nodes (the pieces replace it in the
  // design), then ends node mode with result 1. A chain that leaves the part in one piece
  // clears the chosen nodes; a failed split leaves the design as it was.
  TzvMeshSplitResult SplitSelected(std::unique_ptr<TzvFACProgresser> progresser = nullptr);
};
