/*
 * Shared plumbing for the model file readers: number parsing that accepts a leading plus sign,
 * coordinate range messages, trimming, and line splitting where CR, LF or CR LF each end a line.
 * TzvFileReader puts a queue of pushed-back lines in front of ReadLine and reports bytes read to
 * an optional progresser in coarse steps. The text reader reads through the stream and skips empty
 * lines and lines holding '$'. The binary readers split raw bytes; the banked one reads the stream
 * in blocks and holds back the byte after a lone carriage return.
 */
#include "facemodel/ZelFileReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <sstream>

// ---------------------------------------------------------------------------------------
// Text helpers

bool ParseImportFloat(std::string_view text, double& value) {
  // from_chars takes no leading "+", but model files write one.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // A second sign after the plus is refused ("+-1"), because from_chars would otherwise accept
    // the "-1" that remains.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return false;
  }
  if (text.empty()) return false;
  double parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed,
                                   std::chars_format::general);
  // Trailing text fails the end check: "1.5e" stops before the 'e'. Out-of-range text such as
  // "1e400" sets ec, and "inf" or "nan" parse but fail isfinite.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) {
    return false;
  }
  value = parsed;
  return true;
}

// Returns an empty string when all three coordinates lie within ±kImportCoordinateLimit. NaN fails
// both comparisons, so it also gets a message; only the first offending axis is reported, for
// example "coordinate z = nan is not a finite number".
std::string ImportCoordinateProblem(const TzvReadPoint& p) {
  const double values[3] = {p.x, p.y, p.z};
  for (int axis = 0; axis < 3; ++axis) {
    const double v = values[axis];
    if (v >= -kImportCoordinateLimit && v <= kImportCoordinateLimit) continue;
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    std::string text = std::string("coordinate ") + "xyz"[axis] + " = " + std::string(buffer, end);
    if (!std::isfinite(v)) return text + " is not a finite number";
    std::to_chars_result limit = std::to_chars(buffer, buffer + sizeof buffer, kImportCoordinateLimit);
    return text + " is beyond the accepted range |v| <= " + std::string(buffer, limit.ptr);
  }
  return {};
}

std::string ImportCoordinateRefusal(std::string_view fileName, std::string_view entity, const TzvReadPoint& p) {
  return std::string(fileName) + ": " + std::string(entity) + ": " + ImportCoordinateProblem(p);
}

// Uses the same sign rule as ParseImportFloat. Values outside the int32 range make from_chars
// report an error and are refused.
bool ParseImportInteger(std::string_view text, int32_t& value) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return false;
  }
  if (text.empty()) return false;
  int32_t parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

// Only the space character is trimmed; a text made only of spaces gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string_view TrimControls(std::string_view text) {
  // Every byte up to and including space counts: tab, CR, LF and NUL. The unsigned cast keeps
  // bytes of 0x80 and above from counting as controls.
  auto isControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t first = 0;
  while (first < text.size() && isControl(text[first])) ++first;
  size_t last = text.size();
  while (last > first && isControl(text[last - 1])) --last;
  return text.substr(first, last - first);
}

void UpperCaseAscii(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

// Reads the stream buffer directly, so it sets eofbit itself at the end. It returns false only
// when the end comes before any byte, so a last line with no terminator is still returned, and a
// bare "\n" returns true with an empty line.
bool ReadTextLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (!buf) return false;
  using Traits = std::char_traits<char>;
  bool any = false;
  for (;;) {
    Traits::int_type c = buf->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      in.setstate(std::ios::eofbit);
      return any;
    }
    any = true;
    char ch = Traits::to_char_type(c);
    if (ch == '\n') return true;
    if (ch == '\r') {
      // sgetc peeks without consuming, so only a line feed directly after the carriage return is
      // swallowed.
      if (Traits::eq_int_type(buf->sgetc(), Traits::to_int_type('\n'))) buf->sbumpc();
      return true;
    }
    line.push_back(ch);
  }
}

bool ReadFileBytes(const std::string& fileName, std::string& bytes, std::string& error) {
  // errno is cleared so that SystemReason reports the error left by this open or read and not an
  // older one.
  errno = 0;
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    error = EzxFileOpenFailedException(fileName, EzxFileException::SystemReason(errno)).what();
    return false;
  }
  std::ostringstream all;
  all << file.rdbuf();
  if (file.bad()) {
    error = EzxFileReadException(fileName, EzxFileException::SystemReason(errno)).what();
    return false;
  }
  bytes = std::move(all).str();
  return true;
}

// ---------------------------------------------------------------------------------------
// TzvFileProgresser

void TzvFileProgresser::SetMaximum(int64_t n) {
  FMaximum = n;
  Refresh();
}

void TzvFileProgresser::SetPosition(int64_t n) {
  FPosition = n;
  Refresh();
}

void TzvFileProgresser::Start() { FCancelRequested = false; }

void TzvFileProgresser::Cancel() { FCancelRequested = true; }

// ---------------------------------------------------------------------------------------
// TzvFileReader

TzvFileReader::TzvFileReader(std::string fileName) : FFileName(std::move(fileName)) {}

// A progresser attached after reading has begun is set at once to the file size and the bytes
// already read.
void TzvFileReader::SetProgresser(TzvFileProgresser* p) {
  FProgresser = p;
  if (p) {
    p->SetMaximum(FileSize());
    p->SetPosition(FBytesRead);
  }
}

// Pushed lines queue at the back and PopPushedBack takes from the front, so they come back in the
// order they were pushed.
void TzvFileReader::PushBack(std::string line) { FPushedBack.push_back(std::move(line)); }

void TzvFileReader::AdvanceProgress(int64_t n) {
  FBytesRead += n;
  if (ProgressStep <= 0) return;
  // The position is sent only when the running total crosses a multiple of ProgressStep. Example:
  // with a step of 65536, going from 60000 to 70000 bytes makes step 1, which is greater than 0,
  // so one update is sent.
  int64_t step = FBytesRead / ProgressStep;
  if (step > FLastStep) {
    if (FProgresser) FProgresser->SetPosition(FBytesRead);
    FLastStep = step;
  }
}

// A queued line is returned without removing it. Otherwise a line is read and queued, so the next
// ReadLine returns that same line. At the end, the line is cleared and nothing is queued.
void TzvFileReader::PeekLine(std::string& line) {
  if (!FPushedBack.empty()) {
    line = FPushedBack.front();
    return;
  }
  if (Eof()) {
    line.clear();
    return;
  }
  ReadLine(line);
  PushBack(line);
}

bool TzvFileReader::PopPushedBack(std::string& line) {
  if (FPushedBack.empty()) return false;
  line = std::move(FPushedBack.front());
  FPushedBack.pop_front();
  return true;
}

// ---------------------------------------------------------------------------------------
// TzvReaderInput

namespace {

// Gives the bytes from the current position to the end and restores the position. A stream that
// cannot report a position gives 0, and clear() resets the fail state so later reads still work.
int64_t StreamSize(std::istream& in) {
  std::streampos here = in.tellg();
  if (here == std::streampos(-1)) {
    in.clear();
    return 0;
  }
  in.seekg(0, std::ios::end);
  std::streampos end = in.tellg();
  in.seekg(here);
  if (end == std::streampos(-1)) {
    in.clear();
    return 0;
  }
  return static_cast<int64_t>(end - here);
}

}  // namespace

TzvReaderInput::TzvReaderInput(const std::string& fileName) {
  errno = 0;
  FFile = std::make_unique<std::ifstream>(fileName, std::ios::binary);
  if (!*FFile) {
    throw EzxFileOpenFailedException(fileName, EzxFileException::SystemReason(errno));
  }
  FStream = FFile.get();
  FSize = StreamSize(*FStream);
}

// The stream is not owned here; it must outlive this input.
TzvReaderInput::TzvReaderInput(std::istream& in) : FStream(&in), FSize(StreamSize(in)) {}

// ---------------------------------------------------------------------------------------
// TzvTextFileReader

TzvTextFileReader::TzvTextFileReader(const std::string& fileName)
    : TzvFileReader(fileName), FInput(fileName) {}

TzvTextFileReader::TzvTextFileReader(std::istream& in, std::string name)
    : TzvFileReader(std::move(name)), FInput(in) {}

bool TzvTextFileReader::ReadLine(std::string& line) {
  if (PopPushedBack(line)) return true;
  for (;;) {
    if (!ReadTextLine(FInput.Stream(), line)) {
      // bad() separates a failed read from a plain end of input. The line number given is that of
      // the line being read.
      if (FInput.Stream().bad()) throw EzxFileReadFailedException(FileName(), "line " + std::to_string(LinesRead() + 1));
      return false;
    }
    CountLine();
    AdvanceProgress(static_cast<int64_t>(line.size()));
    // Skipped lines still count as read and still advance progress.
    if (!line.empty() && line.find('$') == std::string::npos) return true;
  }
}

// Pushed-back lines count as unread data. Eof can be false while ReadLine then returns false, when
// every remaining line is empty or holds '$'.
bool TzvTextFileReader::Eof() {
  if (PushedBackCount() > 0) return false;
  std::istream& in = FInput.Stream();
  return in.rdbuf() == nullptr ||
         std::char_traits<char>::eq_int_type(in.rdbuf()->sgetc(), std::char_traits<char>::eof());
}

// ---------------------------------------------------------------------------------------
// TzvAbstractBinaryFileReader

bool TzvAbstractBinaryFileReader::ReadLine(std::string& line) {
  if (PopPushedBack(line)) return true;
  if (EndOfData()) {
    line.clear();
    return false;
  }
  ReadRawLine(line);
  CountLine();
  AdvanceProgress(static_cast<int64_t>(line.size()));
  // Unlike the text reader, empty lines are returned.
  return true;
}

bool TzvAbstractBinaryFileReader::Eof() { return PushedBackCount() == 0 && EndOfData(); }

char TzvAbstractBinaryFileReader::ReadChar() {
  if (FHasHeld) {
    FHasHeld = false;
    return FHeld;
  }
  char c = ReadByte();
  // CR LF collapses to the carriage return alone. After a lone CR, the next byte is held for the
  // next call; for "a\rb" the calls give 'a', '\r', then the held 'b'.
  if (c == '\r' && !EndOfData()) {
    char next = ReadByte();
    if (next != '\n') Hold(next);
  }
  return c;
}

void TzvAbstractBinaryFileReader::ReadRawLine(std::string& line) {
  line.clear();
  while (!EndOfData()) {
    char c = ReadChar();
    // A line feed alone ends a line too: most programs on this platform write DXF so.
    if (c == '\r' || c == '\n') return;
    line.push_back(c);
  }
}

// ---------------------------------------------------------------------------------------
// TzvBankedBinaryFileReader

TzvBankedBinaryFileReader::TzvBankedBinaryFileReader(const std::string& fileName, int bankSize)
    : TzvAbstractBinaryFileReader(fileName),
      FInput(fileName),
      FBankSize(static_cast<size_t>(bankSize > 0 ? bankSize : DefaultBankSize)),
      FBank(std::make_unique_for_overwrite<char[]>(FBankSize)) {}

TzvBankedBinaryFileReader::TzvBankedBinaryFileReader(std::istream& in, std::string name,
                                                     int bankSize)
    : TzvAbstractBinaryFileReader(std::move(name)),
      FInput(in),
      FBankSize(static_cast<size_t>(bankSize > 0 ? bankSize : DefaultBankSize)),
      FBank(std::make_unique_for_overwrite<char[]>(FBankSize)) {}

// A short final read sets eof and fail, but gcount still gives the bytes read; only bad() is
// treated as an error.
bool TzvBankedBinaryFileReader::FillBank() {
  std::istream& in = FInput.Stream();
  in.read(FBank.get(), static_cast<std::streamsize>(FBankSize));
  if (in.bad()) throw EzxFileReadException(FileName(), EzxFileException::SystemReason(errno));
  FBankCount = static_cast<size_t>(in.gcount());
  FBankPos = 0;
  return FBankCount > 0;
}

char TzvBankedBinaryFileReader::ReadByte() {
  // Past the end this returns 0, so callers test EndOfData first.
  if (FBankPos >= FBankCount && !FillBank()) return 0;
  return FBank[FBankPos++];
}

void TzvBankedBinaryFileReader::ReadRawLine(std::string& line) {
  line.clear();
  // A byte held after a lone CR belongs to this line and must come out before the bank is scanned.
  if (HasHeldChar()) {
    // The byte after a lone carriage return starts this line, or ends it at once.
    const char first = ReadChar();
    if (first == '\r' || first == '\n') return;
    line.push_back(first);
  }
  for (;;) {
    // At the end of data, the text gathered so far is kept as the last line, with no terminator.
    if (FBankPos >= FBankCount && !FillBank()) return;
    const char* const bank = FBank.get();
    size_t stop = FBankPos;
    while (stop < FBankCount && bank[stop] != '\r' && bank[stop] != '\n') ++stop;
    line.append(bank + FBankPos, stop - FBankPos);
    FBankPos = stop;
    // No terminator in this bank: the line goes on into the next bank, so a line can span any
    // number of refills.
    if (stop == FBankCount) continue;
    ++FBankPos;
    // A carriage return swallows a following line feed; any other byte starts the next line.
    if (bank[stop] == '\r' && !EndOfData()) {
      const char next = ReadByte();
      if (next != '\n') Hold(next);
    }
    return;
  }
}

bool TzvBankedBinaryFileReader::EndOfData() {
  // A byte held back after a carriage return is still unread data.
  if (HasHeldChar() || FBankPos < FBankCount) return false;
  // This may refill the bank, so asking about the end can itself read from the stream.
  return !FillBank();
}
