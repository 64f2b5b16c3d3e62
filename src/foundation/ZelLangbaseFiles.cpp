// Language files ("*.lgu"): discovery, reading and writing.
//
// Layout of a language file:
//   nine banner lines, equal to the program's own banner;
//   Language = 'name'
//   KEY = 'text'            (any number of lines)
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <system_error>

#include "foundation/ZelFileStream.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelSwitches.h"

namespace {

// A box of 81-character lines around a notice, then an empty line. Readers compare every
// line exactly, so a file written by another program version with another notice is not
// taken for a language file.
constexpr std::array<std::string_view, TzvTranslationManager::kBannerLines> kBanner = {
    "*********************************************************************************",
    "*                           Ovenna language file                                *",
    "*  Translate the text between the apostrophes of each line below.               *",
    "*  Keep every key (the word before the equals sign) exactly as it is.           *",
    "*  Keep placeholders such as %s1 and %s2 in the translated text.                *",
    "*  Each text stays on its own line; apostrophes inside a text are allowed.      *",
    "*  Save the file as UTF-8 with the extension .lgu beside the program.           *",
    "*********************************************************************************",
    "",
};

constexpr std::string_view kSeparator = " = '";
constexpr std::string_view kLanguageKey = "Language";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Checks the banner and reads the "Language" line; the name is trimmed and not empty.
bool ReadHeader(std::istream& in, std::string& name) {
  if (!TzvTranslationManager::CheckBanner(in)) return false;
  std::string line;
  std::string key;
  std::string text;
  if (!TzvTranslationManager::ReadLanguageLine(in, line)) return false;
  if (!TzvTranslationManager::ParseLine(line, key, text) || key != kLanguageKey) return false;
  name = std::string(Trim(text));
  return !name.empty();
}

}  // namespace

// --- Line format ----------------------------------------------------------------------------

std::string_view TzvTranslationManager::BannerLine(int index) { return kBanner.at(static_cast<std::size_t>(index)); }

bool TzvTranslationManager::ReadLanguageLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool TzvTranslationManager::CheckBanner(std::istream& in) {
  std::string line;
  for (std::size_t i = 0; i < kBanner.size(); ++i) {
    if (!ReadLanguageLine(in, line)) return false;
    // Editors that save UTF-8 often put a byte-order mark in front of the first line.
    if (i == 0 && line.starts_with(kUtf8Bom)) line.erase(0, kUtf8Bom.size());
    if (line != kBanner[i]) return false;
  }
  return true;
}

void TzvTranslationManager::WriteBanner(std::ostream& out) {
  for (std::string_view line : kBanner) out << line << '\n';
}

bool TzvTranslationManager::ParseLine(std::string_view line, std::string& key, std::string& text) {
  const std::size_t split = line.find(kSeparator);
  if (split == std::string_view::npos) return false;
  std::string_view rest = line.substr(split + kSeparator.size());
  if (rest.size() < 2) return false;
  if (rest.back() == '\'') rest.remove_suffix(1);
  if (rest.empty()) return false;
  key = std::string(line.substr(0, split));
  text = std::string(rest);
  return true;
}

std::string TzvTranslationManager::FormatLine(std::string_view key, std::string_view text) {
  std::string line(key);
  line += kSeparator;
  line += text;
  line += '\'';
  // A line break would end the entry early and turn the rest into a malformed line.
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return line;
}

void TzvTranslationManager::WriteLanguageLine(std::ostream& out, std::string_view key, std::string_view text) {
  out << FormatLine(key, text) << '\n';
}

// --- Discovery ------------------------------------------------------------------------------

std::string TzvTranslationManager::LanguageDirectory() const {
  return languageDirectory_.empty() ? TzvSwitches::ProgramDirectory() : languageDirectory_;
}

std::optional<std::string> TzvTranslationManager::ReadLanguageHeader(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::string name;
  if (!in || !ReadHeader(in, name)) return std::nullopt;
  return name;
}

void TzvTranslationManager::DiscoverLanguages() {
  ClearLanguages();
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(LanguageDirectory(), error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".lgu" && it->is_regular_file(error)) files.push_back(it->path());
  }
  // Directory listings come in no fixed order; file-name order makes "the first language of
  // a name" the same on every machine.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    if (auto name = ReadLanguageHeader(file.string())) languages_.push_back(std::make_unique<TzvLanguage>(file.string(), *name));
  }
}

// --- Reading and writing --------------------------------------------------------------------

bool TzvTranslationManager::ReadLanguageFile(const std::string& fileName, std::string* languageName) {
  std::ifstream in(fileName, std::ios::binary);
  return in && ReadLanguageFile(in, languageName);
}

bool TzvTranslationManager::ReadLanguageFile(std::istream& in, std::string* languageName) {
  std::string name;
  if (!ReadHeader(in, name)) return false;
  std::string line;
  std::string key;
  std::string text;
  loaded_.clear();
  while (ReadLanguageLine(in, line)) {
    if (!ParseLine(line, key, text)) continue;
    if (TzvBaseText* found = FindSorted(key)) found->SetTranslation(text);
    loaded_.insert_or_assign(key, text);
  }
  if (languageName) *languageName = name;
  return true;
}

bool TzvTranslationManager::WriteTextsTo(const std::string& fileName, const std::string& name) const {
  try {
    TzvFileStream file(fileName);
    file.SetIndentWidth(0);
    for (std::string_view line : kBanner) file.WriteLine(line);
    file.WriteLine(FormatLine(kLanguageKey, name));
    for (const TzvBaseText* text : allTexts_) file.WriteLine(FormatLine(text->Key(), text->Text()));
    file.Close();
    return true;
  } catch (const EzxFileStreamException&) {
    return false;
  }
}

bool TzvTranslationManager::WriteLanguageFile(const TzvLanguage& language) const {
  return WriteTextsTo(language.FileName(), language.Name());
}

bool TzvTranslationManager::SaveLanguageAs(const std::string& fileName, const std::string& name) {
  return WriteTextsTo(fileName, name);
}

bool TzvTranslationManager::CreateOrUpdateLanguage(const std::string& fileName) {
  std::string name;
  if (!ReadLanguageFile(fileName, &name)) name = std::filesystem::path(fileName).stem().string();
  return WriteTextsTo(fileName, name);
}
