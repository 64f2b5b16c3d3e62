#pragma once
// The "Select Point" dialog of a point pick, docked while the pick's command runs: "Point:"
// (x and y typed, accepted with Return or "Enter"), "Datum:" ("Absolute", "Relative") on the
// relative picks, and on a layout move also "Angle", "Increment" (degrees) with "<" (angle +
// increment) and ">" (angle - increment).
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class TzvLayoutRelativePointFormModel;
class TzvSelectPointFormModel;

class TzvSelectPointForm : public QWidget {
  Q_OBJECT
 public:
  /// The form follows the model until `Detach` (the presenter detaches it when the model is
  /// hidden, then lets the form go once the event that hid it has been handled).
  explicit TzvSelectPointForm(TzvSelectPointFormModel& model, QWidget* parent = nullptr);
  ~TzvSelectPointForm() override;

  QLineEdit* PointX() const { return fX; }
  QLineEdit* PointY() const { return fY; }
  QPushButton* EnterButton() const { return fEnter; }
  QComboBox* Datum() const { return fDatum; }          ///< null unless relative
  QLineEdit* Angle() const { return fAngle; }          ///< null unless a layout move
  QLineEdit* Increment() const { return fIncrement; }  ///< null unless a layout move
  QPushButton* Anticlockwise() const { return fLeft; }
  QPushButton* Clockwise() const { return fRight; }
  /// Every field from the model.
  void Update();
  /// Lets go of the model; the form does nothing afterwards.
  void Detach();

 private:
  void AcceptPoint();
  void AcceptAngle();
  void AcceptIncrement();
  TzvSelectPointFormModel* fModel;
  TzvLayoutRelativePointFormModel* fLayout;
  QLineEdit* fX = nullptr;
  QLineEdit* fY = nullptr;
  QPushButton* fEnter = nullptr;
  QComboBox* fDatum = nullptr;
  QLineEdit* fAngle = nullptr;
  QLineEdit* fIncrement = nullptr;
  QPushButton* fLeft = nullptr;
  QPushButton* fRight = nullptr;
};
