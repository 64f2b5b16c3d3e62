#pragma once
// The "Geometric Stepper" window: steps through whatever is connected to it one step at a time
// ("Step"), to the end ("Execute") or to a given step ("Go To Step"), showing the steps left in
// the "Steps" list and the state in an isometric drawing panel. The stepping logic is the
// core's TzvSTPGUIManager; this window is its view. Nothing is stepped until a caller connects
// a step source (OnBuildSteps) and, optionally, a drawing (OnDraw).
#include <QMainWindow>
#include <functional>
#include <memory>

#include "flatten/ZelStepper.h"
#include "views/ZelCADStream.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TzvDesignPanel;

class TzvStepperGUIForm : public QMainWindow, public TzvSTPView {
  Q_OBJECT
 public:
  explicit TzvStepperGUIForm(QWidget* parent = nullptr);
  ~TzvStepperGUIForm() override;

  /// The step source: fills the stepper's steps from the current state.
  void SetOnBuildSteps(TzvSTPManager::BuilderFunction build);
  /// What the panel draws besides nothing (the stepped state).
  void SetOnDraw(TzvDrawFunction draw);
  TzvSTPGUIManager& Manager() { return *fManager; }

  QPushButton* ExecuteButton() const { return fExecute; }
  QPushButton* StepButton() const { return fStep; }
  QLabel* CountLabel() const { return fCount; }
  QCheckBox* DrawCheckBox() const { return fDraw; }
  QListWidget* StepsListBox() const { return fList; }
  TzvDesignPanel* Panel() const { return fPanel; }

  // TzvSTPView
  void ShowSteps(const std::vector<std::string>& captions) override;
  void SelectStep(int index) override;
  void ShowExecutedCount(int32_t count) override;
  void EnableExecute(bool enabled) override;
  void Redraw() override;
  void ZoomExtents() override;
  bool AskInteger(int32_t& value) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateMenus();
  QWidget* CreateTopPanel();
  QWidget* CreateBody();

  std::unique_ptr<TzvSTPGUIManager> fManager;
  TzvDrawFunction fOnDraw;
  QPushButton* fExecute = nullptr;
  QPushButton* fStep = nullptr;
  QLabel* fCount = nullptr;
  QCheckBox* fDraw = nullptr;
  QListWidget* fList = nullptr;
  TzvDesignPanel* fPanel = nullptr;
};
