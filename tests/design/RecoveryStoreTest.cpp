// Recovery files: written per window, removed on a clean exit, found after a killed process.
#include "design/RecoveryStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::filesystem::path Folder() {
  auto folder = std::filesystem::temp_directory_path() / ("ovenna-recovery-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  return folder;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(RecoveryStore, ACleanExitLeavesNothingToRecover) {
  const auto folder = Folder();
  TzvRecoveryStore store(folder);
  ASSERT_TRUE(store.Save(1, "first"));
  ASSERT_TRUE(store.Save(2, "second"));
  ASSERT_TRUE(store.Save(1, "first again"));
  EXPECT_EQ(Read(store.FileOf(1)), "first again");
  EXPECT_EQ(TzvRecoveryStore::OwnerOf(store.FileOf(2)), ::getpid());
  // This process still runs: its files are no orphans.
  EXPECT_TRUE(TzvRecoveryStore::Orphans(folder).empty());
  store.Remove(2);
  EXPECT_FALSE(std::filesystem::exists(store.FileOf(2)));
  store.RemoveAll();
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
}

TEST(RecoveryStore, TheWorkOfAKilledProcessIsOfferedAtTheNextStart) {
  const auto folder = Folder();
  // A child process saves its work and is killed before it can clean up.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TzvRecoveryStore(folder).Save(1, "unsaved work");
    ::pause();
    ::_exit(0);
  }
  const auto file = TzvRecoveryStore(folder, child).FileOf(1);
  for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) ::usleep(10000);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(TzvRecoveryStore::Orphans(folder).empty());  // still running
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);

  const auto orphans = TzvRecoveryStore::Orphans(folder);
  ASSERT_EQ(orphans.size(), 1u);
  EXPECT_EQ(orphans.front(), file);
  EXPECT_EQ(Read(orphans.front()), "unsaved work");
  // Names that are no recovery files are left alone.
  EXPECT_EQ(TzvRecoveryStore::OwnerOf("recovery-x-1.ovenna"), 0);
  EXPECT_EQ(TzvRecoveryStore::OwnerOf("notes.txt"), 0);
  std::filesystem::remove_all(folder);
}
