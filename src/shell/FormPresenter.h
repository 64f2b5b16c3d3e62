#pragma once
// Shows the dialogs of command models in the main window while their commands run: the
// "Select Point" forms, node mode's and face mode's bar and the spin form in the form row under
// the tool bars, the torch animation's bar at the bottom. Other models are only marked shown.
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
  void PlaceInRow(QDockWidget* dock);
  QMainWindow& fMain;
  std::map<TzvFormModel*, QDockWidget*> fDocks;
};
