#pragma once
// The front door of model import: runs every reader that applies to a file and adds one
// mesh part per resulting mesh to a design.
//
//   TzvMeshDesignImporter importer;
//   std::unique_ptr<Assemblytyp> design;            // none: the import creates one
//   if (!importer.ImportFile("hull.stl", design))
//     show "Failed to import mesh" (importer.FailureText() says why)
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/Part.h"
#include "facemodel/ZelFaceModelImporter.h"
#include "facemodel/ZelFileReader.h"
#include "foundation/ZelLangbase.h"

class TzvFACFileSource;
class TzvPLMDXFPolylineImporter;

/// Makes the progress objects of an import. The base makes silent ones; the desktop
/// program shows dialogs and the batch tool a bar on the terminal.
class TzvImportProgressFactory {
 public:
  virtual ~TzvImportProgressFactory() = default;
  /// The file progresser, its caption already set (`SetCaption`).
  virtual std::unique_ptr<TzvFileProgresser> NewFileProgresser(const std::string& caption);
  /// The progresser of building the face model.
  virtual std::unique_ptr<TzvFACProgresser> NewFaceModelProgresser();
};

class TzvMeshDesignImporter {
 public:
  /// progress: where progress objects come from (none: silent ones). Not owned.
  explicit TzvMeshDesignImporter(TzvImportProgressFactory* progress = nullptr);
  virtual ~TzvMeshDesignImporter() = default;

  /// The entry point: the polyline-mesh reader for every file, then the reader chosen by
  /// the extension. A design that holds none is created, and released again when nothing
  /// was imported. @return true when at least one mesh part was added. Errors of the
  /// readers (a file that cannot be opened, a line that does not convert) end the import
  /// with false; `Failures` says why.
  virtual bool ImportFile(const std::string& fileName, std::unique_ptr<Assemblytyp>& design);
  /// The same over bytes in memory; name decides the reader as a file name would.
  bool ImportBytes(const std::string& name, const std::string& bytes, std::unique_ptr<Assemblytyp>& design);

  /// DXF POLYLINE meshes: one mesh part per mesh. False when none was added or the
  /// file progress was cancelled.
  virtual bool ImportPolylineMeshes(const std::string& fileName, std::unique_ptr<Assemblytyp>& design);
  virtual bool PartsFromPolylineMeshes(TzvPLMDXFPolylineImporter& reader, Assemblytyp& design);
  /// ".stl": ASCII, then binary when that fails; ".3ds"; ".obj"; anything else: DXF 3DFACE.
  virtual bool ImportByExtension(const std::string& fileName, std::unique_ptr<Assemblytyp>& design);
  virtual bool ImportSTLAscii(const std::string& fileName, std::unique_ptr<Assemblytyp>& design);
  virtual bool ImportSTLBinary(const std::string& fileName, std::unique_ptr<Assemblytyp>& design);
  virtual bool Import3DS(const std::string& fileName, std::unique_ptr<Assemblytyp>& design);
  virtual bool ImportOBJ(const std::string& fileName, std::unique_ptr<Assemblytyp>& design);
  virtual bool ImportDXFFaces(const std::string& fileName, std::unique_ptr<Assemblytyp>& design);
  /// Runs the builder and adds one mesh part per model. @return true when one was taken.
  virtual bool PartsFromBuilder(TzvFACImporter& builder, Assemblytyp& design);

  /// Why the readers of the last `ImportFile` added nothing: "reader: what (where)".
  const std::vector<std::string>& Failures() const { return FFailures; }
  /// "Failed to import mesh" followed by the reasons.
  std::string FailureText() const;
  /// Options used instead of the settings when set (the batch tool's own options).
  std::optional<TzvFACImportOptions> Options;
  /// The options of the next build: `Options` when set, else `OptionsFromSettings`.
  TzvFACImportOptions CurrentOptions() const { return Options ? *Options : OptionsFromSettings(); }
  /// The import options as the settings hold them now ("ImportModelCombine",
  /// "UseFaceModelTolerance", "FaceModelTolerance"); read anew by every build.
  static TzvFACImportOptions OptionsFromSettings();

 private:
  /// Runs step with a design, creating one when design holds none and releasing it
  /// again when step adds nothing or raises an error.
  template <class Step>
  bool WithDesign(std::unique_ptr<Assemblytyp>& design, Step step);
  template <class Source>
  bool ImportFaces(const std::string& fileName, TzvTextKey caption, std::unique_ptr<Assemblytyp>& design);
  /// The stream a reader reads instead of the named file while `ImportBytes` runs.
  std::unique_ptr<std::istream> OpenInput() const;
  void NoteFailure(const std::string& reader, const std::string& why);

  TzvImportProgressFactory* FProgress;
  TzvImportProgressFactory FSilent;
  const std::string* FBytes = nullptr;
  bool FExecuted = false;  ///< the last builder's `Execute` succeeded
  std::vector<std::string> FFailures;
  /// A reader refused a coordinate of the file: the whole import fails, no other reader runs.
  bool FRefused = false;
};
