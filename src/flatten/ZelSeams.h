#pragma once
// Seams: where the pieces of one mesh part are sewn back together.
//
// The pieces of a part (made by a node-mode split, by the automatic cut, or by the
// automatic pieces) are flat meshes whose nodes keep their 3D positions. Two border
// edges with the same two 3D end points were one edge of the part before the cut:
// they are the two sides of a seam. Consecutive such edges whose partners are also
// consecutive, on the same border loop of the other piece, form one seam (a maximal
// run). Both sides of a seam may lie on the same piece, even on the same loop: the
// automatic cut of a closed surface leaves one loop that runs down the cut and back
// up its other side.
//
// How a side maps to the pattern: Sides[k].Nodes are node indexes of the flat mesh
// of piece Sides[k].Piece (TzvMESHFlatMesh::Node(i)), listed in the walking order of
// that mesh's border loop Sides[k].Loop (TzvMESHFlatMesh::Border(Loop)); the side's
// points in the pattern plane are those nodes' FlatPosition(), its 3D points their
// Position. A side of n edges has n + 1 nodes; a seam that goes all the way round a
// loop repeats its first node at the end. The two sides run against each other:
// Sides[0].Nodes[i] has the same 3D position as Sides[1].Nodes[n - i] (pieces of an
// oriented surface walk their borders the same way round, so a shared edge is
// walked once in each direction). Only where a piece lies mirrored against its
// partner (a part that cannot be oriented) do both sides run the same way:
// SameWay is then set and Sides[0].Nodes[i] matches Sides[1].Nodes[i]. Sides[0] is
// the side whose (piece, loop, first edge) comes first.
//
// Nodes are matched by their exact 3D positions: the splitters copy a cut node's
// position unchanged, so no tolerance is needed (and none could tell two distinct
// nodes a tolerance apart from one cut node).

#include <vector>

class TzvMESHFlatMesh;

struct TzvSeamSide {
  int Piece = -1;          // index into the pieces given to FindSeams
  int Loop = -1;           // border loop of that piece's flat mesh
  std::vector<int> Nodes;  // border nodes in walking order (see above)
  double FlatLength = 0.0;  // along the flat positions of Nodes
};

struct TzvSeam {
  int Id = 0;  // 1, 2, ... in the order the seams are found
  TzvSeamSide Sides[2];
  double Length3D = 0.0;  // along the 3D positions of Sides[0].Nodes
  bool SameWay = false;   // both sides walk the seam in the same direction (see above)
};

// Every seam between the given pieces (one mesh part's flat meshes, borders built;
// null entries are skipped). Border edges without a partner belong to no seam: they
// are the part's own border. O(border edges log border edges)
std::vector<TzvSeam> FindSeams(const std::vector<const TzvMESHFlatMesh*>& pieces);

// The summed 3D length of the seams.
double TotalSeamLength(const std::vector<TzvSeam>& seams);
