#pragma once
// Strip-packing instances in JSON: "strip_height" (the fixed side), and "items", each with
// "id", "demand" (copies), "allowed_orientations" (degrees) and "shape": {"type":
// "simple_polygon", "data": [[x, y], ...]} (the last point may repeat the first).

#include <string>
#include <vector>

#include "layout/NestEngine.h"

struct NestInstance {
  std::string Name;
  double StripHeight = 0.0;
  std::vector<NestItem> Items;
  std::vector<double> Ids;  // the file's "id" of each item
};

/// Throws std::runtime_error with the reason when the text is no valid instance.
NestInstance ParseNestInstance(const std::string& text);
/// Throws std::runtime_error when the file cannot be read or is no valid instance.
NestInstance ReadNestInstance(const std::string& path);

/// The layout as an SVG drawing: the strip (or sheets) and every placed piece.
std::string NestSvg(const NestInstance& instance, const NestResult& result, double sheetLength);
