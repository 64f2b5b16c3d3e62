#pragma once
// Conditions: named yes/no questions ("CanSave") that enable operations. A plain condition
// asks a bound test; a compound one combines others ("all of" or "any of"); a negated one
// turns another around. Each emits ConditionChanged when its owner says its answer may have
// changed, and compound and negated conditions pass the signal of their parts on, so the
// controls bound to the operations follow without polling.
#include <cstdint>
#include <string>

#include "foundation/ZelCollection.h"
#include "foundation/ZelObject.h"

/// Identity of a condition or operation: the address of one static object that exists only
/// to be unique. Declare one per named condition or operation:
///   static constexpr TzvIdentityTag TagCanSave{};
struct TzvIdentityTag {
  char unused = 0;
};
using TzvTag = const TzvIdentityTag*;

class TzvCondition : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalConditionChanged{"ConditionChanged"};
  using Test = TzvBound<bool()>;

  TzvCondition(TzvTag tag, Test test, std::string description, std::string name);
  TzvCondition(const TzvCondition&) = delete;
  TzvCondition& operator=(const TzvCondition&) = delete;

  TzvTag Tag() const { return fTag; }
  const std::string& Name() const { return GetName(); }
  const std::string& Description() const { return fDescription; }
  void SetDescription(std::string description) { fDescription = std::move(description); }
  void SetTest(Test test) { fTest = test; }
  /// True only when a test is set and it answers true.
  virtual bool Evaluate() const;
  /// Emits ConditionChanged: everything that shows this condition re-reads it.
  void NotifyChanged();

 private:
  TzvTag fTag;
  std::string fDescription;
  Test fTest;
};

/// A list of conditions; not owning (the declaring object frees what it created).
class TzvConditions : public TzvCollectionOf<TzvCondition> {
 public:
  TzvCondition* Item(int index) const { return At(index); }
  /// The first condition with the tag, in list order; none when absent. O(n).
  TzvCondition* FindByTag(TzvTag tag) const;
  /// The first condition with the name; none when absent. O(n).
  TzvCondition* FindByName(const std::string& name) const;
};

/// "All of" (mode 0) or "any of" (mode 1) its sub-conditions; true without any.
class TzvCompoundCondition : public TzvCondition {
 public:
  enum Mode : std::int32_t { All = 0, Any = 1 };

  TzvCompoundCondition(TzvTag tag, Mode mode, std::string description, std::string name);
  ~TzvCompoundCondition() override;

  Mode GetMode() const { return fMode; }
  /// Appends (not owned) and passes the sub-condition's ConditionChanged on as its own. A
  /// sub-condition that is destroyed drops out of the list. A null condition is ignored.
  void AddCondition(TzvCondition* condition);
  int Count() const { return fConditions.Count(); }
  TzvCondition* Item(int index) const { return fConditions.Item(index); }
  bool Evaluate() const override;

 private:
  void OnSubChanged() { NotifyChanged(); }
  Mode fMode;
  TzvConditions fConditions;
};

/// The negation of another condition (not owned); false once that condition is destroyed.
class TzvNotCondition : public TzvCondition {
 public:
  TzvNotCondition(TzvTag tag, TzvCondition* condition, std::string description, std::string name);
  ~TzvNotCondition() override;
  TzvCondition* Negated() const { return fNegated; }
  bool Evaluate() const override;
  void SupporterDeleting(TzvEventObject* supporter) override;

 private:
  void OnSubChanged() { NotifyChanged(); }
  TzvCondition* fNegated;
};
