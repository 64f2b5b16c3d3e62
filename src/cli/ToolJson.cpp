/*
 * JSON text for the tool's reports. JsonString escapes string literals byte by byte. JsonNumber
 * gives the shortest round-trip form of a double. The TzvOutputStream writes pass text through the
 * base's Prefixed and record whether the line was left open.
 */
#include "cli/ToolJson.h"

#include <charconv>
#include <cmath>
#include <ostream>

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20) {
      const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  // -0.0 compares equal to 0.0, so it is replaced by +0 and prints as "0".
  if (value == 0.0) value = 0.0;  // no "-0"
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

void TzvOutputStream::WriteLine(std::string_view text) {
  FOut << Prefixed(text) << '\n';
  SetLineOpen(false);
}

void TzvOutputStream::Write(std::string_view text) {
  FOut << Prefixed(text);
  SetLineOpen(true);
}
