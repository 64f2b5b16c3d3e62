#pragma once
// Reader of ASCII STL files: "solid", then facets of a normal, an outer loop of three
// vertices, "endloop" and "endfacet", and "endsolid".
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "facemodel/ZelFileReader.h"

class TzvSTLAsciiImporter {
 public:
  using TriangleCallback =
      std::function<void(const TzvReadPoint&, const TzvReadPoint&, const TzvReadPoint&)>;

  TzvSTLAsciiImporter(std::string fileName, TzvFileProgresser* progresser);

  const std::string& FileName() const { return FFileName; }
  /// The message of the last error that stopped parsing, with its line number.
  const std::string& LastError() const { return FLastError; }
  /// Receives each triangle, oriented so that it agrees with the file's normal.
  TriangleCallback OnTriangle;

  /// The progresser's cancel flag (not consulted while parsing).
  bool Cancelled() const;
  /// Reads the file. @return false when the file does not exist, is taken to be binary
  /// (no control character in its first 80 bytes) or does not parse (`LastError`).
  /// A file whose first line does not start with "SOLID" gives true without triangles.
  bool Read();
  /// The same over a stream (the caller keeps it alive); reads from its start.
  bool Read(std::istream& in);

  /// Dot product of the right-hand normal of a, b, c with n: positive when they agree.
  static double NormalAgreement(const TzvReadPoint& a, const TzvReadPoint& b,
                                const TzvReadPoint& c, const TzvReadPoint& n);

 private:
  class TLines;
  bool Parse(std::istream& in);
  bool ParseNormal(const std::vector<std::string_view>& items, int64_t line, TzvReadPoint& n);
  bool ParseVertex(std::string_view text, int64_t line, TzvReadPoint& p);

  std::string FFileName;
  TzvFileProgresser* FProgresser;
  std::string FLastError;
  std::vector<std::string_view> FItems;
};

/// Splits a line into items separated by commas or runs of blanks (control characters
/// count as blanks); two commas in a row give an empty item.
void SplitCommaText(std::string_view text, std::vector<std::string_view>& items);
