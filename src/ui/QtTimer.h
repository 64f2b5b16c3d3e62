#pragma once
// A message-loop timer backed by a QTimer: while enabled it ticks every Interval milliseconds
// on the main thread.
#include <QTimer>

#include "platform/TzvTimer.h"

class TzvQtTimer : public TzvTimer {
 public:
  TzvQtTimer();
  void SetInterval(int milliseconds) override;
  void SetEnabled(bool on) override;

 private:
  QTimer fTimer;
};
