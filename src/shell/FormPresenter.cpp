#include "shell/FormPresenter.h"

#include <QDockWidget>
#include <QMainWindow>

#include "commands/AnimateDialogForm.h"
#include "ui/AnimateDialogBar.h"

TzvDockFormPresenter::TzvDockFormPresenter(QMainWindow& main) : fMain(main) { TzvFormPresenter::Install(this); }

TzvDockFormPresenter::~TzvDockFormPresenter() {
  if (TzvFormPresenter::Installed() == this) TzvFormPresenter::Install(nullptr);
  for (auto& [model, dock] : fDocks) delete dock;
}

void TzvDockFormPresenter::ShowForm(TzvFormModel& model) {
  auto* animate = dynamic_cast<TzvAnimateDialogForm*>(&model);
  if (!animate || fDocks.count(&model)) return;
  auto* dock = new QDockWidget(&fMain);
  dock->setObjectName("AnimateDialogDock");
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock->setTitleBarWidget(new QWidget(dock));  // a borderless bar
  dock->setWidget(new TzvAnimateDialogBar(*animate, dock));
  fMain.addDockWidget(Qt::BottomDockWidgetArea, dock);
  fDocks[&model] = dock;
}

void TzvDockFormPresenter::HideForm(TzvFormModel& model) {
  const auto found = fDocks.find(&model);
  if (found == fDocks.end()) return;
  // The bar goes at once: the model may be on its way out.
  delete found->second;
  fDocks.erase(found);
}
