#pragma once
// The data of the "Printer Pages Arrangement" dialog and what its answer does to a page grid.
// The window itself comes with the desktop program; it shows and edits these fields.

#include "layout/PrintPagesIcon.h"

class TzvPrinterPagesDlg {
 public:
  static constexpr int MinPages = 1;
  static constexpr int MaxPages = 300;

  bool AutoArrangePages = true;  ///< "Auto Arrange Pages" (checked at first)
  int Wide = 2;                  ///< "Wide": 1 to 300
  int High = 2;                  ///< "High": 1 to 300
  bool Accepted = false;         ///< closed with "OK"

  /// While "Auto Arrange Pages" is checked the two edits and their labels are disabled.
  bool EditsEnabled() const { return !AutoArrangePages; }
  /// Fills the edits and "Auto Arrange Pages" (whether the grid follows its layout) from the icon.
  void Load(const TzvPrintPagesIcon& icon);
  /// Writes the edits (kept within 1..300) back with SetWide and SetHigh.
  void Apply(TzvPrintPagesIcon& icon) const;
  bool AutoArrange() const { return AutoArrangePages; }
};

/// The printer pages command after the dialog closed: nothing on "Cancel"; on "OK" auto
/// arrangement over the layout's extents when "Auto Arrange Pages" is checked, else Apply; then
/// the icon announces its change. Returns whether the answer was "OK".
bool ApplyPrinterPagesAnswer(const TzvPrinterPagesDlg& dialog, TzvPrintPagesIcon& icon, const TzvExtents& layoutExtents);
