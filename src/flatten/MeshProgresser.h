#pragma once
// Progress and cancellation of an unfold. The flattener reports through this base
// class; the desktop program's dialog and the batch tool's terminal bar derive
// from it. The base keeps only the cancelled flag: positions read as 0 and
// setting them does nothing.

#include <string>

#include "foundation/ZelObject.h"

class TzvMESHProgresser : public TzvEventObject {
 public:
  explicit TzvMESHProgresser(TzvEventObject* owner = nullptr) : Owner(owner) {}
  ~TzvMESHProgresser() override = default;

  virtual std::string Caption() { return {}; }
  virtual void SetCaption(const std::string&) {}
  virtual int Max() { return 0; }
  virtual void SetMax(int) {}
  virtual int Phase1Position() { return 0; }
  virtual void SetPhase1Position(int) {}
  virtual int Phase2Position() { return 0; }
  virtual void SetPhase2Position(int) {}
  virtual int Counter3() { return 0; }
  virtual void SetCounter3(int) {}
  virtual int Counter4() { return 0; }
  virtual void SetCounter4(int) {}
  // Clears the cancelled flag.
  virtual void Reset() { Cancelled = false; }
  // Called between steps when nothing else is shown: lets a display stay live.
  virtual void Idle() {}
  virtual void Cancel() { Cancelled = true; }
  // Starts a run over n nodes; the base clears the cancelled flag.
  virtual void Begin(int) { Cancelled = false; }
  virtual void End() {}
  virtual void Phase1Begin() { SetPhase1Position(0); }
  virtual void Phase1End() { SetPhase1Position(Max()); }
  virtual void Phase2Begin() { SetPhase2Position(0); }
  virtual void Phase2End() { SetPhase2Position(Max()); }

  bool IsCancelled() const { return Cancelled; }

  TzvEventObject* Owner;
  bool Cancelled = false;
};
