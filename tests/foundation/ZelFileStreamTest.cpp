/*
 * Tests a file stream that writes indented text to a separate temporary file and puts it in place
 * of the target only when closed or destroyed. Also covers the file exception hierarchy with its
 * messages, and line-based document loading. The fixture gives each test a fresh folder from
 * mkdtemp and a four-space indent. Teardown restores owner permissions before removing the folder,
 * ignoring errors. EntryCount lets tests prove that no temporary file is left behind after success
 * or failure.
 */
#include "foundation/ZelFileStream.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/ZelLangbase.h"

namespace fs = std::filesystem;

namespace {

class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ovenna-fs-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside the buffer, so the pattern must be a writable string.
    folder = mkdtemp(pattern.data());
    // The indent width is set on the class, not on one stream, so each test sets it afresh.
    TzvStream::SetIndentOption(4);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, ignored);
    fs::remove_all(folder, ignored);
  }
  int EntryCount() const {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }
  std::string File(const std::string& name) const { return (fs::path(folder) / name).string(); }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }

  std::string folder;
};

}  // namespace

TEST_F(FileStreamTest, WritesIndentedLinesAndPutsTheFileInPlaceOnClose) {
  const std::string name = File("report.txt");
  {
    TzvFileStream file(name);
    file.WriteLine("Mesh");
    file.Indent();
    file.Write("Length: ");
    // The final true ends the line after 2.50, while false leaves the boolean's line open until
    // EndLine. This gives the two indented lines expected below.
    file.WriteFloat("", 2.5, true);
    file.WriteBoolean("Closed: ", false, false);
    file.EndLine();
    EXPECT_FALSE(fs::exists(name));  // still in its temporary file
  }
  EXPECT_EQ(Read(name), "Mesh\n    Length: 2.50\n    Closed: False\n");
  EXPECT_EQ(EntryCount(), 1);  // no temporary file left
}

TEST_F(FileStreamTest, ReplacesAnExistingFileOnlyWhenClosed) {
  const std::string name = File("out.txt");
  std::ofstream(name) << "old\n";
  TzvFileStream file(name);
  file.WriteLine("new");
  // Until Close the target keeps its old content.
  EXPECT_EQ(Read(name), "old\n");
  file.Close();
  EXPECT_EQ(Read(name), "new\n");
  // Writing after Close throws and leaves the placed file unchanged.
  EXPECT_THROW(file.WriteLine("after close"), EzxFileStreamException);
  EXPECT_EQ(Read(name), "new\n");
}

TEST_F(FileStreamTest, OpenFailureNamesTheFileAndTheReason) {
  const std::string name = File("missing/folder/out.txt");
  try {
    TzvFileStream file(name);
    FAIL() << "opening a file in a missing folder succeeded";
  } catch (const EzxFileStreamException& error) {
    EXPECT_EQ(error.FileName(), name);
    const std::string message = error.what();
    // rfind from position 0 tests that the message begins with this prefix.
    EXPECT_EQ(message.rfind("File Open: " + name, 0), 0u) << message;
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
  }
}

TEST_F(FileStreamTest, WriteFailureRaisesWithTheOperationsTextAndKeepsTheTarget) {
  const std::string name = File("target.txt");
  std::ofstream(name) << "good\n";
  // A file size limit makes writes beyond 16 bytes fail with EFBIG instead of a signal.
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  {
    TzvFileStream file(name);
    try {
      // The 64 bytes exceed the 16-byte limit. The exception is caught inside the scope, so the
      // stream is destroyed before the checks run.
      file.Write(std::string(64, 'x'));
    } catch (const EzxFileStreamException& error) {
      message = error.what();
    }
  }
  // Both the limit and the signal handler are restored before the checks, so reading the file and
  // later tests are not bound by them.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(message.rfind("Write: " + name, 0), 0u) << message;
  EXPECT_EQ(Read(name), "good\n");
  EXPECT_EQ(EntryCount(), 1);  // the temporary file is gone
}

TEST_F(FileStreamTest, NeverWritesThroughAnExistingLink) {
  const std::string name = File("linked.txt");
  const std::string victim = File("victim.txt");
  std::ofstream(victim) << "keep\n";
  // Fifty links point at victim, each named from the target, .part, the process id and a counter.
  // Whichever such name the stream uses, it must not write through a link.
  for (int i = 0; i < 50; ++i) fs::create_symlink(victim, name + ".part" + std::to_string(getpid()) + "-" + std::to_string(i));
  {
    TzvFileStream file(name);
    file.WriteLine("report");
  }
  EXPECT_EQ(Read(victim), "keep\n");
  EXPECT_EQ(Read(name), "report\n");
}

TEST(FileErrorTest, ReadErrorsFormAHierarchyAndNameTheFile) {
  const EzxFileOpenFailedException open("/data/model.stl", "Permission denied");
  const EzxFileReadFailedException read("/data/model.stl", "line 12");
  const EzxFileReadException plain("/data/model.stl", "unexpected end of file");
  EXPECT_STREQ(open.what(), "File Open: /data/model.stl: Permission denied");
  EXPECT_STREQ(read.what(), "File read failed: /data/model.stl: line 12");
  EXPECT_STREQ(plain.what(), "File read failed: /data/model.stl: unexpected end of file");
  EXPECT_EQ(read.FileName(), "/data/model.stl");
  // These assignments compile only because open failure derives from the read exception and read
  // failure derives from the general file exception.
  const EzxFileReadException* asRead = &open;
  const EzxFileException* asFile = &read;
  EXPECT_NE(asRead, nullptr);
  EXPECT_NE(asFile, nullptr);
  // With an empty reason the message ends at the file name.
  EXPECT_STREQ(EzxFileOpenFailedException("f", "").what(), "File Open: f");
}

TEST(FileErrorTest, DocumentLoadReportsAMissingFile) {
  TzvDocument document;
  try {
    document.LoadFromFile("/no/such/file.txt");
    FAIL() << "loading a missing file succeeded";
  } catch (const EzxFileOpenFailedException& error) {
    EXPECT_EQ(error.FileName(), "/no/such/file.txt");
  }
}

TEST_F(FileStreamTest, DocumentLoadsLinesWithEitherLineEnd) {
  const std::string name = File("doc.txt");
  // Binary mode keeps the \r\n as written. The loaded lines lose the \r, keep the empty line and
  // include a last line that has no line end.
  std::ofstream(name, std::ios::binary) << "one\r\ntwo\n\nfour";
  TzvDocument document;
  document.LoadFromFile(name);
  const std::vector<std::string> expected = {"one", "two", "", "four"};
  EXPECT_EQ(document.Lines(), expected);
}
