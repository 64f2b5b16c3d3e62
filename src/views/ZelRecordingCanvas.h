#pragma once
// A canvas that keeps every drawing call it receives, with the pen and brush colours of the
// moment, so that tests can compare what a view drew without pixels.

#include "views/ZelCanvas.h"

#include <string>
#include <vector>

struct TzvCanvasCall {
  // "MoveTo", "LineTo", "Circle", "Text", "SegmentText" or "Polygon".
  std::string Kind;
  // MoveTo/LineTo: x y; Circle: x y r; Text: x y gap; SegmentText: x1 y1 x2 y2 gap;
  // Polygon: x y of every point.
  std::vector<double> Values;
  std::string Text;
  TzvTextCodes Codes;
  TzvColor Pen = 0;
  TzvColor Brush = 0;
};

class TzvRecordingCanvas : public TzvStateCanvas {
 public:
  explicit TzvRecordingCanvas(TzvRect2D window = {0.0, 0.0, 200.0, 100.0}) : TzvStateCanvas(window) {}

  const std::vector<TzvCanvasCall>& Calls() const { return FCalls; }
  // One line per call: the kind, then the values with at most three decimals, then the text
  // in quotes and the codes ("LineTo 10 20", "Text 5 5 2 \"A\" 1 1").
  std::vector<std::string> Lines() const;
  static std::string Format(const TzvCanvasCall& call);
  void Clear() { FCalls.clear(); }

  void Circle(double x, double y, double radius) override;
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void Text(std::string_view text, TzvTextCodes codes, double gap, double x, double y) override;
  void SegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap) override;
  void Polygon(std::span<const Tmv2DPoint> points) override;

 private:
  void Record(std::string kind, std::vector<double> values, std::string_view text = {}, TzvTextCodes codes = {});
  std::vector<TzvCanvasCall> FCalls;
};
