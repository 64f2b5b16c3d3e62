/*
 * Keeps the command-line arguments and the program folder in one shared record, filled by
 * `SetCommandLine` or by the two setters, and answers switch queries by scanning the kept
 * arguments from the first one, so the earliest match wins. `ProgramDirectory` fills itself from
 * the running executable when nothing was set. The file-name helpers take the text of a prefixed
 * or positional argument and complete it through `CompleteFileName`. The text helpers below return
 * views into the caller's text, so that text must outlive the result.
 */
#include "foundation/ZelSwitches.h"

#include <filesystem>
#include <system_error>

#include "foundation/ZelGlobalsConverters.h"

namespace {

struct CommandLine {
  std::vector<std::string> arguments;
  std::string programDirectory;
};

// A function-local static is built on first use, so queries made during static initialisation of
// other files still find a constructed record.
CommandLine& State() {
  static CommandLine state;
  return state;
}

// `substr` clamps to the text's size, so a text shorter than the prefix compares unequal instead
// of throwing; an empty prefix matches every text.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The folder of the running executable; the current folder when it cannot be told.
std::string ExecutableDirectory() {
  std::error_code error;
  // The error_code overloads do not throw: when /proc/self/exe cannot be read, the current folder
  // is used, and if that fails too the result is an empty string.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return std::filesystem::current_path(error).string();
  return exe.parent_path().string();
}

}  // namespace

void TzvSwitches::SetCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  // Index 0 is the program name and is not kept.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  SetArguments(std::move(arguments));
  SetProgramDirectory(ExecutableDirectory());
}

void TzvSwitches::SetArguments(std::vector<std::string> arguments) {
  State().arguments = std::move(arguments);
}

const std::vector<std::string>& TzvSwitches::Arguments() { return State().arguments; }

const std::string& TzvSwitches::ProgramDirectory() {
  std::string& directory = State().programDirectory;
  // An empty stored folder, including one set explicitly with `SetProgramDirectory("")`, is worked
  // out again on each call.
  if (directory.empty()) directory = ExecutableDirectory();
  return directory;
}

void TzvSwitches::SetProgramDirectory(std::string directory) {
  State().programDirectory = std::move(directory);
}

bool TzvSwitches::IsSet(std::string_view text) {
  for (const std::string& argument : Arguments())
    if (argument == text) return true;
  return false;
}

bool TzvSwitches::HasPrefix(std::string_view prefix) {
  for (const std::string& argument : Arguments())
    if (!argument.empty() && StartsWith(argument, prefix)) return true;
  return false;
}

std::string TzvSwitches::ValueAfter(std::string_view prefix, std::string_view defaultValue) {
  for (const std::string& argument : Arguments())
    if (StartsWith(argument, prefix)) return argument.substr(prefix.size());
  return std::string(defaultValue);
}

std::string TzvSwitches::Positional(int n, std::string_view defaultValue) {
  int seen = 0;
  for (const std::string& argument : Arguments()) {
    // An empty argument does not begin with "-" and so counts as a positional one; `n` of 0 or
    // less never matches and gives the default.
    if (StartsWith(argument, "-")) continue;
    if (++seen == n) return argument;
  }
  return std::string(defaultValue);
}

std::int32_t TzvSwitches::IntegerAfter(std::string_view prefix, std::int32_t defaultValue) {
  std::int32_t value = defaultValue;
  // The default is returned whenever the converter reports failure, whatever it left in `value`.
  return TzvIntegerConverter::TextToValue(ValueAfter(prefix, ""), value) ? value : defaultValue;
}

double TzvSwitches::FloatAfter(std::string_view prefix, double defaultValue) {
  double value = defaultValue;
  return TzvFloatConverter::TextToValue(ValueAfter(prefix, ""), value) ? value : defaultValue;
}

std::string TzvSwitches::NamedValue(std::string_view name, std::string_view defaultValue) {
  // With name "scale", the argument "scale=2" gives "2" and "scale=" gives "".
  std::string prefix(name);
  prefix += '=';
  return ValueAfter(prefix, defaultValue);
}

std::string TzvSwitches::FileArgument(std::string_view prefix, std::string_view defaultValue,
                                      std::uint32_t flags, std::string_view defaultExtension) {
  return CompleteFileName(ValueAfter(prefix, ""), defaultValue, flags, defaultExtension);
}

std::string TzvSwitches::FileArgument(int position, std::string_view defaultValue,
                                      std::uint32_t flags, std::string_view defaultExtension) {
  return CompleteFileName(Positional(position, ""), defaultValue, flags, defaultExtension);
}

std::string TzvSwitches::CompleteFileName(std::string name, std::string_view defaultValue,
                                          std::uint32_t flags, std::string_view defaultExtension) {
  if (name.empty()) name = defaultValue;
  // The chain is: the argument, then `defaultValue`, then "*", so the result is never an empty
  // name.
  if (name.empty()) name = "*";
  std::filesystem::path path(name);
  // Only a bare name such as "Preset.dat" is joined to the program folder; "data/x.dat" or an
  // absolute path is kept as given.
  if ((flags & kInProgramDirectory) && !path.has_parent_path())
    path = std::filesystem::path(ProgramDirectory()) / path;
  // `defaultExtension` is appended as is, so it must carry its own dot: "*" with ".dat" becomes
  // "*.dat".
  if ((flags & kAddExtension) && !path.has_extension()) {
    std::string withExtension = path.string();
    withExtension += defaultExtension;
    return withExtension;
  }
  return path.string();
}

// ---------------------------------------------------------------------------------------

std::string_view TzvStrings::TrimChar(std::string_view text, char c) {
  const auto first = text.find_first_not_of(c);
  // `npos` means `text` is empty or made only of `c`; "--a--" trimmed of '-' gives "a".
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(c) - first + 1);
}

std::string_view TzvStrings::TrimBlanks(std::string_view text) {
  // The unsigned cast keeps bytes of 0x80 and above from counting as blanks; every byte up to the
  // space, tabs and line ends included, does.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::pair<std::string_view, std::string_view> TzvStrings::SplitFirst(std::string_view text,
                                                                     std::string_view separator) {
  const auto at = text.find(separator);
  // An empty separator is found at 0 and gives ("", text).
  if (at == std::string_view::npos) return {text, {}};
  return {text.substr(0, at), text.substr(at + separator.size())};
}

TzvStrings::Three TzvStrings::SplitTwo(std::string_view text, std::string_view first,
                                       std::string_view second) {
  const auto [a, rest] = SplitFirst(text, first);
  // For "a=b:c" with "=" and ":" this gives "a", "b", "c"; without the first separator the rest is
  // empty, so b and c are empty too.
  const auto [b, c] = SplitFirst(rest, second);
  return {a, b, c};
}

std::string TzvStrings::ReplaceFirst(std::string_view text, std::string_view what,
                                     std::string_view with) {
  std::string result(text);
  // Without this guard an empty `what` would be found at 0 and `with` inserted at the front.
  if (what.empty()) return result;
  const auto at = result.find(what);
  if (at != std::string::npos) result.replace(at, what.size(), with);
  return result;
}

std::string TzvStrings::ReplaceChar(std::string_view text, char what, char with) {
  std::string result(text);
  for (char& c : result)
    if (c == what) c = with;
  return result;
}

std::string_view TzvStrings::StripLeading(std::string_view text, char c) {
  // Exactly one character is removed, unlike `TrimChar`.
  return (!text.empty() && text.front() == c) ? text.substr(1) : text;
}

std::string_view TzvStrings::StripTrailing(std::string_view text, char c) {
  return (!text.empty() && text.back() == c) ? text.substr(0, text.size() - 1) : text;
}

bool TzvStrings::IsLetterOrDigit(char c) {
  // Plain ASCII ranges, independent of the locale.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
