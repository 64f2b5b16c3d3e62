#include "design/PatternOutlines.h"

#include <algorithm>
#include <cmath>

#include "design/MeshPatternPart.h"
#include "flatten/ZelMeshStrainMap.h"
#include "flatten/ZelSeams.h"
#include "foundation/ZelOptions.h"
#include "layout/LayoutPart.h"

namespace {

Tmv2DPoint FlatOf(const TzvMESH2DNode* node) {
  const TmvPoint p = node->FlatPosition();
  return Tmv2DPoint{p.x, p.y};
}

// The sides of `seams` that lie on piece `piece` (whose flat mesh is `mesh`), each listed from
// the seam's first end: a second side that runs against the first is turned round.
void AddSeamRuns(TzvPatternOutline& outline, const std::vector<TzvSeam>& seams, int piece,
                 const TzvMESHFlatMesh& mesh) {
  for (const TzvSeam& seam : seams)
    for (int k = 0; k < 2; ++k) {
      const TzvSeamSide& side = seam.Sides[k];
      if (side.Piece != piece) continue;
      TzvSeamRun run{seam.Id, k, seam.Length3D, {}};
      run.Points.reserve(side.Nodes.size());
      for (int node : side.Nodes) run.Points.push_back(FlatOf(mesh.Node(node)));
      if (k == 1 && !seam.SameWay) std::reverse(run.Points.begin(), run.Points.end());
      outline.Seams.push_back(std::move(run));
    }
}

}  // namespace

void AddOwnSeams(TzvPatternOutline& outline, const MeshPatternPartyp& pattern) {
  if (const TzvMESHFlatMesh* mesh = pattern.FlatMesh()) AddSeamRuns(outline, FindSeams({mesh}), 0, *mesh);
}

TzvPatternOutline PatternOutlineOf(const MeshPatternPartyp& pattern, bool meshLines, bool strainMap) {
  TzvPatternOutline outline;
  outline.Name = pattern.Name();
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
  // One seam search over every piece of the layout, so that seams between parts (a part split
  // in node mode) are found and every seam has one number. A copy of a pattern takes its
  // original's sides: searching it too would pair it with its original.
  std::vector<const TzvMESHFlatMesh*> pieces;
  std::vector<const Partyp*> sources;  // per piece
  std::vector<int> pieceOf;            // per outline: its piece, or -1
  // A copy made on the layout: the same source and the same nodes at the same 3D places.
  const auto copyOf = [&](const MeshPatternPartyp& p) {
    const TzvMESHFlatMesh& mesh = *p.FlatMesh();
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const TzvMESHFlatMesh& other = *pieces[k];
      if (sources[k] == p.Source() && p.Source() && other.NodeCount() == mesh.NodeCount() && mesh.NodeCount() > 0 &&
          SamePoint(other.Node(0)->Position, mesh.Node(0)->Position))
        return int(k);
    }
    return -1;
  };
  for (int i = 1; i <= layout.Count(); ++i) {
    const auto* p = dynamic_cast<const MeshPatternPartyp*>(layout.Part(i));
    if (!p) continue;
    outlines.push_back(PatternOutlineOf(*p, meshLines, strainMap));
    if (!p->FlatMesh()) {
      pieceOf.push_back(-1);
    } else if (const int original = copyOf(*p); original >= 0) {
      pieceOf.push_back(original);
    } else {
      pieceOf.push_back(int(pieces.size()));
      pieces.push_back(p->FlatMesh());
      sources.push_back(p->Source());
    }
  }
  const std::vector<TzvSeam> seams = FindSeams(pieces);
  for (std::size_t i = 0; i < outlines.size(); ++i)
    if (pieceOf[i] >= 0) AddSeamRuns(outlines[i], seams, pieceOf[i], *pieces[std::size_t(pieceOf[i])]);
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
