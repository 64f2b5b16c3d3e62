#pragma once
// The start dialog of the New and Open commands: one tab per category of the library's
// entries, a list of the entries of that category, the description of the selected entry,
// and "Start" (named after the library's action) and "Cancel".
#include <QDialog>
#include <vector>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TzvStartLog;
class TzvStartLogLibrary;
class TzvStartCategory;

class TStartOperationDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TStartOperationDlg(TzvStartLogLibrary& library, QWidget* parent = nullptr);
  /// The entry selected in the list in front, or null.
  TzvStartLog* SelectedEntry() const;
  QTabWidget* Tabs() const { return fTabs; }
  QListWidget* List(int tab) const;
  QPlainTextEdit* Description() const { return fDescription; }
  QPushButton* StartButton() const { return fStart; }

  /// Shows the dialog for a library; after it closes accepted, runs the selected entry.
  static void ShowStartDialog(TzvStartLogLibrary& library, QWidget* parent = nullptr);

 private:
  void SelectionChanged();
  TzvStartLogLibrary& fLibrary;
  QTabWidget* fTabs;
  QPlainTextEdit* fDescription;
  QPushButton* fStart;
  std::vector<std::vector<TzvStartLog*>> fEntries;  // per tab
};
