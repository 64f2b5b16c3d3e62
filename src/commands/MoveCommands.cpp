/*
 * Moves parts with two point picks. The move's plain pick carries a transform action, which
 * redraws the parts displaced from the base point to the current point; every moved, snapped or
 * typed point updates that displacement. When the move finishes, the transform is applied to the
 * parts. An outer command first runs a from-point pick, whose end hands its point to the move as
 * the base, and it hides both point forms when it finishes or is cancelled.
 */
#include "commands/MoveCommands.h"

#include "design/DesignCADPanel.h"
#include "design/TransformedPart.h"
#include "foundation/ZelLangbase.h"
#include "views/ZelView.h"

// ---------------------------------------------------------------- transform action

void TzvTransformEntityAction::SetParts(const std::vector<Partyp*>& parts) {
  // The list is rebuilt, so each call replaces the parts instead of adding to them.
  fParts.Clear();
  for (Partyp* p : parts) fParts.Add(p);
}

void TzvTransformEntityAction::SetFrom(const TmvPoint& from) {
  fFrom = from;
  // The action's base is set as well, so the feedback line starts at the from point.
  SetBase(from);
  Recompute();
}

void TzvTransformEntityAction::SetTo(const TmvPoint& to) {
  fTo = to;
  SetPoint(to);
  Recompute();
}

void TzvTransformEntityAction::SetExtra(const TmvTransform& extra) {
  fExtra = extra;
  Recompute();
}

void TzvTransformEntityAction::SetIgnorePoints(bool on) {
  fIgnorePoints = on;
  Recompute();
}

void TzvTransformEntityAction::Recompute() {
  // Example: from (0,0,0) to (10,5,0) gives a translation by (10,5,0), which is combined with the
  // extra transform. With the points ignored, only the extra transform remains.
  const TmvTransform move = fIgnorePoints ? Identity() : Translation(VectorBetween(fFrom, fTo));
  fTransform = Multiply(fExtra, move);
  EmitValues(SignalPlacementChanged, this);
}

void TzvTransformEntityAction::Draw(TzvView& view) const {
  TzvPoint3DAction::Draw(view);
  TzvViewCADStream target(&view);
  // Parts draw through a stream that applies the current transform on the way to the view. The
  // parts themselves stay where they are until Finished.
  TzvTransformedCADStream moved(&target, fTransform);
  for (Partyp* part : fParts)
    if (part) part->Draw(moved);
}

// ---------------------------------------------------------------- move command

TzvPartMoveCommand::TzvPartMoveCommand(const std::vector<Partyp*>& parts, TzvSelectPointFormModel* form)
    : TzvWrapperCommand(TzvOwned<TzvCommand>(new TzvModifiedSelect3DPointCommand(true, form))),
      fMoverOwned(new TzvTransformEntityAction) {
  SetCancellable(true);
  SetPrompt(ZelText(TzvTextKey::MOVE_PARTS_STR));
  fPick = static_cast<TzvModifiedSelect3DPointCommand*>(Inner());
  fPick->SetPrompt(ZelText(TzvTextKey::SELECT_TO_POINT_STR));
  // The raw pointer is taken before ownership moves to the pick's action, because fMoverOwned is
  // empty after the move.
  fMover = fMoverOwned.get();
  fMover->SetParts(parts);
  // The parts follow the plain pick: its feedback becomes the mover.
  fPick->Plain()->SetAction(std::move(fMoverOwned));
  // Moved, snapped and typed points only update the drawing. The final pick goes to OnPicked.
  for (TzvSignalTag const* signal : {&TzvModifiedSelect3DPointCommand::SignalPointMoved,
                                     &TzvModifiedSelect3DPointCommand::SignalPointSnapped,
                                     &TzvModifiedSelect3DPointCommand::SignalPointTyped})
    fPick->Connect(this, &TzvPartMoveCommand::OnPoint, *signal);
  fPick->Connect(this, &TzvPartMoveCommand::OnPicked, TzvModifiedSelect3DPointCommand::SignalPointPicked);
}

TzvPartMoveCommand::~TzvPartMoveCommand() = default;

void TzvPartMoveCommand::SetOwner(TzvCommandDesignManager* owner) {
  TzvWrapperCommand::SetOwner(owner);
  // Given an owner, the design is marked changed and redrawn.
  if (owner) owner->Redraw();
}

void TzvPartMoveCommand::SetFrom(const TmvPoint& from) {
  fMover->SetFrom(from);
  // The to point starts equal to the from point, so the translation is zero and the parts draw in
  // place until a point arrives.
  fMover->SetTo(from);
  fPick->SetBase(from);
}

void TzvPartMoveCommand::OnPoint() {
  fMover->SetTo(fPick->Point());
  if (Panel()) Panel()->Redraw();
}

void TzvPartMoveCommand::OnPicked() {
  fMover->SetTo(fPick->Point());
  fMover->Placed();
}

void TzvPartMoveCommand::Finished() {
  // The parts end at their placement before the move followed by the final transform, once.
  const TmvTransform final = fMover->Transform();
  bool moved = false;
  for (Partyp* part : fMover->Parts())
    if (auto* placed = dynamic_cast<TransformedPartyp*>(part)) {
      placed->ApplyTransform(final);
      moved = true;
    }
  for (Partyp* part : fMover->Parts())
    if (part) part->NotifyChanged();
  // The design is redrawn only when at least one part moved.
  if (moved && Owner()) Owner()->Redraw();
}

// ---------------------------------------------------------------- move point select

TzvPartMovePointSelectCommand::TzvPartMovePointSelectCommand(std::uint8_t snapMode, std::uint8_t options,
                                                             const std::vector<Partyp*>& parts, Assemblytyp* design)
    : TzvPartMovePointSelectCommand(snapMode, options, parts, design,
                                    TzvOwned<TzvSelectPointFormModel>(new TzvSelectPointFormModel(true))) {}

TzvPartMovePointSelectCommand::TzvPartMovePointSelectCommand(std::uint8_t snapMode, std::uint8_t options,
                                                             const std::vector<Partyp*>& parts, Assemblytyp*,
                                                             TzvOwned<TzvSelectPointFormModel> toForm)
    : TzvManagedCommands(options), fToForm(std::move(toForm)), fSnapMode(snapMode) {
  SetCancellable(true);
  SetPrompt(ZelText(TzvTextKey::MOVE_PARTS_STR));
  fMove = AddNew(std::make_unique<TzvPartMoveCommand>(parts, fToForm.get()));
  fFrom = AddNew(std::make_unique<TzvModifiedSelect3DPointCommand>(false, fFromForm.get()));
  fFrom->SetPrompt(ZelText(TzvTextKey::SELECT_FROM_POINT_STR));
}

void TzvPartMovePointSelectCommand::Start() {
  // Any value other than 1, 2 or 3 leaves the from pick without a snap.
  switch (fSnapMode) {
    case 1: fFrom->SnapRequest(TzvSnap::Point); break;
    case 2: fFrom->SnapRequest(TzvSnap::Node); break;
    case 3: fFrom->SnapRequest(TzvSnap::CentreLine); break;
    default: break;
  }
}

void TzvPartMovePointSelectCommand::ChildFinished(TzvCommand* child) {
  // Only the end of the from pick is handled here. When the move ends, nothing is done.
  if (child != fFrom) return;
  fFromForm->Hide();
  // The from point becomes the move's base, and this also resets its to point.
  fMove->SetFrom(fFrom->Point());
}

void TzvPartMovePointSelectCommand::Finished() {
  fFromForm->Hide();
  fToForm->Hide();
}

// A cancel hides both forms, just as a finish does.
void TzvPartMovePointSelectCommand::CancelledHook() { Finished(); }
