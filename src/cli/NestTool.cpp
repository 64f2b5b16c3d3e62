/*
 * Runs the nesting command. It parses the arguments, reads the instance, fills NestOptions and a
 * NestControl, and calls Nest. It then prints the result as one JSON line and can also write an
 * SVG drawing. A usage error, whether from the arguments or thrown by Nest, gives status 2; an
 * unreadable instance or an SVG that cannot be written gives 1. A step limit goes into
 * NestOptions::Steps, and a time limit is handed to Nest as the control's Stop callback. Both
 * limits are set when both are given.
 */
#include "cli/NestTool.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "cli/NestInstance.h"
#include "cli/ToolJson.h"

namespace {

// Goes to out for --help, and to err after a usage error.
void PrintUsage(std::ostream& out) {
  out << "Usage: ovenna-nest INSTANCE.json [options]\n"
         "Nests the instance's items on a strip of its \"strip_height\" and prints one JSON line:\n"
         "\"utilisation\", \"length\", \"seconds\", \"cpu_seconds\", \"steps\", \"placements\" (for every copy\n"
         "{\"item\", \"angle\", \"x\", \"y\"}: the item's polygon turned by angle about its origin, then moved\n"
         "by (x, y)) and \"unplaced\" (items of copies that fit in no allowed orientation).\n"
         "  --seconds S       stop after S seconds (default 10 when no --steps is given)\n"
         "  --steps N         stop after N piece moves: the same seed and steps give the same layout\n"
         "  --seed N          seed of the search (default 1)\n"
         "  --spacing D       room kept between pieces and from the strip's edges (default 0)\n"
         "  --sheet-length L  sheets of length L instead of a roll (adds \"sheets\" and \"sheet\")\n"
         "  --svg FILE        also draw the layout as SVG\n"
         "  --help            this text\n"
         "Exit status: 0 done, 1 unreadable instance, 2 usage error.\n";
}

// The whole text must be a number, so "1.5x" and " 2" fail; "inf" and "nan" parse but are refused
// by the finiteness check.
std::optional<double> ParseNumber(const std::string& text) {
  double value = 0.0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Unsigned parsing: "-1" fails, and a value beyond the 64-bit range fails as out of range instead
// of wrapping.
std::optional<std::uint64_t> ParseCount(const std::string& text) {
  std::uint64_t value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Seconds and Steps stay optional so that "not given" differs from 0; a SheetLength of 0 means a
// roll, which decides whether sheet fields are printed.
struct Arguments {
  std::string Instance, Svg;
  std::optional<double> Seconds;
  std::optional<std::uint64_t> Steps;
  std::uint64_t Seed = 1;
  double Spacing = 0.0, SheetLength = 0.0;
  bool Help = false;
};

// Throws std::invalid_argument with the reason on a usage error.
Arguments ParseArguments(const std::vector<std::string>& args) {
  Arguments a;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument and advances i past it, so the loop does not read it again as an
    // option or as the instance.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
      return args[++i];
    };
    // Refuses a value below low, so --seconds, --spacing and --sheet-length cannot be negative.
    auto number = [&](double low) {
      const std::string& text = value();
      const auto v = ParseNumber(text);
      if (!v || *v < low) throw std::invalid_argument(arg + ": not a number of at least " + JsonNumber(low) + ": " + text);
      return *v;
    };
    auto count = [&] {
      const std::string& text = value();
      const auto v = ParseCount(text);
      if (!v) throw std::invalid_argument(arg + ": not a whole number: " + text);
      return *v;
    };
    // A lone "-" falls through the size check and is taken as the instance file name; a second
    // name of that kind is a usage error.
    if (arg == "--help" || arg == "-h") a.Help = true;
    else if (arg == "--seconds") a.Seconds = number(0.0);
    else if (arg == "--steps") a.Steps = count();
    else if (arg == "--seed") a.Seed = count();
    else if (arg == "--spacing") a.Spacing = number(0.0);
    else if (arg == "--sheet-length") a.SheetLength = number(0.0);
    else if (arg == "--svg") a.Svg = value();
    else if (arg.starts_with("-") && arg.size() > 1) throw std::invalid_argument("unknown option " + arg);
    else if (!a.Instance.empty()) throw std::invalid_argument("one instance file only");
    else a.Instance = arg;
  }
  if (!a.Help && a.Instance.empty()) throw std::invalid_argument("no instance file");
  // The 10-second default applies only when neither limit is given, so --steps alone runs with no
  // time limit.
  if (!a.Seconds && !a.Steps) a.Seconds = 10.0;
  return a;
}

// Builds the JSON by string concatenation. p.Item indexes instance.Ids, so a placement of item 0
// whose Ids[0] is 7 at 90 degrees and (0, 0) prints {"item": 7, "angle": 90, "x": 0, "y": 0}. The
// "sheets" and "sheet" fields appear only with sheets.
std::string ResultLine(const NestInstance& instance, const NestResult& r, double seconds, double cpu, bool sheets) {
  std::string line = "{\"utilisation\": " + JsonNumber(r.Utilisation) + ", \"length\": " + JsonNumber(r.Length);
  if (sheets) line += ", \"sheets\": " + std::to_string(r.Sheets);
  line += ", \"seconds\": " + JsonNumber(seconds) + ", \"cpu_seconds\": " + JsonNumber(cpu) +
          ", \"steps\": " + std::to_string(r.Steps) + ", \"placements\": [";
  for (size_t i = 0; i < r.Placements.size(); ++i) {
    const NestPlacement& p = r.Placements[i];
    line += (i ? ", " : "") + std::string("{\"item\": ") + JsonNumber(instance.Ids[p.Item]);
    if (sheets) line += ", \"sheet\": " + std::to_string(p.Sheet);
    line += ", \"angle\": " + JsonNumber(p.Angle) + ", \"x\": " + JsonNumber(p.X) + ", \"y\": " + JsonNumber(p.Y) + "}";
  }
  line += "], \"unplaced\": [";
  // Each entry of r.Unplaced is printed as its file id, in the result's order.
  for (size_t i = 0; i < r.Unplaced.size(); ++i) line += (i ? ", " : "") + JsonNumber(instance.Ids[r.Unplaced[i]]);
  return line + "]}";
}

}  // namespace

int RunNestTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Arguments a;
  try {
    a = ParseArguments(args);
  } catch (const std::invalid_argument& e) {
    err << "ovenna-nest: " << e.what() << "\n";
    PrintUsage(err);
    return 2;
  }
  // Help is answered before any file is read, so --help needs no instance.
  if (a.Help) {
    PrintUsage(out);
    return 0;
  }
  NestInstance instance;
  try {
    instance = ReadNestInstance(a.Instance);
  } catch (const std::runtime_error& e) {
    err << "ovenna-nest: " << a.Instance << ": " << e.what() << "\n";
    return 1;
  }
  NestOptions options;
  // The instance's strip height becomes the engine's Width.
  options.Width = instance.StripHeight;
  options.SheetLength = a.SheetLength;
  options.Spacing = a.Spacing;
  options.Seed = a.Seed;
  if (a.Steps) options.Steps = *a.Steps;
  // Timing starts after the instance is read, so reading time counts neither towards the deadline
  // nor towards the reported seconds.
  const auto start = std::chrono::steady_clock::now();
  // std::clock measures the process's CPU time; its difference is divided by CLOCKS_PER_SEC below.
  const std::clock_t cpuStart = std::clock();
  NestControl control;
  if (a.Seconds) {
    const auto deadline = start + std::chrono::duration<double>(*a.Seconds);
    control.Stop = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
  }
  NestResult result;
  // Only std::invalid_argument from Nest is caught and turned into status 2; other exceptions
  // leave RunNestTool.
  try {
    result = Nest(instance.Items, options, control);
  } catch (const std::invalid_argument& e) {
    err << "ovenna-nest: " << a.Instance << ": " << e.what() << "\n";
    return 2;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  // The JSON line is printed before the SVG is written, so it is still on out when the SVG then
  // fails with status 1.
  out << ResultLine(instance, result, seconds, cpu, a.SheetLength > 0.0) << "\n";
  if (!a.Svg.empty()) {
    // Binary mode writes the SVG's newlines untranslated.
    std::ofstream svg(a.Svg, std::ios::binary);
    svg << NestSvg(instance, result, a.SheetLength);
    // Checked after writing, so a file that failed to open and a failed write both lead to the
    // same message.
    if (!svg) {
      err << "ovenna-nest: cannot write " << a.Svg << "\n";
      return 1;
    }
  }
  return 0;
}
