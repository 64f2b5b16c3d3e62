/*
 * Named, tagged boolean conditions with change signals. A plain condition calls its test function,
 * a compound one combines a list of sub-conditions with All or Any, and a Not one negates a single
 * condition. Compound and Not conditions connect their sub-conditions' change signals to
 * OnSubChanged, and the list type finds a condition by tag or by name.
 */
#include "commands/ZelConditions.h"

TzvCondition::TzvCondition(TzvTag tag, Test test, std::string description, std::string name)
    : fTag(tag), fDescription(std::move(description)), fTest(test) {
  SetName(name);
}

// A condition without a test is false.
bool TzvCondition::Evaluate() const { return fTest && fTest(); }

void TzvCondition::NotifyChanged() { Emit(SignalConditionChanged, TzvArguments::Of(this)); }

TzvCondition* TzvConditions::FindByTag(TzvTag tag) const {
  // Returns the first match in list order, or null; null entries are skipped.
  for (TzvCondition* c : *this)
    if (c && c->Tag() == tag) return c;
  return nullptr;
}

TzvCondition* TzvConditions::FindByName(const std::string& name) const {
  for (TzvCondition* c : *this)
    if (c && c->Name() == name) return c;
  return nullptr;
}

TzvCompoundCondition::TzvCompoundCondition(TzvTag tag, Mode mode, std::string description,
                                           std::string name)
    : TzvCondition(tag, {}, std::move(description), std::move(name)), fMode(mode) {
  // The list's binding connects OnSubChanged to every sub-condition it holds, and its item
  // watch drops a sub-condition that is destroyed, so nothing here can reach a dead one.
  fConditions.AddSignalBinding(SignalConditionChanged, this, &TzvCompoundCondition::OnSubChanged);
}

TzvCompoundCondition::~TzvCompoundCondition() = default;

void TzvCompoundCondition::AddCondition(TzvCondition* condition) {
  if (condition) fConditions.Add(condition);
}

bool TzvCompoundCondition::Evaluate() const {
  for (TzvCondition* c : fConditions) {
    if (!c) continue;
    const bool value = c->Evaluate();
    if (fMode == All && !value) return false;
    if (fMode == Any && value) return true;
  }
  // Example: All over {true, true} gets here and is true, Any over {false} is false, and an empty
  // list is true in both modes; Any over only null entries is false.
  return fMode == All || fConditions.IsEmpty();
}

TzvNotCondition::TzvNotCondition(TzvTag tag, TzvCondition* condition, std::string description,
                                 std::string name)
    : TzvCondition(tag, {}, std::move(description), std::move(name)), fNegated(condition) {
  // With no negated condition nothing is connected, and Evaluate returns false.
  if (!fNegated) return;
  fNegated->Connect(this, &TzvNotCondition::OnSubChanged, SignalConditionChanged);
  fNegated->WatchDeletion(this);
}

TzvNotCondition::~TzvNotCondition() {
  if (!fNegated) return;
  fNegated->Disconnect(this, &TzvNotCondition::OnSubChanged, SignalConditionChanged);
  fNegated->UnwatchDeletion(this);
}

bool TzvNotCondition::Evaluate() const { return fNegated && !fNegated->Evaluate(); }

void TzvNotCondition::SupporterDeleting(TzvEventObject* supporter) {
  // After the negated condition is destroyed, Evaluate returns false and the destructor does
  // nothing.
  if (supporter == fNegated) fNegated = nullptr;
}
