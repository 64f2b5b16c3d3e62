/*
 * Writes pattern outlines as AAMA-style DXF text. Each pattern becomes a block drawn in its own
 * local coordinates, with the cut line, the piece text, the sew line, notches, the grain line,
 * labels and optional mesh lines on fixed layers. The ENTITIES section then inserts every block at
 * its transform's origin and rotation, and the block and insert names come from the same
 * DxfBlockName call on the piece's name and index.
 */
#include "design/AamaDxfWriter.h"

#include "design/DxfOutput.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pattern coordinates are planar, so z is always 0.
TmvPoint Local(const Tmv2DPoint& p) { return MakePoint(p.x, p.y, 0.0); }

void WriteLoops(TzvDXFOutput& dxf, std::string_view layer, std::span<const TzvPatternLoop> loops) {
  std::vector<TmvPoint> points;
  for (const TzvPatternLoop& loop : loops) {
    // Empty loops are skipped, and every loop is written closed.
    if (loop.empty()) continue;
    points.clear();
    for (const Tmv2DPoint& p : loop) points.push_back(Local(p));
    dxf.Polyline(layer, points, true);
  }
}

// The piece's text sits at its lowest left corner, one line above the other, small enough for
// the piece.
void WritePieceText(TzvDXFOutput& dxf, const TzvPatternOutline& pattern, std::span<const TzvPatternLoop> cut) {
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (const TzvPatternLoop& loop : cut)
    for (const Tmv2DPoint& p : loop) {
      minX = std::min(minX, p.x), minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
  // Without points the box falls back to 0..10, so the text still has a place and a height: 0.04 ×
  // 10 = 0.4, which is clamped to 1.0. A 300 × 100 piece gets 0.04 × 100 = 4.
  if (minX > maxX) minX = minY = 0.0, maxX = maxY = 10.0;
  const double height = std::clamp(0.04 * std::min(maxX - minX, maxY - minY), 1.0, 6.0);
  const std::string lines[] = {"Piece Name: " + pattern.Name, "Quantity: " + std::to_string(pattern.Quantity)};
  // The first line sits 1.5 heights below the lowest point, and each following line another 1.5
  // heights lower.
  double y = minY - 1.5 * height;
  for (const std::string& line : lines) {
    dxf.Pair(0, "TEXT");
    dxf.Pair(8, zvAamaCutLayer);
    dxf.PointPair(10, MakePoint(minX, y, 0.0));
    dxf.Pair(40, height);
    dxf.Pair(1, line);
    y -= 1.5 * height;
  }
}

void WriteBlock(TzvDXFOutput& dxf, const TzvPatternOutline& pattern, std::size_t index, bool meshLines) {
  dxf.Pair(0, "BLOCK");
  dxf.Pair(8, "0");
  dxf.Pair(2, DxfBlockName(pattern.Name, index));
  dxf.Pair(70, 0);
  dxf.PointPair(10, MakePoint(0.0, 0.0, 0.0));
  // With a finish, the cut line is the finish's CutLines and the borders become the sew line when
  // there is an allowance; without one, the borders are the cut line.
  const TzvPatternFinish* finish = pattern.Finish ? &*pattern.Finish : nullptr;
  const std::span<const TzvPatternLoop> cut = finish ? std::span<const TzvPatternLoop>(finish->CutLines)
                                                     : std::span<const TzvPatternLoop>(pattern.Borders);
  WriteLoops(dxf, zvAamaCutLayer, cut);
  WritePieceText(dxf, pattern, cut);
  if (finish) {
    if (finish->HasAllowance) WriteLoops(dxf, zvAamaSewLayer, pattern.Borders);
    for (const auto& [a, b] : finish->Notches) dxf.Line(zvAamaNotchLayer, Local(a), Local(b));
    // The grain line is its shaft: the heads are drawing, not pattern data.
    if (!finish->GrainLine.empty())
      dxf.Line(zvAamaGrainLayer, Local(finish->GrainLine[0][0]), Local(finish->GrainLine[0][1]));
    for (const TzvPatternLabel& label : finish->Labels)
      if (!label.PieceName)
        dxf.Text(zvAamaAnnotationLayer, Local(label.At), label.Height, label.Angle, label.Text);
  }
  if (meshLines)
    for (const auto& [a, b] : pattern.MeshLines) dxf.Line(zvAamaInternalLayer, Local(a), Local(b));
  dxf.Pair(0, "ENDBLK");
  dxf.Pair(8, "0");
}

}  // namespace

std::string AamaDxfText(std::span<const TzvPatternOutline> patterns, bool meshLines) {
  TzvDXFOutput dxf;
  const std::string_view layers[] = {zvAamaCutLayer, zvAamaNotchLayer, zvAamaGrainLayer,
                                     zvAamaInternalLayer, zvAamaSewLayer, zvAamaAnnotationLayer};
  dxf.BeginFile(layers);
  dxf.BeginSection("BLOCKS");
  for (std::size_t i = 0; i < patterns.size(); ++i) WriteBlock(dxf, patterns[i], i, meshLines);
  dxf.BeginSection("ENTITIES");
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const TmvTransform& m = patterns[i].Placement;
    dxf.Pair(0, "INSERT");
    dxf.Pair(8, zvAamaCutLayer);
    dxf.Pair(2, DxfBlockName(patterns[i].Name, i));
    dxf.PointPair(10, FrameOrigin(m));
    // The rotation in degrees comes from the transform's first row: m(0,0) = 0 and m(0,1) = 1 give
    // atan2(1, 0) = 90.
    dxf.Pair(50, std::atan2(m(0, 1), m(0, 0)) * 180.0 / kPi);
  }
  dxf.EndFile();
  return dxf.Text();
}

bool WriteAamaDxf(const std::string& path, std::span<const TzvPatternOutline> patterns, bool meshLines,
                  std::string& error) {
  // The whole text is built before anything is saved.
  return SaveTextAtomically(path, AamaDxfText(patterns, meshLines), error);
}
