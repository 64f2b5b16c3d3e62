#include "shell/FormPresenter.h"

#include <QDockWidget>
#include <QMainWindow>

#include "commands/AnimateDialogForm.h"
#include "commands/PointCommands.h"
#include "ui/AnimateDialogBar.h"
#include "ui/SelectPointForm.h"

TzvDockFormPresenter::TzvDockFormPresenter(QMainWindow& main) : fMain(main) { TzvFormPresenter::Install(this); }

TzvDockFormPresenter::~TzvDockFormPresenter() {
  if (TzvFormPresenter::Installed() == this) TzvFormPresenter::Install(nullptr);
  for (auto& [model, dock] : fDocks) delete dock;
}

void TzvDockFormPresenter::ShowForm(TzvFormModel& model) {
  if (fDocks.count(&model)) return;
  if (auto* point = dynamic_cast<TzvSelectPointFormModel*>(&model)) {
    auto* dock = new QDockWidget(QString::fromStdString(model.Caption()), &fMain);
    dock->setObjectName("SelectPointDock");
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWidget(new TzvSelectPointForm(*point, dock));
    fMain.addDockWidget(Qt::RightDockWidgetArea, dock);
    fDocks[&model] = dock;
    return;
  }
  auto* animate = dynamic_cast<TzvAnimateDialogForm*>(&model);
  if (!animate) return;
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
  QDockWidget* dock = found->second;
  fDocks.erase(found);
  // A point form lets go of its model at once and goes later: the entry typed into it may be
  // what completed the command and hid the model, and the form's own handler is still running.
  if (auto* point = qobject_cast<TzvSelectPointForm*>(dock->widget())) {
    point->Detach();
    dock->hide();
    dock->deleteLater();
    return;
  }
  // The bar goes at once: the model may be on its way out.
  delete dock;
}
