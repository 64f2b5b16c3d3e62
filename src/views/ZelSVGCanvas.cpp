/*
 * Builds an SVG document as text. Drawing calls append elements to a body string, while
 * consecutive MoveTo and LineTo calls collect into one open path whose stroke comes from the pen
 * at flush time. Any pen change, circle, polygon or text first flushes that path, so elements keep
 * their drawing order and each path has one stroke. Document wraps the body in the header and the
 * optional background and appends the still-open path; SaveToFile writes the result through a
 * temporary file.
 */
#include "views/ZelSVGCanvas.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Number in "C" form with at most four decimals.
// Never "nan" or "inf": such a point is written as 0 (the SVG writer refuses those documents).
std::string Num(double v) {
  // Non-finite and tiny values become 0, so NaN never reaches the output and -0.00001 prints "0",
  // not "-0".
  if (!std::isfinite(v) || std::fabs(v) < 0.00005) v = 0.0;
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 4);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string ColorText(TzvColor c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", ColorRed(c), ColorGreen(c), ColorBlue(c));
  return buffer;
}

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

// Horizontal code 1 centres the text on x and 2 ends it there; any other code starts it there.
const char* Anchor(int horizontal) {
  switch (horizontal) {
    case 1: return "middle";
    case 2: return "end";
    default: return "start";
  }
}

// Vertical code 1 centres the text on y and 2 puts its bottom edge there; any other code puts its
// top edge there.
const char* Baseline(int vertical) {
  switch (vertical) {
    case 1: return "central";
    case 2: return "text-after-edge";
    default: return "text-before-edge";
  }
}

}  // namespace

// The window is in output units: 210 x 297 mm at 10 units per mm gives a 2100 x 2970 window.
TzvSVGCanvas::TzvSVGCanvas(double widthMM, double heightMM, double unitsPerMM)
    : TzvStateCanvas({0.0, 0.0, widthMM * unitsPerMM, heightMM * unitsPerMM}),
      FWidthMM(widthMM), FHeightMM(heightMM), FUnitsPerMM(unitsPerMM) {}

std::string TzvSVGCanvas::StrokeAttributes() const {
  if (PenStyle() == TzvPenStyle::Clear) return " stroke=\"none\"";
  std::string a = " stroke=\"" + ColorText(PenColor()) + "\" stroke-width=\"" + Num(PenWidth()) + "\"";
  const double w = PenWidth();
  switch (PenStyle()) {
    // Dash patterns scale with the pen width; a dashed pen of width 0.5 gives "3 1.5".
    case TzvPenStyle::Dash: a += " stroke-dasharray=\"" + Num(6 * w) + " " + Num(3 * w) + "\""; break;
    case TzvPenStyle::Dot: a += " stroke-dasharray=\"" + Num(w) + " " + Num(2 * w) + "\""; break;
    case TzvPenStyle::DashDot:
      a += " stroke-dasharray=\"" + Num(6 * w) + " " + Num(2 * w) + " " + Num(w) + " " + Num(2 * w) + "\"";
      break;
    default: break;
  }
  return a;
}

void TzvSVGCanvas::FlushPath() {
  // A path made only of MoveTo calls has nothing to stroke and is dropped without being written.
  if (FPathHasLine) FBody += "<path d=\"" + FPath + "\" fill=\"none\"" + StrokeAttributes() + "/>\n";
  FPath.clear();
  FPathHasLine = false;
}

void TzvSVGCanvas::SetPenColor(TzvColor c) {
  // The open path is written before the pen changes, because StrokeAttributes reads the pen at
  // flush time and would otherwise give the earlier lines the new pen.
  if (c != PenColor()) FlushPath();
  TzvStateCanvas::SetPenColor(c);
}

void TzvSVGCanvas::SetPenWidth(double w) {
  if (w != PenWidth()) FlushPath();
  TzvStateCanvas::SetPenWidth(w);
}

void TzvSVGCanvas::SetPenStyle(TzvPenStyle s) {
  if (s != PenStyle()) FlushPath();
  TzvStateCanvas::SetPenStyle(s);
}

void TzvSVGCanvas::MoveTo(double x, double y) {
  SetPenPosition(x, y);
  // A MoveTo starts a new subpath inside the open path instead of flushing, so polylines drawn
  // with one pen share a single path element.
  FPath += (FPath.empty() ? "M" : " M") + Num(x) + " " + Num(y);
}

void TzvSVGCanvas::LineTo(double x, double y) {
  // A LineTo with no open path starts the path at the current pen position, so the path data
  // always begins with an M command.
  if (FPath.empty()) {
    const Tmv2DPoint at = PenPosition();
    FPath = "M" + Num(at.x) + " " + Num(at.y);
  }
  SetPenPosition(x, y);
  FPath += " L" + Num(x) + " " + Num(y);
  FPathHasLine = true;
}

void TzvSVGCanvas::Circle(double x, double y, double radius) {
  FlushPath();
  FBody += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + Num(radius) + "\" fill=\"none\"" +
           StrokeAttributes() + "/>\n";
}

void TzvSVGCanvas::Polygon(std::span<const Tmv2DPoint> points) {
  // An empty point list writes nothing and leaves the open path open.
  if (points.empty()) return;
  FlushPath();
  std::string list;
  for (const auto& p : points) {
    if (!list.empty()) list += ' ';
    list += Num(p.x) + "," + Num(p.y);
  }
  const std::string fill = BrushStyle() == TzvBrushStyle::Clear ? "none" : ColorText(BrushColor());
  FBody += "<polygon points=\"" + list + "\" fill=\"" + fill + "\"" + StrokeAttributes() + "/>\n";
}

void TzvSVGCanvas::Text(std::string_view text, TzvTextCodes codes, double gap, double x, double y) {
  FlushPath();
  // The anchor and baseline place the text as the codes ask without measuring it.
  const double tx = codes.Horizontal == 0 ? x + gap : codes.Horizontal == 2 ? x - gap : x;
  // Start and end anchors move the text away from the point by the gap, and top and bottom
  // baselines do the same; centred codes ignore the gap.
  const double ty = codes.Vertical == 0 ? y + gap : codes.Vertical == 2 ? y - gap : y;
  const TzvFont font = Font();
  // A 12-point font is 12 x 25.4 / 72 = 4.2333 mm, which at 10 units per mm is 42.333 units.
  const double size = font.Size * 25.4 / 72.0 * FUnitsPerMM;  // points to output units
  FBody += "<text x=\"" + Num(tx) + "\" y=\"" + Num(ty) + "\" font-family=\"" + Escape(font.Name) +
           "\" font-size=\"" + Num(size) + "\" fill=\"" + ColorText(font.Color) + "\" text-anchor=\"" +
           Anchor(codes.Horizontal) + "\" dominant-baseline=\"" + Baseline(codes.Vertical) + "\"" +
           (font.Bold ? " font-weight=\"bold\"" : "") + (font.Italic ? " font-style=\"italic\"" : "") + ">" +
           Escape(text) + "</text>\n";
}

void TzvSVGCanvas::SegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap) {
  // SegmentTextCodes derives the codes from the segment, and the text is placed at the segment's
  // start point.
  Text(text, SegmentTextCodes(segment, codes), gap, segment.start.x, segment.start.y);
}

std::string TzvSVGCanvas::Document() const {
  const TzvRect2D w = Window();
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // Width and height are given in millimetres against a viewBox in output units, so UnitsPerMM
  // units make one millimetre.
  doc += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Num(FWidthMM) + "mm\" height=\"" +
         Num(FHeightMM) + "mm\" viewBox=\"0 0 " + Num(w.Width()) + " " + Num(w.Height()) + "\">\n";
  if (FHasBackground)
    doc += "<rect x=\"0\" y=\"0\" width=\"" + Num(w.Width()) + "\" height=\"" + Num(w.Height()) + "\" fill=\"" +
           ColorText(FBackground) + "\"/>\n";
  doc += FBody;
  // The open path is appended without flushing, so Document stays const and can be called again
  // while drawing goes on.
  if (FPathHasLine) doc += "<path d=\"" + FPath + "\" fill=\"none\"" + StrokeAttributes() + "/>\n";
  doc += "</svg>\n";
  return doc;
}

bool TzvSVGCanvas::SaveToFile(const std::string& path, std::string& error) const {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "Cannot write \"" + temporary + "\": " + std::strerror(errno);
      return false;
    }
    out << Document();
    // Closing flushes the stream, so a failure during that final write shows up in the check
    // below.
    out.close();
    if (!out) {
      error = "Cannot write \"" + temporary + "\": " + std::strerror(errno);
      // The partial temporary file is removed so no truncated document is left behind.
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "Cannot rename \"" + temporary + "\" to \"" + path + "\": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
