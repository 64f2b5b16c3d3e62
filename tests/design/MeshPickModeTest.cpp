// Node mode and face mode on a grid, below their commands: the pickable entities, picking,
// extending the chain, the highlight list, splitting along the chain and recombining, and
// deleting chosen faces with the model staying valid.
#include "commands/MeshPickMode.h"

#include <gtest/gtest.h>

#include "../flatten/FaceModelFixtures.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "design/MeshPartSplit.h"
#include "facemodel/ZelFaceModelCheck.h"
#include "views/ZelEntity.h"

namespace {

// A design holding one mesh part over a flat grid of unit quads.
struct GridDesign {
  explicit GridDesign(int columns = 6, int rows = 3) {
    auto part = std::make_unique<MeshPartyp>(fixtures::Grid(columns, rows));
    mesh = part.get();
    design.AddPart(std::move(part));
  }
  TzvFACNode* Node(int x, int y) const { return fixtures::NodeAt(mesh->FaceModel(), x, y); }
  Assemblytyp design;
  MeshPartyp* mesh = nullptr;
};

std::string Problems(TzvFACModel& model) {
  TzvFACCheckOptions edited;
  edited.Connected = false;
  edited.Sorted = false;
  std::string all;
  for (const std::string& p : FACCheckModel(model, edited)) all += p + "\n";
  return all;
}

}  // namespace

TEST(NodePickMode, PicksExtendsTruncatesAndHighlights) {
  GridDesign g;
  TzvMeshPickMode mode(TzvMeshPickMode::Items::Nodes, g.mesh);
  TzvEntities& pickable = mode.PrepareEntities();
  ASSERT_EQ(pickable.Count(), 7 * 4);
  TzvFACNodePatch& chain = g.mesh->Patterns().NodePatch();

  EXPECT_TRUE(mode.Pick(mode.EntityOf(g.Node(0, 1)), &g.design));
  EXPECT_EQ(mode.PickedItem(), g.Node(0, 1));
  EXPECT_EQ(mode.PickedEntity(), mode.EntityOf(g.Node(0, 1)));
  EXPECT_EQ(mode.Part(), g.mesh);
  // Five columns away along the row: the whole row segment, in walking order.
  EXPECT_TRUE(mode.Pick(mode.EntityOf(g.Node(5, 1)), &g.design));
  ASSERT_EQ(chain.Count(), 6);
  for (int x = 0; x <= 5; ++x) EXPECT_EQ(chain.Node(x), g.Node(x, 1));
  ASSERT_EQ(mode.Highlights().Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mode.Highlights().Item(i)->Source(), chain.Node(i));

  // A chosen node in the middle cuts the chain back to just before it.
  EXPECT_TRUE(mode.Pick(mode.EntityOf(g.Node(3, 1)), &g.design));
  EXPECT_EQ(chain.Count(), 3);
  EXPECT_EQ(mode.Highlights().Count(), 3);

  // An entity that shows no node changes nothing.
  TzvEntities stray;
  EXPECT_FALSE(mode.Pick(&stray, &g.design));
  EXPECT_FALSE(mode.Pick(nullptr, &g.design));
  EXPECT_EQ(chain.Count(), 3);
}

TEST(NodePickMode, ChainAcrossTheGridSplitsIntoTwoPartsAndASlitRecombines) {
  GridDesign g;
  TzvMeshPickMode mode(TzvMeshPickMode::Items::Nodes, g.mesh);
  mode.PrepareEntities();
  mode.Pick(mode.EntityOf(g.Node(0, 1)), &g.design);
  mode.Pick(mode.EntityOf(g.Node(6, 1)), &g.design);
  ASSERT_EQ(g.mesh->Patterns().NodeCount(), 7);

  TzvMeshSplitResult split = SplitMeshPart(g.design, *g.mesh);
  ASSERT_EQ(split.Outcome, TzvMeshSplitOutcome::Split);
  ASSERT_EQ(split.Pieces.size(), 2u);
  ASSERT_EQ(g.design.Count(), 2);  // the split part is gone, its pieces are parts of their own
  EXPECT_EQ(g.design.Part(1), split.Pieces[0]);
  int faces = 0;
  for (MeshPartyp* piece : split.Pieces) {
    faces += piece->FaceModel().FaceCount();
    EXPECT_EQ(Problems(piece->FaceModel()), "");
    EXPECT_EQ(piece->FaceModel().BorderCount(), 1);
    EXPECT_EQ(piece->FaceModel().Owner, piece);
  }
  EXPECT_EQ(faces, 18);
  EXPECT_EQ(split.Pieces[0]->FaceModel().FaceCount() * split.Pieces[1]->FaceModel().FaceCount(), 6 * 12);

  // A chain from the border into the middle only slits the part; recombining closes the slit.
  GridDesign s;
  const int openBefore = fixtures::OpenRidgeCount(s.mesh->FaceModel());
  TzvMeshPickMode slit(TzvMeshPickMode::Items::Nodes, s.mesh);
  slit.PrepareEntities();
  slit.Pick(slit.EntityOf(s.Node(0, 1)), &s.design);
  slit.Pick(slit.EntityOf(s.Node(3, 1)), &s.design);
  EXPECT_EQ(SplitMeshPart(s.design, *s.mesh).Outcome, TzvMeshSplitOutcome::OnePiece);
  EXPECT_EQ(s.mesh->Patterns().NodeCount(), 0);
  EXPECT_EQ(fixtures::OpenRidgeCount(s.mesh->FaceModel()), openBefore + 6);  // each cut ridge: two open ones
  TzvMeshSplitResult joined = RecombineMeshPart(s.design, *s.mesh);
  ASSERT_EQ(joined.Outcome, TzvMeshSplitOutcome::Split);
  ASSERT_EQ(joined.Pieces.size(), 1u);
  EXPECT_EQ(s.design.Count(), 1);
  EXPECT_EQ(fixtures::OpenRidgeCount(joined.Pieces[0]->FaceModel()), openBefore);
  EXPECT_EQ(Problems(joined.Pieces[0]->FaceModel()), "");

  // Fewer than two chosen nodes: no splitter, nothing happens.
  EXPECT_EQ(SplitMeshPart(s.design, *joined.Pieces[0]).Outcome, TzvMeshSplitOutcome::NoSplitter);
}

TEST(FacePickMode, PicksAndDeletesFacesAndTheModelStaysValid) {
  GridDesign g(3, 2);
  TzvMeshPickMode mode(TzvMeshPickMode::Items::Faces, g.mesh);
  ASSERT_EQ(mode.PrepareEntities().Count(), 6);
  TzvFACModel& model = g.mesh->FaceModel();
  TzvFACFace* corner = model.FaceAt(0);
  TzvFACFace* middle = model.FaceAt(4);
  EXPECT_TRUE(mode.Pick(mode.EntityOf(corner), &g.design));
  EXPECT_TRUE(mode.Pick(mode.EntityOf(middle), &g.design));
  EXPECT_EQ(mode.Highlights().Count(), 2);
  // Picking a chosen face again unchooses it.
  EXPECT_TRUE(mode.Pick(mode.EntityOf(middle), &g.design));
  EXPECT_EQ(g.mesh->Patterns().FaceCount(), 1);
  EXPECT_TRUE(mode.Pick(mode.EntityOf(middle), &g.design));

  g.mesh->Patterns().DeleteChosenFaces();
  EXPECT_EQ(model.FaceCount(), 4);
  EXPECT_FALSE(g.mesh->Patterns().HasChosenFaces());
  EXPECT_EQ(Problems(model), "");
  // The deleted faces' entities no longer name them; a new preparation shows the rest.
  EXPECT_EQ(mode.Pickable().Item(0)->Source(), nullptr);
  EXPECT_EQ(mode.PrepareEntities().Count(), 4);
  EXPECT_EQ(mode.EntityOf(corner), nullptr);
}
