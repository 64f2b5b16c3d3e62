#pragma once
// The two kinds of design window: the mesh design window (an imported model, its selection,
// the unfold progress window and, on further tab pages, the unfolded pattern designs) and the
// layout window (one unfolded pattern design in a window of its own).
#include <memory>
#include <vector>

#include "design/Part.h"
#include "layout/LayoutPart.h"
#include "shell/CADChildwin.h"
#include "shell/DesignWork.h"

class TzvLayoutDesignManager;
class TzvMeshDesignManager;
class TzvMeshFormProgresser;
class TzvSignalRelay;

/// A design shown in one drawing panel, with the parts selected in it. The panel owns the
/// design (and the design manager running its commands, when the window gives it one).
class TzvPanelDesign {
 public:
  TzvPanelDesign(TzvDesignPanel* panel, std::unique_ptr<Assemblytyp> design, std::function<void()> changed);
  ~TzvPanelDesign();
  Assemblytyp* Design() const { return fDesign; }
  TzvDesignPanel* Panel() const { return fPanel; }
  const std::vector<Partyp*>& Selection() const { return fSelection; }
  bool IsSelected(const Partyp* part) const;
  void SetSelection(std::vector<Partyp*> parts);
  void SelectAll();
  void UnselectAll() { SetSelection({}); }
  /// The part drawn nearest to the panel point (x, y) within the selection tolerance; else the
  /// last part whose closed outline holds the point; else null.
  Partyp* PartAt(double x, double y) const;
  /// Also follows the design manager's DesignChanged (parts that a command freed leave the
  /// selection even when the design did not announce it).
  void FollowManager(TzvEventObject& manager);
  /// Draws the design; selected parts in the selection colour.
  void Draw(TzvCADStream& stream) const;
  /// Called when the design announced a change (not when only the selection changed).
  void SetEditedHook(std::function<void()> hook) { fEdited = std::move(hook); }

 private:
  void OnDesignChanged();
  void DrawStrainMapLegend(TzvCADStream& stream) const;
  TzvDesignPanel* fPanel;
  Assemblytyp* fDesign;  // owned by the panel
  std::vector<Partyp*> fSelection;
  std::function<void()> fChanged;
  std::function<void()> fEdited;
  std::unique_ptr<TzvSignalRelay> fRelay;
};

class TMDIDesignChild : public TMDICADChild {
  Q_OBJECT
 public:
  explicit TMDIDesignChild(bool paged, QWidget* parent = nullptr);
  ~TMDIDesignChild() override;

  Assemblytyp* Design() const { return fMain ? fMain->Design() : nullptr; }
  void SetDesign(std::unique_ptr<Assemblytyp> design);
  /// The design of the page in front (the mesh design, or an unfolded pattern design).
  TzvPanelDesign* ActiveDesign() const;
  TzvPanelDesign* MainDesign() const { return fMain.get(); }
  const std::vector<Partyp*>& Selection() const;
  /// The mesh design manager of the "Design" page (made with the design; null before): it runs
  /// the interactive commands (zoom window, measure, node and face mode) on the selection.
  TzvMeshDesignManager* Manager() const;
  TzvMeshFormProgresser& MeshProgresser();
  /// Zooms the panel to the design's extents and redraws it.
  void ShowDesign();
  /// Shows an unfolded pattern design on a new tab page (needs the paged panel) with a layout
  /// design manager, served by `layoutFrame` while it is in front (none: this window's frame).
  /// The first page is called `caption`, later ones `caption` and their number ("Unfold 2").
  /// Answers the page.
  TzvPanelDesign* AddPatternPage(const QString& caption, std::unique_ptr<Assemblytyp> design,
                                 TDesignToolBarFrame* layoutFrame = nullptr);
  int PatternPageCount() const { return int(fPages.size()) ; }
  TzvPanelDesign* PatternPage(int index) const { return fPages.at(std::size_t(index)).get(); }
  /// The pattern page in front, or null.
  TzvPanelDesign* ActivePatternPage() const;
  /// Closes a pattern page (its tab and its design).
  void RemovePatternPage(TzvPanelDesign* page);
  /// The project's file name when the work was saved or opened as a project, else the model's.
  QString PanelTitle() const override;
  TDesignToolBarFrame* PageFrame() const override;
  /// The caption with a "*" while the work has unsaved changes.
  QString Title() const override;
  /// Shows the project's name and the "*" in the caption as the work stands now.
  void UpdateCaption();
  /// The window's work: its project, undo history and saved state.
  TzvDesignWork* Work() const { return fWork; }

 protected:
  TzvCloseAnswer ConfirmChanges() override;

 signals:
  void DesignChanged();

 private:
  void Changed();
  std::unique_ptr<TzvPanelDesign> fMain;
  std::vector<std::unique_ptr<TzvPanelDesign>> fPages;
  std::unique_ptr<TzvMeshFormProgresser> fProgresser;
  TDesignToolBarFrame* fLayoutFrame = nullptr;
  int fUnfoldPages = 0;  // pattern pages ever added: numbers the next one
  TzvDesignWork* fWork;  // a child object
};

/// A layout window: the kind text, ": ", its number among its master's dependents, " of [",
/// the master's design file name and "]". Its layout design manager runs the pattern commands
/// (move, duplicate, turn) on the parts selected in the panel.
class TMDILayoutChild : public TMDICADChild {
  Q_OBJECT
 public:
  explicit TMDILayoutChild(QWidget* parent = nullptr);
  ~TMDILayoutChild() override;
  void SetDesign(std::unique_ptr<Assemblytyp> design);
  Assemblytyp* Design() const { return fDesign ? fDesign->Design() : nullptr; }
  TzvPanelDesign* PanelDesign() const { return fDesign.get(); }
  /// The layout design manager (made with the design; null before).
  TzvLayoutDesignManager* Manager() const;
  QString Title() const override;

 signals:
  void DesignChanged();

 private:
  void Changed();
  std::unique_ptr<TzvPanelDesign> fDesign;
};

/// Sets up a panel for a design: draws it, picks its parts with the select mode while the
/// selection command runs (or the panel has no design manager) and zooms to its extents in the
/// given standard view. A press on a part may go on as a drag of the selection.
void PreparePanel(TzvPanelDesign& design, int viewIndex);
/// Gives the panel of a layout design its layout design manager (running the layout commands
/// on the parts selected in the panel) and starts its selection command.
void MakeLayoutManager(TzvPanelDesign& design);
/// The layout design manager of a layout shown in a panel, or null.
TzvLayoutDesignManager* LayoutManager(const TzvPanelDesign& design);
/// While the selection command runs, the manager's selection is the panel's.
void SyncManagerSelection(const TzvPanelDesign& design);
