/*
 * Parses JSON text by recursive descent into a JsonValue tree. Document reads one value, skips
 * trailing whitespace and fails unless the whole text was used. Value dispatches on the first
 * non-space character and calls itself for members and items at one greater depth. Every error
 * goes through Fail, which throws std::runtime_error naming the offset FAt had reached. The
 * parser's only state is the text and that offset.
 */
#include "cli/JsonReader.h"

#include <charconv>
#include <cmath>

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : FText(text) {}

  JsonValue Document() {
    JsonValue value = Value(0);
    Space();
    if (FAt != FText.size()) Fail("text after the value");
    return value;
  }

 private:
  // Bounds the recursion of Value, so deep nesting gives an error instead of exhausting the stack.
  // The top value is depth 0, so at most 513 nested levels are read.
  static constexpr int kMaxDepth = 512;

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(what + " at byte " + std::to_string(FAt));
  }
  void Space() {
    while (FAt < FText.size() && (FText[FAt] == ' ' || FText[FAt] == '\t' || FText[FAt] == '\n' || FText[FAt] == '\r'))
      ++FAt;
  }
  // Skips whitespace first and fails at the end of the text, so a caller can index FText[FAt]
  // right after it.
  char Peek() {
    Space();
    if (FAt >= FText.size()) Fail("unexpected end of text");
    return FText[FAt];
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++FAt;
  }
  void Word(std::string_view word) {
    // substr stops at the end of the text, so a cut-off word such as "tru" compares unequal and
    // fails.
    if (FText.substr(FAt, word.size()) != word) Fail("unknown word");
    FAt += word.size();
  }

  JsonValue Value(int depth) {
    if (depth > kMaxDepth) Fail("nesting too deep");
    JsonValue v;
    const char c = Peek();
    if (c == '{') {
      v.FKind = JsonValue::Kind::Object;
      ++FAt;
      if (Peek() == '}') {
        ++FAt;
        return v;
      }
      for (;;) {
        if (Peek() != '"') Fail("expected a member name");
        std::string name = String();
        Expect(':');
        // A repeated member name keeps the later value, because it overwrites the map entry.
        v.FMembers[name] = Value(depth + 1);
        if (Peek() == ',') {
          ++FAt;
          continue;
        }
        Expect('}');
        return v;
      }
    }
    if (c == '[') {
      v.FKind = JsonValue::Kind::Array;
      ++FAt;
      if (Peek() == ']') {
        ++FAt;
        return v;
      }
      // A trailing comma fails: Value is then called on ']' and falls through to Number, which
      // reports "expected a digit".
      for (;;) {
        v.FItems.push_back(Value(depth + 1));
        if (Peek() == ',') {
          ++FAt;
          continue;
        }
        Expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.FKind = JsonValue::Kind::String;
      v.FText = String();
      return v;
    }
    if (c == 't' || c == 'f') {
      v.FKind = JsonValue::Kind::Boolean;
      v.FBoolean = c == 't';
      Word(c == 't' ? "true" : "false");
      return v;
    }
    if (c == 'n') {
      Word("null");
      return v;
    }
    // Any other first character is taken as a number; one that cannot start a number fails inside
    // Number.
    v.FKind = JsonValue::Kind::Number;
    v.FNumber = Number();
    return v;
  }

  // Checks the JSON number grammar by hand, then converts the scanned span with from_chars. For
  // example, "-1.5e3" is scanned whole and gives -1500. For "012", only the "0" is taken, and the
  // "1" then fails in the caller.
  double Number() {
    const size_t start = FAt;
    auto digits = [&] {
      const size_t from = FAt;
      while (FAt < FText.size() && FText[FAt] >= '0' && FText[FAt] <= '9') ++FAt;
      if (FAt == from) Fail("expected a digit");
    };
    // This index is valid because Peek in Value has just confirmed there is a character at FAt.
    if (FText[FAt] == '-') ++FAt;
    if (FAt < FText.size() && FText[FAt] == '0')
      ++FAt;
    else
      digits();
    if (FAt < FText.size() && FText[FAt] == '.') {
      ++FAt;
      digits();
    }
    if (FAt < FText.size() && (FText[FAt] == 'e' || FText[FAt] == 'E')) {
      ++FAt;
      if (FAt < FText.size() && (FText[FAt] == '+' || FText[FAt] == '-')) ++FAt;
      digits();
    }
    double value = 0.0;
    const auto r = std::from_chars(FText.data() + start, FText.data() + FAt, value);
    // An overflowing exponent such as 1e400 is refused here. FAt is reset so that the error names
    // the number's first byte.
    if (r.ec != std::errc() || !std::isfinite(value)) {
      FAt = start;
      Fail("number out of range");
    }
    return value;
  }

  // Reads exactly four hex digits, most significant first; "00e9" gives 0xE9.
  unsigned Hex4() {
    if (FAt + 4 > FText.size()) Fail("short \\u escape");
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = FText[FAt++];
      code <<= 4;
      if (h >= '0' && h <= '9') code |= h - '0';
      else if (h >= 'a' && h <= 'f') code |= h - 'a' + 10;
      else if (h >= 'A' && h <= 'F') code |= h - 'A' + 10;
      else Fail("bad \\u escape");
    }
    return code;
  }

  // Encodes a code point as UTF-8. For example, 0xE9 becomes the two bytes 0xC3 0xA9: (0xE9 >> 6)
  // = 3 gives 0xC3, and 0xE9 & 0x3F = 0x29 gives 0xA9.
  static void Utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string String() {
    ++FAt;  // the opening quote
    std::string out;
    for (;;) {
      if (FAt >= FText.size()) Fail("unterminated string");
      const char c = FText[FAt++];
      if (c == '"') return out;
      // Raw control characters must be written as escapes.
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (FAt >= FText.size()) Fail("unterminated string");
      const char e = FText[FAt++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = Hex4();
          if (code >= 0xD800 && code < 0xDC00) {
            if (FText.substr(FAt, 2) != "\\u") Fail("lone surrogate");
            FAt += 2;
            const unsigned low = Hex4();
            if (low < 0xDC00 || low >= 0xE000) Fail("lone surrogate");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code < 0xE000) {
            Fail("lone surrogate");
          }
          Utf8(out, code);
          break;
        }
        default: Fail("bad escape");
      }
    }
  }

  std::string_view FText;
  size_t FAt = 0;
};

const JsonValue* JsonValue::Find(const std::string& name) const {
  const auto it = FMembers.find(name);
  return it == FMembers.end() ? nullptr : &it->second;
}

JsonValue JsonValue::Parse(std::string_view text) { return JsonParser(text).Document(); }
