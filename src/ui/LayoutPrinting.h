#pragma once
// The layout window's printing commands: "Print Pages" (a print preview of the tiled pages,
// printed from it at actual size) and "Print Layout" (asks where: the printer, through the same
// preview, or a PDF file written by the same page composition). Every sheet, on screen, paper
// or PDF, comes from PrintLayoutPages.

#include "layout/PrintPagesIcon.h"

#include <string>
#include <vector>

class QPrinter;
class QWidget;

/// The tiled pages of the layout on `printer` (a real printer or a preview's), lengths in
/// "Global_Length_Unit", overlap "Page Overlap"; the page range the print dialog chose, if any.
/// @return the pages of the grid printed.
int PrintTiledPages(QPrinter& printer, const TzvLayoutDrawFunction& drawLayout);
/// The same for a layout in page groups (one per sheet of a nest, PrintLayoutGroups).
int PrintTiledPages(QPrinter& printer, const std::vector<TzvLayoutDrawFunction>& groups);

/// Shows the print preview of the tiled pages on the program's printer; printing from it goes
/// through the print dialog. @return false when the preview was closed without printing.
/// `groups`: the layout's page groups (one group: the whole layout).
bool PrintPagesCommand(QWidget* parent, const std::vector<TzvLayoutDrawFunction>& groups);

/// "Print Layout": asks whether to print to the printer (the preview above) or to a PDF file;
/// a PDF asks for the file name and whether to replace an existing file, then is written on the
/// program's printer's paper size. An error is shown when the file cannot be written.
/// @return false when the user cancelled or the file could not be written.
bool PrintLayoutCommand(QWidget* parent, const std::vector<TzvLayoutDrawFunction>& groups);

/// Writes the tiled PDF of the layout on the paper of the program's printer (millimetres of
/// "Global_Length_Unit", "Page Overlap"). False with a message naming the file.
bool WriteTiledLayoutPdf(const std::string& fileName, const std::vector<TzvLayoutDrawFunction>& groups,
                         std::string& error);
