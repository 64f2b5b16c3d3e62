#pragma once
// The transcript: the program's text output for reports and listings.
//
// Reports write to the current transcript:
//
//     TzvTranscript& t = TzvTranscript::Current();
//     t.Clear();
//     t.WriteLine("Design");
//     t.Indent();
//     t.WriteInteger("Parts: ", 3, true);
//     t.Outdent();
//     t.Show();
//
// A plain `TzvTranscript` has no window: writes go nowhere. `TzvWindowTranscript` puts its
// lines into a line panel (`TzvTranscriptPanel`); the desktop program gives it a panel over a
// text widget and a form to show, the core and its tests use `TzvTranscriptMemo`.

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ZelLangbase.h"
#include "foundation/ZelStream.h"

/// The lines of a transcript window.
class TzvTranscriptPanel {
 public:
  virtual ~TzvTranscriptPanel() = default;
  /// Appends `text` to the last line (or makes it the first line), then adds an empty line.
  virtual void AddLine(std::string_view text) = 0;
  /// Appends `text` to the last line; with no line yet, `text` becomes the first line.
  virtual void AppendText(std::string_view text) = 0;
  virtual void ClearLines() = 0;
  /// Writes the lines to a file, one text line per panel line.
  virtual void SaveLines(const std::string& fileName) = 0;
  /// Raises the panel's update signal.
  virtual void Update() = 0;
};

/// The in-memory line panel: keeps the lines by the panel rules and raises `SignalUpdated`.
/// The desktop panel can derive from it and mirror `Lines()` into its widget.
class TzvTranscriptMemo : public TzvEventObject, public TzvTranscriptPanel {
 public:
  static constexpr TzvSignalTag SignalUpdated{"Updated"};

  void AddLine(std::string_view text) override;
  void AppendText(std::string_view text) override;
  void ClearLines() override { lines_.clear(); }
  /// Raises `EzxFileStreamException` naming the file when it cannot be written.
  void SaveLines(const std::string& fileName) override;
  void Update() override { Emit(SignalUpdated, TzvArguments::Of(this)); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

/// The window a transcript shows in.
class TzvTranscriptForm {
 public:
  virtual ~TzvTranscriptForm() = default;
  virtual void ShowForm() = 0;
  virtual void CloseForm() = 0;
  virtual bool FormShowing() const = 0;
};

/// A transcript without a window; base of the window transcript.
class TzvTranscript : public TzvStream {
 public:
  static constexpr TzvSignalTag SignalFlushed{"Flushed"};
  /// `ShowFlags` bits.
  static constexpr unsigned kShowOnFlush = 1u;
  static constexpr unsigned kShowOnWrite = 2u;

  TzvTranscript() = default;
  ~TzvTranscript() override;

  void WriteLine(std::string_view text) override;
  void Write(std::string_view text) override;
  /// The last write did not end its line.
  bool Continuing() const { return LineOpen(); }

  virtual void Clear() {}
  /// With `kShowOnFlush`: `Show`, raise `SignalFlushed`, let the panel raise its update.
  void Flush();
  virtual void SaveToFile(const std::string& fileName);
  virtual void Show() { shown_ = true; }
  virtual void Hide() { shown_ = false; }
  bool Shown() const { return shown_; }
  unsigned ShowFlags() const { return showFlags_; }
  void SetShowFlags(unsigned flags) { showFlags_ = flags; }

  /// The transcript reports write to; `SetCurrent(nullptr)` selects the default transcript.
  /// A transcript that is destroyed while current hands over to the default one.
  static TzvTranscript& Current();
  static void SetCurrent(TzvTranscript* transcript);
  /// The plain transcript current at start-up.
  static TzvTranscript& Default();
  /// "Design Session Opened: 2026-12-13 09:30:00" for DESIGN_SESSION_OPENED_STR and `when`
  /// (local time).
  static std::string SessionLine(TzvTextKey key, std::time_t when);

 protected:
  explicit TzvTranscript(unsigned showFlags) : showFlags_(showFlags) {}
  /// Where a window transcript puts its text; nowhere for the plain transcript.
  virtual void PutLine(std::string_view) {}
  virtual void PutText(std::string_view) {}
  virtual void PanelUpdate() {}
  void SetShown(bool shown) { shown_ = shown; }

 private:
  bool shown_ = false;
  unsigned showFlags_ = kShowOnFlush | kShowOnWrite;
};

/// A transcript whose lines go into a panel and which shows a form (neither owned).
class TzvWindowTranscript : public TzvTranscript {
 public:
  explicit TzvWindowTranscript(TzvTranscriptPanel* panel, TzvTranscriptForm* form = nullptr)
      : TzvTranscript(kShowOnFlush), panel_(panel), form_(form) {}

  void Clear() override;
  void SaveToFile(const std::string& fileName) override;
  void Show() override;
  void Hide() override;
  TzvTranscriptPanel* Panel() const { return panel_; }
  TzvTranscriptForm* Form() const { return form_; }

 protected:
  void PutLine(std::string_view text) override;
  void PutText(std::string_view text) override;
  void PanelUpdate() override;

 private:
  TzvTranscriptPanel* panel_;
  TzvTranscriptForm* form_;
};

/// The diagnostics holder: the window-less diagnostic transcript and information messages.
class TzvDebug {
 public:
  /// Replaces (and frees) the diagnostic transcript.
  static void SetDebugTranscript(std::unique_ptr<TzvTranscript> transcript);
  static TzvTranscript& DebugTranscript();
  /// Writes the command-line help lines to the diagnostic transcript.
  static void WriteSwitchHelp();
  /// Shows an information message (icon and "OK"). The desktop and batch programs install
  /// the handler; without one the text goes to standard error.
  static void ShowInformation(const std::string& text);
  /// Null restores the default.
  static void SetInformationHandler(std::function<void(const std::string& text)> handler);
};
