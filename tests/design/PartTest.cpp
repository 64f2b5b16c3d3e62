/*
 * Tests the assembly that lists parts, using a minimal part kind so that no face model is needed.
 * Parts sit at 1-based positions, take identities from a counter that does not reuse them, and
 * take their names from kind and position. Assemblies own their parts and detach a part destroyed
 * elsewhere. They move or copy parts with identities kept unique, compare by class and identity,
 * and emit a change signal for the notifying operations.
 */
#include "design/Part.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/ZelStream.h"

namespace {

/// A part kind of its own, so that assemblies are tested without a face model.
class TestPartyp : public Partyp {
 public:
  std::string KindName() const override { return "Test"; }
  // Clone answers null when Uncopyable is set, which lets a test make CopyFrom fail partway
  // through.
  std::unique_ptr<Partyp> Clone() const override {
    if (Uncopyable) return nullptr;
    auto copy = std::make_unique<TestPartyp>();
    copy->Assign(*this);
    return copy;
  }
  bool Uncopyable = false;
};

// A second class, so that Equal can be shown to compare classes.
class OtherPartyp : public TestPartyp {};

std::unique_ptr<Partyp> NewPart() { return std::make_unique<TestPartyp>(); }

struct ChangeCounter : TzvEventObject {
  int changes = 0;
  void OnChanged() { ++changes; }
};

TEST(Assembly, IdentitiesAreNeverReusedAndNamesFollowPositions) {
  Assemblytyp design;
  for (int i = 0; i < 3; ++i) design.AddPart(NewPart());
  EXPECT_EQ(design.IDAt(1), 1);
  EXPECT_EQ(design.IDAt(3), 3);
  // Deleting position 2 leaves identities 1 and 3; the next part gets identity 4 at position 3,
  // while its name follows the position, Test-3.
  design.DeletePart(2);
  EXPECT_EQ(design.AddPart(NewPart()), 3);
  EXPECT_EQ(design.IDAt(3), 4);
  EXPECT_EQ(design.PartName(3), "Test-3");
  EXPECT_EQ(design.Part(2)->Name(), "Test-2");
  EXPECT_EQ(design.IndexOfID(4), 3);
  // Identity 2 was deleted, so a lookup by it finds nothing; identity 0 gives index 0.
  EXPECT_EQ(design.PartByID(2), nullptr);
  EXPECT_EQ(design.IndexOfID(0), 0);
  EXPECT_EQ(design.PartName(0), "");
  EXPECT_EQ(design.MaxID(), 4);
  Partyp* part = nullptr;
  EXPECT_TRUE(design.TryPart(4, part));
  EXPECT_FALSE(design.TryPart(1, part));
  EXPECT_EQ(part, design.Part(1));
}

TEST(Assembly, PartWithoutOwnerHasNoNameAndPartArrivingWithIdentityKeepsCounting) {
  TestPartyp loose;
  EXPECT_EQ(loose.Name(), "");
  EXPECT_EQ(loose.IndexInOwner(), 0);
  Assemblytyp design;
  auto numbered = std::make_unique<TestPartyp>();
  // A part arriving with identity 10 is listed with 11, and the next part with 12.
  numbered->SetID(10);
  design.AddPart(std::move(numbered));
  EXPECT_EQ(design.IDAt(1), 11);
  design.AddPart(NewPart());
  EXPECT_EQ(design.IDAt(2), 12);
}

TEST(Assembly, RangesAreSwappedAndRemovedPartsComeBackUnowned) {
  Assemblytyp design;
  for (int i = 0; i < 5; ++i) design.AddPart(NewPart());
  // Of five parts with identities 1 to 5, this leaves two, the first with identity 4, so positions
  // 1 to 3 are gone.
  design.DeleteRange(3, 1);
  ASSERT_EQ(design.Count(), 2);
  EXPECT_EQ(design.IDAt(1), 4);
  design.DeleteRange(0, 5);  // nothing when the start is below 1
  EXPECT_EQ(design.Count(), 2);
  std::unique_ptr<Partyp> removed = design.RemovePart(1);
  ASSERT_TRUE(removed);
  EXPECT_FALSE(removed->HasOwner());
  EXPECT_EQ(design.Count(), 1);
  design.Clear();
  EXPECT_TRUE(design.IsEmpty());
}

TEST(Assembly, DestroyingAListedPartDetachesIt) {
  Assemblytyp design;
  design.AddPart(NewPart());
  design.AddPart(NewPart());
  // Destroying a part directly removes it from its assembly's list.
  delete design.Part(1);
  ASSERT_EQ(design.Count(), 1);
  EXPECT_EQ(design.IDAt(1), 2);
}

TEST(Assembly, TakeAllAndCopyFromKeepIdentitiesUnique) {
  Assemblytyp a, b;
  for (int i = 0; i < 2; ++i) a.AddPart(NewPart());
  for (int i = 0; i < 3; ++i) b.AddPart(NewPart());
  // The three parts of b move to a with identities 3 to 5, after a's 1 and 2, and a becomes their
  // owner.
  a.TakeAll(b);
  EXPECT_TRUE(b.IsEmpty());
  ASSERT_EQ(a.Count(), 5);
  EXPECT_EQ(a.IDAt(3), 3);
  EXPECT_EQ(a.IDAt(5), 5);
  EXPECT_EQ(a.Part(5)->Owner(), &a);

  Assemblytyp c;
  c.AddPart(NewPart());
  ASSERT_TRUE(c.CopyFrom(a));
  ASSERT_EQ(c.Count(), 6);
  EXPECT_EQ(c.IDAt(1), 6);  // shifted by the source's largest identity
  EXPECT_EQ(c.IDAt(2), 7);

  Assemblytyp d;
  d.AddPart(NewPart());
  // The third part of a cannot be cloned, so the copy into d fails.
  static_cast<TestPartyp*>(a.Part(3))->Uncopyable = true;
  EXPECT_FALSE(d.CopyFrom(a));
  EXPECT_EQ(d.Count(), 1);  // the copies made before the failure are gone again
}

TEST(Assembly, EqualComparesClassesAndIdentitiesByPosition) {
  Assemblytyp a, b;
  a.AddPart(NewPart());
  b.AddPart(NewPart());
  EXPECT_TRUE(a.Equal(b));
  b.AddPart(NewPart());
  EXPECT_FALSE(a.Equal(b));
  Assemblytyp c;
  c.AddPart(std::make_unique<OtherPartyp>());
  EXPECT_FALSE(a.Equal(c));
}

TEST(Assembly, NotifyingOperationsEmitChanged) {
  Assemblytyp design;
  ChangeCounter counter;
  // Plain AddPart emits nothing; AddPartNotify, a part's NotifyChanged and RemovePart emit one
  // change each, three in all.
  design.Connect(&counter, &ChangeCounter::OnChanged, Assemblytyp::SignalChanged);
  design.AddPart(NewPart());
  EXPECT_EQ(counter.changes, 0);
  design.AddPartNotify(NewPart());
  design.Part(1)->NotifyChanged();
  design.RemovePart(2);
  EXPECT_EQ(counter.changes, 3);
  // counter is declared after design and so is destroyed first; disconnecting here removes the
  // link to it before that happens.
  design.Disconnect(&counter, &ChangeCounter::OnChanged, Assemblytyp::SignalChanged);
}

}  // namespace
