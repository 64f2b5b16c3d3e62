/*
 * Builds the start dialog from a start library. Each used category gets a tab holding a list of
 * its entries, and below the tabs sit a read-only description box and Start/Cancel buttons.
 * fEntries holds the entries per tab index in list order, so a tab index and a row index lead
 * straight to an entry. Every row or tab change runs SelectionChanged, which refreshes the
 * description and enables Start only while an entry is selected.
 */
#include "shell/ZelStartGlobalDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/TzvPlatform.h"
#include "shell/ZelStartLog.h"
#include "ui/QtPlatform.h"
#include "ui/UiTexts.h"

TStartOperationDlg::TStartOperationDlg(TzvStartLogLibrary& library, QWidget* parent)
    : QDialog(parent), fLibrary(library) {
  setObjectName("TStartOperationDlg");
  setWindowTitle(ToQString(library.Title()));
  auto* layout = new QVBoxLayout(this);
  fTabs = new QTabWidget(this);
  fTabs->setObjectName("CategoryTabs");
  layout->addWidget(fTabs);
  // Tabs are added in UsedCategories order and fEntries is pushed in the same loop, keeping
  // fEntries[i] in step with tab i.
  for (TzvStartCategory* category : library.UsedCategories()) {
    auto* list = new QListWidget(fTabs);
    list->setAccessibleName(ToQString(category->Caption()));
    fEntries.push_back(library.EntriesOf(*category));
    for (TzvStartLog* entry : fEntries.back()) list->addItem(ToQString(entry->Caption()));
    // Choosing row 0 up front means a non-empty tab opens with an entry selected and Start
    // enabled.
    if (list->count() > 0) list->setCurrentRow(0);
    fTabs->addTab(list, ToQString(category->Caption()));
    connect(list, &QListWidget::currentRowChanged, this, [this] { SelectionChanged(); });
    // A double-click accepts the dialog just as Start does.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  }
  fDescription = new QPlainTextEdit(this);
  fDescription->setObjectName("DescriptionMemo");
  fDescription->setAccessibleName("Description");
  fDescription->setReadOnly(true);
  fDescription->setMaximumHeight(110);
  layout->addWidget(fDescription);
  auto* buttons = new QDialogButtonBox(this);
  fStart = buttons->addButton(ToQString(library.ActionText()), QDialogButtonBox::AcceptRole);
  fStart->setObjectName("StartButton");
  fStart->setDefault(true);
  auto* cancel = buttons->addButton(UiText(zvUiTexts::Cancel), QDialogButtonBox::RejectRole);
  cancel->setObjectName("CancelButton");
  layout->addWidget(buttons);
  connect(fStart, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(fTabs, &QTabWidget::currentChanged, this, [this] { SelectionChanged(); });
  // Runs once after fDescription and fStart exist, since SelectionChanged uses both.
  SelectionChanged();
  resize(460, 380);
}

QListWidget* TStartOperationDlg::List(int tab) const { return qobject_cast<QListWidget*>(fTabs->widget(tab)); }

TzvStartLog* TStartOperationDlg::SelectedEntry() const {
  const int tab = fTabs->currentIndex();
  QListWidget* list = List(tab);
  if (!list || list->currentRow() < 0) return nullptr;
  // The tab index and row index go straight into fEntries; at() throws rather than reading past
  // the end if the two ever fall out of step.
  return fEntries.at(std::size_t(tab)).at(std::size_t(list->currentRow()));
}

void TStartOperationDlg::SelectionChanged() {
  TzvStartLog* entry = SelectedEntry();
  if (entry) {
    fDescription->setPlainText(ToQString(entry->Description()));
    fDescription->moveCursor(QTextCursor::Start);
  } else {
    fDescription->clear();
    // With no entry, any leftover highlight in the front list is cleared as well.
    if (QListWidget* list = List(fTabs->currentIndex())) list->clearSelection();
  }
  fStart->setEnabled(entry != nullptr);
}

void TStartOperationDlg::ShowStartDialog(TzvStartLogLibrary& library, QWidget* parent) {
  TzvStartLog* chosen = nullptr;
  {
    // The dialog lives in its own scope so it is destroyed before the entry's action runs; the
    // pointer stays valid because the library owns its entries.
    TStartOperationDlg dialog(library, parent);
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.SelectedEntry();
  }
  // Pending events are processed so the closed dialog is fully taken down before the action
  // starts.
  TzvPlatform::EventLoop().ProcessEvents();
  if (chosen) chosen->Run();
}
