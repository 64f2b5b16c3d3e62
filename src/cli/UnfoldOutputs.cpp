/*
 * Turns a finished list of pattern outlines and a layout into the tool's output files and JSON
 * fragments. WriteLayoutFiles calls one writer for each output path the options name, and each
 * writer reports success or failure through the shared written and errors lists. The SVG and PDF
 * share one drawing function that puts the nest material, when there is any, beneath the patterns.
 * The page grid read here and in LayoutJson is the one ArrangePages sizes and fills over the
 * layout's extents. The JSON builders return bare text that the caller embeds in its per-file
 * object.
 */
#include "cli/UnfoldOutputs.h"

#include "cli/ToolJson.h"
#include "design/AamaDxfWriter.h"
#include "design/PatternDxfWriter.h"
#include "design/XYWriter.h"
#include "foundation/ZelOptions.h"
#include "layout/LayoutPart.h"
#include "layout/LayoutNest.h"
#include "layout/LayoutPdfWriter.h"
#include "layout/LayoutSvgWriter.h"
#include "layout/NestPageGroups.h"

#include <cmath>

void ArrangePages(TzvPrintPagesIcon& pages, const TzvUnfoldToolOptions& options, const TzvExtents& layoutExtents) {
  // Sheets lie as printed: world X runs down the sheet (its height), world Y across it.
  pages.SetPageSize(options.PageHeight, options.PageWidth);
  // Computes the grid of pages over the given extents, which the caller may widen beyond the
  // patterns, for example to cover nest material.
  pages.AutoArrange(layoutExtents);
}

void WriteLayoutFiles(const TzvUnfoldToolOptions& options, const std::vector<TzvPatternOutline>& patterns,
                      const TzvPrintPagesIcon* pages, std::vector<std::string>& written,
                      std::vector<std::string>& errors, const LayoutNestReport* nested) {
  // Records one writer's outcome: its path on success, otherwise the message it left in the shared
  // error string.
  const auto note = [&](bool ok, const std::string& path, const std::string& error) {
    if (ok) written.push_back(path);
    else errors.push_back(error);
  };
  std::string error;
  // Material is drawn first, inside its own "material" group, so the pattern outlines lie over it;
  // without a nest, or with no material, only the patterns are drawn.
  const auto draw = [&](TzvCADStream& s) {
    if (nested && !nested->Material.empty()) {
      s.BeginGroup("material");
      DrawNestMaterial(s, nested->Material);
      s.EndGroup();
    }
    DrawPatternOutlines(s, patterns);
  };
  if (!options.LayoutDxf.empty())
    note(WritePatternDxf(options.LayoutDxf, patterns, TzvPatternDxfOptions::FromSettings(), error), options.LayoutDxf,
         error);
  if (!options.Aama.empty())
    note(WriteAamaDxf(options.Aama, patterns, TzvOptionVariables::Instance().DrawMeshLines.Value(), error),
         options.Aama, error);
  if (!options.XY.empty())
    note(WritePatternXY(options.XY, patterns, TzvOptionVariables::Instance().ReportDecimals.Value(), error), options.XY,
         error);
  if (!options.Svg.empty()) {
    // The page grid goes into the SVG only with --pages; otherwise the writer gets no pages.
    note(WriteLayoutSvg(options.Svg, draw, options.Pages ? pages : nullptr, error), options.Svg, error);
  }
  if (!options.Pdf.empty()) {
    // Nested on sheets: each sheet's pages together, each sheet a page group of its own.
    std::vector<TzvLayoutDrawFunction> groups{draw};
    // Only for sheets (a positive nest height) does the default single group, which draws
    // everything, give way to one group per sheet; a roll keeps the single group. Each pattern is
    // drawn by index as a one-element span.
    if (nested && options.NestHeight > 0.0 && !nested->Material.empty())
      groups = NestPageGroups(nested->Material, static_cast<int>(patterns.size()), [&patterns](TzvCADStream& s, int i) {
        DrawPatternOutlines(s, std::span<const TzvPatternOutline>(&patterns[i], 1));
      });
    TzvLayoutPdfOptions pdf;
    pdf.PaperWidth = options.PageWidth;
    pdf.PaperHeight = options.PageHeight;
    // --page-overlap wins over the stored Page Overlap setting.
    pdf.Overlap = options.PageOverlap.value_or(TzvOptionVariables::Instance().PageOverlap.Value());
    pdf.OneSheet = options.OneSheet;
    note(WriteLayoutPdf(options.Pdf, groups, pdf, error), options.Pdf, error);
  }
}

std::string SeamCheckJson(std::span<const TzvSeamCheck> checks) {
  std::string json = "[";
  for (const TzvSeamCheck& c : checks) {
    // Anything beyond the opening bracket means an earlier entry, so a separator goes first.
    if (json.size() > 1) json += ", ";
    json += "{\"id\": " + std::to_string(c.Id) + ", \"length_3d\": " + JsonNumber(c.Length3D) + ", \"flat\": [" +
            JsonNumber(c.Flat[0]) + ", " + JsonNumber(c.Flat[1]) + "], \"sides\": " + std::to_string(c.Sides) +
            ", \"flagged\": " + (c.Flagged ? "true" : "false") + "}";
  }
  return json + "]";
}

std::string LayoutJson(const LayoutAssemblytyp& layout, const TzvPrintPagesIcon* pages,
                       const LayoutNestReport* nested) {
  std::string json = "{\"extents\": ";
  const TzvExtents box = layout.Extents();
  // An invalid box, as for a layout with nothing in it, is written as null instead of four
  // numbers.
  if (box.Valid) {
    json += "[" + JsonNumber(box.Min.x) + ", " + JsonNumber(box.Min.y) + ", " + JsonNumber(box.Max.x) + ", " +
            JsonNumber(box.Max.y) + "]";
  } else {
    json += "null";
  }
  json += ", \"patterns\": [";
  for (int i = 1; i <= layout.Count(); ++i) {
    // Only layout parts are listed; other parts are skipped without adding a separator.
    const auto* part = dynamic_cast<const LayoutPartyp*>(layout.Part(i));
    if (!part) continue;
    const TmvTransform& m = part->GetTransform();
    // The reported position is the origin of the part's transform.
    const TmvPoint at = FrameOrigin(m);
    // A separator is needed unless the array was just opened.
    if (json.back() != '[') json += ", ";
    // The angle comes from the transform's first row, in degrees: m(0,0) = 0 and m(0,1) = 1 give
    // atan2(1, 0) = 90. A part with no source gets null.
    json += "{\"name\": " + JsonString(part->Name()) + ", \"source\": " +
            (part->Source() ? JsonString(part->Source()->Name()) : std::string("null")) + ", \"x\": " +
            JsonNumber(at.x) + ", \"y\": " + JsonNumber(at.y) + ", \"angle\": " +
            JsonNumber(std::atan2(m(0, 1), m(0, 0)) * 180.0 / kPi) + "}";
  }
  json += "]";
  if (pages) {
    json += ", \"pages\": {\"wide\": " + std::to_string(pages->Wide()) + ", \"high\": " +
            std::to_string(pages->High()) + ", \"page_width\": " + JsonNumber(pages->PageWidth()) +
            ", \"page_height\": " + JsonNumber(pages->PageHeight()) + "}";
  }
  // Nest figures appear only when a nest ran; Unplaced holds the names of patterns the nest could
  // not fit.
  if (nested) {
    json += ", \"utilisation\": " + JsonNumber(nested->Utilisation) + ", \"sheets\": " +
            std::to_string(nested->Sheets) + ", \"length\": " + JsonNumber(nested->Length) + ", \"unplaced\": [";
    for (size_t i = 0; i < nested->Unplaced.size(); ++i) json += (i ? ", " : "") + JsonString(nested->Unplaced[i]);
    json += "]";
  }
  return json + "}";
}
