/*
 * Implements the platform's dialog, event-loop and desktop services on Qt and installs them as the
 * platform's services. Message boxes, the input dialog and the choice box map the platform's
 * button sets and answers onto QMessageBox and QInputDialog, with button captions taken from the
 * program's UI texts. Opening and saving share one file-dialog runner. It picks a starting folder
 * and remembers the chosen folder per file kind in an INI settings file named after the
 * application. A filter index set with SelectFilterOnce is used by the next open dialog only.
 * Constructing TzvQtPlatform installs its three members; destroying it installs the console
 * services again.
 */
#include "ui/QtPlatform.h"
#include "ui/QtTimer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTreeView>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

#include "foundation/ZelLangbase.h"
#include "foundation/ZelSwitches.h"
#include "ui/UiTexts.h"

// The length is passed explicitly, and both directions convert through UTF-8, so every std::string
// crossing this boundary is read and written as UTF-8.
QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

// Each filter becomes "Description (pattern pattern)", and the filters are joined with ";;". "*.*"
// becomes "*", so it also matches names without a dot. For example, {"DXF", {"*.dxf", "*.*"}}
// gives "DXF (*.dxf *)".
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

// Dialogs take the active window as parent; when no window is active this is null and the dialog
// has no parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// The index is 1-based; 0 or an index past the end gives an empty string, which RunFileDialog
// treats as keeping the dialog's default filter. With "A (*.a);;B (*.b)", index 2 gives "B (*.b)"
// and index 3 gives "".
QString NthFilter(const QString& all, int index) {
  const QStringList list = all.split(";;");
  if (index < 1 || index > list.size()) return {};
  return list[index - 1];
}

}  // namespace

TzvAnswer TzvQtDialogs::Message(TzvMessageKind kind, const std::string& caption, const std::string& text,
                                TzvMessageButtons buttons) {
  // Ok is also the fallback for any button set the switch does not list.
  QMessageBox::StandardButtons shown = QMessageBox::Ok;
  switch (buttons) {
    case TzvMessageButtons::Ok: shown = QMessageBox::Ok; break;
    case TzvMessageButtons::OkCancel: shown = QMessageBox::Ok | QMessageBox::Cancel; break;
    case TzvMessageButtons::YesNo: shown = QMessageBox::Yes | QMessageBox::No; break;
    case TzvMessageButtons::YesNoCancel: shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case TzvMessageButtons::SaveDiscardCancel:
      shown = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
      break;
  }
  // Only Error and Confirmation have icons of their own; every other kind shows the information
  // icon.
  const QMessageBox::Icon icon = kind == TzvMessageKind::Error          ? QMessageBox::Critical
                                 : kind == TzvMessageKind::Confirmation ? QMessageBox::Question
                                                                        : QMessageBox::Information;
  // An empty caption falls back to the program's name.
  QMessageBox box(icon, ToQString(caption.empty() ? std::string("Ovenna") : caption), ToQString(text), shown,
                  DialogParent());
  // The buttons in the program's language (the toolkit's own texts are English).
  for (auto [button, text] : {std::pair{QMessageBox::Ok, zvUiTexts::Ok}, std::pair{QMessageBox::Cancel, zvUiTexts::Cancel},
                              std::pair{QMessageBox::Yes, zvUiTexts::Yes}, std::pair{QMessageBox::No, zvUiTexts::No}})
    if (QAbstractButton* b = box.button(button)) b->setText(UiText(text));
  // Save is reported as Yes and Discard as No, so a save prompt is answered like a yes/no
  // question. Any other result, such as Ok, gives No for a YesNo box and Ok for every other box.
  switch (box.exec()) {
    case QMessageBox::Yes:
    case QMessageBox::Save: return TzvAnswer::Yes;
    case QMessageBox::No:
    case QMessageBox::Discard: return TzvAnswer::No;
    case QMessageBox::Cancel: return TzvAnswer::Cancel;
    default: return buttons == TzvMessageButtons::YesNo ? TzvAnswer::No : TzvAnswer::Ok;
  }
}

// The stored index is read and reset before the dialog runs, so one SelectFilterOnce call affects
// exactly one open dialog.
bool TzvQtDialogs::OpenFileName(const std::string& caption, const std::string& initialFolder,
                                const std::vector<TzvFileFilter>& filters, std::string& fileName) {
  const QString all = QtFilterText(filters);
  const QString selected = NthFilter(all, fFilterIndex);
  fFilterIndex = 0;
  return RunFileDialog(QFileDialog::AcceptOpen, caption, initialFolder, filters, selected, fileName);
}

// Save dialogs never start on a preselected filter.
bool TzvQtDialogs::SaveFileName(const std::string& caption, const std::string& initialFolder,
                                const std::vector<TzvFileFilter>& filters, std::string& fileName) {
  return RunFileDialog(QFileDialog::AcceptSave, caption, initialFolder, filters, {}, fileName);
}

// Builds the settings key for a file kind. It takes every pattern of every filter in lower case,
// drops "*.*" and "*", removes duplicates, sorts and joins with spaces. So {"*.DXF", "*.dxf",
// "*.*"} gives "*.dxf", and filters with only wildcards give "*". Sorting makes the key
// independent of the filter order.
QString TzvQtDialogs::FileKind(const std::vector<TzvFileFilter>& filters) {
  QStringList patterns;
  for (const TzvFileFilter& f : filters)
    for (const std::string& p : f.patterns)
      if (p != "*.*" && p != "*") patterns << ToQString(p).toLower();
  patterns.removeDuplicates();
  patterns.sort();
  return patterns.isEmpty() ? QStringLiteral("*") : patterns.join(' ');
}

// Reads the same INI file and key that RunFileDialog writes; a remembered folder that no longer
// exists comes back empty.
QString TzvQtDialogs::LastFolder(const std::vector<TzvFileFilter>& filters) {
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::applicationName(), "file-dialogs");
  const QString folder = settings.value("FileDialogFolders/" + FileKind(filters)).toString();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

bool TzvQtDialogs::RunFileDialog(int mode, const std::string& caption, const std::string& initial,
                                 const std::vector<TzvFileFilter>& filters, const QString& selectedFilter,
                                 std::string& fileName) {
  // `initial` is a folder or a suggested file (a name made from the design). The folder used
  // last for this kind of file wins over the suggested one; a save dialog never starts in the
  // program's own sample folder.
  const QFileInfo given(ToQString(initial));
  // An empty initial counts as a folder; its path is empty, so unless a folder was remembered it
  // falls through to Documents below.
  const bool isFolder = initial.empty() || given.isDir();
  // For a suggested file, "/work/part.dxf" gives folder "/work" and the name "part.dxf" to
  // preselect; a bare "part.dxf" gives folder ".".
  QString folder = isFolder ? given.filePath() : given.path();
  const QString name = isFolder ? QString() : given.fileName();
  if (const QString last = LastFolder(filters); !last.isEmpty()) folder = last;
  const QString samples = QDir(ToQString(TzvSwitches::ProgramDirectory())).filePath("Library");
  // Documents is used when there is no usable folder ("." included) or when a save would start in
  // the samples folder. Canonical paths make that comparison hold however the two paths are
  // spelled.
  if (folder.isEmpty() || folder == "." || !QFileInfo(folder).isDir() ||
      (mode == QFileDialog::AcceptSave && QFileInfo(folder).canonicalFilePath() == QFileInfo(samples).canonicalFilePath()))
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The home directory is the last resort if the Documents location is empty or missing.
  if (!QFileInfo(folder).isDir()) folder = QDir::homePath();

  // The filter text is rebuilt from the same list, so a selectedFilter from NthFilter matches one
  // of its entries exactly.
  QFileDialog dialog(DialogParent(), ToQString(caption), folder, QtFilterText(filters));
  dialog.setObjectName("FileDialog");
  // mode holds a QFileDialog::AcceptMode value passed as int.
  dialog.setAcceptMode(QFileDialog::AcceptMode(mode));
  // Open requires an existing file; save also accepts a new name.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The save dialogs confirm an existing file themselves (with the program's own text), so the
  // platform dialog must not ask a second time.
  if (mode == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!selectedFilter.isEmpty()) dialog.selectNameFilter(selectedFilter);
  if (!name.isEmpty()) dialog.selectFile(name);
  dialog.setLabelText(QFileDialog::LookIn, UiText(zvUiTexts::LookIn));
  dialog.setLabelText(QFileDialog::FileName, UiText(zvUiTexts::FileName));
  dialog.setLabelText(QFileDialog::FileType, UiText(zvUiTexts::FileType));
  dialog.setLabelText(QFileDialog::Accept, UiText(mode == QFileDialog::AcceptOpen ? zvUiTexts::Open : zvUiTexts::Save));
  dialog.setLabelText(QFileDialog::Reject, UiText(zvUiTexts::Cancel));
  // Big enough for long file names and every column of the detailed list.
  dialog.setViewMode(QFileDialog::Detail);
  // The dialog starts at 900 by 560 pixels, but never above 90% of the screen's available width or
  // height.
  QSize size(900, 560);
  if (const QScreen* screen = dialog.screen()) size = size.boundedTo(screen->availableGeometry().size() * 0.9);
  dialog.resize(size);
  // The name column gets half the dialog's width; if no child tree view has this object name, the
  // column keeps its default width.
  if (auto* tree = dialog.findChild<QTreeView*>("treeView")) tree->header()->resizeSection(0, size.width() / 2);
  // On cancel or an empty selection, fileName and the remembered folder are left untouched.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString chosen = dialog.selectedFiles().constFirst();
  if (chosen.isEmpty()) return false;
  // Stores the chosen file's folder under its file kind, so the next dialog with the same patterns
  // starts there through LastFolder.
  QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::applicationName(), "file-dialogs")
      .setValue("FileDialogFolders/" + FileKind(filters), QFileInfo(chosen).absolutePath());
  fileName = FromQString(chosen);
  return true;
}

// value is both the starting text and, on OK, the result; on cancel it keeps its old contents.
bool TzvQtDialogs::InputText(const std::string& caption, const std::string& prompt, std::string& value) {
  QInputDialog dialog(DialogParent());
  dialog.setWindowTitle(ToQString(caption));
  dialog.setLabelText(ToQString(prompt));
  dialog.setTextValue(ToQString(value));
  dialog.setOkButtonText(UiText(zvUiTexts::Ok));
  dialog.setCancelButtonText(UiText(zvUiTexts::Cancel));
  if (dialog.exec() != QDialog::Accepted) return false;
  value = FromQString(dialog.textValue());
  return true;
}

// Returns the 0-based index of the clicked choice, or -1 for Cancel or any other way of closing.
// The first choice is the default button.
int TzvQtDialogs::Choose(const std::string& caption, const std::string& text,
                         const std::vector<std::string>& choices) {
  QMessageBox box(QMessageBox::Question, ToQString(caption.empty() ? std::string("Ovenna") : caption), ToQString(text),
                  QMessageBox::Cancel, DialogParent());
  std::vector<QAbstractButton*> buttons;
  for (const std::string& choice : choices) buttons.push_back(box.addButton(ToQString(choice), QMessageBox::AcceptRole));
  if (!buttons.empty()) box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
  box.exec();
  // Cancel or no click matches none of the added buttons, so the loop falls through to -1.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  return -1;
}

// Handles the events already pending and returns without waiting for new ones.
void TzvQtEventLoop::ProcessEvents() { QCoreApplication::processEvents(); }

std::unique_ptr<TzvTimer> TzvQtEventLoop::NewTimer() { return std::make_unique<TzvQtTimer>(); }

void TzvQtDesktop::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

// The file name becomes a local-file URL; the result is whether the desktop reported it opened.
bool TzvQtDesktop::OpenWithRegisteredProgram(const std::string& fileName) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(fileName)));
}

bool TzvQtDesktop::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& a : arguments) args << ToQString(a);
  // The program is started detached, so it keeps running after this one ends; the result is
  // whether it started.
  return QProcess::startDetached(ToQString(program), args);
}

namespace {
// The platform object currently installed, as returned by Instance().
TzvQtPlatform* gInstalled = nullptr;
}

// The installed services are this object's own members, so they stay valid only while it lives; a
// later instance replaces both the services and gInstalled.
TzvQtPlatform::TzvQtPlatform() {
  TzvPlatform::Install(&dialogs, &eventLoop, &desktop);
  gInstalled = this;
}

// Only the recorded instance clears the pointer, so destroying an older instance does not null out
// a newer one. Either way, the console services are installed again.
TzvQtPlatform::~TzvQtPlatform() {
  if (gInstalled == this) gInstalled = nullptr;
  TzvPlatform::InstallConsole();
}

// Null while no platform object exists.
TzvQtPlatform* TzvQtPlatform::Instance() { return gInstalled; }
