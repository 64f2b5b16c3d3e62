/*
 * Builds a horizontal strip for an animate dialog model: a tool bar of playback actions, a second
 * tool bar of step actions, a progress bar and a close button. Each action is paired with its
 * model button in fButtons as it is added. Update then copies each button's enabled and visible
 * state, the step bar's visibility, and the progress range and position from the model. The
 * constructor subscribes Update to the model's change signal and the destructor unsubscribes, so
 * the model must outlive the bar.
 */
#include "ui/AnimateDialogBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>

#include "commands/AnimateDialogForm.h"
#include "ui/ActionIcons.h"
#include "ui/QtTranslation.h"

TzvAnimateDialogBar::TzvAnimateDialogBar(TzvAnimateDialogForm& form, QWidget* parent) : QWidget(parent), fForm(form) {
  setObjectName("TzvAnimateDialogForm");
  auto* layout = new QHBoxLayout(this);
  auto* bar = new QToolBar(this);
  AddButton(bar, form.ForwardToolButton);
  AddButton(bar, form.PauseToolButton);
  AddButton(bar, form.StopToolButton);
  AddButton(bar, form.ReverseToolButton);
  bar->addSeparator();
  AddButton(bar, form.StepForwardToolButton);
  AddButton(bar, form.StepBackwardToolButton);
  // The step actions get a tool bar of their own, so Update can show or hide them together with
  // one call.
  fStepBar = new QToolBar(this);
  AddButton(fStepBar, form.DebugToolButton);
  AddButton(fStepBar, form.GradeZoneEndToolButton);
  fProgress = new QProgressBar(this);
  fProgress->setTextVisible(true);
  fClose = new QPushButton(QString::fromStdString(form.CloseButton.Caption()), this);
  fClose->setObjectName("CloseButton");
  connect(fClose, &QPushButton::clicked, this, [this] { fForm.CloseButton.Click(); });
  layout->addWidget(bar);
  layout->addWidget(fStepBar);
  layout->addWidget(fProgress, 1);
  layout->addWidget(fClose);
  TranslateForm(this, "TzvAnimateDialogForm");
  ApplyActionIcons(this);
  resize(TzvAnimateDialogForm::kClientWidth, TzvAnimateDialogForm::kClientHeight);
  // The model tells of every change of a button or the progress through its one signal.
  form.Connect(this, &TzvAnimateDialogBar::Update, TzvFormModel::SignalChanged);
  // Runs once so the controls show the model's current state before its first change signal
  // arrives.
  Update();
}

TzvAnimateDialogBar::~TzvAnimateDialogBar() {
  fForm.Disconnect(this, &TzvAnimateDialogBar::Update, TzvFormModel::SignalChanged);
}

QAction* TzvAnimateDialogBar::AddButton(QToolBar* bar, TzvDialogButton& button) {
  const QString caption = QString::fromStdString(button.Caption());
  QAction* action = bar->addAction(caption);
  // The object name keeps the model caption, and ButtonAction matches on it rather than on the
  // shown text.
  action->setObjectName(caption);
  action->setToolTip(QString::fromStdString(button.Hint().empty() ? button.Caption() : button.Hint()));
  // The button is captured by reference; it belongs to the model, which outlives the bar and its
  // actions.
  connect(action, &QAction::triggered, this, [&button] { button.Click(); });
  fButtons.push_back({&button, action});
  return action;
}

QAction* TzvAnimateDialogBar::ButtonAction(const QString& caption) const {
  for (const Bound& b : fButtons)
    if (b.action->objectName() == caption) return b.action;
  return nullptr;
}

void TzvAnimateDialogBar::Update() {
  for (const Bound& b : fButtons) {
    b.action->setEnabled(b.button->Enabled());
    b.action->setVisible(b.button->Visible());
  }
  fStepBar->setVisible(fForm.StepToolBarVisible());
  fProgress->setRange(fForm.ProgressBar1.Min(), fForm.ProgressBar1.Max());
  fProgress->setValue(fForm.ProgressBar1.Position());
}
