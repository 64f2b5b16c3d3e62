// The mesh part's patterns (selection, placement order, split) and the pattern part's unfold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "../flatten/FaceModelFixtures.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "design/MeshPatternPart.h"
#include "design/UnfoldReport.h"
#include "flatten/MeshProgresser.h"
#include "foundation/ZelOptions.h"
#include "foundation/ZelStream.h"

using fixtures::Grid;
using fixtures::NodeAt;

namespace {

// Options for a flat unfold that uses the part's own settings: LocalOptions 1 makes the part's
// record count over the globals, as the annulus tests show by switching it to 0, curvature is off,
// and a single pass is run.
TzvMESHOptionsData Planar() {
  TzvMESHOptionsData options;
  options.LocalOptions = 1;
  options.Curvature = false;
  options.UnfoldType = 0;
  options.Passes = 1;
  return options;
}

// Fixture over a 4 by 3 grid of cells, which has 5 × 4 = 20 nodes and 12 faces; the patterns
// object is built over the bare face model, and its options are replaced with the planar set
// before each test.
class MeshPartPatternsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = Grid(4, 3);
    ASSERT_NE(model, nullptr);
    patterns = std::make_unique<TzvMeshPartPatterns>(model.get());
    patterns->Options = Planar();
  }
  TzvFACNode* At(int x, int y) { return NodeAt(*model, x, y); }
  std::unique_ptr<TzvFACModel> model;
  std::unique_ptr<TzvMeshPartPatterns> patterns;
};

TEST_F(MeshPartPatternsTest, CreationRecordsThePlacementOrderOfEveryNode) {
  // Each of the 5 × 4 nodes gets a place in the order, whether it is chosen or not.
  ASSERT_EQ(patterns->OrderedNodeCount(), 20);
  // Without chosen nodes the order starts at the interior node nearest the interior centroid.
  EXPECT_EQ(patterns->OrderedNode(0), At(2, 1));
}

TEST_F(MeshPartPatternsTest, ChosenNodesAreSeededFirstAndReorderFollowsTheSelection) {
  // Toggling answers true when a node becomes chosen; the order then starts with the chosen nodes,
  // in the order they were picked.
  ASSERT_TRUE(patterns->ToggleNode(At(0, 0)));
  ASSERT_TRUE(patterns->ToggleNode(At(1, 0)));
  EXPECT_EQ(patterns->OrderedNode(0), At(0, 0));
  EXPECT_EQ(patterns->OrderedNode(1), At(1, 0));
  EXPECT_EQ(patterns->OrderedNodeCount(), 20);
  // Clearing the selection rebuilds the order, which falls back to the interior start node (2, 1).
  patterns->ClearNodes();
  EXPECT_EQ(patterns->NodeCount(), 0);
  EXPECT_EQ(patterns->OrderedNode(0), At(2, 1));
}

TEST_F(MeshPartPatternsTest, SplitNeedsTwoChosenNodes) {
  EXPECT_FALSE(patterns->HasSplit());
  // With no chosen nodes there is no splitter, even when a progresser is handed in.
  EXPECT_EQ(patterns->CreateSplitter(std::make_unique<TzvFACProgresser>()), nullptr);
  ASSERT_TRUE(patterns->ToggleNode(At(2, 0)));
  ASSERT_TRUE(patterns->ToggleNode(At(2, 3)));  // extends along the column
  // Nodes (2, 0) and (2, 3) both lie on the border of the three-row grid, so the column between
  // them divides the 12 faces into two results.
  EXPECT_TRUE(patterns->HasSplit());
  auto splitter = patterns->CreateSplitter(nullptr);
  ASSERT_NE(splitter, nullptr);
  ASSERT_TRUE(splitter->Execute());
  EXPECT_EQ(splitter->ResultCount(), 2);
  // The recombining splitter works on the same face model that the patterns were made over.
  auto recombine = patterns->CreateRecombineSplitter(nullptr);
  ASSERT_NE(recombine, nullptr);
  EXPECT_EQ(recombine->Model(), model.get());
}

TEST_F(MeshPartPatternsTest, FlatMeshUsesThePartsOwnOptionsWhenLocal) {
  // Passes is changed on the patterns only; the flat mesh carries 2, which shows it took the
  // part's own options because LocalOptions is 1.
  patterns->Options.Passes = 2;
  auto mesh = patterns->MakeFlatMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->NodeCount(), 20);
  EXPECT_EQ(mesh->Options.Passes, 2);
  // FindNode maps a face-model node to its flat node, whose Source points back to it.
  EXPECT_EQ(mesh->FindNode(At(1, 1))->Source, At(1, 1));
}

TEST_F(MeshPartPatternsTest, DeletingChosenFacesDropsTheNodeSelectionAndReorders) {
  ASSERT_TRUE(patterns->ToggleNode(At(0, 0)));
  // A node and a face are both chosen so that the test sees both selections dropped by the
  // deletion.
  ASSERT_TRUE(patterns->ToggleFace(model->FaceAt(0)));
  EXPECT_TRUE(patterns->HasChosenFaces());
  patterns->DeleteChosenFaces();
  // The 12 faces less the one chosen leave 11.
  EXPECT_EQ(model->FaceCount(), 11);
  EXPECT_EQ(patterns->NodeCount(), 0);
  EXPECT_FALSE(patterns->HasChosenFaces());
  // The order is rebuilt over the nodes left after the deletion.
  EXPECT_EQ(patterns->OrderedNodeCount(), model->NodeCount());
}

// Fixture that hands the grid to a mesh part, which owns the face model; nodes are then looked up
// through the part's face model.
class MeshPatternPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto model = Grid(4, 3);
    ASSERT_NE(model, nullptr);
    mesh = std::make_unique<MeshPartyp>(std::move(model));
    mesh->Patterns().Options = Planar();
  }
  TzvFACNode* At(int x, int y) { return NodeAt(mesh->FaceModel(), x, y); }
  std::unique_ptr<MeshPartyp> mesh;
};

TEST_F(MeshPatternPartTest, UnfoldEndToEndWritesTheTranscriptAndRefreshesTheOrder) {
  TzvMeshPartPatterns& patterns = mesh->Patterns();
  // (3, 2) is an interior node of the 4 by 3 grid, chosen here to seed the unfold.
  ASSERT_TRUE(patterns.ToggleNode(At(3, 2)));
  auto part = CreatePatternPart(*mesh);
  EXPECT_EQ(part->Source(), mesh.get());
  EXPECT_EQ(part->KindName(), "Pattern");
  // A new pattern part has no flattener until it is unfolded.
  EXPECT_FALSE(part->HasFlattener());
  TzvStringStream transcript;
  // UnfoldAndMeasure runs the unfold, writes its log to the transcript and returns counts and
  // errors; Ok must hold before the other fields are read.
  const TzvUnfoldStatistics s = UnfoldAndMeasure(*part, nullptr, &transcript);
  ASSERT_TRUE(s.Ok);
  ASSERT_TRUE(part->HasFlattener());
  ASSERT_NE(part->FlatMesh(), nullptr);
  EXPECT_EQ(s.Placed, 20);
  // On a planar grid no edge length has to change, so the largest edge error stays near zero.
  EXPECT_LT(s.EdgeErrorMax, 1e-9);
  EXPECT_GE(s.Seconds, 0.0);
  // The chosen node is placed first, and the order on the patterns is refreshed so that it starts
  // with that node too.
  EXPECT_EQ(part->Flattener()->PlacedNode(0)->Source, At(3, 2));
  EXPECT_EQ(patterns.OrderedNode(0), At(3, 2));
  EXPECT_NE(transcript.Text().find("[FLATTENNING MESH]"), std::string::npos);
  EXPECT_NE(transcript.Text().find("Total Moment:"), std::string::npos);
  EXPECT_NE(transcript.Text().find("[COMPLETE]"), std::string::npos);

  // The unfold was timed (the batch tool reports it per mesh).
  EXPECT_GT(part->UnfoldSeconds(), 0.0);

  // A second unfold starts over on a new mesh.
  ASSERT_TRUE(part->Unfold(nullptr, nullptr));
  ASSERT_NE(part->FlatMesh(), nullptr);
  // After the second unfold the flattener refers to the new flat mesh and has placed all 20 nodes
  // again.
  EXPECT_EQ(part->Flattener()->Mesh(), part->FlatMesh());
  EXPECT_EQ(part->Flattener()->PlacedCount(), 20);
}

// A chosen corner is the seed: the planar grid unfolds congruent from it as from
// an interior node.
TEST_F(MeshPatternPartTest, UnfoldFromAChosenCornerIsCongruent) {
  // The four corners of the 4 by 3 grid and the interior node (2, 1); each pass clears the
  // selection so that a single node seeds the unfold.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{4, 0}, std::pair{4, 3}, std::pair{0, 3}, std::pair{2, 1}}) {
    SCOPED_TRACE("seed (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    TzvMeshPartPatterns& patterns = mesh->Patterns();
    patterns.ClearNodes();
    ASSERT_TRUE(patterns.ToggleNode(At(x, y)));
    auto part = CreatePatternPart(*mesh);
    const TzvUnfoldStatistics s = UnfoldAndMeasure(*part, nullptr, nullptr);
    ASSERT_TRUE(s.Ok);
    EXPECT_EQ(s.Placed, 20);
    EXPECT_EQ(part->Flattener()->PlacedNode(0)->Source, At(x, y));
    EXPECT_LT(s.EdgeErrorMax, 1e-9);
  }
}

TEST(MeshPatternPartPeaksTest, PeakOfASaddleUnfoldHoldsTheMostStrainedNode) {
  // The height 0.2·((x−3)² − (y−3)²) makes a saddle centred on node (3, 3) of the 6 by 6 grid: it
  // is 1.8 at (0, 3), −1.8 at (3, 0) and 0 at the corners, so the surface cannot lie flat without
  // strain.
  auto model = Grid(6, 6, {}, [](double x, double y) { return 0.2 * ((x - 3) * (x - 3) - (y - 3) * (y - 3)); });
  ASSERT_NE(model, nullptr);
  MeshPartyp mesh(std::move(model));
  mesh.Patterns().Options = Planar();
  MeshPatternPartyp part(&mesh);
  // Peaks exist only once a flattener does.
  EXPECT_EQ(part.Peaks(), nullptr);
  ASSERT_TRUE(part.Unfold(nullptr, nullptr));
  ASSERT_NE(part.Peaks(), nullptr);
  // Peaks are not searched during the unfold: the count stays 0 until FindPeaks runs.
  EXPECT_EQ(part.Peaks()->PeakCount(), 0);
  TzvMESH2DNode* strongest = part.Peaks()->StrongestFreeNode();
  ASSERT_NE(strongest, nullptr);
  part.Peaks()->FindPeaks();
  ASSERT_EQ(part.Peaks()->PeakCount(), 1);
  const TzvMESHStrainContour* band = part.Peaks()->Peak(0)->Contour(0);
  // The first contour of the first peak starts at the node that StrongestFreeNode named before the
  // search.
  EXPECT_EQ(band->Node(0), strongest);
  // The nodes reached from the peak node are in its band; a negative peak holds its node alone.
  for (int i = 1; i < band->Count(); ++i) EXPECT_TRUE(band->InBand(*band->Node(i)));
  if (strongest->Strain() < 0) {
    EXPECT_EQ(band->Count(), 1);
  }
  // Dropping the flattener drops the peaks with it.
  part.DropFlattener();
  EXPECT_EQ(part.Peaks(), nullptr);
}

TEST_F(MeshPatternPartTest, EnsureUnfoldedUnfoldsOnlyWithoutFlattener) {
  MeshPatternPartyp part(mesh.get());
  // EnsureUnfolded unfolds only when the part has no flattener; otherwise it answers true and
  // keeps the same one, as the pointer check shows.
  ASSERT_TRUE(part.EnsureUnfolded());
  ASSERT_TRUE(part.HasFlattener());
  const TzvMESHUnfoldFlattener* flattener = part.Flattener();
  EXPECT_TRUE(part.EnsureUnfolded());
  EXPECT_EQ(part.Flattener(), flattener);
  part.DropFlattener();
  // After DropFlattener, the next call unfolds again.
  EXPECT_TRUE(part.EnsureUnfolded());
  EXPECT_TRUE(part.HasFlattener());
}

// Regression: a copy of an unfolded pattern (Duplicate, the clipboard) kept only the link
// to its mesh part and drew nothing.
TEST_F(MeshPatternPartTest, CopyOfAnUnfoldedPatternHasTheSamePattern) {
  MeshPatternPartyp part(mesh.get());
  ASSERT_TRUE(part.EnsureUnfolded());
  // Clone gives the copy its own flat mesh rather than a shared one, with every node at the same
  // flat position.
  auto clone = part.Clone();
  auto* copy = dynamic_cast<MeshPatternPartyp*>(clone.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->FlatMesh(), nullptr);
  ASSERT_NE(copy->FlatMesh(), part.FlatMesh());
  ASSERT_EQ(copy->FlatMesh()->NodeCount(), part.FlatMesh()->NodeCount());
  for (int i = 0; i < part.FlatMesh()->NodeCount(); ++i) {
    const TmvPoint a = part.FlatMesh()->Node(i)->FlatPosition();
    const TmvPoint b = copy->FlatMesh()->Node(i)->FlatPosition();
    EXPECT_DOUBLE_EQ(a.x, b.x) << "node " << i;
    EXPECT_DOUBLE_EQ(a.y, b.y) << "node " << i;
  }
  // A pattern that was never unfolded stays that way when copied.
  MeshPatternPartyp fresh(mesh.get());
  // A part without a flat mesh is cloned without one.
  auto freshCopy = fresh.Clone();
  EXPECT_EQ(dynamic_cast<MeshPatternPartyp*>(freshCopy.get())->FlatMesh(), nullptr);
}

// Cancels as soon as the placement starts.
class CancellingProgresser : public TzvMESHProgresser {
 public:
  // Phase 2 is the placement; cancelling on its first position report makes Unfold answer false.
  void SetPhase2Position(int) override { Cancel(); }
};

TEST_F(MeshPatternPartTest, CancelledUnfoldAnswersFalse) {
  MeshPatternPartyp part(mesh.get());
  CancellingProgresser progresser;
  EXPECT_FALSE(part.Unfold(&progresser, nullptr));
}

TEST_F(MeshPatternPartTest, SourceThatGoesFirstIsForgotten) {
  MeshPatternPartyp part(mesh.get());
  auto copy = part.Clone();
  // The copy links to the same mesh part as the original.
  EXPECT_EQ(static_cast<MeshPatternPartyp&>(*copy).Source(), mesh.get());
  // Destroying the mesh part clears Source in both the part and its copy.
  mesh.reset();
  EXPECT_EQ(part.Source(), nullptr);
  EXPECT_EQ(static_cast<MeshPatternPartyp&>(*copy).Source(), nullptr);
  // Without a source, Unfold fails and no flattener is made.
  EXPECT_FALSE(part.Unfold(nullptr, nullptr));
  EXPECT_FALSE(part.HasFlattener());
}

}  // namespace

// A ring of cells (a planar annulus): not a disc until it is cut.
class MeshPatternPartAnnulusTest : public ::testing::Test {
 protected:
  // This grid gives a face model with two borders, as the first annulus test checks, so the part
  // is a ring and not a disc.
  void SetUp() override {
    auto model = Grid(5, 5, {12});
    ASSERT_NE(model, nullptr);
    mesh = std::make_unique<MeshPartyp>(std::move(model));
    mesh->Patterns().Options = Planar();
  }
  std::unique_ptr<MeshPartyp> mesh;
};

TEST_F(MeshPatternPartAnnulusTest, WithoutTheCutThePartIsNamedNotADisc) {
  auto part = CreatePatternPart(*mesh);
  TzvStringStream transcript;
  const TzvUnfoldStatistics s = UnfoldAndMeasure(*part, nullptr, &transcript);
  ASSERT_TRUE(s.Ok);
  // Without a cut the ring keeps its two borders, so the unfold succeeds but is reported as no
  // disc, with the overlap count in the transcript and both a flipped field and a false disc field
  // in the JSON.
  EXPECT_FALSE(s.Disc);
  EXPECT_FALSE(part->IsDiscPattern());
  EXPECT_EQ(mesh->FaceModel().BorderCount(), 2);
  EXPECT_NE(transcript.Text().find("Overlapping Faces:"), std::string::npos) << transcript.Text();
  EXPECT_NE(transcript.Text().find("Not a disc"), std::string::npos) << transcript.Text();
  EXPECT_NE(UnfoldStatisticsJson(s).find("\"flipped\": "), std::string::npos);
  EXPECT_NE(UnfoldStatisticsJson(s).find("\"disc\": false"), std::string::npos);
}

TEST_F(MeshPatternPartAnnulusTest, TheLocalAutoCutAndRelaxationOpenTheRingAndKeepItExact) {
  // The globals say no; the part's own record (Local) says yes, and is what counts.
  TzvOptionVariables& globals = TzvOptionVariables::Instance();
  // The option globals are one shared instance, so this test sets them explicitly instead of
  // relying on their current state.
  globals.MeshAutoCut.SetValue(false);
  globals.MeshRelaxation.SetValue(false);
  // These local values win because Planar set LocalOptions to 1.
  mesh->LocalOptions().AutoCut = true;
  mesh->LocalOptions().Relaxation = true;
  auto part = CreatePatternPart(*mesh);
  TzvStringStream transcript;
  const TzvUnfoldStatistics s = UnfoldAndMeasure(*part, nullptr, &transcript);
  ASSERT_TRUE(s.Ok);
  EXPECT_TRUE(s.Disc);
  EXPECT_EQ(s.Flipped, 0);
  EXPECT_LT(s.EdgeErrorMax, 1e-6);
  // The cut changes the mesh part's own face model: its two borders become one, cut along a single
  // chain of nodes.
  EXPECT_EQ(mesh->FaceModel().BorderCount(), 1);
  ASSERT_EQ(part->AutoCut().Chains.size(), 1u);
  EXPECT_TRUE(part->Flattener()->RelaxResult.Relaxed);
  EXPECT_NE(transcript.Text().find("Auto Cut Along Nodes: "), std::string::npos) << transcript.Text();
  // With the cut done, the transcript no longer calls the part not a disc.
  EXPECT_EQ(transcript.Text().find("Not a disc"), std::string::npos) << transcript.Text();

  // Global: the part reads the globals again, which are off.
  mesh->LocalOptions().LocalOptions = 0;
  auto again = CreatePatternPart(*mesh);
  ASSERT_TRUE(again->Unfold(nullptr, nullptr));
  EXPECT_FALSE(again->Flattener()->RelaxResult.Relaxed);
  globals.MeshRelaxation.SetValue(true);
  ASSERT_TRUE(again->Unfold(nullptr, nullptr));
  EXPECT_TRUE(again->Flattener()->RelaxResult.Relaxed);
  // Reset so that later tests see relaxation off.
  globals.MeshRelaxation.SetValue(false);
}

TEST_F(MeshPatternPartAnnulusTest, APartThatIsNoDiscAndIsNotRelaxedIsReportedAsLeftAsGrown) {
  // With AutoCut off the ring stays uncut, so each pass unfolds a part that is no disc.
  mesh->LocalOptions().LocalOptions = 1;
  mesh->LocalOptions().AutoCut = false;
  for (const bool relax : {false, true}) {
    mesh->LocalOptions().Relaxation = relax;
    auto part = CreatePatternPart(*mesh);
    TzvStringStream transcript;
    const TzvUnfoldStatistics s = UnfoldAndMeasure(*part, nullptr, &transcript);
    ASSERT_TRUE(s.Ok);
    EXPECT_FALSE(s.Disc);
    // Relaxed where it can be: the ring is relaxed from its grown placement.
    EXPECT_EQ(part->LeftAsGrown(), !relax);
    EXPECT_EQ(s.LeftAsGrown, !relax);
    // The transcript names the left-as-grown state together with the flipped count, and does so
    // only when the ring was not relaxed.
    const bool said = transcript.Text().find(" left as grown, Overlapping Faces: " + std::to_string(s.Flipped)) !=
                      std::string::npos;
    EXPECT_EQ(said, !relax) << transcript.Text();
    // The JSON field follows the same rule.
    EXPECT_NE(UnfoldStatisticsJson(s).find(relax ? "\"left_as_grown\": false" : "\"left_as_grown\": true"),
              std::string::npos);
  }
}
