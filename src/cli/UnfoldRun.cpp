/*
 * Runs the full unfold of one model file for the command-line tool. UnfoldModel imports the file,
 * then chooses parts, applies any node split and places seeds before writing anything. Next it
 * writes the design DXFs, unfolds the chosen parts into a layout, optionally nests it, arranges a
 * page grid, and turns the layout into finished pattern outlines. Finally it checks the seams,
 * writes every requested output, and prints a JSON line or a text summary. ApplyFlattenSettings
 * changes the global option settings that the unfold and the finishing read, and RunUnfoldTool
 * calls it once before the models. Failures before the layout exists return early with a status;
 * later failures are collected and give status 1.
 */
#include "cli/UnfoldRun.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <cmath>
#include <ostream>

#include "cli/ConsoleMeshProgresser.h"
#include "cli/TerminalProgress.h"
#include "cli/ToolJson.h"
#include "cli/UnfoldInfo.h"
#include "cli/UnfoldOutputs.h"
#include "cli/UnfoldPiecesJson.h"
#include "cli/UnfoldSplit.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "design/MeshPatternPart.h"
#include "design/ObjUvWriter.h"
#include "design/PatternOutlines.h"
#include "design/ProjectFile.h"
#include "design/UnfoldDesign.h"
#include "design/UnfoldReport.h"
#include "foundation/ZelOptions.h"
#include "layout/PatternFinish.h"
#include "layout/SeamCheck.h"
#include "layout/LayoutNest.h"
#include "layout/NestPageGroups.h"

namespace {

// The mesh parts to unfold: all, or the chosen ones (1-based) in the given order.
bool ChooseParts(const Assemblytyp& design, const TzvUnfoldToolOptions& options, std::vector<Partyp*>& parts,
                 std::string& error) {
  // With no selection, every part of the design is taken in design order, non-mesh parts included.
  if (options.Selected.empty()) {
    for (int i = 1; i <= design.Count(); ++i) parts.push_back(design.Part(i));
    return true;
  }
  for (int index : options.Selected) {
    // The first invalid index stops the choice with a usage error.
    if (!design.IsValidIndex(index)) {
      error = "--selected: the design has no part " + std::to_string(index);
      return false;
    }
    parts.push_back(design.Part(index));
  }
  return true;
}

// The chosen start nodes of the first mesh part to unfold.
bool ChooseSeeds(const std::vector<Partyp*>& parts, const TzvUnfoldToolOptions& options, std::string& error) {
  if (options.SeedNodes.empty()) return true;
  // Only the first mesh part among the chosen parts gets seeds; the return after its loop leaves
  // every later part untouched.
  for (Partyp* part : parts) {
    auto* mesh = dynamic_cast<MeshPartyp*>(part);
    if (!mesh) continue;
    TzvFACModel& model = mesh->FaceModel();
    for (int index : options.SeedNodes) {
      // Indexes count from 0; an index at or past NodeCount gives no node and an error naming the
      // part.
      TzvFACNode* node = index < model.NodeCount() ? model.NodeAt(index) : nullptr;
      if (!node) {
        error = "--seed-nodes: " + mesh->Name() + " has no node " + std::to_string(index);
        return false;
      }
      // Each seed is toggled on the part's patterns, in the order given.
      mesh->Patterns().ToggleNode(node);
    }
    return true;
  }
  return true;
}

// Rounds to whole milliseconds before formatting: 2.34567 s becomes 2.346.
std::string Seconds(double seconds) { return JsonNumber(std::round(seconds * 1000.0) / 1000.0); }

}  // namespace

void ApplyFlattenSettings(const TzvUnfoldToolOptions& options) {
  TzvOptionVariables& settings = TzvOptionVariables::Instance();
  // The tool runs on the defaults and its own options: saving them would overwrite the
  // desktop program's "Config.dat" with them, so saving is off for the whole run.
  settings.SaveConfiguration.SetValue(false);
  // Settings without an option keep their current values; the ones set unconditionally below are
  // reset on every call.
  if (options.Passes) settings.MeshPasses.SetValue(*options.Passes);
  if (options.Curvature) settings.MeshCurvature.SetValue(true);
  if (options.UnfoldType) settings.MeshUnfoldType.SetValue(*options.UnfoldType);
  if (options.Iterations) settings.MeshNodeIterations.SetValue(*options.Iterations);
  // Off unless asked for: a run never inherits them from an earlier one.
  // Pieces within a strain limit are relaxed pieces.
  settings.MeshRelaxation.SetValue(options.Relax || options.MaxStrain.has_value());
  settings.MeshAutoCut.SetValue(options.AutoCut);
  settings.SeamAllowance.SetValue(options.SeamAllowance.value_or(0.0));
  // Notch style 1 only when a spacing is given, style 0 otherwise.
  settings.NotchStyle.SetValue(options.NotchSpacing ? 1 : 0);
  if (options.NotchSpacing) settings.NotchSpacing.SetValue(*options.NotchSpacing);
  settings.GlueTabs.SetValue(options.GlueTabs.value_or(0.0));
  settings.KerfWidth.SetValue(options.Kerf.value_or(0.0));
  // --labels drives both the pattern labels and the grain lines.
  settings.PatternLabels.SetValue(options.Labels);
  settings.GrainLine.SetValue(options.Labels);
  // --max-strain alone turns on automatic pieces, and the next line takes its value as the strain
  // limit.
  settings.MeshAutoPieces.SetValue(options.MaxStrain.has_value());
  if (options.MaxStrain) settings.MeshStrainLimit.SetValue(*options.MaxStrain);
}

int UnfoldModel(const std::string& file, const TzvUnfoldToolOptions& options, TzvMeshDesignImporter& importer,
                TzvTerminalBar& bar, std::ostream& out, std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  // Reports an early failure either as the file's whole JSON line, with ok false and the time so
  // far, or as one error line, and hands the status back for the return.
  const auto fail = [&](int status, const std::string& why) {
    if (options.Json)
      out << "{\"file\": " << JsonString(file) << ", \"ok\": false, \"seconds\": " << Seconds(elapsed())
          << ", \"error\": " << JsonString(why) << "}\n";
    else
      err << "ovenna-unfold: " << file << ": " << why << "\n";
    return status;
  };

  // The bar is cleared before any output, so progress drawing does not mix with the report.
  bar.Restart();
  std::unique_ptr<Assemblytyp> design;
  const bool imported = importer.ImportFile(file, design);
  bar.Clear();
  // Status 1: the import failed.
  if (!imported) return fail(1, importer.FailureText());

  // Parts, cut and seeds are chosen before anything is written: a usage error writes nothing.
  std::vector<Partyp*> parts;
  std::string error;
  TzvUnfoldSplit split;
  // The split replaces the first mesh part by its pieces before the seeds are placed, so seeds
  // name nodes of the first piece; any failure here is status 2 with nothing written.
  if (!ChooseParts(*design, options, parts, error) || !SplitFirstPart(*design, parts, options, split, error) ||
      !ChooseSeeds(parts, options, error))
    return fail(2, error);

  std::vector<std::string> written, errors;
  // Design DXFs are written from the design as the split left it, before the unfold.
  WriteDesignFiles(options, *design, written, errors);

  auto progress = TzvConsoleMeshProgresser::ForStderr();
  TzvOutputStream transcript(out);
  // The transcript stream writes to standard output and is passed only with --transcript.
  std::unique_ptr<LayoutAssemblytyp> layout =
      UnfoldParts(parts, progress.get(), options.Transcript ? &transcript : nullptr);
  // No layout means the unfold failed or was cancelled: status 3, and nothing further is written.
  if (!layout) return fail(3, "the unfold failed or was cancelled; no layout was made");

  std::optional<LayoutNestReport> nested;
  LayoutNestOptions nest = LayoutNestOptions::FromSettings();
  // The sheet size comes from --nest; the search stops when the time from --nest-seconds, or else
  // the Nest Seconds setting, has passed since this point, for example 10 s.
  if (options.Nest) {
    nest.SheetWidth = options.NestWidth;
    nest.SheetHeight = options.NestHeight;
    const double seconds = options.NestSeconds.value_or(TzvOptionVariables::Instance().NestSeconds.Value());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    NestControl control;
    control.Stop = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
    try {
      nested = NestLayout(*layout, nest, control);
    } catch (const std::invalid_argument& e) {
      return fail(2, std::string("--nest: ") + e.what());
    }
    // Patterns that do not fit are reported but do not fail the model.
    for (const std::string& name : nested->Unplaced)
      err << "ovenna-unfold: " << file << ": " << name << " does not fit the material; it lies after it\n";
  }

  TzvPrintPagesIcon pages;
  // The page grid covers the material of a nest as well as the patterns.
  TzvExtents covered = layout->Extents();
  // Each material box's two corners widen the extents, so the grid covers the whole material.
  if (nested)
    for (const NestBox& b : nested->Material) {
      covered.Add(MakePoint(b.MinX, b.MinY, 0.0));
      covered.Add(MakePoint(b.MaxX, b.MaxY, 0.0));
    }
  ArrangePages(pages, options, covered);
  const bool meshLines = TzvOptionVariables::Instance().DrawMeshLines.Value();
  // Mesh lines and, with --strain-map, the strain colouring are taken into the outlines here,
  // before finishing.
  std::vector<TzvPatternOutline> outlines = LayoutPatternOutlines(*layout, meshLines, options.StrainMap);
  // A pattern with coordinates that are not numbers is no result, whatever files were asked for.
  if (const std::size_t bad = NonFiniteCoordinates(outlines); bad > 0)
    errors.push_back(file + ": the unfold gave " + std::to_string(bad) + " coordinates that are not finite numbers");
  // Finishing runs after the non-finite check, so the check counts the unfold's own coordinates;
  // the files are still written after that check fails.
  FinishPatterns(outlines, TzvPatternFinishOptions::FromSettings());
  // Nested on sheets: each pattern belongs to its sheet's page group.
  if (nested && options.NestHeight > 0.0) AssignNestSheets(outlines, nested->Material);
  // The seam check uses the Mesh Strain Limit setting, which --max-strain sets.
  const std::vector<TzvSeamCheck> seams =
      CheckSeams(outlines, TzvOptionVariables::Instance().MeshStrainLimit.Value());
  if (options.Transcript) ReportSeamCheck(transcript, seams);
  // The nest report, when there is one, adds its material to the SVG and PDF and may split the PDF
  // into sheet groups.
  WriteLayoutFiles(options, outlines, &pages, written, errors, nested ? &*nested : nullptr);
  if (!options.Project.empty()) {
    const TzvProjectPageGrid grid{pages.Wide(), pages.High(), pages.PageHeight(), pages.PageWidth()};
    std::optional<TzvProjectNest> sheets;
    if (nested) sheets = TzvProjectNest{nest, nested->Material};
    // The project holds one layout named Pattern, with its page grid and, after a nest, the nest
    // options and material.
    if (SaveProject(options.Project, file, *design, {{"Pattern", layout.get(), grid, false, sheets}}, error))
      written.push_back(options.Project);
    else
      errors.push_back(error);
  }
  if (!options.Obj.empty()) {
    std::vector<TzvObjUvMesh> meshes;
    // Only pattern parts that keep their source mesh go into the OBJ; a piece (piece number above
    // 0) also passes its faces of the source model.
    for (int i = 1; i <= layout->Count(); ++i)
      if (auto* p = dynamic_cast<MeshPatternPartyp*>(layout->Part(i)); p && p->Source())
        meshes.push_back({p->PieceName(), &p->Source()->FaceModel(), p->FlatMesh(),
                          p->PieceNumber() > 0 ? &p->PieceFaces() : nullptr});
    if (WriteObjUvFile(options.Obj, meshes, error)) written.push_back(options.Obj);
    else errors.push_back(error);
  }

  // ok is false whenever any error was collected, even when the layout and other files were made.
  if (options.Json) {
    out << "{\"file\": " << JsonString(file) << ", \"ok\": " << (errors.empty() ? "true" : "false")
        << ", \"seconds\": " << Seconds(elapsed()) << ", \"meshes\": [";
    bool first = true;
    for (int i = 1; i <= layout->Count(); ++i) {
      auto* p = dynamic_cast<MeshPatternPartyp*>(layout->Part(i));
      if (!p || !p->Source() || !p->FlatMesh() || !p->Flattener()) continue;
      // A part's pieces are reported together, in the object of the part.
      if (p->PieceNumber() > 1) continue;
      // The first piece stands for the whole cut part: its mesh object gets the combined figures
      // from PiecesJson, and later pieces (number above 1) were skipped above.
      if (p->PieceNumber() == 1) {
        std::string mesh = MeshInfoJson(*p->Source());
        // Drops MeshInfoJson's closing brace so fields can be appended inside the same object,
        // which is then closed again.
        mesh.pop_back();
        out << (first ? "" : ", ") << mesh << PiecesJson(*layout, i) << "}";
        first = false;
        continue;
      }
      // A part that was not cut gets its own unfold statistics, with ok forced true and its timed
      // unfold seconds.
      TzvUnfoldStatistics statistics = MeasureUnfold(*p->FlatMesh(), *p->Flattener());
      statistics.Ok = true;
      statistics.Seconds = p->UnfoldSeconds();
      std::string mesh = MeshInfoJson(*p->Source());
      mesh.pop_back();  // the unfold goes inside the mesh's object
      out << (first ? "" : ", ") << mesh << ", \"unfold\": " << UnfoldStatisticsJson(statistics) << "}";
      first = false;
    }
    out << "]";
    // The split object appears only when --split-nodes cut a part.
    if (split.Done) out << ", \"split\": " << UnfoldSplitJson(split);
    out << ", \"layout\": " << LayoutJson(*layout, options.Pages ? &pages : nullptr, nested ? &*nested : nullptr);
    out << ", \"seams\": " << SeamCheckJson(seams);
    // Only the first collected error goes into the JSON; all of them are printed to the error
    // stream below.
    if (!errors.empty()) out << ", \"error\": " << JsonString(errors.front());
    out << "}\n";
  } else {
    // Text mode prints the page grid only with --pages, then each written path in the order it was
    // written.
    if (options.Pages) out << "Pages: " << pages.Wide() << " x " << pages.High() << "\n";
    for (const std::string& path : written) out << "Wrote: " << path << "\n";
  }
  for (const std::string& e : errors) err << "ovenna-unfold: " << e << "\n";
  // Status 1 for any collected error; statuses 2 and 3 came from the early returns.
  return errors.empty() ? 0 : 1;
}
