#pragma once
// The faces of a flat mesh, read from the nodes' fans: what the relaxation works on,
// what the overlap count and the strain map look at. A flat mesh keeps edges only;
// two consecutive neighbours of a fan with no gap between them span a face corner.
// A triangle is such a corner whose two neighbours are themselves joined; it is
// listed once (at its node of lowest index). A corner of a larger polygon (a grid
// cell, a quad of a model) is listed at every node, as a triangle of its own.

#include <array>
#include <vector>

class TzvMESHFlatMesh;

struct TzvMESHFaces {
  // Node indexes of each face in fan order, that is with the turning of the 3D
  // surface: a face whose flat turning differs from most faces' lies upside down.
  std::vector<std::array<int, 3>> Corners;
  bool AllTriangles = true;  // no corner of a larger polygon was found
  int EdgeCount = 0;         // mesh edges, each counted once

  // O(edges * degree)
  static TzvMESHFaces Of(const TzvMESHFlatMesh& mesh);
};

// Twice the signed area of a face in the flat (x, y of the nodes' flat positions).
double FlatDoubleArea(const TzvMESHFlatMesh& mesh, const std::array<int, 3>& face);

// The turning most faces have in the flat: +1 (counter-clockwise) or -1.
int MajorityTurning(const TzvMESHFlatMesh& mesh, const TzvMESHFaces& faces);

// Faces whose flat turning is opposite to the majority's:
// these overlap their neighbours and a pattern that has them cannot be cut.
// Faces with an unplaced node are not counted. O(faces)
int CountFlippedFaces(const TzvMESHFlatMesh& mesh, const TzvMESHFaces& faces);
int CountFlippedFaces(const TzvMESHFlatMesh& mesh);

// One border and, for a mesh of triangles, Euler characteristic 1: the mesh can lie
// flat without a cut.
bool IsDisc(const TzvMESHFlatMesh& mesh, const TzvMESHFaces& faces);
