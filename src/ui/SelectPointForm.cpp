/*
 * Builds the one-row point-pick form over a TzvSelectPointFormModel, adding a datum combo box when
 * the model is relative, and angle and increment fields with two rotate buttons when the model is
 * also a TzvLayoutRelativePointFormModel. The constructor builds and names the widgets, translates
 * them by object name, sets the caption, then subscribes Update to the model's change signal and
 * fills the fields once. Edits flow back through AcceptPoint, AcceptAngle and AcceptIncrement,
 * which parse with Number and either hand the value to the model or restore the model's values
 * through Update. Detach nulls fModel and fLayout, after which every handler returns early.
 */
#include "ui/SelectPointForm.h"

#include <QComboBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <charconv>
#include <cmath>
#include <optional>

#include "foundation/ZelLangbase.h"
#include "layout/LayoutDesignManager.h"
#include "ui/QtPlatform.h"
#include "ui/QtTranslation.h"

namespace {

// A typed number, read the same in every locale; none for anything else.
std::optional<double> Number(const QLineEdit* edit) {
  // Trimmed first, so surrounding spaces are accepted: " 2.5 " reads as 2.5.
  const std::string text = edit->text().trimmed().toStdString();
  double value = 0.0;
  // from_chars ignores the locale and wants a '.' decimal point: "1,5" stops at the comma and
  // fails the end check, "12abc" fails the same way, and "inf" parses but fails isfinite.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Ten significant digits in 'g' form: 0.1 shows as "0.1", 1234567.891 as "1234567.891", and 1e12
// as "1e+12".
QString Shown(double value) { return QString::number(value, 'g', 10); }

}  // namespace

TzvSelectPointForm::TzvSelectPointForm(TzvSelectPointFormModel& model, QWidget* parent)
    : QWidget(parent), fModel(&model), fLayout(dynamic_cast<TzvLayoutRelativePointFormModel*>(&model)) {
  // The object name is also the translation class name handed to TranslateForm below, so it has to
  // match a registered class.
  setObjectName(fLayout ? "TLayoutRelativePointDialogForm" : "TSelectRelativePointDialogForm");
  // One row: it stands in the main window's form row under the tool bars.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 4, 0);
  // Each call appends a named label to the row at that moment, so the call order sets the layout
  // order and each label lands before its field.
  auto label = [this, row](const char* name, const char* text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    row->addWidget(l);
  };
  auto* point = new QHBoxLayout;
  fX = new QLineEdit(this);
  fY = new QLineEdit(this);
  fX->setObjectName("PointEditX");
  fY->setObjectName("PointEditY");
  fEnter = new QPushButton("Enter", this);
  fEnter->setObjectName("EnterButton");
  point->addWidget(fX);
  point->addWidget(fY);
  point->addWidget(fEnter);
  label("PointLabel", "Point:");
  row->addLayout(point);
  // Return in either field and a click on "Enter" all go through AcceptPoint.
  connect(fX, &QLineEdit::returnPressed, this, &TzvSelectPointForm::AcceptPoint);
  connect(fY, &QLineEdit::returnPressed, this, &TzvSelectPointForm::AcceptPoint);
  connect(fEnter, &QPushButton::clicked, this, &TzvSelectPointForm::AcceptPoint);
  // Item 0 is absolute and item 1 relative; the activated index goes straight to ChooseDatum and
  // Update sets the index from DatumChoice, so the model has to number its choices in this order.
  if (model.IsRelative()) {
    fDatum = new QComboBox(this);
    fDatum->setObjectName("DatumComboBox");
    fDatum->addItem(ToQString(ZelText(TzvTextKey::ABSOLUTE_STR)));
    fDatum->addItem(ToQString(ZelText(TzvTextKey::RELATIVE_STR)));
    label("DatumLabel", "Datum:");
    row->addWidget(fDatum);
    // activated fires only on a user's choice, not on the setCurrentIndex in Update, so refreshing
    // never echoes back into the model.
    connect(fDatum, qOverload<int>(&QComboBox::activated), this, [this](int index) {
      if (fModel) fModel->ChooseDatum(index);
    });
  }
  if (fLayout) {
    fAngle = new QLineEdit(this);
    fAngle->setObjectName("AngleEdit");
    fIncrement = new QLineEdit(this);
    fIncrement->setObjectName("IncrementEdit");
    fLeft = new QPushButton("<", this);
    fRight = new QPushButton(">", this);
    auto* angle = new QHBoxLayout;
    angle->addWidget(fAngle);
    angle->addWidget(fLeft);
    angle->addWidget(fRight);
    label("AngleLabel", "Angle");
    row->addLayout(angle);
    label("IncrementLabel", "Increment");
    row->addWidget(fIncrement);
    // editingFinished fires on Return or when the field loses focus.
    connect(fAngle, &QLineEdit::editingFinished, this, &TzvSelectPointForm::AcceptAngle);
    connect(fIncrement, &QLineEdit::editingFinished, this, &TzvSelectPointForm::AcceptIncrement);
    connect(fLeft, &QPushButton::clicked, this, [this] {
      if (fLayout) fLayout->Anticlockwise();
    });
    connect(fRight, &QPushButton::clicked, this, [this] {
      if (fLayout) fLayout->Clockwise();
    });
  }
  // Covers every line edit made above: x, y and, when present, angle and increment.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->setMaximumWidth(100);
  // Runs after every named widget exists, so the translation reaches all of them.
  TranslateForm(this, FromQString(objectName()));
  // The command's own caption, after the translation of the form's fixed texts.
  setWindowTitle(ToQString(model.Caption()));
  // Detach disconnects with the same three arguments, which is what removes this subscription.
  model.Connect(this, &TzvSelectPointForm::Update, TzvFormModel::SignalChanged);
  Update();
}

// Detaching here keeps the model from calling Update on a destroyed form.
TzvSelectPointForm::~TzvSelectPointForm() { Detach(); }

void TzvSelectPointForm::Detach() {
  if (fModel) fModel->Disconnect(this, &TzvSelectPointForm::Update, TzvFormModel::SignalChanged);
  fModel = nullptr;
  fLayout = nullptr;
}

void TzvSelectPointForm::Update() {
  if (!fModel) return;
  // The point fields keep what the user is typing; the model shows the cursor point only
  // while they are not being edited.
  if (!fX->hasFocus() && !fY->hasFocus()) {
    fX->setText(Shown(fModel->Point().x));
    fY->setText(Shown(fModel->Point().y));
  }
  if (fDatum) fDatum->setCurrentIndex(fModel->DatumChoice());
  if (fLayout) {
    // Unlike the point fields, angle and increment are rewritten even while focused.
    fAngle->setText(Shown(fLayout->AngleDegrees()));
    fIncrement->setText(Shown(fLayout->IncrementDegrees()));
  }
}

void TzvSelectPointForm::AcceptPoint() {
  if (!fModel) return;
  // Both fields are parsed before either is used, so one bad field rejects the whole point.
  const std::optional<double> x = Number(fX), y = Number(fY);
  if (!x || !y) {
    Update();  // a bad number: the fields show the model's point again
    return;
  }
  // The pick may complete its command, which hides the model and detaches this form.
  fModel->EnterPoint(MakePoint(*x, *y, 0));
}

void TzvSelectPointForm::AcceptAngle() {
  if (!fLayout) return;
  // "45" enters 45 degrees; "abc" leaves the model alone and Update puts its angle back.
  if (const std::optional<double> degrees = Number(fAngle)) fLayout->EnterAngle(*degrees);
  else Update();
}

void TzvSelectPointForm::AcceptIncrement() {
  if (!fLayout) return;
  if (const std::optional<double> degrees = Number(fIncrement)) fLayout->EnterIncrement(*degrees);
  else Update();
}
