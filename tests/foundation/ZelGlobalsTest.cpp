/*
 * Tests the global variable manager: how configuration lines are parsed, how registered variables
 * are written to the configuration file, and when changes trigger saves. It also covers presets,
 * the -noconfig switch and the default file locations. GlobalsTest gives each test a fresh
 * temporary folder and a private manager whose config and preset files live there. Settings
 * registers one variable of each file type in a fixed order that the save tests rely on. The Save
 * Configuration variable, installed with SetSaveRule, decides whether a change saves at once.
 * BeginUpdate and EndUpdate, or processing frames, hold changes back for a single save at the
 * outermost end.
 */
#include "foundation/ZelGlobals.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "foundation/ZelStream.h"
#include "foundation/ZelSwitches.h"

namespace fs = std::filesystem;

namespace {

// Binary mode lets the comparison see the file's exact bytes, line ends included.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Sorted so comparisons do not depend on directory iteration order.
std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh folder per test, holding the configuration files of a private manager.
class GlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ovenna-globals-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    manager.SetConfigFile(folder / "Config.dat");
    manager.SetPresetFile(folder / "Preset.dat");
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
  // Starts with empty file names; SetUp points both files into the test folder before the test
  // body runs.
  TzvGlobalVariableManager manager{"", ""};
};

// Counts change notifications; deriving from the event base lets Connect call OnChanged on it.
struct Listener : TzvEventObject {
  int calls = 0;
  void OnChanged() { ++calls; }
};

// One variable of every file type, registered in this order.
struct Settings {
  // Members initialise in declaration order, so registration follows it, and the saved file lists
  // the variables in that order.
  explicit Settings(TzvGlobalVariableManager& m)
      : saveConfiguration("Save Configuration", true, &m),
        decimals("Report Decimals", 2, &m),
        flag("Flag", true, &m),
        factor("Zoom Default Factor", 1.5, &m),
        format("Point2D Format", "<X>, <Y>", &m),
        spin("Global Spin Vector", ZAxis(), &m),
        color("OPENGL_SOLID_COLOR", 65535, &m) {}
  TzvBooleanGlobalVariable saveConfiguration;
  TzvIntegerGlobalVariable decimals;
  TzvBooleanGlobalVariable flag;
  TzvFloatGlobalVariable factor;
  TzvStringGlobalVariable format;
  TzvVectorGlobalVariable spin;
  TzvColorGlobalVariable color;
};

struct LineCase {
  const char* line;
  const char* key;
  const char* expected;  // the variable's text after the line
};

}  // namespace

TEST_F(GlobalsTest, ConfigurationLinesAreSplitTrimmedAndConvertedOrIgnored) {
  // A line applies only when its key matches exactly, it has an = and the trimmed value converts;
  // otherwise the variable keeps its default. An empty value is refused by numbers but stored by
  // the string variable. The spin vector needs all three components, so 1, 2 is refused like 1, x,
  // 2.
  const LineCase cases[] = {
      {"Report Decimals=3", "Report Decimals", "3"},
      {"   Report Decimals   =   3   ", "Report Decimals", "3"},
      {"Report Decimals =\t7\r", "Report Decimals", "7"},
      {"report decimals = 3", "Report Decimals", "2"},         // keys are case-sensitive
      {"Report Decimals 3", "Report Decimals", "2"},           // no "="
      {"Report Decimals = three", "Report Decimals", "2"},     // does not convert
      {"Report Decimals = 3.5", "Report Decimals", "2"},       // not a whole integer
      {"Report Decimals = 2147483648", "Report Decimals", "2"},  // beyond 32 bits
      {"Report Decimals =", "Report Decimals", "2"},
      {"= 3", "Report Decimals", "2"},
      {"Report Decimals = +4", "Report Decimals", "4"},
      {"Flag = true", "Flag", "False"},  // only "True" is true
      {"Flag = 1", "Flag", "False"},
      {"Flag = True", "Flag", "True"},
      {"Zoom Default Factor = 2.25", "Zoom Default Factor", "2.2500000000"},
      {"Zoom Default Factor = 2,25", "Zoom Default Factor", "1.5000000000"},  // "." only
      {"Zoom Default Factor = nan", "Zoom Default Factor", "1.5000000000"},
      {"Point2D Format = a = b", "Point2D Format", "a = b"},  // split at the first "="
      {"Point2D Format =", "Point2D Format", ""},
      {"Global Spin Vector = 1.5, -2, 3", "Global Spin Vector", "1.5000000000, -2.0000000000, 3.0000000000"},
      {"Global Spin Vector = 1, 2", "Global Spin Vector", "0.0000000000, 0.0000000000, 1.0000000000"},
      {"Global Spin Vector = 1, x, 2", "Global Spin Vector", "0.0000000000, 0.0000000000, 1.0000000000"},
      {"OPENGL_SOLID_COLOR = 4294967295", "OPENGL_SOLID_COLOR", "4294967295"},
      {"OPENGL_SOLID_COLOR = -1", "OPENGL_SOLID_COLOR", "4294967295"},
      {"OPENGL_SOLID_COLOR = red", "OPENGL_SOLID_COLOR", "65535"},
  };
  for (const LineCase& c : cases) {
    // A fresh manager and Settings for each case keep one line's effect out of the next.
    TzvGlobalVariableManager local("", "");
    Settings settings(local);
    local.SetSaveRule(&settings.saveConfiguration);
    settings.saveConfiguration.SetValue(false);  // nothing to save here
    local.ApplyLine(c.line);
    // ValueText gives floats with ten decimals, vectors as three such floats and the colour as an
    // unsigned number, so -1 reads back as 4294967295.
    EXPECT_EQ(local.Find(c.key)->ValueText(), c.expected) << c.line;
  }
}

TEST_F(GlobalsTest, LoadingAppliesEveryLineAndTheLastLineForANameWins) {
  Settings settings(manager);
  settings.saveConfiguration.SetValue(false);
  manager.SetSaveRule(&settings.saveConfiguration);
  std::istringstream file(
      "\xEF\xBB\xBFReport Decimals = 5\n"
      "garbage line\n"
      "\n"
      "Unknown Key = 12\n"
      "Report Decimals = 6\r\n"
      "Flag = False");
  // The load carries on past a line without =, a blank line and an unknown key. It drops the \r of
  // a CRLF ending, and when a name repeats the last line wins: decimals ends as 6, not 5.
  manager.LoadFrom(file);
  EXPECT_EQ(settings.decimals.Value(), 6);
  EXPECT_FALSE(settings.flag.Value());
  EXPECT_FALSE(manager.LoadFrom(folder / "missing.dat"));
}

// Save writes name = value for each variable still marked as saved, in registration order, so flag
// is absent. Afterwards the folder holds only Config.dat, so no temporary file remains.
TEST_F(GlobalsTest, SaveWritesSavedVariablesInRegistrationOrder) {
  Settings settings(manager);
  settings.flag.SetSaved(false);
  ASSERT_TRUE(manager.Save());
  EXPECT_EQ(ReadText(folder / "Config.dat"),
            "Save Configuration = True\n"
            "Report Decimals = 2\n"
            "Zoom Default Factor = 1.5000000000\n"
            "Point2D Format = <X>, <Y>\n"
            "Global Spin Vector = 0.0000000000, 0.0000000000, 1.0000000000\n"
            "OPENGL_SOLID_COLOR = 65535\n");
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"Config.dat"});
}

// Each value is saved and read back by a second manager. Ten decimals keep the error within half a
// unit of the tenth decimal, 0.5e-10; for example, 0.0872664625997 is written as 0.0872664626.
TEST_F(GlobalsTest, FloatsReadBackToTenDecimals) {
  const double values[] = {0.1, 1e-9, -2.5, 123456.7890123456, 0.0872664625997, 98765432.123456789, 4.0};
  TzvFloatGlobalVariable value("Value", 0.0, &manager);
  for (double x : values) {
    value.SetValue(x);
    ASSERT_TRUE(manager.Save());
    TzvGlobalVariableManager reader("", "");
    TzvFloatGlobalVariable readBack("Value", 0.0, &reader);
    ASSERT_TRUE(reader.LoadFrom(folder / "Config.dat"));
    EXPECT_NEAR(readBack.Value(), x, 0.5e-10) << x;
  }
}

// SaveCount counts completed saves. With the rule on, each change saves at once; with it off, a
// change only leaves a save pending, as SavePending shows.
TEST_F(GlobalsTest, ChangingOneOptionSavesAtOnceOnlyWhenSaveConfigurationIsOn) {
  Settings settings(manager);
  manager.SetSaveRule(&settings.saveConfiguration);
  settings.decimals.SetValue(4);
  EXPECT_EQ(manager.SaveCount(), 1);
  EXPECT_NE(ReadText(folder / "Config.dat").find("Report Decimals = 4\n"), std::string::npos);

  settings.saveConfiguration.SetValue(false);  // the rule is read before the change is saved
  const int saves = manager.SaveCount();
  settings.decimals.SetValue(5);
  EXPECT_EQ(manager.SaveCount(), saves);
  EXPECT_EQ(manager.SavePending(), 1);
}

// Setting a value equal to the current one still emits SignalValueChanged, but nothing is saved or
// left pending.
TEST_F(GlobalsTest, SettingTheSameValueAnnouncesButDoesNotSave) {
  Settings settings(manager);
  Listener listener;
  settings.decimals.Connect(&listener, &Listener::OnChanged, TzvGlobalVariable::SignalValueChanged);
  settings.decimals.SetValue(2);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(manager.SaveCount(), 0);
  EXPECT_EQ(manager.SavePending(), 0);
  settings.spin.SetValue({0, 0, 1 + 1e-10, 0});  // within the tolerance: no change
  EXPECT_EQ(manager.SaveCount(), 0);
}

// BeginUpdate nests, and only the EndUpdate that brings the depth back to zero triggers the save.
TEST_F(GlobalsTest, ChangesInsideAnUpdateBracketSaveOnceAtTheOutermostEnd) {
  TzvBooleanGlobalVariable saveConfiguration("Save Configuration", true, &manager);
  manager.SetSaveRule(&saveConfiguration);
  std::vector<std::unique_ptr<TzvIntegerGlobalVariable>> options;
  for (int i = 0; i < 10; ++i)
    options.push_back(std::make_unique<TzvIntegerGlobalVariable>("Option " + std::to_string(i), 0, &manager));
  manager.BeginUpdate();
  manager.BeginUpdate();
  for (auto& option : options) option->SetValue(7);
  // The depth drops from two to one, so the ten changes are still unsaved and the file does not
  // exist yet.
  manager.EndUpdate();
  EXPECT_EQ(manager.SaveCount(), 0);
  EXPECT_FALSE(fs::exists(folder / "Config.dat"));
  // At depth zero the ten pending changes go out in a single save.
  manager.EndUpdate();
  EXPECT_EQ(manager.SaveCount(), 1);
  EXPECT_EQ(manager.SavePending(), 0);
  EXPECT_NE(ReadText(folder / "Config.dat").find("Option 9 = 7\n"), std::string::npos);

  manager.ResetAll();  // ten changes back: one save
  EXPECT_EQ(manager.SaveCount(), 2);
  manager.EndUpdate();  // an unbalanced end is ignored
  EXPECT_EQ(manager.UpdateDepth(), 0);
}

// Each TzvProcessingFrame acts as an update bracket for its lifetime, so changes made in both
// frames wait until the outer frame is destroyed.
TEST_F(GlobalsTest, ChangesInsideAProcessingFrameSaveOnceWhenItCloses) {
  Settings settings(manager);
  manager.SetSaveRule(&settings.saveConfiguration);
  Listener command;
  {
    TzvProcessingFrame outer(&command);
    {
      TzvProcessingFrame inner(&command);
      settings.decimals.SetValue(3);
      settings.factor.SetValue(2.0);
    }
    settings.format.SetValue("<Y>");
    EXPECT_EQ(manager.SaveCount(), 0);
  }
  EXPECT_EQ(manager.SaveCount(), 1);
  EXPECT_NE(ReadText(folder / "Config.dat").find("Point2D Format = <Y>\n"), std::string::npos);
  settings.decimals.SetValue(4);  // no frame open: at once
  EXPECT_EQ(manager.SaveCount(), 2);
}

// LoadAtStartup reads the preset file as the variables' defaults and then applies the config file.
// It neither saves nor leaves a save pending, so the config file keeps its exact text.
TEST_F(GlobalsTest, StartupReadsPresetsAsDefaultsThenConfigWithoutSaving) {
  Settings settings(manager);
  manager.SetSaveRule(&settings.saveConfiguration);
  WriteText(folder / "Preset.dat", "Report Decimals = 5\nZoom Default Factor = 3\n");
  WriteText(folder / "Config.dat", "Report Decimals = 7\n");
  settings.decimals.SetValue(9);  // saved: reset by the start-up
  const int saves = manager.SaveCount();
  // The save after SetValue(9) overwrote the file, so its start-up text is written again.
  WriteText(folder / "Config.dat", "Report Decimals = 7\n");

  manager.LoadAtStartup(true);
  EXPECT_EQ(settings.decimals.Value(), 7);
  EXPECT_EQ(settings.factor.Value(), 3.0);
  EXPECT_EQ(manager.SaveCount(), saves);
  EXPECT_EQ(manager.SavePending(), 0);
  EXPECT_EQ(ReadText(folder / "Config.dat"), "Report Decimals = 7\n");

  manager.ResetAll();  // "Reset Defaults" restores the presets, not the built-in values
  EXPECT_EQ(settings.decimals.Value(), 5);
  EXPECT_EQ(settings.factor.Value(), 3.0);
}

// Uses the process-wide manager, pointing its files into the test folder and restoring them at the
// end. With -noconfig the config file is not read, yet a change still saves. A later start-up
// without the switch reads the file just written, so decimals stays 3.
TEST_F(GlobalsTest, NoConfigSkipsReadingConfigButChangesAreStillSaved) {
  TzvGlobalVariableManager& global = TzvGlobalVariableManager::Global();
  const fs::path oldConfig = global.ConfigFile(), oldPreset = global.PresetFile();
  global.SetConfigFile(folder / "Config.dat");
  global.SetPresetFile(folder / "Preset.dat");
  {
    // Without a manager argument these variables register with the global manager.
    TzvBooleanGlobalVariable saveConfiguration("Save Configuration", true);
    TzvIntegerGlobalVariable decimals("Report Decimals", 2);
    global.SetSaveRule(&saveConfiguration);
    WriteText(folder / "Config.dat", "Report Decimals = 7\n");

    TzvSwitches::SetArguments({"model.stl", "-noconfig"});
    TzvGlobalVariableManager::LoadGlobalAtStartup();
    EXPECT_EQ(decimals.Value(), 2);
    decimals.SetValue(3);
    EXPECT_EQ(ReadText(folder / "Config.dat"), "Save Configuration = True\nReport Decimals = 3\n");

    TzvSwitches::SetArguments({"model.stl"});
    TzvGlobalVariableManager::LoadGlobalAtStartup();
    EXPECT_EQ(decimals.Value(), 3);
  }
  EXPECT_EQ(global.Count(), 0);  // the variables unregistered themselves
  TzvSwitches::SetArguments({});
  global.SetConfigFile(oldConfig);
  global.SetPresetFile(oldPreset);
}

TEST_F(GlobalsTest, SaveReplacesTheFileByRenameAndLeavesNoTemporaryFile) {
  TzvIntegerGlobalVariable decimals("Report Decimals", 2, &manager);
  ASSERT_TRUE(manager.Save());
  // A second name for the old file: a save that wrote in place would change it too.
  fs::create_hard_link(folder / "Config.dat", folder / "Old.dat");
  decimals.SetValue(4);
  EXPECT_EQ(ReadText(folder / "Old.dat"), "Report Decimals = 2\n");
  EXPECT_EQ(ReadText(folder / "Config.dat"), "Report Decimals = 4\n");
  // Only the two names remain, so no temporary file is left beside them.
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"Config.dat", "Old.dat"}));
}

namespace {
// A variable whose text cannot be produced: the save breaks off half-way.
struct BrokenVariable : TzvIntegerGlobalVariable {
  using TzvIntegerGlobalVariable::TzvIntegerGlobalVariable;
  // Every call throws, so any save that reaches this variable fails with runtime_error.
  std::string ValueText() override { throw std::runtime_error("cannot write"); }
};
}  // namespace

TEST_F(GlobalsTest, InterruptedSaveKeepsThePreviousFile) {
  TzvIntegerGlobalVariable decimals("Report Decimals", 2, &manager);
  ASSERT_TRUE(manager.Save());
  BrokenVariable broken("Broken", 0, &manager);
  // The change saves at once; the save fails, the caller hears of it, the file is untouched.
  EXPECT_THROW(decimals.SetValue(4), std::runtime_error);
  EXPECT_EQ(ReadText(folder / "Config.dat"), "Report Decimals = 2\n");
  // Only Config.dat is in the folder, so the temporary file was removed when the save threw.
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"Config.dat"});
}

TEST_F(GlobalsTest, FailedSaveReturnsFalseAndCleansUp) {
  TzvIntegerGlobalVariable decimals("Report Decimals", 2, &manager);
  // The target is a folder with content: the final rename fails.
  fs::create_directories(folder / "Config.dat" / "inside");
  EXPECT_FALSE(manager.Save());
  // A failed save leaves no save pending.
  EXPECT_EQ(manager.SavePending(), 0);
  EXPECT_TRUE(fs::is_directory(folder / "Config.dat" / "inside"));
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"Config.dat"});
  // A file in the way of the folder: nothing can be created.
  WriteText(folder / "file", "x");
  manager.SetConfigFile(folder / "file" / "Config.dat");
  EXPECT_FALSE(manager.Save());
  // A missing folder is created.
  manager.SetConfigFile(folder / "a" / "b" / "Config.dat");
  EXPECT_TRUE(manager.Save());
  EXPECT_EQ(ReadText(folder / "a" / "b" / "Config.dat"), "Report Decimals = 2\n");
}

// Find and ApplyLine use the first variable with a given name, while WriteConfiguration and
// WriteNames cover every registered one. FindAs yields null because neither variable is an integer
// variable.
TEST_F(GlobalsTest, FindReturnsTheFirstOfTwoEqualKeysAndBothAreWritten) {
  TzvFloatGlobalVariable first("Selection_Tolerance", 10.0, &manager);
  TzvFloatGlobalVariable second("Selection_Tolerance", 10.0, &manager);
  EXPECT_EQ(manager.Find("Selection_Tolerance"), &first);
  manager.ApplyLine("Selection_Tolerance = 4");
  EXPECT_EQ(first.Value(), 4.0);
  EXPECT_EQ(second.Value(), 10.0);
  std::ostringstream text;
  manager.WriteConfiguration(text);
  EXPECT_EQ(text.str(), "Selection_Tolerance = 4.0000000000\nSelection_Tolerance = 10.0000000000\n");
  EXPECT_EQ(manager.Find("Missing"), nullptr);
  TzvDocument names;
  TzvDocumentStream stream(names);
  manager.WriteNames(stream);
  EXPECT_EQ(names.Lines(), (std::vector<std::string>{"Selection_Tolerance", "Selection_Tolerance"}));
  EXPECT_EQ(manager.FindAs<TzvIntegerGlobalVariable>("Selection_Tolerance"), nullptr);
}

// The change callback sees each stored value, whether from SetValue or from a SetValueText that
// converts. A provider replaces the stored value for Value and ConfigLine. After the provider is
// removed, StoreAsDefault and ResetToDefault give 6, the last value it supplied.
TEST_F(GlobalsTest, ProviderAndChangeCallbacks) {
  TzvIntegerGlobalVariable passes("Mesh Passes", 1, &manager);
  std::vector<int> written;
  passes.SetChangeCallback([&](const int& value) { written.push_back(value); });
  passes.SetValue(2);
  passes.SetValueText("x");  // does not convert: no write
  passes.SetValueText("0");
  EXPECT_EQ(written, (std::vector<int>{2, 0}));

  int source = 5;
  passes.SetProvider([&] { return source; });
  EXPECT_EQ(passes.Value(), 5);
  source = 6;
  EXPECT_EQ(passes.ConfigLine(), "Mesh Passes = 6");
  passes.SetProvider(nullptr);
  passes.StoreAsDefault();
  passes.SetValue(1);
  passes.ResetToDefault();
  EXPECT_EQ(passes.Value(), 6);
}

// Each variable is recorded the first time its Value is called. The manager consulting its save
// rule does not count, nor does saving, and Unregister removes the variable from the list.
TEST_F(GlobalsTest, ReadsAreRecordedOnceInTheObserverList) {
  Settings settings(manager);
  manager.SetSaveRule(&settings.saveConfiguration);
  std::vector<TzvGlobalVariable*> read;
  manager.SetReadObserver(&read);
  settings.format.SetValue("changed");  // the manager consults its rule: not a read
  settings.decimals.Value();
  settings.factor.Value();
  settings.decimals.Value();
  ASSERT_TRUE(manager.Save());  // saving is not reading
  EXPECT_EQ(read, (std::vector<TzvGlobalVariable*>{&settings.decimals, &settings.factor}));
  manager.Unregister(settings.factor);
  EXPECT_EQ(read, std::vector<TzvGlobalVariable*>{&settings.decimals});
  // The list is local while the manager lives on with the fixture, so the observer is detached
  // before the list goes.
  manager.SetReadObserver(nullptr);
}

// A variable that goes away unregisters itself, and later variables move down. A manager that goes
// first detaches its variables, which then report no manager and still take values.
TEST_F(GlobalsTest, VariablesAndManagersMayGoInEitherOrder) {
  auto local = std::make_unique<TzvGlobalVariableManager>("", "");
  auto early = std::make_unique<TzvIntegerGlobalVariable>("Early", 1, local.get());
  TzvIntegerGlobalVariable late("Late", 1, local.get());
  EXPECT_EQ(local->Count(), 2);
  early.reset();
  EXPECT_EQ(local->Count(), 1);
  EXPECT_EQ(local->VariableAt(0), &late);
  EXPECT_EQ(local->VariableAt(1), nullptr);
  local.reset();  // `late` outlives its manager
  EXPECT_EQ(late.Manager(), nullptr);
  late.SetValue(3);  // no manager to tell
  EXPECT_EQ(late.Value(), 3);
}

// The colour number holds red in its lowest byte, then green, then blue: 0x00336699 gives red
// 0x99, green 0x66 and blue 0x33.
TEST_F(GlobalsTest, ColourDirectoryAndFloatProvider) {
  TzvColorGlobalVariable color("OPENGL_SOLID_COLOR", 0x00336699, &manager);
  const TzvColorRGB rgb = color.AsColor();
  EXPECT_EQ(rgb.red, 0x99);
  EXPECT_EQ(rgb.green, 0x66);
  EXPECT_EQ(rgb.blue, 0x33);

  TzvDirectoryGlobalVariable folderSetting("GLOBAL_DIR", "", &manager);
  Listener listener;
  folderSetting.Connect(&listener, &Listener::OnChanged, TzvGlobalVariable::SignalValueChanged);
  // SetPathQuietly stores the path without emitting the change signal.
  folderSetting.SetPathQuietly("/models/cars");
  EXPECT_EQ(listener.calls, 0);
  EXPECT_EQ(folderSetting.ConfigLine(), "GLOBAL_DIR = /models/cars");

  TzvFloatGlobalVariable zoom("Zoom Default Factor", 1.5, &manager);
  // The provider reads the variable when asked, so the later SetValue shows through.
  TmvGlobalFloat provider(zoom);
  zoom.SetValue(2.0);
  EXPECT_EQ(provider.Value(), 2.0);
}

namespace {
// Sets or unsets an environment variable for one scope, restoring it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string, because setenv and unsetenv may invalidate the
    // pointer that getenv returned.
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (saved_) ::setenv(name_, saved_->c_str(), 1);
    else ::unsetenv(name_);
  }
 private:
  // Holds the caller's pointer, so the name must outlive this object; the tests pass literals.
  const char* name_;
  std::optional<std::string> saved_;
};
}  // namespace

// The config file goes in TEMP when that is set and not empty. Otherwise it goes in the chosen
// user folder if one is set, else in a program subfolder of XDG_CONFIG_HOME, else in one of
// HOME/.config. Empty variables count as unset.
TEST(ConfigurationFiles, ConfigLivesInTempElseInTheUserConfigFolder) {
  struct Case {
    const char* temp;
    const char* xdg;
    const char* home;
    const char* chosen;  // the folder the desktop program names, or null
    fs::path expected;
  };
  const Case cases[] = {
      {"/some/temp", "/xdg", "/home/u", nullptr, "/some/temp/Config.dat"},
      {"/some/temp", nullptr, "/home/u", "/qt/config", "/some/temp/Config.dat"},
      {nullptr, "/xdg", "/home/u", nullptr, "/xdg/ovenna/Config.dat"},
      {"", nullptr, "/home/u", nullptr, "/home/u/.config/ovenna/Config.dat"},
      {nullptr, "", "/home/u", nullptr, "/home/u/.config/ovenna/Config.dat"},
      {nullptr, "/xdg", "/home/u", "/qt/config", "/qt/config/Config.dat"},
  };
  for (const Case& c : cases) {
    // All three variables are set or unset in each case, so nothing from the real environment
    // decides the result.
    ScopedEnv temp("TEMP", c.temp), xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
    // An empty folder clears the chosen folder.
    TzvConfigurationFiles::SetUserConfigFolder(c.chosen ? c.chosen : "");
    EXPECT_EQ(TzvConfigurationFiles::DefaultConfigFile(), c.expected) << (c.temp ? c.temp : "no TEMP");
  }
  TzvConfigurationFiles::SetUserConfigFolder("");
  // Without TEMP, XDG_CONFIG_HOME or HOME the account's home folder is used, never the
  // system temporary folder (emptied at reboot).
  {
    ScopedEnv temp("TEMP", nullptr), xdg("XDG_CONFIG_HOME", nullptr), home("HOME", nullptr);
    const fs::path config = TzvConfigurationFiles::DefaultConfigFile();
    EXPECT_EQ(config.filename(), "Config.dat");
    EXPECT_EQ(config.parent_path().filename(), "ovenna");
    const std::string tempFolder = fs::temp_directory_path().string();
    // rfind from position 0 checks that the path does not begin with the temporary folder.
    EXPECT_NE(config.string().rfind(tempFolder, 0), 0u) << config;
  }
  TzvSwitches::SetProgramDirectory("/opt/ovenna");
  // The preset file is looked up in the program directory set through the switches.
  EXPECT_EQ(TzvConfigurationFiles::DefaultPresetFile(), fs::path("/opt/ovenna/Preset.dat"));
  TzvSwitches::SetProgramDirectory("");
}
