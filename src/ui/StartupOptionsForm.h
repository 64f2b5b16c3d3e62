#pragma once
// The start-up options dialog ("<product> - Startup Options"): the language, the design
// units and "Do not show this dialog on start-up". OK applies the choices.
#include <QDialog>

class QCheckBox;
class QComboBox;

class TStartupOptionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TStartupOptionsForm(const QString& productTitle, QWidget* parent = nullptr);
  QComboBox* LanguageBox() const { return fLanguage; }
  QComboBox* UnitsBox() const { return fUnits; }
  QCheckBox* DontShowBox() const { return fDontShow; }

 protected:
  void done(int result) override;

 private:
  QComboBox* fLanguage;
  QComboBox* fUnits;
  QCheckBox* fDontShow;
  int fInitialLanguage;
};
