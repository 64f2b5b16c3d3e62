// A mesh part with "Mesh Auto Pieces" unfolds into one pattern part per piece, named after
// the part, sharing one record of the seams and the curvature bound.
#include "design/MeshPieces.h"

#include "design/MeshDesignImporter.h"
#include "design/MeshPart.h"
#include "design/MeshPatternPart.h"
#include "design/PatternOutlines.h"
#include "design/UnfoldDesign.h"
#include "flatten/MeshProgresser.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Imports the dome mesh from the Library folder two levels above the fixtures folder; on failure
// the importer's text is reported and a null design is returned, which callers check.
std::unique_ptr<Assemblytyp> Dome() {
  const std::filesystem::path file =
      std::filesystem::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "dome.stl";
  TzvMeshDesignImporter importer;
  std::unique_ptr<Assemblytyp> design;
  EXPECT_TRUE(importer.ImportFile(file.string(), design)) << importer.FailureText();
  return design;
}

// Cancels at the first idle call.
class Cancelling : public TzvMESHProgresser {
 public:
  // Cancels on every Idle call, so the unfold stops at the first one.
  void Idle() override { Cancel(); }
};

}  // namespace

TEST(MeshPieces, EachPieceIsAPatternNamedAfterItsPartAndTheSeamsAreShared) {
  auto design = Dome();
  ASSERT_TRUE(design);
  // Positions in an assembly count from 1, so Part(1) is the first part.
  auto* mesh = dynamic_cast<MeshPartyp*>(design->Part(1));
  ASSERT_NE(mesh, nullptr);
  mesh->LocalOptions().LocalOptions = 1;
  mesh->LocalOptions().AutoPieces = true;
  mesh->LocalOptions().StrainLimit = 0.03;
  ASSERT_TRUE(WantsAutoPieces(*mesh));
  auto layout = UnfoldDesign(*design, nullptr, nullptr);
  ASSERT_TRUE(layout);
  ASSERT_GE(layout->Count(), 2);
  const auto* first = dynamic_cast<MeshPatternPartyp*>(layout->Part(1));
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->PieceSet());
  const TzvMeshPieceSet& set = *first->PieceSet();
  // Each part of the layout is a piece: the shared record counts as many pieces as the layout
  // holds.
  EXPECT_EQ(set.Count, layout->Count());
  EXPECT_EQ(set.StrainLimit, 0.03);
  EXPECT_GT(set.CurvatureBound, 1.0);
  ASSERT_FALSE(set.Seams.empty());
  int faces = 0;
  const std::vector<TzvPatternOutline> outlines = LayoutPatternOutlines(*layout, false, false);
  // Pieces are numbered from 1, like layout positions, while outlines are indexed from 0, hence i
  // − 1.
  for (int i = 1; i <= layout->Count(); ++i) {
    const auto* p = dynamic_cast<MeshPatternPartyp*>(layout->Part(i));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PieceNumber(), i);
    EXPECT_EQ(p->PieceSet(), first->PieceSet());
    EXPECT_EQ(p->PieceName(), "Mesh-1 P" + std::to_string(i));
    // The piece's name is the pattern's name wherever parts are named (lists, exports).
    EXPECT_EQ(p->Name(), p->PieceName());
    EXPECT_EQ(layout->PartName(i), p->PieceName());
    EXPECT_EQ(outlines[static_cast<std::size_t>(i - 1)].Name, p->PieceName());
    EXPECT_TRUE(p->Measure().Within(0.03)) << p->Measure().MaxStrain;
    faces += static_cast<int>(p->PieceFaces().size());
  }
  // The faces of all pieces add up to the face count of the whole mesh.
  EXPECT_EQ(faces, mesh->FaceModel().FaceCount());
  for (const TzvSeam& seam : set.Seams)
    for (const TzvSeamSide& side : seam.Sides) {
      // Seam sides name pieces by a 0-based index, unlike PieceNumber.
      EXPECT_GE(side.Piece, 0);
      EXPECT_LT(side.Piece, set.Count);
    }
  // A piece unfolded again (as the desktop program's Unfold does) is the same piece.
  auto* again = dynamic_cast<MeshPatternPartyp*>(layout->Part(2));
  const std::size_t count = again->PieceFaces().size();
  // Unfolding a piece again keeps its faces and gives a flat mesh with one border.
  ASSERT_TRUE(again->Unfold(nullptr, nullptr));
  EXPECT_EQ(again->FlatMesh()->BorderCount(), 1);
  EXPECT_EQ(again->PieceFaces().size(), count);
  EXPECT_TRUE(again->Measure().Within(0.03)) << again->Measure().MaxStrain;
}

TEST(MeshPieces, ACancelLeavesNoPatterns) {
  auto design = Dome();
  ASSERT_TRUE(design);
  auto* mesh = dynamic_cast<MeshPartyp*>(design->Part(1));
  mesh->LocalOptions().AutoPieces = true;
  mesh->LocalOptions().StrainLimit = 0.03;
  Cancelling progress;
  std::vector<std::unique_ptr<MeshPatternPartyp>> patterns;
  // On cancel no partial patterns are returned, and UnfoldDesign gives no layout.
  EXPECT_FALSE(UnfoldMeshPieces(*mesh, &progress, nullptr, patterns));
  EXPECT_TRUE(patterns.empty());
  EXPECT_EQ(UnfoldDesign(*design, &progress, nullptr), nullptr);
}
