#pragma once
// The flatten-progress animator of a mesh part: walks the part's placement order (the order in
// which an unfold places its face-model nodes) one node per timer tick and highlights the node
// at the counter, so that the user sees how the unfold grows from its seeds.
#include <cstdint>

#include "layout/ZelTorchAnimator.h"

class MeshPartyp;

class TzvMeshProgressAnimator : public TzvAnimator {
 public:
  /// The part is watched: when it goes, the animation has nothing left to show and stops.
  explicit TzvMeshProgressAnimator(MeshPartyp& part);
  ~TzvMeshProgressAnimator() override;

  MeshPartyp* Part() const { return fPart; }
  /// The index in the placement order of the node shown now (0 .. Maximum()).
  int Counter() const { return fCounter; }
  /// The last index: the number of nodes in the placement order - 1 (-1 for an empty order).
  int Maximum() const { return fMaximum; }
  void SetProgress(TzvProgressDisplay* display) override;
  void Stop() override;
  void StepForward() override;
  bool CanForward() const override { return fPart && fMaximum >= 0 && TzvAnimator::CanForward(); }
  bool CanBackward() const override { return false; }

 protected:
  void Advance() override;
  bool ReachedEnd() const override { return fAtEnd; }
  void DrawFrame(TzvCADStream& stream) const override;
  void SupporterDeleting(TzvEventObject* supporter) override;

 private:
  /// The counter runs over the part's current placement order from 0.
  void AttachCounter();
  void ShowProgress();
  MeshPartyp* fPart;
  int fCounter = 0;
  int fMaximum = -1;
  bool fAtEnd = false;
};
