/*
 * Tests the unit system: measurements that each hold named units, with conversion through the
 * measurement's base unit by factor and offsets, per-unit decimals, and lookup by
 * "Measurement:unit" or by bare unit name. A default TzvUnitSystem comes with a built-in table,
 * while TzvUnitSystem(false) starts empty for the reader tests. TzvUnitsReader reads text records
 * and fails on the first bad line, reporting its number and adding nothing; the listing writes a
 * table back in the same format. On top sit the startup choice of angle and length units, a global
 * variable holding a unit, and text converters for units and values.
 */
#include "foundation/ZelUnit.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Throws with the name instead of returning null, so a missing unit fails the test with a message
// rather than a crash.
const TzvUnit& Unit(const TzvUnitSystem& system, const char* name) {
  const TzvUnit* unit = system.UnitByName(name);
  if (!unit) throw std::invalid_argument(name);
  return *unit;
}

// Absolute tolerance 1e-12 for |b| up to 1 and relative above it: for b = 1234.5678 the allowance
// is about 1.2e-9.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)); }

}  // namespace

TEST(Units, ConversionsOfTheBuiltInTable) {
  const TzvUnitSystem system;
  const struct {
    const char* from;
    const char* to;
    double x, expected;
  } cases[] = {
      {"Length:mm", "Length:in", 25.4, 0.99998784},  // the table's inch factor
      {"Length:m", "Length:cm", 1, 100},
      {"Length:ft", "Length:m", 3.2808, 1},
      {"Temperature:\xC2\xB0" "C", "Temperature:K", 100, 373},  // K is offset by 273
      {"Temperature:\xC2\xB0" "C", "Temperature:\xC2\xB0" "F", 100, 212},
      {"Temperature:\xC2\xB0" "F", "Temperature:\xC2\xB0" "C", 32, 0},
      {"Temperature:K", "Temperature:\xC2\xB0" "C", 0, -273},
      {"Angle:deg", "Angle:rad", 180, 3.14159265358979},
      {"Pressure:bar", "Pressure:Pa", 1, 1e5},
  };
  // Factors count units per base unit: 25.4 mm / 1000 = 0.0254 m, times the inch factor 39.3696,
  // gives 0.99998784. The temperature cases also need the offsets, with K shifted by 273.
  for (const auto& c : cases)
    EXPECT_NEAR(Unit(system, c.from).ConvertTo(&Unit(system, c.to), c.x), c.expected, 1e-9)
        << c.from << " -> " << c.to;
}

TEST(Units, EveryConversionRoundTrips) {
  const TzvUnitSystem system;
  // Every ordered pair of units in each measurement, a unit with itself included, must convert
  // there and back at four values, among them zero and a negative one.
  for (int m = 0; m < system.MeasurementCount(); ++m) {
    const TzvMeasurement& measurement = *system.MeasurementAt(m);
    for (int i = 0; i < measurement.UnitCount(); ++i)
      for (int j = 0; j < measurement.UnitCount(); ++j)
        for (double x : {-12.5, 0.0, 1.0, 1234.5678}) {
          const TzvUnit& a = *measurement.UnitAt(i);
          const TzvUnit& b = *measurement.UnitAt(j);
          EXPECT_TRUE(Near(b.ConvertTo(&a, a.ConvertTo(&b, x)), x))
              << a.UnitName() << " " << b.UnitName() << " " << x;
        }
    EXPECT_TRUE(measurement.CheckConversions());
  }
}

TEST(Units, DecimalsFactorsAndUnsetSides) {
  const TzvUnitSystem system;
  const struct {
    const char* unit;
    int decimals;
  } cases[] = {{"Length:mm", 2}, {"Length:cm", 3}, {"Length:m", 5}, {"Length:in", 3},
               {"Length:ft", 4}, {"Angle:rad", 4}, {"Angle:deg", 2}, {"Volume:mm3", 0}};
  // Each unit reports its own display decimals, down to 0 for Volume:mm3.
  for (const auto& c : cases) EXPECT_EQ(Unit(system, c.unit).Decimals(), c.decimals) << c.unit;

  const TzvUnit& mm = Unit(system, "Length:mm");
  const TzvUnit& m = Unit(system, "Length:m");
  // FactorFrom gives how many of this unit make one of the other, 1000 mm per m; a null unit gives
  // factor 1.
  EXPECT_DOUBLE_EQ(mm.FactorFrom(&m), 1000);
  EXPECT_EQ(mm.FactorFrom(nullptr), 1);
  // A null side means the base unit: 2500 mm converts to 2.5 m, Convert from null to mm takes 2.5
  // m to 2500 mm, and with both null the value passes through.
  EXPECT_EQ(mm.ConvertTo(nullptr, 2500), 2.5);  // only to the base
  EXPECT_EQ(TzvMeasurement::Convert(nullptr, &mm, 2.5), 2500);
  EXPECT_EQ(TzvMeasurement::Convert(nullptr, nullptr, 7), 7);
  EXPECT_EQ(mm.BaseUnit(), &m);
  EXPECT_TRUE(m.IsBase());
  EXPECT_EQ(mm.MeasurementName(), "Length");
  EXPECT_EQ(mm.GetName(), "mm");
}

TEST(Units, LookupsByName) {
  const TzvUnitSystem system;
  const TzvUnit* mm = system.UnitByName("Length:mm");
  ASSERT_NE(mm, nullptr);
  // A bare unit name also finds the unit; names are case-sensitive, and a wrong measurement prefix
  // finds nothing.
  EXPECT_EQ(system.UnitByName("mm"), mm);
  EXPECT_EQ(system.UnitByName("Length:furlong"), nullptr);
  EXPECT_EQ(system.UnitByName("Nothing:mm"), nullptr);
  EXPECT_EQ(system.UnitByName("MM"), nullptr);
  // "Angle" is there twice; lookups find the first.
  int angles = 0;
  for (int i = 0; i < system.MeasurementCount(); ++i)
    angles += system.MeasurementAt(i)->MeasurementName() == "Angle";
  EXPECT_EQ(angles, 2);
  // The first Angle is the table's entry 0 and Length is entry 4; the later Angle cannot be
  // reached by name.
  EXPECT_EQ(system.MeasurementNamed("Angle"), system.MeasurementAt(0));
  EXPECT_EQ(system.IndexOf(system.MeasurementNamed("Length")), 4);
  EXPECT_EQ(system.MeasurementNamed("Length")->IndexOfUnit(mm), 1);
}

TEST(UnitsReader, ReadsRecordsAndSkipsCommentLines) {
  // An empty system, so every count below is only what the text adds.
  TzvUnitSystem system(false);
  std::istringstream file(
      "  Unit:Length Decimals:5  \n"
      "Name:m Factor:1 Pre:0 Post:0\n"
      "\n"
      "Name:mm   Factor:1000 Pre:0 Post:0 Decimals:1\n"
      "Name:xx Factor:7 $ Pre:0 Post:0\n"  // "$" anywhere: skipped
      "$ Unit:Other\n"
      "Unit:Temperature\n"
      "Name:\xF8" "C Factor:1 Pre:0 Post:0\n"  // the old degree byte
      "Name:K Factor:1 Pre:273 Post:0\r\n");
  // Records as read here: a "Unit:" line opens a measurement with optional Decimals, and each
  // "Name: Factor: Pre: Post:" line with optional Decimals adds a unit to it. Blank lines, lines
  // holding "$" anywhere, surrounding blanks and a trailing CR are all tolerated.
  TzvUnitsReader reader(system);
  ASSERT_TRUE(reader.Read(file, "test.uni")) << reader.Error();
  ASSERT_EQ(system.MeasurementCount(), 2);
  const TzvMeasurement& length = *system.MeasurementAt(0);
  EXPECT_EQ(length.BaseDecimals(), 5);
  ASSERT_EQ(length.UnitCount(), 2);
  EXPECT_EQ(length.UnitAt(1)->Factor(), 1000);
  EXPECT_EQ(length.UnitAt(1)->Decimals(), 1);
  // A unit without Decimals reports -1 as its own value, and a measurement without Decimals has
  // base decimals 0.
  EXPECT_EQ(length.UnitAt(0)->OwnDecimals(), -1);
  EXPECT_EQ(system.MeasurementAt(1)->BaseDecimals(), 0);
  // The unit written with the single byte is found under the two-byte spelling, so the reader
  // rewrites that byte in names.
  EXPECT_NE(system.UnitByName("Temperature:\xC2\xB0" "C"), nullptr);
  EXPECT_EQ(system.UnitByName("K")->PreOffset(), 273);
}

TEST(UnitsReader, BadRecordsFailWithTheLineAndAddNothing) {
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"Unit:Length\nName:m Factor:1 Pre:0 Post:0\nName:mm Factor:1000 Pre:0\n", 3},  // breaks off
      {"Name:m Factor:1 Pre:0 Post:0\n", 1},                                         // no measurement
      {"Unit:Length\nName:mm Pre:0 Factor:1000 Post:0\n", 2},                        // wrong order
      {"Unit:Length\nName:mm Factor:abc Pre:0 Post:0\n", 2},
      {"Unit:Length\nName:mm Factor:0 Pre:0 Post:0\n", 2},  // would divide by zero
      {"Unit:Length\nName:mm Factor:1 Pre:0 Post:0 Decimals:x\n", 2},
      {"Unit:Length\nName:mm Factor:1 Pre:0 Post:0 Extra:1\n", 2},
      {"Unit:Length Decimals:\n", 1},
      {"\n\nUnits:Length\n", 3},
      {"Unit:\n", 1},
  };
  // Each case expects the number of its first bad line, counting blank lines, so the misspelled
  // "Units:" reports 3; the first case fails after a valid unit. A zero factor, non-numeric
  // values, fields out of order, an extra field and an empty value are all rejected.
  for (const auto& c : cases) {
    TzvUnitSystem system(false);
    std::istringstream file(c.text);
    TzvUnitsReader reader(system);
    EXPECT_FALSE(reader.Read(file, "bad.uni")) << c.text;
    EXPECT_EQ(reader.Error(), "Error in units file <bad.uni> at line <" + std::to_string(c.line) + ">")
        << c.text;
    // A failed read leaves the system empty, even when earlier records were valid.
    EXPECT_EQ(system.MeasurementCount(), 0) << c.text;
  }
  TzvUnitSystem system(false);
  std::string error;
  // A file that cannot be opened returns false and names its path in the error.
  EXPECT_FALSE(system.ReadFile("/nonexistent/SI_Units.uni", error));
  EXPECT_EQ(error, "Cannot open units file </nonexistent/SI_Units.uni>");
}

TEST(UnitsReader, TheListingReadsBackAsTheSameTable) {
  const TzvUnitSystem builtIn;
  // mkdtemp fills in the XXXXXX of the buffer in place, which is why the pattern is a mutable
  // string.
  std::string pattern = (fs::temp_directory_path() / "ovenna-units-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  // The listing is written as SI_Units_Output.uni inside the folder.
  ASSERT_TRUE(builtIn.WriteListingFile(folder));

  TzvUnitSystem copy(false);
  std::string error;
  ASSERT_TRUE(copy.ReadFile(folder / "SI_Units_Output.uni", error)) << error;
  // The folder is removed before the assertions, so a failing ASSERT cannot leave it behind.
  fs::remove_all(folder);
  ASSERT_EQ(copy.MeasurementCount(), builtIn.MeasurementCount());
  for (int m = 0; m < builtIn.MeasurementCount(); ++m) {
    const TzvMeasurement& a = *builtIn.MeasurementAt(m);
    const TzvMeasurement& b = *copy.MeasurementAt(m);
    EXPECT_EQ(a.MeasurementName(), b.MeasurementName());
    EXPECT_EQ(a.BaseDecimals(), b.BaseDecimals());
    ASSERT_EQ(a.UnitCount(), b.UnitCount());
    for (int i = 0; i < a.UnitCount(); ++i) {
      EXPECT_EQ(a.UnitAt(i)->UnitName(), b.UnitAt(i)->UnitName());
      EXPECT_EQ(a.UnitAt(i)->Factor(), b.UnitAt(i)->Factor());
      EXPECT_EQ(a.UnitAt(i)->PreOffset(), b.UnitAt(i)->PreOffset());
      EXPECT_EQ(a.UnitAt(i)->PostOffset(), b.UnitAt(i)->PostOffset());
    }
  }
  std::ostringstream length;
  // Describe writes one measurement in the reader's record format, the base unit first.
  builtIn.MeasurementNamed("Length")->Describe(length);
  EXPECT_EQ(length.str(),
            "Unit:Length Decimals:5\n"
            "Name:m Factor:1 Pre:0 Post:0\n"
            "Name:mm Factor:1000 Pre:0 Post:0\n"
            "Name:cm Factor:100 Pre:0 Post:0\n"
            "Name:in Factor:39.3696 Pre:0 Post:0\n"
            "Name:ft Factor:3.2808 Pre:0 Post:0\n");
}

TEST(StartupUnits, SetsDisplayAndStorageUnits) {
  TzvUnitSystem system;
  // Prepare shows angles in degrees but stores radians, and uses millimetres for both display and
  // storage of length.
  const TzvStartupUnits units = TzvStartupUnits::Prepare(system);
  EXPECT_EQ(units.angle->DisplayUnit(), units.degree);
  EXPECT_EQ(units.angle->StorageUnit(), units.radian);
  EXPECT_EQ(units.length->DisplayUnit(), units.millimetre);
  EXPECT_EQ(units.length->StorageUnit(), units.millimetre);
  EXPECT_EQ(units.inch->UnitName(), "in");
}

TEST(StartupUnits, AMissingUnitStopsWithItsMessage) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"Unit:Length\nName:m Factor:1 Pre:0 Post:0\n", "Angle units not defined in file<SI_Units.uni>"},
      {"Unit:Angle\nName:deg Factor:57 Pre:0 Post:0\n", "Radian angle units not defined in file<SI_Units.uni>"},
      {"Unit:Angle\nName:rad Factor:1 Pre:0 Post:0\n", "Degree angle units not defined in file<SI_Units.uni>"},
      {"Unit:Angle\nName:rad Factor:1 Pre:0 Post:0\nName:deg Factor:57 Pre:0 Post:0\n",
       "Length units not defined in file<SI_Units.uni>"},
      {"Unit:Angle\nName:rad Factor:1 Pre:0 Post:0\nName:deg Factor:57 Pre:0 Post:0\n"
       "Unit:Length\nName:mm Factor:1000 Pre:0 Post:0\n",
       "Inches length units not defined in file<SI_Units.uni>"},
      {"Unit:Angle\nName:rad Factor:1 Pre:0 Post:0\nName:deg Factor:57 Pre:0 Post:0\n"
       "Unit:Length\nName:in Factor:39 Pre:0 Post:0\n",
       "mm length units not defined in file<SI_Units.uni>"},
  };
  // Prepare throws EzvUnitsException naming a missing item: the angle measurement, rad, deg, the
  // length measurement, in or mm; the first case shows a missing angle measurement is reported
  // before the missing length units.
  for (const auto& c : cases) {
    TzvUnitSystem system(false);
    std::istringstream file(c.file);
    // The read must succeed so that any exception comes from Prepare itself.
    ASSERT_TRUE(TzvUnitsReader(system).Read(file, "SI_Units.uni"));
    try {
      TzvStartupUnits::Prepare(system);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EzvUnitsException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(UnitGlobalVariable, ValueIsTheMeasurementsStorageUnit) {
  TzvUnitSystem system;
  const TzvStartupUnits units = TzvStartupUnits::Prepare(system);
  TzvGlobalVariableManager manager("", "");
  // The manager is built with empty paths, the variable's default is mm, and its config line has
  // the form "name = value".
  TzvUnitGlobalVariable lengthUnit("Global_Length_Unit", *units.length, units.millimetre, &manager);
  EXPECT_EQ(lengthUnit.ConfigLine(), "Global_Length_Unit = mm");

  // A valid name sets both the display and storage unit of the measurement and triggers one save
  // at once, leaving nothing pending.
  EXPECT_TRUE(lengthUnit.SetValueText("in"));
  EXPECT_EQ(lengthUnit.Value(), units.inch);
  EXPECT_EQ(units.length->DisplayUnit(), units.inch);
  EXPECT_EQ(units.length->StorageUnit(), units.inch);
  EXPECT_EQ(manager.SavePending(), 0);  // saved at once (nowhere: no file) and cleared
  EXPECT_EQ(manager.SaveCount(), 1);

  // Names from other measurements are rejected, and SetValue with a non-length unit is ignored
  // without changing either unit.
  EXPECT_FALSE(lengthUnit.SetValueText("furlong"));
  EXPECT_FALSE(lengthUnit.SetValueText("deg"));  // not a length unit
  lengthUnit.SetValue(units.degree);
  EXPECT_EQ(units.length->DisplayUnit(), units.inch);
  EXPECT_EQ(lengthUnit.Value(), units.inch);
  lengthUnit.SetValue(units.inch);  // unchanged: no save
  EXPECT_EQ(manager.SaveCount(), 1);

  lengthUnit.ResetToDefault();
  EXPECT_EQ(lengthUnit.ValueText(), "mm");
  // ApplyLine sets the variable a config line names; StoreAsDefault then makes cm the value that
  // ResetToDefault returns to.
  manager.ApplyLine("Global_Length_Unit = cm");
  EXPECT_EQ(lengthUnit.ValueText(), "cm");
  lengthUnit.StoreAsDefault();
  lengthUnit.SetValueText("mm");
  lengthUnit.ResetToDefault();
  EXPECT_EQ(lengthUnit.ValueText(), "cm");
}

TEST(UnitConverters, NamesAndNumbersInAUnit) {
  const TzvUnitSystem system;
  const TzvMeasurement& length = *system.MeasurementNamed("Length");
  const TzvUnitConverter names(length);
  const TzvUnit* unit = nullptr;
  // Converts between a name and a unit of this measurement only, so "kg" fails.
  EXPECT_TRUE(names.TextToValue("ft", unit));
  EXPECT_EQ(TzvUnitConverter::ValueToText(unit), "ft");
  EXPECT_FALSE(names.TextToValue("kg", unit));
  EXPECT_EQ(TzvUnitConverter::ValueToText(nullptr), "");

  const TzvUnitFloatConverter inches(length.UnitNamed("in"));
  // ValueToText takes base metres and shows inches to the unit's 3 decimals: 0.0254 * 39.3696 =
  // 0.99998784, shown as "1.000". FormatInUnit formats a value already in inches.
  EXPECT_EQ(inches.ValueToText(0.0254), "1.000");  // 0.99998784 in, 3 decimals
  EXPECT_EQ(inches.FormatInUnit(2.5), "2.500");
  double metres = -1;
  // TextToValue parses inches back to metres, 39.3696 / 39.3696 = 1, and leaves the output
  // untouched when the text is not a number.
  EXPECT_TRUE(inches.TextToValue("39.3696", metres));
  EXPECT_DOUBLE_EQ(metres, 1.0);
  EXPECT_FALSE(inches.TextToValue("one", metres));
  EXPECT_DOUBLE_EQ(metres, 1.0);
  // A value shown and typed back in the same unit stays the same to the shown decimals.
  for (double base : {0.0, 0.1234, 2.5, -7.75}) {
    const TzvUnitFloatConverter mm(length.UnitNamed("mm"));
    double back = 0;
    ASSERT_TRUE(mm.TextToValue(mm.ValueToText(base), back));
    // The tolerance is half the last shown mm digit, 0.005 mm, expressed in metres.
    EXPECT_NEAR(back, base, 0.5e-2 / 1000);
  }
  // With no unit the value is formatted plainly, here to two decimals.
  EXPECT_EQ(TzvUnitFloatConverter(nullptr).ValueToText(1.0 / 3.0), "0.33");
}
