/*
 * Measures and places a row of parts from their plain extents; entries without valid extents add
 * nothing to any size.
 */
#include "layout/LayoutArrange.h"

#include <algorithm>

TmvVector RowSize(std::span<const TzvRowEntry> entries) {
  double width = 0.0, height = 0.0;
  for (const TzvRowEntry& e : entries) {
    if (!e.Extents.Valid) continue;
    const TmvVector size = e.Extents.Size();
    width += size.x;
    height = std::max(height, size.y);
  }
  return MakeVector(width, height, 0.0);
}

TmvVector LargestPartSize(std::span<const TzvRowEntry> entries) {
  double width = 0.0, height = 0.0;
  for (const TzvRowEntry& e : entries) {
    if (!e.Extents.Valid) continue;
    const TmvVector size = e.Extents.Size();
    width = std::max(width, size.x);
    height = std::max(height, size.y);
  }
  return MakeVector(width, height, 0.0);
}

std::vector<std::optional<TmvTransform>> ArrangeRow(std::span<const TzvRowEntry> entries) {
  std::vector<std::optional<TmvTransform>> placements(entries.size());
  if (entries.empty()) return placements;
  // The mean uses every entry, including unplaceable ones and those without extents. Example:
  // three entries of widths 10, 20 and 30 give gap 60 / 3 * 0.1 = 2, so their left edges land at x
  // = 0, 12 and 34.
  const double gap = RowSize(entries).x / static_cast<double>(entries.size()) * 0.1;
  double x = 0.0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const TzvRowEntry& e = entries[i];
    // An unplaceable entry takes no room in the row, even when it has extents.
    if (!e.Placeable) continue;
    if (!e.Extents.Valid) {
      placements[i] = Translation(x, 0.0, 0.0);
      continue;
    }
    placements[i] = Translation(x - e.Extents.Min.x, -e.Extents.Min.y, 0.0);
    x += e.Extents.Max.x - e.Extents.Min.x + gap;
  }
  return placements;
}
