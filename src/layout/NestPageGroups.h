#pragma once
// A layout nested on sheets, in page groups: one group per sheet of material, holding the
// sheet and the patterns on it, so that each output keeps a sheet's pieces together (the PDF
// prints each group's pages after the other's, the pattern DXF puts each in a block).

#include <functional>
#include <vector>

#include "design/PatternOutline.h"
#include "layout/NestGeometry.h"
#include "layout/PrintPagesIcon.h"

/// The index of the sheet of `material` that holds the centre of `box`; -1 for none.
int NestSheetOf(const std::vector<NestBox>& material, const TzvExtents& box);

/// Sets every outline's Sheet (1-based) from where it lies on the material; 0 off every sheet.
void AssignNestSheets(std::vector<TzvPatternOutline>& outlines, const std::vector<NestBox>& material);

/// The layout's page groups: group s draws sheet s of the material (numbered when there are
/// several) and the items whose drawing's centre lies on it; the items on no sheet make one
/// more group after them. Without material, one group of every item. `drawItem` draws item i
/// (0 .. items - 1) and must stay valid while the groups are used.
std::vector<TzvLayoutDrawFunction> NestPageGroups(const std::vector<NestBox>& material, int items,
                                                  const std::function<void(TzvCADStream&, int)>& drawItem);
