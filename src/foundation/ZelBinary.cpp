/*
 * Encodes and decodes little-endian fixed-width integers, doubles by their bit pattern, and byte
 * strings with a u32 length in front. The writer only appends, or patches a u32 it has already
 * written. The reader keeps a position and a sticky failure flag, and every read first asks Take
 * whether enough bytes remain.
 */
#include "foundation/ZelBinary.h"

#include <bit>
#include <cstring>

void TzvByteWriter::U32(std::uint32_t v) {
  // Least significant byte first: 0x11223344 is written as 44 33 22 11.
  for (int i = 0; i < 4; ++i) fData.push_back(static_cast<char>((v >> (8 * i)) & 0xFFU));
}

void TzvByteWriter::U64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) fData.push_back(static_cast<char>((v >> (8 * i)) & 0xFFU));
}

void TzvByteWriter::F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }

void TzvByteWriter::Text(std::string_view text) {
  U32(static_cast<std::uint32_t>(text.size()));
  fData.append(text);
}

void TzvByteWriter::PatchU32(std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) fData[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFFU);
}

bool TzvByteReader::Take(std::size_t n) {
  // Once the reader has failed, every later read fails too, and a short read leaves the position
  // unchanged.
  if (fFailed || n > Left()) {
    fFailed = true;
    return false;
  }
  return true;
}

std::uint8_t TzvByteReader::U8() {
  if (!Take(1)) return 0;
  return static_cast<std::uint8_t>(fData[fAt++]);
}

std::uint32_t TzvByteReader::U32() {
  if (!Take(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(fData[fAt++])) << (8 * i);
  return v;
}

std::uint64_t TzvByteReader::U64() {
  if (!Take(8)) return 0;
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(fData[fAt++])) << (8 * i);
  return v;
}

double TzvByteReader::F64() { return std::bit_cast<double>(U64()); }

std::string TzvByteReader::Text() { return std::string(Bytes(U32())); }

std::string_view TzvByteReader::Bytes(std::size_t n) {
  if (!Take(n)) return {};
  const std::string_view bytes = fData.substr(fAt, n);
  fAt += n;
  return bytes;
}

std::uint32_t TzvByteReader::Count(std::size_t recordBytes) {
  const std::uint32_t n = U32();
  // Dividing instead of multiplying cannot overflow: with 10 bytes left and 4-byte records, n = 3
  // fails because 3 > 10 / 4 = 2.
  if (recordBytes > 0 && n > Left() / recordBytes) {
    fFailed = true;
    return 0;
  }
  return n;
}
