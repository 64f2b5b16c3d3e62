#pragma once
// The robot traverser: turns a travelled distance into the current element and pose on a
// cutting path, and shows the distance on a progress display. The cutter's gearbox (named
// speeds) sits here too; the torch animation does not consult it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/DialogControls.h"
#include "foundation/ZelObject.h"
#include "layout/ZelRobotPath.h"

class TzvRBTGearbox;

// A named speed of a gearbox.
class TzvRBTSpeed : public TzvEventObject {
 public:
  TzvRBTSpeed(std::string name, double value) : Name(std::move(name)), Value(value) {}
  std::string Name;
  double Value;
  TzvRBTGearbox* Owner = nullptr;
};

// One value per speed of a gearbox.
using TzvRBTTravel = std::vector<double>;

class TzvRBTGearbox : public TzvEventObject {
 public:
  // Appends (owned) and sets the speed's owner.
  TzvRBTSpeed* Add(std::unique_ptr<TzvRBTSpeed> speed);
  int Count() const { return static_cast<int>(fSpeeds.size()); }
  TzvRBTSpeed* Speed(int i) const;  // none outside 0..Count()-1
  int IndexOf(const TzvRBTSpeed* speed) const;  // -1 when absent
  TzvRBTTravel NewTravel() const { return TzvRBTTravel(fSpeeds.size(), 0.0); }

 private:
  std::vector<std::unique_ptr<TzvRBTSpeed>> fSpeeds;
};

// The cutter's gearbox: "Cut", "Retract" and "Traverse", each 1.0.
class TzvRBTCutterGearbox : public TzvRBTGearbox {
 public:
  TzvRBTCutterGearbox();
  static TzvRBTCutterGearbox& Instance();
};

class TzvRBTRobotTraverser : public TzvEventObject {
 public:
  ~TzvRBTRobotTraverser() override { SetProgress(nullptr); }
  // The path travelled (not owned); a new path starts without element at distance 0.
  void SetPath(const TzvRBTPath* path);
  const TzvRBTPath* Path() const { return fPath; }
  TzvRBTPathElement* Element() const { return fElement; }
  double Distance() const { return fDistance; }
  double TotalLength() const { return fTotalLength; }
  const TzvRBTPose& Pose() const { return fPose; }

  bool AtFirst() const { return fPath && fElement && fElement == fPath->First(); }
  bool AtLast() const { return fPath && fElement && fElement == fPath->Last(); }
  // Distance minus the current element's start (Distance without an element).
  double ElementDistance() const { return fElement ? fDistance - fElement->StartDistance() : fDistance; }

  // Range 0 to 100, position 0; a user's change of the display seeks that percentage.
  void SetProgress(TzvProgressDisplay* display);
  TzvProgressDisplay* Progress() const { return fProgress; }
  // Locates p % of the total length, then calls OnMoved.
  void SeekPercent(double percent);
  // Called after a move driven by the progress display.
  std::function<void()> OnMoved;

  // Stores the place (the total length comes from the path with the first element) and shows
  // round(distance / total length x 100) when the length is not 0.
  void MoveTo(TzvRBTPathElement* element, const TzvRBTPose& pose, double distance);
  // To the start pose of the next (previous) element when there is one; `pose` then receives
  // it, otherwise it keeps the current pose.
  void ToNextElement(TzvRBTPose& pose);
  void ToPreviousElement(TzvRBTPose& pose);
  // Locates speed x time; `pose` receives the pose there (the current pose without a path).
  void Seek(TzvRBTPose& pose, double speed, double time);

 private:
  bool Locate(double distance);
  const TzvRBTPath* fPath = nullptr;
  TzvRBTPathElement* fElement = nullptr;
  double fDistance = 0.0;
  double fTotalLength = 0.0;
  TzvRBTPose fPose;
  TzvProgressDisplay* fProgress = nullptr;
};
