#pragma once
// Consistency check of a face model: every connectivity invariant of a built model, used by the
// tests and available to any caller that wants to verify a model after editing it.

#include <string>
#include <vector>

#include "facemodel/ZelFaceModel.h"

struct TzvFACCheckOptions {
  // The model is one connected piece whose nodes are single fans with sorted ends (a model
  // fresh from a build). Off for models edited by cutting or deleting.
  bool Connected = true;
  bool Sorted = true;
  // Borders are built and list exactly the open ridges, as closed loops.
  bool Borders = true;
  // Every face holds valid face data (made through the builder, not from raw polygons).
  bool ValidFaces = true;
  // Ridge ends sit at their edges' corners and a node's ends at one position, and partner
  // edges run opposite, all within 1e-9. Ridge positions come from the ridge's line (start +
  // direction x length), so this holds only where 1e-9 is resolvable in the coordinates: off
  // for models with coordinates beyond about 1e6.
  bool Positions = true;
};

// The problems found, one line each; empty when the model is consistent. O(elements).
std::vector<std::string> FACCheckModel(TzvFACModel& model, const TzvFACCheckOptions& options = {});
