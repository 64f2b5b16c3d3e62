#pragma once
// The program's manual: a local HTML file beside the executable ("manual/index.html"), shown in
// a window of its own. Nothing is fetched from the network: links leave the manual only to
// other local files.
#include <QWidget>
#include <string>

class QTextBrowser;

class THelpForm : public QWidget {
  Q_OBJECT
 public:
  explicit THelpForm(QWidget* parent = nullptr);
  /// The manual's start page: the program folder + "manual/index.html".
  static std::string ManualFile();
  /// Shows the manual's start page, or a page naming the missing file.
  void ShowContents();
  /// Shows another page of the manual ("home.html"), or a page naming the missing file.
  void ShowPage(const std::string& page);
  QTextBrowser* Browser() const { return fBrowser; }

 private:
  void Follow(const QUrl& url);
  QTextBrowser* fBrowser;
};
