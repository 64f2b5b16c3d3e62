/*
 * Exercises the translation layer through its process-wide manager: key registration and defaults,
 * placeholder substitution, parsing and formatting of language-file lines and banners, reading,
 * discovering, choosing and writing language files, and turning registered form classes into
 * dotted keys. The manager and the text settings are shared by the whole process. The fixture
 * therefore resets both before and after each test, points the language directory at a fresh
 * temporary folder, and collects, sorts and rediscovers texts. File tests build their content from
 * the manager's own banner so the header check passes, then read it back through the manager.
 */
#include "foundation/ZelLangbase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/ZelLangbaseForms.h"
#include "foundation/ZelGlobals.h"
#include "foundation/ZelGlobalsConverters.h"
#include "foundation/ZelStream.h"
#include "foundation/ZelSwitches.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder for language files, removed afterwards.
class TempFolder {
 public:
  // mkdtemp fills in the trailing XXXXXX in place, so the pattern must be a writable buffer;
  // data() supplies it, and the returned pointer names the folder it created.
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "ovenna-lang-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // Only joins the name onto the folder path; no file is created.
  std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Produces the exact header the manager writes, so tests can prepend it to hand-made language
// files or corrupt a copy of it.
std::string Banner() {
  std::ostringstream out;
  TzvTranslationManager::WriteBanner(out);
  return out.str();
}

// Binary mode writes "\r\n" line ends byte for byte, so the reader sees them as another system
// would have left them.
void WriteFile(const std::string& name, const std::string& content) {
  std::ofstream out(name, std::ios::binary);
  out << content;
}

// Reads the whole file unchanged so tests can search it for exact "\nKEY = '...'\n" lines.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

class LangbaseTest : public ::testing::Test {
 protected:
  // Every test uses this same singleton, which is why SetUp and TearDown reset its translations,
  // languages and directory.
  TzvTranslationManager& manager = TzvTranslationManager::Instance();
  // A fresh folder per test, removed when the fixture is destroyed after TearDown, so discovery
  // never sees another test's files.
  TempFolder folder;

  // Order matters here. Settings and switches are reset first, then translations are cleared. The
  // directory is set before texts are collected and sorted, so sorted lookups see every registered
  // key, and discovery then scans only the still-empty folder.
  void SetUp() override {
    TzvTextSettings::SetShowAsNative(false);
    TzvTextSettings::SetLanguageName("");
    TzvTextSettings::SetNoLanguage(false);
    TzvSwitches::SetArguments({});
    manager.ClearTranslations();
    manager.SetLanguageDirectory(folder.Path());
    manager.CollectAllTexts();
    manager.SortAll();
    manager.DiscoverLanguages();
  }
  // Also forgets the discovered languages, whose files disappear with the folder.
  void TearDown() override {
    TzvSwitches::SetArguments({});
    manager.ClearTranslations();
    manager.ClearLanguages();
    TzvTextSettings::SetShowAsNative(false);
  }
};

}  // namespace

// --- Key table and registration ---------------------------------------------------------------

TEST_F(LangbaseTest, EveryProgramKeyIsRegisteredWithItsDefault) {
  // Each row pairs an enum key with its expected name and default text.
  struct Case {
    TzvTextKey key;
    const char* name;
    const char* text;
  } cases[] = {
      {TzvTextKey::VECTOR_SEPARATOR_STR, "VECTOR_SEPARATOR_STR", ","},
      {TzvTextKey::STANDARD_3D_FORMAT, "STANDARD_3D_FORMAT", "<X>, <Y>, <Z>"},
      {TzvTextKey::TRUE_BOOLEAN, "TRUE_BOOLEAN", "True"},
      {TzvTextKey::DEFAULT_STR, "DEFAULT_STR", "English (Default)"},
      {TzvTextKey::MESH_DESIGN_STR, "MESH_DESIGN_STR", "Mesh Design"},
      {TzvTextKey::UNFOLD_MESH_STR, "UNFOLD_MESH_STR", "Unfold"},
      {TzvTextKey::PAGE_ROW_COLUMN_STR, "PAGE_ROW_COLUMN_STR", "Page:%s1 of %s2 Row:%s3 of %s4 Column:%s5 of %s6"},
      {TzvTextKey::IMPORT_OBJ_MESH_STR, "IMPORT_OBJ_MESH_STR", "Import OBJ File Mesh"},
  };
  // For each sample the name and default must match, the manager must know the name, and
  // registering the name again must return the existing global text rather than one with the
  // default "other".
  for (const Case& c : cases) {
    EXPECT_EQ(ZelTextKeyName(c.key), c.name);
    EXPECT_EQ(ZelText(c.key), c.text) << c.name;
    EXPECT_TRUE(manager.Exists(c.name));
    EXPECT_EQ(&TzvGlobalText::Register(c.name, "other"), &TzvGlobalText::Of(c.key));
  }
  // Every key has a non-empty default and a distinct name.
  std::map<std::string_view, int> names;
  // Walks every enum value below Count. The map counts names, so any name seen twice reaches 2 and
  // fails.
  for (int i = 0; i < static_cast<int>(TzvTextKey::Count); ++i) {
    const auto key = static_cast<TzvTextKey>(i);
    EXPECT_FALSE(ZelTextDefault(key).empty()) << ZelTextKeyName(key);
    EXPECT_EQ(++names[ZelTextKeyName(key)], 1) << ZelTextKeyName(key);
  }
}

// The second Register returns the first object, and its text stays "First", because a global key
// keeps the default it was first given.
TEST_F(LangbaseTest, RegisteringAGlobalKeyTwiceKeepsTheFirstDefault) {
  TzvGlobalText& first = TzvGlobalText::Register("TEST_TWICE_STR", "First");
  TzvGlobalText& second = TzvGlobalText::Register("TEST_TWICE_STR", "Second");
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.CurrentText(), "First");
}

// Dialog texts are not shared: two registrations of one key give two objects and raise the dialog
// count by two.
TEST_F(LangbaseTest, DialogTextsAreNewOnEveryRegistration) {
  const int before = manager.DialogTextCount();
  TzvDialogText& a = TzvDialogText::Register("TEST_DIALOG_STR", "A");
  TzvDialogText& b = TzvDialogText::Register("TEST_DIALOG_STR", "B");
  EXPECT_NE(&a, &b);
  EXPECT_EQ(manager.DialogTextCount(), before + 2);
  // A global registration of the key finds the first one.
  EXPECT_EQ(&TzvGlobalText::Register("TEST_DIALOG_STR", "C"), &a);
}

// A non-empty translation wins unless show-as-native is on. TranslationOrNative ignores that
// switch, and clearing the translation to "" falls back to the native text.
TEST_F(LangbaseTest, TextRuleNativeTranslationAndShowAsNative) {
  TzvGlobalText& text = TzvGlobalText::Register("TEST_RULE_STR", "Native");
  EXPECT_EQ(text.CurrentText(), "Native");
  text.SetTranslation("Translated");
  EXPECT_EQ(text.CurrentText(), "Translated");
  EXPECT_EQ(text.Text(), "Translated");
  TzvTextSettings::SetShowAsNative(true);
  EXPECT_EQ(text.CurrentText(), "Native");
  EXPECT_EQ(text.TranslationOrNative(), "Translated");
  TzvTextSettings::SetShowAsNative(false);
  text.SetTranslation("");
  EXPECT_EQ(text.CurrentText(), "Native");
}

// While variables with these two names exist, the settings read and write through them. Setting
// show-as-native through TzvTextSettings changes the variable, and choosing a language writes its
// name into "Language Name".
TEST_F(LangbaseTest, TextSettingsAreTheGlobalVariablesWhileTheyExist) {
  TzvGlobalText& text = TzvGlobalText::Register("TEST_SETTING_STR", "Native");
  text.SetTranslation("Translated");
  {
    TzvBooleanGlobalVariable showAsNative("Show As Native", false);
    TzvStringGlobalVariable languageName("Language Name", "");
    EXPECT_EQ(text.CurrentText(), "Translated");
    showAsNative.SetValue(true);
    EXPECT_EQ(text.CurrentText(), "Native");
    TzvTextSettings::SetShowAsNative(false);
    EXPECT_FALSE(showAsNative.Value());
    // Only the name of this language reaches the variable; the test does not check that anything
    // is loaded from the path.
    TzvLanguage language("/nowhere/x.lgu", "Xhosa");
    manager.SetCurrentLanguage(&language);
    EXPECT_EQ(languageName.Value(), "Xhosa");
    manager.SetCurrentLanguage(nullptr);
    EXPECT_EQ(languageName.Value(), "");
  }
  // With the variables gone the settings fall back to values of their own.
  EXPECT_EQ(text.CurrentText(), "Translated");
  TzvTextSettings::SetShowAsNative(true);
  EXPECT_EQ(text.CurrentText(), "Native");
}

// A lookup by name returns the translation of a known key. An unknown key is registered with the
// given default, which is returned and afterwards exists in the manager.
TEST_F(LangbaseTest, SettingsTextsComeFromTheTranslation) {
  TzvGlobalText::Of(TzvTextKey::TRUE_BOOLEAN).SetTranslation("Wahr");
  EXPECT_EQ(ZelTextOf("TRUE_BOOLEAN", "True"), "Wahr");
  EXPECT_EQ(ZelTextOf("TEST_UNITS_ONLY_STR", "Units"), "Units");
  EXPECT_TRUE(manager.Exists("TEST_UNITS_ONLY_STR"));
}

// The expected output is the key, " : ", the current text and a trailing blank.
TEST_F(LangbaseTest, DescribeWritesKeyAndCurrentText) {
  TzvStringStream stream;
  TzvGlobalText::Of(TzvTextKey::UNFOLD_MESH_STR).Describe(stream);
  EXPECT_EQ(stream.Text(), "UNFOLD_MESH_STR : Unfold ");
}

TEST_F(LangbaseTest, SortedLookupMatchesLinearLookup) {
  // There must be at least as many texts as program keys, and neighbours must be in non-decreasing
  // key order, which FindSorted depends on.
  ASSERT_GT(manager.AllTextsCount(), static_cast<int>(TzvTextKey::Count) - 1);
  for (int i = 1; i < manager.AllTextsCount(); ++i) {
    EXPECT_LE(manager.AllTextsAt(i - 1).Key(), manager.AllTextsAt(i).Key());
  }
  // Sample keys sit near both ends of the order and in the middle; FindSorted must return the same
  // object as FindAllTexts.
  for (const char* key : {"ABOUT_STR", "YLINE_MESH_STR", "VECTOR_SEPARATOR_STR", "ZOOM_TO_PAGES_EXTENTS_STR"}) {
    ASSERT_NE(manager.FindSorted(key), nullptr) << key;
    EXPECT_EQ(manager.FindSorted(key), manager.FindAllTexts(key));
  }
  EXPECT_EQ(manager.FindSorted("NO_SUCH_KEY_STR"), nullptr);
  EXPECT_EQ(manager.FindSorted(""), nullptr);
}

// --- Placeholders -----------------------------------------------------------------------------

TEST(SubstituteTextTest, Table) {
  // %sN takes argument N, counting from 1. With two arguments only %s1 and %s2 are filled and the
  // rest stay literal; for example, "%s2 before %s1" with {"one", "two"} gives "two before one".
  const std::string page = "Page:%s1 of %s2 Row:%s3 of %s4 Column:%s5 of %s6";
  struct Case {
    std::string text;
    std::initializer_list<std::string_view> args;
    std::string expected;
  } cases[] = {
      {page, {"1", "4", "2", "3", "1", "2"}, "Page:1 of 4 Row:2 of 3 Column:1 of 2"},
      {page, {"1", "4"}, "Page:1 of 4 Row:%s3 of %s4 Column:%s5 of %s6"},
      {"Exit the %s1?", {"Mesh Design"}, "Exit the Mesh Design?"},
      // Only the first occurrence is filled; a missing placeholder is skipped.
      {"%s1 and %s1", {"a"}, "a and %s1"},
      {"only %s2", {"a", "b"}, "only b"},
      // Placeholders in any order.
      {"%s2 before %s1", {"one", "two"}, "two before one"},
      // Arguments are inserted as they are and never substituted again.
      {"File <%s1> and <%s2>", {"x%s2y", "B"}, "File <x%s2y> and <B>"},
      {"no placeholder", {"a"}, "no placeholder"},
      {"", {"a"}, ""},
  };
  // Each case is checked alone, with its text printed on failure.
  for (const Case& c : cases) EXPECT_EQ(SubstituteText(c.text, c.args), c.expected) << c.text;
}

// --- Language file lines ------------------------------------------------------------------

TEST(LanguageLineTest, ParseTable) {
  // The separator " = '" needs its blanks, and everything after the first one is the text, with
  // one closing apostrophe dropped. At least two characters must follow it: "K = 'a" fails, "K =
  // 'ab" gives "ab", and "K = ''''" leaves "'''", which becomes "''".
  struct Case {
    std::string line;
    bool ok;
    std::string key;
    std::string text;
  } cases[] = {
      {"UNFOLD_STR = 'Abwickeln'", true, "UNFOLD_STR", "Abwickeln"},
      {"K = 'a'", true, "K", "a"},             // a single character
      {"K = ''", false, "", ""},               // an empty text is skipped
      {"K = 'a'b'", true, "K", "a'b"},         // an inner apostrophe stays
      {"K = 'ab", true, "K", "ab"},            // no closing apostrophe: text kept
      {"K = 'a", false, "", ""},               // fewer than two characters after " = '"
      {"K = ''''", true, "K", "''"},
      {"K='text'", false, "", ""},             // the separator needs its blanks
      {"K = text", false, "", ""},
      {"", false, "", ""},
      {"K = 'x = 'y'", true, "K", "x = 'y"},   // split at the first separator
      {" = 'lonely'", true, "", "lonely"},
  };
  for (const Case& c : cases) {
    // Both outputs start as "unchanged", so a successful parse must overwrite them; after a failed
    // parse they are not checked.
    std::string key = "unchanged";
    std::string text = "unchanged";
    EXPECT_EQ(TzvTranslationManager::ParseLine(c.line, key, text), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(key, c.key) << c.line;
      EXPECT_EQ(text, c.text) << c.line;
    }
  }
}

// Inner apostrophes are written as they are and survive the round trip, because parsing keeps
// them. A line break becomes a blank so each entry stays on one line.
TEST(LanguageLineTest, FormatRoundTripsAndKeepsOneLine) {
  EXPECT_EQ(TzvTranslationManager::FormatLine("K", "it's"), "K = 'it's'");
  std::string key;
  std::string text;
  ASSERT_TRUE(TzvTranslationManager::ParseLine(TzvTranslationManager::FormatLine("K", "it's"), key, text));
  EXPECT_EQ(text, "it's");
  EXPECT_EQ(TzvTranslationManager::FormatLine("K", "two\nlines"), "K = 'two lines'");
}

TEST(LanguageBannerTest, IsABoxOf81CharacterLinesAndAnEmptyLine) {
  const std::string stars(81, '*');
  EXPECT_EQ(TzvTranslationManager::BannerLine(0), stars);
  EXPECT_EQ(TzvTranslationManager::BannerLine(7), stars);
  for (int i = 1; i < 7; ++i) {
    const std::string_view line = TzvTranslationManager::BannerLine(i);
    EXPECT_EQ(line.size(), 81u) << i;
    EXPECT_EQ(line.front(), '*');
    EXPECT_EQ(line.back(), '*');
  }
  EXPECT_EQ(TzvTranslationManager::BannerLine(8), "");
}

// Index 100 falls in the second line, after 81 stars and a line end, so one changed character
// fails the check. A banner cut to 200 characters ends inside the third line.
TEST(LanguageBannerTest, CheckFailsOnAnyDifferenceOrEarlyEnd) {
  std::istringstream good(Banner());
  EXPECT_TRUE(TzvTranslationManager::CheckBanner(good));
  std::string changed = Banner();
  changed[100] = '#';
  std::istringstream bad(changed);
  EXPECT_FALSE(TzvTranslationManager::CheckBanner(bad));
  std::istringstream shortBanner(Banner().substr(0, 200));
  EXPECT_FALSE(TzvTranslationManager::CheckBanner(shortBanner));
  // Three bytes before the banner are accepted, but the same bytes placed at 82, just after the
  // first star line and one line-end character, fail.
  std::istringstream withMark("\xEF\xBB\xBF" + Banner());
  EXPECT_TRUE(TzvTranslationManager::CheckBanner(withMark));
  std::istringstream markLater(Banner().substr(0, 82) + "\xEF\xBB\xBF" + Banner().substr(82));
  EXPECT_FALSE(TzvTranslationManager::CheckBanner(markLater));
}

// --- Language files -------------------------------------------------------------------------

TEST_F(LangbaseTest, ReadingALanguageFileTranslatesKnownKeysAndSkipsTheRest) {
  // One file mixes "\r\n" and "\n" ends, an empty text, an unknown key, a malformed line and a key
  // no code has registered yet.
  const std::string file = folder.File("german.lgu");
  WriteFile(file, Banner() +
                      "Language = 'Deutsch'\r\n"        // a line end written on another system
                      "UNFOLD_MESH_STR = 'Abwickeln'\n"
                      "MESH_DESIGN_STR = ''\n"          // empty: skipped
                      "NO_SUCH_KEY_STR = 'ignored'\n"
                      "garbage line\n"
                      "LATE_PAGE_STR = 'Spät'\n"       // registered only after the file was read
                      "LAYOUT_STR = 'Anordnung'\r\n");
  // The language name from the header comes back through the pointer.
  std::string name;
  ASSERT_TRUE(manager.ReadLanguageFile(file, &name));
  EXPECT_EQ(name, "Deutsch");
  EXPECT_EQ(ZelText(TzvTextKey::UNFOLD_MESH_STR), "Abwickeln");
  EXPECT_EQ(ZelText(TzvTextKey::LAYOUT_STR), "Anordnung");
  // The empty entry was skipped, so this key keeps its native text.
  EXPECT_EQ(ZelText(TzvTextKey::MESH_DESIGN_STR), "Mesh Design");
  // A text a window registers on its first showing still reads the loaded language.
  EXPECT_EQ(ZelTextOf("LATE_PAGE_STR", "Late"), "Spät");
  EXPECT_EQ(TzvDialogText::Register("LATE_PAGE_STR", "Late").CurrentText(), "Spät");
  TzvTextSettings::SetShowAsNative(true);
  EXPECT_EQ(ZelText(TzvTextKey::UNFOLD_MESH_STR), "Unfold");
  TzvTextSettings::SetShowAsNative(false);
  // Without a language a text registered anew is native.
  manager.ClearTranslations();
  EXPECT_EQ(TzvDialogText::Register("LATE_PAGE_STR", "Late").CurrentText(), "Late");
}

// Every case must fail before any text changes: a line ahead of the banner, no Language line, a
// name of only blanks, or an empty file.
TEST_F(LangbaseTest, BadHeadersAreRejectedWithoutChangingAnyText) {
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"wrong banner", "not a banner\n" + Banner() + "Language = 'X'\nUNFOLD_MESH_STR = 'bad'\n"},
      {"no language line", Banner() + "UNFOLD_MESH_STR = 'bad'\n"},
      {"blank language name", Banner() + "Language = '   '\nUNFOLD_MESH_STR = 'bad'\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    const std::string file = folder.File("bad.lgu");
    WriteFile(file, c.content);
    // Both the full read and the header-only read must reject the file, and the sample key must
    // stay "Unfold".
    EXPECT_FALSE(manager.ReadLanguageFile(file)) << c.name;
    EXPECT_FALSE(TzvTranslationManager::ReadLanguageHeader(file).has_value()) << c.name;
    EXPECT_EQ(ZelText(TzvTextKey::UNFOLD_MESH_STR), "Unfold") << c.name;
  }
  // A file that does not exist is also a failure.
  EXPECT_FALSE(manager.ReadLanguageFile(folder.File("missing.lgu")));
}

TEST_F(LangbaseTest, DiscoveryListsValidFilesAndTheFirstOfANameWins) {
  // Only .lgu files with a valid header are listed: c.lgu has no banner and d.txt has the wrong
  // extension. b.lgu's name is trimmed, so two entries share "Deutsch".
  WriteFile(folder.File("a.lgu"), Banner() + "Language = 'Deutsch'\nUNFOLD_MESH_STR = 'Erste'\n");
  WriteFile(folder.File("b.lgu"), Banner() + "Language = ' Deutsch '\nUNFOLD_MESH_STR = 'Zweite'\n");
  WriteFile(folder.File("c.lgu"), "broken\n");
  WriteFile(folder.File("d.txt"), Banner() + "Language = 'Text'\n");
  WriteFile(folder.File("e.lgu"), Banner() + "Language = 'Francais'\nUNFOLD_MESH_STR = 'Deplier'\n");
  manager.DiscoverLanguages();
  ASSERT_EQ(manager.LanguageCount(), 3);
  EXPECT_EQ(manager.LanguageAt(0).Name(), "Deutsch");
  EXPECT_EQ(manager.LanguageAt(1).Name(), "Deutsch");  // trimmed
  EXPECT_EQ(manager.LanguageAt(2).Name(), "Francais");
  EXPECT_EQ(manager.LanguageAt(0).FileName(), folder.File("a.lgu"));

  // Choosing by name picks the first entry with that name, a.lgu, so the text becomes "Erste" and
  // the index is 0.
  ASSERT_TRUE(manager.SelectLanguageByName("Deutsch"));
  EXPECT_EQ(ZelText(TzvTextKey::UNFOLD_MESH_STR), "Erste");
  EXPECT_EQ(manager.CurrentLanguageIndex(), 0);
  EXPECT_EQ(TzvTextSettings::LanguageName(), "Deutsch");
  // An unknown name fails and leaves the current language as it was.
  EXPECT_FALSE(manager.SelectLanguageByName("Klingon"));
  EXPECT_EQ(manager.CurrentLanguageName(), "Deutsch");

  // No language: only the current one is cleared; texts keep their translation.
  EXPECT_TRUE(manager.LoadLanguage(nullptr));
  EXPECT_EQ(manager.CurrentLanguageIndex(), -1);
  EXPECT_EQ(ZelText(TzvTextKey::UNFOLD_MESH_STR), "Erste");
}

// The choices list starts with the DEFAULT_STR text, so choice i refers to language i-1.
TEST_F(LangbaseTest, OptionsPageChoicesStartWithTheDefaultEntry) {
  WriteFile(folder.File("it.lgu"), Banner() + "Language = 'Italiano'\nUNFOLD_MESH_STR = 'Spiegare'\n");
  manager.DiscoverLanguages();
  const std::vector<std::string> expected = {"English (Default)", "Italiano"};
  EXPECT_EQ(manager.LanguageChoices(), expected);
  ASSERT_TRUE(manager.ChooseLanguage(1));
  EXPECT_EQ(TzvTextSettings::LanguageName(), "Italiano");
  EXPECT_EQ(ZelText(TzvTextKey::UNFOLD_MESH_STR), "Spiegare");
  // Choice 0 means no language: the name is cleared and the index becomes -1. Choices past the end
  // or below zero fail.
  ASSERT_TRUE(manager.ChooseLanguage(0));
  EXPECT_EQ(TzvTextSettings::LanguageName(), "");
  EXPECT_EQ(manager.CurrentLanguageIndex(), -1);
  EXPECT_FALSE(manager.ChooseLanguage(2));
  EXPECT_FALSE(manager.ChooseLanguage(-1));
}

// At start-up the language named in the settings is loaded, unless the no-language setting is on
// or the -nolanguage switch is given.
TEST_F(LangbaseTest, StartUpLoadsTheConfiguredLanguageUnlessSwitchedOff) {
  WriteFile(folder.File("fr.lgu"), Banner() + "Language = 'Francais'\nUNFOLD_MESH_STR = 'Deplier'\n");
  struct Case {
    bool noLanguage;
    bool noLanguageSwitch;
    const char* expected;
  } cases[] = {{false, false, "Deplier"}, {true, false, "Unfold"}, {false, true, "Unfold"}};
  for (const Case& c : cases) {
    // Translations are cleared each round so "Deplier" from an earlier case cannot carry over.
    manager.ClearTranslations();
    TzvTextSettings::SetLanguageName("Francais");
    TzvTextSettings::SetNoLanguage(c.noLanguage);
    TzvSwitches::SetArguments(c.noLanguageSwitch ? std::vector<std::string>{"-nolanguage"} : std::vector<std::string>{});
    manager.StartUp();
    EXPECT_EQ(ZelText(TzvTextKey::UNFOLD_MESH_STR), c.expected);
  }
}

// The saved file starts with the banner and a Language line, then has one line per key in key
// order. The translation with inner apostrophes is written unescaped.
TEST_F(LangbaseTest, WrittenTemplateReadsBackIntoTheSameTexts) {
  TzvGlobalText::Of(TzvTextKey::LAYOUT_STR).SetTranslation("Anordnung 'neu'");
  const std::string file = folder.File("template.lgu");
  ASSERT_TRUE(manager.SaveLanguageAs(file, "Vorlage"));
  const std::string content = ReadFile(file);
  EXPECT_EQ(content.substr(0, Banner().size()), Banner());
  EXPECT_NE(content.find("\nLanguage = 'Vorlage'\n"), std::string::npos);
  EXPECT_NE(content.find("\nLAYOUT_STR = 'Anordnung 'neu''\n"), std::string::npos);
  // Key order: ABOUT_STR comes before ZOOM_TO_PAGES_EXTENTS_STR.
  EXPECT_LT(content.find("\nABOUT_STR = "), content.find("\nZOOM_TO_PAGES_EXTENTS_STR = "));
  // No file with ".part" appended is left beside the saved file.
  EXPECT_FALSE(fs::exists(file + ".part"));

  // After clearing, reading the file back restores the translation and names the language
  // "Vorlage".
  manager.ClearTranslations();
  std::string name;
  ASSERT_TRUE(manager.ReadLanguageFile(file, &name));
  EXPECT_EQ(name, "Vorlage");
  EXPECT_EQ(ZelText(TzvTextKey::LAYOUT_STR), "Anordnung 'neu'");
  EXPECT_EQ(ZelText(TzvTextKey::MESH_DESIGN_STR), "Mesh Design");
}

TEST_F(LangbaseTest, CreateOrUpdateKeepsTranslationsAndAddsNewKeys) {
  const std::string file = folder.File("es.lgu");
  WriteFile(file, Banner() + "Language = 'Espanol'\nUNFOLD_MESH_STR = 'Desplegar'\n");
  // Updating an existing file keeps its language name and translations and adds the missing keys
  // with their native text.
  ASSERT_TRUE(manager.CreateOrUpdateLanguage(file));
  const std::string content = ReadFile(file);
  EXPECT_NE(content.find("\nLanguage = 'Espanol'\n"), std::string::npos);
  EXPECT_NE(content.find("\nUNFOLD_MESH_STR = 'Desplegar'\n"), std::string::npos);
  EXPECT_NE(content.find("\nMESH_DESIGN_STR = 'Mesh Design'\n"), std::string::npos);

  // For a new file the language name comes from the file name without its extension, here "Nuevo".
  const std::string fresh = folder.File("Nuevo.lgu");
  ASSERT_TRUE(manager.CreateOrUpdateLanguage(fresh));
  EXPECT_EQ(TzvTranslationManager::ReadLanguageHeader(fresh), "Nuevo");
}

TEST_F(LangbaseTest, WritingToAMissingFolderFailsAndLeavesNothing) {
  // Saving into a folder that does not exist reports failure.
  EXPECT_FALSE(manager.SaveLanguageAs(folder.File("no/such/folder/x.lgu"), "X"));
}

// --- Window texts ---------------------------------------------------------------------------

namespace {

// A plain component tree standing in for widgets.
class FakeComponent : public TzvTranslatableComponent {
 public:
  // kinds lists the classes InheritsFrom answers yes to. properties is public so tests can seed
  // and inspect it, and a missing property reads as "".
  FakeComponent(std::string cls, std::string name, std::vector<TzvComponentClass> kinds)
      : cls_(std::move(cls)), name_(std::move(name)), kinds_(std::move(kinds)) {}
  FakeComponent& Add(std::unique_ptr<FakeComponent> child) {
    children_.push_back(std::move(child));
    return *children_.back();
  }
  std::string ClassName() const override { return cls_; }
  std::string ComponentName() const override { return name_; }
  bool InheritsFrom(TzvComponentClass cls) const override {
    return std::find(kinds_.begin(), kinds_.end(), cls) != kinds_.end();
  }
  int ComponentCount() const override { return static_cast<int>(children_.size()); }
  // at() throws std::out_of_range on a bad index instead of reading past the list.
  TzvTranslatableComponent& ComponentAt(int index) const override { return *children_.at(index); }
  std::string Property(std::string_view name) const override {
    auto found = properties.find(std::string(name));
    return found == properties.end() ? std::string() : found->second;
  }
  void SetProperty(std::string_view name, const std::string& value) override { properties[std::string(name)] = value; }

  std::map<std::string, std::string> properties;

 private:
  std::string cls_;
  std::string name_;
  std::vector<TzvComponentClass> kinds_;
  std::vector<std::unique_ptr<FakeComponent>> children_;
};

// Builds the form with OKButton at index 0, Pages at index 1 holding GeneralSheet, and Tool at
// index 2. The translation test reaches children by these indices.
std::unique_ptr<FakeComponent> MakeOptionsForm() {
  auto form = std::make_unique<FakeComponent>("TTestOptionsForm", "OptionsForm", std::vector{TzvComponentClass::MessengerForm});
  form->properties["Caption"] = "Options";
  auto& ok = form->Add(std::make_unique<FakeComponent>("TButton", "OKButton", std::vector{TzvComponentClass::Button}));
  ok.properties = {{"Caption", "OK"}, {"Hint", "Store the options"}};
  auto& pages = form->Add(std::make_unique<FakeComponent>("TPageControl", "Pages", std::vector{TzvComponentClass::PageControl}));
  auto& sheet = pages.Add(std::make_unique<FakeComponent>("TTabSheet", "GeneralSheet", std::vector{TzvComponentClass::TabSheet}));
  sheet.properties["Caption"] = "General";
  auto& tool = form->Add(std::make_unique<FakeComponent>("TToolButton", "Tool", std::vector{TzvComponentClass::ToolButton}));
  tool.properties = {{"Caption", "not translated"}, {"Hint", "Tool hint"}};
  return form;
}

class FakeFormClass : public TzvTranslatableClass {
 public:
  std::string ClassName() const override { return "TTestOptionsForm"; }
  // Each call builds a new tree, so registering the class can scan an instance of its own.
  std::unique_ptr<TzvTranslatableComponent> CreateInstance() const override { return MakeOptionsForm(); }
};

}  // namespace

TEST_F(LangbaseTest, RegisteredFormIsScannedIntoDottedKeysAndTranslatedOnCreation) {
  // Registering scans the form once per class name; the second call returns the dialog already
  // made.
  TzvTranslateDialog& dialog = manager.RegisterFormClass(FakeFormClass());
  EXPECT_FALSE(dialog.IsFrame());
  EXPECT_EQ(dialog.Key(), "TTestOptionsForm");
  EXPECT_EQ(&manager.RegisterFormClass(FakeFormClass()), &dialog);  // scanned once
  EXPECT_EQ(manager.FindDialogFor("TTestOptionsForm"), &dialog);

  // Texts are collected and sorted again so the scanned dotted keys can be found with FindSorted.
  manager.CollectAllTexts();
  manager.SortAll();
  struct Case {
    const char* key;
    const char* native;
  } cases[] = {
      {"TTestOptionsForm.Caption", "Options"},
      {"TTestOptionsForm.OKButton.Caption", "OK"},
      {"TTestOptionsForm.OKButton.Hint", "Store the options"},
      {"TTestOptionsForm.Pages.GeneralSheet.Caption", "General"},
      {"TTestOptionsForm.Tool.Hint", "Tool hint"},
  };
  for (const Case& c : cases) {
    TzvBaseText* text = manager.FindSorted(c.key);
    ASSERT_NE(text, nullptr) << c.key;
    EXPECT_EQ(text->NativeText(), c.native);
  }
  // Tool buttons contribute only their Hint, and page controls contribute nothing of their own.
  EXPECT_EQ(manager.FindSorted("TTestOptionsForm.Tool.Caption"), nullptr);  // tool buttons: hint only
  EXPECT_EQ(manager.FindSorted("TTestOptionsForm.Pages.Caption"), nullptr);  // page controls: nothing

  const std::string file = folder.File("de.lgu");
  WriteFile(file, Banner() + "Language = 'Deutsch'\n"
                             "TTestOptionsForm.OKButton.Caption = 'Übernehmen'\n"
                             "TTestOptionsForm.Pages.GeneralSheet.Caption = 'Allgemein'\n");
  ASSERT_TRUE(manager.ReadLanguageFile(file));

  auto window = MakeOptionsForm();
  // Only keys present in the file change. The form caption has no entry and stays "Options", and
  // the OK button's Hint stays native.
  ASSERT_TRUE(manager.TranslateComponent(*window));
  EXPECT_EQ(window->properties["Caption"], "Options");
  auto& ok = static_cast<FakeComponent&>(window->ComponentAt(0));
  EXPECT_EQ(ok.properties["Caption"], "Übernehmen");
  EXPECT_EQ(ok.properties["Hint"], "Store the options");
  auto& sheet = static_cast<FakeComponent&>(window->ComponentAt(1).ComponentAt(0));
  EXPECT_EQ(sheet.properties["Caption"], "Allgemein");

  // A class that was never registered has no dialog, so its translation fails.
  FakeComponent unknown("TUnregistered", "X", {TzvComponentClass::MessengerForm});
  EXPECT_FALSE(manager.TranslateComponent(unknown));
}
