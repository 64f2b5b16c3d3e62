#pragma once
// The drawing panel's canvas: the view's 2D calls painted with a QPainter. Line segments are
// collected and painted in batches (one drawLines per pen change), which keeps a redraw of a
// large mesh fast; texts and polygons flush the batch first so the drawing order holds.
#include <QColor>
#include <QLineF>
#include <QVector>

#include "views/ZelCanvas.h"

class QPainter;

QColor ToQColor(TzvColor color);
TzvColor FromQColor(const QColor& color);

class TzvQtCanvas : public TzvStateCanvas {
 public:
  TzvQtCanvas() = default;
  ~TzvQtCanvas() override;

  /// Starts painting on `painter` (kept until `End`); nothing is drawn without a painter.
  void Begin(QPainter* painter);
  /// Paints what is still collected and lets the painter go.
  void End();
  QPainter* Painter() const { return fPainter; }

  void SetPenColor(TzvColor c) override;
  void SetPenMode(TzvPenMode m) override;
  void SetPenStyle(TzvPenStyle s) override;
  void SetPenWidth(double w) override;

  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Pixel(double x, double y) override;
  void Circle(double x, double y, double radius) override;
  void Text(std::string_view text, TzvTextCodes codes, double gap, double x, double y) override;
  void SegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap) override;
  void Polygon(std::span<const Tmv2DPoint> points) override;

  /// Paints the collected segments.
  void Flush();

 private:
  void ApplyPen();
  QPainter* fPainter = nullptr;
  QVector<QLineF> fLines;
};
