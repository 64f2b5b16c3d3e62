/*
 * Builds the mesh-import path of the Open command. Five Open-library entries each call ImportMesh
 * with a fixed 1-based filter index. ImportMesh preselects that filter when the Qt dialogs are the
 * dialogs in use, and asks for a file starting in InitialFolder with the ImportFilters list. It
 * then stores the chosen folder in GlobalDir and hands the file to the mesh tool bar frame's
 * OpenDesignFile. The filter list and the entry indices must stay in the same order.
 */
#include "shell/MeshCreator.h"

#include <filesystem>

#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "foundation/ZelSwitches.h"
#include "shell/MeshToolbar.h"
#include "shell/ZelStartLog.h"
#include "ui/QtPlatform.h"
#include "ui/UiTexts.h"

void TzvMeshCreator::RegisterOpenEntries() {
  TzvStartLogLibrary& open = TzvStartLogLibrary::OpenLibrary();
  struct Entry {
    TzvTextKey caption, description;
    void (*action)();
  };
  for (Entry e : {Entry{TzvTextKey::IMPORT_MESH_STR, TzvTextKey::IMPORT_MESH_DESCRIPTION_STR, &ImportAnyMesh},
                  Entry{TzvTextKey::IMPORT_DXF_MESH_STR, TzvTextKey::IMPORT_DXF_MESH_DESCRIPTION_STR, &ImportDXFMesh},
                  Entry{TzvTextKey::IMPORT_STL_MESH_STR, TzvTextKey::IMPORT_STL_MESH_DESCRIPTION_STR, &ImportSTLMesh},
                  Entry{TzvTextKey::IMPORT_3DS_MESH_STR, TzvTextKey::IMPORT_3DS_MESH_DESCRIPTION_STR, &Import3DSMesh},
                  Entry{TzvTextKey::IMPORT_OBJ_MESH_STR, TzvTextKey::IMPORT_OBJ_MESH_DESCRIPTION_STR, &ImportOBJMesh}})
    open.Add(std::make_unique<TzvStartLog>(e.caption, e.description, e.action));
}

std::vector<TzvFileFilter> TzvMeshCreator::ImportFilters() {
  // Named in the language chosen now.
  const auto name = [](const TzvUiText& text) { return FromQString(UiText(text)); };
  using namespace zvUiTexts;
  // Order matters: the 1-based position in this list is the index the Import functions pass, e.g.
  // ImportDXFMesh asks for 2, the DXF-only filter. The last entry matches any file.
  return {
      {name(ModelFiles), {"*.dxf", "*.stl", "*.3ds", "*.obj"}},
      {name(DxfModelFiles), {"*.dxf"}},
      {name(StlModelFiles), {"*.stl"}},
      {name(ThreeDsModelFiles), {"*.3ds"}},
      {name(ObjModelFiles), {"*.obj"}},
      {name(AnyFiles), {"*.*"}},
  };
}

std::string TzvMeshCreator::InitialFolder() {
  const std::string last = TzvOptionVariables::Instance().GlobalDir.Value();
  std::error_code ec;
  // An empty setting, or one naming a folder that no longer exists, falls back to the Library
  // folder. The error_code overload keeps is_directory from throwing on a bad path.
  if (!last.empty() && std::filesystem::is_directory(last, ec)) return last;
  return (std::filesystem::path(TzvSwitches::ProgramDirectory()) / "Library").string();
}

void TzvMeshCreator::ImportMesh(int filterIndex) {
  // The preselection reaches only the Qt dialogs, and only when they are the dialogs the platform
  // hands out now; other dialogs ignore the index.
  if (TzvQtPlatform* qt = TzvQtPlatform::Instance(); qt && &TzvPlatform::Dialogs() == &qt->dialogs)
    qt->dialogs.SelectFilterOnce(filterIndex);
  std::string fileName;
  // A cancelled dialog ends the import with nothing stored.
  if (!TzvPlatform::Dialogs().OpenFileName(ZelText(TzvTextKey::OPEN_STR), InitialFolder(), ImportFilters(), fileName)) return;
  // The folder is stored without a change signal (no save of the configuration for it).
  TzvOptionVariables::Instance().GlobalDir.SetPathQuietly(std::filesystem::path(fileName).parent_path().string());
  // With no mesh frame the file is not opened, although its folder has already been stored.
  if (TMeshToolBarFrame* frame = TMeshToolBarFrame::Instance()) frame->OpenDesignFile(fileName);
}
