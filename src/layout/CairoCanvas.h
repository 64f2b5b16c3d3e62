#pragma once
// A canvas drawing through cairo (the PDF sheets of the batch tool and of the desktop program's
// "PDF File"). Output units are whatever the cairo context's user space is, `unitsPerMM` of them
// to a millimetre on paper; a pen of width one (a screen pixel) draws a quarter-millimetre line
// and font sizes are points on paper. As on a printer, white pens and texts (the screen's
// colour of patterns on black) come out black.

#include "views/ZelCanvas.h"

typedef struct _cairo cairo_t;

class TzvCairoCanvas : public TzvStateCanvas {
 public:
  TzvCairoCanvas(TzvRect2D window, double unitsPerMM) : TzvStateCanvas(window), FUnitsPerMM(unitsPerMM) {}

  /// Draws on `context` (not owned) until End; nothing is drawn without one.
  void Begin(cairo_t* context) { FContext = context; }
  void End();
  /// Strokes the open path.
  void Flush();

  void SetPenColor(TzvColor c) override;
  void SetPenWidth(double w) override;
  void SetPenStyle(TzvPenStyle s) override;

  void Circle(double x, double y, double radius) override;
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  /// Text in the font's colour, placed by the codes without gap (as on a printer page).
  void Text(std::string_view text, TzvTextCodes codes, double gap, double x, double y) override;
  void Polygon(std::span<const Tmv2DPoint> points) override;

 private:
  void SetSource(TzvColor c);
  void Stroke();
  cairo_t* FContext = nullptr;
  double FUnitsPerMM;
  bool FPathHasLine = false;
};
