#pragma once
// The "Import" page of the options dialog: "Combine Models", "Use Tolerance" and the
// tolerance. This is the page's logic over plain control values; the desktop program
// binds its widgets to them.
#include <string>

#include "foundation/ZelOptions.h"

class TzvMeshImportOptionsFrame : public TzvOptionsFrame {
 public:
  static constexpr const char* ClassName = "TzvMeshImportOptionsFrame";

  explicit TzvMeshImportOptionsFrame(TzvOptionVariables& options = TzvOptionVariables::Instance());

  // The controls: check box CombineModelsCheckBox, check box UseToleranceCheckBox, the
  // numeric edit ToleranceEdit under ToleranceLabel (both enabled only with the tolerance).
  bool CombineModelsChecked = false;
  bool UseToleranceChecked = false;
  std::string ToleranceText = "0";
  bool ToleranceEnabled = false;

  /// The "MESH_IMPORT_STR" text ("Import").
  std::string Caption() const override;
  void LoadControls() override { LoadOptions(); }
  void StoreControls() override { SaveOptions(); }
  /// Each control from its setting, then `UpdateEnabled`.
  void LoadOptions();
  /// Each setting from its control; a tolerance text that is not a number leaves the
  /// setting as it was.
  void SaveOptions();
  /// The tolerance label and edit are enabled exactly when "Use Tolerance" is checked.
  void UpdateEnabled() { ToleranceEnabled = UseToleranceChecked; }
  /// The check box's click handler.
  void UseToleranceCheckBoxClick() { UpdateEnabled(); }

  /// Registers the page with the options dialog (at program start).
  static void Register();

 private:
  TzvOptionVariables& FOptions;
};
