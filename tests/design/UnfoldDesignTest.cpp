// Unfolding a design into an arranged layout, and dropping the layout when one unfold fails.
#include "design/UnfoldDesign.h"

#include "design/MeshDesignImporter.h"
#include "design/MeshPart.h"
#include "design/MeshPatternPart.h"
#include "flatten/MeshProgresser.h"

#include "../facemodel/ReaderFixtures.h"

#include <gtest/gtest.h>

namespace {

// Two flat squares of two triangles each, apart from each other: two mesh parts.
std::string TwoSquaresOBJ() {
  return "v 0 0 0\nv 10 0 0\nv 10 10 0\nv 0 10 0\n"
         "v 50 0 0\nv 70 0 0\nv 70 20 0\nv 50 20 0\n"
         "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\n";
}

std::unique_ptr<Assemblytyp> Import(const std::string& bytes) {
  TzvMeshDesignImporter importer;
  std::unique_ptr<Assemblytyp> design;
  EXPECT_TRUE(importer.ImportBytes("squares.obj", bytes, design)) << importer.FailureText();
  return design;
}

// Cancels the unfold of the n-th part that starts.
class CancellingProgresser : public TzvMESHProgresser {
 public:
  explicit CancellingProgresser(int cancelAt) : FCancelAt(cancelAt) {}
  void Begin(int n) override {
    TzvMESHProgresser::Begin(n);
    if (++FStarted == FCancelAt) Cancel();
  }
  void Idle() override {
    if (FStarted == FCancelAt) Cancel();
  }
  std::vector<std::string> captions;
  void SetCaption(const std::string& text) override { captions.push_back(text); }

 private:
  int FCancelAt;
  int FStarted = 0;
};

}  // namespace

TEST(UnfoldDesign, EveryMeshPartBecomesAnArrangedPattern) {
  auto design = Import(TwoSquaresOBJ());
  ASSERT_TRUE(design);
  ASSERT_EQ(design->Count(), 2);
  CancellingProgresser progress(0);
  auto layout = UnfoldDesign(*design, &progress, nullptr);
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->Count(), 2);
  EXPECT_EQ(progress.captions, (std::vector<std::string>{"Mesh-1", "Mesh-2"}));
  auto* second = dynamic_cast<MeshPatternPartyp*>(layout->Part(2));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Source(), design->Part(2));
  // Widths 10 and 20: gap 1.5, the second starts at 11.5; bottoms on the X axis.
  const TzvExtents box = second->Extents();
  EXPECT_NEAR(box.Min.x, 11.5, 1e-6);
  EXPECT_NEAR(box.Min.y, 0.0, 1e-6);
  EXPECT_NEAR(layout->Part(1)->Extents().Min.x, 0.0, 1e-6);
}

TEST(UnfoldDesign, ACancelledUnfoldDropsTheWholeLayout) {
  auto design = Import(TwoSquaresOBJ());
  ASSERT_TRUE(design);
  CancellingProgresser progress(2);
  EXPECT_EQ(UnfoldDesign(*design, &progress, nullptr), nullptr);
}

TEST(UnfoldDesign, ADesignWithoutMeshPartsGivesAnEmptyLayout) {
  Assemblytyp empty;
  auto layout = UnfoldDesign(empty, nullptr, nullptr);
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->IsEmpty());
}
