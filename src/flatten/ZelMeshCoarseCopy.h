#pragma once
// A simplified copy of a large triangle mesh, to plan work on that would take too long
// on every triangle (the automatic pieces of a part of a million faces), and the way
// back: which face of the copy lies nearest to each face of the original.

#include <array>
#include <memory>
#include <vector>

#include "foundation/ZelMath.h"

class TzvFACModel;

// The triangles simplified (quadric edge collapse, meshoptimizer) to about `target`
// triangles, the border kept where it is, built into a face model as an import builds
// one. Triangles the collapse folded onto each other are dropped and their holes
// closed, and edges are flipped away from flat caps and folds. The copy's corners are
// corners of the original. Null when the copy does not come out as one connected
// surface of at least 4 triangles (a few stray triangles beside it are left out).
// O(triangles log triangles)
std::unique_ptr<TzvFACModel> SimplifiedCopy(const std::vector<TmvPoint>& points,
                                            const std::vector<std::array<int, 3>>& triangles, int target);

// For every point of `from`, the index of the nearest point of `to` (a uniform grid of
// about one point of `to` a cell; -1 when `to` is empty). O(from + to) for points
// spread evenly.
std::vector<int> NearestPoints(const std::vector<TmvPoint>& from, const std::vector<TmvPoint>& to);
