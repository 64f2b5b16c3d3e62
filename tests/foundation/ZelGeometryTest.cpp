// TzvGeometry and the value providers: stored values, sources (shared, released once), Assign,
// function providers.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "GeometryTestSupport.h"
#include "foundation/ZelGeometry.h"

namespace {

// Normal returns the unit cross product of its two vectors: (0,2,0)×(1,5,0) is (0,0,-2), which is
// expected as (0,0,-1). The four-point form uses the vectors from the first to the second point
// and from the third to the fourth, here (0,0,3) and (2,0,0), giving +y.
TEST(TzvGeometry, NormalFollowsTheRightHandRule) {
  EXPECT_SAME_VECTOR(TzvGeometry::Normal(XAxis(), YAxis()), ZAxis());
  EXPECT_SAME_VECTOR(TzvGeometry::Normal(YAxis(), XAxis()), MakeVector(0, 0, -1));
  EXPECT_SAME_VECTOR(TzvGeometry::Normal(MakeVector(0, 2, 0), MakeVector(1, 5, 0)), MakeVector(0, 0, -1));
  EXPECT_SAME_VECTOR(TzvGeometry::Normal(MakeVector(0, 0, 3), XAxis()), YAxis());
  EXPECT_SAME_VECTOR(TzvGeometry::Normal(MakePoint(1, 1, 1), MakePoint(1, 1, 4), MakePoint(5, 5, 5), MakePoint(7, 5, 5)),
                     YAxis());
}

// ---------------------------------------------------------------------------------------------
// Contained providers, one typed test for every kind

// Two distinct values of each kind and a comparison.
bool Same(bool a, bool b) { return a == b; }
bool Same(std::int32_t a, std::int32_t b) { return a == b; }
bool Same(double a, double b) { return a == b; }
bool Same(const std::string& a, const std::string& b) { return a == b; }
bool Same(const TmvVector& a, const TmvVector& b) { return SameVectorTol(a, b); }
bool Same(const TmvPoint& a, const TmvPoint& b) { return SamePoint(a, b); }
bool Same(const TmvTransform& a, const TmvTransform& b) { return SameTransformExact(a, b); }
bool Same(const TmvLine& a, const TmvLine& b) { return SameLine(a, b); }

// For each provider type, Kind gives the default that a fresh provider reads, plus two values A
// and B that differ from each other. This lets a test tell a stored value from a source's value.
template <class P>
struct Kind;
template <>
struct Kind<TmvContainedBoolean> {
  static bool Default() { return false; }
  static bool A() { return true; }
  static bool B() { return false; }
};
template <>
struct Kind<TmvContainedInteger> {
  static std::int32_t Default() { return 0; }
  static std::int32_t A() { return -7; }
  static std::int32_t B() { return 42; }
};
template <>
struct Kind<TmvContainedFloat> {
  static double Default() { return 0; }
  static double A() { return 2.5; }
  static double B() { return -1e-12; }
};
template <>
struct Kind<TmvContainedString> {
  static std::string Default() { return ""; }
  static std::string A() { return "first"; }
  static std::string B() { return "second"; }
};
template <>
struct Kind<TmvContainedVector> {
  static TmvVector Default() { return ZeroVector(); }
  static TmvVector A() { return MakeVector(1, 2, 3); }
  static TmvVector B() { return MakeVector(-1, 0, 4); }
};
template <>
struct Kind<TmvContainedPoint> {
  static TmvPoint Default() { return Origin(); }
  static TmvPoint A() { return MakePoint(1, 2, 3); }
  static TmvPoint B() { return MakePoint(-5, 0, 1); }
};
template <>
struct Kind<TmvContainedTransform> {
  static TmvTransform Default() { return Identity(); }
  static TmvTransform A() { return Translation(1, 2, 3); }
  static TmvTransform B() { return RotationX(0.5); }
};
template <>
struct Kind<TmvContainedLine> {
  static TmvLine Default() { return TmvLine{}; }
  static TmvLine A() { return LineFromCoordinates(0, 0, 0, 0, 0, 2); }
  static TmvLine B() { return LineFromCoordinates(1, 1, 1, 4, 5, 1); }
};

// A source that counts its destruction, to prove that a shared source is released exactly once.
template <class Base>
class CountingSource final : public Base {
 public:
  using T = typename Base::ValueType;
  // The counter is held by reference and must outlive the source.
  CountingSource(T value, int& deaths) : fValue(std::move(value)), fDeaths(deaths) {}
  // Each destruction adds one, so a test can count how often a source was released.
  ~CountingSource() override { ++fDeaths; }
  T Value() const override { return fValue; }

 private:
  T fValue;
  int& fDeaths;
};

// The abstract kind a contained provider holds as its source.
template <class P>
using BaseOf = std::remove_cvref_t<decltype(*std::declval<P>().Source())>;

using ContainedKinds = testing::Types<TmvContainedBoolean, TmvContainedInteger, TmvContainedFloat, TmvContainedString,
                                      TmvContainedVector, TmvContainedPoint, TmvContainedTransform, TmvContainedLine>;

template <class P>
class TmvContainedTest : public testing::Test {};
// Every typed test below runs once for each of the eight provider kinds.
TYPED_TEST_SUITE(TmvContainedTest, ContainedKinds);

// A provider reads its stored value until a source is set, then reads the source. SetValue still
// updates the stored value underneath, and that value shows again once the source is cleared with
// null.
TYPED_TEST(TmvContainedTest, StoredValueUntilASourceIsSet) {
  using K = Kind<TypeParam>;
  TypeParam provider;
  EXPECT_TRUE(Same(provider.Value(), K::Default()));
  provider.SetValue(K::A());
  EXPECT_TRUE(Same(provider.Value(), K::A()));

  provider.SetSource(std::make_shared<TypeParam>(K::B()));
  EXPECT_TRUE(Same(provider.Value(), K::B()));
  provider.SetValue(K::A());  // the source still wins
  EXPECT_TRUE(Same(provider.Value(), K::B()));
  provider.SetSource(nullptr);
  EXPECT_TRUE(Same(provider.Value(), K::A()));
}

// Assign copies the stored value and shares the source instead of cloning it. The counting source
// therefore dies once, when its last holder goes.
TYPED_TEST(TmvContainedTest, AssignSharesTheSourceWhichIsReleasedOnce) {
  using K = Kind<TypeParam>;
  using Base = BaseOf<TypeParam>;
  int deaths = 0;
  auto original = std::make_unique<TypeParam>(K::A());
  original->SetSource(std::make_shared<CountingSource<Base>>(K::B(), deaths));
  {
    TypeParam copy;
    copy.Assign(*original);
    EXPECT_TRUE(Same(copy.StoredValue(), K::A()));
    EXPECT_TRUE(Same(copy.Value(), K::B()));
    // Equal pointers show that the copy holds the very same source object.
    EXPECT_EQ(copy.Source(), original->Source());
  }
  EXPECT_EQ(deaths, 0);  // the copy went; the original still reads its source
  EXPECT_TRUE(Same(original->Value(), K::B()));
  original.reset();
  // The original was the last owner, so there is exactly one destruction.
  EXPECT_EQ(deaths, 1);
}

TYPED_TEST(TmvContainedTest, ReplacingTheSourceReleasesTheOldOne) {
  using K = Kind<TypeParam>;
  using Base = BaseOf<TypeParam>;
  int deaths = 0;
  TypeParam provider(K::A());
  provider.SetSource(std::make_shared<CountingSource<Base>>(K::B(), deaths));
  provider.SetSource(std::make_shared<CountingSource<Base>>(K::A(), deaths));
  // Setting the second source released the first.
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(Same(provider.Value(), K::A()));
  provider.SetSource(nullptr);
  EXPECT_EQ(deaths, 2);
}

// Assign needs an object of the provider's own class. A bare source of the same base kind throws
// bad_cast, and the value is unchanged.
TYPED_TEST(TmvContainedTest, AssignFromAnotherClassIsAnInvalidCast) {
  using K = Kind<TypeParam>;
  using Base = BaseOf<TypeParam>;
  int deaths = 0;
  TypeParam provider(K::A());
  const CountingSource<Base> stranger(K::B(), deaths);
  EXPECT_THROW(provider.Assign(stranger), std::bad_cast);
  EXPECT_TRUE(Same(provider.Value(), K::A()));
}

// SetSource and Assign refuse any link that would make a provider read itself through its chain of
// sources, throwing invalid_argument.
TYPED_TEST(TmvContainedTest, ASourceThatReadsBackIsRefused) {
  using K = Kind<TypeParam>;
  auto a = std::make_shared<TypeParam>(K::A());
  auto b = std::make_shared<TypeParam>(K::B());
  b->SetSource(a);
  EXPECT_THROW(a->SetSource(b), std::invalid_argument);
  EXPECT_THROW(a->SetSource(a), std::invalid_argument);
  // Assign would copy b's source (a) into a itself.
  EXPECT_THROW(a->Assign(*b), std::invalid_argument);
  EXPECT_EQ(a->Source(), nullptr);
  // b still reads A through a, so the refused calls changed neither provider.
  EXPECT_TRUE(Same(b->Value(), K::A()));
  a->Assign(*a);  // onto itself: nothing changes
  EXPECT_TRUE(Same(a->Value(), K::A()));
}

// Each kind is its own class, so Assign across kinds throws bad_cast and the target keeps its
// value.
TEST(TmvContained, AssignAcrossKindsIsAnInvalidCast) {
  TmvContainedFloat f(1.0);
  EXPECT_THROW(f.Assign(TmvContainedInteger(2)), std::bad_cast);
  TmvContainedVector v(XAxis());
  EXPECT_THROW(v.Assign(TmvContainedPoint(1, 2, 3)), std::bad_cast);
  EXPECT_EQ(f.Value(), 1.0);
}

TEST(TmvContained, ConstructorsOfPointsAndLines) {
  EXPECT_SAME_POINT(TmvContainedPoint(1, 2, 3).Value(), MakePoint(1, 2, 3));
  EXPECT_SAME_POINT(TmvContainedPoint(MakePoint(4, 5, 6)).Value(), MakePoint(4, 5, 6));
  const TmvLine l = LineFromCoordinates(1, 0, 0, 1, 0, 9);
  // NewContained returns a new provider holding the line, owned by the caller.
  const std::unique_ptr<TmvContainedLine> held = TmvContainedLine::NewContained(l);
  EXPECT_SAME_LINE(held->Value(), l);
  // A derived provider works wherever its kind is expected.
  TmvContainedFloat f(1.0);
  // The lambda runs when the source is read, giving 8.5.
  f.SetSource(std::make_shared<TmvFunctionFloat>([] { return 8.5; }));
  EXPECT_EQ(f.Value(), 8.5);
}

// ---------------------------------------------------------------------------------------------
// Function providers

class Counter {
 public:
  // Each call raises and returns the count, so reads show whether the function ran.
  double Next() { return ++fCount; }
  std::string Name() const { return "counter"; }
  bool Even() const { return static_cast<int>(fCount) % 2 == 0; }

 private:
  double fCount = 0;
};

// Function providers call their function on every read: even is true at count 0, false after next
// returns 1, and true again after 2. The casts to const Counter* match the const members Even and
// Name.
TEST(TmvFunction, ComputesOnEveryRead) {
  Counter counter;
  TmvFunctionFloat next(&counter, &Counter::Next);
  const TmvFunctionBoolean even(static_cast<const Counter*>(&counter), &Counter::Even);
  EXPECT_TRUE(even.Value());
  EXPECT_EQ(next.Value(), 1);
  EXPECT_FALSE(even.Value());
  EXPECT_EQ(next.Value(), 2);
  EXPECT_TRUE(even.Value());
  const TmvFunctionString name(static_cast<const Counter*>(&counter), &Counter::Name);
  EXPECT_EQ(name.Value(), "counter");
}

// With a null callback each provider reads its type's default.
TEST(TmvFunction, EmptyCallbackReadsAsTheDefault) {
  EXPECT_FALSE(TmvFunctionBoolean(nullptr).Value());
  EXPECT_EQ(TmvFunctionFloat(nullptr).Value(), 0);
  EXPECT_EQ(TmvFunctionString(nullptr).Value(), "");
}

// Assign takes the other provider's callback, even a null one, after which t reads false. A
// contained provider is another class, so Assign from it throws bad_cast and f keeps its callback.
TEST(TmvFunction, AssignCopiesTheCallbackOfTheSameClassOnly) {
  TmvFunctionString a([] { return std::string("a"); });
  const TmvFunctionString b([] { return std::string("b"); });
  a.Assign(b);
  EXPECT_EQ(a.Value(), "b");
  TmvFunctionFloat f([] { return 1.0; });
  f.Assign(TmvFunctionFloat([] { return 2.0; }));
  EXPECT_EQ(f.Value(), 2);
  TmvFunctionBoolean t([] { return true; });
  t.Assign(TmvFunctionBoolean(nullptr));
  EXPECT_FALSE(t.Value());
  EXPECT_THROW(f.Assign(TmvContainedFloat(3.0)), std::bad_cast);
  EXPECT_THROW(a.Assign(TmvContainedString("c")), std::bad_cast);
  EXPECT_EQ(f.Value(), 2);
}

}  // namespace
