/*
 * Parses ASCII STL text into triangles handed to OnTriangle. Read opens the file, and
 * Read(istream) turns any exception into LastError. Parse first rejects input with no control
 * character in its first 80 bytes. It then walks the lines through TLines, which reads them one at
 * a time and forgets those behind. Each facet's normal and vertices are split by SplitCommaText
 * and parsed, and the triangle is passed on in the corner order that agrees with the normal.
 * Structural errors throw TParseError; bad numbers set LastError and return false.
 */
#include "facemodel/ZelSTLAsciiImport.h"

#include <deque>
#include <cerrno>
#include <filesystem>
#include <istream>
#include <stdexcept>

namespace {

/// Ends parsing with a message (caught by `Read`).
class TParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every byte up to and including space counts as blank, so tabs, carriage returns and other
// control characters separate items just as spaces do.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

/// The keyword form of a line: trimmed of blanks and control characters, upper-cased.
std::string KeywordLine(std::string_view raw) {
  std::string line(TrimControls(raw));
  UpperCaseAscii(line);
  return line;
}

std::string LinePrefix(int64_t line) { return "line " + std::to_string(line + 1) + ": "; }

}  // namespace

// Example: "vertex 1, 2 3" gives "vertex", "1", "2", "3"; "1,,2" gives "1", "", "2"; a trailing
// comma adds a final empty item; empty or all-blank text gives no items. The views point into
// text, which must outlive them.
void SplitCommaText(std::string_view text, std::vector<std::string_view>& items) {
  items.clear();
  size_t pos = 0, n = text.size();
  auto skipBlanks = [&] {
    while (pos < n && IsBlank(text[pos])) ++pos;
  };
  skipBlanks();
  if (pos == n) return;
  for (;;) {
    size_t start = pos;
    while (pos < n && !IsBlank(text[pos]) && text[pos] != ',') ++pos;
    items.push_back(text.substr(start, pos - start));
    skipBlanks();
    if (pos == n) return;
    if (text[pos] == ',') {
      ++pos;
      skipBlanks();
      if (pos == n) {
        items.push_back({});
        return;
      }
    }
  }
}

/// The lines of the file, read on demand; the parser only moves forward, so lines
/// before the one asked for are dropped. Asking past the last line is an error.
class TzvSTLAsciiImporter::TLines {
 public:
  explicit TLines(std::istream& in) : FIn(in) {}
  /// Line j (0-based), raw.
  std::string_view At(int64_t j) {
    // Reads until line j is buffered; running out throws, which Exists turns into false.
    while (FFirst + static_cast<int64_t>(FLines.size()) <= j) {
      std::string line;
      if (!ReadTextLine(FIn, line)) {
        throw TParseError(LinePrefix(j) + "unexpected end of file");
      }
      FLines.push_back(std::move(line));
    }
    // Drops every line before j, so no caller may ask for an index below one it asked for earlier:
    // that line is no longer held.
    while (FFirst < j && !FLines.empty()) {
      FLines.pop_front();
      ++FFirst;
    }
    return FLines[static_cast<size_t>(j - FFirst)];
  }
  bool Exists(int64_t j) {
    try {
      At(j);
      return true;
    } catch (const TParseError&) {
      return false;
    }
  }

 private:
  std::istream& FIn;
  std::deque<std::string> FLines;
  int64_t FFirst = 0;
};

TzvSTLAsciiImporter::TzvSTLAsciiImporter(std::string fileName, TzvFileProgresser* progresser)
    : FFileName(std::move(fileName)), FProgresser(progresser) {}

bool TzvSTLAsciiImporter::Cancelled() const {
  return FProgresser && FProgresser->CancelRequested();
}

bool TzvSTLAsciiImporter::Read() {
  std::error_code ec;
  if (!std::filesystem::exists(FFileName, ec)) {
    FLastError = "file not found";
    return false;
  }
  // errno is cleared so that the reason put into the message belongs to this open.
  errno = 0;
  std::ifstream file(FFileName, std::ios::binary);
  if (!file) {
    FLastError = EzxFileOpenFailedException(FFileName, EzxFileException::SystemReason(errno)).what();
    return false;
  }
  return Read(file);
}

bool TzvSTLAsciiImporter::Read(std::istream& in) {
  FLastError.clear();
  TzvProgressScope progress(FProgresser);
  // Catches std::exception, so TParseError and anything else thrown while parsing both end as
  // false with the message in LastError.
  try {
    return Parse(in);
  } catch (const std::exception& e) {
    FLastError = e.what();
    return false;
  }
}

double TzvSTLAsciiImporter::NormalAgreement(const TzvReadPoint& a, const TzvReadPoint& b,
                                            const TzvReadPoint& c, const TzvReadPoint& n) {
  double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  // n is (b − a) × (c − a). Example: a = (0,0,0), b = (1,0,0), c = (0,1,0) gives (0,0,1); with a
  // file normal of (0,0,−1) the result is −1.
  double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  return nx * n.x + ny * n.y + nz * n.z;
}

bool TzvSTLAsciiImporter::ParseNormal(const std::vector<std::string_view>& items, int64_t line,
                                      TzvReadPoint& n) {
  if (items.size() != 5) throw TParseError(LinePrefix(line) + "Invalid Normal");
  if (ParseImportFloat(items[2], n.x) && ParseImportFloat(items[3], n.y) &&
      ParseImportFloat(items[4], n.z)) {
    return true;
  }
  FLastError = LinePrefix(line) + "invalid number in facet normal";
  return false;
}

bool TzvSTLAsciiImporter::ParseVertex(std::string_view text, int64_t line, TzvReadPoint& p) {
  SplitCommaText(TrimControls(text), FItems);
  if (FItems.size() != 4) throw TParseError(LinePrefix(line) + "Invalid Vertex");
  std::string keyword(FItems[0]);
  UpperCaseAscii(keyword);
  if (keyword != "VERTEX") throw TParseError(LinePrefix(line) + "Invalid Vertex");
  if (ParseImportFloat(FItems[1], p.x) && ParseImportFloat(FItems[2], p.y) &&
      ParseImportFloat(FItems[3], p.z)) {
    return true;
  }
  FLastError = LinePrefix(line) + "invalid number in vertex";
  return false;
}

bool TzvSTLAsciiImporter::Parse(std::istream& in) {
  // A binary file has a free-text header: without a line break (or another control
  // character) in the first 80 bytes the file is not ASCII.
  char head[84] = {};
  in.read(head, sizeof head);
  std::streamsize got = in.gcount();
  bool anyControl = false;
  for (std::streamsize i = 0; i < 80 && i < got; ++i) {
    unsigned char c = static_cast<unsigned char>(head[i]);
    // Zero bytes are not counted, so zero padding alone does not let a file pass as text.
    if (c >= 1 && c <= 31) anyControl = true;
  }
  // A stream shorter than 84 bytes is left in a failed state by the read; clearing it lets seekg
  // rewind.
  in.clear();
  in.seekg(0);
  if (!anyControl) {
    FLastError = "no line break in the first 80 bytes: not an ASCII STL file";
    return false;
  }

  TLines lines(in);
  if (!lines.Exists(0) || !KeywordLine(lines.At(0)).starts_with("SOLID")) {
    FLastError = "line 1: does not start with \"solid\"";
    return true;
  }
  TzvReadPoint a, b, c, normal;
  int64_t j = 1;
  while (lines.Exists(j)) {
    std::string line = KeywordLine(lines.At(j));
    if (line.starts_with("FACET NORMAL ")) {
      SplitCommaText(line, FItems);
      if (!ParseNormal(FItems, j, normal)) return false;
      if (KeywordLine(lines.At(j + 1)).starts_with("OUTER LOOP")) {
        if (!ParseVertex(lines.At(j + 2), j + 2, a)) return false;
        if (!ParseVertex(lines.At(j + 3), j + 3, b)) return false;
        if (!ParseVertex(lines.At(j + 4), j + 4, c)) return false;
        // Example: a facet on index 1 has OUTER LOOP on 2 and vertices on 3 to 5; j becomes 5 here
        // and 6 below, the ENDLOOP line.
        j += 4;
      } else {
        j += 1;
      }
      j += 1;
      if (!KeywordLine(lines.At(j)).starts_with("ENDLOOP")) {
        throw TParseError(LinePrefix(j) + "End of Loop Not Found");
      }
      if (OnTriangle) {
        // An agreement of zero, as from a zero normal or a degenerate triangle, takes the reversed
        // order c, b, a.
        if (NormalAgreement(a, b, c, normal) > 0) {
          OnTriangle(a, b, c);
        } else {
          OnTriangle(c, b, a);
        }
      }
    }
    if (!KeywordLine(lines.At(j + 1)).starts_with("ENDFACET")) {
      throw TParseError(LinePrefix(j + 1) + "End of Facet Not found");
    }
    j += 2;
    // j now points past ENDFACET; if the file ends before an ENDSOLID line, At throws "unexpected
    // end of file".
    if (KeywordLine(lines.At(j)).starts_with("ENDSOLID")) return true;
  }
  return true;
}
