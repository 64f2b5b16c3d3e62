// The batch tool's command line.
#include "cli/UnfoldArguments.h"

#include <gtest/gtest.h>

TEST(UnfoldArguments, OutputsSettingsAndModels) {
  TzvUnfoldToolOptions o;
  std::string error;
  // Every output file and setting in one call; the model is the only bare argument, and WxH page
  // sizes split into two doubles, so 420x297.5 keeps its fraction.
  ASSERT_TRUE(ParseUnfoldArguments({"dome.stl", "-o", "out/l.dxf", "--xy", "l.txt", "--svg", "l.svg", "--obj", "m.obj",
                                    "--faces-dxf", "f.dxf", "--wire-dxf", "w.dxf", "--selected", "2,1", "--pages",
                                    "--page-size", "420x297.5", "--passes", "2", "--curvature", "--unfold-type", "0",
                                    "--iterations", "25", "--seed-nodes", "0,7", "--json", "--transcript",
                                    "--combine", "--tolerance", "0.01"},
                                   o, error))
      << error;
  EXPECT_EQ(o.Models, (std::vector<std::string>{"dome.stl"}));
  EXPECT_EQ(o.LayoutDxf, "out/l.dxf");
  EXPECT_EQ(o.XY, "l.txt");
  EXPECT_EQ(o.Svg, "l.svg");
  EXPECT_EQ(o.Obj, "m.obj");
  EXPECT_EQ(o.FacesDxf, "f.dxf");
  EXPECT_EQ(o.WireDxf, "w.dxf");
  // The part list keeps the order it was given in, not sorted.
  EXPECT_EQ(o.Selected, (std::vector<int>{2, 1}));
  EXPECT_TRUE(o.Pages);
  EXPECT_DOUBLE_EQ(o.PageWidth, 420.0);
  EXPECT_DOUBLE_EQ(o.PageHeight, 297.5);
  EXPECT_EQ(o.Passes, 2);
  EXPECT_TRUE(o.Curvature);
  EXPECT_EQ(o.UnfoldType, 0);
  EXPECT_EQ(o.Iterations, 25);
  EXPECT_EQ(o.SeedNodes, (std::vector<int>{0, 7}));
  EXPECT_TRUE(o.Json && o.Transcript && o.Unfolds());
  EXPECT_TRUE(o.Combine);
  // An exact comparison: the parsed 0.01 must be the same double as the literal.
  EXPECT_EQ(o.Tolerance, 0.01);
}

TEST(UnfoldArguments, DefaultsAreA4AndTheSettingsOwnFlattenValues) {
  TzvUnfoldToolOptions o;
  std::string error;
  ASSERT_TRUE(ParseUnfoldArguments({"dome.stl"}, o, error));
  EXPECT_DOUBLE_EQ(o.PageWidth, 210.0);
  EXPECT_DOUBLE_EQ(o.PageHeight, 297.0);
  // Numeric flatten options that are not given stay zero.
  EXPECT_FALSE(o.Passes || o.UnfoldType || o.Iterations);
  EXPECT_TRUE(o.LayoutDxf.empty() && o.Selected.empty());
}

TEST(UnfoldArguments, UsageErrorsNameTheArgument) {
  struct Case { std::vector<std::string> args; std::string names; };
  // Each case must fail and its error must contain the text in the second field. --passes takes 2
  // but not 3. --selected rejects 0 while --seed-nodes accepts 0 but not -1. Empty list items, a
  // single page number, a zero page width and a negative tolerance all fail. The last two cases
  // are matched on message text instead of a flag.
  const std::vector<Case> cases = {
      {{"m.stl", "--no-such"}, "--no-such"},
      {{"m.stl", "-o"}, "-o"},
      {{"m.stl", "--passes", "3"}, "--passes"},
      {{"m.stl", "--unfold-type", "x"}, "--unfold-type"},
      {{"m.stl", "--iterations", "0"}, "--iterations"},
      {{"m.stl", "--selected", "0"}, "--selected"},
      {{"m.stl", "--selected", "1,,2"}, "--selected"},
      {{"m.stl", "--seed-nodes", "-1"}, "--seed-nodes"},
      {{"m.stl", "--page-size", "210"}, "--page-size"},
      {{"m.stl", "--page-size", "0x297"}, "--page-size"},
      {{"m.stl", "--tolerance", "-1"}, "--tolerance"},
      {{"m.stl", "--max-strain", "0"}, "--max-strain"},
      {{"m.stl", "--max-strain", "1"}, "--max-strain"},
      {{"m.stl", "--max-strain", "1%"}, "--max-strain"},
      {{"m.stl", "--max-strain"}, "--max-strain"},
      {{"--json"}, "no model"},
      {{"a.stl", "b.stl", "--svg", "x.svg"}, "one model at a time"},
  };
  for (const Case& c : cases) {
    TzvUnfoldToolOptions o;
    std::string error;
    // The case's text doubles as the failure label, so a failing case shows which arguments were
    // refused.
    EXPECT_FALSE(ParseUnfoldArguments(c.args, o, error)) << c.names;
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
  }
}

TEST(UnfoldArguments, RelaxAndAutoCutAreOnByDefaultAndSwitchOffEachAlone) {
  struct Case {
    std::vector<std::string> args;
    bool relax, autoCut, strainMap;
  };
  // Relax and auto-cut default to on and strain-map to off; each --no- switch turns off only its
  // own step, wherever it stands relative to the model.
  const Case cases[] = {
      {{"duct.stl"}, true, true, false},
      {{"--no-relax", "duct.stl"}, false, true, false},
      {{"duct.stl", "--no-auto-cut"}, true, false, false},
      {{"--no-relax", "--no-auto-cut", "duct.stl", "--strain-map"}, false, false, true},
      // The old switches still parse and keep the steps on.
      {{"--relax", "duct.stl", "--auto-cut"}, true, true, false},
  };
  for (const Case& c : cases) {
    TzvUnfoldToolOptions o;
    std::string error;
    ASSERT_TRUE(ParseUnfoldArguments(c.args, o, error)) << error;
    // front() only labels the case in a failure message.
    EXPECT_EQ(o.Relax, c.relax) << c.args.front();
    EXPECT_EQ(o.AutoCut, c.autoCut) << c.args.front();
    EXPECT_EQ(o.StrainMap, c.strainMap) << c.args.front();
  }
}

TEST(UnfoldArguments, ProductionOptionsTakeMillimetresFromZero) {
  TzvUnfoldToolOptions o;
  std::string error;
  ASSERT_TRUE(ParseUnfoldArguments({"shirt.obj"}, o, error)) << error;
  // Every production option is zero or false until it is given.
  EXPECT_FALSE(o.SeamAllowance || o.NotchSpacing || o.GlueTabs || o.Kerf || o.Labels);
  // Resetting to defaults keeps the first parse's values from carrying into the second.
  o = {};
  ASSERT_TRUE(ParseUnfoldArguments({"shirt.obj", "--seam-allowance", "10", "--notch-spacing", "0", "--glue-tabs",
                                    "6.5", "--kerf", "0.25", "--labels", "--aama", "shirt.aama.dxf"},
                                   o, error))
      << error;
  EXPECT_EQ(o.SeamAllowance, 10.0);
  // Zero is accepted here, so notch spacing is checked as non-negative rather than positive.
  EXPECT_EQ(o.NotchSpacing, 0.0) << "notches at the seam ends only";
  EXPECT_EQ(o.GlueTabs, 6.5);
  EXPECT_EQ(o.Kerf, 0.25);
  EXPECT_TRUE(o.Labels);
  EXPECT_EQ(o.Aama, "shirt.aama.dxf");
  // A negative value, text, a unit suffix and an oversized value are all refused, and each error
  // names --kerf.
  for (const char* bad : {"-1", "x", "10mm", "20000"}) {
    TzvUnfoldToolOptions p;
    EXPECT_FALSE(ParseUnfoldArguments({"shirt.obj", "--kerf", bad}, p, error)) << bad;
    EXPECT_NE(error.find("--kerf"), std::string::npos) << error;
  }
  TzvUnfoldToolOptions two;
  // --aama, like --svg, is refused when more than one model is given.
  EXPECT_FALSE(ParseUnfoldArguments({"a.stl", "b.stl", "--aama", "x.dxf"}, two, error));
}

TEST(UnfoldArguments, MaxStrainTakesTheLimitAsAFraction) {
  TzvUnfoldToolOptions o;
  std::string error;
  ASSERT_TRUE(ParseUnfoldArguments({"duct.stl"}, o, error)) << error;
  // Without the flag there is no limit at all (an empty optional), not a zero limit.
  EXPECT_FALSE(o.MaxStrain.has_value());
  ASSERT_TRUE(ParseUnfoldArguments({"duct.stl", "--max-strain", "0.015"}, o, error)) << error;
  ASSERT_TRUE(o.MaxStrain.has_value());
  // The value is kept as given, a fraction: 0.015, where 0, 1 and "1%" fail in the usage test.
  EXPECT_EQ(*o.MaxStrain, 0.015);
}
