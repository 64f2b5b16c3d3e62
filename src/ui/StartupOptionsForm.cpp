/*
 * Builds the start-up options dialog from the translation manager's language choices and the
 * global length unit's units, preloading each control from the current options. On finishing, done
 * writes the units and the "do not show" flag back into TzvOptionVariables; a changed language is
 * only stored for the next start through ChooseLanguageAtRestart and announced with an information
 * message.
 */
#include "ui/StartupOptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "platform/TzvPlatform.h"
#include "ui/QtPlatform.h"
#include "ui/QtTranslation.h"

TStartupOptionsForm::TStartupOptionsForm(const QString& productTitle, QWidget* parent) : QDialog(parent) {
  setObjectName("TStartupOptionsForm");
  setWindowTitle(productTitle + " - " + ToQString(ZelText(TzvTextKey::STARTUP_OPTIONS_STR)));
  auto* form = new QFormLayout(this);
  TzvTranslationManager& tm = TzvTranslationManager::Instance();
  fLanguage = new QComboBox(this);
  fLanguage->setObjectName("LanguageComboBox");
  fLanguage->setAccessibleName("Language");
  // Items follow LanguageChoices in order, so a combo index is the same choice index that
  // ChosenLanguageChoice returns and ChooseLanguageAtRestart takes.
  for (const std::string& choice : tm.LanguageChoices()) fLanguage->addItem(ToQString(choice));
  // Remembered so done can tell whether the user picked a different language.
  fInitialLanguage = ChosenLanguageChoice();
  fLanguage->setCurrentIndex(fInitialLanguage);
  auto* languageLabel = new QLabel("Language", this);
  languageLabel->setObjectName("LanguageLabel");
  form->addRow(languageLabel, fLanguage);
  fUnits = new QComboBox(this);
  fUnits->setObjectName("UnitsComboBox");
  fUnits->setAccessibleName("Design Units");
  TzvUnitGlobalVariable& unit = TzvOptionVariables::Instance().GlobalLengthUnit;
  for (int i = 0; i < unit.Measurement().UnitCount(); ++i)
    fUnits->addItem(ToQString(unit.Measurement().UnitAt(i)->UnitName()));
  // Selects the unit entry whose text equals the unit's current value text.
  fUnits->setCurrentText(ToQString(unit.ValueText()));
  auto* unitsLabel = new QLabel("Design Units", this);
  unitsLabel->setObjectName("DesignUnitsLabel");
  form->addRow(unitsLabel, fUnits);
  fDontShow = new QCheckBox("Do not show this dialog on start-up", this);
  fDontShow->setObjectName("DontShowCheckBox");
  fDontShow->setChecked(TzvOptionVariables::Instance().DontShowStartupDialog.Value());
  form->addRow(fDontShow);
  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  form->addRow(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Runs after every named widget and button exists, so the translation reaches them all.
  TranslateForm(this, "TStartupOptionsForm");
}

// done is reached through accept and reject alike, so the units and the flag are saved whichever
// way the dialog is finished.
void TStartupOptionsForm::done(int result) {
  TzvOptionVariables& options = TzvOptionVariables::Instance();
  options.GlobalLengthUnit.SetValueText(FromQString(fUnits->currentText()));
  options.DontShowStartupDialog.SetValue(fDontShow->isChecked());
  // The main window is up already: the language changes at the next start, never half now.
  if (fLanguage->currentIndex() != fInitialLanguage) {
    ChooseLanguageAtRestart(fLanguage->currentIndex());
    TzvPlatform::Dialogs().Message(TzvMessageKind::Information, "", ZelText(TzvTextKey::LANGUAGE_CHANGE_STR),
                                   TzvMessageButtons::Ok);
  }
  QDialog::done(result);
}
