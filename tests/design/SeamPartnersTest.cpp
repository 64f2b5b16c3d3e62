// Selecting a piece on a layout shows each of its seams on both sides: on the piece and on
// its partner, where the layout places them, with the same seam id.
#include "design/SeamPartners.h"

#include "design/MeshDesignImporter.h"
#include "design/MeshPart.h"
#include "design/MeshPatternPart.h"
#include "design/UnfoldDesign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

std::unique_ptr<LayoutAssemblytyp> DomePieces(std::unique_ptr<Assemblytyp>& design) {
  const std::filesystem::path file =
      std::filesystem::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "dome.stl";
  TzvMeshDesignImporter importer;
  EXPECT_TRUE(importer.ImportFile(file.string(), design)) << importer.FailureText();
  if (!design) return nullptr;
  auto* mesh = dynamic_cast<MeshPartyp*>(design->Part(1));
  mesh->LocalOptions().LocalOptions = 1;
  mesh->LocalOptions().AutoPieces = true;
  mesh->LocalOptions().StrainLimit = 0.03;
  return UnfoldDesign(*design, nullptr, nullptr);
}

}  // namespace

TEST(SeamPartners, EverySeamOfTheSelectedPieceShowsOnBothSidesWherePlaced) {
  std::unique_ptr<Assemblytyp> design;
  auto layout = DomePieces(design);
  ASSERT_TRUE(layout);
  ASSERT_GE(layout->Count(), 2);
  auto* chosen = dynamic_cast<MeshPatternPartyp*>(layout->Part(1));
  ASSERT_NE(chosen, nullptr);
  const TzvMeshPieceSet& set = *chosen->PieceSet();
  std::map<int, const TzvSeam*> own;  // the chosen piece's seams
  for (const TzvSeam& seam : set.Seams)
    if (seam.Sides[0].Piece == 0 || seam.Sides[1].Piece == 0) own[seam.Id] = &seam;
  ASSERT_FALSE(own.empty());

  Partyp* selection[] = {chosen};
  const std::vector<TzvSeamPartnerSide> sides = SeamPartners(*layout, selection);
  std::map<int, int> count;
  for (const TzvSeamPartnerSide& side : sides) {
    ASSERT_TRUE(own.count(side.SeamId)) << side.SeamId;
    const TzvSeam& seam = *own[side.SeamId];
    ++count[side.SeamId];
    EXPECT_EQ(side.Selected, side.Pattern == chosen);
    // The side's points are the flat positions of one of the seam's sides on that piece,
    // placed by the layout.
    bool matches = false;
    for (const TzvSeamSide& data : seam.Sides) {
      if (data.Piece + 1 != side.Pattern->PieceNumber() || data.Nodes.size() != side.Points.size()) continue;
      bool all = true;
      for (std::size_t i = 0; i < data.Nodes.size(); ++i) {
        const TmvPoint at = TransformPoint(side.Pattern->GetTransform(),
                                           side.Pattern->FlatMesh()->Node(data.Nodes[i])->FlatPosition());
        all = all && Distance(at, side.Points[i]) < 1e-9;
      }
      matches = matches || all;
    }
    EXPECT_TRUE(matches) << "seam " << side.SeamId;
  }
  // Both sides of every seam of the piece, and at least one on another piece.
  EXPECT_EQ(count.size(), own.size());
  for (const auto& [id, n] : count) EXPECT_EQ(n, 2) << "seam " << id;
  bool partner = false;
  for (const TzvSeamPartnerSide& side : sides) partner = partner || !side.Selected;
  EXPECT_TRUE(partner);

  // Moving the partner on the layout moves its side with it.
  const TzvSeamPartnerSide* other = nullptr;
  for (const TzvSeamPartnerSide& side : sides)
    if (!side.Selected) other = &side;
  auto* moved = const_cast<MeshPatternPartyp*>(other->Pattern);
  const TmvPoint before = other->Points.front();
  const int id = other->SeamId;
  moved->SetTransform(Multiply(moved->GetTransform(), Translation(100.0, 0.0, 0.0)));
  bool found = false;
  for (const TzvSeamPartnerSide& side : SeamPartners(*layout, selection))
    if (side.SeamId == id && side.Pattern == moved) {
      EXPECT_NEAR(side.Points.front().x - before.x, 100.0, 1e-9);
      found = true;
    }
  EXPECT_TRUE(found);
}

TEST(SeamPartners, NothingSelectedOrNoPiecesShowsNothing) {
  std::unique_ptr<Assemblytyp> design;
  auto layout = DomePieces(design);
  ASSERT_TRUE(layout);
  EXPECT_TRUE(SeamPartners(*layout, {}).empty());
  // A mesh part is no piece.
  Partyp* mesh[] = {design->Part(1)};
  EXPECT_TRUE(SeamPartners(*design, mesh).empty());
}
