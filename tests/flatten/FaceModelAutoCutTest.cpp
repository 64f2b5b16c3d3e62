// The automatic cut opens a face model into a disc through the node-mode splitter.
#include "flatten/ZelFaceModelAutoCut.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "FaceModelFixtures.h"

namespace {

// A closed unit cube of six quads, counter-clockwise seen from outside.
class CubeSource : public TzvFACSourceImporter {
 public:
  bool Import() override {
    const auto corner = [](int i) {
      return TmvPoint{static_cast<double>(i & 1), static_cast<double>((i >> 1) & 1), static_cast<double>(i >> 2), 1.0};
    };
    const std::array<std::array<int, 4>, 6> quads = {
        {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}};
    for (const auto& q : quads) {
      TzvFACFaceData data;
      for (int i : q) data.AddPoint(corner(i));
      AddFace(data);
    }
    return true;
  }
};

}  // namespace

TEST(FaceModelAutoCut, AnAnnulusBecomesADiscAlongOneChainFromBorderToBorder) {
  // 5 x 5 cells without the middle one: an outer and an inner border.
  auto model = fixtures::Grid(5, 5, {12});
  ASSERT_TRUE(model);
  ASSERT_EQ(model->BorderCount(), 2);
  const int faces = model->FaceCount();
  const TzvFACAutoCutResult cut = CutToDisc(*model);
  EXPECT_TRUE(cut.Disc);
  EXPECT_EQ(model->BorderCount(), 1);
  EXPECT_EQ(model->FaceCount(), faces);
  ASSERT_EQ(cut.Chains.size(), 1u);
  // The shortest join of the two borders: two ridges across the two-cell-wide ring.
  EXPECT_EQ(cut.Chains[0].size(), 3u);
}

TEST(FaceModelAutoCut, AClosedBoxBecomesADisc) {
  auto models = fixtures::BuildModels(std::make_unique<CubeSource>());
  ASSERT_EQ(models.size(), 1u);
  TzvFACModel& model = *models.front();
  ASSERT_EQ(model.BorderCount(), 0);
  const TzvFACAutoCutResult cut = CutToDisc(model);
  EXPECT_TRUE(cut.Disc);
  EXPECT_EQ(model.BorderCount(), 1);
  ASSERT_EQ(cut.Chains.size(), 1u);
  // From a corner to the opposite corner: three ridges.
  EXPECT_EQ(cut.Chains[0].size(), 4u);
}

TEST(FaceModelAutoCut, ADiscIsLeftAlone) {
  auto model = fixtures::Grid(3, 3);
  ASSERT_TRUE(model);
  const int nodes = model->NodeCount();
  const TzvFACAutoCutResult cut = CutToDisc(*model);
  EXPECT_TRUE(cut.Disc);
  EXPECT_TRUE(cut.Chains.empty());
  EXPECT_EQ(model->NodeCount(), nodes);
}

namespace {

// A tube one face wide: `around` quads (or pairs of triangles) in a ring between two
// borders, no inner node.
class RingSource : public TzvFACSourceImporter {
 public:
  RingSource(int around, bool triangles) : around_(around), triangles_(triangles) {}
  bool Import() override {
    const auto corner = [this](int i, int z) {
      const double a = 2 * kPi * (i % around_) / around_;
      return TmvPoint{std::cos(a), std::sin(a), static_cast<double>(z), 1.0};
    };
    const auto face = [this](std::initializer_list<TmvPoint> corners) {
      TzvFACFaceData data;
      for (const TmvPoint& p : corners) data.AddPoint(p);
      AddFace(data);
    };
    for (int i = 0; i < around_; ++i) {
      if (triangles_) {
        face({corner(i, 0), corner(i + 1, 0), corner(i + 1, 1)});
        face({corner(i, 0), corner(i + 1, 1), corner(i, 1)});
      } else {
        face({corner(i, 0), corner(i + 1, 0), corner(i + 1, 1), corner(i, 1)});
      }
    }
    return true;
  }

 private:
  int around_;
  bool triangles_;
};

}  // namespace

TEST(FaceModelAutoCut, ATubeOneFaceWideIsCutAcrossItsOneRing) {
  for (bool triangles : {false, true}) {
    SCOPED_TRACE(triangles ? "triangles" : "quads");
    auto models = fixtures::BuildModels(std::make_unique<RingSource>(8, triangles));
    ASSERT_EQ(models.size(), 1u);
    TzvFACModel& model = *models.front();
    ASSERT_EQ(model.BorderCount(), 2);
    const int faces = model.FaceCount();
    const TzvFACAutoCutResult cut = CutToDisc(model);
    EXPECT_TRUE(cut.Disc);
    EXPECT_EQ(model.BorderCount(), 1);
    EXPECT_EQ(model.FaceCount(), faces);
    ASSERT_EQ(cut.Chains.size(), 1u);
    // One ridge straight across the ring.
    EXPECT_EQ(cut.Chains[0].size(), 2u);
    // The strip has two more nodes than the ring: the ends of the cut ridge were doubled.
    EXPECT_EQ(model.NodeCount(), 18);
  }
}
