#pragma once
// The Open command's road to a 3D model: the five import entries of the Open library and the
// import itself (file dialog on the last import folder, the importer with its progress
// windows, a mesh design window or the error box "Failed to import mesh").
#include <string>
#include <vector>

#include "platform/TzvPlatform.h"

class TzvMeshCreator {
 public:
  /// Registers the five entries of the Open library, in order.
  static void RegisterOpenEntries();
  /// Asks for a model file with the filter `filterIndex` (1-based) selected and imports it.
  static void ImportMesh(int filterIndex);
  static void ImportAnyMesh() { ImportMesh(1); }
  static void ImportDXFMesh() { ImportMesh(2); }
  static void ImportSTLMesh() { ImportMesh(3); }
  static void Import3DSMesh() { ImportMesh(4); }
  static void ImportOBJMesh() { ImportMesh(5); }

  /// The filter list of the import dialog.
  static std::vector<TzvFileFilter> ImportFilters();
  /// The folder the import dialog starts in: "GLOBAL_DIR", or the "Library" folder beside
  /// the program when that is empty or missing.
  static std::string InitialFolder();
};
