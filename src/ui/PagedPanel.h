#pragma once
// A drawing panel whose designs show on several tab pages: the first page, "Design", holds
// the window's own design; commands add further pages (the unfolded pattern design).
#include <QTabWidget>

class TzvDesignPanel;

class TzvPagedPanel : public QTabWidget {
  Q_OBJECT
 public:
  explicit TzvPagedPanel(QWidget* parent = nullptr);
  /// The "Design" page's panel.
  TzvDesignPanel* DesignPage() const { return fDesign; }
  /// Adds a page holding `panel` (taken) and makes it current; answers its index.
  int AddPage(const QString& caption, TzvDesignPanel* panel);
  /// The panel of the current page.
  TzvDesignPanel* ActivePanel() const;
  TzvDesignPanel* PanelAt(int index) const;

 private:
  TzvDesignPanel* fDesign;
};
