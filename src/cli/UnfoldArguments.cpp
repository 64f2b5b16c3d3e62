/*
 * Parses the unfold tool's command line into TzvUnfoldToolOptions without touching files. Tables
 * of member pointers handle the regular options: flags set a bool to true, offFlags set one to
 * false, and files and lengths store the next argument. The remaining valued options each get
 * their own range check. An empty argument, "-", or anything not starting with '-' is a model
 * file. Cross-checks run after the loop. Repeating an option keeps its last value. Errors come
 * back as a message in error.
 */
#include "cli/UnfoldArguments.h"

#include "layout/LayoutPdfWriter.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <functional>
#include <map>

namespace {

bool ParseInt(std::string_view text, int min, int max, int& value) {
  int v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Inclusive range; an empty text, trailing characters or a value beyond int all fail, and value
  // is left untouched.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < min || v > max) return false;
  value = v;
  return true;
}

bool ParseMillimetres(std::string_view text, double& value) {
  double v = 0.0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Strictly positive and at most 1e6; !(v > 0.0) also refuses "nan".
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !(v > 0.0) || v > 1e6) return false;
  value = v;
  return true;
}

// A number from 0 to 1e6.
bool ParseNonNegative(std::string_view text, double& value) {
  double v = 0.0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // !(v >= 0.0) refuses NaN as well as negatives.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !(v >= 0.0) || v > 1e6) return false;
  value = v;
  return true;
}

// "WxH" in millimetres, both positive, or a paper's name.
bool ParsePageSize(const std::string& text, double& width, double& height) {
  // Paper names are tried first. Otherwise the text is split at the first x or X, so "210x297"
  // gives 210 by 297.
  if (PaperSizeByName(text, width, height)) return true;
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return ParseMillimetres(std::string_view(text).substr(0, x), width) &&
         ParseMillimetres(std::string_view(text).substr(x + 1), height);
}

// "WxH" of the nesting material: W positive, H 0 (a roll) or positive.
bool ParseMaterial(const std::string& text, double& width, double& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos || !ParseMillimetres(std::string_view(text).substr(0, x), width)) return false;
  const std::string_view along = std::string_view(text).substr(x + 1);
  // Only the exact text "0" means a roll; "0.0" goes to ParseMillimetres, which requires a
  // positive value.
  if (along == "0") {
    height = 0.0;
    return true;
  }
  return ParseMillimetres(along, height);
}

}  // namespace

// Splits at commas and parses each piece within [min, max], so "4,7" gives {4, 7}. "1,,3", a
// trailing "1," or an empty text fail because of the empty item, leaving values with the items
// read before it.
bool ParseIntegerList(const std::string& text, int min, int max, std::vector<int>& values) {
  values.clear();
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view item = std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int v = 0;
    if (!ParseInt(item, min, max, v)) return false;
    values.push_back(v);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

bool ParseUnfoldArguments(const std::vector<std::string>& args, TzvUnfoldToolOptions& o, std::string& error) {
  using Flag = bool TzvUnfoldToolOptions::*;
  using File = std::string TzvUnfoldToolOptions::*;
  // std::less<> allows lookup without building a key string.
  const std::map<std::string, Flag, std::less<>> flags = {
      {"-h", &TzvUnfoldToolOptions::Help},       {"--help", &TzvUnfoldToolOptions::Help},
      {"--version", &TzvUnfoldToolOptions::Version}, {"--info", &TzvUnfoldToolOptions::Info},
      {"--json", &TzvUnfoldToolOptions::Json},   {"--transcript", &TzvUnfoldToolOptions::Transcript},
      {"--pages", &TzvUnfoldToolOptions::Pages}, {"--curvature", &TzvUnfoldToolOptions::Curvature},
      {"--combine", &TzvUnfoldToolOptions::Combine},
      {"--relax", &TzvUnfoldToolOptions::Relax},     {"--auto-cut", &TzvUnfoldToolOptions::AutoCut},
      {"--strain-map", &TzvUnfoldToolOptions::StrainMap}, {"--labels", &TzvUnfoldToolOptions::Labels},
      {"--one-sheet", &TzvUnfoldToolOptions::OneSheet},
  };
  // The steps that are on by default, switched off.
  const std::map<std::string, Flag, std::less<>> offFlags = {
      {"--no-relax", &TzvUnfoldToolOptions::Relax}, {"--no-auto-cut", &TzvUnfoldToolOptions::AutoCut},
  };
  const std::map<std::string, File, std::less<>> files = {
      {"-o", &TzvUnfoldToolOptions::LayoutDxf},     {"--xy", &TzvUnfoldToolOptions::XY},
      {"--svg", &TzvUnfoldToolOptions::Svg},         {"--obj", &TzvUnfoldToolOptions::Obj},
      {"--pdf", &TzvUnfoldToolOptions::Pdf},
      {"--faces-dxf", &TzvUnfoldToolOptions::FacesDxf}, {"--wire-dxf", &TzvUnfoldToolOptions::WireDxf},
      {"--project", &TzvUnfoldToolOptions::Project},
      {"--aama", &TzvUnfoldToolOptions::Aama},
  };
  using Length = std::optional<double> TzvUnfoldToolOptions::*;
  const std::map<std::string, Length, std::less<>> lengths = {
      {"--seam-allowance", &TzvUnfoldToolOptions::SeamAllowance}, {"--notch-spacing", &TzvUnfoldToolOptions::NotchSpacing},
      {"--glue-tabs", &TzvUnfoldToolOptions::GlueTabs},           {"--kerf", &TzvUnfoldToolOptions::Kerf},
  };
  const auto bad = [&](const std::string& arg, const std::string& what) {
    error = "ovenna-unfold: " + arg + ": " + what;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (auto f = flags.find(arg); f != flags.end()) {
      o.*(f->second) = true;
      continue;
    }
    // "--relax --no-relax" leaves Relax off, because later arguments overwrite earlier ones.
    if (auto f = offFlags.find(arg); f != offFlags.end()) {
      o.*(f->second) = false;
      continue;
    }
    if (arg.empty() || arg[0] != '-' || arg == "-") {
      o.Models.push_back(arg);
      continue;
    }
    // Valued options outside the files and lengths tables; each of them has its own branch below.
    static const char* const valued[] = {"--selected", "--seed-nodes", "--split-nodes", "--page-size", "--page-overlap",
                                         "--passes", "--unfold-type", "--iterations", "--tolerance", "--max-strain",
                                         "--nest", "--nest-seconds"};
    const bool takesValue = files.count(arg) > 0 || lengths.count(arg) > 0 || std::find(std::begin(valued), std::end(valued), arg) != std::end(valued);
    if (!takesValue) return bad(arg, "unknown option");
    if (i + 1 >= args.size()) return bad(arg, "needs a value");
    // The next argument is taken as the value even if it starts with '-', so "--svg -o" sets Svg
    // to "-o".
    const std::string& value = args[i + 1];
    int number = 0;
    if (auto f = files.find(arg); f != files.end()) {
      if (value.empty()) return bad(arg, "needs a file name");
      o.*(f->second) = value;
    } else if (auto l = lengths.find(arg); l != lengths.end()) {
      double length = 0.0;
      // Lengths accept 0 to 10000; !(length >= 0.0) also refuses NaN.
      const auto r = std::from_chars(value.data(), value.data() + value.size(), length);
      if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !(length >= 0.0) || length > 1e4)
        return bad(arg, "expects millimetres from 0 to 10000");
      o.*(l->second) = length;
    } else if (arg == "--selected") {
      if (!ParseIntegerList(value, 1, INT_MAX, o.Selected)) return bad(arg, "expects part numbers from 1, such as 1,3");
    } else if (arg == "--seed-nodes") {
      if (!ParseIntegerList(value, 0, INT_MAX, o.SeedNodes)) return bad(arg, "expects node indexes from 0, such as 4,7");
    } else if (arg == "--split-nodes") {
      if (!ParseIntegerList(value, 0, INT_MAX, o.SplitNodes)) return bad(arg, "expects node indexes from 0, such as 4,7");
    } else if (arg == "--page-size") {
      if (!ParsePageSize(value, o.PageWidth, o.PageHeight))
        return bad(arg, "expects WxH in millimetres, such as 210x297, or A4, A3, Letter");
    } else if (arg == "--page-overlap") {
      double overlap = 0.0;
      if (!ParseNonNegative(value, overlap)) return bad(arg, "expects millimetres of 0 or more");
      o.PageOverlap = overlap;
    } else if (arg == "--nest") {
      if (!ParseMaterial(value, o.NestWidth, o.NestHeight))
        return bad(arg, "expects WxH in millimetres, such as 1500x0 for a roll or 2000x1000 for sheets");
      o.Nest = true;
    } else if (arg == "--nest-seconds") {
      double seconds = 0.0;
      if (!ParseNonNegative(value, seconds)) return bad(arg, "expects a number of seconds of 0 or more");
      o.NestSeconds = seconds;
    } else if (arg == "--passes") {
      if (!ParseInt(value, 0, 2, number)) return bad(arg, "expects 0, 1 or 2");
      o.Passes = number;
    } else if (arg == "--unfold-type") {
      if (!ParseInt(value, 0, 1, number)) return bad(arg, "expects 0 or 1");
      o.UnfoldType = number;
    } else if (arg == "--tolerance") {
      double tolerance = 0.0;
      if (!ParseNonNegative(value, tolerance)) return bad(arg, "expects a distance of 0 or more");
      o.Tolerance = tolerance;
    } else if (arg == "--max-strain") {
      double limit = 0.0;
      const auto r = std::from_chars(value.data(), value.data() + value.size(), limit);
      // Open interval: both 0 and 1 are refused.
      if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !(limit > 0.0) || limit >= 1.0)
        return bad(arg, "expects a strain above 0 and below 1, such as 0.01 for 1 %");
      o.MaxStrain = limit;
    } else if (arg == "--iterations") {
      if (!ParseInt(value, 1, 1000000, number)) return bad(arg, "expects a whole number from 1");
      o.Iterations = number;
    }
    // Skips the value that was just consumed; every valued branch ends here.
    ++i;
  }
  // --help or --version may come without a model.
  if (!o.Help && !o.Version && o.Models.empty()) {
    error = "ovenna-unfold: no model file given";
    return false;
  }
  // An overlap that is given counts even when it is 0. When both options are given, the message
  // names --one-sheet.
  if (o.Pdf.empty() && (o.OneSheet || o.PageOverlap)) {
    error = std::string("ovenna-unfold: ") + (o.OneSheet ? "--one-sheet" : "--page-overlap") + ": needs --pdf FILE";
    return false;
  }
  if (!o.Pdf.empty()) {
    // The margin comes from the default PDF options. The page must leave a positive
    // LargestPageOverlap, and a given overlap must stay below it except with --one-sheet.
    const TzvLayoutPdfOptions pdf;
    const double largest = LargestPageOverlap(o.PageWidth, o.PageHeight, pdf.Margin);
    if (largest <= 0.0) return bad("--page-size", "leaves nothing to print inside the 10 mm margins");
    if (o.PageOverlap && !o.OneSheet && *o.PageOverlap >= largest)
      return bad("--page-overlap", "must be under half the printable page (" + std::to_string(int(largest)) + " mm)");
  }
  // Only file outputs count here, so several models are accepted for --info or --json runs that
  // write no file.
  const bool writes = !o.LayoutDxf.empty() || !o.Aama.empty() || !o.XY.empty() || !o.Svg.empty() || !o.Pdf.empty() ||
                      !o.Obj.empty() || !o.FacesDxf.empty() || !o.WireDxf.empty() || !o.Project.empty();
  if (writes && o.Models.size() > 1) {
    error = "ovenna-unfold: output files take one model at a time (" + std::to_string(o.Models.size()) + " given)";
    return false;
  }
  return true;
}
