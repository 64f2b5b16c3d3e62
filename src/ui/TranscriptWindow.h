#pragma once
// The transcript windows: the panel (a plain-text memo that keeps the transcript's lines), the
// separate "Transcript" window with its File and Edit menus and context menu, and the child
// window inside the main window. Closing either only hides it.
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <memory>

#include "foundation/TranscriptUnit.h"

class TzvQtTranscriptPanel : public QPlainTextEdit, public TzvTranscriptPanel {
  Q_OBJECT
 public:
  explicit TzvQtTranscriptPanel(QWidget* parent = nullptr);
  void AddLine(std::string_view text) override;
  void AppendText(std::string_view text) override;
  void ClearLines() override { clear(); }
  /// Raises EzxFileStreamException naming the file when it cannot be written.
  void SaveLines(const std::string& fileName) override;
  void Update() override { emit Updated(); }
  /// The memo's lines (the last one empty after a finished line).
  QStringList Lines() const;
  /// The Edit commands, shared by the window's menu and the context menu.
  void DeleteSelection() { textCursor().removeSelectedText(); }

 signals:
  void Updated();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QMenu* fPopup;
};

/// The separate transcript window.
class TTranscriptWindowForm : public QMainWindow, public TzvTranscriptForm {
  Q_OBJECT
 public:
  explicit TTranscriptWindowForm(QWidget* parent = nullptr);
  ~TTranscriptWindowForm() override;
  TzvQtTranscriptPanel* Panel() const { return fPanel; }
  TzvWindowTranscript& Transcript() { return *fTranscript; }
  void ShowForm() override;
  void CloseForm() override { hide(); }
  bool FormShowing() const override { return isVisible(); }

 private:
  TzvQtTranscriptPanel* fPanel;
  std::unique_ptr<TzvWindowTranscript> fTranscript;
};

/// The transcript as a child window of the main window.
class TTranscriptChildForm : public QMdiSubWindow, public TzvTranscriptForm {
  Q_OBJECT
 public:
  explicit TTranscriptChildForm(QWidget* parent = nullptr);
  ~TTranscriptChildForm() override;
  TzvQtTranscriptPanel* Panel() const { return fPanel; }
  TzvWindowTranscript& Transcript() { return *fTranscript; }
  void ShowForm() override;
  void CloseForm() override { hide(); }
  bool FormShowing() const override { return isVisible(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  TzvQtTranscriptPanel* fPanel;
  std::unique_ptr<TzvWindowTranscript> fTranscript;
};
