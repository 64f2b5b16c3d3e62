#pragma once
// A cached link from a foundation unit to one setting of the global variable manager.
//
// Texts and streams read a few settings ("Show As Native", "Report Indent", ...) on every
// text shown or line written. The link looks the setting up by key once and keeps it until
// the variable goes (deletion watch), so a read costs no search by name. While no variable
// of that key is registered (a tool or a test without the option table), the link holds the
// value itself, starting from the setting's default.

#include <string_view>
#include <utility>

#include "foundation/ZelGlobals.h"

template <class Variable>
class TzvSettingLink : public TzvEventObject {
 public:
  using ValueType = typename Variable::ValueType;

  TzvSettingLink(std::string_view key, ValueType fallback) : key_(key), fallback_(std::move(fallback)) {}

  ValueType Value() {
    Variable* variable = Find();
    return variable ? variable->Value() : fallback_;
  }
  void SetValue(const ValueType& value) {
    if (Variable* variable = Find()) {
      variable->SetValue(value);
    } else {
      fallback_ = value;
    }
  }
  void SupporterDeleting(TzvEventObject* supporter) override {
    if (supporter == variable_) variable_ = nullptr;
  }

 private:
  // O(1) once found; O(settings) per call while none is registered.
  Variable* Find() {
    if (!variable_) {
      variable_ = TzvGlobalVariableManager::Global().template FindAs<Variable>(key_);
      if (variable_) variable_->WatchDeletion(this);
    }
    return variable_;
  }

  std::string_view key_;
  ValueType fallback_;
  Variable* variable_ = nullptr;
};
