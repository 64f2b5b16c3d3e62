#pragma once
// What goes on printed sheets besides the layout itself: page labels, which pages of the grid
// have anything on them, the trim lines and alignment marks of the edges two printed pages
// share, the first sheet with the map of the grid and the scale check, the small map on every
// tiled sheet that shows its place, and the scale check of a single sheet. The page loop (PrintLayoutPages) puts them on the sheets; every output (the
// desktop program's printer and its preview, the PDF files) goes through it.

#include "layout/PrintPagesIcon.h"

#include <climits>
#include <string>
#include <vector>

/// The label of a page of the grid: its row as letters (A .. Z, AA ..) and its column as a
/// number, "B3" for row 2, column 3 (both 1-based).
std::string PageLabel(int row, int column);

/// For every page of the grid (index page - 1): whether anything the layout draws lies on it.
/// The layout draws once. O(segments x pages a segment crosses)
std::vector<bool> PagesInUse(const TzvPrintPagesIcon& icon, const TzvLayoutDrawFunction& drawLayout);

/// An edge a page shares with a printed neighbour: the trim line in the middle of the overlap
/// (layout coordinates) and the two alignment marks on it, at 25 % and 75 % of the edge.
struct TzvSharedEdge {
  int Neighbour = 0;  ///< the page on the other side
  TmvPoint TrimFrom, TrimTo;
  TmvPoint Marks[2];
};

/// The edges `page` shares with its printed neighbours (`inUse` as PagesInUse gives it; empty:
/// every page is printed), in the order above, left, right, below. Both pages of an edge get
/// the same trim line and marks.
std::vector<TzvSharedEdge> SharedEdges(const TzvPrintPagesIcon& icon, int page, const std::vector<bool>& inUse);

/// The height, in millimetres, of the band below the layout that holds the scale check on a
/// single sheet.
constexpr double kScaleBandMM = 125.0;
/// The sides of the scale check's squares, in millimetres.
constexpr double kScaleSquareMM = 100.0;
constexpr double kScaleSquareInchMM = 101.6;

/// Draws the first sheet of a tiled print on the printer's current page: what the pages are and
/// how to join them, the scale check and the map of the grid (every page by its label, the
/// pages left out marked blank). `unitsPerMM`: the icon's length unit per millimetre.
void DrawFirstSheet(TzvPrinter& printer, const TzvPrintPagesIcon& icon, const std::vector<bool>& inUse,
                    double unitsPerMM);

/// Draws the scale check (its line of text, a 100 mm and a 4 in square, labelled) on the
/// printer's current page with its top left corner `leftMM`, `topMM` from the printable corner;
/// the squares side by side when `sideBySide`, else one below the other. @return the
/// millimetres it took down the sheet.
double DrawScaleCheck(TzvPrinter& printer, double leftMM, double topMM, bool sideBySide);

/// The page grid a tiled print of a layout uses on a printer: the printer's printable area, the
/// overlap, and as many pages from the layout's lowest corner as the layout needs. `overlapMM` in millimetres, the icon in the layout's length unit.
void ArrangeTiledPages(TzvPrintPagesIcon& pages, const TzvLayoutDrawFunction& drawLayout, double overlapMM,
                       double inchesPerUnit);

/// Prints the layout tiled (TzvSheetStyle::Tiled) on the printer, pages `from` .. `to` of the
/// grid ArrangeTiledPages makes. @return the pages of the grid printed.
int PrintTiledLayout(TzvPrinter& printer, double inchesPerUnit, double overlapMM,
                     const TzvLayoutDrawFunction& drawLayout, int from = 1, int to = INT_MAX);
