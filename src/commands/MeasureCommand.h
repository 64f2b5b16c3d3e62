#pragma once
// Point-to-point measuring and turning the selected parts about a vertical line: both are two
// 3D point picks whose result is applied when the second point is in.
#include "commands/PointCommands.h"
#include "design/DesignManager.h"

/// "Select Point Measure From", "Select Point Measure To"; the distance goes to an
/// information box titled "Measurement" and to the transcript.
class TzvMeasureCommand : public TzvManagedCommands {
 public:
  TzvMeasureCommand();
  double Distance() const;
  void ChildFinished(TzvCommand* child) override;

 protected:
  void Finished() override;

 private:
  TzvModifiedSelect3DPointCommand* fFrom;
  TzvModifiedSelect3DPointCommand* fTo;
};

/// Turns parts about the vertical through a centre point: the first point is the centre, the
/// second gives the angle (from the X axis to the direction centre -> point).
class TzvRotatePartsCommand : public TzvManagedCommands {
 public:
  explicit TzvRotatePartsCommand(const std::vector<Partyp*>& parts);
  void ChildFinished(TzvCommand* child) override;

 protected:
  void Finished() override;

 private:
  TzvPartsList fParts;
  TzvModifiedSelect3DPointCommand* fCentre;
  TzvModifiedSelect3DPointCommand* fDirection;
};
