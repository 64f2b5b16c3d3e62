#pragma once
// The printer page grid of a layout window: Wide x High printable page areas starting at the
// grid's origin (the world origin until the grid is arranged over a layout, then the layout's
// lowest corner), numbered across first, then down; its drawing, its automatic arrangement
// over a layout's extents, the following of a layout's changes, and the printing of a page
// range of it.
//
// Orientation: pages use the "XY" view direction, so one page spans PageHeight along world X
// (down the sheet) and PageWidth along world Y (across it).

#include "layout/Printer.h"
#include "views/ZelCADStream.h"
#include "views/ZelCADSystem.h"

#include <functional>
#include <string>

class Assemblytyp;

class TzvPrintPagesIcon : public TzvCADIcon {
 public:
  /// The page size comes from `printer` when given (and follows its PrinterChanged signal);
  /// without a printer the icon keeps 297 x 215. `inchesPerUnit` is the length unit of the
  /// page size (1 / 25.4 for millimetres).
  explicit TzvPrintPagesIcon(TzvPrinter* printer = nullptr, double inchesPerUnit = 1.0 / 25.4);
  ~TzvPrintPagesIcon() override;

  double PageHeight() const { return FPageHeight; }
  double PageWidth() const { return FPageWidth; }
  void SetPageSize(double height, double width);
  int Wide() const { return FWide; }
  int High() const { return FHigh; }
  /// Counts below 1 are taken as 1.
  void SetWide(int wide);
  void SetHigh(int high);

  /// Takes the printable size of the printer, in the icon's length unit.
  void UpdatePageSize();

  int PageCount() const { return FWide * FHigh; }
  double TotalHeight() const { return FHigh * FPageHeight; }
  double TotalWidth() const { return FWide * FPageWidth; }
  /// row = (page - 1) div Wide + 1, column = (page - 1) mod Wide + 1 (1-based).
  void RowColumn(int page, int& row, int& column) const;
  TmvPoint CellOrigin(int row, int column) const;
  TmvPoint PageOrigin(int page) const;
  /// true when "Print Pages Max Show Pages" <= 0 or PageCount does not exceed it.
  bool ShowEveryPage() const;
  /// The box Origin .. Origin + (TotalHeight, TotalWidth, 0).
  TzvExtents Extents() const;
  /// Where page 1 starts.
  const TmvPoint& Origin() const { return FOrigin; }

  /// The grid lines and page numbers ("Print Pages Show Pages", "Print Pages Show Numbers").
  void Draw(TzvCADStream& stream) const;
  void DrawIcon(TzvCADStream& stream, const TmvTransform& placement) override;

  /// Page size from the printer, then High = trunc(extent along X / PageHeight) + 1 and
  /// Wide = trunc(extent along Y / PageWidth) + 1, and the grid starts at the extents' lowest
  /// corner (x, y), so it covers them wherever they lie; nothing changes past the page size
  /// when the extents are empty. The counts depend only on the extents' size.
  void AutoArrange(const TzvExtents& layoutExtents);

  /// Whether the grid is arranged anew over the followed layout after each of its changes
  /// (true until the user sets the grid by hand).
  bool FollowsLayout() const { return FFollows; }
  void SetFollowsLayout(bool on);
  /// Follows `layout` (none: stop): arranged over it now when following, and after every change
  /// it announces, until it is destroyed. Not owned.
  void Follow(Assemblytyp* layout);
  Assemblytyp* FollowedLayout() const { return FLayout; }
  void SupporterDeleting(TzvEventObject* supporter) override;

 private:
  void OnPrinterChanged();
  void OnLayoutChanged();
  void Rearrange();
  TzvPrinter* FPrinter;
  Assemblytyp* FLayout = nullptr;
  bool FFollows = true;
  TmvPoint FOrigin = MakePoint(0.0, 0.0, 0.0);
  double FInchesPerUnit;
  double FPageHeight = 297.0;
  double FPageWidth = 215.0;
  int FWide = 2;
  int FHigh = 2;
};

/// Draws the layout into the stream it is given (at true scale in the stream's length unit).
using TzvLayoutDrawFunction = std::function<void(TzvCADStream&)>;

/// Prints pages `from` .. `to` of the icon's grid: nothing when to < from; otherwise BeginDoc,
/// then for each page (stopping when the job was aborted) the page origin is set, NewPage is
/// called before every page but the first, the layout draws, the printable area is framed and
/// the "Page:%s1 of %s2 Row:%s3 of %s4 Column:%s5 of %s6" label goes on the first text line;
/// then EndDoc. Returns the number of pages printed.
int PrintLayoutPages(TzvPrinterCADStream& stream, const TzvPrintPagesIcon& icon, int from, int to,
                     const TzvLayoutDrawFunction& drawLayout);
