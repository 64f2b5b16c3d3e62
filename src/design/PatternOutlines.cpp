#include "design/PatternOutlines.h"

#include <cmath>

#include "design/MeshPatternPart.h"
#include "flatten/ZelMeshStrainMap.h"
#include "foundation/ZelOptions.h"
#include "layout/LayoutPart.h"

TzvPatternOutline PatternOutlineOf(const MeshPatternPartyp& pattern, bool meshLines, bool strainMap) {
  TzvPatternOutline outline;
  // A piece is named after its part ("Mesh-1 P3"), so a person can tell which piece goes where.
  outline.Name = pattern.PieceNumber() > 0 ? pattern.PieceName() : pattern.Name();
  outline.Placement = pattern.GetTransform();
  const TzvMESHFlatMesh* mesh = pattern.FlatMesh();
  if (!mesh) return outline;
  const auto flat = [](const TzvMESH2DNode* node) {
    const TmvPoint p = node->FlatPosition();
    return Tmv2DPoint{p.x, p.y};
  };
  for (int b = 0; b < mesh->BorderCount(); ++b) {
    const TzvMESHBorder* border = mesh->Border(b);
    auto& loop = outline.Borders.emplace_back();
    for (int i = 0; i < border->NodeCount(); ++i) loop.push_back(flat(border->Node(i)));
  }
  if (strainMap) {
    // Pieces are shown against the limit they were cut for.
    outline.StrainLimit = pattern.PieceSet() ? pattern.PieceSet()->StrainLimit
                                             : TzvOptionVariables::Instance().MeshStrainLimit.Value();
    for (const TzvMESHFaceStrain& s : FaceStrains(*mesh))
      outline.StrainFaces.push_back({{flat(mesh->Node(s.Corners[0])), flat(mesh->Node(s.Corners[1])),
                                      flat(mesh->Node(s.Corners[2]))},
                                     StrainColor(s.Mean, outline.StrainLimit),
                                     s.Peak > outline.StrainLimit});
  }
  if (!meshLines) return outline;
  for (int n = 0; n < mesh->NodeCount(); ++n) {
    const TzvMESH2DNode* node = mesh->Node(n);
    for (int i = 0; i < node->NextCount(); ++i) {
      const TzvMESH2DNode* other = node->Neighbour(i);
      if (other && other->Index() > node->Index()) outline.MeshLines.emplace_back(flat(node), flat(other));
    }
  }
  return outline;
}

std::vector<TzvPatternOutline> LayoutPatternOutlines(const LayoutAssemblytyp& layout, bool meshLines,
                                                     bool strainMap) {
  std::vector<TzvPatternOutline> outlines;
  for (int i = 1; i <= layout.Count(); ++i)
    if (const auto* p = dynamic_cast<const MeshPatternPartyp*>(layout.Part(i)))
      outlines.push_back(PatternOutlineOf(*p, meshLines, strainMap));
  return outlines;
}

std::size_t NonFiniteCoordinates(std::span<const TzvPatternOutline> patterns) {
  std::size_t count = 0;
  const auto note = [&](const TzvPatternOutline& pattern, const Tmv2DPoint& p) {
    const TmvPoint q = PlacedPoint(pattern, p);
    count += !std::isfinite(q.x) + !std::isfinite(q.y);
  };
  for (const TzvPatternOutline& pattern : patterns) {
    for (const auto& border : pattern.Borders)
      for (const Tmv2DPoint& p : border) note(pattern, p);
    for (const auto& [a, b] : pattern.MeshLines) {
      note(pattern, a);
      note(pattern, b);
    }
    for (const auto& face : pattern.StrainFaces)
      for (const Tmv2DPoint& p : face.Corners) note(pattern, p);
  }
  return count;
}
