#pragma once
// Implementations for tests: dialogs answer from a script and record what was asked,
// the event loop counts its calls, the desktop records what it was told to do.
// A TzvScriptedPlatform installs itself for its lifetime and puts the console back after.
#include <deque>
#include <string>
#include <vector>

#include "platform/TzvPlatform.h"

class TzvScriptedDialogs : public TzvDialogs {
 public:
  struct Asked {
    std::string what;  ///< "message", "open", "save" or "input"
    std::string caption;
    std::string text;  ///< message text, prompt or initial folder
  };

  std::vector<Asked> asked;
  std::deque<TzvAnswer> answers;           ///< next message answers; Ok/Yes when empty
  std::deque<std::string> fileNames;       ///< next file dialog choices; cancelled when empty
  std::deque<std::string> inputs;          ///< next input dialog texts; cancelled when empty

  TzvAnswer Message(TzvMessageKind kind, const std::string& caption, const std::string& text,
                    TzvMessageButtons buttons) override;
  bool OpenFileName(const std::string& caption, const std::string& initialFolder,
                    const std::vector<TzvFileFilter>& filters, std::string& fileName) override;
  bool SaveFileName(const std::string& caption, const std::string& initialFolder,
                    const std::vector<TzvFileFilter>& filters, std::string& fileName) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;

 private:
  bool NextFileName(std::string& fileName);
};

class TzvScriptedEventLoop : public TzvEventLoop {
 public:
  int calls = 0;
  void ProcessEvents() override { ++calls; }
};

class TzvScriptedDesktop : public TzvDesktop {
 public:
  std::string clipboard;
  std::vector<std::string> opened;
  std::vector<std::vector<std::string>> started;  ///< program followed by its arguments
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  bool OpenWithRegisteredProgram(const std::string& fileName) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;
};

class TzvScriptedPlatform {
 public:
  TzvScriptedPlatform();
  ~TzvScriptedPlatform();
  TzvScriptedPlatform(const TzvScriptedPlatform&) = delete;
  TzvScriptedPlatform& operator=(const TzvScriptedPlatform&) = delete;

  TzvScriptedDialogs dialogs;
  TzvScriptedEventLoop eventLoop;
  TzvScriptedDesktop desktop;
};
