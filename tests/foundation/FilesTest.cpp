/*
 * Tests file helpers. TzvFile's static path functions split and rewrite path strings, and its file
 * operations copy, move and delete inside a temporary directory set up per test. Directories chain
 * to a parent, rebuild their path when it changes, announce that as SignalChanged and can create
 * themselves on disk. A TzvFileName joins a name with an owned or shared directory. File types
 * register with a manager or globally and are looked up by exact key.
 */
#include "foundation/ZelFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class TzvChangeCounter : public TzvEventObject {
public:
  void OnChanged() { ++changes; }
  int changes = 0;
};

// A fresh directory under the system's temporary folder, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The random seed and test name keep runs and tests from sharing a directory; leftovers from
    // an earlier run are removed first.
    root = (fs::temp_directory_path() / ("ovenna-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .generic_string();
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  std::string root;
};

TEST(FileNameTest, NamePartsOfPaths) {
  struct Case {
    std::string path, name, extension, directory, withoutExtension;
  };
  // The extension comes from the last dot of the name only: "c.tar.gz" gives ".gz", the dot in
  // "dir.v2" is ignored, and a trailing slash gives an empty name.
  const Case cases[] = {
      {"a/b/c.txt", "c.txt", ".txt", "a/b", "a/b/c"},
      {"c.tar.gz", "c.tar.gz", ".gz", "", "c.tar"},
      {"/top.dat", "top.dat", ".dat", "/", "/top"},
      {"dir.v2/readme", "readme", "", "dir.v2", "dir.v2/readme"},
      {"a/b/", "", "", "a/b", "a/b/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TzvFile::ExtractName(c.path), c.name);
    EXPECT_EQ(TzvFile::ExtractExtension(c.path), c.extension);
    EXPECT_EQ(TzvFile::ExtractDirectory(c.path), c.directory);
    EXPECT_EQ(TzvFile::NameWithoutExtension(c.path), c.withoutExtension);
  }
  EXPECT_EQ(TzvFile::ChangeExtension("a/c.txt", ".dat"), "a/c.dat");
  EXPECT_EQ(TzvFile::ChangeExtension("a/c.txt", ""), "a/c");
  // From /x/w the file is reached by going up one level and then into y.
  EXPECT_EQ(TzvFile::RelativePath("/x/y/z.txt", "/x/w"), "../y/z.txt");
  EXPECT_EQ(TzvFile::ExpandName("/x/./y/../z"), "/x/z");
  // A relative name is expanded to an absolute one.
  EXPECT_EQ(TzvFile::ExpandName("rel").front(), '/');
}

TEST_F(FilesTest, FileOperations) {
  const std::string a = root + "/a.txt";
  std::ofstream(a) << "data";
  EXPECT_TRUE(TzvFile::Exists(a));
  // Exists is false for a directory; DirectoryExists covers that case.
  EXPECT_FALSE(TzvFile::Exists(root));
  EXPECT_TRUE(TzvFile::DirectoryExists(root));
  EXPECT_TRUE(TzvFile::Copy(a, root + "/b.txt"));
  // With overwriting off, copying onto the existing b.txt fails.
  EXPECT_FALSE(TzvFile::Copy(a, root + "/b.txt", false));
  EXPECT_TRUE(TzvFile::Move(root + "/b.txt", root + "/c.txt"));
  EXPECT_FALSE(TzvFile::Exists(root + "/b.txt"));
  EXPECT_TRUE(TzvFile::Delete(root + "/c.txt"));
  EXPECT_FALSE(TzvFile::Delete(root + "/c.txt"));
  EXPECT_FALSE(TzvFile::Copy(root + "/missing", root + "/x"));
}

TEST_F(FilesTest, SubDirectoryFollowsItsParent) {
  // The trailing slash on the parent does not double up when Library is joined to it.
  TzvFileRootDirectory top(root + "/");
  TzvFileSubDirectory sub(&top, "Library");
  TzvChangeCounter counter;
  sub.Connect(&counter, &TzvChangeCounter::OnChanged, TzvFileBase::SignalChanged);
  EXPECT_EQ(sub.Path(), root + "/Library");

  // The parent's new path is one change for sub; nothing is created on disk yet.
  top.SetPath(root + "/other");
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(sub.Path(), root + "/other/Library");
  EXPECT_FALSE(TzvFileDirectory::PathExists(sub.Path()));

  // With the flag set, the next path change also creates the directory on disk.
  sub.SetFlag(TzvFileDirectory::FlagCreateOnSet, true);  // create on use
  top.SetPath(root + "/made");
  EXPECT_TRUE(TzvFileDirectory::PathExists(root + "/made/Library"));
  EXPECT_EQ(counter.changes, 2);

  {
    // When temporary goes out of scope, sub drops it as its parent, and its path falls back to the
    // bare name.
    TzvFileRootDirectory temporary(root);
    sub.SetParent(&temporary);
    EXPECT_EQ(counter.changes, 3);
  }
  EXPECT_EQ(sub.Parent(), nullptr);  // the parent went: no dangling reference
  EXPECT_EQ(sub.Path(), "Library");
}

TEST_F(FilesTest, FileNameCombinesDirectoryAndAnnouncesChanges) {
  auto directory = std::make_unique<TzvFileRootDirectory>(root + "/cfg");
  TzvFileRootDirectory* dir = directory.get();
  TzvFileName file("Config.dat");
  TzvChangeCounter counter;
  file.Connect(&counter, &TzvChangeCounter::OnChanged, TzvFileBase::SignalChanged);
  EXPECT_EQ(file.FullName(), "Config.dat");

  // Taking ownership is announced once. FullName joins directory and name without creating the
  // directory.
  file.SetOwnedDirectory(std::move(directory));
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(file.FullName(), root + "/cfg/Config.dat");
  EXPECT_FALSE(TzvFileDirectory::PathExists(root + "/cfg"));

  file.SetName("Preset.dat");
  // SetName counts as the second change, and the directory's path change is passed on as the
  // third.
  dir->SetPath(root + "/cfg2");  // the directory's change is the file name's change
  EXPECT_EQ(counter.changes, 3);

  // With FlagEnsureDirectory set, asking for FullName creates the directory.
  file.SetFlag(TzvFileName::FlagEnsureDirectory, true);
  EXPECT_EQ(file.FullName(), root + "/cfg2/Preset.dat");
  EXPECT_TRUE(TzvFileDirectory::PathExists(root + "/cfg2"));

  TzvFileRootDirectory shared(root);
  TzvChangeCounter dirWatcher;
  // Watching SignalDeleting on the owned directory shows that switching to another directory
  // destroys it.
  dir->Connect(&dirWatcher, &TzvChangeCounter::OnChanged, TzvEventObject::SignalDeleting);
  file.SetDirectory(&shared);  // the owned directory is released
  EXPECT_EQ(dirWatcher.changes, 1);
  EXPECT_EQ(file.FullName(), root + "/Preset.dat");
}

TEST(FileTypeTest, TypesRegisterAndAreFoundByKey) {
  TzvFileTypeManager manager;
  // Giving a manager registers the type with it.
  auto* config = new TzvFileType(".dat", "CONFIG", "Configuration file", &manager);
  auto* units = new TzvFileType(".uni", "UNITS", "Units file", &manager);
  EXPECT_EQ(manager.TypeCount(), 2);
  EXPECT_EQ(manager.FindByKey("UNITS"), units);
  EXPECT_EQ(manager.FindByKey("config"), nullptr);  // exact comparison
  EXPECT_EQ(config->Extension(), ".dat");
  units->Release();
  EXPECT_EQ(manager.TypeCount(), 1);  // released types leave the manager
  manager.FreeAll();
  EXPECT_EQ(manager.TypeCount(), 0);

  // A type built without a manager can be found through the static FindType.
  TzvFileType global(".lgu", "LANGUAGE-TEST", "Language file");
  EXPECT_EQ(TzvFileType::FindType("LANGUAGE-TEST"), &global);
}

}  // namespace
