#pragma once
// Units of measure: measurements (kinds of quantity) with their units and the linear rule
// between a unit and the measurement's base unit, the unit system with the built-in table,
// the units file reader and listing, the unit setting "Global_Length_Unit" and the unit
// converters.
//
// A unit u converts with
//   ToBase(x)   = (x - post) / factor - pre
//   FromBase(x) = (x + pre) * factor + post
// so the factor is the number of units in one base unit (1000 for "mm" when the base is "m").

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ZelGlobals.h"
#include "foundation/ZelObject.h"

class TzvMeasurement;
class TzvUnitSystem;

class TzvUnit : public TzvEventObject {
 public:
  // Use `TzvMeasurement::AddUnit`, which owns the unit.
  TzvUnit(TzvMeasurement& measurement, std::string_view name, double factor, double preOffset,
          double postOffset, int decimals = -1);

  // The unit's name (blanks trimmed) is the object's name (`GetName`).
  const std::string& UnitName() const { return GetName(); }
  TzvMeasurement& Measurement() const { return *measurement_; }
  const std::string& MeasurementName() const;
  double Factor() const { return factor_; }
  double PreOffset() const { return pre_; }
  double PostOffset() const { return post_; }
  // Own decimals; -1 = derived from the measurement.
  int OwnDecimals() const { return decimals_; }

  // Decimals to show values in: own decimals when >= 0, else `RoundedDecimals`.
  int Decimals() const;
  const TzvUnit* BaseUnit() const;
  // Factor 1 and pre-offset 0.
  bool IsBase() const;
  double ToBase(double x) const { return (x - post_) / factor_ - pre_; }
  double FromBase(double x) const { return (x + pre_) * factor_ + post_; }
  // `other`'s FromBase of this unit's ToBase; a null `other` skips that side.
  double ConvertTo(const TzvUnit* other, double x) const;
  // This unit's FromBase of other's ToBase(1): how many of this unit make one `other`.
  double FactorFrom(const TzvUnit* other) const;
  // baseDecimals + log10(|base factor / this factor|); baseDecimals when that ratio is not a
  // positive finite number.
  double DerivedDecimals(const TzvUnit* base, int baseDecimals) const;
  // The derived decimals of the measurement rounded to the nearest integer, at least 0.
  int RoundedDecimals() const;
  // "Name:mm Factor:1000 Pre:0 Post:0" (+ " Decimals:d" when set), the units file form.
  void Describe(std::ostream& out) const;
  using TzvEventObject::Describe;

 private:
  TzvMeasurement* measurement_;
  double factor_, pre_, post_;
  int decimals_;
};

class TzvMeasurement : public TzvEventObject {
 public:
  TzvMeasurement(std::string_view name, int baseDecimals);
  ~TzvMeasurement() override;

  // The measurement's name is the object's name (`GetName`).
  const std::string& MeasurementName() const { return GetName(); }
  int BaseDecimals() const { return baseDecimals_; }
  // The display / storage unit; the base unit while unset.
  const TzvUnit* DisplayUnit() const { return display_ ? display_ : BaseUnit(); }
  void SetDisplayUnit(const TzvUnit* unit) { display_ = unit; }
  const TzvUnit* StorageUnit() const { return storage_ ? storage_ : BaseUnit(); }
  void SetStorageUnit(const TzvUnit* unit) { storage_ = unit; }
  // The first unit that `IsBase`; null when none.
  const TzvUnit* BaseUnit() const;

  int UnitCount() const { return static_cast<int>(units_.size()); }
  bool ContainsUnit(const TzvUnit* unit) const { return IndexOfUnit(unit) >= 0; }
  const TzvUnit* UnitAt(int index) const;
  // Creates a unit owned by this measurement, after the others.
  TzvUnit& AddUnit(std::string_view name, double factor, double preOffset = 0,
                   double postOffset = 0, int decimals = -1);
  int IndexOfUnit(const TzvUnit* unit) const;
  // First unit with exactly this name; null when none.
  const TzvUnit* UnitNamed(std::string_view name) const;
  // x from one unit to another; a null unit skips that side.
  static double Convert(const TzvUnit* from, const TzvUnit* to, double x);
  double ConvertFromDisplay(const TzvUnit* to, double x) const { return Convert(DisplayUnit(), to, x); }
  // The "Unit:" line and one "Name:" line per unit.
  void Describe(std::ostream& out) const;
  using TzvEventObject::Describe;
  // Converts 0 between every ordered pair of different units (a self-test).
  bool CheckConversions() const;

 private:
  int baseDecimals_;
  std::vector<std::unique_ptr<TzvUnit>> units_;
  const TzvUnit* display_ = nullptr;
  const TzvUnit* storage_ = nullptr;
};

class TzvUnitSystem : public TzvEventObject {
 public:
  // `withTable`: fill the built-in table (the global system does).
  explicit TzvUnitSystem(bool withTable = true);
  ~TzvUnitSystem() override;

  // The built-in measurements and units, after those already held.
  void BuildTable();
  int MeasurementCount() const { return static_cast<int>(measurements_.size()); }
  TzvMeasurement* MeasurementAt(int index) const;
  TzvMeasurement& AddMeasurement(std::unique_ptr<TzvMeasurement> measurement);
  TzvMeasurement& AddMeasurement(std::string_view name, int baseDecimals);
  // "Length:mm" looks in that measurement; "mm" in every measurement in order (first hit).
  const TzvUnit* UnitByName(std::string_view text) const;
  // First measurement with exactly this name; null when none.
  TzvMeasurement* MeasurementNamed(std::string_view name) const;
  int IndexOf(const TzvMeasurement* measurement) const;
  bool CheckConversions() const;
  // Reads a units description file into this system; false with `error` set on failure.
  bool ReadFile(const std::filesystem::path& path, std::string& error);
  void DescribeAll(std::ostream& out) const;
  // Writes the description of all measurements to "SI_Units_Output.uni" in `folder` (the
  // program's folder by default).
  bool WriteListingFile(const std::filesystem::path& folder = {}) const;

  // The one global unit system (with the built-in table).
  static TzvUnitSystem& Global();

 private:
  std::vector<std::unique_ptr<TzvMeasurement>> measurements_;
};

// Reads "Unit:"/"Name:" records (the format `Describe` writes) into a unit system. Nothing is
// added unless the whole file reads.
class TzvUnitsReader {
 public:
  explicit TzvUnitsReader(TzvUnitSystem& target) : target_(target) {}
  bool Read(const std::filesystem::path& path);
  // `fileName` names the source in messages.
  bool Read(std::istream& in, std::string_view fileName);
  // "Cannot open units file <name>" or "Error in units file <name> at line <n>".
  const std::string& Error() const { return error_; }

 private:
  TzvUnitSystem& target_;
  std::string error_;
};

// The start-up units failed: a measurement or unit the program needs is missing.
class EzvUnitsException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The measurements and units the program looks up at start-up.
struct TzvStartupUnits {
  TzvMeasurement* angle = nullptr;
  const TzvUnit* radian = nullptr;
  const TzvUnit* degree = nullptr;
  TzvMeasurement* length = nullptr;
  const TzvUnit* inch = nullptr;
  const TzvUnit* millimetre = nullptr;

  // Looks up "Angle" ("rad", "deg") and "Length" ("in", "mm"); shows angles in degrees and
  // stores them in radians; shows and stores lengths in millimetres. Throws
  // EzvUnitsException with the message of the first missing item.
  static TzvStartupUnits Prepare(TzvUnitSystem& system);
};

// The unit setting of one measurement ("Global_Length_Unit"): its value is the
// measurement's storage unit; setting it sets both the storage and the display unit.
class TzvUnitGlobalVariable : public TzvGlobalVariable {
 public:
  TzvUnitGlobalVariable(std::string name, TzvMeasurement& measurement, const TzvUnit* defaultUnit,
                        TzvGlobalVariableManager* manager = nullptr);

  TzvMeasurement& Measurement() const { return *measurement_; }
  const TzvUnit* Value();
  // A unit of another measurement is refused (nothing changes).
  void SetValue(const TzvUnit* unit);
  const TzvUnit* DefaultValue() const { return default_; }
  void SetChangeCallback(std::function<void(const TzvUnit*)> callback) {
    changeCallback_ = std::move(callback);
  }

  // The unit's name.
  std::string ValueText() override;
  // A unit of the measurement by exact name.
  bool SetValueText(std::string_view text) override;
  void ResetToDefault() override { SetValue(default_); }
  void StoreAsDefault() override { default_ = measurement_->StorageUnit(); }

 private:
  TzvMeasurement* measurement_;
  const TzvUnit* default_;
  std::function<void(const TzvUnit*)> changeCallback_;
};

// Unit <-> its name within one measurement.
class TzvUnitConverter {
 public:
  explicit TzvUnitConverter(const TzvMeasurement& measurement) : measurement_(measurement) {}
  // The unit's name; empty for no unit.
  static std::string ValueToText(const TzvUnit* unit) { return unit ? unit->UnitName() : std::string(); }
  bool TextToValue(std::string_view text, const TzvUnit*& unit) const;

 private:
  const TzvMeasurement& measurement_;
};

// Numbers shown in a unit with the unit's decimals (2 without a unit).
class TzvUnitFloatConverter {
 public:
  explicit TzvUnitFloatConverter(const TzvUnit* unit) : unit_(unit) {}
  int Decimals() const { return unit_ ? unit_->Decimals() : 2; }
  // A number already in the unit, in fixed notation.
  std::string FormatInUnit(double x) const;
  // A base-unit value shown in the unit (FromBase, then formatted).
  std::string ValueToText(double baseValue) const;
  // A number typed in the unit, returned in the base unit (ToBase). A text that is not a
  // number leaves `baseValue` unchanged and gives false.
  bool TextToValue(std::string_view text, double& baseValue) const;

 private:
  const TzvUnit* unit_;
};
