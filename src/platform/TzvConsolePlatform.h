#pragma once
// Implementations for a program without windows (the batch tool, and the state at start):
// messages go to the error stream, dialogs answer as if the user took the default.
#include <iosfwd>

#include "platform/TzvPlatform.h"

class TzvConsoleDialogs : public TzvDialogs {
 public:
  explicit TzvConsoleDialogs(std::ostream& err);
  /// Writes "caption: text" and answers Ok (or Yes for Yes/No questions).
  TzvAnswer Message(TzvMessageKind kind, const std::string& caption, const std::string& text,
                    TzvMessageButtons buttons) override;
  /// No one can choose a file here: answers cancelled.
  bool OpenFileName(const std::string& caption, const std::string& initialFolder,
                    const std::vector<TzvFileFilter>& filters, std::string& fileName) override;
  bool SaveFileName(const std::string& caption, const std::string& initialFolder,
                    const std::vector<TzvFileFilter>& filters, std::string& fileName) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;

 private:
  std::ostream& err_;
};

class TzvConsoleEventLoop : public TzvEventLoop {
 public:
  void ProcessEvents() override {}
};

/// Starts programs with posix_spawnp and an argument vector; has no clipboard.
class TzvConsoleDesktop : public TzvDesktop {
 public:
  void SetClipboardText(const std::string&) override {}
  bool OpenWithRegisteredProgram(const std::string& fileName) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;
};
