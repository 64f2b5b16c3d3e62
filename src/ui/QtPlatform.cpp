#include "ui/QtPlatform.h"
#include "ui/QtTimer.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

QString QtFilterText(const std::vector<TzvFileFilter>& filters) {
  QStringList parts;
  for (const TzvFileFilter& f : filters) {
    QStringList patterns;
    for (const std::string& p : f.patterns) patterns << (p == "*.*" ? QStringLiteral("*") : ToQString(p));
    parts << ToQString(f.description) + " (" + patterns.join(' ') + ")";
  }
  return parts.join(";;");
}

namespace {

QWidget* DialogParent() { return QApplication::activeWindow(); }

QString NthFilter(const QString& all, int index) {
  const QStringList list = all.split(";;");
  if (index < 1 || index > list.size()) return {};
  return list[index - 1];
}

}  // namespace

TzvAnswer TzvQtDialogs::Message(TzvMessageKind kind, const std::string& caption, const std::string& text,
                                TzvMessageButtons buttons) {
  QMessageBox::StandardButtons shown = QMessageBox::Ok;
  switch (buttons) {
    case TzvMessageButtons::Ok: shown = QMessageBox::Ok; break;
    case TzvMessageButtons::OkCancel: shown = QMessageBox::Ok | QMessageBox::Cancel; break;
    case TzvMessageButtons::YesNo: shown = QMessageBox::Yes | QMessageBox::No; break;
    case TzvMessageButtons::YesNoCancel: shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
  }
  const QMessageBox::Icon icon = kind == TzvMessageKind::Error          ? QMessageBox::Critical
                                 : kind == TzvMessageKind::Confirmation ? QMessageBox::Question
                                                                        : QMessageBox::Information;
  QMessageBox box(icon, ToQString(caption.empty() ? std::string("Ovenna") : caption), ToQString(text), shown,
                  DialogParent());
  switch (box.exec()) {
    case QMessageBox::Yes: return TzvAnswer::Yes;
    case QMessageBox::No: return TzvAnswer::No;
    case QMessageBox::Cancel: return TzvAnswer::Cancel;
    default: return buttons == TzvMessageButtons::YesNo ? TzvAnswer::No : TzvAnswer::Ok;
  }
}

bool TzvQtDialogs::OpenFileName(const std::string& caption, const std::string& initialFolder,
                                const std::vector<TzvFileFilter>& filters, std::string& fileName) {
  const QString all = QtFilterText(filters);
  QString selected = NthFilter(all, fFilterIndex);
  fFilterIndex = 0;
  const QString chosen = QFileDialog::getOpenFileName(DialogParent(), ToQString(caption), ToQString(initialFolder),
                                                      all, selected.isEmpty() ? nullptr : &selected);
  if (chosen.isEmpty()) return false;
  fileName = FromQString(chosen);
  return true;
}

bool TzvQtDialogs::SaveFileName(const std::string& caption, const std::string& initialFolder,
                                const std::vector<TzvFileFilter>& filters, std::string& fileName) {
  // The save dialogs confirm an existing file themselves (with the program's own text), so the
  // platform dialog must not ask a second time.
  const QString chosen =
      QFileDialog::getSaveFileName(DialogParent(), ToQString(caption), ToQString(initialFolder),
                                   QtFilterText(filters), nullptr, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return false;
  fileName = FromQString(chosen);
  return true;
}

bool TzvQtDialogs::InputText(const std::string& caption, const std::string& prompt, std::string& value) {
  bool ok = false;
  const QString text = QInputDialog::getText(DialogParent(), ToQString(caption), ToQString(prompt),
                                             QLineEdit::Normal, ToQString(value), &ok);
  if (!ok) return false;
  value = FromQString(text);
  return true;
}

int TzvQtDialogs::Choose(const std::string& caption, const std::string& text,
                         const std::vector<std::string>& choices) {
  QMessageBox box(QMessageBox::Question, ToQString(caption.empty() ? std::string("Ovenna") : caption), ToQString(text),
                  QMessageBox::Cancel, DialogParent());
  std::vector<QAbstractButton*> buttons;
  for (const std::string& choice : choices) buttons.push_back(box.addButton(ToQString(choice), QMessageBox::AcceptRole));
  if (!buttons.empty()) box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
  box.exec();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  return -1;
}

void TzvQtEventLoop::ProcessEvents() { QCoreApplication::processEvents(); }

std::unique_ptr<TzvTimer> TzvQtEventLoop::NewTimer() { return std::make_unique<TzvQtTimer>(); }

void TzvQtDesktop::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

bool TzvQtDesktop::OpenWithRegisteredProgram(const std::string& fileName) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(fileName)));
}

bool TzvQtDesktop::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& a : arguments) args << ToQString(a);
  return QProcess::startDetached(ToQString(program), args);
}

namespace {
TzvQtPlatform* gInstalled = nullptr;
}

TzvQtPlatform::TzvQtPlatform() {
  TzvPlatform::Install(&dialogs, &eventLoop, &desktop);
  gInstalled = this;
}

TzvQtPlatform::~TzvQtPlatform() {
  if (gInstalled == this) gInstalled = nullptr;
  TzvPlatform::InstallConsole();
}

TzvQtPlatform* TzvQtPlatform::Instance() { return gInstalled; }
