#pragma once
// Changes a setting for the length of a test and puts its old value back; the configuration
// file is never written by the tests (saving is switched off first).

#include "foundation/ZelOptions.h"

template <class Variable>
class ScopedOption {
 public:
  using Value = std::remove_cvref_t<decltype(std::declval<Variable&>().Value())>;
  ScopedOption(Variable& variable, const Value& value) : fVariable(variable), fOld(variable.Value()) {
    TzvOptionVariables::Instance().SaveConfiguration.SetValue(false);
    fVariable.SetValue(value);
  }
  ~ScopedOption() { fVariable.SetValue(fOld); }
  ScopedOption(const ScopedOption&) = delete;
  ScopedOption& operator=(const ScopedOption&) = delete;

 private:
  Variable& fVariable;
  Value fOld;
};

inline TzvOptionVariables& Options() { return TzvOptionVariables::Instance(); }
