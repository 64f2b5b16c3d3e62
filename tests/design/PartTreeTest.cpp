// The part tree above the base part: transformed, dimension, entity and layout parts, and the
// layout assembly's row.
#include "design/EntityPart.h"
#include "layout/LayoutPart.h"
#include "views/ZelEntityKinds.h"

#include <gtest/gtest.h>

namespace {

// A layout part that draws a w x h rectangle from (x0, y0).
class BoxPart : public LayoutPartyp {
 public:
  BoxPart(double x0, double y0, double w, double h) : FX(x0), FY(y0), FW(w), FH(h) {}
  std::unique_ptr<Partyp> Clone() const override {
    auto copy = std::make_unique<BoxPart>(FX, FY, FW, FH);
    copy->Assign(*this);
    return copy;
  }
  int applied = 0;

 protected:
  void DrawOwn(TzvCADStream& s) const override {
    const TmvPoint pts[] = {MakePoint(FX, FY, 0), MakePoint(FX + FW, FY, 0), MakePoint(FX + FW, FY + FH, 0),
                            MakePoint(FX, FY + FH, 0), MakePoint(FX, FY, 0)};
    s.Polyline(pts);
  }
  void ApplyParameter(DimensionGrouptyp&, Dimensiontyp& p) override { applied = p.AsInteger(); }

 private:
  double FX, FY, FW, FH;
};

struct ChangeCounter : TzvEventObject {
  int count = 0;
  void On() { ++count; }
};

}  // namespace

TEST(LayoutAssembly, ArrangeTenTwentyThirtyThroughTheParts) {
  LayoutAssemblytyp layout;
  layout.AddPart(std::make_unique<BoxPart>(0, 0, 10, 4));
  layout.AddPart(std::make_unique<BoxPart>(-7, 2, 20, 4));
  layout.AddPart(std::make_unique<BoxPart>(3, -1, 30, 4));
  static_cast<LayoutPartyp*>(layout.Part(2))->SetTransform(RotationZ(0.3));  // an earlier turn is dropped
  layout.Arrange();
  const double lefts[] = {0.0, 12.0, 34.0};
  for (int i = 1; i <= 3; ++i) {
    const TzvExtents box = layout.Part(i)->Extents();
    EXPECT_NEAR(box.Min.x, lefts[i - 1], 1e-9) << i;
    EXPECT_NEAR(box.Min.y, 0.0, 1e-9) << i;
  }
  const TzvExtents all = layout.Extents();
  EXPECT_NEAR(all.Max.x, 64.0, 1e-9);
  EXPECT_NEAR(layout.RowSize().x, 60.0, 1e-9);
  EXPECT_NEAR(layout.LargestPartSize().x, 30.0, 1e-9);
}

TEST(LayoutAssembly, EmptyLayoutArrangesToNothingAndLayoutPartsHaveNoSourceOrPath) {
  LayoutAssemblytyp layout;
  layout.Arrange();
  EXPECT_FALSE(layout.Extents().Valid);
  BoxPart part(0, 0, 1, 1);
  EXPECT_EQ(part.Source(), nullptr);
  EXPECT_EQ(part.SourceID(), 0);
  EXPECT_EQ(part.CutContour(), nullptr);
  EXPECT_EQ(part.CutPath(), nullptr);
}

TEST(TransformedPart, DrawsItsBaseThroughTheTransformAndFreesAnOwnedBase) {
  auto entityPart = std::make_unique<EntityPartyp>(
      std::make_unique<TzvPolylineEntity>(std::vector<TmvPoint>{MakePoint(0, 0, 0), MakePoint(2, 1, 0)}));
  EXPECT_TRUE(SameTransform(entityPart->GetTransform(), Identity()));
  entityPart->SetTransform(Translation(10, 0, 0));
  EXPECT_NEAR(entityPart->Extents().Max.x, 12.0, 1e-9);
  EXPECT_NEAR(entityPart->LocalExtents().Max.x, 2.0, 1e-9);

  // A part drawn by a base part: the base's drawing, carried by this part's transform.
  LayoutPartyp holder;
  auto* base = new BoxPart(0, 0, 5, 5);
  holder.SetBaseMode(TransformedPartyp::BaseOwned);
  holder.SetBase(base);
  holder.ApplyTransform(Translation(0, 100, 0));
  EXPECT_NEAR(holder.Extents().Min.y, 100.0, 1e-9);
  auto copy = holder.Clone();
  auto* copied = static_cast<TransformedPartyp*>(copy.get());
  ASSERT_NE(copied->Base(), nullptr);
  EXPECT_NE(copied->Base(), base) << "an owned base is copied";
  holder.SetBase(nullptr);  // frees the owned base
  EXPECT_NEAR(copied->Extents().Max.y, 105.0, 1e-9);
}

TEST(TransformedPart, ASharedBaseThatGoesFirstIsForgotten) {
  LayoutPartyp holder;
  {
    BoxPart base(0, 0, 1, 1);
    holder.SetBase(&base);
    EXPECT_EQ(holder.Base(), &base);
  }
  EXPECT_EQ(holder.Base(), nullptr);
  EXPECT_FALSE(holder.Extents().Valid);
}

TEST(DimensionPart, AChangedParameterIsAppliedAndAnnouncedByPartAndAssembly) {
  LayoutAssemblytyp layout;
  layout.AddPart(std::make_unique<BoxPart>(0, 0, 1, 1));
  auto* part = static_cast<BoxPart*>(layout.Part(1));
  DimensionGrouptyp& group = part->AddGroup(std::make_unique<DimensionGrouptyp>("Box"));
  Dimensiontyp& count = group.Add(std::make_unique<Dimensiontyp>("Count", TzvDimensionKind::Integer, 1.0));
  ChangeCounter partChanges, layoutChanges;
  part->Connect(&partChanges, &ChangeCounter::On, Partyp::SignalChanged);
  layout.Connect(&layoutChanges, &ChangeCounter::On, Assemblytyp::SignalChanged);
  count.SetValue(4.0);
  EXPECT_EQ(part->applied, 4);
  EXPECT_EQ(partChanges.count, 1);
  EXPECT_EQ(layoutChanges.count, 1);
  EXPECT_EQ(part->GroupCount(), 1);
  EXPECT_EQ(part->IndexOfGroup(&group), 0);
  part->Disconnect(&partChanges, &ChangeCounter::On, Partyp::SignalChanged);
  layout.Disconnect(&layoutChanges, &ChangeCounter::On, Assemblytyp::SignalChanged);
}

TEST(Assembly, MergingShiftsTheIdentitiesLinksHoldAndClearDropsLinks) {
  LayoutAssemblytyp a, b;
  a.AddPart(std::make_unique<BoxPart>(0, 0, 1, 1));
  a.AddPart(std::make_unique<BoxPart>(0, 0, 1, 1));
  b.AddPart(std::make_unique<BoxPart>(0, 0, 1, 1));
  b.AddPart(std::make_unique<BoxPart>(0, 0, 1, 1));
  // b's first part links to b's second (identity 2).
  LinkNodetyp& node = b.Part(1)->LinkNodes().AddNode(std::make_unique<LinkNodetyp>(0, 0));
  node.AddLink(std::make_unique<Linktyp>(b.Part(2)->ID(), 0));
  a.TakeAll(b);
  ASSERT_EQ(a.Count(), 4);
  EXPECT_EQ(a.Part(4)->ID(), 4);
  EXPECT_EQ(a.Part(3)->LinkNodes().Node(0).Link(0).TargetID(), a.Part(4)->ID()) << "the link still names its part";
  a.Transform(Translation(0, 0, 7));
  EXPECT_NEAR(a.Extents().Min.z, 7.0, 1e-9);
  a.Clear();
  EXPECT_TRUE(a.IsEmpty());
}
