/*
 * Keeps a QTimer's interval and running state in step with the TzvTimer base, and calls the base's
 * Fire on each timeout.
 */
#include "ui/QtTimer.h"

TzvQtTimer::TzvQtTimer() {
  fTimer.setInterval(Interval());
  QObject::connect(&fTimer, &QTimer::timeout, [this] { Fire(); });
}

void TzvQtTimer::SetInterval(int milliseconds) {
  TzvTimer::SetInterval(milliseconds);
  fTimer.setInterval(milliseconds);
}

void TzvQtTimer::SetEnabled(bool on) {
  TzvTimer::SetEnabled(on);
  if (on) fTimer.start();
  else fTimer.stop();
}
