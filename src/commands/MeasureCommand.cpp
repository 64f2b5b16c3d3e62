/*
 * Builds the measuring and part-turning commands as composites of two 3D point picks. Each applies
 * its result in Finished, once both picks are complete.
 */
#include "commands/MeasureCommand.h"

#include <cmath>

#include "design/TransformedPart.h"
#include "foundation/TranscriptUnit.h"
#include "foundation/ZelLine.h"
#include "foundation/ZelStream.h"
#include "foundation/ZelLangbase.h"
#include "platform/TzvPlatform.h"

namespace {
std::unique_ptr<TzvModifiedSelect3DPointCommand> PointPick(bool relative, std::string prompt) {
  auto pick = std::make_unique<TzvModifiedSelect3DPointCommand>(relative, nullptr);
  pick->SetPrompt(std::move(prompt));
  return pick;
}
}  // namespace

TzvMeasureCommand::TzvMeasureCommand() {
  SetCancellable(true);
  SetPrompt("Measurement");
  // The steps are added in reverse because the most recently added unfinished step runs first. The
  // absolute From pick therefore runs before the relative To pick.
  fTo = AddNew(PointPick(true, "Select Point Measure To"));
  fFrom = AddNew(PointPick(false, "Select Point Measure From"));
}

double TzvMeasureCommand::Distance() const { return Length(VectorBetween(fFrom->Point(), fTo->Point())); }

void TzvMeasureCommand::ChildFinished(TzvCommand* child) {
  // The second pick is made relative to the first point as soon as that point is in.
  if (child == fFrom) fTo->SetBase(fFrom->Point());
}

void TzvMeasureCommand::Finished() {
  const std::string text = "Distance: " + TzvStream::FormatFloat(Distance());
  TzvTranscript::Current().WriteLine("Measurement " + text);
  TzvPlatform::Dialogs().Message(TzvMessageKind::Information, "Measurement", text, TzvMessageButtons::Ok);
}

TzvRotatePartsCommand::TzvRotatePartsCommand(const std::vector<Partyp*>& parts) {
  SetCancellable(true);
  SetPrompt(ZelText(TzvTextKey::ROTATE_DESIGN_STR));
  for (Partyp* p : parts) fParts.Add(p);
  fDirection = AddNew(PointPick(true, ZelText(TzvTextKey::SELECT_SECOND_POINT_STR)));
  fCentre = AddNew(PointPick(false, ZelText(TzvTextKey::SELECT_FIRST_POINT_STR)));
}

void TzvRotatePartsCommand::ChildFinished(TzvCommand* child) {
  if (child == fCentre) fDirection->SetBase(fCentre->Point());
}

void TzvRotatePartsCommand::Finished() {
  const TmvPoint c = fCentre->Point(), d = fDirection->Point();
  // For example, centre (0,0) and second point (1,1) give atan2(1,1), a quarter of pi radians, as
  // the turn about the vertical line through the centre.
  const double angle = std::atan2(d.y - c.y, d.x - c.x);
  const TmvTransform turn = RotateAboutLine(LineFromPointDirection(c, ZAxis(), 1.0), angle);
  // Only parts that cast to a transformed part are turned and notified. Other parts in the list
  // are passed over.
  for (Partyp* part : fParts)
    if (auto* placed = dynamic_cast<TransformedPartyp*>(part)) {
      placed->ApplyTransform(turn);
      placed->NotifyChanged();
    }
  if (Owner()) Owner()->Redraw();
}
