/*
 * Provides the transcript text panel and the two windows that host it: a standalone main window
 * with File and Edit menus, and an MDI child that hides instead of closing. Each window hands its
 * panel to a TzvWindowTranscript it owns, and the child writes a session-opened line through it on
 * every show. The panel appends text at the document's end, lists its lines and saves them to a
 * file, throwing when the write fails.
 */
#include "ui/TranscriptWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QTextBlock>
#include <ctime>
#include <cerrno>
#include <fstream>

#include "foundation/ZelFileStream.h"
#include "ui/ActionIcons.h"
#include "ui/QtPlatform.h"
#include "ui/QtTranslation.h"
#include "ui/UiTexts.h"

namespace {

// Adds the Edit commands to a menu (the window's Edit menu and the memo's context menu).
void AddEditActions(QMenu* menu, TzvQtTranscriptPanel* panel, bool withShortcuts) {
  // Each action calls its slot on the panel and is named for the translation; shortcuts are set
  // only when asked, so only the window's Edit menu binds keys and the context menu shows none.
  auto add = [&](const char* name, const QString& text, const char* key, auto slot) {
    QAction* a = menu->addAction(text, panel, slot);
    a->setObjectName(name);
    if (withShortcuts) a->setShortcut(QKeySequence(key));
    return a;
  };
  add("Cut1", "Cut", "Ctrl+X", &QPlainTextEdit::cut);
  add("Copy1", "Copy", "Ctrl+C", &QPlainTextEdit::copy);
  add("Paste1", "Paste", "Ctrl+V", &QPlainTextEdit::paste);
  // Delete is the panel's own DeleteSelection, not a QPlainTextEdit slot.
  add("Delete1", "Delete", "Ctrl+D", &TzvQtTranscriptPanel::DeleteSelection);
  menu->addSeparator();
  add("Clear1", "Clear", "Ctrl+Alt+C", &QPlainTextEdit::clear);
  add("SelectAll1", "Select All", "Ctrl+Alt+A", &QPlainTextEdit::selectAll);
}

}  // namespace

TzvQtTranscriptPanel::TzvQtTranscriptPanel(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("TranscriptPanel");
  setAccessibleName("Transcript");
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The context menu belongs to the panel, so the window's translation reaches it.
  fPopup = new QMenu(this);
  fPopup->setObjectName("TranscriptPopupMenu");
  AddEditActions(fPopup, this, false);
  ApplyActionIcons(fPopup);
  QFont mono("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  setFont(mono);
}

void TzvQtTranscriptPanel::AddLine(std::string_view text) {
  // A separate cursor on the document, so appending does not move the user's cursor or selection.
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // AddLine ends with a newline and AppendText does not: AppendText("a"), AppendText("b"),
  // AddLine("c") leaves the line "abc".
  cursor.insertText(QString::fromUtf8(text.data(), int(text.size())) + "\n");
}

void TzvQtTranscriptPanel::AppendText(std::string_view text) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QString::fromUtf8(text.data(), int(text.size())));
}

QStringList TzvQtTranscriptPanel::Lines() const {
  QStringList lines;
  // Each text block is one line however it wraps; after AddLine("x") on an empty panel Lines gives
  // "x" and a last empty line.
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) lines << b.text();
  return lines;
}

void TzvQtTranscriptPanel::SaveLines(const std::string& fileName) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  // Every line gets '\n', including that last empty one, and binary mode keeps the newlines
  // untranslated.
  for (const QString& line : Lines()) out << FromQString(line) << '\n';
  out.close();
  // Checked after close, so a failure while flushing buffered output also throws
  // EzxFileStreamException.
  if (!out) throw EzxFileStreamException("Write", fileName, EzxFileException::SystemReason(errno));
}

void TzvQtTranscriptPanel::contextMenuEvent(QContextMenuEvent* event) { fPopup->exec(event->globalPos()); }

// ---------------------------------------------------------------------------------------------

TTranscriptWindowForm::TTranscriptWindowForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TTranscriptWindowForm");
  setWindowTitle("Transcript");
  fPanel = new TzvQtTranscriptPanel(this);
  setCentralWidget(fPanel);
  QMenu* file = menuBar()->addMenu("File");
  file->setObjectName("File1");
  QAction* close = file->addAction("Close", this, &QWidget::close);
  close->setObjectName("Close1");
  close->setShortcut(QKeySequence("Ctrl+Z"));
  QMenu* edit = menuBar()->addMenu("Edit");
  edit->setObjectName("Edit1");
  AddEditActions(edit, fPanel, true);
  // The menu bar's height is added so the text area itself gets about 263 pixels.
  resize(477, 263 + menuBar()->sizeHint().height());
  fTranscript = std::make_unique<TzvWindowTranscript>(fPanel, this);
  TranslateForm(this, "TTranscriptWindowForm");
  ApplyActionIcons(this);
}

TTranscriptWindowForm::~TTranscriptWindowForm() = default;

void TTranscriptWindowForm::ShowForm() {
  show();
  raise();
}

TTranscriptChildForm::TTranscriptChildForm(QWidget* parent) : QMdiSubWindow(parent) {
  setObjectName("TTranscriptChildForm");
  setWindowTitle(ToQString(ZelText(TzvTextKey::TRANSCRIPT_STR)));
  fPanel = new TzvQtTranscriptPanel(this);
  setWidget(fPanel);
  resize(582, 398);
  fTranscript = std::make_unique<TzvWindowTranscript>(fPanel, this);
  TranslateForm(this, "TTranscriptChildForm");
  TranslateWindowMenu(*this);
  // The title is the transcript's text key, whatever the scan saw.
  setWindowTitle(ToQString(ZelText(TzvTextKey::TRANSCRIPT_STR)));
}

TTranscriptChildForm::~TTranscriptChildForm() = default;

void TTranscriptChildForm::ShowForm() {
  if (isMinimized()) showNormal();
  show();
  if (mdiArea()) mdiArea()->setActiveSubWindow(this);
}

void TTranscriptChildForm::closeEvent(QCloseEvent* event) {
  // Closing only hides the window, so the panel's text and the transcript stay; ShowForm brings it
  // back.
  event->ignore();
  hide();
}

void TTranscriptChildForm::showEvent(QShowEvent* event) {
  QMdiSubWindow::showEvent(event);
  // Each show writes a new session line with the current time, so hiding and showing again adds
  // another one.
  fTranscript->WriteLine(TzvTranscript::SessionLine(TzvTextKey::DESIGN_SESSION_OPENED_STR, std::time(nullptr)));
}
