#include "ui/PagedPanel.h"

#include "ui/DesignPanel.h"

TzvPagedPanel::TzvPagedPanel(QWidget* parent) : QTabWidget(parent), fDesign(new TzvDesignPanel) {
  setObjectName("PagedPanel");
  setTabPosition(QTabWidget::South);
  setDocumentMode(true);
  addTab(fDesign, "Design");
}

int TzvPagedPanel::AddPage(const QString& caption, TzvDesignPanel* panel) {
  const int index = addTab(panel, caption);
  setCurrentIndex(index);
  return index;
}

TzvDesignPanel* TzvPagedPanel::ActivePanel() const { return PanelAt(currentIndex()); }

TzvDesignPanel* TzvPagedPanel::PanelAt(int index) const { return qobject_cast<TzvDesignPanel*>(widget(index)); }
