/*
 * Tests the report streams: indentation written once per line start as level times width, values
 * formatted from process-wide decimals and template options, a string stream that joins lines with
 * blanks, and documents that collect a document stream's finished lines. Write continues the open
 * line, while WriteLine and EndLine finish it. Because the options and the separator translation
 * are static, the fixture restores them around each test, and the expected strings assume indent 4
 * and 2 decimals.
 */
#include "foundation/ZelStream.h"

#include <gtest/gtest.h>


#include "foundation/ZelGlobals.h"
#include "foundation/ZelLangbase.h"

namespace {

// Restores the report options each test may change.
class StreamTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps a failed test's option changes out of the next test.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // These are the defaults the expected strings assume; clearing the separator translation undoes
  // VectorSeparatorIsTheTranslatableText.
  static void Reset() {
    TzvStream::SetIndentOption(4);
    TzvStream::SetDecimalsOption(2);
    TzvStream::SetCustomize2DOption(false);
    TzvStream::SetCustomize3DOption(false);
    TzvStream::SetPoint2DFormatOption("<X>, <Y>");
    TzvStream::SetPoint3DFormatOption("<X>, <Y>, <Z>");
    TzvGlobalText::Of(TzvTextKey::VECTOR_SEPARATOR_STR).SetTranslation("");
  }
};

}  // namespace

// --- Indentation ----------------------------------------------------------------------------

TEST_F(StreamTest, LineStartsAreIndentedAndOpenLinesAreNot) {
  TzvDocument document;
  TzvDocumentStream stream(document);
  stream.Indent();
  // Indent returns the new level: two calls from zero give 2, and 2 levels of width 4 make the
  // eight spaces below.
  EXPECT_EQ(stream.Indent(), 2);
  stream.WriteLine("a");
  stream.Write("b");
  // "b" and "c" share one line that was indented once, when "b" started it.
  stream.Write("c");
  stream.EndLine();
  // The line is already closed, so the outdent applies to "d", which starts the next line at level
  // 1 with four spaces.
  stream.Outdent();
  stream.Write("d");
  stream.WriteLine("e");
  ASSERT_EQ(document.Count(), 3);
  EXPECT_EQ(document.Line(0), "        a");
  EXPECT_EQ(document.Line(1), "        bc");
  EXPECT_EQ(document.Line(2), "    de");
}

TEST_F(StreamTest, IndentWidthComesFromTheStreamOrTheOption) {
  struct Case {
    int ownWidth;
    int option;
    int level;
    std::string expected;
  } cases[] = {
      {-1, 4, 2, "        "}, {-1, 2, 3, "      "}, {0, 4, 2, ""},  {3, 8, 1, "   "},
      {-1, 4, -1, ""},        {-1, -2, 2, ""},      {-1, 4, 0, ""},
  };
  // A width of -1 falls back to the option, so {-1, 2, 3} gives 2 * 3 = 6 spaces; an own width of
  // 3 overrides option 8; a zero width, a negative option or a level of zero or below gives no
  // indentation. The loops step one level at a time to reach the wanted level.
  for (const Case& c : cases) {
    TzvStream stream;
    stream.SetIndentWidth(c.ownWidth);
    TzvStream::SetIndentOption(c.option);
    while (stream.Level() < c.level) stream.Indent();
    while (stream.Level() > c.level) stream.Outdent();
    EXPECT_EQ(stream.Indentation(), c.expected) << c.ownWidth << " " << c.option << " " << c.level;
  }
}

TEST_F(StreamTest, ReportOptionsAreTheGlobalVariablesWhileTheyExist) {
  TzvDocument document;
  TzvDocumentStream stream(document);
  stream.Indent();
  {
    // While these variables exist the options read and write them: indent 1 and 3 decimals give "
    // 0.500" at level 1, and SetIndentOption(2) lands in the variable. After they go out of scope
    // the next line is back to width 4 and 2 decimals, not the width 2 set inside.
    TzvIntegerGlobalVariable indent("Report Indent", 4);
    TzvIntegerGlobalVariable decimals("Report Decimals", 2);
    indent.SetValue(1);
    decimals.SetValue(3);
    stream.WriteFloat("", 0.5, true);
    TzvStream::SetIndentOption(2);
    EXPECT_EQ(indent.Value(), 2);
  }
  stream.WriteFloat("", 0.5, true);
  const std::vector<std::string> expected = {" 0.500", "    0.50"};
  EXPECT_EQ(document.Lines(), expected);
}

TEST_F(StreamTest, OutdentBelowZeroGivesANegativeLevelThatIndentsLikeZero) {
  TzvDocument document;
  TzvDocumentStream stream(document);
  // Outdent from zero returns -1 and is not clamped, yet the line below still gets no indentation.
  EXPECT_EQ(stream.Outdent(), -1);
  stream.WriteLine("x");
  EXPECT_EQ(document.Line(0), "x");
}

TEST_F(StreamTest, WriteIndentationAndStoredTextContinueTheLine) {
  TzvDocument document;
  TzvDocumentStream stream(document);
  // The expected four spaces are twice the two-space indent of level 1, so WriteIndentation adds
  // its indentation on top of the line-start one.
  stream.SetIndentWidth(2);
  stream.Indent();
  stream.SetStored("stored");
  stream.WriteIndentation();
  stream.WriteStored();
  stream.EndLine();
  EXPECT_EQ(document.Line(0), "    stored");
}

// --- Values ---------------------------------------------------------------------------------

TEST_F(StreamTest, ValueWritersFormatWithTheReportOptions) {
  TzvDocument document;
  TzvDocumentStream stream(document);
  stream.WriteFloat("Length ", 2.5, true);
  stream.WriteInteger("Count: ", -42, true);
  stream.WriteBoolean("Flag: ", true, true);
  // -2.346 rounds to -2.35 at the default 2 decimals, and the 1e6 below stays in fixed notation
  // rather than an exponent.
  stream.WriteVector("V: ", TmvVector{1, -2.346, 3}, true);
  stream.WritePoint("P: ", TmvPoint{0.5, 0.25, 1e6}, true);
  stream.WritePointStyled("S: ", TmvPoint{1, 2, 3}, true);
  stream.Write("Label: ");
  // The empty label lets the value continue the "Label: " text on the same line.
  stream.WriteFloat("", 1.0 / 3.0, true);
  // With false the line stays open, so the "!" written next ends up on it.
  stream.WriteBoolean("No end ", false, false);
  stream.WriteLine("!");
  const std::vector<std::string> expected = {
      "Length 2.50", "Count: -42", "Flag: True", "V: 1.00, -2.35, 3.00", "P: 0.50, 0.25, 1000000.00",
      "S: 1.00, 2.00",  // the styled point writer uses the two-dimensional template
      "Label: 0.33", "No end False!",
  };
  EXPECT_EQ(document.Lines(), expected);
}

TEST_F(StreamTest, FloatFormattingIsFixedWithTheReportDecimals) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {2.5, 2, "2.50"},   {-2.5, 0, "-2"},   {0.125, 2, "0.12"}, {1.005, 1, "1.0"},
      {123456789.0, 3, "123456789.000"}, {1e-12, 10, "0.0000000000"}, {3.14159265, 4, "3.1416"},
  };
  // Halves do not round away from zero here: -2.5 at 0 decimals gives "-2" and 0.125 at 2 gives
  // "0.12"; tiny values give zeros, never an exponent.
  for (const Case& c : cases) {
    TzvStream::SetDecimalsOption(c.decimals);
    EXPECT_EQ(TzvStream::FormatFloat(c.value), c.expected) << c.value;
  }
  TzvStream::SetDecimalsOption(1);
  // Each component uses the decimals option, so 0.25 at 1 decimal gives "0.2".
  EXPECT_EQ(TzvStream::FormatVector(TmvVector{0.25, -1, 7}), "0.2, -1.0, 7.0");
}

TEST_F(StreamTest, StyledVectorsFollowTheTemplatesAndTheirSwitches) {
  const TmvVector v{1, 2, 3};
  EXPECT_EQ(TzvStream::FormatStyled(v, true), "1.00, 2.00, 3.00");
  EXPECT_EQ(TzvStream::FormatStyled(v, false), "1.00, 2.00");
  TzvStream::SetPoint3DFormatOption("(<Z> | <Y> | <X>)");
  EXPECT_EQ(TzvStream::FormatStyled(v, true), "1.00, 2.00, 3.00");  // not customised yet
  TzvStream::SetCustomize3DOption(true);
  // With the switch on, each tag is replaced by its formatted component, so the reversed template
  // reverses the output.
  EXPECT_EQ(TzvStream::FormatStyled(v, true), "(3.00 | 2.00 | 1.00)");
  TzvStream::SetCustomize2DOption(true);
  // The template is set after its switch here and before it above; both orders take effect.
  TzvStream::SetPoint2DFormatOption("X=<X> Y=<Y> <X>");
  EXPECT_EQ(TzvStream::FormatStyled(v, false), "X=1.00 Y=2.00 <X>");  // first occurrence only
}

TEST_F(StreamTest, VectorSeparatorIsTheTranslatableText) {
  // The translated text replaces only the comma: the blank after each separator stays.
  TzvGlobalText::Of(TzvTextKey::VECTOR_SEPARATOR_STR).SetTranslation(";");
  EXPECT_EQ(TzvStream::FormatVector(TmvVector{1, 2, 3}), "1.00; 2.00; 3.00");
}

// --- String stream --------------------------------------------------------------------------

TEST_F(StreamTest, StringStreamJoinsWithBlanksAndNeverIndents) {
  TzvStringStream stream;
  stream.Indent();
  stream.WriteLine("a");
  stream.WriteLine("b");
  // Each finished line is appended with one blank after it, and the level set by Indent adds
  // nothing.
  EXPECT_EQ(stream.Text(), "a b ");
  stream.Write("c");
  stream.WriteFloat("=", 1, true);
  EXPECT_EQ(stream.Text(), "a b c=1.00 ");
  // ResetLine empties all the collected text, not only the open line.
  stream.ResetLine();
  EXPECT_EQ(stream.Text(), "");
}

// --- Documents ------------------------------------------------------------------------------

TEST_F(StreamTest, DocumentCharAtCountsOverJoinedLines) {
  TzvDocument document;
  document.Add("");
  document.Add("ab");
  document.Add("");
  document.Add("c");
  struct Case {
    int position;
    bool ok;
    char c;
  } cases[] = {{1, true, 'a'}, {2, true, 'b'}, {3, true, 'c'}, {4, false, 0}, {0, false, 0}, {-5, false, 0}};
  // The lines join to "abc" and empty lines add no characters, so position 3 is 'c'. Positions
  // count from 1, and zero, negative and past-the-end positions return false.
  for (const Case& c : cases) {
    char found = 0;
    EXPECT_EQ(document.CharAt(c.position, found), c.ok) << c.position;
    if (c.ok) {
      EXPECT_EQ(found, c.c);
    }
  }
}

TEST_F(StreamTest, DocumentWritesItsLinesAfterEndingTheOpenLine) {
  TzvDocument source;
  source.Add("one");
  source.Add("two");
  TzvDocument target;
  TzvDocumentStream stream(target);
  stream.Indent();
  stream.Write("open");
  // WriteTo first ends the open "open" line, then writes each source line with the target stream's
  // indentation.
  source.WriteTo(stream);
  const std::vector<std::string> expected = {"    open", "    one", "    two"};
  EXPECT_EQ(target.Lines(), expected);
  // On a document stream ResetLine clears the whole target document.
  stream.ResetLine();
  EXPECT_EQ(target.Count(), 0);
}

TEST_F(StreamTest, DocumentClipboardIsOneGlobalDocumentWithItsStream) {
  // Instance hands out one shared object, so its content outlives a test; the Clear below leaves
  // it empty for later use.
  TzvDocumentClipboard& clipboard = TzvDocumentClipboard::Instance();
  EXPECT_EQ(&clipboard, &TzvDocumentClipboard::Instance());
  clipboard.Stream().WriteLine("copied");
  TzvStringStream out;
  clipboard.WriteTo(out);
  // The leading blank is the string stream's empty open line being ended before the copied line,
  // as the lone blank after Clear shows.
  EXPECT_EQ(out.Text(), " copied ");
  clipboard.Clear();
  TzvStringStream empty;
  clipboard.WriteTo(empty);
  EXPECT_EQ(empty.Text(), " ");
}

TEST_F(StreamTest, WriteLinesWritesEveryLine) {
  TzvDocument document;
  TzvDocumentStream stream(document);
  const std::vector<std::string> lines = {"x", "y"};
  stream.Indent();
  stream.WriteLines(lines);
  // An empty list writes no lines, not even an empty one.
  stream.WriteLines({});
  const std::vector<std::string> expected = {"    x", "    y"};
  EXPECT_EQ(document.Lines(), expected);
}
