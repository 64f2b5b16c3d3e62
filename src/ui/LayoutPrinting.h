#pragma once
// The layout window's printing commands: "Print Pages" (the print dialog over the page grid,
// then the chosen range at true scale) and "Print Layout" (the whole layout fitted on one
// sheet, without a dialog). Both print through the global printer, to paper or to a PDF file.

#include "layout/PrintPagesIcon.h"

class QWidget;
class TzvView;

/// Shows the print dialog with pages 1 .. PageCount (print to file offered) and prints the
/// chosen range in "Global_Length_Unit". @return the pages printed; -1 when cancelled.
int PrintPagesCommand(QWidget* parent, TzvPrinter& printer, const TzvPrintPagesIcon& icon,
                      const TzvLayoutDrawFunction& drawLayout);

/// Prints pages from .. to of the icon's grid on the printer, lengths in `inchesPerUnit`.
int PrintPages(TzvPrinter& printer, double inchesPerUnit, const TzvPrintPagesIcon& icon, int from, int to,
               const TzvLayoutDrawFunction& drawLayout);

/// "Print Layout": a copy of the window's view direction on the printer's page, zoomed (with
/// the zoom margin) to `extents` (the page grid, the window's icons and the design), and the
/// layout drawn into it between BeginDoc and EndDoc. @return false when the job did not start.
bool PrintLayoutOnOneSheet(TzvPrinter& printer, const TzvView& windowView, const TzvExtents& extents,
                           const TzvLayoutDrawFunction& drawLayout);
