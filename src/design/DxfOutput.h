#pragma once
// A small ASCII DXF (R12) emitter shared by the export writers: group code and value lines,
// numbers in the "C" notation with full precision, the section frame, the layer table, and the
// atomic save of a finished text.

#include "foundation/ZelMath.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

class TzvDXFOutput {
 public:
  /// Starts the file: a header that names R12 and millimetres, and a layer table holding
  /// `layers` (layer 0 is always there).
  void BeginFile(std::span<const std::string_view> layers);
  /// Closes the open section (if any) and writes EOF.
  void EndFile();
  void BeginSection(std::string_view name);
  void EndSection();

  void Pair(int code, std::string_view value);
  void Pair(int code, double value);
  void Pair(int code, int value);
  /// Codes base, base + 10, base + 20 with the point's coordinates.
  void PointPair(int base, const TmvPoint& p);
  void Comment(std::string_view text) { Pair(999, text); }

  void Line(std::string_view layer, const TmvPoint& a, const TmvPoint& b);
  /// A POLYLINE (2D when every z is 0, else a 3D polyline) with VERTEXes and SEQEND.
  void Polyline(std::string_view layer, std::span<const TmvPoint> points, bool closed);

  const std::string& Text() const { return FText; }
  /// Numbers since `BeginFile` that were not finite (written as 0; a file writer refuses them).
  std::size_t NonFinite() const { return FNonFinite; }

 private:
  std::string FText;
  std::size_t FNonFinite = 0;
  bool FInSection = false;
};

/// Replaces `path` by `text` through a temporary file and a rename. False with a message that
/// names the file when it cannot be written.
bool SaveTextAtomically(const std::string& path, std::string_view text, std::string& error);
/// The message of an export refused because `count` of its numbers are not finite.
std::string NonFiniteRefusal(const std::string& path, std::size_t count);
/// `SaveTextAtomically`, unless `nonFinite` numbers of the text were not finite: then nothing is
/// written and the error says so. No export ever holds "nan" or "inf", nor zeros in their place.
bool SaveFiniteText(const std::string& path, std::string_view text, std::size_t nonFinite, std::string& error);

/// A number in the "C" notation, shortest form that reads back exactly.
std::string FormatDxfNumber(double value);
