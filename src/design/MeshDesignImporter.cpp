/*
 * Imports mesh files into a design. ImportFile, or ImportBytes over bytes in memory, first runs
 * the DXF polyline-mesh reader and then one face reader picked by the lower-cased extension; each
 * mesh that is read becomes a mesh part. WithDesign creates the design in the outermost call and
 * releases it when nothing came in, while nested calls find it set and leave it alone. FRefused,
 * FFailures, FExecuted and FBytes are set again by each import, so they describe only the latest
 * one.
 */
#include "design/MeshDesignImporter.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "design/MeshPart.h"
#include "facemodel/ZelFACFileSources.h"
#include "facemodel/ZelPolylineMesh.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"

namespace {

/// The extension with its dot, lower-cased (".stl").
std::string LowerExtension(const std::string& fileName) {
  // std::filesystem gives the last dot and what follows, or an empty string when there is none.
  // "Hull.STL" gives ".STL", which becomes ".stl"; only ASCII A–Z are changed.
  std::string extension = std::filesystem::path(fileName).extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TzvImportProgressFactory

std::unique_ptr<TzvFileProgresser> TzvImportProgressFactory::NewFileProgresser(const std::string& caption) {
  auto progresser = std::make_unique<TzvFileProgresser>();
  progresser->SetCaption(caption);
  return progresser;
}

std::unique_ptr<TzvFACProgresser> TzvImportProgressFactory::NewFaceModelProgresser() {
  return std::make_unique<TzvFACProgresser>();
}

// ---------------------------------------------------------------------------------------
// TzvMeshDesignImporter

TzvMeshDesignImporter::TzvMeshDesignImporter(TzvImportProgressFactory* progress)
    : FProgress(progress ? progress : &FSilent) {}

TzvFACImportOptions TzvMeshDesignImporter::OptionsFromSettings() {
  // The settings are read anew on every call, so a change applies to the next build without making
  // a new importer.
  TzvOptionVariables& options = TzvOptionVariables::Instance();
  TzvFACImportOptions result;
  result.CombineModels = options.ImportModelCombine.Value();
  result.UseTolerance = options.UseFaceModelTolerance.Value();
  result.Tolerance = options.FaceModelTolerance.Value();
  return result;
}

std::string TzvMeshDesignImporter::FailureText() const {
  std::string text = ZelText(TzvTextKey::FAILED_TO_IMPORT_MESH_STR);
  // The caption is followed by ": " and the reasons are joined by "; ". Two failures "A: x" and
  // "B: y" give "<caption>: A: x; B: y", and with none only the caption is returned.
  for (size_t i = 0; i < FFailures.size(); ++i) text += (i == 0 ? ": " : "; ") + FFailures[i];
  return text;
}

void TzvMeshDesignImporter::NoteFailure(const std::string& reader, const std::string& why) {
  FFailures.push_back(reader + ": " + why);
}

std::unique_ptr<std::istream> TzvMeshDesignImporter::OpenInput() const {
  // Null when no bytes are set, and readers then open the named file. Otherwise each call returns
  // a new stream at the start of a copy of the bytes, so every reader in one import reads from the
  // beginning.
  if (!FBytes) return nullptr;
  return std::make_unique<std::istringstream>(*FBytes);
}

template <class Step>
bool TzvMeshDesignImporter::WithDesign(std::unique_ptr<Assemblytyp>& design, Step step) {
  // Only the call that created the design may release it. ImportFile's own WithDesign creates it,
  // so each reader's nested call finds it set and leaves the decision to the outer call. A design
  // passed in by the caller is never released.
  bool created = !design;
  if (created) design = std::make_unique<Assemblytyp>();
  try {
    bool result = step(*design);
    if (!result && created) design.reset();
    return result;
  } catch (...) {
    if (created) design.reset();
    throw;
  }
}

bool TzvMeshDesignImporter::ImportFile(const std::string& fileName, std::unique_ptr<Assemblytyp>& design) {
  // Earlier state is cleared here. Failures can still be non-empty after a true result, e.g. when
  // the polyline reader found nothing in a DXF file whose 3DFACE entities were then imported.
  FFailures.clear();
  FRefused = false;
  try {
    return WithDesign(design, [&](Assemblytyp&) {
      // Both readers run even after the first has added parts. The second is skipped only after a
      // refusal, and a refusal in either makes the result false.
      bool a = ImportPolylineMeshes(fileName, design);
      bool b = !FRefused && ImportByExtension(fileName, design);
      return (a || b) && !FRefused;
    });
  } catch (const std::exception& error) {
    // Opening or reading errors end the import; the caller shows the failure.
    FFailures.push_back(error.what());
    return false;
  }
}

bool TzvMeshDesignImporter::ImportBytes(const std::string& name, const std::string& bytes,
                                        std::unique_ptr<Assemblytyp>& design) {
  // The pointer is held only for this call, so OpenInput streams these bytes while name still
  // picks the reader by its extension.
  FBytes = &bytes;
  bool result = ImportFile(name, design);
  FBytes = nullptr;
  return result;
}

bool TzvMeshDesignImporter::ImportPolylineMeshes(const std::string& fileName, std::unique_ptr<Assemblytyp>& design) {
  return WithDesign(design, [&](Assemblytyp& target) {
    auto progresser = FProgress->NewFileProgresser(ZelText(TzvTextKey::IMPORT_POLYLINE_MESHES_STR));
    TzvPLMDXFPolylineImporter reader(fileName, progresser.get());
    std::unique_ptr<std::istream> in = OpenInput();
    bool read = in ? reader.Read(*in) : reader.Read();
    bool added = read && PartsFromPolylineMeshes(reader, target);
    // A refusal comes before a missing mesh: FRefused stops ImportFile from running the extension
    // reader and makes it return false.
    if (!reader.Refusal().empty()) {
      FRefused = true;
      NoteFailure("DXF POLYLINE reader", reader.Refusal());
    } else if (!added) {
      // Files of other formats hold no polyline mesh: say so only for DXF-like files.
      std::string extension = LowerExtension(fileName);
      // For ".dxf", for no extension and for any other extension, the reader's LastError is noted
      // as the reason.
      if (extension != ".stl" && extension != ".3ds" && extension != ".obj") {
        NoteFailure("DXF POLYLINE reader", reader.LastError());
      }
    }
    return added && !progresser->CancelRequested();
  });
}

bool TzvMeshDesignImporter::PartsFromPolylineMeshes(TzvPLMDXFPolylineImporter& reader, Assemblytyp& design) {
  auto meshes = reader.TakeMeshes();
  for (const auto& mesh : meshes) design.AddPart(std::make_unique<MeshPartyp>(*mesh));
  bool added = !meshes.empty();
  auto polyfaces = reader.TakePolyfaces();
  if (polyfaces.empty()) return added;
  // Polyface meshes are lists of faces: they are built like 3DFACE entities (snapping,
  // groups by layer, one part per connected piece).
  auto modelProgress = FProgress->NewFaceModelProgresser();
  auto source = std::make_unique<TzvFACPolyfaceSourceImporter>(reader.FileName(), std::move(polyfaces));
  // The reference is taken before source is moved into the builder, which then owns that same
  // reader. After the move, source is empty and only faces reaches the counts and errors.
  const TzvFACPolyfaceSourceImporter& faces = *source;
  TzvFACImporter builder(std::move(source), modelProgress.get(), CurrentOptions());
  if (PartsFromBuilder(builder, design)) return true;
  if (!faces.Refusal().empty()) {
    FRefused = true;
    NoteFailure(faces.ReaderName(), faces.Refusal());
    return false;
  }
  // E.g. 12 faces read with LastError "x" give "12 faces read, none valid (x)". Plain meshes added
  // above still make the result true.
  std::string why = modelProgress->CancelRequested ? std::string("cancelled")
                                                   : std::to_string(faces.FacesRead()) + " faces read, none valid";
  if (!faces.LastError().empty()) why += " (" + faces.LastError() + ")";
  NoteFailure(faces.ReaderName(), why);
  return added;
}

bool TzvMeshDesignImporter::ImportByExtension(const std::string& fileName, std::unique_ptr<Assemblytyp>& design) {
  std::string extension = LowerExtension(fileName);
  // The binary reader runs only when the ASCII one added nothing and did not refuse. Every
  // extension other than .stl, .3ds and .obj, including none, goes to the DXF 3DFACE reader.
  if (extension == ".stl") return ImportSTLAscii(fileName, design) || (!FRefused && ImportSTLBinary(fileName, design));
  if (extension == ".3ds") return Import3DS(fileName, design);
  if (extension == ".obj") return ImportOBJ(fileName, design);
  return ImportDXFFaces(fileName, design);
}

template <class Source>
bool TzvMeshDesignImporter::ImportFaces(const std::string& fileName, TzvTextKey caption,
                                        std::unique_ptr<Assemblytyp>& design) {
  return WithDesign(design, [&](Assemblytyp& target) {
    auto fileProgress = FProgress->NewFileProgresser(ZelText(caption));
    auto modelProgress = FProgress->NewFaceModelProgresser();
    // in is declared before source and builder, so the stream outlives both while they read it. It
    // is null for a file, and the source then reads fileName.
    std::unique_ptr<std::istream> in = OpenInput();
    auto source = std::make_unique<Source>(fileName, fileProgress.get(), in.get());
    const Source& reader = *source;
    TzvFACImporter builder(std::move(source), modelProgress.get(), CurrentOptions());
    FExecuted = false;
    bool added = PartsFromBuilder(builder, target);
    if (!reader.Refusal().empty()) {
      FRefused = true;
      NoteFailure(reader.ReaderName(), reader.Refusal());
    } else if (!added) {
      std::string why = reader.LastError();
      // Reasons in order: after a successful Execute, the face counts (0 faces with LastError "x"
      // give "no faces (x)"). Next, a cancel on either progresser. Last, LastError, or a generic
      // text when that is empty.
      if (FExecuted) {
        // The file was read, but its faces made no mesh.
        std::string counts = reader.FacesRead() == 0
                                 ? std::string("no faces")
                                 : std::to_string(reader.FacesRead()) + " faces read, none valid";
        why = why.empty() ? counts : counts + " (" + why + ")";
      } else if (modelProgress->CancelRequested || fileProgress->CancelRequested()) {
        why = "cancelled";
      } else if (why.empty()) {
        why = "the file could not be read";
      }
      NoteFailure(reader.ReaderName(), why);
    }
    return added;
  });
}

bool TzvMeshDesignImporter::ImportSTLAscii(const std::string& fileName, std::unique_ptr<Assemblytyp>& design) {
  return ImportFaces<TzvFACSTLAsciiSourceImporter>(fileName, TzvTextKey::IMPORT_STL_TRIANGLE_MODELS_STR, design);
}

bool TzvMeshDesignImporter::ImportSTLBinary(const std::string& fileName, std::unique_ptr<Assemblytyp>& design) {
  return ImportFaces<TzvFACSTLBinarySourceImporter>(fileName, TzvTextKey::IMPORT_STL_TRIANGLE_MODELS_STR, design);
}

bool TzvMeshDesignImporter::Import3DS(const std::string& fileName, std::unique_ptr<Assemblytyp>& design) {
  return ImportFaces<TzvFAC3DSSourceImporter>(fileName, TzvTextKey::IMPORT_3DS_TRIANGLE_MODELS_STR, design);
}

bool TzvMeshDesignImporter::ImportOBJ(const std::string& fileName, std::unique_ptr<Assemblytyp>& design) {
  return ImportFaces<TzvFACOBJSourceImporter>(fileName, TzvTextKey::IMPORT_OBJ_POLYGON_MODELS_STR, design);
}

bool TzvMeshDesignImporter::ImportDXFFaces(const std::string& fileName, std::unique_ptr<Assemblytyp>& design) {
  return ImportFaces<TzvFACDXFSourceImporter>(fileName, TzvTextKey::IMPORT_FACE_MODELS_STR, design);
}

bool TzvMeshDesignImporter::PartsFromBuilder(TzvFACImporter& builder, Assemblytyp& design) {
  FExecuted = builder.Execute();
  if (!FExecuted) return false;
  int taken = 0;
  for (int i = 0; i < builder.ModelCount(); ++i) {
    // Each model pointer goes into a unique_ptr held by the new part, and ReleaseModels is called
    // only after every model has been handed over. An Execute that yields zero models returns
    // false.
    design.AddPart(std::make_unique<MeshPartyp>(std::unique_ptr<TzvFACModel>(builder.ModelAt(i))));
    ++taken;
  }
  builder.ReleaseModels();
  return taken > 0;
}
