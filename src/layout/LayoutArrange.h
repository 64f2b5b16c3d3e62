#pragma once
// Laying patterns out in one row along +X, bottoms on the X axis: the measuring and placing
// rules of a layout, on plain extents so that any holder of parts can use them.

#include "foundation/ZelMath.h"
#include "views/ZelCADStream.h"

#include <optional>
#include <span>
#include <vector>

/// One part of a row: the extents of its own geometry (without its placement), and whether the
/// layout places it (only layout parts are moved).
struct TzvRowEntry {
  TzvExtents Extents;
  bool Placeable = true;
};

/// (sum of the widths of the entries with extents, largest height, 0).
TmvVector RowSize(std::span<const TzvRowEntry> entries);
/// (largest width, largest height, 0).
TmvVector LargestPartSize(std::span<const TzvRowEntry> entries);
/// The placements of a row: gap = W / n * 0.1 (a tenth of the mean width over all n entries);
/// x starts at 0; each placeable entry gets Translation(x - min.x, -min.y, 0) and, when it has
/// extents, moves x on by its width plus the gap. An entry without extents is moved to (x, 0)
/// from its own origin and takes no room. Entries that are not placeable keep std::nullopt.
/// Nothing for an empty row. O(n).
std::vector<std::optional<TmvTransform>> ArrangeRow(std::span<const TzvRowEntry> entries);
