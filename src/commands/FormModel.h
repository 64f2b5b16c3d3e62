#pragma once
// Window-less models of the dialogs commands use (the spin form, the select-point forms).
// A model holds every field and button action of its dialog and the rules between them; the
// desktop program shows a form on it through the presenter it installs, tests drive the
// model directly.
#include <string>

#include "foundation/ZelObject.h"

class TzvFormModel;

/// Shows and hides the dialogs of models (the main window docks them).
class TzvFormPresenter {
 public:
  virtual ~TzvFormPresenter() = default;
  virtual void ShowForm(TzvFormModel& model) = 0;
  virtual void HideForm(TzvFormModel& model) = 0;
  /// The presenter models use; none: showing only marks the model shown.
  static TzvFormPresenter* Installed();
  static void Install(TzvFormPresenter* presenter);
};

class TzvFormModel : public TzvEventObject {
 public:
  /// Raised with (model) whenever a field or a button's enabled state changed.
  static constexpr TzvSignalTag SignalChanged{"FormChanged"};

  explicit TzvFormModel(std::string caption) : fCaption(std::move(caption)) {}
  /// Tells the presenter first, so it lets go of the model before it goes.
  ~TzvFormModel() override;

  const std::string& Caption() const { return fCaption; }
  bool Shown() const { return fShown; }
  void Show();
  /// The user closed the dialog (or the command hides it).
  void Hide();

 protected:
  void Changed() { Emit(SignalChanged, TzvArguments::Of(this)); }
  /// Runs after the dialog was hidden (by the user or the command).
  virtual void Hidden() {}

 private:
  std::string fCaption;
  bool fShown = false;
};
