#pragma once
// The output surface every view draws on, in output units (screen pixels, printer dots,
// SVG user units), x to the right and y downwards.

#include "foundation/ZelLine.h"
#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A 2D rectangle in output units. x1/y1 is the first corner, x2/y2 the second; the
// corners are not reordered, so a width or height may be negative.
struct TzvRect2D {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  double Width() const { return x2 - x1; }
  double Height() const { return y2 - y1; }
  double CenterX() const { return (x1 + x2) / 2.0; }
  double CenterY() const { return (y1 + y2) / 2.0; }
  friend bool operator==(const TzvRect2D&, const TzvRect2D&) = default;
};

// A 32-bit colour, red in the lowest byte, then green, then blue (the form the colour
// settings store).
using TzvColor = std::uint32_t;

constexpr TzvColor MakeColor(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned ColorRed(TzvColor c) { return c & 0xFFu; }
constexpr unsigned ColorGreen(TzvColor c) { return (c >> 8) & 0xFFu; }
constexpr unsigned ColorBlue(TzvColor c) { return (c >> 16) & 0xFFu; }

// The base colour table the draw states take their colours from.
namespace zvColors {
constexpr TzvColor Black = MakeColor(0, 0, 0);
constexpr TzvColor Blue = MakeColor(0, 0, 255);
constexpr TzvColor Aqua = MakeColor(0, 255, 255);
constexpr TzvColor Red = MakeColor(255, 0, 0);
constexpr TzvColor Fuchsia = MakeColor(255, 0, 255);
constexpr TzvColor Gray = MakeColor(128, 128, 128);
constexpr TzvColor Lime = MakeColor(0, 255, 0);
constexpr TzvColor Yellow = MakeColor(255, 255, 0);
constexpr TzvColor White = MakeColor(255, 255, 255);
}  // namespace zvColors

enum class TzvPenMode : std::uint8_t { Copy, Xor, Not };
enum class TzvPenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, Clear };
enum class TzvBrushStyle : std::uint8_t { Solid, Clear };

struct TzvFont {
  std::string Name = "Arial";
  double Size = 8.0;  // in points
  TzvColor Color = zvColors::Black;
  bool Bold = false;
  bool Italic = false;
  friend bool operator==(const TzvFont&, const TzvFont&) = default;
};

// Text placement codes: horizontal 0 starts at x + gap, 1 centres on x, 2 ends at x - gap;
// vertical 0 starts (top) at y + gap, 1 centres on y, 2 ends (bottom) at y - gap; any other
// value starts at the anchor itself.
struct TzvTextCodes {
  int Horizontal = 0;
  int Vertical = 0;
  friend bool operator==(const TzvTextCodes&, const TzvTextCodes&) = default;
};

// Top-left corner of a text box of size (w, h) placed at (x, y) by the codes.
Tmv2DPoint TextBoxOrigin(TzvTextCodes codes, double gap, double x, double y, double w, double h);

// The codes a text along a segment uses: a segment with a direction (in output units)
// overrides the given codes so that the text sits beside the segment's start, away from it.
TzvTextCodes SegmentTextCodes(const TmvLine& segment, TzvTextCodes codes);

// Abstract output surface. The base keeps no state: setters do nothing, colour getters
// answer black, and only the composite shapes (pixel, line, rectangle) are built from
// MoveTo/LineTo. TzvStateCanvas below keeps pen, brush and font for real surfaces.
class TzvCanvas : public TzvEventObject {
 public:
  // The rectangle that can be drawn on.
  virtual TzvRect2D Window() const { return {0.0, 0.0, 1.0, 1.0}; }
  // The whole device (the desktop for a window); the window when there is no device.
  virtual TzvRect2D DeviceRect() const { return Window(); }
  // Direction the viewer looks into the surface, in output coordinates.
  virtual TmvVector ViewDirection() const { return MakeVector(0.0, 0.0, -1.0); }

  virtual void SetPenMode(TzvPenMode) {}
  virtual TzvPenMode PenMode() const { return TzvPenMode::Copy; }
  virtual void SetPenColor(TzvColor) {}
  virtual TzvColor PenColor() const { return zvColors::Black; }
  virtual void SetPenStyle(TzvPenStyle) {}
  virtual TzvPenStyle PenStyle() const { return TzvPenStyle::Solid; }
  virtual double PenWidth() const { return 1.0; }
  virtual void SetPenWidth(double) {}
  virtual void SetFontColor(TzvColor) {}
  virtual TzvColor FontColor() const { return zvColors::Black; }
  // Background of text boxes.
  virtual void SetTextColor(TzvColor) {}
  virtual TzvColor TextColor() const { return zvColors::Black; }
  virtual void SetBrushColor(TzvColor) {}
  virtual TzvColor BrushColor() const { return zvColors::Black; }
  virtual void SetBrushStyle(TzvBrushStyle) {}
  virtual TzvBrushStyle BrushStyle() const { return TzvBrushStyle::Solid; }
  virtual void SetFont(const TzvFont&) {}
  virtual TzvFont Font() const { return {}; }

  virtual void Pixel(double x, double y) { MoveTo(x, y); LineTo(x, y); }
  virtual void Circle(double /*x*/, double /*y*/, double /*radius*/) {}
  virtual void MoveTo(double /*x*/, double /*y*/) {}
  virtual void LineTo(double /*x*/, double /*y*/) {}
  virtual void Line(double x1, double y1, double x2, double y2) { MoveTo(x1, y1); LineTo(x2, y2); }
  // Closed outline through the four corners, ending on the first.
  virtual void Rectangle(double x1, double y1, double x2, double y2);
  virtual void Text(std::string_view /*text*/, TzvTextCodes /*codes*/, double /*gap*/, double /*x*/,
                    double /*y*/) {}
  // Text beside the start of a segment given in output coordinates (z ignored).
  virtual void SegmentText(const TmvLine& /*segment*/, std::string_view /*text*/, TzvTextCodes /*codes*/,
                           double /*gap*/) {}
  // Filled polygon (brush) with its outline (pen).
  virtual void Polygon(std::span<const Tmv2DPoint> /*points*/) {}
  // Groups what is drawn until the matching EndGroup under a kind's name (the layers of an
  // SVG document); surfaces without groups draw on as before. Groups nest.
  virtual void BeginGroup(std::string_view /*kind*/) {}
  virtual void EndGroup() {}
};

// A canvas that keeps its pen, brush and font, for the surfaces of our own.
class TzvStateCanvas : public TzvCanvas {
 public:
  explicit TzvStateCanvas(TzvRect2D window = {0.0, 0.0, 1.0, 1.0}) : FWindow(window) {}

  TzvRect2D Window() const override { return FWindow; }
  void SetWindow(TzvRect2D w) { FWindow = w; }
  TzvRect2D DeviceRect() const override { return FHasDevice ? FDevice : FWindow; }
  void SetDeviceRect(TzvRect2D d) { FDevice = d; FHasDevice = true; }

  void SetPenMode(TzvPenMode m) override { FPenMode = m; }
  TzvPenMode PenMode() const override { return FPenMode; }
  void SetPenColor(TzvColor c) override { FPenColor = c; }
  TzvColor PenColor() const override { return FPenColor; }
  void SetPenStyle(TzvPenStyle s) override { FPenStyle = s; }
  TzvPenStyle PenStyle() const override { return FPenStyle; }
  double PenWidth() const override { return FPenWidth; }
  void SetPenWidth(double w) override { FPenWidth = w; }
  void SetFontColor(TzvColor c) override { FFont.Color = c; }
  TzvColor FontColor() const override { return FFont.Color; }
  void SetTextColor(TzvColor c) override { FTextColor = c; }
  TzvColor TextColor() const override { return FTextColor; }
  void SetBrushColor(TzvColor c) override { FBrushColor = c; }
  TzvColor BrushColor() const override { return FBrushColor; }
  void SetBrushStyle(TzvBrushStyle s) override { FBrushStyle = s; }
  TzvBrushStyle BrushStyle() const override { return FBrushStyle; }
  void SetFont(const TzvFont& f) override { FFont = f; }
  TzvFont Font() const override { return FFont; }

  // Pen position after the last MoveTo/LineTo.
  Tmv2DPoint PenPosition() const { return FPen; }

 protected:
  void SetPenPosition(double x, double y) { FPen = Tmv2DPoint{x, y}; }

 private:
  TzvRect2D FWindow;
  TzvRect2D FDevice;
  bool FHasDevice = false;
  TzvPenMode FPenMode = TzvPenMode::Copy;
  TzvColor FPenColor = zvColors::Black;
  TzvPenStyle FPenStyle = TzvPenStyle::Solid;
  double FPenWidth = 1.0;
  TzvColor FTextColor = zvColors::White;
  TzvColor FBrushColor = zvColors::White;
  TzvBrushStyle FBrushStyle = TzvBrushStyle::Solid;
  TzvFont FFont;
  Tmv2DPoint FPen{0.0, 0.0};
};
