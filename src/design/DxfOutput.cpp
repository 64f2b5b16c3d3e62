/*
 * DXF text is built in memory as code/value line pairs and then saved. BeginFile resets the text
 * and the non-finite count and writes the header and layer table. Line and Polyline append
 * entities, and EndFile closes the open section and writes EOF. Each number goes through
 * FormatDxfNumber, and a non-finite one is counted so that SaveFiniteText refuses the file.
 */
#include "design/DxfOutput.h"

#include "foundation/ZelGlobals.h"

#include <charconv>
#include <cmath>

std::string FormatDxfNumber(double value) {
  // The equality test also catches -0.0, which becomes +0.0; infinities are flattened too.
  if (value == 0.0 || !std::isfinite(value)) value = 0.0;  // no "-0" and no "nan" in a CAD file
  char buffer[32];
  // Without a format, to_chars gives the shortest form that reads back exactly, well within 32
  // bytes.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void TzvDXFOutput::Pair(int code, std::string_view value) {
  // Codes are right-aligned in three columns, as CAD programs write them.
  if (code < 10) FText += "  ";
  else if (code < 100) FText += ' ';
  FText += std::to_string(code);
  FText += '\n';
  FText += value;
  FText += '\n';
}

void TzvDXFOutput::Pair(int code, double value) {
  // The count is taken before formatting replaces the value by 0.
  if (!std::isfinite(value)) ++FNonFinite;
  Pair(code, FormatDxfNumber(value));
}
void TzvDXFOutput::Pair(int code, int value) { Pair(code, std::to_string(value)); }

void TzvDXFOutput::PointPair(int base, const TmvPoint& p) {
  Pair(base, p.x);
  Pair(base + 10, p.y);
  Pair(base + 20, p.z);
}

void TzvDXFOutput::BeginSection(std::string_view name) {
  // An open section is closed first, so sections never nest.
  EndSection();
  Pair(0, "SECTION");
  Pair(2, name);
  FInSection = true;
}

void TzvDXFOutput::EndSection() {
  if (!FInSection) return;
  Pair(0, "ENDSEC");
  FInSection = false;
}

void TzvDXFOutput::BeginFile(std::span<const std::string_view> layers) {
  FText.clear();
  FNonFinite = 0;
  BeginSection("HEADER");
  Pair(9, "$ACADVER");
  Pair(1, "AC1009");
  Pair(9, "$INSUNITS");
  Pair(70, 4);  // millimetres
  Pair(9, "$MEASUREMENT");
  Pair(70, 1);  // metric
  BeginSection("TABLES");
  Pair(0, "TABLE");
  Pair(2, "LAYER");
  // The count includes layer 0, which is not in `layers`.
  Pair(70, static_cast<int>(layers.size()) + 1);
  auto layer = [this](std::string_view name, int colour) {
    Pair(0, "LAYER");
    Pair(2, name);
    Pair(70, 0);
    Pair(62, colour);
    Pair(6, "CONTINUOUS");
  };
  // Layer 0 gets colour 7, and the given layers get colours 1, 2, 3, ... in order.
  layer("0", 7);
  int colour = 1;
  for (std::string_view name : layers) layer(name, colour++);
  Pair(0, "ENDTAB");
  EndSection();
}

void TzvDXFOutput::EndFile() {
  EndSection();
  Pair(0, "EOF");
}

void TzvDXFOutput::Line(std::string_view layer, const TmvPoint& a, const TmvPoint& b) {
  Pair(0, "LINE");
  Pair(8, layer);
  PointPair(10, a);
  PointPair(11, b);
}

void TzvDXFOutput::Polyline(std::string_view layer, std::span<const TmvPoint> points, bool closed) {
  bool flat = true;
  // A single nonzero z makes the whole polyline 3D. For example, closed and flat gives flags 1,
  // and open with one z of 2 gives 8.
  for (const TmvPoint& p : points) flat = flat && p.z == 0.0;
  const int polyFlags = (closed ? 1 : 0) | (flat ? 0 : 8);  // 8: 3D polyline
  Pair(0, "POLYLINE");
  Pair(8, layer);
  // 66 = 1 announces the VERTEX entities that follow; the polyline's own point is the origin.
  Pair(66, 1);
  PointPair(10, MakePoint(0.0, 0.0, 0.0));
  Pair(70, polyFlags);
  for (const TmvPoint& p : points) {
    Pair(0, "VERTEX");
    Pair(8, layer);
    PointPair(10, p);
    if (!flat) Pair(70, 32);  // a 3D polyline vertex
  }
  Pair(0, "SEQEND");
  Pair(8, layer);
}

std::string NonFiniteRefusal(const std::string& path, std::size_t count) {
  return "Cannot write the file \"" + path + "\": " + std::to_string(count) +
         (count == 1 ? " coordinate is" : " coordinates are") + " not a finite number.";
}

bool SaveFiniteText(const std::string& path, std::string_view text, std::size_t nonFinite, std::string& error) {
  // Only a text with no non-finite numbers reaches the file.
  if (nonFinite == 0) return SaveTextAtomically(path, text, error);
  error = NonFiniteRefusal(path, nonFinite);
  return false;
}

bool SaveTextAtomically(const std::string& path, std::string_view text, std::string& error) {
  if (TzvConfigurationFiles::ReplaceAtomically(path, text)) return true;
  error = "Cannot write the file \"" + path + "\".";
  return false;
}
