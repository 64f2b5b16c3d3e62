#include "ui/PrinterPagesForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

TzvPrinterPagesForm::TzvPrinterPagesForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TzvPrinterPagesDlg");
  setWindowTitle("Printer Pages Arrangement");
  auto* grid = new QGridLayout(this);
  fAuto = new QCheckBox("Auto Arrange Pages", this);
  fWideLabel = new QLabel("Wide", this);
  fHighLabel = new QLabel("High", this);
  fWide = new QSpinBox(this);
  fHigh = new QSpinBox(this);
  for (QSpinBox* edit : {fWide, fHigh}) edit->setRange(TzvPrinterPagesDlg::MinPages, TzvPrinterPagesDlg::MaxPages);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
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
  Load(TzvPrinterPagesDlg{});
}

void TzvPrinterPagesForm::Load(const TzvPrinterPagesDlg& data) {
  fAuto->setChecked(data.AutoArrangePages);
  fWide->setValue(data.Wide);
  fHigh->setValue(data.High);
  UpdateEnabled();
}

TzvPrinterPagesDlg TzvPrinterPagesForm::Answer() const {
  TzvPrinterPagesDlg data;
  data.AutoArrangePages = fAuto->isChecked();
  data.Wide = fWide->value();
  data.High = fHigh->value();
  data.Accepted = result() == QDialog::Accepted;
  return data;
}

void TzvPrinterPagesForm::UpdateEnabled() {
  const bool enabled = !fAuto->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{fWideLabel, fHighLabel, fWide, fHigh}) w->setEnabled(enabled);
}
