#pragma once
// The torch animation's bar: the tool buttons "Forwards", "Pause", "Stop", "Backwards",
// "Step Forwards", "Step Backwards", the progress bar and "Close" of an animate dialog model,
// each button enabled as the model says and clicking through to it.
#include <QWidget>

#include <vector>

class QAction;
class QProgressBar;
class QPushButton;
class QToolBar;
class TzvAnimateDialogForm;
class TzvDialogButton;

class TzvAnimateDialogBar : public QWidget {
  Q_OBJECT
 public:
  /// The model must outlive the bar (the presenter closes the bar when the model is hidden).
  explicit TzvAnimateDialogBar(TzvAnimateDialogForm& form, QWidget* parent = nullptr);
  ~TzvAnimateDialogBar() override;

  /// The action of a model button (by its caption), or null.
  QAction* ButtonAction(const QString& caption) const;
  QProgressBar* Progress() const { return fProgress; }
  QPushButton* CloseButton() const { return fClose; }
  /// Every control from the model.
  void Update();

 private:
  struct Bound {
    TzvDialogButton* button;
    QAction* action;
  };
  QAction* AddButton(QToolBar* bar, TzvDialogButton& button);
  TzvAnimateDialogForm& fForm;
  std::vector<Bound> fButtons;
  QToolBar* fStepBar = nullptr;
  QProgressBar* fProgress = nullptr;
  QPushButton* fClose = nullptr;
};
