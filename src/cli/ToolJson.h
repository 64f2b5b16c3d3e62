#pragma once
// JSON pieces of the batch tool's reports (one object per model file, one per line), and a
// report stream that writes to an output stream.
#include <iosfwd>
#include <string>
#include <string_view>

#include "foundation/ZelStream.h"

/// A JSON string literal: quotes, backslashes and control characters escaped; other bytes
/// (UTF-8 text) as they are.
std::string JsonString(std::string_view text);
/// A JSON number in the "C" notation, shortest form that reads back; null when not finite.
std::string JsonNumber(double value);

/// Writes report lines with their indentation to an output stream (the transcript of a run).
class TzvOutputStream : public TzvStream {
 public:
  explicit TzvOutputStream(std::ostream& out) : FOut(out) { SetIndentWidth(4); }
  void WriteLine(std::string_view text) override;
  void Write(std::string_view text) override;

 private:
  std::ostream& FOut;
};
