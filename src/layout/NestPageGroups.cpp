#include "layout/NestPageGroups.h"

#include <memory>

#include "layout/LayoutNest.h"
#include "views/ZelCADStream.h"

int NestSheetOf(const std::vector<NestBox>& material, const TzvExtents& box) {
  if (!box.Valid) return -1;
  const double x = 0.5 * (box.Min.x + box.Max.x), y = 0.5 * (box.Min.y + box.Max.y);
  for (size_t i = 0; i < material.size(); ++i) {
    const NestBox& b = material[i];
    if (x >= b.MinX && x <= b.MaxX && y >= b.MinY && y <= b.MaxY) return static_cast<int>(i);
  }
  return -1;
}

void AssignNestSheets(std::vector<TzvPatternOutline>& outlines, const std::vector<NestBox>& material) {
  for (TzvPatternOutline& outline : outlines) {
    TzvExtents box;
    for (const auto& border : outline.Borders)
      for (const Tmv2DPoint& p : border) box.Add(PlacedPoint(outline, p));
    outline.Sheet = NestSheetOf(material, box) + 1;
  }
}

std::vector<TzvLayoutDrawFunction> NestPageGroups(const std::vector<NestBox>& material, int items,
                                                  const std::function<void(TzvCADStream&, int)>& drawItem) {
  // Each item's group, from where its drawing lies; the last group holds those off the sheets.
  const int sheets = static_cast<int>(material.size());
  auto members = std::make_shared<std::vector<std::vector<int>>>(sheets + 1);
  for (int i = 0; i < items; ++i) {
    const int sheet = NestSheetOf(material, TzvExtentsCADStream::Measure([&](TzvCADStream& s) { drawItem(s, i); }));
    (*members)[sheet < 0 ? sheets : sheet].push_back(i);
  }
  std::vector<TzvLayoutDrawFunction> groups;
  for (int g = 0; g <= sheets; ++g) {
    if (g == sheets && (*members)[g].empty()) break;
    groups.push_back([members, g, sheets, material, drawItem](TzvCADStream& s) {
      if (g < sheets) DrawNestSheet(s, material[g], sheets > 1 ? g + 1 : 0);
      for (int i : (*members)[g]) drawItem(s, i);
    });
  }
  return groups;
}
