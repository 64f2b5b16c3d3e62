#pragma once
// Little-endian binary records in memory: a writer that appends to a byte string and a bounded
// reader that never reads past its data. A read beyond the end, or a count larger than the
// bytes left could hold, sets the reader's failure flag and answers zero; callers check `Ok`
// once after a block of reads instead of after every field.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TzvByteWriter {
 public:
  void U8(std::uint8_t v) { fData.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void U64(std::uint64_t v);
  void F64(double v);
  /// A u32 length, then the bytes.
  void Text(std::string_view text);
  void Bytes(std::string_view bytes) { fData.append(bytes); }
  /// Overwrites four bytes at `at` (a length written before its block was known).
  void PatchU32(std::size_t at, std::uint32_t v);
  std::size_t Size() const { return fData.size(); }
  const std::string& Data() const { return fData; }
  std::string Take() { return std::move(fData); }
  void Reserve(std::size_t n) { fData.reserve(n); }

 private:
  std::string fData;
};

class TzvByteReader {
 public:
  explicit TzvByteReader(std::string_view data) : fData(data) {}
  std::uint8_t U8();
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint64_t U64();
  double F64();
  std::string Text();
  /// The next `n` bytes (empty and failed when fewer are left).
  std::string_view Bytes(std::size_t n);
  /// A count of records of at least `recordBytes` bytes each: fails when the bytes left
  /// cannot hold that many (a damaged count never drives a huge allocation).
  std::uint32_t Count(std::size_t recordBytes);
  bool Ok() const { return !fFailed; }
  void Fail() { fFailed = true; }
  std::size_t Offset() const { return fAt; }
  std::size_t Left() const { return fData.size() - fAt; }

 private:
  bool Take(std::size_t n);
  std::string_view fData;
  std::size_t fAt = 0;
  bool fFailed = false;
};
