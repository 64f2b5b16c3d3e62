#include "cli/UnfoldTool.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <iostream>
#include <optional>
#include <ostream>

#include "cli/TerminalProgress.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshPart.h"
#include "facemodel/ZelFileReader.h"
#include "foundation/ZelStream.h"

#ifndef OVENNA_VERSION
#define OVENNA_VERSION "0.1.0"
#endif

namespace {

void PrintUsage(std::ostream& out) {
  out << "Usage: ovenna-unfold --info [options] MODEL...\n"
         "Unfolds 3D surface meshes (STL, OBJ, 3DS, DXF) into flat sheet patterns.\n"
         "\n"
         "  --info           import each model and print the report of every mesh part\n"
         "\n"
         "Options:\n"
         "  --json           print one JSON object per model file, one per line\n"
         "  --combine        join faces of different groups or layers (ImportModelCombine)\n"
         "  --tolerance T    snap corners closer than T onto corners already read\n"
         "                   (UseFaceModelTolerance, FaceModelTolerance)\n"
         "  -h, --help       show this help and exit\n"
         "  --version        show the version and exit\n"
         "\n"
         "Exit status: 0 when every model imported, 1 when one failed, 2 on a usage error.\n";
}

struct TToolOptions {
  bool info = false;
  bool json = false;
  bool combine = false;
  std::optional<double> tolerance;
  std::vector<std::string> files;
};

/// Writes report lines with their indentation to an output stream.
class TzvOutputStream : public TzvStream {
 public:
  explicit TzvOutputStream(std::ostream& out) : FOut(out) { SetIndentWidth(4); }
  void WriteLine(std::string_view text) override {
    FOut << Prefixed(text) << '\n';
    SetLineOpen(false);
  }
  void Write(std::string_view text) override {
    FOut << Prefixed(text);
    SetLineOpen(true);
  }

 private:
  std::ostream& FOut;
};

/// A JSON string literal: quotes, backslashes and control characters escaped; other
/// bytes (UTF-8 text) as they are.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20) {
      const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Seconds(double seconds) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 3);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

/// Parses the arguments. @return false (usage error, message on err) when they are wrong.
bool ParseArguments(const std::vector<std::string>& args, TToolOptions& options, std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--info") {
      options.info = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--combine") {
      options.combine = true;
    } else if (arg == "--tolerance") {
      double value = 0;
      if (i + 1 >= args.size() || !ParseImportFloat(args[i + 1], value) || value < 0) {
        err << "ovenna-unfold: --tolerance needs a number of 0 or more\n";
        return false;
      }
      options.tolerance = value;
      ++i;
    } else if (arg.size() > 1 && arg[0] == '-') {
      err << "ovenna-unfold: unknown option: " << arg << "\n";
      return false;
    } else {
      options.files.push_back(arg);
    }
  }
  if (!options.info) {
    err << "ovenna-unfold: nothing to do (use --info)\n";
    return false;
  }
  if (options.files.empty()) {
    err << "ovenna-unfold: no model file given\n";
    return false;
  }
  return true;
}

/// Imports one file and prints its report. @return true when it imported.
bool InfoForFile(const std::string& file, const TToolOptions& options, TzvMeshDesignImporter& importer,
                 TzvTerminalBar& bar, std::ostream& out, std::ostream& err) {
  bar.Restart();
  auto start = std::chrono::steady_clock::now();
  std::unique_ptr<Assemblytyp> design;
  bool ok = importer.ImportFile(file, design);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  bar.Clear();

  if (options.json) {
    out << "{\"file\": " << JsonString(file) << ", \"ok\": " << (ok ? "true" : "false")
        << ", \"seconds\": " << Seconds(seconds);
    if (ok) {
      out << ", \"meshes\": [";
      for (int i = 1; i <= design->Count(); ++i) {
        auto* mesh = dynamic_cast<MeshPartyp*>(design->Part(i));
        if (!mesh) continue;
        const TzvFACModel& model = mesh->FaceModel();
        out << (i > 1 ? ", " : "") << "{\"name\": " << JsonString(mesh->Name())
            << ", \"faces\": " << model.FaceCount() << ", \"nodes\": " << model.NodeCount()
            << ", \"ridges\": " << model.RidgeCount() << ", \"borders\": " << model.BorderCount() << "}";
      }
      out << "]";
    } else {
      out << ", \"error\": " << JsonString(importer.FailureText());
    }
    out << "}\n";
  } else if (ok) {
    out << file << ":\n";
    TzvOutputStream report(out);
    report.Indent();
    design->Report(report);
  } else {
    err << "ovenna-unfold: " << file << ": " << importer.FailureText() << "\n";
  }
  return ok;
}

}  // namespace

int RunUnfoldTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    PrintUsage(err);
    return 2;
  }
  for (const std::string& arg : args) {
    if (arg == "-h" || arg == "--help") {
      PrintUsage(out);
      return 0;
    }
    if (arg == "--version") {
      out << "ovenna-unfold " << OVENNA_VERSION << "\n";
      return 0;
    }
  }
  TToolOptions options;
  if (!ParseArguments(args, options, err)) {
    PrintUsage(err);
    return 2;
  }

  // The options of this run replace the settings for its imports; the settings
  // themselves (and the user's configuration file) stay as they are.
  TzvFACImportOptions importOptions = TzvMeshDesignImporter::OptionsFromSettings();
  if (options.combine) importOptions.CombineModels = true;
  if (options.tolerance) {
    importOptions.UseTolerance = true;
    importOptions.Tolerance = *options.tolerance;
  }
  TzvTerminalBar bar(err, &err == &std::cerr && isatty(STDERR_FILENO));
  TzvTerminalProgressFactory progress(bar);
  TzvMeshDesignImporter importer(&progress);
  importer.Options = importOptions;

  bool allImported = true;
  for (const std::string& file : options.files) {
    allImported = InfoForFile(file, options, importer, bar, out, err) && allImported;
  }
  return allImported ? 0 : 1;
}
