/*
 * Provides the console versions of the dialog and desktop services for runs without windows.
 * Messages go to a stream, with a prefix for errors, and are answered with the default button.
 * File and text dialogs report cancelled. Programs are started with posix_spawnp, and a detached
 * thread reaps each one.
 */
#include "platform/TzvConsolePlatform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <ostream>
#include <thread>

// Passed to posix_spawnp so that the started program inherits this process's environment.
extern char** environ;

TzvConsoleDialogs::TzvConsoleDialogs(std::ostream& err) : err_(err) {}

TzvAnswer TzvConsoleDialogs::Message(TzvMessageKind kind, const std::string& caption,
                                     const std::string& text, TzvMessageButtons buttons) {
  const char* prefix = kind == TzvMessageKind::Error ? "error: " : "";
  err_ << prefix << (caption.empty() ? "" : caption + ": ") << text << '\n';
  // Question button sets are answered Yes, so a SaveDiscardCancel prompt chooses Save; every other
  // set is answered Ok.
  return buttons == TzvMessageButtons::YesNo || buttons == TzvMessageButtons::YesNoCancel ||
                     buttons == TzvMessageButtons::SaveDiscardCancel
             ? TzvAnswer::Yes
             : TzvAnswer::Ok;
}

bool TzvConsoleDialogs::OpenFileName(const std::string&, const std::string&,
                                     const std::vector<TzvFileFilter>&, std::string&) {
  return false;
}

bool TzvConsoleDialogs::SaveFileName(const std::string&, const std::string&,
                                     const std::vector<TzvFileFilter>&, std::string&) {
  return false;
}

bool TzvConsoleDialogs::InputText(const std::string&, const std::string&, std::string&) {
  return false;
}

bool TzvConsoleDesktop::OpenWithRegisteredProgram(const std::string& fileName) {
  return StartProgram("xdg-open", {fileName});
}

bool TzvConsoleDesktop::StartProgram(const std::string& program,
                                     const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  // The argument vector starts with the program name and ends with null, as posix_spawnp expects;
  // the pointers stay valid because the strings outlive the call.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp searches PATH for the program; a nonzero result means no process was created, so
  // there is nothing to reap.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // The started program runs on its own; a detached waiter reaps it when it ends so that
  // no zombie is left behind, without making the caller wait.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
