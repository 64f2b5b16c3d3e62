/*
 * Hosts design panels as tab pages along the bottom edge: the constructor adds the Design page
 * first, so it stays at index 0, and AddPage appends further pages and switches to each.
 */
#include "ui/PagedPanel.h"

#include "foundation/ZelLangbase.h"
#include "ui/DesignPanel.h"
#include "ui/QtPlatform.h"

TzvPagedPanel::TzvPagedPanel(QWidget* parent) : QTabWidget(parent), fDesign(new TzvDesignPanel) {
  setObjectName("PagedPanel");
  setTabPosition(QTabWidget::South);
  setDocumentMode(true);
  addTab(fDesign, ToQString(ZelText(TzvTextKey::DESIGN_STR)));
}

int TzvPagedPanel::AddPage(const QString& caption, TzvDesignPanel* panel) {
  const int index = addTab(panel, caption);
  setCurrentIndex(index);
  return index;
}

TzvDesignPanel* TzvPagedPanel::ActivePanel() const { return PanelAt(currentIndex()); }

// Answers null when the index has no page or that page is not a design panel.
TzvDesignPanel* TzvPagedPanel::PanelAt(int index) const { return qobject_cast<TzvDesignPanel*>(widget(index)); }
