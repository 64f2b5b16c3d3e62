#pragma once
// Conversion of a face model (and of a polyline-mesh grid) into a flat mesh, and of
// lists of face-model nodes into a patched pattern. Stateless: class-level
// operations; every call builds a new object the caller owns.
//
// The link runs both ways: a mesh node's Source is its face-model node, and the
// face-model node's Tag holds the mesh node of the most recent conversion.

#include <memory>
#include <vector>

#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshPatterns.h"
#include "foundation/ZelObject.h"

class TzvFACModel;
class TzvFACNode;
class TzvPLMPolylineMesh;

class TzvMESHConversion : public TzvEventObject {
 public:
  // The mesh node held in the face-model node's Tag; none for none.
  static TzvMESH2DNode* NodeOfFaceNode(const TzvFACNode* node);
  // One mesh node per face-model node (model order), its neighbours in the stored
  // fan order of its ridge ends, a gap after each neighbour whose ridge has no face
  // on this end's side; then Finish. O(nodes + ridge ends)
  static std::unique_ptr<TzvMESHFlatMesh> FlatMeshFromFaceModel(TzvFACModel& model,
                                                                const TzvMESHOptionsData& options);
  // One node per grid point (row by row); each node's neighbours are the points at
  // (column + 1, row), (column, row + 1), (column - 1, row), (column, row - 1), a
  // place outside the grid giving a gap. status is set to 0.
  static std::unique_ptr<TzvMESHFlatMesh> FlatMeshFromGrid(TzvPLMPolylineMesh& grid,
                                                           const TzvMESHOptionsData& options, int& status);
  // One patch per list holding (without duplicates, in list order) the mesh nodes
  // linked from the list's face-model nodes; none for no lists.
  static std::unique_ptr<TzvMESHPatchedPattern> PatchedPatternFromLists(
      const std::vector<std::vector<TzvFACNode*>>* lists);
};
