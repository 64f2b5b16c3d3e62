#pragma once
// What the pattern exports take from a layout: the border loops, mesh lines and placement of
// each pattern part.

#include "design/PatternOutline.h"

#include <cstddef>
#include <span>
#include <vector>

class LayoutAssemblytyp;
class MeshPatternPartyp;

/// The pattern's name, its placement, the flat positions of its border loops in walking order
/// and (when asked) each flat mesh edge once and the strain map's faces ("Mesh Strain Limit").
/// A pattern without a flat mesh has no lines. O(nodes + edges)
TzvPatternOutline PatternOutlineOf(const MeshPatternPartyp& pattern, bool meshLines, bool strainMap = false);
/// How many coordinates of the patterns (placed border and mesh-line points, strain faces) are
/// not finite numbers. O(points)
std::size_t NonFiniteCoordinates(std::span<const TzvPatternOutline> patterns);
/// One outline per pattern part of the layout, in layout order.
std::vector<TzvPatternOutline> LayoutPatternOutlines(const LayoutAssemblytyp& layout, bool meshLines,
                                                     bool strainMap = false);
