/*
 * Models measurements and their units: a `TzvUnitSystem` owns its measurements, each measurement
 * owns its units, and each unit points back to its measurement for the base unit and base
 * decimals. A conversion always passes through the base value, `ToBase` of the source then
 * `FromBase` of the target, and a null unit stands for the base value itself.
 * `TzvStartupUnits::Prepare` looks up the angle and length units the program needs and sets their
 * display and storage units, throwing on the first one absent. The global variable and the
 * converters expose a measurement's storage unit and base values as text.
 */
#include "foundation/ZelUnit.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "foundation/ZelSwitches.h"

namespace {

// Shortest text that reads back to the same double.
std::string NumberText(double x) {
  char buffer[32];
  // `std::to_chars` without a format writes the shortest text that reads back to the same double.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

}  // namespace

TzvUnit::TzvUnit(TzvMeasurement& measurement, std::string_view name, double factor,
                 double preOffset, double postOffset, int decimals)
    : measurement_(&measurement), factor_(factor), pre_(preOffset), post_(postOffset), decimals_(decimals) {
  // Names are kept trimmed, so `UnitNamed` must be asked with a trimmed name to match.
  SetName(TzvStrings::TrimBlanks(name));
}

const std::string& TzvUnit::MeasurementName() const { return measurement_->MeasurementName(); }

// A negative own count means the decimals are derived from the base unit.
int TzvUnit::Decimals() const { return decimals_ >= 0 ? decimals_ : RoundedDecimals(); }

const TzvUnit* TzvUnit::BaseUnit() const { return measurement_->BaseUnit(); }

// The post offset is not tested, so a unit with factor 1, no pre offset and some post offset still
// counts as base.
bool TzvUnit::IsBase() const { return factor_ == 1.0 && pre_ == 0.0; }

double TzvUnit::ConvertTo(const TzvUnit* other, double x) const {
  const double base = ToBase(x);
  return other ? other->FromBase(base) : base;
}

double TzvUnit::FactorFrom(const TzvUnit* other) const {
  // Converts one `other` unit into this unit; with a null `other` the factor is 1.
  return other ? FromBase(other->ToBase(1.0)) : 1.0;
}

double TzvUnit::DerivedDecimals(const TzvUnit* base, int baseDecimals) const {
  // With a base factor 1, unit factor 0.01 and 2 base decimals: ratio 100, giving 2 + 2 = 4. A
  // null base counts as factor 1.
  const double ratio = std::fabs((base ? base->Factor() : 1.0) / factor_);
  // A zero factor gives an infinite ratio and a zero base factor a zero one; both, and NaN, fall
  // back to the base decimals.
  if (!(ratio > 0.0) || !std::isfinite(ratio)) return baseDecimals;
  return baseDecimals + std::log10(ratio);
}

int TzvUnit::RoundedDecimals() const {
  // Rounded to the nearest integer and clamped at 0: 1 base decimal with a ratio of 0.001 gives 1
  // - 3 = -2, hence 0.
  const long rounded = std::lround(DerivedDecimals(BaseUnit(), measurement_->BaseDecimals()));
  return rounded < 0 ? 0 : static_cast<int>(rounded);
}

void TzvUnit::Describe(std::ostream& out) const {
  out << "Name:" << UnitName() << " Factor:" << NumberText(factor_) << " Pre:" << NumberText(pre_)
      << " Post:" << NumberText(post_);
  // The decimals are listed only when the unit has its own count.
  if (decimals_ >= 0) out << " Decimals:" << decimals_;
  out << '\n';
}

// ---------------------------------------------------------------------------------------

TzvMeasurement::TzvMeasurement(std::string_view name, int baseDecimals) : baseDecimals_(baseDecimals) {
  SetName(name);
}

TzvMeasurement::~TzvMeasurement() = default;

const TzvUnit* TzvMeasurement::BaseUnit() const {
  // The first unit that passes `IsBase` in insertion order; null when none does.
  for (const auto& unit : units_)
    if (unit->IsBase()) return unit.get();
  return nullptr;
}

const TzvUnit* TzvMeasurement::UnitAt(int index) const {
  return (index >= 0 && index < UnitCount()) ? units_[static_cast<std::size_t>(index)].get() : nullptr;
}

TzvUnit& TzvMeasurement::AddUnit(std::string_view name, double factor, double preOffset,
                                 double postOffset, int decimals) {
  // Units are held through unique_ptr, so the returned reference stays valid when the vector
  // grows.
  units_.push_back(std::make_unique<TzvUnit>(*this, name, factor, preOffset, postOffset, decimals));
  return *units_.back();
}

int TzvMeasurement::IndexOfUnit(const TzvUnit* unit) const {
  for (std::size_t i = 0; i < units_.size(); ++i)
    if (units_[i].get() == unit) return static_cast<int>(i);
  return -1;
}

const TzvUnit* TzvMeasurement::UnitNamed(std::string_view name) const {
  // Exact, case-sensitive comparison; the first unit with the name wins.
  for (const auto& unit : units_)
    if (unit->UnitName() == name) return unit.get();
  return nullptr;
}

double TzvMeasurement::Convert(const TzvUnit* from, const TzvUnit* to, double x) {
  // A null `from` takes `x` as a base value; a null `to` returns the base value.
  const double base = from ? from->ToBase(x) : x;
  return to ? to->FromBase(base) : base;
}

void TzvMeasurement::Describe(std::ostream& out) const {
  out << "Unit:" << MeasurementName() << " Decimals:" << baseDecimals_ << '\n';
  for (const auto& unit : units_) unit->Describe(out);
}

bool TzvMeasurement::CheckConversions() const {
  // Runs `Convert` of 0.0 for each ordered pair of distinct units; the results are discarded and
  // the return is true in every case.
  for (const auto& from : units_)
    for (const auto& to : units_)
      if (from != to) (void)Convert(from.get(), to.get(), 0.0);
  return true;
}

// ---------------------------------------------------------------------------------------

TzvUnitSystem::TzvUnitSystem(bool withTable) {
  if (withTable) BuildTable();
}

TzvUnitSystem::~TzvUnitSystem() = default;

TzvMeasurement* TzvUnitSystem::MeasurementAt(int index) const {
  return (index >= 0 && index < MeasurementCount())
             ? measurements_[static_cast<std::size_t>(index)].get()
             : nullptr;
}

TzvMeasurement& TzvUnitSystem::AddMeasurement(std::unique_ptr<TzvMeasurement> measurement) {
  // The system takes ownership; the reference stays valid while the system lives.
  measurements_.push_back(std::move(measurement));
  return *measurements_.back();
}

TzvMeasurement& TzvUnitSystem::AddMeasurement(std::string_view name, int baseDecimals) {
  return AddMeasurement(std::make_unique<TzvMeasurement>(name, baseDecimals));
}

const TzvUnit* TzvUnitSystem::UnitByName(std::string_view text) const {
  // "Length:mm" is looked up in the measurement "Length" only; an unknown measurement gives null
  // without falling back to the search of all measurements.
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    const TzvMeasurement* measurement = MeasurementNamed(text.substr(0, colon));
    return measurement ? measurement->UnitNamed(text.substr(colon + 1)) : nullptr;
  }
  // Without a colon the first measurement, in insertion order, that has a unit of that name wins.
  for (const auto& measurement : measurements_)
    if (const TzvUnit* unit = measurement->UnitNamed(text)) return unit;
  return nullptr;
}

TzvMeasurement* TzvUnitSystem::MeasurementNamed(std::string_view name) const {
  for (const auto& measurement : measurements_)
    if (measurement->MeasurementName() == name) return measurement.get();
  return nullptr;
}

int TzvUnitSystem::IndexOf(const TzvMeasurement* measurement) const {
  for (std::size_t i = 0; i < measurements_.size(); ++i)
    if (measurements_[i].get() == measurement) return static_cast<int>(i);
  return -1;
}

bool TzvUnitSystem::CheckConversions() const {
  for (const auto& measurement : measurements_) measurement->CheckConversions();
  return true;
}

bool TzvUnitSystem::ReadFile(const std::filesystem::path& path, std::string& error) {
  TzvUnitsReader reader(*this);
  const bool read = reader.Read(path);
  // The reader's error text is copied whether or not the read succeeded.
  error = reader.Error();
  return read;
}

void TzvUnitSystem::DescribeAll(std::ostream& out) const {
  for (const auto& measurement : measurements_) measurement->Describe(out);
}

bool TzvUnitSystem::WriteListingFile(const std::filesystem::path& folder) const {
  // An empty folder means the program folder.
  const std::filesystem::path directory =
      folder.empty() ? std::filesystem::path(TzvSwitches::ProgramDirectory()) : folder;
  std::ostringstream text;
  DescribeAll(text);
  return TzvConfigurationFiles::ReplaceAtomically(directory / "SI_Units_Output.uni", text.str());
}

TzvUnitSystem& TzvUnitSystem::Global() {
  // Built with its table on the first call and shared afterwards.
  static TzvUnitSystem system(true);
  return system;
}

// ---------------------------------------------------------------------------------------

namespace {

// Each start-up message is a text key with its default English text.
[[noreturn]] void Missing(std::string_view key, std::string_view defaultText) {
  // The message text comes from `ZelTextOf` for the key, with the English text as its default.
  throw EzvUnitsException(ZelTextOf(key, defaultText));
}

}  // namespace

TzvStartupUnits TzvStartupUnits::Prepare(TzvUnitSystem& system) {
  TzvStartupUnits units;
  units.angle = system.MeasurementNamed("Angle");
  // The order of the checks fixes which missing unit is reported; since the setters below run only
  // after every lookup succeeded, a throw leaves both measurements unchanged.
  if (!units.angle) Missing("ANGLE_UNITS_NOT_DEFINED_STR", "Angle units not defined in file<SI_Units.uni>");
  units.radian = units.angle->UnitNamed("rad");
  if (!units.radian)
    Missing("RADIAN_UNITS_NOT_DEFINED_STR", "Radian angle units not defined in file<SI_Units.uni>");
  units.degree = units.angle->UnitNamed("deg");
  if (!units.degree)
    Missing("DEGREE_UNITS_NOT_DEFINED_STR", "Degree angle units not defined in file<SI_Units.uni>");
  units.length = system.MeasurementNamed("Length");
  if (!units.length) Missing("LENGTH_UNITS_NOT_DEFINED_STR", "Length units not defined in file<SI_Units.uni>");
  units.inch = units.length->UnitNamed("in");
  if (!units.inch)
    Missing("INCH_UNITS_NOT_DEFINED_STR", "Inches length units not defined in file<SI_Units.uni>");
  units.millimetre = units.length->UnitNamed("mm");
  if (!units.millimetre)
    Missing("MM_UNITS_NOT_DEFINED_STR", "mm length units not defined in file<SI_Units.uni>");
  // Angles are shown in degrees but stored in radians; lengths are shown and stored in
  // millimetres.
  units.angle->SetDisplayUnit(units.degree);
  units.angle->SetStorageUnit(units.radian);
  units.length->SetDisplayUnit(units.millimetre);
  units.length->SetStorageUnit(units.millimetre);
  return units;
}

// ---------------------------------------------------------------------------------------

TzvUnitGlobalVariable::TzvUnitGlobalVariable(std::string name, TzvMeasurement& measurement,
                                             const TzvUnit* defaultUnit, TzvGlobalVariableManager* manager)
    : TzvGlobalVariable(std::move(name), manager), measurement_(&measurement), default_(defaultUnit) {}

const TzvUnit* TzvUnitGlobalVariable::Value() {
  // The value is read from the measurement each time, so a storage unit set elsewhere is seen
  // here.
  NoteRead();
  return measurement_->StorageUnit();
}

void TzvUnitGlobalVariable::SetValue(const TzvUnit* unit) {
  // A unit of another measurement is ignored without notice; null is accepted and sets both units
  // to null.
  if (unit && !measurement_->ContainsUnit(unit)) return;
  const TzvUnit* old = measurement_->StorageUnit();
  measurement_->SetStorageUnit(unit);
  measurement_->SetDisplayUnit(unit);
  // The callback runs before the write is announced; the announcement carries whether the storage
  // unit really changed.
  if (changeCallback_) changeCallback_(unit);
  AnnounceWrite(old != measurement_->StorageUnit());
}

std::string TzvUnitGlobalVariable::ValueText() {
  return TzvUnitConverter::ValueToText(measurement_->StorageUnit());
}

bool TzvUnitGlobalVariable::SetValueText(std::string_view text) {
  // Only names within this measurement are accepted, not the "Measurement:unit" form; an unknown
  // name returns false and changes nothing.
  const TzvUnit* unit = measurement_->UnitNamed(text);
  if (!unit) return false;
  SetValue(unit);
  return true;
}

// ---------------------------------------------------------------------------------------

bool TzvUnitConverter::TextToValue(std::string_view text, const TzvUnit*& unit) const {
  const TzvUnit* found = measurement_.UnitNamed(text);
  // On failure `unit` keeps its old value.
  if (!found) return false;
  unit = found;
  return true;
}

std::string TzvUnitFloatConverter::FormatInUnit(double x) const {
  return TzvFloatConverter::FormatFixed(x, Decimals());
}

std::string TzvUnitFloatConverter::ValueToText(double baseValue) const {
  // Base values are shown in the converter's unit; with no unit the base value itself is
  // formatted.
  return FormatInUnit(unit_ ? unit_->FromBase(baseValue) : baseValue);
}

bool TzvUnitFloatConverter::TextToValue(std::string_view text, double& baseValue) const {
  double typed = 0;
  // Blanks are trimmed first; the number is read in the converter's unit and stored as a base
  // value, and `baseValue` is left untouched when parsing fails.
  if (!TzvFloatConverter::TextToValue(TzvStrings::TrimBlanks(text), typed)) return false;
  baseValue = unit_ ? unit_->ToBase(typed) : typed;
  return true;
}
