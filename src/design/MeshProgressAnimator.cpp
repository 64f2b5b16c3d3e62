#include "design/MeshProgressAnimator.h"

#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "views/ZelCADStream.h"

TzvMeshProgressAnimator::TzvMeshProgressAnimator(MeshPartyp& part) : fPart(&part) {
  fPart->WatchDeletion(this);
  AttachCounter();
}

TzvMeshProgressAnimator::~TzvMeshProgressAnimator() {
  if (fPart) fPart->UnwatchDeletion(this);
}

void TzvMeshProgressAnimator::AttachCounter() {
  fMaximum = fPart ? fPart->Patterns().OrderedNodeCount() - 1 : -1;
  fCounter = 0;
  fAtEnd = false;
  if (TzvProgressDisplay* bar = Progress()) bar->SetRange(0, fMaximum < 0 ? 0 : fMaximum);
  ShowProgress();
}

void TzvMeshProgressAnimator::ShowProgress() {
  if (TzvProgressDisplay* bar = Progress()) bar->SetPosition(fCounter);
}

void TzvMeshProgressAnimator::SetProgress(TzvProgressDisplay* display) {
  TzvAnimator::SetProgress(display);
  if (display) display->SetRange(0, fMaximum < 0 ? 0 : fMaximum);
  ShowProgress();
}

void TzvMeshProgressAnimator::Stop() {
  TzvAnimator::Stop();
  // The counter returns to the first node; the order is read again, since chosen nodes or an
  // unfold may have changed it while the animation was paused.
  AttachCounter();
  if (IsDrawn()) RedrawCycle();
}

void TzvMeshProgressAnimator::StepForward() {
  TzvAnimator::StepForward();  // pauses
  Advance();
  RedrawCycle();
  if (fAtEnd) Stop();
}

void TzvMeshProgressAnimator::Advance() {
  if (fCounter < fMaximum) ++fCounter;
  fAtEnd = fCounter >= fMaximum;
  ShowProgress();
  SetPendingPose();
}

void TzvMeshProgressAnimator::DrawFrame(TzvCADStream& stream) const {
  if (!fPart) return;
  const TzvFACNode* node = fPart->Patterns().OrderedNode(fCounter);
  if (!node) return;
  // The node's own drawing (its ridges), placed like the part.
  TzvTransformedCADStream placed(&stream, fPart->GetTransform());
  node->DrawRidges(placed);
}

void TzvMeshProgressAnimator::SupporterDeleting(TzvEventObject* supporter) {
  if (supporter == fPart) {
    fPart = nullptr;
    TzvAnimator::Stop();
    fMaximum = -1;
    fCounter = 0;
  }
  TzvAnimator::SupporterDeleting(supporter);
}
