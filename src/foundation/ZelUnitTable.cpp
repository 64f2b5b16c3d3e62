// The built-in table of measurements and units. Length and Angle carry the program's own
// factors (the inch and foot factors are the program's rounded ones, not the exact ones);
// the others are standard conversion factors (units per base unit).

#include "foundation/ZelUnit.h"

namespace {

struct UnitRow {
  const char* name;
  double factor;
  double pre = 0;
  double post = 0;
};

struct MeasurementRow {
  const char* name;
  int baseDecimals;
  std::initializer_list<UnitRow> units;
};

// The degree sign is written in UTF-8 like every text of the program.
const MeasurementRow kAngle{"Angle", 4, {{"rad", 1}, {"deg", 57.2957795130823}}};

const MeasurementRow kTable[] = {
    kAngle,
    {"Mass", 2, {{"kg", 1}, {"lb", 2.20462262184878}}},
    {"Force", 2, {{"N", 1}, {"kN", 0.001}, {"lbf", 0.224808943099710}}},
    {"Pressure",
     0,
     {{"N/m2", 1},
      {"N/mm2", 1e-6},
      {"kN/m2", 1e-3},
      {"kN/mm2", 1e-9},
      {"Pa", 1},
      {"lbf/in2", 1.45037737730209e-4},
      {"in-H2O", 4.01463078662e-3},
      {"m-H2O", 1.01971621297793e-4},
      {"mm-H2O", 0.101971621297793},
      {"bar", 1e-5},
      {"mbar", 1e-2}}},
    {"Length", 5, {{"m", 1}, {"mm", 1000}, {"cm", 100}, {"in", 39.3696}, {"ft", 3.2808}}},
    {"Velocity", 3, {{"m/s", 1}, {"ft/s", 3.28083989501312}, {"mph", 2.23693629205440}}},
    {"Area",
     0,
     {{"m2", 1}, {"mm2", 1e6}, {"cm2", 1e4}, {"km2", 1e-6}, {"in2", 1550.0031000062}, {"ft2", 10.7639104167097}}},
    {"Volume",
     0,
     {{"m3", 1},
      {"mm3", 1e9},
      {"cm3", 1e6},
      {"in3", 61023.7440947323},
      {"ft3", 35.3146667214886},
      {"litre", 1000},
      {"gal", 264.172052358148}}},
    {"Power",
     5,
     {{"kW", 1},
      {"MW", 0.001},
      {"W", 1000},
      {"ftlbf/s", 737.562149277265},
      {"h.p.", 1.34102208959503},
      {"Btu/h", 3412.14163312794}}},
    {"Energy", 5, {{"Nm", 1}, {"J", 1}, {"kJ", 0.001}, {"ftlbf", 0.737562149277265}, {"Btu", 9.47817120313317e-4}}},
    // Kelvin is offset by 273, not 273.15, as the program always had it.
    {"Temperature", 2, {{"\xC2\xB0" "C", 1}, {"K", 1, 273, 0}, {"\xC2\xB0" "F", 1.8, 0, 32}}},
    {"Mass_Flow_Rate", 3, {{"kg/s", 1}, {"lb/s", 2.20462262184878}, {"lb/h", 7936.64143865559}}},
    {"Volume_Flow_Rate",
     6,
     {{"m3/s", 1},
      {"m3/h", 3600},
      {"ft3/s", 35.3146667214886},
      {"ft3/h", 127132.800197359},
      {"gal/s", 264.172052358148},
      {"gal/h", 951019.388489333},
      {"litre/s", 1000},
      {"litre/h", 3600000}}},
    {"Density",
     0,
     {{"kg/m3", 1}, {"lb/ft3", 0.0624279605761446}, {"lb/gal", 8.34540445201933e-3}, {"lb/in3", 3.61272920319378e-5}}},
    // "Angle" is created a second time; lookups by name find the first.
    kAngle,
};

}  // namespace

void TzvUnitSystem::BuildTable() {
  for (const MeasurementRow& row : kTable) {
    TzvMeasurement& measurement = AddMeasurement(row.name, row.baseDecimals);
    for (const UnitRow& unit : row.units) measurement.AddUnit(unit.name, unit.factor, unit.pre, unit.post);
  }
}
