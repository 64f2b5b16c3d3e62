#pragma once
// Text keys and translation.
//
// No user-visible text is written into the code: each one is registered under a key
// ("UNFOLD_MESH_STR") with its default English text, and code asks for the current text
// whenever it shows it:
//
//     const std::string& caption = ZelText(TzvTextKey::MESH_DESIGN_STR);   // "Mesh Design"
//     std::string ask = SubstituteText(ZelText(TzvTextKey::EXIT_THE_DESIGN_STR), {"Mesh Design"});
//
// Keys the program knows are in ZelLangbaseKeys.h; other keys can be registered at run time
// with `TzvGlobalText::Register`. A language file ("*.lgu") supplies translations; window
// texts (captions, hints, titles) are collected per registered window class through the small
// interfaces of ZelLangbaseForms.h, which the desktop program implements over its widgets.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/ZelLangbaseKeys.h"
#include "foundation/ZelObject.h"

class TzvStream;
class TzvTranslateDialog;
class TzvTranslateClassifyType;
class TzvTranslatableClass;
class TzvTranslatableComponent;

/// The program's text keys, in registration order.
enum class TzvTextKey : std::uint16_t {
#define ZEL_TEXT_KEY_ENUM(key, text) key,
  ZEL_TEXT_KEYS(ZEL_TEXT_KEY_ENUM)
#undef ZEL_TEXT_KEY_ENUM
  Count
};

/// The text shown for a program key now (see `TzvBaseText::Text`). O(1), no copy.
const std::string& ZelText(TzvTextKey key);
/// The key's name as written in language files ("MESH_DESIGN_STR").
std::string_view ZelTextKeyName(TzvTextKey key);
/// The key's default English text.
std::string_view ZelTextDefault(TzvTextKey key);

/// Fills the numbered placeholders "%s1" ... "%s6": the first occurrence of "%sN" in `text`
/// is replaced by the N-th argument (one to six arguments); a placeholder that does not occur
/// is skipped, placeholders without an argument stay. Arguments are inserted as they are and
/// never searched for placeholders themselves, so a file name holding "%s2" stays intact.
std::string SubstituteText(std::string_view text, std::initializer_list<std::string_view> arguments);

/// The settings the translation reads: the global variables "Show As Native", "Language
/// Name" and "No Language" and the command-line switch "-nolanguage".
struct TzvTextSettings {
  static bool ShowAsNative();
  static void SetShowAsNative(bool on);
  static std::string LanguageName();
  static void SetLanguageName(const std::string& name);
  static bool NoLanguage();
  static void SetNoLanguage(bool on);
  /// True when the program was started with "-nolanguage".
  static bool NoLanguageSwitch();
};

/// A translatable text: the native (default) text and an optional translation.
class TzvBaseText : public TzvText {
 public:
  TzvBaseText(std::string key, std::string nativeText);
  TzvBaseText(const TzvBaseText&) = delete;
  TzvBaseText& operator=(const TzvBaseText&) = delete;

  const std::string& Key() const { return key_; }
  const std::string& NativeText() const { return native_; }
  void SetNativeText(std::string text) { native_ = std::move(text); }
  /// Empty when no translation is loaded.
  const std::string& Translation() const { return translation_; }
  void SetTranslation(std::string text) { translation_ = std::move(text); }
  /// The translation when there is one, else the native text.
  const std::string& TranslationOrNative() const;
  /// The text to show: the native text while "Show As Native" is on, else
  /// `TranslationOrNative`. `CurrentText` is the same without a copy.
  std::string Text() const override { return CurrentText(); }
  const std::string& CurrentText() const;
  /// Writes key + " : " + current text as one line.
  void Describe(TzvStream& stream) const;

 private:
  std::string key_;
  std::string native_;
  std::string translation_;
};

/// A text registered under a key in the translation manager's list of global texts.
class TzvGlobalText : public TzvBaseText {
 public:
  /// The global text with `key` (exact comparison) when one exists, otherwise a new one with
  /// `defaultText` as its native text. A second registration keeps the first default. O(1).
  static TzvGlobalText& Register(std::string_view key, std::string_view defaultText);
  /// The registered text of a program key. O(1).
  static TzvGlobalText& Of(TzvTextKey key);

 protected:
  friend class TzvTranslationManager;
  using TzvBaseText::TzvBaseText;
};

/// A global text that is also listed among the dialog texts; every registration makes a new one.
class TzvDialogText : public TzvGlobalText {
 public:
  static TzvDialogText& Register(std::string_view key, std::string_view defaultText);

 protected:
  friend class TzvTranslationManager;
  using TzvGlobalText::TzvGlobalText;
};

/// An installed language: the full path of its language file and its name.
class TzvLanguage : public TzvEventObject {
 public:
  TzvLanguage(std::string fileName, std::string name)
      : fileName_(std::move(fileName)), name_(std::move(name)) {}
  const std::string& FileName() const { return fileName_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string fileName_;
  std::string name_;
};

/// The one translation manager: every text, the translate dialogs of registered window
/// classes, the installed languages and the current one.
class TzvTranslationManager : public TzvEventObject {
 public:
  /// The global manager; created on first use with every program key registered.
  static TzvTranslationManager& Instance();

  TzvTranslationManager();
  ~TzvTranslationManager() override;

  // --- Texts --------------------------------------------------------------------------------
  TzvGlobalText& RegisterGlobalText(std::string_view key, std::string_view defaultText);
  TzvDialogText& RegisterDialogText(std::string_view key, std::string_view defaultText);
  TzvGlobalText& ProgramText(TzvTextKey key) const { return *programTexts_[static_cast<std::size_t>(key)]; }

  int GlobalTextCount() const { return static_cast<int>(globalTexts_.size()); }
  TzvGlobalText& GlobalTextAt(int index) const { return *globalTexts_.at(index); }
  int DialogTextCount() const { return static_cast<int>(dialogTexts_.size()); }
  TzvDialogText& DialogTextAt(int index) const { return *dialogTexts_.at(index); }
  /// The sorted list of all texts (global texts and window texts), filled by `CollectAllTexts`.
  int AllTextsCount() const { return static_cast<int>(allTexts_.size()); }
  TzvBaseText& AllTextsAt(int index) const { return *allTexts_.at(index); }
  /// First text of the list of all texts with `key`. O(n).
  TzvBaseText* FindAllTexts(std::string_view key) const;
  /// Binary search in the list of all texts; valid after `SortAll`. O(log n).
  TzvBaseText* FindSorted(std::string_view key) const;
  /// A global text with `key` is registered. O(1).
  bool Exists(std::string_view key) const { return byKey_.contains(key); }
  /// Drops every translation (texts show their native text again).
  void ClearTranslations();

  /// Fills the list of all texts: the global texts, then the texts of every translate dialog.
  void CollectAllTexts();
  /// Sorts translate dialogs, global, dialog and all texts by key (ordinal comparison).
  void SortAll();
  /// Start-up: `CollectAllTexts`, `SortAll`, `DiscoverLanguages`, then `ApplySetting`.
  void StartUp();
  /// Loads the language named by "Language Name" unless "-nolanguage" or "No Language".
  void ApplySetting();

  // --- Languages ----------------------------------------------------------------------------
  /// The folder searched for "*.lgu" files: the program's folder unless set.
  std::string LanguageDirectory() const;
  void SetLanguageDirectory(std::string folder) { languageDirectory_ = std::move(folder); }

  /// Lists every valid "*.lgu" file of the language folder, in file-name order.
  void DiscoverLanguages();
  void ClearLanguages();
  int LanguageCount() const { return static_cast<int>(languages_.size()); }
  TzvLanguage& LanguageAt(int index) const { return *languages_.at(index); }
  /// The first language with exactly this name, or null.
  TzvLanguage* FindLanguageByName(std::string_view name) const;

  int CurrentLanguageIndex() const;
  std::string CurrentLanguageName() const;
  std::string CurrentLanguageFile() const;
  TzvLanguage* CurrentLanguage() const { return current_; }
  /// Makes `language` (null: none) current and stores its name in "Language Name".
  void SetCurrentLanguage(TzvLanguage* language);
  /// Reads the language's file and makes it current (its name becomes the file's name).
  /// Null clears the current language only; texts keep their translations until restart.
  /// @return false when the file cannot be read or fails a check; no text is changed then.
  bool LoadLanguage(TzvLanguage* language);
  bool SelectLanguageByName(std::string_view name);
  bool LanguageFromSetting();

  /// The entries of the options page's language list: the text of DEFAULT_STR ("English
  /// (Default)", no language), then the name of every installed language.
  std::vector<std::string> LanguageChoices() const;
  /// The user picked entry `choice` of `LanguageChoices`: stores its name in "Language Name"
  /// (empty for the first entry) and loads the language (or clears the current one). The
  /// caller then shows the text of LANGUAGE_CHANGE_STR.
  /// @return false for an entry out of range or a language file that cannot be read.
  bool ChooseLanguage(int choice);

  /// The language name of a valid language file, or nothing.
  static std::optional<std::string> ReadLanguageHeader(const std::string& fileName);
  /// Reads a language file and sets the translation of every known key it lists.
  /// @param languageName receives the name of the "Language" line when given.
  /// @return false when the file cannot be opened or its banner or "Language" line is wrong;
  ///         then no text is changed.
  bool ReadLanguageFile(const std::string& fileName, std::string* languageName = nullptr);
  /// The same over a stream the caller keeps open.
  bool ReadLanguageFile(std::istream& in, std::string* languageName = nullptr);
  /// Writes a template of every text of the sorted list, in key order, under the language's
  /// name to its file. The file is replaced only when writing succeeded.
  bool WriteLanguageFile(const TzvLanguage& language) const;
  /// Reads `fileName` when it is a valid language file (so its translations are kept) and
  /// writes it back with every current key. A new file takes its name from the file name.
  bool CreateOrUpdateLanguage(const std::string& fileName);
  /// Writes the current texts as language `name` to `fileName`.
  bool SaveLanguageAs(const std::string& fileName, const std::string& name);

  // --- Language file format -----------------------------------------------------------------
  static constexpr int kBannerLines = 9;
  static std::string_view BannerLine(int index);
  /// Reads nine lines and compares each with the banner.
  static bool CheckBanner(std::istream& in);
  static void WriteBanner(std::ostream& out);
  /// Reads one line without its line end (a carriage return before it is dropped too).
  static bool ReadLanguageLine(std::istream& in, std::string& line);
  static void WriteLanguageLine(std::ostream& out, std::string_view key, std::string_view text);
  /// Splits `key = 'text'` at the first " = '"; the rest must hold at least two characters,
  /// one closing apostrophe is removed, and the text must not be empty.
  static bool ParseLine(std::string_view line, std::string& key, std::string& text);
  /// key + " = '" + text + "'" (line breaks inside the text become blanks).
  static std::string FormatLine(std::string_view key, std::string_view text);

  // --- Window classes (see ZelLangbaseForms.h) ----------------------------------------------
  /// Scans a temporary instance of the class and keeps its texts as a translate dialog.
  TzvTranslateDialog& RegisterFormClass(const TzvTranslatableClass& formClass);
  TzvTranslateDialog& RegisterFrameClass(const TzvTranslatableClass& frameClass);
  TzvTranslateDialog* FindDialogFor(std::string_view className) const;
  /// Sets every translated property of a new window instance to its current text.
  /// @return false when the instance's class was never registered.
  bool TranslateComponent(TzvTranslatableComponent& component) const;
  int DialogCount() const { return static_cast<int>(dialogs_.size()); }
  TzvTranslateDialog& DialogAt(int index) const { return *dialogs_.at(index); }
  void AddClassifyType(std::unique_ptr<TzvTranslateClassifyType> type);
  int ClassifyTypeCount() const { return static_cast<int>(classifyTypes_.size()); }
  const TzvTranslateClassifyType& ClassifyTypeAt(int index) const { return *classifyTypes_.at(index); }

  // --- Diagnostics --------------------------------------------------------------------------
  void ListTexts(TzvStream& stream) const;
  void ListDialogs(TzvStream& stream) const;

 private:
  TzvTranslateDialog& RegisterClass(const TzvTranslatableClass& cls, bool frame);
  bool WriteTextsTo(const std::string& fileName, const std::string& name) const;
  void ApplyLoaded(TzvBaseText& text) const;

  std::vector<std::unique_ptr<TzvGlobalText>> globalTexts_;  // owns every global text
  std::vector<TzvDialogText*> dialogTexts_;
  std::vector<TzvBaseText*> allTexts_;
  std::vector<TzvGlobalText*> programTexts_;  // indexed by TzvTextKey
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, TzvGlobalText*, KeyHash, std::equal_to<>> byKey_;  // first global text per key
  // Every text of the language file read last, so that a text registered later (on a window's
  // first showing) still gets its translation.
  std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> loaded_;
  std::vector<std::unique_ptr<TzvTranslateDialog>> dialogs_;
  std::vector<std::unique_ptr<TzvTranslateClassifyType>> classifyTypes_;
  std::vector<std::unique_ptr<TzvLanguage>> languages_;
  TzvLanguage* current_ = nullptr;
  std::string languageDirectory_;
};
