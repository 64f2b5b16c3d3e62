/*
 * Clones layout parts, and measures and arranges a layout's parts in a row. RowEntries builds one
 * entry per part in Part order, and RowSize, LargestPartSize and Arrange hand these entries to the
 * shared row helpers. Arrange maps each placement back to the part at the same position.
 */
#include "layout/LayoutPart.h"

std::unique_ptr<Partyp> LayoutPartyp::Clone() const {
  auto copy = std::make_unique<LayoutPartyp>();
  copy->Assign(*this);
  return copy;
}

std::vector<TzvRowEntry> LayoutAssemblytyp::RowEntries() const {
  std::vector<TzvRowEntry> entries;
  entries.reserve(static_cast<size_t>(Count()));
  for (int i = 1; i <= Count(); ++i) {
    TzvRowEntry entry;
    // Transformed parts give their extents without their placement. Other parts are measured by
    // drawing them into an extents stream.
    if (const auto* t = dynamic_cast<const TransformedPartyp*>(Part(i))) {
      entry.Extents = t->LocalExtents();
    } else {
      entry.Extents = TzvExtentsCADStream::Measure([&](TzvCADStream& s) { Part(i)->Draw(s); });
    }
    // Only layout parts are marked as placeable, yet every part is still measured.
    entry.Placeable = dynamic_cast<const LayoutPartyp*>(Part(i)) != nullptr;
    entries.push_back(entry);
  }
  return entries;
}

TmvVector LayoutAssemblytyp::RowSize() const { return ::RowSize(RowEntries()); }
TmvVector LayoutAssemblytyp::LargestPartSize() const { return ::LargestPartSize(RowEntries()); }

void LayoutAssemblytyp::Arrange() {
  const auto placements = ArrangeRow(RowEntries());
  for (size_t i = 0; i < placements.size(); ++i) {
    // An empty placement leaves that part where it is.
    if (!placements[i]) continue;
    // Placement i belongs to Part(i + 1), because the entries were built starting from index 1.
    static_cast<LayoutPartyp*>(Part(static_cast<int>(i) + 1))->SetTransform(*placements[i]);
  }
}
