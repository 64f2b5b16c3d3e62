#pragma once
// File readers shared by the model importers: the file progress object, line readers
// with read-ahead (push back), and the small text helpers every reader parses with.
//
// Every reader has a stream form next to its file-name form, so that tests read from
// memory and never touch the disk.
#include <cstdint>
#include <deque>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ZelFileStream.h"
#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"

/// A corner as a reader delivers it (file coordinates, after any axis mapping).
using TzvReadPoint = TmvCoord;

// ---------------------------------------------------------------------------------------
// Text helpers (locale-independent; never the user's locale).

/// Parses a whole text as a floating-point number: decimal point, optional sign
/// ("+" or "-") and exponent. Leading and trailing characters are not skipped; infinite
/// and not-a-number values are refused because no geometry can be made from them.
bool ParseImportFloat(std::string_view text, double& value);
/// The largest magnitude a model coordinate may have. Up to it, squares, cross products and
/// the products of areas stay finite doubles with room to spare; larger values are refused on
/// import rather than turned into infinite or not-a-number results downstream.
inline constexpr double kImportCoordinateLimit = 1e15;
/// Whether every coordinate of p is a finite number of magnitude at most
/// `kImportCoordinateLimit`. Cheap: the readers call it for every corner.
inline bool ImportCoordinateAccepted(const TzvReadPoint& p) {
  auto ok = [](double v) { return v >= -kImportCoordinateLimit && v <= kImportCoordinateLimit; };  // NaN fails
  return ok(p.x) && ok(p.y) && ok(p.z);
}
/// Why p is refused ("coordinate y = 1e+300 is beyond the accepted range |v| <= 1e+15"),
/// empty when it is accepted.
std::string ImportCoordinateProblem(const TzvReadPoint& p);
/// The refusal of an import: "fileName: entity: problem".
std::string ImportCoordinateRefusal(std::string_view fileName, std::string_view entity, const TzvReadPoint& p);
/// Parses a whole text as a 32-bit signed integer with optional sign.
bool ParseImportInteger(std::string_view text, int32_t& value);
/// Removes blanks (spaces only) at both ends.
std::string_view TrimBlanks(std::string_view text);
/// Removes blanks and control characters (every byte up to 32) at both ends.
std::string_view TrimControls(std::string_view text);
/// Upper-cases ASCII letters in place.
void UpperCaseAscii(std::string& text);
/// Reads one line from in: a line ends at a carriage return, a carriage return plus
/// line feed, or a line feed alone; the line end is not included.
/// @return false at the end of the data when no character was left to read.
bool ReadTextLine(std::istream& in, std::string& line);
/// Reads a whole file into bytes. @return false (error: the file error's message, with
/// the system's reason) when the file cannot be opened or read.
bool ReadFileBytes(const std::string& fileName, std::string& bytes, std::string& error);

// ---------------------------------------------------------------------------------------
/// Progress of reading a file: a maximum and a position, and a cancel flag that the
/// user can set while a file is read. This base shows nothing; the desktop program
/// shows a dialog and the batch tool a bar on the terminal.
class TzvFileProgresser : public TzvEventObject {
 public:

  int64_t Maximum() const { return FMaximum; }
  int64_t Position() const { return FPosition; }
  bool CancelRequested() const { return FCancelRequested; }

  /// Store the value, then `Refresh`.
  virtual void SetMaximum(int64_t n);
  virtual void SetPosition(int64_t n);
  virtual std::string GetCaption() const { return {}; }
  virtual void SetCaption(const std::string&) {}
  virtual void Refresh() {}
  /// Clears the cancel flag.
  virtual void Start();
  virtual void Finish() {}
  /// Sets the cancel flag; the reader stops at its next check.
  virtual void Cancel();

 private:
  int64_t FMaximum = 0;
  int64_t FPosition = 0;
  bool FCancelRequested = false;
};

/// Starts a progresser for the length of a read and finishes it on every way out.
class TzvProgressScope {
 public:
  explicit TzvProgressScope(TzvFileProgresser* progresser) : FProgresser(progresser) {
    if (FProgresser) FProgresser->Start();
  }
  ~TzvProgressScope() {
    if (FProgresser) FProgresser->Finish();
  }
  TzvProgressScope(const TzvProgressScope&) = delete;
  TzvProgressScope& operator=(const TzvProgressScope&) = delete;

 private:
  TzvFileProgresser* FProgresser;
};

// ---------------------------------------------------------------------------------------
/// Base of the line readers: lines read ahead can be pushed back and are delivered
/// again, oldest first; the number of bytes read drives the progresser at most once
/// per `ProgressStep` bytes.
class TzvFileReader {
 public:
  explicit TzvFileReader(std::string fileName);
  virtual ~TzvFileReader() = default;
  TzvFileReader(const TzvFileReader&) = delete;
  TzvFileReader& operator=(const TzvFileReader&) = delete;

  const std::string& FileName() const { return FFileName; }
  /// Stores p; when p exists its maximum becomes `FileSize` and its position `BytesRead`.
  void SetProgresser(TzvFileProgresser* p);
  TzvFileProgresser* Progresser() const { return FProgresser; }
  void PushBack(std::string line);
  int PushedBackCount() const { return static_cast<int>(FPushedBack.size()); }
  /// Counts n bytes as read; reports the position when a new step of `ProgressStep`
  /// bytes has been passed.
  void AdvanceProgress(int64_t n);
  /// The next line (a pushed-back one first). @return false at the end of the data.
  virtual bool ReadLine(std::string& line) = 0;
  /// The next line without consuming it (it is pushed back); empty at end of data.
  void PeekLine(std::string& line);
  virtual bool Eof() = 0;
  virtual int64_t FileSize() const = 0;

  int64_t BytesRead() const { return FBytesRead; }
  /// Lines taken from the data so far (pushed-back lines are not counted again): the
  /// number of the last line read, for messages.
  int64_t LinesRead() const { return FLinesRead; }
  int64_t ProgressStep = 100;

 protected:
  bool PopPushedBack(std::string& line);
  void CountLine() { ++FLinesRead; }

 private:
  std::string FFileName;
  std::deque<std::string> FPushedBack;
  int64_t FBytesRead = 0;
  int64_t FLastStep = 0;
  int64_t FLinesRead = 0;
  TzvFileProgresser* FProgresser = nullptr;
};

/// Where a reader's bytes come from: a file it opened or a stream given by the caller.
class TzvReaderInput {
 public:
  /// Opens the file; failure raises `EzxFileOpenFailedException` with the system's reason.
  explicit TzvReaderInput(const std::string& fileName);
  /// Reads from a stream the caller keeps alive.
  explicit TzvReaderInput(std::istream& in);
  std::istream& Stream() { return *FStream; }
  /// Size of the data in bytes (0 when the stream cannot tell).
  int64_t Size() const { return FSize; }

 private:
  std::unique_ptr<std::ifstream> FFile;
  std::istream* FStream;
  int64_t FSize = 0;
};

/// A text-file reader that skips empty lines and lines holding "$".
class TzvTextFileReader : public TzvFileReader {
 public:
  explicit TzvTextFileReader(const std::string& fileName);
  TzvTextFileReader(std::istream& in, std::string name);
  bool ReadLine(std::string& line) override;
  bool Eof() override;
  int64_t FileSize() const override { return FInput.Size(); }

 private:
  TzvReaderInput FInput;
};

/// A line reader over single bytes: a line ends at a carriage return, a carriage return
/// plus line feed, or a line feed alone.
class TzvAbstractBinaryFileReader : public TzvFileReader {
 public:
  using TzvFileReader::TzvFileReader;
  bool ReadLine(std::string& line) override;
  /// False while lines are pushed back or bytes remain.
  bool Eof() override;
  /// The next byte; only called when not `EndOfData`.
  virtual char ReadByte() = 0;
  /// True when no byte is left (pushed-back lines aside).
  virtual bool EndOfData() = 0;
  /// The next character; a carriage return swallows a following line feed and holds
  /// back any other byte for the next call.
  char ReadChar();
  /// Characters up to the next line end (not included) or the end of the data.
  virtual void ReadRawLine(std::string& line);

 protected:
  bool HasHeldChar() const { return FHasHeld; }
  /// Keeps c for the next `ReadChar` (the byte after a lone carriage return).
  void Hold(char c) {
    FHeld = c;
    FHasHeld = true;
  }

 private:
  bool FHasHeld = false;
  char FHeld = 0;
};

/// Reads a file in banks of `BankSize` bytes (50,000 unless given).
class TzvBankedBinaryFileReader : public TzvAbstractBinaryFileReader {
 public:
  static constexpr int DefaultBankSize = 50000;
  /// Opens the file; failure raises `EzxFileOpenFailedException`.
  explicit TzvBankedBinaryFileReader(const std::string& fileName, int bankSize = DefaultBankSize);
  /// Reads from a stream the caller keeps alive; name is used in messages.
  TzvBankedBinaryFileReader(std::istream& in, std::string name, int bankSize = DefaultBankSize);
  char ReadByte() override;
  bool EndOfData() override;
  int64_t FileSize() const override { return FInput.Size(); }
  /// The same lines as the byte-by-byte form, taken from the bank a run at a time: the DXF
  /// readers scan every imported file, a binary STL of a million triangles included.
  void ReadRawLine(std::string& line) override;

 private:
  bool FillBank();
  TzvReaderInput FInput;
  // Left uninitialised: only the bytes a read put there are ever looked at, and a small file
  // (read whole in its first bank) need not pay for clearing the rest.
  size_t FBankSize;
  std::unique_ptr<char[]> FBank;
  size_t FBankCount = 0;
  size_t FBankPos = 0;
};
