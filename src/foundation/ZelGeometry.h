#pragma once
// TzvGeometry helpers and the value providers: small heap objects that hold or compute a value
// on demand (option pages, properties and views pass them where a value is read lazily).
//
// A provider is either abstract (TmvFloat: Value() only), contained (a stored value and an
// optional source provider of the same kind whose value wins when set), or a function (a
// callback computed on every read). Sources are shared: Assign copies the source reference, so
// two providers may hold the same source; shared ownership releases it exactly once, when the
// last holder goes. Providers are not framework objects (no signals) and never copyable by
// value; copy their contents with Assign.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "foundation/ZelLine.h"
#include "foundation/ZelMath.h"

class TzvGeometry {
 public:
  // Unit normal of the plane spanned by a and b, oriented from a to b by the right-hand rule:
  // the Z axis of Frame(origin, a, b).
  static TmvVector Normal(const TmvVector& a, const TmvVector& b);
  // Normal(p2 - p1, p4 - p3).
  static TmvVector Normal(const TmvPoint& p1, const TmvPoint& p2, const TmvPoint& p3, const TmvPoint& p4);
};

// ---------------------------------------------------------------------------------------------
// Provider bases

class TmvPrimitive {
 public:
  TmvPrimitive() = default;
  TmvPrimitive(const TmvPrimitive&) = delete;
  TmvPrimitive& operator=(const TmvPrimitive&) = delete;
  virtual ~TmvPrimitive() = default;

  // Copies the contents of another provider of the same class; throws std::bad_cast when other
  // is of another class. The root class has nothing to copy.
  virtual void Assign(const TmvPrimitive& other);
};

// A provider of values of type T.
template <class T>
class TmvProvider : public TmvPrimitive {
 public:
  using ValueType = T;
  virtual T Value() const = 0;
};

class TmvBoolean : public TmvProvider<bool> {};
class TmvInteger : public TmvProvider<std::int32_t> {};
class TmvFloat : public TmvProvider<double> {};
class TmvString : public TmvProvider<std::string> {};
// The value types TmvVector, TmvPoint, TmvTransform and TmvLine keep their names; their
// provider classes carry the suffix "Provider".
class TmvVectorProvider : public TmvProvider<TmvVector> {};
class TmvPointProvider : public TmvProvider<TmvPoint> {};
class TmvTransformProvider : public TmvProvider<TmvTransform> {};
class TmvLineProvider : public TmvProvider<TmvLine> {};

// ---------------------------------------------------------------------------------------------
// Contained providers: a stored value, or the source's value when a source is set.

template <class Base>
class TmvContained : public Base {
 public:
  using T = typename Base::ValueType;

  TmvContained() = default;
  explicit TmvContained(T value) : fValue(std::move(value)) {}

  T Value() const override { return fSource ? fSource->Value() : fValue; }
  void SetValue(T value) { fValue = std::move(value); }
  // Attaches a source of the same kind (nullptr detaches); the previous source is released by
  // this holder. Throws std::invalid_argument when the source would read back from this provider.
  void SetSource(std::shared_ptr<Base> source) {
    RefuseCycle(source.get());
    fSource = std::move(source);
  }
  const std::shared_ptr<Base>& Source() const { return fSource; }
  const T& StoredValue() const { return fValue; }

  // Copies the stored value and the source reference (the source becomes shared). Changes
  // nothing when it throws.
  void Assign(const TmvPrimitive& other) override {
    const auto& from = dynamic_cast<const TmvContained&>(other);
    if (&from == this) return;
    RefuseCycle(from.fSource.get());
    fValue = from.fValue;
    fSource = from.fSource;
  }

 private:
  // Reading a source chain that leads back here would never end. O(length of the chain).
  void RefuseCycle(const Base* source) const {
    for (const Base* p = source; p; p = NextSource(p))
      if (p == this) throw std::invalid_argument("provider source would read its own value");
  }
  static const Base* NextSource(const Base* p) {
    const auto* contained = dynamic_cast<const TmvContained*>(p);
    return contained ? contained->fSource.get() : nullptr;
  }

  T fValue{};
  std::shared_ptr<Base> fSource;
};

class TmvContainedBoolean final : public TmvContained<TmvBoolean> {
 public:
  using TmvContained::TmvContained;
};
class TmvContainedInteger final : public TmvContained<TmvInteger> {
 public:
  using TmvContained::TmvContained;
};
class TmvContainedFloat final : public TmvContained<TmvFloat> {
 public:
  using TmvContained::TmvContained;
};
class TmvContainedString final : public TmvContained<TmvString> {
 public:
  using TmvContained::TmvContained;
};
// Default: the zero vector.
class TmvContainedVector final : public TmvContained<TmvVectorProvider> {
 public:
  using TmvContained::TmvContained;
};
// Default: the origin.
class TmvContainedPoint final : public TmvContained<TmvPointProvider> {
 public:
  using TmvContained::TmvContained;
  TmvContainedPoint(double x, double y, double z) : TmvContained(MakePoint(x, y, z)) {}
};
// Default: the identity.
class TmvContainedTransform final : public TmvContained<TmvTransformProvider> {
 public:
  using TmvContained::TmvContained;
};
// Default: the default line (origin along X, length 1).
class TmvContainedLine final : public TmvContained<TmvLineProvider> {
 public:
  using TmvContained::TmvContained;
  // A new contained provider holding line.
  static std::unique_ptr<TmvContainedLine> NewContained(const TmvLine& line) {
    return std::make_unique<TmvContainedLine>(line);
  }
};

// ---------------------------------------------------------------------------------------------
// Function providers: the callback's result, computed on every read. They own nothing; an
// empty callback reads as the value type's default (false, 0, empty text).

template <class Base>
class TmvFunction : public Base {
 public:
  using T = typename Base::ValueType;
  using Callback = std::function<T()>;

  explicit TmvFunction(Callback callback) : fCallback(std::move(callback)) {}
  // A method bound to its object; the object must outlive the provider.
  template <class Object>
  TmvFunction(Object* object, T (Object::*method)()) : fCallback([object, method] { return (object->*method)(); }) {}
  template <class Object>
  TmvFunction(const Object* object, T (Object::*method)() const)
      : fCallback([object, method] { return (object->*method)(); }) {}

  T Value() const override { return fCallback ? fCallback() : T{}; }
  // Copies the callback.
  void Assign(const TmvPrimitive& other) override {
    fCallback = dynamic_cast<const TmvFunction&>(other).fCallback;
  }

 private:
  Callback fCallback;
};

class TmvFunctionBoolean final : public TmvFunction<TmvBoolean> {
 public:
  using TmvFunction::TmvFunction;
};
class TmvFunctionFloat final : public TmvFunction<TmvFloat> {
 public:
  using TmvFunction::TmvFunction;
};
class TmvFunctionString final : public TmvFunction<TmvString> {
 public:
  using TmvFunction::TmvFunction;
};
