/*
 * Formats pattern border points as plain X Y text with a fixed number of decimals. The text is
 * handed to SaveFiniteText together with the count of coordinates that were not finite.
 */
#include "design/XYWriter.h"

#include "design/DxfOutput.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

void AppendFixed(std::string& out, double value, int decimals, std::size_t& nonFinite) {
  if (!std::isfinite(value)) {
    ++nonFinite;
    value = 0.0;
  }
  if (value == 0.0) value = 0.0;  // no "-0.00"
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string_view text(buffer, r.ptr);
  // A small negative that rounds to zero, e.g. -0.001 with 2 decimals, prints as "-0.00"; the
  // minus is dropped to give "0.00".
  if (text.find_first_not_of("-0.") == std::string_view::npos && text.front() == '-') text.remove_prefix(1);
  out += text;
}

}  // namespace

std::string PatternXYText(std::span<const TzvPatternOutline> patterns, int decimals, std::size_t* nonFinite) {
  std::size_t count = 0;
  // Decimals outside 0..15 are pulled in: 20 becomes 15 and -1 becomes 0.
  decimals = std::clamp(decimals, 0, 15);
  std::string out;
  for (const TzvPatternOutline& pattern : patterns) {
    out += pattern.Name;
    out += '\n';
    bool firstLoop = true;
    for (const auto& border : pattern.Borders) {
      if (!firstLoop) out += '\n';
      firstLoop = false;
      for (const Tmv2DPoint& p : border) {
        const TmvPoint q = PlacedPoint(pattern, p);
        AppendFixed(out, q.x, decimals, count);
        out += ' ';
        AppendFixed(out, q.y, decimals, count);
        out += '\n';
      }
    }
    // Every pattern, the last one included, ends with an empty line.
    out += '\n';
  }
  if (nonFinite) *nonFinite = count;
  return out;
}

bool WritePatternXY(const std::string& path, std::span<const TzvPatternOutline> patterns, int decimals,
                    std::string& error) {
  std::size_t nonFinite = 0;
  const std::string text = PatternXYText(patterns, decimals, &nonFinite);
  return SaveFiniteText(path, text, nonFinite, error);
}
