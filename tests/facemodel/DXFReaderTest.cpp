/*
 * Tests the line readers and the DXF face importer. The banked reader is checked against every
 * line end, against a byte-by-byte reference reader across bank sizes, and for peeking and
 * progress; the text reader for the lines it skips. DXF texts are built from code/value pairs with
 * fixtures::DXF, and ReadFaces collects the faces the importer hands to its OnFace callback, with
 * its result and last error. The last tests cover cancelling, damaged entities, error messages
 * with line numbers, and seeking one pair in a stream.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ReaderFixtures.h"
#include "facemodel/ZelDXFImport.h"
#include "facemodel/ZelFileReader.h"

namespace {

// The loop ends at Eof or as soon as ReadLine returns false.
std::vector<std::string> ReadAllLines(const std::string& text, int bankSize) {
  std::istringstream in(text);
  TzvBankedBinaryFileReader reader(in, "mem", bankSize);
  std::vector<std::string> lines;
  std::string line;
  while (!reader.Eof() && reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(BankedReader, EndsLinesAtCarriageReturnLineFeedOrBoth) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"a\r\nbb\r\nccc\r\n", {"a", "bb", "ccc"}},
      {"a\rbb\rccc", {"a", "bb", "ccc"}},
      {"a\nbb\nccc\n", {"a", "bb", "ccc"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\rB", {"a", "B"}},  // the byte after a lone carriage return is not lost
      {"", {}},
  };
  // Bank sizes of 1, 2 and 3 bytes put line ends across bank boundaries: with banks of 1, a "\r\n"
  // arrives in two banks. The large size holds each text in one bank.
  for (const Case& c : cases) {
    for (int bank : {1, 2, 3, 50000}) {
      EXPECT_EQ(ReadAllLines(c.text, bank), c.lines) << "bank " << bank;
    }
  }
}

// The byte-by-byte line reader over a text: the form the banked reader's run-at-a-time
// lines must agree with.
class ByteReader : public TzvAbstractBinaryFileReader {
 public:
  explicit ByteReader(std::string text) : TzvAbstractBinaryFileReader("bytes"), FText(std::move(text)) {}
  char ReadByte() override { return FText[FPos++]; }
  // Data ends only when no byte is held back by the base reader and every byte of the text has
  // been read.
  bool EndOfData() override { return !HasHeldChar() && FPos >= FText.size(); }
  int64_t FileSize() const override { return static_cast<int64_t>(FText.size()); }

 private:
  std::string FText;
  size_t FPos = 0;
};

TEST(BankedReader, RunsOfLinesMatchTheByteByByteReaderAcrossBankEnds) {
  // Every text of up to six bytes from an alphabet of line ends and letters.
  const char alphabet[] = {'\r', '\n', 'a', 'B'};
  // All 4^length texts of each length, 5461 in all, so every mix of "\r", "\n" and letters at
  // every place is tried.
  for (int length = 0; length <= 6; ++length) {
    int total = 1;
    for (int i = 0; i < length; ++i) total *= 4;
    for (int n = 0; n < total; ++n) {
      std::string text;
      // The base-4 digits of n, lowest first, pick the bytes: with length 2, n = 6 gives 'a' then
      // '\n'.
      for (int i = 0, k = n; i < length; ++i, k /= 4) text.push_back(alphabet[k % 4]);
      ByteReader bytes(text);
      std::vector<std::string> expected;
      std::string line;
      while (!bytes.Eof() && bytes.ReadLine(line)) expected.push_back(line);
      for (int bank : {1, 2, 3, 50000}) {
        // ASSERT stops at the first mismatch, and the message names the text by its length and n.
        ASSERT_EQ(ReadAllLines(text, bank), expected) << "bank " << bank << ", text of " << length << " bytes, n " << n;
      }
    }
  }
}

TEST(BankedReader, PeekedLinesArePushedBackAndReadAgain) {
  std::istringstream in("one\ntwo\n");
  TzvBankedBinaryFileReader reader(in, "mem");
  std::string line;
  // Peeking reads the line and pushes it back, so the count is 1 and the next ReadLine returns it
  // again.
  reader.PeekLine(line);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(reader.PushedBackCount(), 1);
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "two");
  EXPECT_TRUE(reader.Eof());
  // At the end of the data a peek gives an empty line.
  reader.PeekLine(line);
  EXPECT_EQ(line, "");
}

class RecordingProgresser : public TzvFileProgresser {
 public:
  std::vector<int64_t> positions;
  // Keeps every reported position and forwards it, so the base progresser sees the same calls.
  void SetPosition(int64_t n) override {
    positions.push_back(n);
    TzvFileProgresser::SetPosition(n);
  }
};

TEST(BankedReader, ReportsProgressOncePerHundredBytes) {
  std::string text;
  // 105 lines of 10 bytes each make 1050 bytes, which SetProgresser reports as the maximum along
  // with a first position of 0.
  for (int i = 0; i < 105; ++i) text += "123456789\n";  // 1,050 bytes, 945 counted
  std::istringstream in(text);
  TzvBankedBinaryFileReader reader(in, "mem");
  RecordingProgresser progress;
  reader.SetProgresser(&progress);
  EXPECT_EQ(progress.Maximum(), 1050);
  ASSERT_EQ(progress.positions, std::vector<int64_t>{0});
  progress.positions.clear();
  std::string line;
  while (reader.ReadLine(line)) {
  }
  // Nine reports, each 99 bytes after the one before, and none when the data ends.
  std::vector<int64_t> expected = {108, 207, 306, 405, 504, 603, 702, 801, 900};
  EXPECT_EQ(progress.positions, expected);
}

TEST(TextFileReader, SkipsEmptyLinesAndLinesWithDollar) {
  // The empty line and the line starting with '$' are dropped; the last line is read without a
  // line end.
  std::istringstream in("a\n\n$skip\nb\r\nc");
  TzvTextFileReader reader(in, "mem");
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
}

// ---------------------------------------------------------------------------------------

struct FaceRun {
  bool ok;
  std::vector<TzvDXFFace> faces;
  std::string error;
};

// The progresser may be null; the error is read after Read returns, whatever it returned.
FaceRun ReadFaces(const std::string& text, TzvFileProgresser* progress = nullptr) {
  TzvFACDXFImporter reader("test.dxf", progress);
  FaceRun run;
  reader.OnFace = [&](const TzvDXFFace& f) { run.faces.push_back(f); };
  std::istringstream in(text);
  run.ok = reader.Read(in);
  run.error = reader.LastError();
  return run;
}

// A 3DFACE on layer "Layer" with corners (0, 0, 0), (1, 0, 0) and (x3, 1, 0). x3 is passed as text
// so tests can hand in bad numbers; fourth adds the corner (0, 1, 0), and comment adds a 999 pair
// after the corners.
std::string Face(const char* x3 = "1", const char* comment = nullptr, bool fourth = false) {
  std::string out = fixtures::DXF({{"  0", "3DFACE"}, {"  8", "Layer"}, {" 10", "0"}, {" 20", "0"}, {" 30", "0"},
                                   {" 11", "1"}, {" 21", "0"}, {" 31", "0"}, {" 12", x3}, {" 22", "1"},
                                   {" 32", "0"}});
  if (fourth) out += fixtures::DXF({{" 13", "0"}, {" 23", "1"}, {" 33", "0"}});
  if (comment) out += fixtures::DXF({{"999", comment}});
  return out;
}

// Wraps the entities in an ENTITIES section and ends the text with EOF.
std::string Section(const std::string& entities) {
  return fixtures::DXF({{"  0", "SECTION"}, {"  2", "ENTITIES"}}) + entities +
         fixtures::DXF({{"  0", "ENDSEC"}, {"  0", "EOF"}});
}

// The group name is the first word after "EXT=", here "Hull"; a face without a comment, or with a
// comment lacking "EXT=", gets an empty name.
TEST(DXF3DFace, ReadsCornersAndTheGroupFromExtComments) {
  FaceRun run = ReadFaces(Section(Face("1", "EXT=Hull port side") + Face("1", nullptr, true) +
                                  Face("1", "plain comment")));
  ASSERT_TRUE(run.ok) << run.error;
  ASSERT_EQ(run.faces.size(), 3u);
  EXPECT_EQ(run.faces[0].CornerCount, 3);
  EXPECT_EQ(run.faces[0].Name, "Hull");
  EXPECT_EQ(run.faces[0].Corners[1].x, 1.0);
  EXPECT_EQ(run.faces[0].Corners[2].y, 1.0);
  EXPECT_EQ(run.faces[1].CornerCount, 4);
  EXPECT_EQ(run.faces[1].Name, "");
  EXPECT_EQ(run.faces[2].Name, "");
}

// Only the last face is complete: "1 " and "abc" are not numbers and the face with an empty
// comment is skipped as well, while the reader goes on to the next entity.
TEST(DXF3DFace, SkipsIncompleteEntitiesAndKeepsScanning) {
  FaceRun run = ReadFaces(Section(Face("1 ") /* trailing blank: no number */ + Face("abc") +
                                  Face("1", "") /* empty comment */ + Face("  2")));
  ASSERT_TRUE(run.ok) << run.error;
  ASSERT_EQ(run.faces.size(), 1u);
  EXPECT_EQ(run.faces[0].Corners[2].x, 2.0);  // leading blanks are accepted
}

TEST(DXF3DFace, EveryLineEndIsALineEnd) {
  // One unpadded face, with no section around it, written with each of the three line ends.
  for (const char* end : {"\r\n", "\r", "\n"}) {
    std::string text = fixtures::DXF({{"0", "3DFACE"}, {"10", "0"}, {"20", "0"}, {"30", "0"}, {"11", "1"},
                                      {"21", "0"}, {"31", "0"}, {"12", "0"}, {"22", "1"}, {"32", "0"},
                                      {"0", "EOF"}},
                                     end);
    FaceRun run = ReadFaces(text);
    EXPECT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.faces.size(), 1u);
  }
}

// An empty text, a text with only a LINE and a face with a bad number all give the same message.
// The truncated face ends after its 4th line, and the bad group code stands on the 3rd.
TEST(DXF3DFace, FailsWithoutCompleteFaceAndSaysWhere) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "no 3DFACE entity"},
      {Section(fixtures::DXF({{"  0", "LINE"}, {" 10", "0"}})), "no 3DFACE entity"},
      {Section(Face("x")), "no 3DFACE entity"},
      {fixtures::DXF({{"  0", "3DFACE"}, {" 10", "0"}}), "line 4: file ends inside an entity"},
      {fixtures::DXF({{"  0", "3DFACE"}, {"ten", "0"}, {"0", "EOF"}}), "line 3: group code \"ten\" is not an integer"},
  };
  for (const Case& c : cases) {
    FaceRun run = ReadFaces(c.text);
    EXPECT_FALSE(run.ok) << c.message;
    EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error << " / " << c.message;
  }
}

TEST(DXF3DFace, DamagedEntityEndsTheScanButKeepsEarlierFaces) {
  // The damaged entity ends the scan: the read still succeeds with the first face, and the third
  // is never reached.
  FaceRun run = ReadFaces(Face() + fixtures::DXF({{"  0", "3DFACE"}, {"bad", "0"}}) + Face());
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.faces.size(), 1u);
}

TEST(DXF3DFace, CancelledReadFails) {
  TzvFileProgresser progress;
  TzvFACDXFImporter reader("test.dxf", &progress);
  int faces = 0;
  // Cancelling inside the callback of the first face stops the read before the second, and Read
  // returns false.
  reader.OnFace = [&](const TzvDXFFace&) {
    ++faces;
    progress.Cancel();
  };
  std::istringstream in(Section(Face() + Face() + Face()));
  EXPECT_FALSE(reader.Read(in));
  EXPECT_EQ(faces, 1);
}

TEST(DXFData, SeekPairMatchesCodeAndTrimmedValue) {
  std::istringstream in(fixtures::DXF({{"  0", "SECTION"}, {"  2", "VERTEX"}, {"  0", " VERTEX "},
                                       {" 10", "5"}, {"  0", "SEQEND"}}));
  TzvBankedBinaryFileReader reader(in, "mem");
  TzvDXFData data;
  // Skips the pair with code 2 even though its value is "VERTEX", and matches " VERTEX " after
  // trimming. It then reads the pair that follows, up to the next code 0 line, which is left
  // unread.
  ASSERT_TRUE(data.SeekPairAndRead(reader, 0, 0, "VERTEX"));
  ASSERT_EQ(data.PairCount(), 1);
  double x = 0;
  EXPECT_TRUE(data.PairAt(0).GetDouble(x));
  EXPECT_EQ(x, 5.0);
  std::string next;
  reader.PeekLine(next);
  EXPECT_EQ(next, "  0");
}

}  // namespace
