#pragma once
// The docked dialogs of the interactive commands over their window-less models:
//   TzvMeshSelectFormBar  node mode's and face mode's "Select Node" bar: a borderless frame of
//                         the dock's preferred height with its buttons at the top right (Close
//                         at the right edge, Clear left of it, Delete further left)
//   TzvSpinForm           the "Spin Form": IncrementEdit (degrees), SpinCheckBox "Spin",
//                         ReverseButton "Reverse", StepButton "Step", CancelButton "Cancel" and
//                         IncrementTimer, which calls the model's Tick every Interval ms while
//                         the model's timer runs
// Each follows its model until Detach: the presenter detaches it when the model is hidden (a
// click on the form itself may have ended the command) and lets the widget go later.
#include <QTimer>
#include <QWidget>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TzvDialogButton;
class TzvMeshSelectForm;
class TzvSpinFormModel;

class TzvCommandForm : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  /// Lets go of the model; the form does nothing afterwards.
  virtual void Detach() = 0;
};

class TzvMeshSelectFormBar : public TzvCommandForm {
  Q_OBJECT
 public:
  explicit TzvMeshSelectFormBar(TzvMeshSelectForm& model, QWidget* parent = nullptr);
  ~TzvMeshSelectFormBar() override;
  /// The button with that caption ("Clear", "Close", "Delete"), or null.
  QPushButton* Button(const QString& caption) const;
  void Update();
  void Detach() override;

 private:
  struct Bound {
    TzvDialogButton* button;
    QPushButton* widget;
  };
  TzvMeshSelectForm* fModel;
  std::vector<Bound> fButtons;
};

class TzvSpinForm : public TzvCommandForm {
  Q_OBJECT
 public:
  explicit TzvSpinForm(TzvSpinFormModel& model, QWidget* parent = nullptr);
  ~TzvSpinForm() override;
  QLineEdit* IncrementEdit() const { return fIncrement; }
  QCheckBox* SpinCheckBox() const { return fSpin; }
  QPushButton* ReverseButton() const { return fReverse; }
  QPushButton* StepButton() const { return fStep; }
  QPushButton* CancelButton() const { return fCancel; }
  const QTimer& IncrementTimer() const { return fTimer; }
  void Update();
  void Detach() override;

 private:
  void AcceptIncrement();
  void TimerTick();
  TzvSpinFormModel* fModel;
  QLineEdit* fIncrement;
  QCheckBox* fSpin;
  QPushButton* fReverse;
  QPushButton* fStep;
  QPushButton* fCancel;
  QTimer fTimer;
};
