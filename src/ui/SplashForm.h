#pragma once
// The splash window: borderless, on top, centred; the product title, "Version" and the version
// string. Its timer closes it; clicks and keys do nothing.
#include <QDialog>
#include <QTimer>

class TSplashForm : public QDialog {
  Q_OBJECT
 public:
  TSplashForm(const QString& title, const QString& version, int milliseconds, QWidget* parent = nullptr);
  int Interval() const { return fInterval; }
  /// 3600 ms, or the value given after "-splashtime" when it is larger.
  static int SplashInterval(int requested);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent*) override {}
  void mousePressEvent(QMouseEvent*) override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  QTimer fTimer;
  int fInterval;
  bool fTimedOut = false;
};
