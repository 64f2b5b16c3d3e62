#pragma once
// The "Printer Pages Arrangement" window over the dialog data of the layout layer.
#include <QDialog>

#include "layout/ZelPrinterPagesDlg.h"

class QCheckBox;
class QLabel;
class QSpinBox;

class TzvPrinterPagesForm : public QDialog {
  Q_OBJECT
 public:
  explicit TzvPrinterPagesForm(QWidget* parent = nullptr);
  /// Fills the edits from the dialog data; `Answer` reads them back.
  void Load(const TzvPrinterPagesDlg& data);
  TzvPrinterPagesDlg Answer() const;

  QCheckBox* AutoArrangeBox() const { return fAuto; }
  QSpinBox* WideEdit() const { return fWide; }
  QSpinBox* HighEdit() const { return fHigh; }

 private:
  void UpdateEnabled();
  QCheckBox* fAuto;
  QLabel* fWideLabel;
  QLabel* fHighLabel;
  QSpinBox* fWide;
  QSpinBox* fHigh;
};
