#pragma once
// Editable parameters of a part, in named groups: what the property editor shows and edits.
// A parameter holds its value as a number (a boolean is 0/1, an option its 0-based choice);
// a change is announced by the parameter and forwarded by its group with (group, parameter),
// so that the part can apply it to the field the parameter stands for (its tag).

#include "foundation/ZelObject.h"

#include <memory>
#include <string>
#include <vector>

enum class TzvDimensionKind { Float, Boolean, Integer, Option };

class Dimensiontyp : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalChanged{"Changed"};

  /// `tag` names the field the parameter is bound to (the owner's own numbering).
  Dimensiontyp(std::string caption, TzvDimensionKind kind, double value, int tag = 0,
               std::vector<std::string> choices = {});

  const std::string& Caption() const { return FCaption; }
  TzvDimensionKind Kind() const { return FKind; }
  int Tag() const { return FTag; }
  const std::vector<std::string>& Choices() const { return FChoices; }
  double Value() const { return FValue; }
  bool AsBoolean() const { return FValue != 0.0; }
  int AsInteger() const { return static_cast<int>(FValue); }
  /// Stores the value (a boolean as 0/1, an integer truncated, an option clamped to its
  /// choices) and announces it when it changed.
  void SetValue(double value);

 private:
  std::string FCaption;
  TzvDimensionKind FKind;
  int FTag;
  std::vector<std::string> FChoices;
  double FValue = 0.0;
};

class DimensionGrouptyp : public TzvEventObject {
 public:
  /// Emitted with (group, parameter) when one of its parameters changed.
  static constexpr TzvSignalTag SignalChanged{"Changed"};

  explicit DimensionGrouptyp(std::string title) : FTitle(std::move(title)) {}
  ~DimensionGrouptyp() override;

  const std::string& Title() const { return FTitle; }
  void SetTitle(std::string title) { FTitle = std::move(title); }
  int Count() const { return static_cast<int>(FItems.size()); }
  Dimensiontyp& Parameter(int index) const { return *FItems.at(static_cast<size_t>(index)); }  // 0-based
  /// The parameter with that tag, or none.
  Dimensiontyp* FindTag(int tag) const;
  Dimensiontyp& Add(std::unique_ptr<Dimensiontyp> parameter);
  /// Drops the parameters from position `count` (0-based) on; a parameter that is announcing
  /// its change may stay (keep it below `count`).
  void Truncate(int count);
  void Clear() { Truncate(0); }

 private:
  void OnParameterChanged(TzvEventObject* parameter);
  std::string FTitle;
  std::vector<std::unique_ptr<Dimensiontyp>> FItems;
};
