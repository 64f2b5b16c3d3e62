#pragma once
// The controls of window-less dialog models: buttons and progress bars with the state and the
// actions the logic needs. The desktop program shows one widget per control, follows its
// state through OnChanged and reports the user's actions (Click, UserSetPosition).
#include <functional>
#include <string>
#include <utility>

// A button: caption, hint, enabled and visible state, and the action it runs when clicked.
class TzvDialogButton {
 public:
  explicit TzvDialogButton(std::string caption, std::string hint = {})
      : fCaption(std::move(caption)), fHint(std::move(hint)) {}
  TzvDialogButton(const TzvDialogButton&) = delete;
  TzvDialogButton& operator=(const TzvDialogButton&) = delete;

  const std::string& Caption() const { return fCaption; }
  const std::string& Hint() const { return fHint; }
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool on) { Set(fEnabled, on); }
  bool Visible() const { return fVisible; }
  void SetVisible(bool on) { Set(fVisible, on); }

  // Runs the action of an enabled, visible button; false (nothing done) otherwise.
  bool Click() {
    if (!fEnabled || !fVisible || !OnClick) return false;
    OnClick();
    return true;
  }

  std::function<void()> OnClick;
  // Called after the enabled or visible state changed.
  std::function<void()> OnChanged;

 private:
  void Set(bool& field, bool on) {
    if (field == on) return;
    field = on;
    if (OnChanged) OnChanged();
  }
  std::string fCaption;
  std::string fHint;
  bool fEnabled = true;
  bool fVisible = true;
};

// A progress bar: a range and a position. SetPosition is the program's update; UserSetPosition
// is the user's drag, which also tells OnUserChanged.
class TzvProgressDisplay {
 public:
  int Min() const { return fMin; }
  int Max() const { return fMax; }
  int Position() const { return fPosition; }
  void SetRange(int min, int max) {
    fMin = min;
    fMax = max;
    if (OnChanged) OnChanged();
  }
  void SetPosition(int position) {
    if (position == fPosition) return;
    fPosition = position;
    if (OnChanged) OnChanged();
  }
  void UserSetPosition(int position) {
    SetPosition(position);
    if (OnUserChanged) OnUserChanged(position);
  }
  // Called after the range or the position changed.
  std::function<void()> OnChanged;
  std::function<void(int)> OnUserChanged;

 private:
  int fMin = 0, fMax = 100, fPosition = 0;
};
