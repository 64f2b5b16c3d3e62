/*
 * Holds the process-wide service pointers. They start as console implementations built on first
 * use; Install replaces them one by one, and InstallConsole restores all three.
 */
#include "platform/TzvPlatform.h"

#include <iostream>

#include "platform/TzvConsolePlatform.h"

namespace {

struct ConsoleServices {
  TzvConsoleDialogs dialogs{std::cerr};
  TzvConsoleEventLoop eventLoop;
  TzvConsoleDesktop desktop;
};

ConsoleServices& Console() {
  static ConsoleServices services;
  return services;
}

struct Current {
  TzvDialogs* dialogs = nullptr;
  TzvEventLoop* eventLoop = nullptr;
  TzvDesktop* desktop = nullptr;
};

Current& Installed() {
  // Function-local statics are built on first use, so the console services are in place before any
  // Install, whatever the order of static initialisation.
  static Current current{&Console().dialogs, &Console().eventLoop, &Console().desktop};
  return current;
}

}  // namespace

TzvDialogs& TzvPlatform::Dialogs() { return *Installed().dialogs; }
TzvEventLoop& TzvPlatform::EventLoop() { return *Installed().eventLoop; }
TzvDesktop& TzvPlatform::Desktop() { return *Installed().desktop; }

void TzvPlatform::Install(TzvDialogs* dialogs, TzvEventLoop* eventLoop, TzvDesktop* desktop) {
  Current& c = Installed();
  // A null argument keeps the service installed now, so a caller can replace one service on its
  // own.
  if (dialogs) c.dialogs = dialogs;
  if (eventLoop) c.eventLoop = eventLoop;
  if (desktop) c.desktop = desktop;
}

void TzvPlatform::InstallConsole() {
  Installed() = Current{&Console().dialogs, &Console().eventLoop, &Console().desktop};
}
