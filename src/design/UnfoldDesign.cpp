/*
 * Turns mesh parts into flat pattern parts and collects them in a new layout, which is arranged
 * once every part has been added. UnfoldDesign only gathers the design's parts and passes them to
 * UnfoldParts. A part that wants automatic pieces yields several pattern parts; any other mesh
 * part yields one.
 */
#include "design/UnfoldDesign.h"

#include "design/MeshPart.h"
#include "design/MeshPatternPart.h"
#include "design/MeshPieces.h"
#include "flatten/MeshProgresser.h"

#include <vector>

std::unique_ptr<LayoutAssemblytyp> UnfoldParts(std::span<Partyp* const> parts, TzvMESHProgresser* progress,
                                               TzvStream* transcript) {
  auto layout = std::make_unique<LayoutAssemblytyp>();
  for (Partyp* part : parts) {
    // Parts that are not mesh parts are skipped and leave no trace in the layout.
    auto* mesh = dynamic_cast<MeshPartyp*>(part);
    if (!mesh) continue;
    if (progress) progress->SetCaption(mesh->Name());
    if (WantsAutoPieces(*mesh)) {
      std::vector<std::unique_ptr<MeshPatternPartyp>> pieces;
      if (!UnfoldMeshPieces(*mesh, progress, transcript, pieces)) return nullptr;
      for (auto& piece : pieces) layout->AddPartNotify(std::move(piece));
      continue;
    }
    std::unique_ptr<MeshPatternPartyp> pattern = CreatePatternPart(*mesh);
    if (!pattern->Unfold(progress, transcript)) return nullptr;  // the patterns so far go with the layout
    layout->AddPartNotify(std::move(pattern));
  }
  layout->Arrange();
  return layout;
}

std::unique_ptr<LayoutAssemblytyp> UnfoldDesign(const Assemblytyp& design, TzvMESHProgresser* progress,
                                                TzvStream* transcript) {
  std::vector<Partyp*> parts;
  parts.reserve(static_cast<size_t>(design.Count()));
  // Design parts are numbered from 1 to Count inclusive.
  for (int i = 1; i <= design.Count(); ++i) parts.push_back(design.Part(i));
  return UnfoldParts(parts, progress, transcript);
}
