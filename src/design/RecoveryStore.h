#pragma once
// Recovery files: the open work of a running program, saved every few minutes so that a crash
// or a killed process loses at most that interval. Each design window writes its project bytes
// to "recovery-<process id>-<window>.ovenna" in the recovery folder; a clean exit removes the
// process's files. Files whose process no longer runs are what a later start offers to restore.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TzvRecoveryStore {
 public:
  /// folder: where the files go (created when needed); processId: the owner written into the
  /// names (this process by default).
  explicit TzvRecoveryStore(std::filesystem::path folder, long processId = 0);

  /// "Recovery" beside "Config.dat".
  static std::filesystem::path DefaultFolder();

  /// Replaces the file of window `slot` atomically. False when it cannot be written.
  bool Save(int slot, std::string_view bytes) const;
  /// Removes the file of one window (closed) or of every window of this process (clean exit).
  void Remove(int slot) const;
  void RemoveAll() const;
  std::filesystem::path FileOf(int slot) const;
  const std::filesystem::path& Folder() const { return fFolder; }
  long ProcessId() const { return fProcess; }

  /// The recovery files of processes that no longer run, oldest first.
  static std::vector<std::filesystem::path> Orphans(const std::filesystem::path& folder);
  /// The process that wrote a recovery file (0 for a name that is none).
  static long OwnerOf(const std::filesystem::path& file);

 private:
  std::filesystem::path fFolder;
  long fProcess;
};
