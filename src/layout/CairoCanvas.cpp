/*
 * Draws lines, circles, filled polygons and texts on a cairo context, batching consecutive LineTo
 * segments into one open path that is stroked only when something forces a flush: a pen change, a
 * shape, a text or End. Stroke reads colour, width and dash from the pen state at stroke time, so
 * the pen must not change while a path is open; each pen setter therefore flushes before it
 * changes anything. Without a context, every call draws nothing, but MoveTo and LineTo still
 * update the pen position.
 */
#include "layout/CairoCanvas.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <string>

namespace {
// Worked example: with 10 units per mm, a pen of width 1 strokes 0.25 * 10 = 2.5 units wide, and a
// pen of width 3 strokes 7.5 units wide.
constexpr double kLineWidthMM = 0.25;
TzvColor Printable(TzvColor c) { return c == zvColors::White ? zvColors::Black : c; }
}  // namespace

void TzvCairoCanvas::SetSource(TzvColor c) {
  cairo_set_source_rgb(FContext, ColorRed(c) / 255.0, ColorGreen(c) / 255.0, ColorBlue(c) / 255.0);
}

void TzvCairoCanvas::Stroke() {
  SetSource(PenColor());
  const double lineWidth = kLineWidthMM * FUnitsPerMM;
  cairo_set_line_width(FContext, std::max(1.0, PenWidth()) * lineWidth);
  // Dash lengths scale with twice the width-one line, not with the pen width. At 10 units per mm,
  // unit = 5, so a dash is 30 on and 15 off for every pen width.
  const double unit = 2.0 * lineWidth;
  static const std::array<double, 4> none{}, dash{6, 3, 0, 0}, dot{1, 2, 0, 0}, dashDot{6, 2, 1, 2};
  switch (PenStyle()) {
    case TzvPenStyle::Solid: cairo_set_dash(FContext, none.data(), 0, 0.0); break;
    case TzvPenStyle::Dash:
    case TzvPenStyle::Dot:
    case TzvPenStyle::DashDot: {
      const auto& pattern = PenStyle() == TzvPenStyle::Dash ? dash : PenStyle() == TzvPenStyle::Dot ? dot : dashDot;
      // Dash and Dot use only their first two entries; the trailing zeros are padding.
      const int count = PenStyle() == TzvPenStyle::DashDot ? 4 : 2;
      std::array<double, 4> scaled{};
      for (int i = 0; i < count; ++i) scaled[i] = pattern[i] * unit;
      cairo_set_dash(FContext, scaled.data(), count, 0.0);
      break;
    }
    // A clear pen drops the path without stroking it.
    case TzvPenStyle::Clear: cairo_new_path(FContext); return;
  }
  cairo_stroke(FContext);
}

void TzvCairoCanvas::Flush() {
  if (!FContext) return;
  // A path holding only MoveTo points is discarded rather than stroked.
  if (FPathHasLine) Stroke();
  else cairo_new_path(FContext);
  FPathHasLine = false;
}

void TzvCairoCanvas::End() {
  Flush();
  FContext = nullptr;
}

void TzvCairoCanvas::SetPenColor(TzvColor c) {
  // The comparison is made after mapping white to black, so asking for white while the pen is
  // already black does not flush.
  if (Printable(c) == PenColor()) return;
  Flush();
  TzvStateCanvas::SetPenColor(Printable(c));
}

void TzvCairoCanvas::SetPenWidth(double w) {
  if (w == PenWidth()) return;
  Flush();
  TzvStateCanvas::SetPenWidth(w);
}

void TzvCairoCanvas::SetPenStyle(TzvPenStyle s) {
  if (s == PenStyle()) return;
  Flush();
  TzvStateCanvas::SetPenStyle(s);
}

void TzvCairoCanvas::MoveTo(double x, double y) {
  SetPenPosition(x, y);
  if (FContext) cairo_move_to(FContext, x, y);
}

void TzvCairoCanvas::LineTo(double x, double y) {
  SetPenPosition(x, y);
  if (!FContext) return;
  cairo_line_to(FContext, x, y);
  FPathHasLine = true;
}

void TzvCairoCanvas::Circle(double x, double y, double radius) {
  if (!FContext) return;
  Flush();
  // Starting a new sub-path keeps cairo from joining the current point to the start of the arc
  // with a line.
  cairo_new_sub_path(FContext);
  cairo_arc(FContext, x, y, radius, 0.0, 2.0 * kPi);
  FPathHasLine = true;
  Flush();
}

void TzvCairoCanvas::Polygon(std::span<const Tmv2DPoint> points) {
  if (!FContext || points.empty()) return;
  Flush();
  cairo_move_to(FContext, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(FContext, points[i].x, points[i].y);
  cairo_close_path(FContext);
  // fill_preserve keeps the closed path, so Flush then strokes the outline over the fill in the
  // pen colour.
  if (BrushStyle() == TzvBrushStyle::Solid) {
    SetSource(BrushColor());
    cairo_fill_preserve(FContext);
  }
  FPathHasLine = true;
  Flush();
}

void TzvCairoCanvas::Text(std::string_view text, TzvTextCodes codes, double /*gap*/, double x, double y) {
  if (!FContext || text.empty()) return;
  Flush();
  const TzvFont font = Font();
  // One point is 25.4 / 72 mm. At 10 units per mm, an 8 pt default font is about 28.2 units high.
  const double unitsPerPoint = FUnitsPerMM * 25.4 / 72.0;
  cairo_select_font_face(FContext, "sans-serif", font.Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(FContext, (font.Size > 0 ? font.Size : 8.0) * unitsPerPoint);
  const std::string s(text);
  cairo_font_extents_t fe;
  cairo_font_extents(FContext, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(FContext, s.c_str(), &te);
  const double w = te.x_advance, h = fe.ascent + fe.descent;
  double left = x, top = y;
  // Horizontal code 1 centres the advance width on x and 2 ends it at x. Vertical codes do the
  // same with ascent plus descent, and the baseline is set ascent below the resulting top.
  if (codes.Horizontal == 1) left -= w / 2.0;
  else if (codes.Horizontal == 2) left -= w;
  if (codes.Vertical == 1) top -= h / 2.0;
  else if (codes.Vertical == 2) top -= h;
  SetSource(Printable(font.Color));
  cairo_move_to(FContext, left, top + fe.ascent);
  cairo_show_text(FContext, s.c_str());
  // This clears the current point left by the move, so a later Flush has nothing to stroke from
  // the text.
  cairo_new_path(FContext);
}
