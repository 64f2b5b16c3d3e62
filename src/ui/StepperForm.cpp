/*
 * Implements TzvStepperGUIForm as the TzvSTPView of a TzvSTPGUIManager it owns: menu actions, the
 * buttons and the Draw check box forward to the manager's click handlers, and the manager drives
 * the window back through ShowSteps, SelectStep, ShowExecutedCount, EnableExecute, Redraw,
 * ZoomExtents and AskInteger. The builder given to SetOnBuildSteps goes into the manager's
 * stepper, and FormShow runs on each show, or at once when a builder is set while visible. The
 * design panel's draw function forwards to fOnDraw, so the drawing can be replaced without
 * touching the panel.
 */
#include "ui/StepperForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <charconv>
#include <string>

#include "platform/TzvPlatform.h"
#include "ui/ActionIcons.h"
#include "ui/DesignPanel.h"
#include "ui/QtTranslation.h"

TzvStepperGUIForm::TzvStepperGUIForm(QWidget* parent)
    : QMainWindow(parent), fManager(std::make_unique<TzvSTPGUIManager>(this)) {
  setObjectName("TzvStepperGUIForm");
  setWindowTitle("Geometric Stepper");
  resize(640, 480);
  // Menus and both panels are built before TranslateForm, so every named action and widget is
  // there for the translation.
  CreateMenus();
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(2, 2, 2, 2);
  column->addWidget(CreateTopPanel());
  column->addWidget(CreateBody(), 1);
  setCentralWidget(central);
  TranslateForm(this, "TzvStepperGUIForm");
  ApplyActionIcons(this);
  // Nothing connected yet: no steps, nothing to execute.
  EnableExecute(false);
  ShowExecutedCount(0);
}

TzvStepperGUIForm::~TzvStepperGUIForm() = default;

void TzvStepperGUIForm::CreateMenus() {
  // Names each action for the translation and connects it with this window as context, so the
  // connection ends with the window.
  auto item = [this](QMenu* menu, const char* name, const char* caption, auto run) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, run);
    return a;
  };
  QMenu* file = menuBar()->addMenu("&File");
  file->menuAction()->setObjectName("File1");
  item(file, "Close1", "&Close", [this] { close(); });
  QMenu* view = menuBar()->addMenu("&View");
  view->menuAction()->setObjectName("View1");
  item(view, "ZoomExtents1", "Zoom Extents", [this] { ZoomExtents(); });
  struct Direction {
    const char* name;
    const char* caption;
    int index;
  };
  // Each direction is captured by value, so every view action keeps its own view index after the
  // loop.
  for (Direction d : {Direction{"N3DView1", "3D View", TzvViewManager::Isometric},
                      Direction{"XYView1", "XY View", TzvViewManager::XY},
                      Direction{"XZView1", "XZ View", TzvViewManager::XZ},
                      Direction{"YZView1", "YZ View", TzvViewManager::YZ}})
    item(view, d.name, d.caption, [this, d] { fPanel->CADSystem().SetStandardView(d.index); });
  QMenu* steps = menuBar()->addMenu("&Steps");
  steps->menuAction()->setObjectName("Steps1");
  item(steps, "GoToStep1", "Go To Step", [this] { fManager->GoToStepClick(); });
}

// Widgets are made without a parent; adding them to the row's layout reparents them to the top
// panel.
QWidget* TzvStepperGUIForm::CreateTopPanel() {
  auto* top = new QWidget;
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(0, 0, 0, 0);
  fExecute = new QPushButton("Execute");
  fExecute->setObjectName("ExecuteButton");
  fStep = new QPushButton("Step");
  fStep->setObjectName("StepButton");
  auto* caption = new QLabel("Steps:");
  caption->setObjectName("StepsLabel");
  fCount = new QLabel("0");
  fCount->setObjectName("CountLabel");
  fDraw = new QCheckBox("Draw");
  fDraw->setObjectName("DrawCheckBox");
  // Checked before the toggled connection, so the initial state never reaches DrawCheckBoxClick.
  fDraw->setChecked(true);
  connect(fExecute, &QPushButton::clicked, this, [this] { fManager->ExecuteButtonClick(); });
  connect(fStep, &QPushButton::clicked, this, [this] { fManager->StepButtonClick(); });
  connect(fDraw, &QCheckBox::toggled, this, [this](bool on) { fManager->DrawCheckBoxClick(on); });
  // Layout order: Execute, Step, the "Steps:" caption, the count and Draw.
  for (QWidget* w : {static_cast<QWidget*>(fExecute), static_cast<QWidget*>(fStep), static_cast<QWidget*>(caption),
                     static_cast<QWidget*>(fCount), static_cast<QWidget*>(fDraw)})
    row->addWidget(w);
  // The stretch keeps the controls packed to the left.
  row->addStretch(1);
  return top;
}

QWidget* TzvStepperGUIForm::CreateBody() {
  auto* split = new QSplitter(Qt::Horizontal);
  auto* pages = new QTabWidget;
  pages->setObjectName("PageControl1");
  fList = new QListWidget;
  fList->setObjectName("StepsListBox");
  pages->addTab(fList, "Steps");
  fPanel = new TzvDesignPanel;
  fPanel->setObjectName("GraphicsPanel");
  fPanel->CADSystem().SetStandardView(TzvViewManager::Isometric);
  // An empty fOnDraw draws nothing, so the panel can paint before any drawing is set.
  fPanel->SetDrawFunction([this](TzvCADStream& stream) {
    if (fOnDraw) fOnDraw(stream);
  });
  split->addWidget(pages);
  split->addWidget(fPanel);
  // Extra width goes to the drawing panel; the starting sizes 180 and 460 add up to the window's
  // 640.
  split->setStretchFactor(1, 1);
  split->setSizes({180, 460});
  return split;
}

void TzvStepperGUIForm::SetOnBuildSteps(TzvSTPManager::BuilderFunction build) {
  fManager->Stepper().SetBuilder(std::move(build));
  // While hidden, showEvent runs FormShow later; while visible, it has to run now for the new
  // builder to take effect.
  if (isVisible()) fManager->FormShow();
}

void TzvStepperGUIForm::SetOnDraw(TzvDrawFunction draw) {
  fOnDraw = std::move(draw);
  // update only schedules a repaint of the panel, which then calls the new function.
  Redraw();
}

void TzvStepperGUIForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Runs on each show event, so hiding and showing again runs FormShow again.
  fManager->FormShow();
}

void TzvStepperGUIForm::ShowSteps(const std::vector<std::string>& captions) {
  fList->clear();
  for (const std::string& caption : captions) fList->addItem(QString::fromStdString(caption));
}

void TzvStepperGUIForm::SelectStep(int index) {
  // A negative index clears the selection; setCurrentRow(-1) also leaves no current row.
  if (index < 0) fList->clearSelection();
  fList->setCurrentRow(index);
}

void TzvStepperGUIForm::ShowExecutedCount(int32_t count) { fCount->setText(QString::number(count)); }

void TzvStepperGUIForm::EnableExecute(bool enabled) {
  fExecute->setEnabled(enabled);
  // Step and Execute are always enabled or disabled together.
  fStep->setEnabled(enabled);
}

void TzvStepperGUIForm::Redraw() { fPanel->update(); }

void TzvStepperGUIForm::ZoomExtents() { fPanel->CADSystem().ZoomExtents(); }

// The prompt starts from the current value; a cancel or bad text returns false and leaves value
// unchanged.
bool TzvStepperGUIForm::AskInteger(int32_t& value) {
  std::string text = std::to_string(value);
  if (!TzvPlatform::Dialogs().InputText("Go To Step", "Step", text)) return false;
  int32_t n = 0;
  // The whole text has to be an int32_t: "12" gives 12, "-3" gives -3, while "12a", " 12" and
  // "99999999999" are refused with an error message.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) {
    TzvPlatform::Dialogs().Message(TzvMessageKind::Error, "Go To Step", "Step: " + text, TzvMessageButtons::Ok);
    return false;
  }
  value = n;
  return true;
}
