/*
 * Keeps the program's translatable texts and picks the language they are shown in. The program
 * keys come from a compile-time table built from the same key list as `TzvTextKey`. The manager
 * singleton registers each of them on construction and keeps `programTexts_` indexed by the enum,
 * so `ZelText` is a direct lookup. Global texts are owned by `globalTexts_`, found by key through
 * `byKey_`, and take any translation held in `loaded_` when they are registered. `StartUp` gathers
 * and sorts every text, lists the languages, then loads the one named in the "Language Name"
 * setting.
 */
#include "foundation/ZelLangbase.h"

#include <algorithm>
#include <array>

#include "foundation/ZelLangbaseForms.h"
#include "foundation/ZelSettingLink.h"
#include "foundation/ZelStream.h"
#include "foundation/ZelSwitches.h"

namespace {

// Views into string literals: `#key` stringizes the key's name, and `text` is its default English
// text.
struct KeyEntry {
  std::string_view key;
  std::string_view text;
};

// Expands the same key list as the `TzvTextKey` enum in the same order, so a key cast to `size_t`
// indexes its own entry.
constexpr std::array<KeyEntry, static_cast<std::size_t>(TzvTextKey::Count)> kProgramKeys = {{
#define ZEL_TEXT_KEY_ENTRY(key, text) {#key, text},
    ZEL_TEXT_KEYS(ZEL_TEXT_KEY_ENTRY)
#undef ZEL_TEXT_KEY_ENTRY
}};

// A function-local static creates the setting link on its first call, so it exists whenever a text
// asks for it, whatever the order of static initialization.
TzvSettingLink<TzvBooleanGlobalVariable>& ShowAsNativeSetting() {
  static TzvSettingLink<TzvBooleanGlobalVariable> link("Show As Native", false);
  return link;
}

TzvSettingLink<TzvStringGlobalVariable>& LanguageNameSetting() {
  static TzvSettingLink<TzvStringGlobalVariable> link("Language Name", "");
  return link;
}

TzvSettingLink<TzvBooleanGlobalVariable>& NoLanguageSetting() {
  static TzvSettingLink<TzvBooleanGlobalVariable> link("No Language", false);
  return link;
}

// Ordinal comparison of the `std::string` keys, used for the lists of raw text pointers.
bool KeyLess(const TzvBaseText* a, const TzvBaseText* b) { return a->Key() < b->Key(); }

}  // namespace

// --- Program keys ---------------------------------------------------------------------------

const std::string& ZelText(TzvTextKey key) { return TzvGlobalText::Of(key).CurrentText(); }

// `at` throws `std::out_of_range` for `Count` or any cast value past the table.
std::string_view ZelTextKeyName(TzvTextKey key) { return kProgramKeys.at(static_cast<std::size_t>(key)).key; }

std::string_view ZelTextDefault(TzvTextKey key) { return kProgramKeys.at(static_cast<std::size_t>(key)).text; }

std::string SubstituteText(std::string_view text, std::initializer_list<std::string_view> arguments) {
  // Placeholders are located in the original text only: an inserted argument is never
  // searched, so an argument holding "%s2" cannot be rewritten by the next substitution.
  struct Spot {
    std::size_t pos;
    std::string_view argument;
  };
  // Example: "Open %s2 in %s1" with {"A","B"} finds "%s1" at 12, then "%s2" at 5. The insertion
  // shifts the first spot, giving [{5,"B"},{12,"A"}], and the copy loop then yields "Open B in A".
  std::array<Spot, 6> spots{};
  std::size_t spotCount = 0;
  int number = 1;
  for (std::string_view argument : arguments) {
    // Only six numbered placeholders exist, so any further arguments are ignored.
    if (number > 6) break;
    const std::string placeholder = "%s" + std::to_string(number++);
    const std::size_t pos = text.find(placeholder);
    if (pos == std::string_view::npos) continue;
    // Keep the spots in text order (at most six: an insertion is all it takes).
    std::size_t i = spotCount++;
    for (; i > 0 && spots[i - 1].pos > pos; --i) spots[i] = spots[i - 1];
    spots[i] = {pos, argument};
  }
  std::string result;
  std::size_t from = 0;
  for (std::size_t i = 0; i < spotCount; ++i) {
    result.append(text.substr(from, spots[i].pos - from));
    result.append(spots[i].argument);
    // Skipping three characters is exact because N is a single digit, one to six.
    from = spots[i].pos + 3;  // "%sN"
  }
  result.append(text.substr(from));
  return result;
}

// --- Settings read by the texts -------------------------------------------------------------

bool TzvTextSettings::ShowAsNative() { return ShowAsNativeSetting().Value(); }
void TzvTextSettings::SetShowAsNative(bool on) { ShowAsNativeSetting().SetValue(on); }
std::string TzvTextSettings::LanguageName() { return LanguageNameSetting().Value(); }
void TzvTextSettings::SetLanguageName(const std::string& name) { LanguageNameSetting().SetValue(name); }
bool TzvTextSettings::NoLanguage() { return NoLanguageSetting().Value(); }
void TzvTextSettings::SetNoLanguage(bool on) { NoLanguageSetting().SetValue(on); }
bool TzvTextSettings::NoLanguageSwitch() { return TzvSwitches::IsSet("-nolanguage"); }

// --- Text objects ---------------------------------------------------------------------------

TzvBaseText::TzvBaseText(std::string key, std::string nativeText)
    : key_(std::move(key)), native_(std::move(nativeText)) {}

// Returns a reference to a member, which stays valid only while this text lives.
const std::string& TzvBaseText::TranslationOrNative() const { return translation_.empty() ? native_ : translation_; }

// The setting is read on every call, so switching "Show As Native" takes effect at once without
// touching any translation.
const std::string& TzvBaseText::CurrentText() const {
  return TzvTextSettings::ShowAsNative() ? native_ : TranslationOrNative();
}

void TzvBaseText::Describe(TzvStream& stream) const { stream.WriteLine(key_ + " : " + CurrentText()); }

TzvGlobalText& TzvGlobalText::Register(std::string_view key, std::string_view defaultText) {
  return TzvTranslationManager::Instance().RegisterGlobalText(key, defaultText);
}

TzvGlobalText& TzvGlobalText::Of(TzvTextKey key) { return TzvTranslationManager::Instance().ProgramText(key); }

TzvDialogText& TzvDialogText::Register(std::string_view key, std::string_view defaultText) {
  return TzvTranslationManager::Instance().RegisterDialogText(key, defaultText);
}

// --- Translation manager: texts -------------------------------------------------------------

TzvTranslationManager& TzvTranslationManager::Instance() {
  static TzvTranslationManager manager;
  return manager;
}

// Registers the keys in enum order, so `programTexts_[i]` belongs to key `i`. A key listed twice
// would get back the existing text.
TzvTranslationManager::TzvTranslationManager() {
  globalTexts_.reserve(kProgramKeys.size());
  programTexts_.reserve(kProgramKeys.size());
  for (const KeyEntry& entry : kProgramKeys) programTexts_.push_back(&RegisterGlobalText(entry.key, entry.text));
  classifyTypes_ = ZelBuiltInClassifyTypes();
}

TzvTranslationManager::~TzvTranslationManager() = default;

// A key already registered returns its existing text and ignores `defaultText`. Owning through
// `unique_ptr` keeps each object's address fixed while `globalTexts_` grows or is sorted, so the
// pointers in `byKey_` and `programTexts_` stay valid.
TzvGlobalText& TzvTranslationManager::RegisterGlobalText(std::string_view key, std::string_view defaultText) {
  auto found = byKey_.find(key);
  if (found != byKey_.end()) return *found->second;
  globalTexts_.push_back(std::unique_ptr<TzvGlobalText>(new TzvGlobalText(std::string(key), std::string(defaultText))));
  TzvGlobalText& text = *globalTexts_.back();
  byKey_.emplace(text.Key(), &text);
  // A text registered after a language file was read still gets that file's translation.
  ApplyLoaded(text);
  return text;
}

void TzvTranslationManager::ApplyLoaded(TzvBaseText& text) const {
  if (auto found = loaded_.find(text.Key()); found != loaded_.end()) text.SetTranslation(found->second);
}

// Always makes a new object. `emplace` does not overwrite, so `byKey_` and
// `TzvGlobalText::Register` keep returning the earlier text with that key.
TzvDialogText& TzvTranslationManager::RegisterDialogText(std::string_view key, std::string_view defaultText) {
  auto* text = new TzvDialogText(std::string(key), std::string(defaultText));
  globalTexts_.push_back(std::unique_ptr<TzvGlobalText>(text));
  dialogTexts_.push_back(text);
  byKey_.emplace(text->Key(), text);  // keeps an earlier text with the same key
  ApplyLoaded(*text);
  return *text;
}

TzvBaseText* TzvTranslationManager::FindAllTexts(std::string_view key) const {
  auto found = std::find_if(allTexts_.begin(), allTexts_.end(), [key](const TzvBaseText* t) { return t->Key() == key; });
  return found == allTexts_.end() ? nullptr : *found;
}

// `lower_bound` lands on the first of several equal keys, which after the stable sort is the one
// registered first.
TzvBaseText* TzvTranslationManager::FindSorted(std::string_view key) const {
  auto found = std::lower_bound(allTexts_.begin(), allTexts_.end(), key,
                                [](const TzvBaseText* t, std::string_view k) { return t->Key() < k; });
  return found != allTexts_.end() && (*found)->Key() == key ? *found : nullptr;
}

// Clearing `loaded_` first means texts registered later get no translation either. Window texts
// are gathered fresh from each dialog, so this works even before `CollectAllTexts`.
void TzvTranslationManager::ClearTranslations() {
  loaded_.clear();
  for (auto& text : globalTexts_) text->SetTranslation({});
  std::vector<TzvBaseText*> windowTexts;
  for (auto& dialog : dialogs_) dialog->CollectTexts(windowTexts);
  for (TzvBaseText* text : windowTexts) text->SetTranslation({});
}

// Holds non-owning pointers, global texts first. Texts registered later are missing until this
// runs again, followed by `SortAll` before `FindSorted` is used.
void TzvTranslationManager::CollectAllTexts() {
  allTexts_.clear();
  for (auto& text : globalTexts_) allTexts_.push_back(text.get());
  for (auto& dialog : dialogs_) dialog->CollectTexts(allTexts_);
}

void TzvTranslationManager::SortAll() {
  // Stable sorts keep registration order among equal keys, so the first registered of
  // several equal keys is the one a binary search finds first.
  std::stable_sort(dialogs_.begin(), dialogs_.end(), [](const auto& a, const auto& b) { return a->Key() < b->Key(); });
  // Only the owning pointers move, so pointers held elsewhere stay valid, but indices passed to
  // `GlobalTextAt` change meaning.
  std::stable_sort(globalTexts_.begin(), globalTexts_.end(), [](const auto& a, const auto& b) { return a->Key() < b->Key(); });
  std::stable_sort(dialogTexts_.begin(), dialogTexts_.end(), KeyLess);
  std::stable_sort(allTexts_.begin(), allTexts_.end(), KeyLess);
}

// Languages must be discovered before `ApplySetting` looks the stored name up among them.
void TzvTranslationManager::StartUp() {
  CollectAllTexts();
  SortAll();
  DiscoverLanguages();
  ApplySetting();
}

void TzvTranslationManager::ApplySetting() {
  // Either the switch or the stored flag skips loading; "Language Name" itself is left as it was.
  if (TzvTextSettings::NoLanguageSwitch() || TzvTextSettings::NoLanguage()) return;
  LanguageFromSetting();
}

// --- Translation manager: languages ---------------------------------------------------------

TzvLanguage* TzvTranslationManager::FindLanguageByName(std::string_view name) const {
  for (auto& language : languages_) {
    if (language->Name() == name) return language.get();
  }
  return nullptr;
}

void TzvTranslationManager::ClearLanguages() {
  current_ = nullptr;
  languages_.clear();
}

// -1 when no language is current, which is the default entry of the choice list.
int TzvTranslationManager::CurrentLanguageIndex() const {
  for (std::size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].get() == current_) return static_cast<int>(i);
  }
  return -1;
}

std::string TzvTranslationManager::CurrentLanguageName() const { return current_ ? current_->Name() : std::string(); }

std::string TzvTranslationManager::CurrentLanguageFile() const { return current_ ? current_->FileName() : std::string(); }

// Only records the choice; it neither reads a file nor clears translations.
void TzvTranslationManager::SetCurrentLanguage(TzvLanguage* language) {
  current_ = language;
  TzvTextSettings::SetLanguageName(language ? language->Name() : std::string());
}

// The null branch clears `loaded_` but not translations already set and not "Language Name". On
// success the name from the file replaces the discovered name and is stored in the setting.
bool TzvTranslationManager::LoadLanguage(TzvLanguage* language) {
  if (!language) {
    current_ = nullptr;
    loaded_.clear();
    return true;
  }
  std::string name;
  if (!ReadLanguageFile(language->FileName(), &name)) return false;
  language->SetName(name);
  SetCurrentLanguage(language);
  return true;
}

// False when no language has this name, including an empty stored name.
bool TzvTranslationManager::SelectLanguageByName(std::string_view name) {
  TzvLanguage* language = FindLanguageByName(name);
  return language && LoadLanguage(language);
}

bool TzvTranslationManager::LanguageFromSetting() { return SelectLanguageByName(TzvTextSettings::LanguageName()); }

std::vector<std::string> TzvTranslationManager::LanguageChoices() const {
  // Entry 0 stands for no language, so language `i` sits at choice `i + 1`, as `ChooseLanguage`
  // expects.
  std::vector<std::string> choices{ZelText(TzvTextKey::DEFAULT_STR)};
  for (const auto& language : languages_) choices.push_back(language->Name());
  return choices;
}

bool TzvTranslationManager::ChooseLanguage(int choice) {
  // With two languages the valid choices are 0 to 2, so `choice == LanguageCount()` still picks
  // the last language.
  if (choice < 0 || choice > LanguageCount()) return false;
  if (choice == 0) {
    // Stores an empty name and clears `current_`, but leaves `loaded_` and the texts' translations
    // in place.
    SetCurrentLanguage(nullptr);
    return true;
  }
  return LoadLanguage(languages_[static_cast<std::size_t>(choice - 1)].get());
}

// --- Diagnostics ----------------------------------------------------------------------------

void TzvTranslationManager::ListTexts(TzvStream& stream) const {
  // Lists the sorted list as of the last `CollectAllTexts`, so texts registered since then are
  // absent.
  for (const TzvBaseText* text : allTexts_) text->Describe(stream);
}

void TzvTranslationManager::ListDialogs(TzvStream& stream) const {
  for (const auto& dialog : dialogs_) {
    stream.WriteLine(dialog->Key());
    stream.Indent();
    std::vector<TzvBaseText*> texts;
    // Each dialog's texts are gathered fresh and written indented under the dialog's key.
    dialog->CollectTexts(texts);
    for (const TzvBaseText* text : texts) text->Describe(stream);
    stream.Outdent();
  }
}
