// The options window: every page in its order, Cancel stores nothing, OK stores every page
// with one save, Reset Defaults restores the defaults (the presets where "Preset.dat" set
// them) at once.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <fstream>
#include <sstream>

#include "ShellTestSupport.h"
#include "ui/OptionsForm.h"

using namespace shelltest;

namespace {

// Matches the spin box by its accessible name, not its object name, and returns the first match in
// findChildren order, or null when no spin box carries that caption.
QSpinBox* SpinFor(QWidget* page, const QString& caption) {
  for (QSpinBox* spin : page->findChildren<QSpinBox*>())
    if (spin->accessibleName() == caption) return spin;
  return nullptr;
}

// Looks the button up by object name and clicks it, so the form runs the same slot a user's click
// would; the button must exist, since the pointer is used unchecked.
void Click(TOptionsForm& form, const char* name) { form.findChild<QPushButton*>(name)->click(); }

// Finds a page by its tab caption rather than its index, so the test still holds if tabs move;
// null when no tab has that caption.
QWidget* PageNamed(TOptionsForm& form, const QString& caption) {
  for (int i = 0; i < form.Pages()->count(); ++i)
    if (form.Pages()->tabText(i) == caption) return form.Pages()->widget(i);
  return nullptr;
}

// What a page's editing controls show, in their order: "caption=value" each.
QStringList Shown(QWidget* page) {
  QStringList shown;
  // Walks every descendant in findChildren order: a check box is named by its own text, the other
  // controls by their accessible name, and any other widget, such as a label, adds nothing.
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (auto* check = qobject_cast<QCheckBox*>(w)) shown << check->text() + "=" + (check->isChecked() ? "on" : "off");
    else if (auto* combo = qobject_cast<QComboBox*>(w)) shown << combo->accessibleName() + "=" + combo->currentText();
    else if (auto* spin = qobject_cast<QSpinBox*>(w)) shown << spin->accessibleName() + "=" + spin->text();
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(w)) shown << real->accessibleName() + "=" + real->text();
  }
  return shown;
}

// Sets every editing control of the page to a value other than the one it shows.
void ChangeEvery(QWidget* page) {
  // Each branch guarantees a new value: a combo box steps to its next item and wraps, so index 2
  // of 3 goes to 0, though a one-item combo keeps its item; a spin box gains 3 unless that passes
  // its maximum, then drops to its minimum, so Iterations 10 becomes 13.
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (auto* check = qobject_cast<QCheckBox*>(w)) check->setChecked(!check->isChecked());
    else if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
    else if (auto* spin = qobject_cast<QSpinBox*>(w))
      spin->setValue(spin->value() + 3 <= spin->maximum() ? spin->value() + 3 : spin->minimum());
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(w))
      // A value with every decimal the control shows, so that the file must keep them all.
      real->setValue(real->minimum() + (real->maximum() - real->minimum()) * 0.0123456789);
  }
}

}  // namespace

TEST_F(ShellTest, OptionsPagesAreInTheirOrder) {
  TOptionsForm& form = *main->OptionsForm();
  // Rebuild fills the pages from the current option values, so every test calls it before reading
  // or editing a page.
  form.Rebuild();
  QStringList tabs;
  for (int i = 0; i < form.Pages()->count(); ++i) tabs << form.Pages()->tabText(i);
  EXPECT_EQ(tabs, QStringList({"General", "View", "Report", "DXF Output", "Layout", "Printing", "Solid", "Import",
                               "Lines", "Flatten", "Pattern"}));
  for (const char* button : {"OKButton", "CancelButton", "ResetDefaultsButton", "HelpButton"})
    EXPECT_NE(form.findChild<QPushButton*>(button), nullptr) << button;
}

TEST_F(ShellTest, CancelStoresNothingAndOkStoresEveryPageWithOneSave) {
  TzvOptionVariables& options = TzvOptionVariables::Instance();
  options.SaveConfiguration.SetValue(true);
  options.ReportDecimals.SetValue(5);
  TOptionsForm& form = *main->OptionsForm();
  form.Rebuild();
  // Index 2 is the Report page in the tab order checked by OptionsPagesAreInTheirOrder.
  QWidget* report = form.Pages()->widget(2);
  SpinFor(report, "Report Decimals")->setValue(7);
  SpinFor(report, "Report Indent")->setValue(3);
  Click(form, "CancelButton");
  EXPECT_EQ(options.ReportDecimals.Value(), 5);
  // Indent was never set here, so 4 is the value it held before the cancelled edit.
  EXPECT_EQ(options.ReportIndent.Value(), 4);

  // A second Rebuild reads the options again, so the cancelled edits are not shown and the form
  // starts from 5.
  form.Rebuild();
  report = form.Pages()->widget(2);
  EXPECT_EQ(SpinFor(report, "Report Decimals")->value(), 5);
  SpinFor(report, "Report Decimals")->setValue(7);
  SpinFor(report, "Report Indent")->setValue(3);
  // The count is taken after the edits, so the single save counted below covers both edited fields
  // at once.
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
  // StoreAllAsDefaults takes the current values as the defaults, so 6 becomes what Reset Defaults
  // returns to.
  TzvGlobalVariableManager::Global().StoreAllAsDefaults();
  options.ReportDecimals.SetValue(9);
  options.DisplaySolids.SetValue(false);

  TOptionsForm& form = *main->OptionsForm();
  form.Rebuild();
  // The reset reaches the options at once, before any OK, and the page shows it as well.
  Click(form, "ResetDefaultsButton");
  EXPECT_EQ(options.ReportDecimals.Value(), 6);
  EXPECT_TRUE(options.DisplaySolids.Value());
  EXPECT_EQ(SpinFor(form.Pages()->widget(2), "Report Decimals")->value(), 6);
  // Cancel does not undo a reset that was already stored.
  Click(form, "CancelButton");
  EXPECT_EQ(options.ReportDecimals.Value(), 6);

  // Put the built-in defaults back for the other tests.
  options.ReportDecimals.SetValue(2);
  // Storing again makes 2 the default, so later tests reset to it.
  TzvGlobalVariableManager::Global().StoreAllAsDefaults();
}

TEST_F(ShellTest, ImportPageEnablesTheToleranceOnlyWithUseTolerance) {
  TOptionsForm& form = *main->OptionsForm();
  form.Rebuild();
  // Index 7 is the Import page; the edit starts disabled because Use Tolerance starts unchecked.
  QWidget* page = form.Pages()->widget(7);
  auto* use = page->findChild<QCheckBox*>("UseToleranceCheckBox");
  auto* edit = page->findChild<QWidget*>("ToleranceEdit");
  ASSERT_NE(use, nullptr);
  EXPECT_FALSE(edit->isEnabled());
  use->setChecked(true);
  EXPECT_TRUE(edit->isEnabled());
}

TEST_F(ShellTest, EveryFlattenOptionRoundTripsThroughTheConfigurationFile) {
  TzvGlobalVariableManager& globals = TzvGlobalVariableManager::Global();
  // With SaveConfiguration on, OK writes the configuration file that is read back below.
  TzvOptionVariables::Instance().SaveConfiguration.SetValue(true);
  TOptionsForm& form = *main->OptionsForm();
  form.Rebuild();
  QWidget* page = PageNamed(form, "Flatten");
  ASSERT_NE(page, nullptr);
  // The lists are later compared position by position, so the controls must come in the same order
  // after each Rebuild.
  const QStringList defaults = Shown(page);
  for (const char* field : {"Relaxation=on", "Auto Cut=on", "Curvature=off", "Passes=Medium", "Iterations=10",
                            "Unfold=2D-to-3D", "Strain Limit=0.0200"})
    EXPECT_TRUE(defaults.contains(field)) << field << " in " << defaults.join(", ").toStdString();

  ChangeEvery(page);
  const QStringList chosen = Shown(page);
  ASSERT_EQ(chosen.size(), defaults.size());
  // Every control differs from its default, so each setting is tested by the round trip.
  for (int i = 0; i < chosen.size(); ++i) EXPECT_NE(chosen[i], defaults[i]);
  Click(form, "OKButton");  // stores and saves "Config.dat"

  std::ifstream file(globals.ConfigFile());
  std::stringstream text;
  text << file.rdbuf();
  // Values are checked as they are written to the file, not as the page shows them: the 13 is 10
  // plus the 3 added by ChangeEvery.
  for (const char* key : {"Mesh Relaxation = False", "Mesh Auto Cut = False", "Mesh Curvature = True", "Mesh Passes = 2",
                          "Mesh Unfold Type = 0", "Mesh Node Iterations = 13"})
    EXPECT_NE(text.str().find(key), std::string::npos) << key;

  // Back to the defaults (which saves them, as the setting asks), then the text OK wrote is
  // read as at the next start.
  globals.ResetAll();
  form.Rebuild();
  EXPECT_EQ(Shown(PageNamed(form, "Flatten")), defaults);
  std::istringstream saved(text.str());
  // LoadFrom reads the saved text from a stream, as at start-up, and the rebuilt page shows the
  // changed values again.
  globals.LoadFrom(saved);
  form.Rebuild();
  EXPECT_EQ(Shown(PageNamed(form, "Flatten")), chosen);
  Click(form, "CancelButton");
  // Resetting again leaves the defaults for the tests that follow.
  globals.ResetAll();
}

TEST_F(ShellTest, PrintingAndLinesPagesShowTheirControls) {
  TOptionsForm& form = *main->OptionsForm();
  form.Rebuild();
  QWidget* printing = PageNamed(form, "Printing");
  ASSERT_NE(printing, nullptr);
  EXPECT_FALSE(printing->findChild<QLabel*>("PaperValueLabel")->text().isEmpty());
  EXPECT_NE(printing->findChild<QPushButton*>("PrinterSetupButton"), nullptr);
  // Exactly two check boxes are expected on the Printing page.
  EXPECT_EQ(printing->findChildren<QCheckBox*>().size(), 2);

  QWidget* lines = PageNamed(form, "Lines");
  ASSERT_NE(lines, nullptr);
  QStringList groups;
  // Groups are collected in findChildren order, which must be Wire then Unfold.
  for (QGroupBox* group : lines->findChildren<QGroupBox*>()) {
    groups << group->title();
    EXPECT_GE(group->findChildren<QCheckBox*>().size(), 3) << group->title().toStdString();
  }
  EXPECT_EQ(groups, QStringList({"Wire", "Unfold"}));
  // A box stores its setting: the 3D mesh lines switch off.
  TzvOptionVariables& options = TzvOptionVariables::Instance();
  ASSERT_TRUE(options.Draw3DMeshLines.Value());
  // The first check box of the Wire group is the one bound to Draw3DMeshLines; OK then stores it
  // as off.
  lines->findChildren<QGroupBox*>().first()->findChildren<QCheckBox*>().first()->setChecked(false);
  Click(form, "OKButton");
  EXPECT_FALSE(options.Draw3DMeshLines.Value());
}
