/*
 * Writes a text file through a uniquely named temporary file beside the target, and builds the
 * file errors' messages. The constructor creates the temporary file, `WriteLine`, `Write` and
 * `EndLine` pass text through `Put`, and `Close` flushes, closes and renames the temporary file
 * onto the target. Any failure goes through `Fail` or `Close`, which set `failed_`. Once `failed_`
 * is set, `Close` and the destructor only remove the temporary file. After `Close`, `file_` is
 * null, so any further write raises.
 */
#include "foundation/ZelFileStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/ZelLangbase.h"

namespace {

// Joins the parts as "what: file: detail" and drops the last part when the detail is empty, so
// Message("File read failed", "a.txt", "") gives "File read failed: a.txt".
std::string Message(const std::string& what, const std::string& fileName, const std::string& detail) {
  std::string text = what + ": " + fileName;
  if (!detail.empty()) text += ": " + detail;
  return text;
}

}  // namespace

// --- Errors ---------------------------------------------------------------------------------

EzxFileException::EzxFileException(const std::string& what, std::string fileName, const std::string& detail)
    : std::runtime_error(Message(what, fileName, detail)), fileName_(std::move(fileName)) {}

// Error number 0 gives empty text, which makes `Message` leave off the reason.
std::string EzxFileException::SystemReason(int errorNumber) {
  return errorNumber == 0 ? std::string() : std::generic_category().message(errorNumber);
}

EzxFileReadException::EzxFileReadException(std::string fileName, const std::string& detail)
    : EzxFileException("File read failed", std::move(fileName), detail) {}

EzxFileOpenFailedException::EzxFileOpenFailedException(std::string fileName, const std::string& detail)
    : EzxFileReadException(ZelText(TzvTextKey::FILE_OPEN_STR), std::move(fileName), detail) {}

EzxFileReadFailedException::EzxFileReadFailedException(std::string fileName, const std::string& detail)
    : EzxFileReadException(std::move(fileName), detail) {}

// --- TzvFileStream --------------------------------------------------------------------------

TzvFileStream::TzvFileStream(std::string fileName) : fileName_(std::move(fileName)) {
  // A fresh name that did not exist before (O_EXCL), so the stream never writes through a
  // link or into a file that another writer has open.
  static std::atomic<unsigned> counter{0};
  // Retries only while the candidate name already exists (EEXIST), at most 100 times; the process
  // id and the shared counter make each attempt's name differ. Any other open error ends the loop
  // at once.
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempName_ = fileName_ + ".part" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    fd = ::open(tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) Fail(ZelText(TzvTextKey::FILE_OPEN_STR), errno);
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    // Saves errno before `close` and `remove` can overwrite it.
    const int error = errno;
    ::close(fd);
    std::filesystem::remove(tempName_);
    Fail(ZelText(TzvTextKey::FILE_OPEN_STR), error);
  }
}

TzvFileStream::~TzvFileStream() {
  if (!file_) return;
  if (failed_) {
    Discard();
    return;
  }
  try {
    Close();
  } catch (const EzxFileStreamException&) {
    // A destructor cannot report; Close has already removed the temporary file.
  }
}

void TzvFileStream::Fail(std::string_view what, int errorNumber) {
  failed_ = true;
  throw EzxFileStreamException(std::string(what), fileName_, EzxFileException::SystemReason(errorNumber));
}

void TzvFileStream::Discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::error_code ignored;
  std::filesystem::remove(tempName_, ignored);
}

void TzvFileStream::Put(std::string_view text, bool lineEnd, bool flush, std::string_view failureKeyText) {
  if (!file_) Fail(failureKeyText, EBADF);
  errno = 0;
  // errno is reset first, so a failure that sets no errno reports an empty reason; empty text
  // skips fwrite.
  bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), file_) == text.size();
  if (ok && lineEnd) ok = std::fputc('\n', file_) != EOF;
  if (ok && flush) ok = std::fflush(file_) == 0;
  if (!ok) Fail(failureKeyText, errno);
}

void TzvFileStream::WriteLine(std::string_view text) {
  Put(Prefixed(text), true, false, ZelText(TzvTextKey::WRITE_LINE_STR));
  // `WriteLine` does not flush, while `Write` flushes each partial line at once.
  SetLineOpen(false);
}

void TzvFileStream::Write(std::string_view text) {
  Put(Prefixed(text), false, true, ZelText(TzvTextKey::WRITE_STR));
  SetLineOpen(true);
}

void TzvFileStream::EndLine() {
  Put({}, true, false, ZelText(TzvTextKey::EOL_STR));
  SetLineOpen(false);
}

void TzvFileStream::Close() {
  if (!file_) return;
  if (failed_) {
    Discard();
    return;
  }
  errno = 0;
  // The flush error is kept first; the fclose error is only used when the flush reported none.
  const bool flushed = std::fflush(file_) == 0;
  int error = errno;
  const bool closed = std::fclose(file_) == 0;
  if (!closed && error == 0) error = errno;
  file_ = nullptr;
  std::error_code renameError;
  // The rename happens only when every byte reached the temporary file, so a failed flush or close
  // leaves the target untouched.
  if (flushed && closed) std::filesystem::rename(tempName_, fileName_, renameError);
  if (!flushed || !closed || renameError) {
    std::error_code ignored;
    std::filesystem::remove(tempName_, ignored);
    failed_ = true;
    // A rename failure's own message is preferred over the flush or close errno.
    const std::string reason = renameError ? renameError.message() : EzxFileException::SystemReason(error);
    throw EzxFileStreamException(ZelText(TzvTextKey::WRITE_STR), fileName_, reason);
  }
}
