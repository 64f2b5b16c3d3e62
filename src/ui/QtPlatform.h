#pragma once
#include <memory>
// The desktop program's implementations of the platform services: message boxes, file and
// input dialogs (QMessageBox, QFileDialog, QInputDialog), the message loop
// (QCoreApplication::processEvents) and the desktop (QClipboard, QDesktopServices, QProcess).
#include <QString>
#include <string>
#include <vector>

#include "platform/TzvPlatform.h"

class QWidget;

QString ToQString(const std::string& text);
std::string FromQString(const QString& text);
/// "STL files (*.stl);;Any files (*)" from the platform's filter list.
QString QtFilterText(const std::vector<TzvFileFilter>& filters);

class TzvQtDialogs : public TzvDialogs {
 public:
  TzvAnswer Message(TzvMessageKind kind, const std::string& caption, const std::string& text,
                    TzvMessageButtons buttons) override;
  bool OpenFileName(const std::string& caption, const std::string& initialFolder,
                    const std::vector<TzvFileFilter>& filters, std::string& fileName) override;
  bool SaveFileName(const std::string& caption, const std::string& initialFolder,
                    const std::vector<TzvFileFilter>& filters, std::string& fileName) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;
  /// A question box with a button per choice and Cancel.
  int Choose(const std::string& caption, const std::string& text, const std::vector<std::string>& choices) override;

  /// The filter an open dialog starts on, 1-based (0: the first). Used once, then cleared.
  void SelectFilterOnce(int index) { fFilterIndex = index; }

  /// The kind of file a dialog is for: its filters' patterns ("*.dxf"); each kind has a folder
  /// of its own that the dialogs remember (in the user's settings) from one use to the next.
  static QString FileKind(const std::vector<TzvFileFilter>& filters);
  /// The folder last chosen for that kind of file, or empty.
  static QString LastFolder(const std::vector<TzvFileFilter>& filters);

 private:
  bool RunFileDialog(int mode, const std::string& caption, const std::string& initial,
                     const std::vector<TzvFileFilter>& filters, const QString& selectedFilter,
                     std::string& fileName);
  int fFilterIndex = 0;
};

class TzvQtEventLoop : public TzvEventLoop {
 public:
  void ProcessEvents() override;
  /// A timer backed by a QTimer.
  std::unique_ptr<TzvTimer> NewTimer() override;
};

class TzvQtDesktop : public TzvDesktop {
 public:
  void SetClipboardText(const std::string& text) override;
  bool OpenWithRegisteredProgram(const std::string& fileName) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;
};

/// The three Qt services, installed for the lifetime of the object.
class TzvQtPlatform {
 public:
  TzvQtPlatform();
  ~TzvQtPlatform();
  TzvQtPlatform(const TzvQtPlatform&) = delete;
  TzvQtPlatform& operator=(const TzvQtPlatform&) = delete;
  static TzvQtPlatform* Instance();
  TzvQtDialogs dialogs;
  TzvQtEventLoop eventLoop;
  TzvQtDesktop desktop;
};
