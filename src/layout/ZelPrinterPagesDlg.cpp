#include "layout/ZelPrinterPagesDlg.h"

#include <algorithm>

void TzvPrinterPagesDlg::Load(const TzvPrintPagesIcon& icon) {
  Wide = icon.Wide();
  High = icon.High();
}

void TzvPrinterPagesDlg::Apply(TzvPrintPagesIcon& icon) const {
  icon.SetWide(std::clamp(Wide, MinPages, MaxPages));
  icon.SetHigh(std::clamp(High, MinPages, MaxPages));
}

bool ApplyPrinterPagesAnswer(const TzvPrinterPagesDlg& dialog, TzvPrintPagesIcon& icon, const TzvExtents& layoutExtents) {
  if (!dialog.Accepted) return false;
  if (dialog.AutoArrange()) icon.AutoArrange(layoutExtents);
  else dialog.Apply(icon);
  icon.IconChanged();
  return true;
}
