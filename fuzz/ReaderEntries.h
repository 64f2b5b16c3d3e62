#pragma once
// One entry per file reader: feeds bytes to the reader the way an import does (the reader,
// then the face-model builder, or the settings and texts the file fills) and returns the
// problems found in what came out, one line each (empty when all is well).
//
// The fuzz targets (fuzz_<entry>.cpp) call these under libFuzzer and abort on a problem;
// the corpus test replays every stored seed and regression input through them in the
// normal build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "facemodel/ZelFACFileSources.h"
#include "facemodel/ZelFaceModelCheck.h"
#include "facemodel/ZelPolylineMesh.h"
#include "foundation/ZelGlobals.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "foundation/ZelUnit.h"
#include "platform/TzvScriptedPlatform.h"

namespace readerentries {

using Problems = std::vector<std::string>;

/// Builder options varied by the input's length (never by its bytes, which belong to the
/// reader): snapping on one input in three, joining groups on every other one.
inline TzvFACImportOptions OptionsFor(std::string_view bytes) {
  TzvFACImportOptions options;
  options.UseTolerance = bytes.size() % 3 == 1;
  options.Tolerance = 0.01;
  options.CombineModels = bytes.size() % 2 == 1;
  return options;
}

/// Coordinates up to this size resolve the system tolerance of 1e-9: beyond it a ridge
/// position derived from its line (start + direction x length) misses its corner by more.
constexpr double kResolvableCoordinate = 1e6;

/// Whether the tolerance resolves the model's corners. Edges pair when their lines agree
/// within 1e-9 in start, unit direction and length, so the far ends of a partner pair can lie
/// up to about length x 1e-9 apart: two distinct corners closer than that (noise in the last
/// digits of a float, a sliver's sides) can be joined by one ridge, and the nodes and fans
/// there then hold corners at different positions. Such a model is the tolerance's limit,
/// not a reader fault; so is one with huge coordinates.
inline bool Resolvable(TzvFACModel& model) {
  std::vector<TmvPoint> corners;
  double longest = 0;
  for (int i = 0; i < model.FaceCount(); ++i) {
    TzvFACFace* face = model.FaceAt(i);
    for (int k = 0; k < face->PointCount(); ++k) {
      const TmvPoint p = face->PointAt(k)->Position();
      if (std::abs(p.x) > kResolvableCoordinate || std::abs(p.y) > kResolvableCoordinate ||
          std::abs(p.z) > kResolvableCoordinate) {
        return false;
      }
      corners.push_back(p);
      longest = std::max(longest, face->EdgeAt(k)->GetLine().length);
    }
  }
  const double reach = 1e-9 * (4 + 2 * longest);
  std::sort(corners.begin(), corners.end(), [](const TmvPoint& a, const TmvPoint& b) { return a.x < b.x; });
  for (size_t i = 0; i < corners.size(); ++i) {
    for (size_t j = i + 1; j < corners.size() && corners[j].x - corners[i].x <= reach; ++j) {
      const TmvPoint& a = corners[i];
      const TmvPoint& b = corners[j];
      if (std::abs(a.y - b.y) <= reach && std::abs(a.z - b.z) <= reach && !SamePoint(a, b)) return false;
    }
  }
  return true;
}

/// Every model must pass the consistency check; where the tolerance cannot resolve its
/// corners, the structure still (lists, corner rings, ridges of two different faces), not
/// the positions, fans and borders.
inline void CheckModel(TzvFACModel& model, TzvFACCheckOptions check, const std::string& what,
                       Problems& problems) {
  if (!Resolvable(model)) check.Positions = check.Connected = check.Sorted = check.Borders = false;
  for (std::string& problem : FACCheckModel(model, check)) problems.push_back(what + ": " + problem);
}

/// A face that is not valid face data (an OBJ polygon with a repeated or collinear corner)
/// can meet one vertex twice, so the fans and borders through it are not single chains.
inline bool HasInvalidFace(TzvFACModel& model) {
  TzvFACFaceData data;
  for (int i = 0; i < model.FaceCount(); ++i) {
    TzvFACFace* face = model.FaceAt(i);
    if (!face->GetFaceData(data) || data.CornerCount != face->PointCount() || !data.IsValid()) return true;
  }
  return false;
}

/// With "Combine Models" an edge of a later model (another group) can close an open ridge of
/// an earlier one; the fan at such a vertex then spans both and can keep a node of each. Only a
/// model that holds such a joint (faces of several groups, or an element tied to an element of
/// another model) is exempt from the checks of a single connected model.
inline bool HoldsJoinedGroups(TzvFACModel& model) {
  for (int i = 1; i < model.FaceCount(); ++i)
    if (model.FaceAt(i)->Group() != model.FaceAt(0)->Group()) return true;
  for (int i = 0; i < model.FaceCount(); ++i) {
    TzvFACFace* face = model.FaceAt(i);
    for (int k = 0; k < face->EdgeCount(); ++k) {
      const TzvFACRidge* ridge = face->EdgeAt(k)->Ridge();
      if (ridge && ridge->Model() != &model) return true;
    }
  }
  for (int i = 0; i < model.RidgeCount(); ++i) {
    TzvFACRidge* ridge = model.RidgeAt(i);
    for (const TzvFACEdge* edge : {ridge->FirstEdge(), ridge->SecondEdge()})
      if (edge && edge->Face()->Model() != &model) return true;
    for (const TzvFACRidgeEnd* end : {ridge->StartEnd(), ridge->EndEnd()})
      if (end->Node() && end->Node()->Model() != &model) return true;
  }
  for (int i = 0; i < model.NodeCount(); ++i)
    for (const TzvFACRidgeEnd* end : model.NodeAt(i)->RidgeEnds())
      if (end->Ridge()->Model() != &model) return true;
  return false;
}

inline void CheckModels(TzvFACImporter& builder, bool validFaces, Problems& problems) {
  for (int i = 0; i < builder.ModelCount(); ++i) {
    TzvFACModel& model = *builder.ModelAt(i);
    TzvFACCheckOptions check;
    check.ValidFaces = validFaces;
    if ((builder.CombineModels() && HoldsJoinedGroups(model)) || (!validFaces && HasInvalidFace(model)))
      check.Connected = check.Sorted = check.Borders = false;
    CheckModel(model, check, "model " + std::to_string(i), problems);
  }
}

/// A face source over the bytes, through the builder.
template <class Source>
Problems BuildFrom(std::string_view bytes, bool validFaces = true) {
  std::istringstream in{std::string(bytes)};
  TzvFACImporter builder(std::make_unique<Source>("fuzz", nullptr, &in), nullptr, OptionsFor(bytes));
  Problems problems;
  if (builder.Execute()) CheckModels(builder, validFaces, problems);
  return problems;
}

inline Problems ReadStlAscii(std::string_view bytes) { return BuildFrom<TzvFACSTLAsciiSourceImporter>(bytes); }
inline Problems ReadStlBinary(std::string_view bytes) { return BuildFrom<TzvFACSTLBinarySourceImporter>(bytes); }
inline Problems ReadDxfFaces(std::string_view bytes) { return BuildFrom<TzvFACDXFSourceImporter>(bytes); }
inline Problems Read3ds(std::string_view bytes) {
  TzvScriptedPlatform platform;  // the version warning goes to a recorder, not a terminal
  return BuildFrom<TzvFAC3DSSourceImporter>(bytes);
}
inline Problems ReadObj(std::string_view bytes) { return BuildFrom<TzvFACOBJSourceImporter>(bytes, false); }

/// POLYLINE meshes: each grid's own face model, then every polyface through the builder.
inline Problems ReadDxfPolylines(std::string_view bytes) {
  std::istringstream in{std::string(bytes)};
  TzvPLMDXFPolylineImporter reader("fuzz", nullptr);
  Problems problems;
  if (!reader.Read(in)) return problems;
  TzvFACCheckOptions grid;
  grid.Connected = false;  // a grid is one model, whatever its pieces
  grid.ValidFaces = false;  // cells are taken as they are
  for (const auto& mesh : reader.TakeMeshes()) {
    std::unique_ptr<TzvFACModel> model = FaceModelFromPolylineMesh(*mesh);
    CheckModel(*model, grid, "grid", problems);
  }
  auto polyfaces = reader.TakePolyfaces();
  if (polyfaces.empty()) return problems;
  TzvFACImporter builder(std::make_unique<TzvFACPolyfaceSourceImporter>("fuzz", std::move(polyfaces)), nullptr,
                         OptionsFor(bytes));
  if (builder.Execute()) CheckModels(builder, true, problems);
  return problems;
}

/// "Config.dat": every registered setting, reset first so that runs do not depend on
/// each other; nothing is saved.
inline Problems ReadConfiguration(std::string_view bytes) {
  TzvOptionVariables::Instance();
  TzvGlobalVariableManager& globals = TzvGlobalVariableManager::Global();
  globals.SetConfigFile({});
  globals.ResetAll();
  std::istringstream in{std::string(bytes)};
  globals.LoadFrom(in);
  Problems problems;
  // Whatever was read, every setting must write itself back as a line that reads again.
  for (int i = 0; i < globals.Count(); ++i) {
    TzvGlobalVariable* variable = globals.VariableAt(i);
    const std::string text = variable->ValueText();
    variable->SetValueText(text);
    if (variable->ValueText() != text) problems.push_back(variable->Name() + ": \"" + text + "\" does not read back");
  }
  return problems;
}

/// A language file: its translations over the program's texts, dropped again afterwards.
inline Problems ReadLanguage(std::string_view bytes) {
  TzvTranslationManager& manager = TzvTranslationManager::Instance();
  static const bool prepared = [&manager] {
    manager.CollectAllTexts();
    manager.SortAll();
    return true;
  }();
  (void)prepared;
  std::istringstream in{std::string(bytes)};
  std::string name;
  Problems problems;
  if (manager.ReadLanguageFile(in, &name) && name.empty()) problems.push_back("language file accepted without a name");
  manager.ClearTranslations();
  return problems;
}

/// A units description file into an empty unit system.
inline Problems ReadUnits(std::string_view bytes) {
  TzvUnitSystem units(false);
  std::istringstream in{std::string(bytes)};
  TzvUnitsReader reader(units);
  reader.Read(in, "fuzz.uni");
  return {};
}

struct Entry {
  const char* Name;  ///< the fuzz target is fuzz_<Name>; corpus and regressions in folders of that name
  Problems (*Run)(std::string_view bytes);
};

inline const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"stl_ascii", ReadStlAscii},     {"stl_binary", ReadStlBinary}, {"dxf_faces", ReadDxfFaces},
      {"dxf_polyline", ReadDxfPolylines}, {"3ds", Read3ds},           {"obj", ReadObj},
      {"config", ReadConfiguration},   {"language", ReadLanguage},    {"units", ReadUnits},
  };
  return entries;
}

}  // namespace readerentries
