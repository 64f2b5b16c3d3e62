/*
 * Paints the view's 2D calls with a QPainter held between Begin and End. Line and LineTo only
 * append to a batch, which Flush paints with one drawLines call. Each pen setter and every other
 * primitive flushes first, so collected segments keep the pen they were made with and the drawing
 * order holds. Pen state lives in the TzvStateCanvas base, and ApplyPen copies it to the painter.
 */
#include "ui/QtCanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

QColor ToQColor(TzvColor color) { return QColor(int(ColorRed(color)), int(ColorGreen(color)), int(ColorBlue(color))); }
TzvColor FromQColor(const QColor& color) {
  return MakeColor(unsigned(color.red()), unsigned(color.green()), unsigned(color.blue()));
}

namespace {

// Projected coordinates of far-away geometry can exceed what the raster engine handles; such
// segments are clipped by the widget anyway, so they are clamped to a generous range.
constexpr double kLimit = 1e6;
// NaN or infinite values become 0; finite ones are held to ±1e6, so 3e8 becomes 1e6.
double Clamp(double v) { return std::isfinite(v) ? std::fmax(-kLimit, std::fmin(kLimit, v)) : 0.0; }

Qt::PenStyle ToQt(TzvPenStyle s) {
  switch (s) {
    case TzvPenStyle::Dash: return Qt::DashLine;
    case TzvPenStyle::Dot: return Qt::DotLine;
    case TzvPenStyle::DashDot: return Qt::DashDotLine;
    case TzvPenStyle::Clear: return Qt::NoPen;
    // Solid and any other style draw a solid line.
    default: return Qt::SolidLine;
  }
}

}  // namespace

TzvQtCanvas::~TzvQtCanvas() = default;

void TzvQtCanvas::Begin(QPainter* painter) {
  fPainter = painter;
  fLines.clear();
  // The painter gets the canvas's current pen from the start.
  ApplyPen();
}

void TzvQtCanvas::End() {
  Flush();
  fPainter = nullptr;
}

void TzvQtCanvas::Flush() {
  if (fPainter && !fLines.isEmpty()) fPainter->drawLines(fLines);
  fLines.clear();
}

void TzvQtCanvas::ApplyPen() {
  if (!fPainter) return;
  QPen pen(ToQColor(PenColor()));
  pen.setStyle(ToQt(PenStyle()));
  // Widths up to 1 give Qt's zero-width cosmetic pen, one pixel wide at any scale. For example,
  // 0.5 and 1 both draw one pixel, while 2.5 stays 2.5.
  pen.setWidthF(PenWidth() <= 1.0 ? 0.0 : PenWidth());  // cosmetic one-pixel pen: the fast path
  fPainter->setPen(pen);
  fPainter->setCompositionMode(PenMode() == TzvPenMode::Xor ? QPainter::RasterOp_SourceXorDestination
                                                            : QPainter::CompositionMode_SourceOver);
}

void TzvQtCanvas::SetPenColor(TzvColor c) {
  // An unchanged value returns early, so repeating the same pen for each element neither flushes
  // the batch nor touches the painter.
  if (c == PenColor()) return;
  Flush();
  TzvStateCanvas::SetPenColor(c);
  ApplyPen();
}

void TzvQtCanvas::SetPenMode(TzvPenMode m) {
  if (m == PenMode()) return;
  Flush();
  TzvStateCanvas::SetPenMode(m);
  ApplyPen();
}

void TzvQtCanvas::SetPenStyle(TzvPenStyle s) {
  if (s == PenStyle()) return;
  Flush();
  TzvStateCanvas::SetPenStyle(s);
  ApplyPen();
}

void TzvQtCanvas::SetPenWidth(double w) {
  if (w == PenWidth()) return;
  Flush();
  TzvStateCanvas::SetPenWidth(w);
  ApplyPen();
}

void TzvQtCanvas::MoveTo(double x, double y) { SetPenPosition(x, y); }

void TzvQtCanvas::LineTo(double x, double y) {
  const Tmv2DPoint from = PenPosition();
  Line(from.x, from.y, x, y);
}

void TzvQtCanvas::Line(double x1, double y1, double x2, double y2) {
  // Only collected here; without a painter the batch is dropped unpainted at the next Flush.
  fLines.append(QLineF(Clamp(x1), Clamp(y1), Clamp(x2), Clamp(y2)));
  SetPenPosition(x2, y2);
}

void TzvQtCanvas::Pixel(double x, double y) {
  Flush();
  if (fPainter) fPainter->drawPoint(QPointF(Clamp(x), Clamp(y)));
  SetPenPosition(x, y);
}

void TzvQtCanvas::Circle(double x, double y, double radius) {
  Flush();
  if (!fPainter) return;
  fPainter->setBrush(Qt::NoBrush);
  fPainter->drawEllipse(QPointF(Clamp(x), Clamp(y)), radius, radius);
}

void TzvQtCanvas::Text(std::string_view text, TzvTextCodes codes, double gap, double x, double y) {
  Flush();
  if (!fPainter) return;
  const TzvFont f = Font();
  QFont font(QString::fromStdString(f.Name));
  // A size of zero or less falls back to 8 points.
  font.setPointSizeF(f.Size > 0 ? f.Size : 8.0);
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  const QString s = QString::fromUtf8(text.data(), int(text.size()));
  const QFontMetricsF metrics(font);
  // The base places the box from the codes and gap using the measured size. drawText wants a
  // baseline, hence the ascent added to the box's top.
  const Tmv2DPoint origin = TextBoxOrigin(codes, gap, x, y, metrics.horizontalAdvance(s), metrics.height());
  fPainter->save();
  fPainter->setFont(font);
  fPainter->setPen(ToQColor(f.Color));
  fPainter->drawText(QPointF(Clamp(origin.x), Clamp(origin.y) + metrics.ascent()), s);
  fPainter->restore();
}

void TzvQtCanvas::SegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap) {
  const TzvTextCodes placed = SegmentTextCodes(segment, codes);
  Text(text, placed, gap, segment.start.x, segment.start.y);
}

void TzvQtCanvas::Polygon(std::span<const Tmv2DPoint> points) {
  Flush();
  if (!fPainter || points.empty()) return;
  QPolygonF polygon;
  polygon.reserve(int(points.size()));
  for (const Tmv2DPoint& p : points) polygon << QPointF(Clamp(p.x), Clamp(p.y));
  fPainter->save();
  if (BrushStyle() == TzvBrushStyle::Solid)
    fPainter->setBrush(ToQColor(BrushColor()));
  else
    fPainter->setBrush(Qt::NoBrush);
  fPainter->drawPolygon(polygon);
  fPainter->restore();
  // As with Line, the pen position ends on the last point.
  SetPenPosition(points.back().x, points.back().y);
}
