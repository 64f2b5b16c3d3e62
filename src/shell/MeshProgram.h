#pragma once
// The desktop program's life: module initialisation (settings, texts, start libraries, tool
// bar frame and options page registrations, the start-up file), `Setup` (configuration,
// language, splash, application title), the main and options windows, the initialisers, the
// message loop, and the exit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class TMainForm;

/// Deferred initialisers, run once after the main and options windows exist.
class TzvInitializerManager {
 public:
  static TzvInitializerManager& Instance();
  void Add(std::function<void()> procedure) { fItems.push_back(std::move(procedure)); }
  int Count() const { return int(fItems.size()); }
  /// Calls every initialiser in order, once.
  void RunAll();

 private:
  std::vector<std::function<void()>> fItems;
  bool fRan = false;
};

class TzvMeshProgram {
 public:
  /// Module initialisation: the command line, the settings, the start libraries and the
  /// registrations. Safe to call more than once (later calls only take the new command line).
  static void Initialise(int argc, const char* const* argv);
  /// Configuration ("Preset.dat", then "Config.dat" unless "-noconfig"), the language, the
  /// splash (shown modally when `showSplash`), the application's title.
  static void Setup(bool showSplash = true);
  static void RunInitializers() { TzvInitializerManager::Instance().RunAll(); }
  /// The whole start sequence, the message loop and the exit; answers the exit code.
  static int Run(QApplication& app);
  /// The splash time: 3600 ms, or "-splashtime" when that is larger.
  static int SplashTime();
  /// The first argument not beginning with "-" (empty when none).
  static std::string StartupFile();
  /// The steps of the start sequence as they ran ("configuration", "language", "splash 3600",
  /// "application", "main window", "options window", "initialisers"), for diagnostics.
  static std::vector<std::string>& Trace();
};
