/*
 * Backs the --info mode and the design-file outputs shared with the unfold run. InfoForFile times
 * one import between a restart and a clear of the terminal bar, then writes any requested 3D DXF
 * files from the imported design through WriteDesignFiles. It then prints either one JSON line per
 * file, built from MeshInfoJson for each mesh part, or an indented text report. Write failures are
 * collected and printed to the error stream after the report, and they make the file count as
 * failed.
 */
#include "cli/UnfoldInfo.h"

#include <charconv>
#include <chrono>
#include <ostream>

#include "cli/TerminalProgress.h"
#include "cli/ToolJson.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshOutlines.h"
#include "design/MeshPart.h"
#include "foundation/ZelOptions.h"

namespace {

// Fixed notation with three decimals, so 1.23456 seconds prints as 1.235; if to_chars reports an
// error, such as a value too long for the 32-character buffer, the text is "0".
std::string Seconds(double seconds) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 3);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace

std::string MeshInfoJson(const MeshPartyp& mesh) {
  const TzvFACModel& model = mesh.FaceModel();
  return "{\"name\": " + JsonString(mesh.Name()) + ", \"faces\": " + std::to_string(model.FaceCount()) +
         ", \"nodes\": " + std::to_string(model.NodeCount()) + ", \"ridges\": " + std::to_string(model.RidgeCount()) +
         ", \"borders\": " + std::to_string(model.BorderCount()) + "}";
}

void WriteDesignFiles(const TzvUnfoldToolOptions& options, const Assemblytyp& design,
                      std::vector<std::string>& written, std::vector<std::string>& errors) {
  // With neither DXF requested, the mesh outlines are not computed at all.
  if (options.FacesDxf.empty() && options.WireDxf.empty()) return;
  const std::vector<TzvMeshOutline> parts = DesignMeshOutlines(design);
  const bool faceEdges = TzvOptionVariables::Instance().FaceEdges.Value();
  // A path left empty is skipped; each success adds its path and each failure its message, so one
  // failing file does not stop the other.
  const auto write = [&](const std::string& path, TzvMeshDxfKind kind) {
    if (path.empty()) return;
    std::string error;
    if (WriteMeshDxf(path, parts, kind, faceEdges, error)) written.push_back(path);
    else errors.push_back(error);
  };
  write(options.FacesDxf, TzvMeshDxfKind::Faces);
  write(options.WireDxf, TzvMeshDxfKind::Wire);
}

bool InfoForFile(const std::string& file, const TzvUnfoldToolOptions& options, TzvMeshDesignImporter& importer,
                 TzvTerminalBar& bar, std::ostream& out, std::ostream& err) {
  bar.Restart();
  auto start = std::chrono::steady_clock::now();
  std::unique_ptr<Assemblytyp> design;
  bool ok = importer.ImportFile(file, design);
  // Only the import is timed; the design files written afterwards are not part of "seconds".
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  bar.Clear();

  std::vector<std::string> written, errors;
  // Design files are written only from a design that imported.
  if (ok) WriteDesignFiles(options, *design, written, errors);

  if (options.Json) {
    out << "{\"file\": " << JsonString(file) << ", \"ok\": " << (ok ? "true" : "false")
        << ", \"seconds\": " << Seconds(seconds);
    if (ok) {
      out << ", \"meshes\": [";
      bool first = true;
      // Parts are numbered from 1; parts that are not mesh parts are left out of "meshes".
      for (int i = 1; i <= design->Count(); ++i) {
        auto* mesh = dynamic_cast<MeshPartyp*>(design->Part(i));
        if (!mesh) continue;
        out << (first ? "" : ", ") << MeshInfoJson(*mesh);
        first = false;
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
  // Write failures go to the error stream in both modes, after the report, and a file with any of
  // them returns false even though it imported.
  for (const std::string& error : errors) err << "ovenna-unfold: " << error << "\n";
  return ok && errors.empty();
}
