/*
 * Routes the program's text output. A plain transcript keeps only line state and show flags, a
 * window transcript forwards text to an unowned panel and form, and the memo panel stores the
 * lines. The current transcript, the diagnostic transcript and the information handler are global,
 * with the last two in function-local statics.
 */
#include "foundation/TranscriptUnit.h"

#include <iostream>

#include "foundation/ZelFileStream.h"

namespace {

// Null selects Default().
TzvTranscript* gCurrent = nullptr;

std::unique_ptr<TzvTranscript>& DebugSlot() {
  // Starts as a plain transcript, whose writes go nowhere.
  static std::unique_ptr<TzvTranscript> transcript = std::make_unique<TzvTranscript>();
  return transcript;
}

std::function<void(const std::string&)>& InformationHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

}  // namespace

// --- TzvTranscriptMemo ----------------------------------------------------------------------

void TzvTranscriptMemo::AddLine(std::string_view text) {
  if (lines_.empty()) {
    lines_.emplace_back(text);
  } else {
    lines_.back().append(text);
  }
  // Each added line is followed by an empty open line: AddLine("a") on an empty memo gives {"a",
  // ""}, and SaveLines writes that last empty line too.
  lines_.emplace_back();
}

void TzvTranscriptMemo::AppendText(std::string_view text) {
  // On an empty memo the text opens the first line; the line stays open (no empty line
  // after it), so Write("a"), Write("b"), WriteLine("c") give the one line "abc".
  if (lines_.empty()) {
    lines_.emplace_back(text);
  } else {
    lines_.back().append(text);
  }
}

void TzvTranscriptMemo::SaveLines(const std::string& fileName) {
  TzvFileStream file(fileName);
  file.SetIndentWidth(0);
  for (const std::string& line : lines_) file.WriteLine(line);
  file.Close();
}

// --- TzvTranscript --------------------------------------------------------------------------

TzvTranscript::~TzvTranscript() {
  // Keeps Current from returning a destroyed transcript.
  if (gCurrent == this) gCurrent = nullptr;
}

void TzvTranscript::WriteLine(std::string_view text) {
  const std::string line = Prefixed(text);
  SetLineOpen(false);
  // The plain transcript has kShowOnWrite by default. The window transcript is built with
  // kShowOnFlush only, so its form does not open on every write.
  if (showFlags_ & kShowOnWrite) Show();
  PutLine(line);
}

void TzvTranscript::Write(std::string_view text) {
  const std::string part = Prefixed(text);
  SetLineOpen(true);
  if (showFlags_ & kShowOnWrite) Show();
  PutText(part);
}

void TzvTranscript::Flush() {
  if (!(showFlags_ & kShowOnFlush)) return;
  Show();
  Emit(SignalFlushed, TzvArguments::Of(this));
  PanelUpdate();
}

// A plain transcript has nothing to save.
void TzvTranscript::SaveToFile(const std::string&) {}

TzvTranscript& TzvTranscript::Default() {
  static TzvTranscript transcript;
  return transcript;
}

TzvTranscript& TzvTranscript::Current() { return gCurrent ? *gCurrent : Default(); }

void TzvTranscript::SetCurrent(TzvTranscript* transcript) { gCurrent = transcript; }

std::string TzvTranscript::SessionLine(TzvTextKey key, std::time_t when) {
  std::tm local{};
  // localtime_r is the POSIX thread-safe form, filling local instead of a shared buffer.
  localtime_r(&when, &local);
  char stamp[32];
  const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  // The 19-character stamp fits in 32 bytes. Using the returned length does not depend on a
  // terminator.
  return ZelText(key) + ": " + std::string(stamp, length);
}

// --- TzvWindowTranscript --------------------------------------------------------------------

void TzvWindowTranscript::PutLine(std::string_view text) {
  // Without a panel, text is dropped.
  if (panel_) panel_->AddLine(text);
}

void TzvWindowTranscript::PutText(std::string_view text) {
  if (panel_) panel_->AppendText(text);
}

void TzvWindowTranscript::PanelUpdate() {
  if (panel_) panel_->Update();
}

void TzvWindowTranscript::Clear() {
  ResetLine();
  if (panel_) panel_->ClearLines();
}

void TzvWindowTranscript::SaveToFile(const std::string& fileName) {
  if (panel_) panel_->SaveLines(fileName);
}

void TzvWindowTranscript::Show() {
  if (form_) form_->ShowForm();
  // Shown is set even when there is no form.
  SetShown(true);
}

void TzvWindowTranscript::Hide() {
  // Closes only a form that is showing.
  if (form_ && form_->FormShowing()) form_->CloseForm();
  SetShown(false);
}

// --- TzvDebug -------------------------------------------------------------------------------

void TzvDebug::SetDebugTranscript(std::unique_ptr<TzvTranscript> transcript) {
  // A null argument installs a fresh plain transcript, so DebugTranscript always has one to
  // return.
  DebugSlot() = transcript ? std::move(transcript) : std::make_unique<TzvTranscript>();
}

TzvTranscript& TzvDebug::DebugTranscript() { return *DebugSlot(); }

void TzvDebug::WriteSwitchHelp() {
  TzvTranscript& transcript = DebugTranscript();
  transcript.WriteLine("  -t no transcript window");
  transcript.WriteLine("  /? write out help to transcript");
}

void TzvDebug::ShowInformation(const std::string& text) {
  // An empty handler falls back to standard error.
  if (InformationHandler()) {
    InformationHandler()(text);
  } else {
    std::cerr << text << '\n';
  }
}

void TzvDebug::SetInformationHandler(std::function<void(const std::string&)> handler) {
  // Passing an empty function restores the standard-error default.
  InformationHandler() = std::move(handler);
}
