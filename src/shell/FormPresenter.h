#pragma once
// Shows the dialogs of command models in the main window: the torch animation's bar docks at
// the bottom while its command runs. Other models are only marked shown.
#include <map>

#include "commands/FormModel.h"

class QDockWidget;
class QMainWindow;

class TzvDockFormPresenter : public TzvFormPresenter {
 public:
  /// Installs itself as the models' presenter until destroyed.
  explicit TzvDockFormPresenter(QMainWindow& main);
  ~TzvDockFormPresenter() override;
  void ShowForm(TzvFormModel& model) override;
  void HideForm(TzvFormModel& model) override;

 private:
  QMainWindow& fMain;
  std::map<TzvFormModel*, QDockWidget*> fDocks;
};
