#pragma once
// The face patch: the set of faces the user selected on a mesh part (face mode), in selection
// order.

#include <vector>

#include "facemodel/ZelFaceModel.h"

class TzvFACFacePatch : public TzvEventObject {
 public:
  explicit TzvFACFacePatch(TzvFACModel* model) : fModel(model) {}

  TzvFACModel* Model() const { return fModel; }
  const std::vector<TzvFACFace*>& Faces() const { return fFaces; }
  TzvFACFace* Face(int i) const;  // null outside 0..Count()-1
  int Count() const { return static_cast<int>(fFaces.size()); }
  void Clear() { fFaces.clear(); }
  void Add(TzvFACFace* face) { fFaces.push_back(face); }
  void Remove(const TzvFACFace* face);
  bool Contains(const TzvFACFace* face) const { return IndexOf(face) >= 0; }
  int IndexOf(const TzvFACFace* face) const;  // -1 when not selected; O(selection)
  TzvFACFace* Last() const { return fFaces.empty() ? nullptr : fFaces.back(); }
  bool HasAny() const { return !fFaces.empty(); }
  // Removes the face and every face selected after it.
  void TruncateFrom(const TzvFACFace* face);
  // A selected face is removed, any other added; always true.
  bool ToggleFace(TzvFACFace* face);
  // The model destroys every selected face and rebuilds its borders; the selection is emptied
  // (its faces no longer exist).
  void DeleteSelectedFaces();

 private:
  TzvFACModel* fModel;
  std::vector<TzvFACFace*> fFaces;
};
