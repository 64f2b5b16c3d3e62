#pragma once
// Reader of binary STL files: an 80-byte header, a 32-bit facet count and per facet a
// normal, three corners (32-bit floats, little-endian) and two attribute bytes.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "facemodel/ZelFileReader.h"

/// One facet record as stored in the file (the normal is not used).
struct TzvSTLFacet {
  float Normal[3] = {};
  float Corners[3][3] = {};
};

class TzvSTLBinaryImporter {
 public:
  using FacetCallback = std::function<void(const TzvSTLFacet&)>;

  TzvSTLBinaryImporter(std::string fileName, TzvFileProgresser* progresser);

  const std::string& FileName() const { return FFileName; }
  uint32_t FacetCount() const { return FFacetCount; }
  /// Why the last `Read` failed, with the byte offset where the data ended.
  const std::string& LastError() const { return FLastError; }
  /// Receives every facet in file order.
  FacetCallback OnFacet;

  bool Cancelled() const;
  /// Reads the file. Opening failure raises `EzxFileOpenFailedException`.
  /// @return false when the header, the count or any facet is incomplete. O(file size).
  bool Read();
  /// The same over a stream the caller keeps alive.
  bool Read(std::istream& in);

 private:
  bool ReadAll(std::istream& in);
  bool ReadBlock(std::istream& in, char* buffer, size_t n);

  std::string FFileName;
  TzvFileProgresser* FProgresser;
  uint32_t FFacetCount = 0;
  int64_t FOffset = 0;
  std::string FLastError;
};
