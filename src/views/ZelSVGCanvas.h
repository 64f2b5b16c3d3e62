#pragma once
// A canvas that writes an SVG document at true scale: the document's size is given in
// millimetres and one millimetre holds UnitsPerMM output units, so a view whose scale is
// UnitsPerMM (output units per world millimetre) draws the world 1:1.

#include "views/ZelCanvas.h"

#include <string>

class TzvSVGCanvas : public TzvStateCanvas {
 public:
  // widthMM x heightMM millimetres; the window is (0, 0, widthMM * unitsPerMM, heightMM * unitsPerMM).
  TzvSVGCanvas(double widthMM, double heightMM, double unitsPerMM = 10.0);

  double UnitsPerMM() const { return FUnitsPerMM; }
  // Fills the whole document with a colour before anything else (none by default).
  void SetBackground(TzvColor c) { FBackground = c; FHasBackground = true; }

  void Circle(double x, double y, double radius) override;
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void Text(std::string_view text, TzvTextCodes codes, double gap, double x, double y) override;
  void SegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap) override;
  void Polygon(std::span<const Tmv2DPoint> points) override;
  // <g class="kind"> ... </g>
  void BeginGroup(std::string_view kind) override;
  void EndGroup() override;
  // A pen change ends the open path, so that each path keeps one stroke.
  void SetPenColor(TzvColor c) override;
  void SetPenWidth(double w) override;
  void SetPenStyle(TzvPenStyle s) override;

  // The complete document (the open path included).
  std::string Document() const;
  // Writes the document to a temporary file beside `path` and renames it; on failure answers
  // false with a message naming the file and the reason.
  bool SaveToFile(const std::string& path, std::string& error) const;

 private:
  void FlushPath();
  std::string StrokeAttributes() const;
  double FWidthMM, FHeightMM, FUnitsPerMM;
  TzvColor FBackground = zvColors::White;
  bool FHasBackground = false;
  std::string FBody;
  std::string FPath;        // the open path's data
  bool FPathHasLine = false;
};
