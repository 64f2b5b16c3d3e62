#pragma once
// What the desktop tests share: one QApplication (offscreen), the program's module
// initialisation with settings kept in a private folder, scripted dialogs with the Qt message
// loop, and a main window per test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/TranscriptUnit.h"
#include "foundation/ZelGlobals.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "foundation/ZelSwitches.h"
#include "platform/TzvScriptedPlatform.h"
#include "shell/Main.h"
#include "shell/MeshProgram.h"
#include "ui/ProgressDialogs.h"
#include "ui/QtPlatform.h"

namespace shelltest {

inline std::filesystem::path SettingsFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("ovenna_shell_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

inline std::string Library(const std::string& name) {
  return (std::filesystem::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / name).string();
}

/// The application and the program's module initialisation, once per process.
inline void EnsureProgram() {
  // Never destroyed: a QApplication torn down among the exit handlers crashes after Qt's own
  // globals are gone.
  static QApplication* app = nullptr;
  if (app) return;
  ::setenv("TEMP", SettingsFolder().c_str(), 1);
  // Under Xvfb the offscreen platform would draw through GLX, and flushing a shown main window
  // that holds the shaded (OpenGL) view crashes inside Qt there. These tests need no GL.
  ::setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 1);
  static int argc = 1;
  static char name[] = "ovenna_test";
  static char* argv[] = {name, nullptr};
  app = new QApplication(argc, argv);
  TzvMeshProgram::Initialise(argc, argv);
  TzvGlobalVariableManager::Global().SetConfigFile(SettingsFolder() / "Config.dat");
  TzvGlobalVariableManager::Global().SetPresetFile(SettingsFolder() / "Preset.dat");
  TzvProgressWindow::SetRefreshInterval(1);
}

/// Lets queued work run: deferred deletions, queued calls and timers due now, a few rounds.
inline void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

/// Runs `step` once the next modal dialog is up (a start dialog, the options window).
inline void WhenModal(std::function<void(QWidget*)> step) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      step(modal);
    }
  });
  timer->start();
}

/// A main window over scripted dialogs and the Qt message loop; the transcript is a memo.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureProgram();
    TzvGlobalVariableManager::Global().ResetAll();
    TzvPlatform::Install(nullptr, &qtLoop, nullptr);
    main = std::make_unique<TMainForm>();
    main->SetFirstActivationDone();
    main->CreateOptionsWindow();
    TzvTranscript::SetCurrent(&transcript);
  }
  void TearDown() override {
    main.reset();
    TzvTranscript::SetCurrent(nullptr);
    TzvGlobalVariableManager::Global().ResetAll();
  }
  TzvScriptedPlatform platform;
  TzvQtEventLoop qtLoop;
  TzvTranscriptMemo memo;
  TzvWindowTranscript transcript{&memo};
  std::unique_ptr<TMainForm> main;
};

/// A shell test with the program's language files found beside the build's program and every
/// text collected as at start; afterwards English again and no translation left behind.
class LanguageShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    folder = TzvSwitches::ProgramDirectory();
    TzvSwitches::SetProgramDirectory(OVENNA_BINARY_DIR);
    Manager().StartUp();
  }
  void TearDown() override {
    // Loaded translations stay until the next start; this process's next tests start English.
    main.reset();
    Manager().ChooseLanguage(0);
    for (int i = 0; i < Manager().AllTextsCount(); ++i) Manager().AllTextsAt(i).SetTranslation("");
    TzvSwitches::SetProgramDirectory(folder);
    Manager().DiscoverLanguages();
    ShellTest::TearDown();
  }
  static TzvTranslationManager& Manager() { return TzvTranslationManager::Instance(); }
  std::string folder;
};

}  // namespace shelltest
