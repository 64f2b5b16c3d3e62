/*
 * Builds the Printer Pages Arrangement dialog as a grid holding an auto-arrange check box and two
 * page-count spin boxes, and moves a TzvPrinterPagesDlg value in and out of it. Load fills the
 * controls and Answer reads them back, together with whether OK closed the dialog. While auto
 * arrange is checked, UpdateEnabled greys out the counts and their labels.
 */
#include "ui/PrinterPagesForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "ui/QtTranslation.h"

TzvPrinterPagesForm::TzvPrinterPagesForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TzvPrinterPagesDlg");
  setWindowTitle("Printer Pages Arrangement");
  auto* grid = new QGridLayout(this);
  fAuto = new QCheckBox("Auto Arrange Pages", this);
  fAuto->setObjectName("AutoArrangePagesCheckBox");
  fWideLabel = new QLabel("Wide", this);
  fWideLabel->setObjectName("WideLabel");
  fHighLabel = new QLabel("High", this);
  fHighLabel->setObjectName("HighLabel");
  fWide = new QSpinBox(this);
  fHigh = new QSpinBox(this);
  // Both counts keep to the data type's page range, and the spin box clamps any value outside it
  // that Load passes in.
  for (QSpinBox* edit : {fWide, fHigh}) edit->setRange(TzvPrinterPagesDlg::MinPages, TzvPrinterPagesDlg::MaxPages);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Named and captioned here, so that the form's translation reaches them.
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
  buttons->button(QDialogButtonBox::Ok)->setText("OK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
  buttons->button(QDialogButtonBox::Cancel)->setText("Cancel");
  grid->addWidget(fAuto, 0, 0, 1, 2);
  grid->addWidget(fWideLabel, 1, 0);
  grid->addWidget(fWide, 1, 1);
  grid->addWidget(fHighLabel, 2, 0);
  grid->addWidget(fHigh, 2, 1);
  grid->addWidget(buttons, 3, 0, 1, 2);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(fAuto, &QCheckBox::toggled, this, &TzvPrinterPagesForm::UpdateEnabled);
  resize(249, 225);
  // Translation runs once every widget has its object name; Load then sets the default data and
  // the enabled state.
  TranslateForm(this, "TzvPrinterPagesDlg");
  Load(TzvPrinterPagesDlg{});
}

void TzvPrinterPagesForm::Load(const TzvPrinterPagesDlg& data) {
  fAuto->setChecked(data.AutoArrangePages);
  fWide->setValue(data.Wide);
  fHigh->setValue(data.High);
  // Called directly because setChecked emits toggled only when the state actually changes.
  UpdateEnabled();
}

TzvPrinterPagesDlg TzvPrinterPagesForm::Answer() const {
  TzvPrinterPagesDlg data;
  data.AutoArrangePages = fAuto->isChecked();
  data.Wide = fWide->value();
  data.High = fHigh->value();
  // This is true only after the dialog was closed through OK.
  data.Accepted = result() == QDialog::Accepted;
  return data;
}

void TzvPrinterPagesForm::UpdateEnabled() {
  const bool enabled = !fAuto->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{fWideLabel, fHighLabel, fWide, fHigh}) w->setEnabled(enabled);
}
