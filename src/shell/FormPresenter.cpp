#include "shell/FormPresenter.h"

#include <QBoxLayout>
#include <QDockWidget>
#include <QMainWindow>

#include "commands/AnimateDialogForm.h"
#include "commands/MeshSelectForms.h"
#include "commands/PointCommands.h"
#include "commands/SpinCommand.h"
#include "ui/AnimateDialogBar.h"
#include "ui/CommandForms.h"
#include "ui/SelectPointForm.h"

TzvDockFormPresenter::TzvDockFormPresenter(QMainWindow& main) : fMain(main) { TzvFormPresenter::Install(this); }

TzvDockFormPresenter::~TzvDockFormPresenter() {
  if (TzvFormPresenter::Installed() == this) TzvFormPresenter::Install(nullptr);
  for (auto& [model, dock] : fDocks) delete dock;
}

// The forms of running commands stand in the main window's form row (the "DockPanel" row
// under the tool bars, whose height never changes), so showing or hiding one moves neither the
// design windows nor their drawings. A main window without that row docks them at the top.
void TzvDockFormPresenter::PlaceInRow(QDockWidget* dock) {
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock->setTitleBarWidget(new QWidget(dock));
  QWidget* row = fMain.findChild<QWidget*>("DockPanel");
  if (auto* layout = row ? qobject_cast<QBoxLayout*>(row->layout()) : nullptr) {
    dock->setParent(row);
    // After the start tool bar, before the stretch that keeps the view bar at the right.
    layout->insertWidget(1, dock, 0, Qt::AlignVCenter);
    dock->show();
    return;
  }
  fMain.addDockWidget(Qt::TopDockWidgetArea, dock);
}

void TzvDockFormPresenter::ShowForm(TzvFormModel& model) {
  if (fDocks.count(&model)) return;
  if (auto* point = dynamic_cast<TzvSelectPointFormModel*>(&model)) {
    auto* dock = new QDockWidget(QString::fromStdString(model.Caption()), &fMain);
    dock->setObjectName("SelectPointDock");
    dock->setWidget(new TzvSelectPointForm(*point, dock));
    PlaceInRow(dock);
    fDocks[&model] = dock;
    return;
  }
  // Node mode's and face mode's button bar and the spin form.
  TzvCommandForm* form = nullptr;
  if (auto* select = dynamic_cast<TzvMeshSelectForm*>(&model)) form = new TzvMeshSelectFormBar(*select);
  if (auto* spin = dynamic_cast<TzvSpinFormModel*>(&model)) form = new TzvSpinForm(*spin);
  if (form) {
    auto* dock = new QDockWidget(QString::fromStdString(model.Caption()), &fMain);
    dock->setObjectName(form->objectName() + "Dock");
    form->setParent(dock);
    dock->setWidget(form);
    PlaceInRow(dock);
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
  // A command's form lets go of its model at once and goes later: the entry typed or the button
  // clicked in it may be what completed the command and hid the model, and the form's own
  // handler is still running.
  auto* point = qobject_cast<TzvSelectPointForm*>(dock->widget());
  auto* form = qobject_cast<TzvCommandForm*>(dock->widget());
  if (point || form) {
    if (point) point->Detach();
    if (form) form->Detach();
    dock->hide();
    dock->deleteLater();
    return;
  }
  // The bar goes at once: the model may be on its way out.
  delete dock;
}
