/*
 * Reads binary STL: the 80-byte header, the little-endian facet count, then 50-byte records
 * decoded in blocks of up to 4096 and handed one by one to OnFacet. FOffset follows every byte
 * consumed so that errors name the byte where the data ran out.
 */
#include "facemodel/ZelSTLBinaryImport.h"

#include <algorithm>
#include <bit>
#include <istream>
#include <memory>

namespace {

constexpr size_t HeaderSize = 80;
constexpr size_t RecordSize = 50;  // normal, three corners, attribute
constexpr size_t FacetsPerBlock = 4096;

// Assembles the bytes least significant first, whatever the host's byte order: bytes 01 00 00 00
// give 1.
uint32_t LittleEndian32(const char* p) {
  auto b = [p](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(p[i])); };
  return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

// Reinterprets the 32 bits as a float; the value is not converted.
float LittleEndianFloat(const char* p) { return std::bit_cast<float>(LittleEndian32(p)); }

}  // namespace

TzvSTLBinaryImporter::TzvSTLBinaryImporter(std::string fileName, TzvFileProgresser* progresser)
    : FFileName(std::move(fileName)), FProgresser(progresser) {}

bool TzvSTLBinaryImporter::Cancelled() const {
  return FProgresser && FProgresser->CancelRequested();
}

bool TzvSTLBinaryImporter::Read() {
  TzvReaderInput input(FFileName);
  return Read(input.Stream());
}

bool TzvSTLBinaryImporter::Read(std::istream& in) {
  TzvProgressScope progress(FProgresser);
  FLastError.clear();
  FOffset = 0;
  return ReadAll(in);
}

bool TzvSTLBinaryImporter::ReadBlock(std::istream& in, char* buffer, size_t n) {
  in.read(buffer, static_cast<std::streamsize>(n));
  FOffset += in.gcount();
  return static_cast<size_t>(in.gcount()) == n;
}

bool TzvSTLBinaryImporter::ReadAll(std::istream& in) {
  char header[HeaderSize + 4];
  if (!ReadBlock(in, header, HeaderSize)) {
    FLastError = "byte " + std::to_string(FOffset) + ": file ends inside the 80-byte header";
    return false;
  }
  if (!ReadBlock(in, header + HeaderSize, 4)) {
    FLastError = "byte " + std::to_string(FOffset) + ": file ends inside the facet count";
    return false;
  }
  FFacetCount = LittleEndian32(header + HeaderSize);
  // The buffer holds one block of records at most, whatever count the file claims, and no
  // more than the count (a small file does not pay for a whole block). Bytes are looked at
  // only where a read put them, so the buffer is not cleared.
  const size_t blockSize = RecordSize * std::min<size_t>(FacetsPerBlock, FFacetCount);
  const auto block = std::make_unique_for_overwrite<char[]>(blockSize);
  TzvSTLFacet facet;
  uint32_t done = 0;
  while (done < FFacetCount) {
    size_t want = std::min<size_t>(FacetsPerBlock, FFacetCount - done);
    in.read(block.get(), static_cast<std::streamsize>(want * RecordSize));
    size_t got = static_cast<size_t>(in.gcount());
    size_t whole = got / RecordSize;
    for (size_t k = 0; k < whole; ++k) {
      const char* r = block.get() + k * RecordSize;
      // Bytes 0–11 of a record are the normal and 12–47 the three corners; the two attribute bytes
      // are skipped.
      for (int i = 0; i < 3; ++i) facet.Normal[i] = LittleEndianFloat(r + 4 * i);
      for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 3; ++i) facet.Corners[c][i] = LittleEndianFloat(r + 12 + 12 * c + 4 * i);
      }
      if (OnFacet) OnFacet(facet);
    }
    FOffset += static_cast<int64_t>(got);
    done += static_cast<uint32_t>(whole);
    // Example: a count of 3 with only 120 bytes after the count gives two facets to OnFacet, then
    // "byte 204: file ends inside facet 3 of 3"; the partial record is never passed on.
    if (whole < want) {
      FLastError = "byte " + std::to_string(FOffset) + ": file ends inside facet " +
                   std::to_string(done + 1) + " of " + std::to_string(FFacetCount) +
                   " (the count is larger than the data)";
      return false;
    }
  }
  return true;
}
