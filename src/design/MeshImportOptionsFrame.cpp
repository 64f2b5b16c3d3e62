/*
 * Moves the three import settings between the options object and the page's control values.
 * LoadOptions fills the controls and their enablement, SaveOptions writes them back, and Register
 * adds a factory for the page to the options dialog.
 */
#include "design/MeshImportOptionsFrame.h"

#include <charconv>

#include "facemodel/ZelFileReader.h"
#include "foundation/ZelLangbase.h"

TzvMeshImportOptionsFrame::TzvMeshImportOptionsFrame(TzvOptionVariables& options) : FOptions(options) {}

std::string TzvMeshImportOptionsFrame::Caption() const { return ZelText(TzvTextKey::MESH_IMPORT_STR); }

void TzvMeshImportOptionsFrame::LoadOptions() {
  CombineModelsChecked = FOptions.ImportModelCombine.Value();
  UseToleranceChecked = FOptions.UseFaceModelTolerance.Value();
  // The shortest text that reads back as the same number ("1e-09", "0.01").
  char buffer[32];
  // A failed conversion falls back to the text "0".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, FOptions.FaceModelTolerance.Value());
  ToleranceText = ec == std::errc() ? std::string(buffer, end) : "0";
  UpdateEnabled();
}

void TzvMeshImportOptionsFrame::SaveOptions() {
  FOptions.ImportModelCombine.SetValue(CombineModelsChecked);
  FOptions.UseFaceModelTolerance.SetValue(UseToleranceChecked);
  double tolerance = 0;
  // Blanks around the text are trimmed before parsing. A text that does not parse leaves the
  // stored tolerance unchanged, but the two check boxes are still saved.
  if (ParseImportFloat(TrimBlanks(ToleranceText), tolerance)) FOptions.FaceModelTolerance.SetValue(tolerance);
}

void TzvMeshImportOptionsFrame::Register() {
  TzvOptionsFrame::RegisterFrame({ClassName, [] { return std::make_unique<TzvMeshImportOptionsFrame>(); }});
}
