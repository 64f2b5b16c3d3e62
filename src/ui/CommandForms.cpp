/*
 * Two docked forms that mirror window-less command models. Each connects its Update to the model's
 * change signal, and Update sets its controls' state from the model. User input goes to the model
 * only while fModel is set. Detach disconnects and nulls fModel, after which every slot and Update
 * return early. The spin form also drives a QTimer, whose running state follows the model's
 * TimerRunning and which forwards each timeout to the model's Tick.
 */
#include "ui/CommandForms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <charconv>

#include "commands/MeshSelectForms.h"
#include "commands/SpinCommand.h"
#include "ui/QtTranslation.h"

namespace {

// Uses ten significant digits in the shorter of fixed or exponent form: 15 shows as "15", 1.0/3 as
// "0.3333333333", and 1e-7 as "1e-07".
QString Shown(double value) { return QString::number(value, 'g', 10); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Node mode and face mode

TzvMeshSelectFormBar::TzvMeshSelectFormBar(TzvMeshSelectForm& model, QWidget* parent)
    : TzvCommandForm(parent), fModel(&model) {
  setObjectName("MeshSelectForm");
  setFixedHeight(TzvMeshSelectForm::kDockHeight + 4);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->setSpacing(4);
  // The leading stretch pushes the buttons against the right edge.
  layout->addStretch(1);
  // The buttons are listed from the right edge leftwards.
  const std::vector<TzvDialogButton*> buttons = model.ButtonsFromRight();
  // The order is reversed: if the model gives Close, Clear, Delete, then Delete is added first and
  // Close last, so Close sits at the right edge.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    TzvDialogButton* button = *it;
    auto* widget = new QPushButton(QString::fromStdString(button->Caption()), this);
    // For example, "Clear" gives the object name "ClearButton".
    widget->setObjectName(QString::fromStdString(button->Caption()) + "Button");
    widget->setFixedHeight(TzvMeshSelectForm::kDockHeight);
    // The click may end the command and hide this form: the model is asked first.
    connect(widget, &QPushButton::clicked, this, [this, button] {
      if (fModel) button->Click();
    });
    layout->addWidget(widget);
    fButtons.push_back({button, widget});
  }
  TranslateForm(this, "MeshSelectForm");
  model.Connect(this, &TzvMeshSelectFormBar::Update, TzvFormModel::SignalChanged);
  Update();
}

TzvMeshSelectFormBar::~TzvMeshSelectFormBar() { Detach(); }

QPushButton* TzvMeshSelectFormBar::Button(const QString& caption) const {
  for (const Bound& b : fButtons)
    if (b.widget->text() == caption) return b.widget;
  return nullptr;
}

void TzvMeshSelectFormBar::Update() {
  // Does nothing once detached.
  if (!fModel) return;
  for (const Bound& b : fButtons) {
    b.widget->setEnabled(b.button->Enabled());
    b.widget->setVisible(b.button->Visible());
  }
}

void TzvMeshSelectFormBar::Detach() {
  if (fModel) fModel->Disconnect(this, &TzvMeshSelectFormBar::Update, TzvFormModel::SignalChanged);
  fModel = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Spin

TzvSpinForm::TzvSpinForm(TzvSpinFormModel& model, QWidget* parent) : TzvCommandForm(parent), fModel(&model) {
  setObjectName("SpinForm");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(new QLabel("Increment", this));
  fIncrement = new QLineEdit(this);
  fIncrement->setObjectName("IncrementEdit");
  fIncrement->setMaximumWidth(80);
  layout->addWidget(fIncrement);
  fSpin = new QCheckBox("Spin", this);
  fSpin->setObjectName("SpinCheckBox");
  layout->addWidget(fSpin);
  fReverse = new QPushButton("Reverse", this);
  fReverse->setObjectName("ReverseButton");
  layout->addWidget(fReverse);
  fStep = new QPushButton("Step", this);
  fStep->setObjectName("StepButton");
  layout->addWidget(fStep);
  fCancel = new QPushButton("Cancel", this);
  fCancel->setObjectName("CancelButton");
  layout->addWidget(fCancel);
  layout->addStretch(1);
  fTimer.setObjectName("IncrementTimer");
  fTimer.setInterval(TzvSpinFormModel::Interval);

  connect(fIncrement, &QLineEdit::editingFinished, this, &TzvSpinForm::AcceptIncrement);
  connect(fSpin, &QCheckBox::clicked, this, [this](bool on) {
    if (fModel) fModel->SetSpin(on);
  });
  connect(fReverse, &QPushButton::clicked, this, [this] {
    if (fModel) fModel->Reverse();
  });
  connect(fStep, &QPushButton::clicked, this, [this] {
    if (fModel) fModel->Step();
  });
  connect(fCancel, &QPushButton::clicked, this, [this] {
    if (fModel) fModel->Cancel();
  });
  connect(&fTimer, &QTimer::timeout, this, &TzvSpinForm::TimerTick);
  model.Connect(this, &TzvSpinForm::Update, TzvFormModel::SignalChanged);
  Update();
}

TzvSpinForm::~TzvSpinForm() { Detach(); }

void TzvSpinForm::Update() {
  if (!fModel) return;
  // Leaves the text alone while the user is typing in it.
  if (!fIncrement->hasFocus()) fIncrement->setText(Shown(fModel->Increment()));
  fSpin->setChecked(fModel->Spin());
  fStep->setEnabled(fModel->StepEnabled());
  // Starts the timer only when it is idle: start on a running QTimer restarts its interval, so
  // frequent updates would keep delaying the tick.
  if (fModel->TimerRunning() && !fTimer.isActive()) fTimer.start();
  if (!fModel->TimerRunning()) fTimer.stop();
}

void TzvSpinForm::Detach() {
  // The timer stops first so that no tick reaches a model being let go.
  fTimer.stop();
  if (fModel) fModel->Disconnect(this, &TzvSpinForm::Update, TzvFormModel::SignalChanged);
  fModel = nullptr;
}

void TzvSpinForm::AcceptIncrement() {
  if (!fModel) return;
  const std::string text = fIncrement->text().trimmed().toStdString();
  double degrees = 0.0;
  // The whole trimmed text must be one number. "  7.5 " gives 7.5. "7.5deg" stops parsing before
  // "deg" and an empty text fails; both put the model's value back. from_chars ignores the locale,
  // so "7,5" is rejected too.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), degrees);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty())
    fModel->SetIncrement(degrees);
  else
    fIncrement->setText(Shown(fModel->Increment()));  // a bad number: the model's value again
}

void TzvSpinForm::TimerTick() {
  // When detached, the timer stops and nothing is ticked.
  if (!fModel) return fTimer.stop();
  fModel->Tick();
  // The model keeps its timer off once the spin stopped or the form was hidden.
  if (fModel && !fModel->TimerRunning()) fTimer.stop();
}
