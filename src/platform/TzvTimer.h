#pragma once
// A message-loop timer: while enabled, the platform calls its tick handler every Interval
// milliseconds on the main thread. This base class never ticks by itself (the batch tool and
// the tests call Fire); the desktop program's event loop hands out timers backed by its toolkit.
#include <functional>
#include <utility>

class TzvTimer {
 public:
  virtual ~TzvTimer() = default;

  int Interval() const { return fInterval; }
  virtual void SetInterval(int milliseconds) { fInterval = milliseconds; }
  bool Enabled() const { return fEnabled; }
  virtual void SetEnabled(bool on) { fEnabled = on; }
  void SetOnTick(std::function<void()> handler) { fOnTick = std::move(handler); }
  // One tick: the handler runs when the timer is enabled.
  void Fire() {
    if (fEnabled && fOnTick) fOnTick();
  }

 private:
  int fInterval = 1000;
  bool fEnabled = false;
  std::function<void()> fOnTick;
};
