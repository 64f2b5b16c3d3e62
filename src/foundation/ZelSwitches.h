#pragma once
// Command-line switches and the small text functions the settings code splits lines with.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Class-level access to the program's command-line arguments (those after the program
// name). All comparisons are exact and case-sensitive. The arguments are set once at start
// (`SetCommandLine`); tests set them with `SetArguments`.
class TzvSwitches {
 public:
  // Keeps argv[1..argc-1] and takes the program's folder from the running executable.
  static void SetCommandLine(int argc, const char* const* argv);
  static void SetArguments(std::vector<std::string> arguments);
  static const std::vector<std::string>& Arguments();
  // The folder of the executable (the folder of "Preset.dat" and the language files).
  static const std::string& ProgramDirectory();
  static void SetProgramDirectory(std::string directory);

  // Some argument equals `text` (used for "-noconfig").
  static bool IsSet(std::string_view text);
  // Some non-empty argument begins with `prefix`.
  static bool HasPrefix(std::string_view prefix);
  // The rest of the first argument that begins with `prefix`, else `defaultValue`.
  static std::string ValueAfter(std::string_view prefix, std::string_view defaultValue);
  // The n-th argument (from 1) that does not begin with "-", else `defaultValue`.
  static std::string Positional(int n, std::string_view defaultValue);
  // `ValueAfter` read as an integer / a float; the default when the text does not convert.
  static std::int32_t IntegerAfter(std::string_view prefix, std::int32_t defaultValue);
  static double FloatAfter(std::string_view prefix, double defaultValue);
  // Arguments of the shape name=value: the value of `name`, else `defaultValue`.
  static std::string NamedValue(std::string_view name, std::string_view defaultValue);

  // Flags of `FileArgument`.
  static constexpr std::uint32_t kInProgramDirectory = 1;  // bit 0: no folder -> program folder
  static constexpr std::uint32_t kAddExtension = 2;        // bit 1: no extension -> default one
  // A file name from the command line: the value after `prefix`, then `defaultValue` when
  // empty, then "*" when still empty; completed with the program folder and the default
  // extension as `flags` ask.
  static std::string FileArgument(std::string_view prefix, std::string_view defaultValue,
                                  std::uint32_t flags, std::string_view defaultExtension);
  // The same with the n-th positional argument.
  static std::string FileArgument(int position, std::string_view defaultValue, std::uint32_t flags,
                                  std::string_view defaultExtension);

 private:
  static std::string CompleteFileName(std::string name, std::string_view defaultValue,
                                      std::uint32_t flags, std::string_view defaultExtension);
};

// Text functions shared by the configuration, units and language readers.
struct TzvStrings {
  // `text` without `c` at either end (any number of them).
  static std::string_view TrimChar(std::string_view text, char c);
  // `text` without blanks and control characters (tabs, line ends) at either end.
  static std::string_view TrimBlanks(std::string_view text);
  // Split at the first `separator`: (before, after); (text, "") when absent.
  static std::pair<std::string_view, std::string_view> SplitFirst(std::string_view text,
                                                                  std::string_view separator);
  // Split at the first `first` and then the rest at the first `second`: three parts.
  struct Three {
    std::string_view a, b, c;
  };
  static Three SplitTwo(std::string_view text, std::string_view first, std::string_view second);
  // `text` with the first occurrence of `what` replaced by `with`.
  static std::string ReplaceFirst(std::string_view text, std::string_view what, std::string_view with);
  // `text` with every `what` replaced by `with`.
  static std::string ReplaceChar(std::string_view text, char what, char with);
  // `text` without one leading / trailing `c` when it has one.
  static std::string_view StripLeading(std::string_view text, char c);
  static std::string_view StripTrailing(std::string_view text, char c);
  // ASCII letter or digit.
  static bool IsLetterOrDigit(char c);
};
