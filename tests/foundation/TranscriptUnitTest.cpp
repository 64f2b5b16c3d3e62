/*
 * Tests the transcript writers. A TzvWindowTranscript writes into a TzvTranscriptMemo line list
 * and drives a RecordingForm to show and hide. The cases check line joining, indentation, show
 * flags, flush signals, the current-transcript fallback, file saving, and the session and debug
 * helpers. The fixture sets the global stream indent to 4 before each case and clears the current
 * transcript after it.
 */
#include "foundation/TranscriptUnit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/ZelFileStream.h"

namespace {

// A form that records what the transcript asked of it.
class RecordingForm : public TzvTranscriptForm {
 public:
  // Each call is counted, so tests can tell whether the transcript asked to show or close the
  // form.
  void ShowForm() override {
    ++shows;
    showing = true;
  }
  void CloseForm() override {
    ++closes;
    showing = false;
  }
  bool FormShowing() const override { return showing; }

  int shows = 0;
  int closes = 0;
  bool showing = false;
};

class TranscriptTest : public ::testing::Test {
 protected:
  void SetUp() override { TzvStream::SetIndentOption(4); }
  void TearDown() override { TzvTranscript::SetCurrent(nullptr); }

  TzvTranscriptMemo memo;
  RecordingForm form;
  // Declared after memo and form, so both exist before the transcript is built and are destroyed
  // after it.
  TzvWindowTranscript transcript{&memo, &form};
};

}  // namespace

// Write leaves the line open, and the following writes append to it, so the four-space indent
// prefix appears once before "abc".
TEST_F(TranscriptTest, ContinuedWritesJoinOneLineWithOnePrefix) {
  transcript.Indent();
  transcript.Write("a");
  EXPECT_TRUE(transcript.Continuing());
  transcript.Write("b");
  transcript.WriteLine("c");
  EXPECT_FALSE(transcript.Continuing());
  const std::vector<std::string> expected = {"    abc", ""};
  EXPECT_EQ(memo.Lines(), expected);
}

// The memo ends with a single empty line after the last finished line, not one after each line.
TEST_F(TranscriptTest, EachFinishedLineIsFollowedByAnEmptyLine) {
  transcript.WriteLine("x");
  transcript.WriteLine("x");
  const std::vector<std::string> expected = {"x", "x", ""};
  EXPECT_EQ(memo.Lines(), expected);
  transcript.Write("y");
  transcript.Write("z");
  transcript.EndLine();
  const std::vector<std::string> more = {"x", "x", "yz", ""};
  EXPECT_EQ(memo.Lines(), more);
}

// Clear empties the memo and also closes the open line. The trailing true ends the line after each
// labelled value, and point coordinates print with two decimals.
TEST_F(TranscriptTest, ReportPatternClearWriteShow) {
  transcript.WriteLine("old");
  transcript.Write("open");
  transcript.Clear();
  EXPECT_TRUE(memo.Lines().empty());
  EXPECT_FALSE(transcript.Continuing());
  transcript.WriteLine("Design");
  transcript.Indent();
  transcript.WriteInteger("Parts: ", 3, true);
  transcript.WritePoint("Centre: ", TmvPoint{1, 2, 3}, true);
  transcript.Outdent();
  const std::vector<std::string> expected = {"Design", "    Parts: 3", "    Centre: 1.00, 2.00, 3.00", ""};
  EXPECT_EQ(memo.Lines(), expected);
}

// By default a window transcript shows its form only on Flush. After switching to show-on-write,
// Write shows it and Flush no longer does.
TEST_F(TranscriptTest, WindowTranscriptShowsOnFlushOnly) {
  EXPECT_EQ(transcript.ShowFlags(), TzvTranscript::kShowOnFlush);
  transcript.WriteLine("quiet");
  EXPECT_EQ(form.shows, 0);
  EXPECT_FALSE(transcript.Shown());
  transcript.Flush();
  EXPECT_EQ(form.shows, 1);
  EXPECT_TRUE(transcript.Shown());

  transcript.SetShowFlags(TzvTranscript::kShowOnWrite);
  transcript.Write("loud");
  EXPECT_EQ(form.shows, 2);
  transcript.Flush();  // not on flush any more
  EXPECT_EQ(form.shows, 2);
}

// Flush raises Flushed and the memo raises Updated; with show flags 0 neither signal fires.
TEST_F(TranscriptTest, FlushRaisesFlushedAndThePanelsUpdate) {
  struct Listener : TzvEventObject {
    int flushed = 0;
    int updated = 0;
    void OnFlushed() { ++flushed; }
    void OnUpdated() { ++updated; }
  } listener;
  transcript.Connect(&listener, &Listener::OnFlushed, TzvTranscript::SignalFlushed);
  memo.Connect(&listener, &Listener::OnUpdated, TzvTranscriptMemo::SignalUpdated);
  transcript.Flush();
  EXPECT_EQ(listener.flushed, 1);
  EXPECT_EQ(listener.updated, 1);
  transcript.SetShowFlags(0);
  transcript.Flush();
  EXPECT_EQ(listener.flushed, 1);
  EXPECT_EQ(listener.updated, 1);
}

// Hide calls CloseForm only when the form is showing. Without a form, Shown still follows Show and
// Hide.
TEST_F(TranscriptTest, HideClosesOnlyAShowingForm) {
  transcript.Hide();
  EXPECT_EQ(form.closes, 0);
  transcript.Show();
  EXPECT_TRUE(form.showing);
  transcript.Hide();
  EXPECT_EQ(form.closes, 1);
  EXPECT_FALSE(transcript.Shown());
  TzvWindowTranscript noForm(&memo);
  noForm.Show();
  EXPECT_TRUE(noForm.Shown());
  noForm.Hide();
  EXPECT_FALSE(noForm.Shown());
}

// The plain transcript keeps no text and defaults to both show flags, so any write marks it shown.
TEST_F(TranscriptTest, PlainTranscriptDiscardsWritesAndShowsOnWrite) {
  TzvTranscript plain;
  EXPECT_EQ(plain.ShowFlags(), TzvTranscript::kShowOnFlush | TzvTranscript::kShowOnWrite);
  EXPECT_FALSE(plain.Shown());
  plain.WriteLine("gone");
  EXPECT_TRUE(plain.Shown());
  plain.Hide();
  EXPECT_FALSE(plain.Shown());
  plain.Write("x");
  EXPECT_TRUE(plain.Continuing());
  plain.Clear();  // the plain transcript keeps no text, not even its open line
  EXPECT_TRUE(plain.Continuing());
}

// SetCurrent(nullptr) falls back to Default, and so does a window transcript that is destroyed
// while current.
TEST_F(TranscriptTest, CurrentTranscriptFallsBackToTheDefault) {
  TzvTranscript& fallback = TzvTranscript::Default();
  EXPECT_EQ(&TzvTranscript::Current(), &fallback);
  TzvTranscript::SetCurrent(&transcript);
  EXPECT_EQ(&TzvTranscript::Current(), &transcript);
  TzvTranscript::Current().WriteLine("via current");
  EXPECT_EQ(memo.Lines().front(), "via current");
  TzvTranscript::SetCurrent(nullptr);
  EXPECT_EQ(&TzvTranscript::Current(), &fallback);
  {
    TzvWindowTranscript shortLived(&memo);
    TzvTranscript::SetCurrent(&shortLived);
  }
  EXPECT_EQ(&TzvTranscript::Current(), &fallback);
}

// mkdtemp creates a unique folder. The still-open "two" is saved as a full line, and saving into a
// missing subfolder throws.
TEST_F(TranscriptTest, SaveToFileWritesTheMemoLines) {
  std::string pattern = (std::filesystem::temp_directory_path() / "ovenna-tr-XXXXXX").string();
  const std::string folder = mkdtemp(pattern.data());
  const std::string name = folder + "/transcript.txt";
  transcript.WriteLine("one");
  transcript.Write("two");
  transcript.SaveToFile(name);
  std::ifstream in(name);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "one\ntwo\n");
  EXPECT_THROW(transcript.SaveToFile(folder + "/missing/t.txt"), EzxFileStreamException);
  std::filesystem::remove_all(folder);
}

// TZ is forced to UTC so that 0 and 86399, the last second of the first day, format to fixed
// strings.
TEST_F(TranscriptTest, SessionLineNamesTheEventAndTheLocalTime) {
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(TzvTranscript::SessionLine(TzvTextKey::DESIGN_SESSION_OPENED_STR, 0), "Design Session Opened: 1970-01-01 00:00:00");
  EXPECT_EQ(TzvTranscript::SessionLine(TzvTextKey::DESIGN_SESSION_CLOSED_STR, 86399), "Design Session Closed: 1970-01-01 23:59:59");
}

// The diagnostic transcript writes into a local memo and is reset before the memo is freed; later
// writes go elsewhere.
TEST(DebugTest, SwitchHelpGoesToTheDiagnosticTranscript) {
  auto memo = std::make_unique<TzvTranscriptMemo>();
  TzvTranscriptMemo& lines = *memo;
  TzvDebug::SetDebugTranscript(std::make_unique<TzvWindowTranscript>(&lines));
  TzvDebug::WriteSwitchHelp();
  const std::vector<std::string> expected = {"  -t no transcript window", "  /? write out help to transcript", ""};
  EXPECT_EQ(lines.Lines(), expected);
  TzvDebug::SetDebugTranscript(nullptr);  // frees the window transcript before its memo
  TzvDebug::DebugTranscript().WriteLine("discarded");
}

// static so the capture-less lambda can write to it; the handler is removed afterwards.
TEST(DebugTest, InformationGoesToTheInstalledHandler) {
  static std::string shown;
  TzvDebug::SetInformationHandler([](const std::string& text) { shown = text; });
  TzvDebug::ShowInformation("Language changes");
  EXPECT_EQ(shown, "Language changes");
  TzvDebug::SetInformationHandler(nullptr);
}
