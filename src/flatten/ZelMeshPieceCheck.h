#pragma once
// What a cutter needs to know of one flattened piece before cutting it: the largest
// true-scale strain of any edge (|flat length / 3D length - 1|, with no scaling of
// the pattern), the faces lying upside down, and the places where the piece's outline
// crosses itself (a global overlap: the pattern cannot be cut even with no face
// upside down).

class TzvMESHFlatMesh;

struct TzvMESHPieceMeasure {
  double MaxStrain = 0.0;  // over every edge; infinite when a node is not placed
  int WorstNode = -1;      // the mesh nodes at the ends of that edge (-1: no edge)
  int WorstNeighbour = -1;
  int Flipped = 0;
  int Crossings = 0;

  // Every edge within the limit, no face upside down, no crossing.
  bool Within(double limit) const { return MaxStrain <= limit && Flipped == 0 && Crossings == 0; }
};

// Edges shorter than a millionth of the mean edge in 3D (the sides of zero-area faces)
// cannot carry a strain and are left out. O(edges + faces + border log border)
TzvMESHPieceMeasure MeasurePiece(const TzvMESHFlatMesh& mesh);

// Pairs of border segments (over all border loops) that cross each other in the flat,
// each pair once; segments that share a node, and segments that only touch, do not
// count. Segments are sorted into a uniform grid of about their mean length, so a
// million border segments take well under a second.
int CountOutlineCrossings(const TzvMESHFlatMesh& mesh);
