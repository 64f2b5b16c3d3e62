#pragma once
// SVG of a layout at true scale: the layout drawn through the views' SVG canvas, one
// millimetre of the layout one millimetre of the document, world +X to the right and +Y up,
// with a margin around the drawing and the printer page grid when one is given.

#include "design/PatternOutline.h"
#include "layout/PrintPagesIcon.h"

#include <span>
#include <string>

/// Draws pattern outlines into a stream: borders as closed polylines in the border colour,
/// mesh lines in the mesh colour, each placed on the layout.
void DrawPatternOutlines(TzvCADStream& stream, std::span<const TzvPatternOutline> patterns);

/// The SVG document; `pages` (optional) adds the page grid. `marginMM` surrounds the drawing.
/// `nonFinite` (optional) receives how many drawn points were not finite (left out).
std::string LayoutSvgText(const TzvLayoutDrawFunction& drawLayout, const TzvPrintPagesIcon* pages,
                          double marginMM = 10.0, std::size_t* nonFinite = nullptr);
/// Writes the document atomically; false with a message naming the file.
bool WriteLayoutSvg(const std::string& path, const TzvLayoutDrawFunction& drawLayout, const TzvPrintPagesIcon* pages,
                    std::string& error, double marginMM = 10.0);
