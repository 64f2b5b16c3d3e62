#pragma once
// Text files written through the stream interface, and the errors of file access.
//
// The file errors name the file, say what failed and, where the system knows, why:
//     "File Open: /tmp/out.txt: Permission denied"
// Readers raise `EzxFileOpenFailedException` when a file cannot be opened and
// `EzxFileReadFailedException` ("File read failed") or `EzxFileReadException` when reading it
// fails; `TzvFileStream` raises `EzxFileStreamException`.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/ZelStream.h"

/// Base of the file errors: the file's name and what went wrong.
class EzxFileException : public std::runtime_error {
 public:
  /// @param what   what failed ("File Open", "File read failed")
  /// @param detail the system's reason or where in the file; may be empty
  EzxFileException(const std::string& what, std::string fileName, const std::string& detail);
  const std::string& FileName() const { return fileName_; }
  /// The system's text for an error number (errno).
  static std::string SystemReason(int errorNumber);

 private:
  std::string fileName_;
};

/// Writing a text file failed.
class EzxFileStreamException : public EzxFileException {
 public:
  using EzxFileException::EzxFileException;
};

/// Reading a file failed.
class EzxFileReadException : public EzxFileException {
 public:
  using EzxFileException::EzxFileException;
  /// "File read failed" with `detail`.
  EzxFileReadException(std::string fileName, const std::string& detail);
};

/// The file could not be opened for reading ("File Open").
class EzxFileOpenFailedException : public EzxFileReadException {
 public:
  EzxFileOpenFailedException(std::string fileName, const std::string& detail);
};

/// A line or block of the file could not be read ("File read failed").
class EzxFileReadFailedException : public EzxFileReadException {
 public:
  EzxFileReadFailedException(std::string fileName, const std::string& detail);
};

/// A stream that writes a text file.
///
/// The text goes to a temporary file beside the target, which replaces the target when the
/// stream is closed; so a failed or interrupted write never leaves a half-written file in
/// place of a good one. A write that fails raises `EzxFileStreamException`; the target is
/// then left as it was.
class TzvFileStream : public TzvStream {
 public:
  /// Creates the temporary file; raises `EzxFileStreamException` ("File Open") when it cannot.
  explicit TzvFileStream(std::string fileName);
  /// Closes the stream: the written text replaces the target unless a write failed.
  ~TzvFileStream() override;

  void WriteLine(std::string_view text) override;
  void Write(std::string_view text) override;
  void EndLine() override;
  /// Finishes the file and puts it in place; raises `EzxFileStreamException` on failure.
  /// Writing after `Close` raises as well.
  void Close();

  const std::string& FileName() const { return fileName_; }

 private:
  void Put(std::string_view text, bool lineEnd, bool flush, std::string_view failureKeyText);
  [[noreturn]] void Fail(std::string_view what, int errorNumber);
  void Discard();

  std::string fileName_;
  std::string tempName_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};
