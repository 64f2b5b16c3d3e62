// Borders: the closed loops of open ridges of a model.

#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelFaceModelImporter.h"

TzvFACRidgeEnd* TzvFACModel::FindBorderStart() {
  for (int i = 0; i < RidgeCount(); ++i) {
    TzvFACRidge* r = RidgeAt(i);
    if (r->IsOpen() && !InAnyBorder(r->StartEnd())) return r->StartEnd();
  }
  return nullptr;
}

// Same answer as FindBorderStart during one BuildBorders: borders only grow there, so a ridge
// passed over once (closed, or its start end already in a border) stays passed, and the in-border
// mark replaces the scan of the borders.
TzvFACRidgeEnd* TzvFACModel::NextBorderStart() {
  for (; fBorderCursor < RidgeCount(); ++fBorderCursor) {
    TzvFACRidge* r = RidgeAt(fBorderCursor);
    if (r->IsOpen() && !r->StartEnd()->InBorder()) return r->StartEnd();
  }
  return nullptr;
}

bool TzvFACModel::InAnyBorder(const TzvFACRidgeEnd* end) const {
  for (TzvFACBorder* b : fBorders)
    if (b->ContainsEnd(end)) return true;
  return false;
}

TzvFACBorder* TzvFACModel::BuildBorder(TzvFACImporter*) {
  TzvFACRidgeEnd* s = fIndexed ? NextBorderStart() : FindBorderStart();
  if (!s) return nullptr;
  auto* border = new TzvFACBorder(this);
  TzvFACRidgeEnd* e = s;
  // The walk closes at s on a model whose nodes are single fans; stopping at any end already in
  // a border also ends it where joined fans would otherwise lead it round a loop forever.
  do {
    border->AddEnd(e);
    e = e->OppositeEnd()->NextBorderEnd();
  } while (e && !e->InBorder());
  return border;
}

bool TzvFACModel::BuildBorders(TzvFACImporter* builder) {
  ClearBorders();
  SetFlag(kBordersBuilt, true);
  fBorderCursor = 0;
  while (BuildBorder(builder)) {
  }
  return true;
}

void TzvFACModel::ClearBorders() {
  std::vector<TzvFACBorder*> borders;
  borders.swap(fBorders);
  for (TzvFACBorder* b : borders) delete b;
  SetFlag(kBordersBuilt, false);
}
