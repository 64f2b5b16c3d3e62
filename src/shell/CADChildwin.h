#pragma once
// The design windows' common class: an MDI child holding one drawing panel (a paged panel
// when "Multi Page Children" is on), its kind text and caption, the tool bar frame that serves
// it, its master and dependent windows, and the close query.
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <string>

#include <QMenu>
class TDesignToolBarFrame;
class TzvDesignPanel;
class TzvPagedPanel;

class TMDICADChild : public QMdiSubWindow {
  Q_OBJECT
 public:
  /// paged: a paged drawing panel, else a single one.
  TMDICADChild(bool paged, QWidget* parent = nullptr);
  ~TMDICADChild() override;

  /// The window's panel: the paged panel's "Design" page or the single panel.
  TzvDesignPanel* Panel() const { return fPanel; }
  TzvPagedPanel* PagedPanel() const { return fPaged; }
  /// The panel of the page in front (view and zoom requests go there).
  TzvDesignPanel* ActivePanel() const;

  TDesignToolBarFrame* Frame() const { return fFrame; }
  void SetFrame(TDesignToolBarFrame* frame) { fFrame = frame; }
  /// The frame that serves the page in front (its menus and tool bars are shown): the window's
  /// own frame unless a page of another kind is in front.
  virtual TDesignToolBarFrame* PageFrame() const { return fFrame; }

  QString Kind() const { return fKind; }
  void SetKind(const QString& kind);
  const std::string& FileName() const { return fFileName; }
  virtual void SetFileName(const std::string& name);
  /// The panel's title: the design's file name (its display name when there is no file).
  virtual QString PanelTitle() const;
  /// The caption text: the kind text, ": " and the panel's title.
  virtual QString Title() const;

  TMDICADChild* Master() const { return fMaster; }
  void SetMaster(TMDICADChild* master);
  void AddDependent(TMDICADChild* window);
  void RemoveDependent(TMDICADChild* window);
  int DependentCount() const { return int(fDependents.size()); }
  TMDICADChild* Dependent(int index) const { return fDependents.value(index); }
  /// Closes every dependent, the last first; false when one of them stayed open.
  bool CloseDependents();
  void RecomposeCaption();

  QMenu* PopupMenu() const { return fPopup; }
  void SetPopupMenu(QMenu* menu) { fPopup = menu; }

  /// Whether the window was allowed to close (the close query said yes).
  bool Closing() const { return fClosing; }

 signals:
  /// The close query allowed the window to close (it is destroyed later).
  void Closed(TMDICADChild* window);
  void Destroying(TMDICADChild* window);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void PruneDependents();
  TzvDesignPanel* fPanel = nullptr;
  TzvPagedPanel* fPaged = nullptr;
  TDesignToolBarFrame* fFrame = nullptr;
  QString fKind;
  std::string fFileName;
  QList<QPointer<TMDICADChild>> fDependents;
  QPointer<TMDICADChild> fMaster;
  QPointer<QMenu> fPopup;
  bool fClosing = false;
};
