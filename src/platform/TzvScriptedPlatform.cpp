/*
 * Provides test doubles for the platform services. Each dialog call is appended to asked and
 * answered from the front of its scripted queue. When that queue is empty, messages get the
 * console defaults and the other dialogs report cancelled. The desktop records calls instead of
 * acting on them. TzvScriptedPlatform installs all three for its lifetime.
 */
#include "platform/TzvScriptedPlatform.h"

TzvAnswer TzvScriptedDialogs::Message(TzvMessageKind, const std::string& caption,
                                      const std::string& text, TzvMessageButtons buttons) {
  asked.push_back({"message", caption, text});
  if (!answers.empty()) {
    TzvAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  // With no scripted answer left, messages behave as on the console: Yes for question button sets,
  // otherwise Ok.
  return buttons == TzvMessageButtons::YesNo || buttons == TzvMessageButtons::YesNoCancel ||
                     buttons == TzvMessageButtons::SaveDiscardCancel
             ? TzvAnswer::Yes
             : TzvAnswer::Ok;
}

bool TzvScriptedDialogs::NextFileName(std::string& fileName) {
  if (fileNames.empty()) return false;
  fileName = fileNames.front();
  fileNames.pop_front();
  return true;
}

bool TzvScriptedDialogs::OpenFileName(const std::string& caption, const std::string& initialFolder,
                                      const std::vector<TzvFileFilter>&, std::string& fileName) {
  asked.push_back({"open", caption, initialFolder});
  return NextFileName(fileName);
}

bool TzvScriptedDialogs::SaveFileName(const std::string& caption, const std::string& initialFolder,
                                      const std::vector<TzvFileFilter>&, std::string& fileName) {
  asked.push_back({"save", caption, initialFolder});
  return NextFileName(fileName);
}

int TzvScriptedDialogs::Choose(const std::string& caption, const std::string& text,
                               const std::vector<std::string>& options) {
  asked.push_back({"choice", caption, text});
  if (choices.empty()) return -1;
  const int choice = choices.front();
  choices.pop_front();
  // A scripted index outside the offered options is used up but answered as cancelled; with
  // options {A, B}, index 2 returns -1.
  return choice >= 0 && choice < static_cast<int>(options.size()) ? choice : -1;
}

bool TzvScriptedDialogs::InputText(const std::string& caption, const std::string& prompt,
                                   std::string& value) {
  asked.push_back({"input", caption, prompt});
  if (inputs.empty()) return false;
  value = inputs.front();
  inputs.pop_front();
  return true;
}

bool TzvScriptedDesktop::OpenWithRegisteredProgram(const std::string& fileName) {
  opened.push_back(fileName);
  return true;
}

bool TzvScriptedDesktop::StartProgram(const std::string& program,
                                      const std::vector<std::string>& arguments) {
  // Stores the program and its arguments as one list, program first, so that a test can compare a
  // whole call at once.
  std::vector<std::string> call{program};
  call.insert(call.end(), arguments.begin(), arguments.end());
  started.push_back(std::move(call));
  return true;
}

TzvScriptedPlatform::TzvScriptedPlatform() { TzvPlatform::Install(&dialogs, &eventLoop, &desktop); }

// Restores the console services, not whatever was installed before this object was built.
TzvScriptedPlatform::~TzvScriptedPlatform() { TzvPlatform::InstallConsole(); }

bool TzvScriptedControl::Click() {
  if (!enabled) return false;
  // Copy first: the handler may rebind or destroy this control.
  TzvClickHandler h = handler;
  if (h) h();
  return true;
}

void TzvScriptedControl::SetChecked(bool on) {
  // Counts every call, even one that leaves the state unchanged, so that tests can see how often a
  // refresh set it.
  checked = on;
  ++setCheckedCalls;
}
