#include "layout/ZelPrinterPagesDlg.h"

#include <algorithm>

void TzvPrinterPagesDlg::Load(const TzvPrintPagesIcon& icon) {
  Wide = icon.Wide();
  High = icon.High();
  AutoArrangePages = icon.FollowsLayout();
}

void TzvPrinterPagesDlg::Apply(TzvPrintPagesIcon& icon) const {
  icon.SetWide(std::clamp(Wide, MinPages, MaxPages));
  icon.SetHigh(std::clamp(High, MinPages, MaxPages));
}

bool ApplyPrinterPagesAnswer(const TzvPrinterPagesDlg& dialog, TzvPrintPagesIcon& icon, const TzvExtents& layoutExtents) {
  if (!dialog.Accepted) return false;
  // Pages set by hand stay as they are; automatic ones follow the layout from now on.
  icon.SetFollowsLayout(dialog.AutoArrange());
  if (dialog.AutoArrange()) icon.AutoArrange(layoutExtents);
  else dialog.Apply(icon);
  icon.IconChanged();
  return true;
}
