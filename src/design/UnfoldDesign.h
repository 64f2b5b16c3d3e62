#pragma once
// Unfolding a mesh design into a new layout: one pattern part per mesh part, arranged in a row.
// One cancelled or failed unfold abandons the whole layout.

#include "layout/LayoutPart.h"

#include <memory>
#include <span>

class TzvMESHProgresser;
class TzvStream;

/// Unfolds every mesh part of the design, in design order (other parts are skipped). The
/// progresser (may be null) shows each part's name as its caption; the transcript (may be null)
/// receives the unfold reports. None when any unfold returns false; otherwise the arranged
/// layout (empty for a design without mesh parts).
std::unique_ptr<LayoutAssemblytyp> UnfoldDesign(const Assemblytyp& design, TzvMESHProgresser* progress,
                                                TzvStream* transcript);
/// The same over chosen parts, in the given order.
std::unique_ptr<LayoutAssemblytyp> UnfoldParts(std::span<Partyp* const> parts, TzvMESHProgresser* progress,
                                               TzvStream* transcript);
