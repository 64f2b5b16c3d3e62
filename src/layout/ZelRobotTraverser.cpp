/*
 * Stores named gearbox speeds and drives a traverser along a path. SetPath resets the position.
 * MoveTo records the element, the pose and the distance, and mirrors the distance on an optional
 * progress display as a percentage. The display's user changes call back into SeekPercent, which
 * relocates along the path and notifies OnMoved.
 */
#include "layout/ZelRobotTraverser.h"

#include <cmath>

TzvRBTSpeed* TzvRBTGearbox::Add(std::unique_ptr<TzvRBTSpeed> speed) {
  speed->Owner = this;
  fSpeeds.push_back(std::move(speed));
  return fSpeeds.back().get();
}

TzvRBTSpeed* TzvRBTGearbox::Speed(int i) const {
  return i >= 0 && i < Count() ? fSpeeds[static_cast<size_t>(i)].get() : nullptr;
}

int TzvRBTGearbox::IndexOf(const TzvRBTSpeed* speed) const {
  for (int i = 0; i < Count(); ++i)
    if (fSpeeds[static_cast<size_t>(i)].get() == speed) return i;
  return -1;
}

TzvRBTCutterGearbox::TzvRBTCutterGearbox() {
  // One shared instance is built on the first call to Instance.
  for (const char* name : {"Cut", "Retract", "Traverse"}) Add(std::make_unique<TzvRBTSpeed>(name, 1.0));
}

TzvRBTCutterGearbox& TzvRBTCutterGearbox::Instance() {
  static TzvRBTCutterGearbox gearbox;
  return gearbox;
}

void TzvRBTRobotTraverser::SetPath(const TzvRBTPath* path) {
  fPath = path;
  fElement = nullptr;
  fDistance = 0.0;
  fTotalLength = 0.0;
}

void TzvRBTRobotTraverser::SetProgress(TzvProgressDisplay* display) {
  // Unhooks the old display first so it can no longer call into this traverser; the destructor
  // relies on this.
  if (fProgress) fProgress->OnUserChanged = nullptr;
  fProgress = display;
  if (!fProgress) return;
  fProgress->SetRange(0, 100);
  fProgress->SetPosition(0);
  fProgress->OnUserChanged = [this](int position) { SeekPercent(position); };
}

void TzvRBTRobotTraverser::SeekPercent(double percent) {
  // Example: 25 % of an 80-unit path locates distance 20.
  const double length = fTotalLength > 0.0 ? fTotalLength : fPath ? fPath->Length() : 0.0;
  Locate(percent / 100.0 * length);
  if (OnMoved) OnMoved();
}

void TzvRBTRobotTraverser::MoveTo(TzvRBTPathElement* element, const TzvRBTPose& pose, double distance) {
  // The total length is read only when moving from no element, so later changes to the path are
  // not seen until SetPath clears the element.
  if (!fElement && fPath) fTotalLength = fPath->Length();
  fElement = element;
  fPose = pose;
  fDistance = distance;
  if (fProgress && fTotalLength != 0.0)
    fProgress->SetPosition(static_cast<int>(std::lround(fDistance / fTotalLength * 100.0)));
}

void TzvRBTRobotTraverser::ToNextElement(TzvRBTPose& pose) {
  if (TzvRBTPathElement* next = fElement ? fElement->Next() : nullptr) {
    MoveTo(next, next->StartPose(), next->StartDistance());
    pose = fPose;
  }
}

void TzvRBTRobotTraverser::ToPreviousElement(TzvRBTPose& pose) {
  if (TzvRBTPathElement* previous = fElement ? fElement->Previous() : nullptr) {
    MoveTo(previous, previous->StartPose(), previous->StartDistance());
    pose = fPose;
  }
}

void TzvRBTRobotTraverser::Seek(TzvRBTPose& pose, double speed, double time) {
  // The distance is measured from the path's start, not from the current position.
  Locate(speed * time);
  pose = fPose;
}

bool TzvRBTRobotTraverser::Locate(double distance) {
  TzvRBTPathElement* element = nullptr;
  TzvRBTPose pose;
  double located = 0.0;
  // Leaves the current state unchanged when there is no path or the path is empty.
  if (!fPath || !fPath->Locate(distance, element, pose, located)) return false;
  MoveTo(element, pose, located);
  return true;
}
