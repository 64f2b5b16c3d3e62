/*
 * Records each drawing call as a kind, its numbers, any text with its codes, and the pen and brush
 * colours in effect at that moment. Format and Lines then turn the records into one text line per
 * call for comparison.
 */
#include "views/ZelRecordingCanvas.h"

#include <charconv>
#include <cmath>

namespace {

// Fixed notation with at most three decimals, trailing zeros and "-0" removed.
void AppendNumber(std::string& out, double v) {
  // Values under half a thousandth snap to 0, so -0.0004 prints "0" rather than "-0" once the
  // zeros are stripped.
  if (std::fabs(v) < 0.0005) v = 0.0;
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
  // On a conversion error the text is empty, and the dot test below then skips the trimming.
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // Trailing zeros are stripped only after a decimal point: 2.500 becomes "2.5" and 100.000
  // becomes "100", because the loop stops at the dot.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  out += text;
}

}  // namespace

std::string TzvRecordingCanvas::Format(const TzvCanvasCall& call) {
  std::string line = call.Kind;
  for (double v : call.Values) {
    line += ' ';
    AppendNumber(line, v);
  }
  // Only the two text kinds append text and codes; for other kinds the stored Text is empty and is
  // left out.
  if (call.Kind == "Text" || call.Kind == "SegmentText") {
    line += " \"" + call.Text + "\" " + std::to_string(call.Codes.Horizontal) + ' ' +
            std::to_string(call.Codes.Vertical);
  }
  return line;
}

std::vector<std::string> TzvRecordingCanvas::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(FCalls.size());
  for (const auto& call : FCalls) lines.push_back(Format(call));
  return lines;
}

void TzvRecordingCanvas::Record(std::string kind, std::vector<double> values, std::string_view text,
                                TzvTextCodes codes) {
  // The colours are read when the call is recorded, so a later pen change does not alter calls
  // already stored.
  FCalls.push_back({std::move(kind), std::move(values), std::string(text), codes, PenColor(), BrushColor()});
}

void TzvRecordingCanvas::Circle(double x, double y, double radius) { Record("Circle", {x, y, radius}); }

void TzvRecordingCanvas::MoveTo(double x, double y) {
  // The canvas's pen position follows the recorded moves.
  SetPenPosition(x, y);
  Record("MoveTo", {x, y});
}

void TzvRecordingCanvas::LineTo(double x, double y) {
  SetPenPosition(x, y);
  Record("LineTo", {x, y});
}

void TzvRecordingCanvas::Text(std::string_view text, TzvTextCodes codes, double gap, double x, double y) {
  Record("Text", {x, y, gap}, text, codes);
}

void TzvRecordingCanvas::SegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes,
                                     double gap) {
  const TmvPoint end = EndPoint(segment);
  Record("SegmentText", {segment.start.x, segment.start.y, end.x, end.y, gap}, text, codes);
}

void TzvRecordingCanvas::Polygon(std::span<const Tmv2DPoint> points) {
  std::vector<double> values;
  values.reserve(points.size() * 2);
  for (const auto& p : points) {
    values.push_back(p.x);
    values.push_back(p.y);
  }
  Record("Polygon", std::move(values));
}
