/*
 * Checks the text converters for floats, 32-bit integers, vectors, booleans and option indices in
 * both directions, along with the command-line switch queries and string helpers. Most tests run a
 * table of input text, expected success and expected value through a static TextToValue or
 * FormatFixed. Targets are seeded with a sentinel first, so each failed parse is shown to leave
 * them unchanged. Tests that touch global state reset it at their end so later tests start clean:
 * the switch arguments, the program directory and the registered translations.
 */
#include <gtest/gtest.h>

#include "foundation/ZelGlobals.h"
#include "foundation/ZelGlobalsConverters.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelSwitches.h"

// Values round to the given number of decimals, so 4e-11 at ten places becomes zero and 2/3 at two
// becomes 0.67. 1e18 comes out in exponent form with eighteen significant digits.
TEST(FloatConverter, FixedNotationWithAtMostEighteenSignificantDigits) {
  const struct {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {1.5, 10, "1.5000000000"},
      {0.0, 10, "0.0000000000"},
      {-2.25, 10, "-2.2500000000"},
      {1e-9, 10, "0.0000000010"},
      {4e-11, 10, "0.0000000000"},
      {0.1, 10, "0.1000000000"},
      {2.0 / 3.0, 2, "0.67"},
      {1234.56, 1, "1234.6"},
      // 18 significant digits, then padded: not the binary expansion "…9876543283".
      {123456789.987654321, 10, "123456789.9876543280"},
      {1e18, 10, "1.00000000000000000e+18"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TzvFloatConverter::FormatFixed(c.value, c.digits), c.text) << c.value;
  EXPECT_EQ(TzvFloatConverter::Global().ValueToText(0.5), "0.5000000000");
}

// The whole text must be one decimal number with optional sign, fraction and exponent. Blanks at
// either end, a comma, a hex prefix, trailing letters, a bare sign, inf and nan are all refused.
TEST(FloatConverter, AcceptsOnlyWholeFiniteNumbers) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5}, {"-2", true, -2}, {"+.5", true, 0.5}, {"1e-9", true, 1e-9},
      {"5.", true, 5},    {"", false, 0},   {"1,5", false, 0},  {" 1", false, 0},
      {"1 ", false, 0},   {"+-1", false, 0}, {"inf", false, 0}, {"nan", false, 0},
      {"0x10", false, 0}, {"1.5x", false, 0}, {"+", false, 0},  {"-", false, 0},
  };
  for (const auto& c : cases) {
    double value = 42;
    EXPECT_EQ(TzvFloatConverter::TextToValue(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 42) << c.text;
  }
}

// Both 32-bit limits parse exactly and one past the maximum is refused. So is 3.0, although its
// value is whole.
TEST(IntegerConverter, AcceptsOnlyWhole32BitIntegers) {
  const struct {
    const char* text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"0", true, 0},          {"-17", true, -17},      {"+4", true, 4},
      {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0}, {"3.0", false, 0},     {"", false, 0},
      {" 3", false, 0},        {"3a", false, 0},        {"+-3", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t value = 42;
    EXPECT_EQ(TzvIntegerConverter::TextToValue(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 42) << c.text;
  }
  EXPECT_EQ(TzvIntegerConverter::ValueToText(-12), "-12");
}

TEST(VectorConverter, TextFormsAndSplitting) {
  // Each component gets two decimals. The second ValueToText argument drops z, and FillTemplate
  // replaces only the first <X>, <Y> and <Z>, so the trailing <X> stays as text.
  const TzvVectorConverter converter(2);
  const TmvVector v{1, -2.5, 3, 0};
  EXPECT_EQ(converter.ValueToText(v), "1.00, -2.50, 3.00");
  EXPECT_EQ(converter.ValueToText(v, true), "1.00, -2.50");
  EXPECT_EQ(converter.FillTemplate("(<X>; <Y>; <Z>) <X>", v), "(1.00; -2.50; 3.00) <X>");

  using Mode = TzvVectorConverter::TzvVectorMode;
  // Full3D needs exactly three numbers. OptionalZ takes two or three and leaves z alone when given
  // two. TwoD takes two and writes z as 0. Any refusal leaves all three components at 9.
  const struct {
    const char* text;
    Mode mode;
    bool ok;
    TmvVector result;  // the target after the call; it starts as (9, 9, 9)
  } cases[] = {
      {"1, 2, 3", Mode::Full3D, true, {1, 2, 3, 0}},
      {"1,2,3", Mode::Full3D, true, {1, 2, 3, 0}},
      {"1, 2", Mode::Full3D, false, {9, 9, 9, 0}},
      {"1, 2", Mode::OptionalZ, true, {1, 2, 9, 0}},
      {"1, 2", Mode::TwoD, true, {1, 2, 0, 0}},
      {"1, 2, 3", Mode::TwoD, false, {9, 9, 9, 0}},  // "2, 3" is not a number
      {"1, 2, 3, 4", Mode::Full3D, false, {9, 9, 9, 0}},
      {"1, b, 3", Mode::Full3D, false, {9, 9, 9, 0}},
      {"", Mode::OptionalZ, false, {9, 9, 9, 0}},
  };
  for (const auto& c : cases) {
    TmvVector target{9, 9, 9, 0};
    EXPECT_EQ(TzvVectorConverter::TextToValue(c.text, target, c.mode), c.ok) << c.text;
    EXPECT_EQ(target.x, c.result.x) << c.text;
    EXPECT_EQ(target.y, c.result.y) << c.text;
    EXPECT_EQ(target.z, c.result.z) << c.text;
  }
}

TEST(BooleanAndOptionConverters, AcceptExactlyTheirTexts) {
  const TzvBooleanConverter& yesNo = TzvBooleanConverter::Global();
  bool value = false;
  EXPECT_TRUE(yesNo.TextToValue("True", value));
  EXPECT_TRUE(value);
  EXPECT_TRUE(yesNo.TextToValue("False", value));
  EXPECT_FALSE(value);
  EXPECT_FALSE(yesNo.TextToValue("true", value));
  EXPECT_EQ(yesNo.ValueToText(true), "True");

  TzvOptionStrings options;
  options.Add("Draft");
  options.Add("Output");
  options.Add("Draft");
  const TzvOptionConverter converter(options);
  int index = -1;
  EXPECT_TRUE(converter.TextToValue("Draft", index));
  EXPECT_EQ(index, 2);  // the last of equal texts wins
  EXPECT_FALSE(converter.TextToValue("draft", index));
  EXPECT_EQ(converter.ValueToText(1), "Output");
  EXPECT_EQ(converter.ValueToText(3), "");

  std::vector<std::string> list{"X-Axis", "Y-Axis"};
  const TzvStringListOptionStrings listed(list);
  list.push_back("Z-Axis");  // the list is read when asked
  EXPECT_TRUE(TzvOptionConverter(listed).TextToValue("Z-Axis", index));
  EXPECT_EQ(index, 2);
}

// IsSet matches a whole argument case-sensitively, while HasPrefix and the After readers match its
// start and read the rest, so -splashtime500 yields 500 for -splashtime. Positional counts from
// one over arguments that do not begin with -.
TEST(Switches, CommandLineQueries) {
  TzvSwitches::SetArguments({"-noconfig", "part.stl", "-splashtime500", "", "-scale=2.5", "second",
                             "-passes=x", "-count=7"});
  TzvSwitches::SetProgramDirectory("/opt/ovenna");
  EXPECT_TRUE(TzvSwitches::IsSet("-noconfig"));
  EXPECT_FALSE(TzvSwitches::IsSet("-NOCONFIG"));
  EXPECT_FALSE(TzvSwitches::IsSet("-splashtime"));
  EXPECT_TRUE(TzvSwitches::HasPrefix("-splash"));
  EXPECT_FALSE(TzvSwitches::HasPrefix("-nowelcome"));
  EXPECT_EQ(TzvSwitches::ValueAfter("-splashtime", "0"), "500");
  EXPECT_EQ(TzvSwitches::IntegerAfter("-splashtime", 0), 500);
  EXPECT_EQ(TzvSwitches::IntegerAfter("-missing", 3), 3);
  EXPECT_EQ(TzvSwitches::NamedValue("-scale", "1"), "2.5");
  EXPECT_EQ(TzvSwitches::FloatAfter("-scale=", 1.0), 2.5);
  EXPECT_EQ(TzvSwitches::IntegerAfter("-passes=", 1), 1);  // does not convert
  EXPECT_EQ(TzvSwitches::Positional(1, "none"), "part.stl");
  EXPECT_EQ(TzvSwitches::Positional(2, "none"), "");  // the empty argument does not begin with "-"
  EXPECT_EQ(TzvSwitches::Positional(3, "none"), "second");
  EXPECT_EQ(TzvSwitches::Positional(4, "none"), "none");

  using S = TzvSwitches;
  const std::uint32_t both = S::kInProgramDirectory | S::kAddExtension;
  // part.stl already ends in .stl, so no second extension is added.
  EXPECT_EQ(S::FileArgument(1, "", both, ".stl"), "/opt/ovenna/part.stl");
  EXPECT_EQ(S::FileArgument(3, "", both, ".stl"), "/opt/ovenna/second.stl");
  EXPECT_EQ(S::FileArgument(3, "", 0, ".stl"), "second");
  // -out= is not among the arguments, so the default is used; it gets the extension but not the
  // program directory.
  EXPECT_EQ(S::FileArgument("-out=", "dir/out", both, ".txt"), "dir/out.txt");
  EXPECT_EQ(S::FileArgument("-out=", "", 0, ".txt"), "*");
  EXPECT_EQ(S::FileArgument("-count=", "", S::kAddExtension, ".n"), "7.n");
  TzvSwitches::SetArguments({});
  TzvSwitches::SetProgramDirectory("");
}

TEST(Strings, SplittingAndTrimming) {
  EXPECT_EQ(TzvStrings::TrimChar("**a*b**", '*'), "a*b");
  EXPECT_EQ(TzvStrings::TrimChar("***", '*'), "");
  EXPECT_EQ(TzvStrings::TrimBlanks(" \t a b \r\n"), "a b");
  // SplitFirst splits only at the first separator and trims nothing. Without a separator the whole
  // text is first and second is empty.
  EXPECT_EQ(TzvStrings::SplitFirst("k = v = w", "=").second, " v = w");
  EXPECT_EQ(TzvStrings::SplitFirst("none", "=").first, "none");
  EXPECT_EQ(TzvStrings::SplitFirst("none", "=").second, "");
  // SplitTwo splits at the first separator, then at the first second separator in the rest, so c
  // keeps c:d.
  const auto three = TzvStrings::SplitTwo("a:b:c:d", ":", ":");
  EXPECT_EQ(three.a, "a");
  EXPECT_EQ(three.b, "b");
  EXPECT_EQ(three.c, "c:d");
  EXPECT_EQ(TzvStrings::ReplaceFirst("<X>, <X>", "<X>", "1"), "1, <X>");
  EXPECT_EQ(TzvStrings::ReplaceChar("a\\b\\c", '\\', '/'), "a/b/c");
  // StripLeading and StripTrailing remove a single character at one end. TrimChar, by contrast,
  // removes every repeat at both ends.
  EXPECT_EQ(TzvStrings::StripLeading("''x''", '\''), "'x''");
  EXPECT_EQ(TzvStrings::StripTrailing("''x''", '\''), "''x'");
  EXPECT_TRUE(TzvStrings::IsLetterOrDigit('7'));
  EXPECT_FALSE(TzvStrings::IsLetterOrDigit('_'));
}

// Translations change the displayed true word and the vector separator, and parsing accepts the
// translated separator. ConfigLine still writes True, so configuration files keep the fixed word.
TEST(Converters, TranslatedWordsShowThroughButTheFileFormStaysFixed) {
  TzvGlobalText& trueText = TzvGlobalText::Register("TRUE_BOOLEAN", "True");
  TzvGlobalText& separator = TzvGlobalText::Register("VECTOR_SEPARATOR_STR", ",");
  trueText.SetTranslation("Wahr");
  separator.SetTranslation(";");
  EXPECT_EQ(TzvBooleanConverter::Global().ValueToText(true), "Wahr");
  EXPECT_EQ(TzvVectorConverter(1).ValueToText({1, 2, 3, 0}), "1.0; 2.0; 3.0");
  TmvVector v;
  EXPECT_TRUE(TzvVectorConverter::TextToValue("4;5;6", v));
  EXPECT_EQ(v.z, 6);

  TzvGlobalVariableManager manager("", "");
  TzvBooleanGlobalVariable flag("Flag", true, &manager);
  EXPECT_EQ(flag.ConfigLine(), "Flag = True");
  // Empty translations restore the registered words. The registrations are process-wide, so
  // leaving them set would change the text other tests see.
  trueText.SetTranslation("");
  separator.SetTranslation("");
  EXPECT_EQ(TzvBooleanConverter::Global().ValueToText(true), "True");
}
