// The start sequence: the order of its steps, the splash time rule, "-noconfig" (Preset.dat
// still applies), the start-up file argument, and the first activation.
#include <QStandardPaths>
#include <fstream>

#include "ShellTestSupport.h"
#include "foundation/ZelSwitches.h"
#include "ui/SplashForm.h"
#include "ui/TranscriptWindow.h"

using namespace shelltest;

namespace {

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next step reads it.
void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// A start-sequence fixture with no main window, unlike ShellTest. Each test calls Setup or the
// splash itself, and TearDown clears the arguments, both settings files and every global so that
// the next test starts from defaults.
class StartSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureProgram();
    // The trace accumulates across Setup calls, so it is emptied here and each test sees only the
    // steps of its own Setup.
    TzvMeshProgram::Trace().clear();
  }
  void TearDown() override {
    TzvSwitches::SetArguments({});
    // Both files sit in the per-process SettingsFolder shared by every test; a file left behind
    // would be read by a later Setup.
    std::filesystem::remove(SettingsFolder() / "Preset.dat");
    std::filesystem::remove(SettingsFolder() / "Config.dat");
    TzvGlobalVariableManager::Global().ResetAll();
  }
};

}  // namespace

TEST_F(StartSequence, StepsRunInOrder) {
  TzvSwitches::SetArguments({});
  TzvMeshProgram::Setup(false);
  // With no arguments the splash is recorded at 3600 ms, between language and application.
  const std::vector<std::string> expected = {"configuration", "language", "splash 3600", "application"};
  EXPECT_EQ(TzvMeshProgram::Trace(), expected);
}

struct SplashCase {
  std::vector<std::string> args;
  int milliseconds;
};

class SplashTime : public StartSequence, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashTime, IsTheLargerOf3600AndTheSwitch) {
  TzvSwitches::SetArguments(GetParam().args);
  EXPECT_EQ(TzvMeshProgram::SplashTime(), GetParam().milliseconds);
  TSplashForm splash("Ovenna", "1.0", TzvMeshProgram::SplashTime());
  EXPECT_EQ(splash.Interval(), GetParam().milliseconds);
}

// 2000 is below the 3600 floor and so gives 3600. 5000 counts whether it is joined to the switch
// or given as the next argument. A value that is not a number falls back to 3600.
INSTANTIATE_TEST_SUITE_P(Switch, SplashTime,
                         ::testing::Values(SplashCase{{}, 3600}, SplashCase{{"-splashtime2000"}, 3600},
                                           SplashCase{{"-splashtime5000"}, 5000},
                                           SplashCase{{"-splashtime", "5000"}, 5000},
                                           SplashCase{{"-splashtimeabc"}, 3600}));

// close() leaves the splash visible; only its own timer ends it.
TEST_F(StartSequence, TheSplashClosesOnlyByItsTimer) {
  TSplashForm splash("Ovenna", "1.0", 3600);
  splash.show();
  splash.close();
  EXPECT_TRUE(splash.isVisible());
}

// Preset.dat sets Indent to 7, and Config.dat, when read, overrides it with 9 and sets Decimals to
// 5.
TEST_F(StartSequence, NoConfigSkipsConfigDatButAppliesPresetDat) {
  WriteFile(SettingsFolder() / "Preset.dat", "Report Indent = 7\n");
  WriteFile(SettingsFolder() / "Config.dat", "Report Decimals = 5\nReport Indent = 9\n");
  TzvOptionVariables& options = TzvOptionVariables::Instance();

  TzvSwitches::SetArguments({"-noconfig"});
  TzvMeshProgram::Setup(false);
  EXPECT_EQ(options.ReportIndent.Value(), 7);
  // Under -noconfig Config.dat is not read, so Decimals keeps 2.
  EXPECT_EQ(options.ReportDecimals.Value(), 2);
  EXPECT_EQ(TzvMeshProgram::Trace().front(), "configuration without Config.dat");

  TzvSwitches::SetArguments({});
  TzvMeshProgram::Setup(false);
  EXPECT_EQ(options.ReportIndent.Value(), 9);
  EXPECT_EQ(options.ReportDecimals.Value(), 5);
  // Reading the files never writes Config.dat.
  std::ifstream config(SettingsFolder() / "Config.dat");
  std::string first;
  std::getline(config, first);
  EXPECT_EQ(first, "Report Decimals = 5");
}

TEST_F(StartSequence, TheStartupFileIsTheFirstArgumentThatIsNoSwitch) {
  // "4000" is taken as the value of -splashtime, not as a file, so the first free argument is
  // "hull.stl"; later ones are ignored.
  TzvSwitches::SetArguments({"-noconfig", "-splashtime", "4000", "hull.stl", "other.obj"});
  EXPECT_EQ(TzvMeshProgram::StartupFile(), "hull.stl");
  TzvSwitches::SetArguments({"-nowelcome"});
  EXPECT_EQ(TzvMeshProgram::StartupFile(), "");
}

TEST_F(StartSequence, AMissingStartupFileGivesTheErrorBoxAndTheProgramStaysUp) {
  // The local scripted platform records every message box asked while the main window starts. The
  // startup dialog is switched off, so the import error is the only box.
  TzvScriptedPlatform platform;
  TzvGlobalVariableManager::Global().ResetAll();
  TzvOptionVariables::Instance().DontShowStartupDialog.SetValue(true);
  TzvOptionVariables::Instance().MDITranscript.SetValue(0);
  {
    TMainForm main;
    main.SetStartupFile((SettingsFolder() / "no_such_model.stl").string());
    main.show();
    // Five rounds of events let the first activation try the missing file and raise the box.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_EQ(platform.dialogs.asked.size(), 1u);
    EXPECT_EQ(platform.dialogs.asked[0].text.rfind("Failed to import mesh", 0), 0u);
    EXPECT_TRUE(main.isVisible());
    // With "MDI Transcript" 0 the transcript is a minimised child window.
    ASSERT_NE(main.TranscriptChild(), nullptr);
    EXPECT_TRUE(main.TranscriptChild()->isMinimized());
    EXPECT_EQ(&TzvTranscript::Current(), &main.TranscriptChild()->Transcript());
    main.close();
  }
  // The main window made its transcript child current, and that child is destroyed with the
  // window, so the current transcript is cleared here.
  TzvTranscript::SetCurrent(nullptr);
  TzvGlobalVariableManager::Global().ResetAll();
}

// Without TEMP the desktop program keeps "Config.dat" in the platform's per-user configuration
// folder (here under a scratch XDG_CONFIG_HOME), where it survives a reboot.
TEST_F(StartSequence, AMissingTempPutsConfigDatInTheConfigurationFolder) {
  // EnsureProgram set TEMP, so getenv is non-null here; the value is kept to restore it later.
  const std::string temp = std::getenv("TEMP");
  const std::filesystem::path xdg = SettingsFolder() / "xdg";
  // The scratch folder is removed first so that the exists check below can only pass through Save.
  std::filesystem::remove_all(xdg);
  ::unsetenv("TEMP");
  ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  TzvSwitches::SetArguments({});
  TzvMeshProgram::Setup(false);
  TzvGlobalVariableManager& settings = TzvGlobalVariableManager::Global();
  const std::filesystem::path expected =
      std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString()) /
      "Config.dat";
  EXPECT_EQ(settings.ConfigFile(), expected);
  // rfind with position 0 tests that the path starts with the scratch folder.
  EXPECT_EQ(expected.string().rfind(xdg.string(), 0), 0u) << expected;
  ASSERT_TRUE(settings.Save());
  EXPECT_TRUE(std::filesystem::exists(expected));

  // With TEMP set again the file goes back to TEMP.
  ::setenv("TEMP", temp.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  // A second Setup reads TEMP again and moves Config.dat back to SettingsFolder.
  TzvMeshProgram::Setup(false);
  EXPECT_EQ(settings.ConfigFile(), SettingsFolder() / "Config.dat");
  std::filesystem::remove_all(xdg);
}
