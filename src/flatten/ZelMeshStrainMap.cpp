/*
 * Measures and draws how much each flat face is stretched or compressed against its 3D face.
 * FaceStrains takes the triangles of the mesh and finds, for each side, flat length / 3D length −
 * 1. It keeps their mean and the largest absolute value. StrainColor maps a strain onto
 * blue–white–red, with full colour at ±limit. DrawStrainMap fills every face in the colour of its
 * mean, then outlines in black each face whose peak exceeds the limit. DrawStrainLegend draws
 * eleven colour boxes from −limit to +limit with end and middle labels, and DrawStrainLegendBelow
 * places that legend under a drawing's extents.
 */
#include "flatten/ZelMeshStrainMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshFaces.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelStream.h"
#include "views/ZelCADStream.h"

namespace {
constexpr TzvColor kBeyondColor = zvColors::Black;
constexpr int kLegendBoxes = 11;
}  // namespace

std::vector<TzvMESHFaceStrain> FaceStrains(const TzvMESHFlatMesh& mesh) {
  const TzvMESHFaces faces = TzvMESHFaces::Of(mesh);
  std::vector<TzvMESHFaceStrain> strains;
  strains.reserve(faces.Corners.size());
  for (const auto& f : faces.Corners) {
    TzvMESHFaceStrain s;
    s.Corners = f;
    bool usable = true;
    // Example: a side 10 long in 3D and 10.5 flat has strain 0.05. If one side makes the face
    // unusable, the partial sums are dropped and the face is skipped.
    for (std::size_t k = 0; k < 3 && usable; ++k) {
      const TzvMESH2DNode* a = mesh.Node(f[k]);
      const TzvMESH2DNode* b = mesh.Node(f[(k + 1) % 3]);
      const double length3 = Distance(a->Position, b->Position);
      // A face with an unplaced corner or a zero-length 3D side is left out, which also avoids
      // dividing by zero.
      usable = a->IsPlaced() && b->IsPlaced() && length3 > 0.0;
      if (!usable) break;
      const double strain = Distance(a->FlatPosition(), b->FlatPosition()) / length3 - 1.0;
      s.Mean += strain / 3.0;
      s.Peak = std::max(s.Peak, std::fabs(strain));
    }
    if (usable) strains.push_back(s);
  }
  return strains;
}

TzvColor StrainColor(double strain, double limit) {
  // Example: limit 0.1 and strain 0.05 give t = 0.5, so the colour is (255, 128, 128). A strain of
  // −0.2 clamps to −1, giving pure blue. With a limit of 0 or less, only the sign counts.
  const double t = limit > 0.0 ? std::clamp(strain / limit, -1.0, 1.0) : (strain > 0 ? 1.0 : strain < 0 ? -1.0 : 0.0);
  const auto level = [](double v) { return static_cast<unsigned>(std::lround(255.0 * v)); };
  if (t < 0.0) return MakeColor(level(1.0 + t), level(1.0 + t), 255);
  return MakeColor(255, level(1.0 - t), level(1.0 - t));
}

void DrawStrainMap(const TzvMESHFlatMesh& mesh, TzvCADStream& stream, double limit) {
  const std::vector<TzvMESHFaceStrain> strains = FaceStrains(mesh);
  std::array<TmvPoint, 3> corners;
  const auto cornersOf = [&](const TzvMESHFaceStrain& s) {
    for (std::size_t k = 0; k < 3; ++k) corners[k] = mesh.Node(s.Corners[k])->FlatPosition();
  };
  for (const TzvMESHFaceStrain& s : strains) {
    // The fill uses the mean, but the outline uses the peak, so a pale face can still be outlined.
    const TzvColor colour = StrainColor(s.Mean, limit);
    cornersOf(s);
    stream.SetColor(colour);
    stream.SetFillColor(colour);
    stream.Polygon(corners);
  }
  // The marks after every fill, so that no neighbour's fill covers them.
  stream.SetColor(kBeyondColor);
  for (const TzvMESHFaceStrain& s : strains)
    if (s.Peak > limit) {
      cornersOf(s);
      // The first corner is repeated to close the triangle.
      stream.Polyline(std::array<TmvPoint, 4>{corners[0], corners[1], corners[2], corners[0]});
    }
}

void DrawStrainLegend(TzvCADStream& stream, const TmvPoint& corner, double width, double limit) {
  const double box = width / kLegendBoxes;
  for (int i = 0; i < kLegendBoxes; ++i) {
    // Box i stands for a strain from −limit to +limit in steps of limit/5. With limit 0.1: box 0
    // is −0.1, box 5 is 0 and box 10 is +0.1.
    const double strain = limit * (2.0 * i / (kLegendBoxes - 1) - 1.0);
    const TzvColor colour = StrainColor(strain, limit);
    const double x = corner.x + i * box;
    stream.SetColor(zvColors::Gray);
    stream.SetFillColor(colour);
    stream.Polygon(std::array<TmvPoint, 4>{MakePoint(x, corner.y, 0), MakePoint(x + box, corner.y, 0),
                                           MakePoint(x + box, corner.y + box, 0), MakePoint(x, corner.y + box, 0)});
  }
  stream.SetColor(zvColors::Black);
  // Only positive values get a "+".
  const auto percent = [](double v) { return (v > 0 ? "+" : "") + TzvStream::FormatFloat(100.0 * v) + " %"; };
  const TzvTextCodes below{1, 0};
  stream.Text(percent(-limit), MakePoint(corner.x + box / 2, corner.y, 0), below, box / 4);
  stream.Text("0", MakePoint(corner.x + width / 2, corner.y, 0), below, box / 4);
  stream.Text(percent(limit), MakePoint(corner.x + width - box / 2, corner.y, 0), below, box / 4);
  stream.Text(ZelText(TzvTextKey::STRAIN_LEGEND_MESH_STR), MakePoint(corner.x, corner.y + box, 0), TzvTextCodes{0, 2},
              box / 4);
}

void DrawStrainLegendBelow(TzvCADStream& stream, const TzvExtents& box, double limit) {
  if (!box.Valid) return;
  const double width = std::max(box.Size().x, box.Size().y) / 3.0;
  // Written as a negation so that a NaN width is rejected as well as a zero one.
  if (!(width > 0.0)) return;
  // Example: extents of 300 × 120 give a legend 100 wide, with its lower left corner 50 below the
  // box's minimum.
  DrawStrainLegend(stream, MakePoint(box.Min.x, box.Min.y - width / 2.0, 0.0), width, limit);
}
