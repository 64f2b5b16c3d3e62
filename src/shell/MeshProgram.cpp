/*
 * Drives the desktop start-up. Initialise records the command line and, once per process, creates
 * the settings and translation singletons and makes the registrations. Run sets up the Qt platform
 * and calls Setup for configuration, language and splash. It then creates the main and options
 * windows, runs the deferred initialisers, passes on the start-up file and enters the event loop.
 * Each step appends a line to Trace, and the global settings are saved only after the main
 * window's scope has closed.
 */
#include "shell/MeshProgram.h"

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

#include "foundation/ZelGlobals.h"
#include "foundation/ZelGlobalsConverters.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "foundation/ZelSwitches.h"
#include "foundation/TranscriptUnit.h"
#include "shell/Main.h"
#include "shell/MeshCreator.h"
#include "shell/FormPresenter.h"
#include "ui/ApplicationHook.h"
#include "shell/MeshToolbar.h"
#include "shell/PatternToolbar.h"
#include "shell/ZelStartLog.h"
#include "platform/TzvPlatform.h"
#include "ui/OptionsForm.h"
#include "ui/QtPlatform.h"
#include "ui/QtTranslation.h"
#include "ui/SplashForm.h"

#ifndef OVENNA_VERSION
#define OVENNA_VERSION "0.0"
#endif

TzvInitializerManager& TzvInitializerManager::Instance() {
  // Built once on first use, so the base initialiser is already in the list before any caller adds
  // more.
  static TzvInitializerManager manager = [] {
    TzvInitializerManager m;
    m.Add([] {});  // the base initialiser: nothing to do, the mechanism stays for later ones
    return m;
  }();
  return manager;
}

void TzvInitializerManager::RunAll() {
  // A second RunAll does nothing, so initialisers added after the first run are never called.
  if (fRan) return;
  fRan = true;
  for (auto& item : fItems) item();
}

std::vector<std::string>& TzvMeshProgram::Trace() {
  static std::vector<std::string> trace;
  return trace;
}

void TzvMeshProgram::Initialise(int argc, const char* const* argv) {
  // The command line is stored on every call, before the once guard, so a later call replaces the
  // arguments without redoing the registrations.
  TzvSwitches::SetCommandLine(argc, argv);
  static bool once = false;
  if (once) return;
  once = true;
  // Called for their side effect: the singletons exist before the registrations below use them.
  TzvOptionVariables::Instance();
  TzvTranslationManager::Instance();
  TzvStartLogLibrary::NewLibrary();
  TzvMeshCreator::RegisterOpenEntries();
  TMeshToolBarFrame::Register();
  TPatternToolBarFrame::Register();
  RegisterOptionsPages();
  RegisterTranslatedForms();
  // The main window with the menus of every frame; scanned once now, while no main window exists.
  if (!TzvTranslationManager::Instance().FindDialogFor("TMainForm"))
    TzvTranslationManager::Instance().RegisterFormClass(TzvQtTranslatableClass("TMainForm", [] { return new TMainForm; }));
  // Debug information messages appear in an Information box with a single OK button.
  TzvDebug::SetInformationHandler([](const std::string& text) {
    TzvPlatform::Dialogs().Message(TzvMessageKind::Information, "", text, TzvMessageButtons::Ok);
  });
}

// "-splashtime" takes its milliseconds joined to it ("-splashtime5000") or as the next
// argument ("-splashtime 5000"); that next argument is then no start-up file.
namespace {
constexpr std::string_view kSplashTime = "-splashtime";
}

int TzvMeshProgram::SplashTime() {
  const std::vector<std::string>& args = TzvSwitches::Arguments();
  std::string text = TzvSwitches::ValueAfter(kSplashTime, "");
  // Runs only when no joined value was found: it looks for the bare switch and takes the following
  // argument. The i + 1 < size bound keeps a trailing "-splashtime" with no value from reading
  // past the end.
  for (std::size_t i = 0; text.empty() && i + 1 < args.size(); ++i)
    if (args[i] == kSplashTime) text = args[i + 1];
  std::int32_t value = 0;
  // Missing or unparsable text counts as 0, and SplashInterval turns that into the interval.
  if (!TzvIntegerConverter::TextToValue(text, value)) value = 0;
  return TSplashForm::SplashInterval(value);
}

std::string TzvMeshProgram::StartupFile() {
  const std::vector<std::string>& args = TzvSwitches::Arguments();
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Switches are skipped, and so is the value after a bare "-splashtime". E.g. {"-splashtime",
    // "5000", "a.stl"} gives "a.stl", not "5000".
    if (args[i].empty() || args[i][0] == '-') continue;
    if (i > 0 && args[i - 1] == kSplashTime) continue;
    return args[i];
  }
  return {};
}

void TzvMeshProgram::Setup(bool showSplash) {
  // The command's name: the per-user folders are named after it (~/.config/ovenna), the same
  // folder the batch tool uses; windows show the display name.
  QApplication::setApplicationName("ovenna");
  // Without TEMP, "Config.dat" goes to the platform's per-user configuration folder.
  TzvConfigurationFiles::SetUserConfigFolder(
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
  // The file must be named before LoadGlobalAtStartup reads the settings.
  TzvGlobalVariableManager::Global().SetConfigFile(TzvConfigurationFiles::DefaultConfigFile());
  TzvGlobalVariableManager::LoadGlobalAtStartup();
  Trace().push_back(TzvSwitches::IsSet("-noconfig") ? "configuration without Config.dat" : "configuration");
  TzvTranslationManager::Instance().StartUp();
  Trace().push_back("language");
  const int splash = SplashTime();
  Trace().push_back("splash " + std::to_string(splash));
  if (showSplash) {
    // Modal: exec returns only when the splash form closes.
    TSplashForm form("Ovenna", OVENNA_VERSION, splash);
    form.exec();
  }
  QApplication::setApplicationDisplayName("Ovenna");
  QApplication::setApplicationVersion(OVENNA_VERSION);
  Trace().push_back("application");
}

int TzvMeshProgram::Run(QApplication& app) {
  TzvQtPlatform platform;
  Setup();
  int result = 0;
  {
    // The key hook, the main window and the presenter live in this block, so they are destroyed
    // before SaveAtExit runs.
    TzvApplicationKeyHook keys;
    TMainForm main;
    TzvDockFormPresenter presenter(main);
    Trace().push_back("main window");
    // The options window comes after the main window and before the initialisers, which run once
    // both windows exist.
    main.CreateOptionsWindow();
    Trace().push_back("options window");
    RunInitializers();
    Trace().push_back("initialisers");
    main.SetStartupFile(StartupFile());
    main.show();
    result = app.exec();
  }
  TzvGlobalVariableManager::SaveAtExit();
  return result;
}
