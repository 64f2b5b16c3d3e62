#pragma once
// The batch tool's JSON of a mesh part cut into automatic pieces (--max-strain).
#include <string>

class LayoutAssemblytyp;

/// The fields added to the mesh object of the part whose first piece is the layout's part
/// `first` (1-based), covering every following part of the same set of pieces:
/// , "strain_limit": L, "curvature_bound": b, "max_strain": worst, "flipped": n, "crossings": n,
/// "pieces": [{"name": "Mesh-1 P1", "faces": n, "max_strain": x, "flipped": n, "crossings": n,
/// "unfold": {...}}, ...], "seams": [{"id": 1, "pieces": [1, 2], "length": x, "flat_lengths": [a, b]}, ...]
/// Every figure is measured on the pattern's flat mesh as written.
std::string PiecesJson(const LayoutAssemblytyp& layout, int first);
