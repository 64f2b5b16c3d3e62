/*
 * Names, writes and finds per-process recovery files. A store is bound to one folder and one
 * process id: FileOf builds each window's file name from them, and Save, Remove and RemoveAll act
 * on those names. OwnerOf parses the id back out of a name. Orphans is static and scans any folder
 * for recovery files whose owner is neither this process nor still running.
 */
#include "design/RecoveryStore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <unistd.h>

#include "foundation/ZelGlobals.h"

namespace {

constexpr std::string_view kPrefix = "recovery-";
constexpr std::string_view kSuffix = ".ovenna";

bool Running(long process) {
  // Signal 0 checks for the process without sending anything; EPERM: it runs as another user.
  return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

}  // namespace

TzvRecoveryStore::TzvRecoveryStore(std::filesystem::path folder, long processId)
    : fFolder(std::move(folder)), fProcess(processId > 0 ? processId : static_cast<long>(::getpid())) {}

std::filesystem::path TzvRecoveryStore::DefaultFolder() {
  return TzvConfigurationFiles::DefaultConfigFile().parent_path() / "Recovery";
}

std::filesystem::path TzvRecoveryStore::FileOf(int slot) const {
  // Process 4242 and slot 3 give "recovery-4242-3.ovenna" in the folder.
  return fFolder / (std::string(kPrefix) + std::to_string(fProcess) + "-" + std::to_string(slot) + std::string(kSuffix));
}

bool TzvRecoveryStore::Save(int slot, std::string_view bytes) const {
  return TzvConfigurationFiles::ReplaceAtomically(FileOf(slot), bytes);
}

void TzvRecoveryStore::Remove(int slot) const {
  std::error_code error;
  std::filesystem::remove(FileOf(slot), error);
}

void TzvRecoveryStore::RemoveAll() const {
  std::error_code error;
  // Listing and removal errors are only kept in the error code. Only files whose name carries this
  // store's process id are removed, so the files of other processes stay.
  for (const auto& entry : std::filesystem::directory_iterator(fFolder, error))
    if (OwnerOf(entry.path()) == fProcess) std::filesystem::remove(entry.path(), error);
}

long TzvRecoveryStore::OwnerOf(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
  long process = 0;
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, process);
  // The digits after the prefix must be followed by '-': "recovery-4242-3.ovenna" gives 4242,
  // while "recovery-x.ovenna" or a zero id gives 0.
  return error == std::errc() && end != first && *end == '-' && process > 0 ? process : 0;
}

std::vector<std::filesystem::path> TzvRecoveryStore::Orphans(const std::filesystem::path& folder) {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const long owner = OwnerOf(entry.path());
    // Files of this process and of processes that still run are skipped. Each file found is paired
    // with its write time, so the sort below puts the oldest first.
    if (owner > 0 && owner != static_cast<long>(::getpid()) && !Running(owner))
      found.emplace_back(entry.last_write_time(error), entry.path());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> files;
  for (auto& f : found) files.push_back(std::move(f.second));
  return files;
}
