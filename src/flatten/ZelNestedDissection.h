#pragma once
// An elimination order for the sparse factorizations of the relaxation: nested
// dissection by coordinates. The unknowns of a mesh's linear system are split at the
// median of the longest side of their bounding box; the nodes of the low half that
// have a neighbour in the high half separate the halves and are eliminated last,
// after the two halves, each ordered the same way. A surface mesh has separators of
// about the square root of its size, so the factor fills far less than under a
// general-purpose minimum-degree order, and factorizing and back-substituting take
// less time and memory. Any order gives the same solution; this one is only faster.
// Deterministic: the same graph and points give the same order.

#include <array>
#include <vector>

// The unknowns 0..n-1 (n = points.size()) with the neighbours of unknown i at
// neighbours[start[i] .. start[i + 1]) (each link listed at both ends). Returns the
// order: order[k] is the unknown to eliminate k-th. O(n log n + links * log n)
std::vector<int> NestedDissectionOrder(const std::vector<std::array<double, 3>>& points, const std::vector<int>& start,
                                       const std::vector<int>& neighbours);
