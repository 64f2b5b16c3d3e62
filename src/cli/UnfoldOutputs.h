#pragma once
// The files and reports the batch tool makes of an unfolded layout: the pattern DXF, the XY
// text, the SVG (with the page grid when pages were asked for), the page grid's size, and the
// "layout" object of the JSON report.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/UnfoldArguments.h"
#include "design/PatternOutline.h"
#include "layout/PrintPagesIcon.h"
#include "layout/SeamCheck.h"

#include <span>

class LayoutAssemblytyp;
struct LayoutNestReport;

/// The page grid over a layout's extents for the asked page size (millimetres; the whole sheet
/// is printable), arranged automatically.
void ArrangePages(TzvPrintPagesIcon& pages, const TzvUnfoldToolOptions& options, const TzvExtents& layoutExtents);

/// Writes the layout files the options ask for (-o, --aama, --xy, --svg, --pdf) from the pattern
/// outlines (finished for production when they carry a finish).
/// The SVG and the PDF draw the material of a nest under the patterns (`material`: the nest
/// report's, each sheet or the roll in a group "material" of the SVG).
/// Every written path is appended to `written`; a failure appends its message to `errors`.
void WriteLayoutFiles(const TzvUnfoldToolOptions& options, const std::vector<TzvPatternOutline>& patterns,
                      const TzvPrintPagesIcon* pages, std::vector<std::string>& written,
                      std::vector<std::string>& errors, const LayoutNestReport* nested = nullptr);

/// {"extents": [minx, miny, maxx, maxy], "patterns": [{"name": ..., "source": ..., "x": ...,
/// "y": ..., "angle": degrees}, ...], "pages": {"wide": w, "high": h, "page_width": mm,
/// "page_height": mm}} ("pages" only when given). Extents of an empty layout are null.
std::string LayoutJson(const LayoutAssemblytyp& layout, const TzvPrintPagesIcon* pages,
                       const LayoutNestReport* nested = nullptr);

/// [{"id": n, "length_3d": mm, "flat": [side 0, side 1], "sides": found, "flagged": bool}, ...]
std::string SeamCheckJson(std::span<const TzvSeamCheck> checks);
