#pragma once
// Implementations for tests: dialogs answer from a script and record what was asked,
// the event loop counts its calls, the desktop records what it was told to do.
// A TzvScriptedPlatform installs itself for its lifetime and puts the console back after.
#include <deque>
#include <string>
#include <vector>

#include "platform/TzvControl.h"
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
  std::deque<int> choices;                 ///< next choice indexes; cancelled when empty

  TzvAnswer Message(TzvMessageKind kind, const std::string& caption, const std::string& text,
                    TzvMessageButtons buttons) override;
  bool OpenFileName(const std::string& caption, const std::string& initialFolder,
                    const std::vector<TzvFileFilter>& filters, std::string& fileName) override;
  bool SaveFileName(const std::string& caption, const std::string& initialFolder,
                    const std::vector<TzvFileFilter>& filters, std::string& fileName) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;
  /// Recorded as "choice" with the question's text.
  int Choose(const std::string& caption, const std::string& text, const std::vector<std::string>& options) override;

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

/// A control as a plain object: the state is public and `Click` plays the user's click
/// (ignored while the control is disabled, as a disabled control cannot be clicked).
class TzvScriptedControl : public TzvControl {
 public:
  explicit TzvScriptedControl(TzvControlKind kind, int helpContext = 0)
      : kind(kind), helpContext(helpContext) {}

  TzvControlKind kind;
  bool enabled = true;
  bool visible = true;
  bool checked = false;
  std::uint32_t fontColour = ColourBlack;
  int helpContext = 0;
  TzvClickHandler handler;
  int setCheckedCalls = 0;  ///< how often the state was set (a refresh sets it every time)

  /// The user clicks; false when the control was disabled and nothing ran.
  bool Click();

  TzvControlKind Kind() const override { return kind; }
  bool Enabled() const override { return enabled; }
  void SetEnabled(bool on) override { enabled = on; }
  bool Visible() const override { return visible; }
  void SetVisible(bool on) override { visible = on; }
  bool Checked() const override { return checked; }
  void SetChecked(bool on) override;
  std::uint32_t FontColour() const override { return fontColour; }
  void SetFontColour(std::uint32_t colour) override { fontColour = colour; }
  int HelpContext() const override { return helpContext; }
  void SetHelpContext(int context) override { helpContext = context; }
  TzvClickHandler ClickHandler() const override { return handler; }
  void SetClickHandler(TzvClickHandler h) override { handler = h; }
};
