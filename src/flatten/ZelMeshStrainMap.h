#pragma once
// The strain map: every face of a pattern coloured by how much the flat face is
// stretched or compressed against the 3D face, on a diverging scale (compressed
// blue, exact white, stretched red, full colour at the allowed strain "Mesh Strain
// Limit"); faces with a side beyond the limit are outlined. A legend explains the
// colours. Drawn through the drawing stream, so the pattern view and the SVG export
// show the same.

#include <array>
#include <vector>

#include "foundation/ZelMath.h"
#include "views/ZelCanvas.h"

class TzvMESHFlatMesh;
class TzvCADStream;
struct TzvExtents;

// The strain of one face: over its sides, flat length / 3D length - 1.
struct TzvMESHFaceStrain {
  std::array<int, 3> Corners{};  // node indexes
  double Mean = 0.0;             // the sides' mean: < 0 compressed, > 0 stretched
  double Peak = 0.0;             // the largest |side strain|
};

// Every face with placed corners (faces of no 3D side length are left out). O(faces)
std::vector<TzvMESHFaceStrain> FaceStrains(const TzvMESHFlatMesh& mesh);

// The colour of a strain on the scale whose ends are -limit (blue) and +limit (red).
TzvColor StrainColor(double strain, double limit);

// Fills every face with its strain colour; outlines the faces beyond the limit.
void DrawStrainMap(const TzvMESHFlatMesh& mesh, TzvCADStream& stream, double limit);

// The legend: a row of colour boxes from -limit to +limit, width wide, its lower
// left corner at corner, with the labels of its ends and middle.
void DrawStrainLegend(TzvCADStream& stream, const TmvPoint& corner, double width, double limit);

// The legend under a drawing that fills box: a third of the box's larger side wide, half its
// width below the box (where the SVG output and the pattern page put it).
void DrawStrainLegendBelow(TzvCADStream& stream, const TzvExtents& box, double limit);
