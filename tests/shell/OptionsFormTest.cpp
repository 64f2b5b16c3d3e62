// The options window: every page in its order, Cancel stores nothing, OK stores every page
// with one save, Reset Defaults restores the defaults (the presets where "Preset.dat" set
// them) at once.
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "ShellTestSupport.h"
#include "ui/OptionsForm.h"

using namespace shelltest;

namespace {

QSpinBox* SpinFor(QWidget* page, const QString& caption) {
  for (QSpinBox* spin : page->findChildren<QSpinBox*>())
    if (spin->accessibleName() == caption) return spin;
  return nullptr;
}

void Click(TOptionsForm& form, const char* name) { form.findChild<QPushButton*>(name)->click(); }

}  // namespace

TEST_F(ShellTest, OptionsPagesAreInTheirOrder) {
  TOptionsForm& form = *main->OptionsForm();
  form.Rebuild();
  QStringList tabs;
  for (int i = 0; i < form.Pages()->count(); ++i) tabs << form.Pages()->tabText(i);
  EXPECT_EQ(tabs, QStringList({"General", "View", "Report", "DXF Output", "Layout", "Printing", "Solid", "Import",
                               "Lines", "Pattern"}));
  for (const char* button : {"OKButton", "CancelButton", "ResetDefaultsButton", "HelpButton"})
    EXPECT_NE(form.findChild<QPushButton*>(button), nullptr) << button;
}

TEST_F(ShellTest, CancelStoresNothingAndOkStoresEveryPageWithOneSave) {
  TzvOptionVariables& options = TzvOptionVariables::Instance();
  options.SaveConfiguration.SetValue(true);
  options.ReportDecimals.SetValue(5);
  TOptionsForm& form = *main->OptionsForm();
  form.Rebuild();
  QWidget* report = form.Pages()->widget(2);
  SpinFor(report, "Report Decimals")->setValue(7);
  SpinFor(report, "Report Indent")->setValue(3);
  Click(form, "CancelButton");
  EXPECT_EQ(options.ReportDecimals.Value(), 5);
  EXPECT_EQ(options.ReportIndent.Value(), 4);

  form.Rebuild();
  report = form.Pages()->widget(2);
  EXPECT_EQ(SpinFor(report, "Report Decimals")->value(), 5);
  SpinFor(report, "Report Decimals")->setValue(7);
  SpinFor(report, "Report Indent")->setValue(3);
  const int saves = TzvGlobalVariableManager::Global().SaveCount();
  Click(form, "OKButton");
  EXPECT_EQ(options.ReportDecimals.Value(), 7);
  EXPECT_EQ(options.ReportIndent.Value(), 3);
  EXPECT_EQ(TzvGlobalVariableManager::Global().SaveCount(), saves + 1);
}

TEST_F(ShellTest, ResetDefaultsRestoresThePresetsAtOnceAndCancelKeepsTheReset) {
  TzvOptionVariables& options = TzvOptionVariables::Instance();
  // "Preset.dat" made 6 the default of "Report Decimals".
  options.ReportDecimals.SetValue(6);
  TzvGlobalVariableManager::Global().StoreAllAsDefaults();
  options.ReportDecimals.SetValue(9);
  options.DisplaySolids.SetValue(false);

  TOptionsForm& form = *main->OptionsForm();
  form.Rebuild();
  Click(form, "ResetDefaultsButton");
  EXPECT_EQ(options.ReportDecimals.Value(), 6);
  EXPECT_TRUE(options.DisplaySolids.Value());
  EXPECT_EQ(SpinFor(form.Pages()->widget(2), "Report Decimals")->value(), 6);
  Click(form, "CancelButton");
  EXPECT_EQ(options.ReportDecimals.Value(), 6);

  // Put the built-in defaults back for the other tests.
  options.ReportDecimals.SetValue(2);
  TzvGlobalVariableManager::Global().StoreAllAsDefaults();
}

TEST_F(ShellTest, ImportPageEnablesTheToleranceOnlyWithUseTolerance) {
  TOptionsForm& form = *main->OptionsForm();
  form.Rebuild();
  QWidget* page = form.Pages()->widget(7);
  auto* use = page->findChild<QCheckBox*>("UseToleranceCheckBox");
  auto* edit = page->findChild<QWidget*>("ToleranceEdit");
  ASSERT_NE(use, nullptr);
  EXPECT_FALSE(edit->isEnabled());
  use->setChecked(true);
  EXPECT_TRUE(edit->isEnabled());
}
