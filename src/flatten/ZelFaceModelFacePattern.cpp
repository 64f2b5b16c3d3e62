/*
 * Keeps the face-mode selection as an ordered vector of face pointers. Lookups are linear
 * searches, removals keep the order of the remaining faces, and deletion passes the whole
 * selection to the model.
 */
#include "flatten/ZelFaceModelFacePattern.h"

#include <algorithm>

TzvFACFace* TzvFACFacePatch::Face(int i) const {
  return i >= 0 && i < Count() ? fFaces[static_cast<size_t>(i)] : nullptr;
}

int TzvFACFacePatch::IndexOf(const TzvFACFace* face) const {
  auto it = std::find(fFaces.begin(), fFaces.end(), face);
  return it == fFaces.end() ? -1 : static_cast<int>(it - fFaces.begin());
}

void TzvFACFacePatch::Remove(const TzvFACFace* face) {
  if (const int i = IndexOf(face); i >= 0) fFaces.erase(fFaces.begin() + i);
}

void TzvFACFacePatch::TruncateFrom(const TzvFACFace* face) {
  if (const int i = IndexOf(face); i >= 0) fFaces.resize(static_cast<size_t>(i));
}

// A null face that is not selected changes nothing, yet the call still reports true.
bool TzvFACFacePatch::ToggleFace(TzvFACFace* face) {
  if (Contains(face))
    Remove(face);
  else if (face)
    Add(face);
  return true;
}

void TzvFACFacePatch::DeleteSelectedFaces() {
  // The selection is emptied first: its faces are gone afterwards.
  std::vector<TzvFACFace*> doomed;
  doomed.swap(fFaces);
  fModel->DeleteFaces(doomed);
}
