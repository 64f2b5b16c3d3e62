/*
 * Keeps one presenter for all models in a function-local static and passes each model's shown
 * state to it. Show and Hide do nothing when the model is already in the asked state.
 */
#include "commands/FormModel.h"

namespace {
TzvFormPresenter*& Presenter() {
  static TzvFormPresenter* presenter = nullptr;
  return presenter;
}
}  // namespace

TzvFormPresenter* TzvFormPresenter::Installed() { return Presenter(); }
void TzvFormPresenter::Install(TzvFormPresenter* presenter) { Presenter() = presenter; }

TzvFormModel::~TzvFormModel() {
  if (fShown && Presenter()) Presenter()->HideForm(*this);
}

void TzvFormModel::Show() {
  if (fShown) return;
  fShown = true;
  if (Presenter()) Presenter()->ShowForm(*this);
  Changed();
}

void TzvFormModel::Hide() {
  if (!fShown) return;
  fShown = false;
  if (Presenter()) Presenter()->HideForm(*this);
  Hidden();
  Changed();
}
