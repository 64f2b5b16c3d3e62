#include "shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>

#include "ui/QtPrinter.h"
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QGuiApplication>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QPointer>
#include <algorithm>
#include <ctime>

#include "commands/Commands.h"
#include "foundation/TranscriptUnit.h"
#include "foundation/ZelGlobals.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "foundation/ZelSwitches.h"
#include "shell/DesignChildwin.h"
#include "shell/ZelStartGlobalDialog.h"
#include "shell/ZelStartLog.h"
#include "ui/ApplicationHook.h"
#include "ui/DesignPanel.h"
#include "ui/DimensionEditor.h"
#include "ui/HelpWindow.h"
#include "ui/OptionsForm.h"
#include "ui/PagedPanel.h"
#include "ui/QtPlatform.h"
#include "ui/QtTranslation.h"
#include "ui/StartupOptionsForm.h"
#include "ui/ActionIcons.h"
#include "ui/UiTexts.h"
#include "ui/TranscriptWindow.h"

#ifndef OVENNA_VERSION
#define OVENNA_VERSION "0.0"
#endif

/// The global command displayer: the prompts of the running commands as the status bar's text.
class TzvStatusBarCommandDisplayer : public TzvCommandDisplayer {
 public:
  explicit TzvStatusBarCommandDisplayer(QStatusBar* bar) : fBar(bar) { Register(); }
  void Show(const std::string& text) override {
    if (fBar) fBar->showMessage(QString::fromStdString(text));
  }

 private:
  QPointer<QStatusBar> fBar;
};

namespace {
const QString kProduct = "Ovenna";
QString T(TzvTextKey key) { return ToQString(ZelText(key)); }
TzvOptionVariables& Options() { return TzvOptionVariables::Instance(); }
}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TMainForm");
  TzvMainFormUtility::SetInstance(this);
  // The desktop adds the program's name (the application's display name) to every title; the
  // version is in the about box.
  setWindowTitle(QString());
  setAcceptDrops(true);
  CreateLayout();
  CreateMenus();
  CreateViewManipulator();
  CreateRegisteredFrames();
  ApplyActionIcons(this);
  SetActiveFrame(nullptr);
  connect(fMdi, &QMdiArea::subWindowActivated, this, &TMainForm::OnSubWindowActivated);
  // The menus of the window and of its frames in the current language.
  TranslateForm(this, "TMainForm");
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    resize(area.width() * 9 / 10, area.height() * 9 / 10);
    move(area.center() - rect().center());
  }
  UpdateControls();
}

TMainForm::~TMainForm() {
  if (TzvApplicationKeyHook* hook = TzvApplicationKeyHook::Instance()) hook->SetHelpHandler({});
  SetPrinterSetupHandler({});
  disconnect(fMdi, nullptr, this, nullptr);
  // Design windows go first: they refer to the frames.
  for (QMdiSubWindow* w : fMdi->subWindowList()) delete w;
  // The frames' menus live in the menu bar while a frame is active; take them out first.
  menuBar()->clear();
  if (TzvMainFormUtility::Instance() == this) TzvMainFormUtility::SetInstance(nullptr);
  for (auto& r : ToolbarRegistry()) r.instance = nullptr;
  if (fTranscriptWindow) {
    TzvTranscript::SetCurrent(nullptr);
    delete fTranscriptWindow;
  }
}

// ---------------------------------------------------------------------------------------------
// Construction

void TMainForm::CreateLayout() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  fToolbarPanel = new QWidget(central);
  fToolbarPanel->setObjectName("ToolbarPanel");
  auto* toolbarLayout = new QHBoxLayout(fToolbarPanel);
  toolbarLayout->setContentsMargins(2, 2, 2, 2);
  column->addWidget(fToolbarPanel);

  fDockPanel = new QWidget(central);
  fDockPanel->setObjectName("DockPanel");
  auto* dockLayout = new QHBoxLayout(fDockPanel);
  dockLayout->setContentsMargins(2, 0, 2, 0);
  fDefaultToolBar = new QToolBar("DefaultToolBar", fDockPanel);
  fDefaultToolBar->setObjectName("DefaultToolBar");
  fDefaultToolBar->setIconSize(QSize(24, 24));
  dockLayout->addWidget(fDefaultToolBar);
  dockLayout->addStretch(1);
  auto* manipulatorPanel = new QWidget(fDockPanel);
  manipulatorPanel->setObjectName("ViewManipulatorPanel");
  auto* manipulatorLayout = new QHBoxLayout(manipulatorPanel);
  manipulatorLayout->setContentsMargins(0, 0, 0, 0);
  fViewManipulatorBar = new QToolBar("ViewToolBar", manipulatorPanel);
  fViewManipulatorBar->setObjectName("ViewManipulationToolBar");
  fViewManipulatorBar->setIconSize(QSize(24, 24));
  manipulatorLayout->addWidget(fViewManipulatorBar);
  dockLayout->addWidget(manipulatorPanel);
  column->addWidget(fDockPanel);
  // The row also holds the forms of running commands (a point form, node mode's bar): its
  // height is fixed, so they come and go without moving the windows below.
  fDockHeight = std::max(38, fDockPanel->sizeHint().height());
  fDockPanel->setFixedHeight(fDockHeight);

  auto* splitter = new QSplitter(Qt::Horizontal, central);
  fParameterPanel = new QWidget(splitter);
  fParameterPanel->setObjectName("ParameterPanel");
  auto* parameterLayout = new QVBoxLayout(fParameterPanel);
  parameterLayout->setContentsMargins(2, 2, 2, 2);
  auto* titleRow = new QHBoxLayout;
  auto* title = new QLabel("  Property Editor", fParameterPanel);
  title->setObjectName("ParameterTitle");
  auto* cross = new QToolButton(fParameterPanel);
  cross->setObjectName("PropertyCrossImage");
  cross->setText("x");
  cross->setAccessibleName("Hide Property Editor");
  cross->setAutoRaise(true);
  connect(cross, &QToolButton::clicked, this, [this] {
    fParameterPanel->hide();
    UpdateControls();
  });
  titleRow->addWidget(title, 1);
  titleRow->addWidget(cross);
  parameterLayout->addLayout(titleRow);
  fEditor = new TzvDimensionEditor(fParameterPanel);
  parameterLayout->addWidget(fEditor, 1);
  fMdi = new QMdiArea(splitter);
  fMdi->setObjectName("MDIArea");
  fMdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  fMdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  splitter->addWidget(fParameterPanel);
  splitter->addWidget(fMdi);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({205, 1000});
  column->addWidget(splitter, 1);
  setCentralWidget(central);
  fParameterPanel->setVisible(Options().ParameterEditorVisibility.Value() != 0);

  fProgressBar = new QProgressBar(this);
  fProgressBar->setObjectName("ProgressBar");
  fProgressBar->setAccessibleName("Progress");
  fProgressBar->setMaximumWidth(200);
  fProgressBar->setValue(0);
  fProgressBar->setTextVisible(false);
  statusBar()->setObjectName("StatusBar");
  fDisplayer = std::make_unique<TzvStatusBarCommandDisplayer>(statusBar());
  statusBar()->addPermanentWidget(fProgressBar);
}

QAction* TMainForm::NewAction(const QString& name, const QString& caption, const QKeySequence& key) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  if (!key.isEmpty()) action->setShortcut(key);
  action->setWhatsThis("9999");
  fActions.insert(name, action);
  return action;
}

void TMainForm::CreateMenus() {
  auto menu = [this](const QString& title, const QString& name) {
    auto* m = new QMenu(title, this);
    m->setObjectName(name);
    fMainMenus.append(m);
    return m;
  };
  auto run = [this](QAction* a, auto fn) {
    connect(a, &QAction::triggered, this, [this, fn] {
      fn();
      UpdateControls();
    });
    return a;
  };
  QMenu* file = menu("&File", "File1");
  QAction* newAction = run(NewAction("New1", "&New", QKeySequence("Ctrl+N")),
                           [this] { ShowStartDialog(TzvStartLogLibrary::NewLibrary()); });
  QAction* openAction = run(NewAction("Open1", "&Open", QKeySequence("Ctrl+O")),
                            [this] { ShowStartDialog(TzvStartLogLibrary::OpenLibrary()); });
  newAction->setToolTip(T(TzvTextKey::NEW_STR));
  openAction->setToolTip(T(TzvTextKey::OPEN_STR));
  file->addAction(newAction);
  file->addAction(openAction);
  file->addAction(run(NewAction("PrinterSetup1", "P&rinter Setup"), [this] { PrinterSetup(); }));
  file->addSeparator();
  file->addAction(run(NewAction("Exit1", "E&xit"), [this] { Exit(); }));
  fDefaultToolBar->addAction(newAction);
  fDefaultToolBar->addAction(openAction);

  QMenu* view = menu("&View", "View1");
  QAction* showEditor = run(NewAction("ViewShowEditor", "Show &Editor"), [this] { ToggleEditorVisibility(); });
  showEditor->setCheckable(true);
  view->addAction(showEditor);

  QMenu* options = menu("&Options", "Options1");
  options->addAction(run(NewAction("Options2", "&Options..."), [this] { ShowOptions(); }));
  options->addAction(run(NewAction("SaveConfiguration1", "&Save Configuration"), [this] { SaveConfiguration(); }));

  QMenu* window = menu("&Window", "Window1");
  window->addAction(run(NewAction("ShowTranscript1", "Show &Transcript"), [this] { ShowTranscript(); }));
  window->addSeparator();
  window->addAction(run(NewAction("WindowCascade1", "&Cascade"), [this] { Cascade(); }));
  window->addAction(run(NewAction("WindowTileHorizontal1", "Tile &Horizontally"), [this] { TileHorizontally(); }));
  window->addAction(run(NewAction("WindowTileVertical1", "Tile &Vertically"), [this] { TileVertically(); }));
  window->addAction(run(NewAction("WindowMinimizeAll1", "&Minimize All"), [this] { MinimizeAll(); }));
  window->addAction(run(NewAction("WindowArrange1", "&Arrange All"), [this] { ArrangeAll(); }));

  QMenu* help = menu("&Help", "Help1");
  help->addAction(run(NewAction("HelpContents1", "&Contents"), [this] { ShowHelp(); }));
  help->addSeparator();
  help->addAction(run(NewAction("HelpAbout1", "&About..."), [this] { About(); }));
  // F1 opens the manual wherever the focus is, whichever frame's menus are shown.
  if (TzvApplicationKeyHook* hook = TzvApplicationKeyHook::Instance()) hook->SetHelpHandler([this] {
      ShowHelp();
      return true;
    });
  QMenu* test = menu("Test", "Test1");
  // Shown only for developers who start the program with "-testmenu".
  test->menuAction()->setVisible(TzvSwitches::IsSet("-testmenu"));
}

void TMainForm::CreateViewManipulator() {
  struct Button {
    const char* name;
    const char* caption;
    const char* hint;
    std::uint8_t mode;
  };
  QList<QAction*> buttons;
  for (Button b : {Button{"SelectToolButton", "Select", "Select", TzvViewManipulator::SelectMode},
                   Button{"PanToolButton", "Pan View", "Pan View", TzvViewManipulator::PanMode},
                   Button{"RotateToolButton", "Rotate View", "Rotate View", TzvViewManipulator::RotateMode}}) {
    QAction* a = NewAction(b.name, b.caption);
    a->setToolTip(b.hint);
    a->setCheckable(true);
    const std::uint8_t mode = b.mode;
    connect(a, &QAction::triggered, this, [this, mode] { fManipulator.SetManipulationMode(mode); });
    fViewManipulatorBar->addAction(a);
    buttons.append(a);
  }
  fManipulator.SetChangeCallback([buttons](TzvViewManipulator& m) {
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == m.ManipulationMode());
  });
  fManipulator.SetManipulationMode(TzvViewManipulator::SelectMode);
}

void TMainForm::CreateRegisteredFrames() {
  for (TzvToolbarInstance& r : ToolbarRegistry()) {
    TDesignToolBarFrame* frame = r.create(fToolbarPanel);
    r.instance = frame;
    fFrames.append(frame);
    fToolbarPanel->layout()->addWidget(frame);
    frame->hide();
  }
}

// ---------------------------------------------------------------------------------------------
// Frames and windows

void TMainForm::ShowMainMenu() {
  menuBar()->clear();
  for (QMenu* m : fMainMenus) menuBar()->addMenu(m);
}

void TMainForm::SetActiveFrame(TDesignToolBarFrame* frame) {
  fActiveFrame = frame;
  for (TDesignToolBarFrame* f : fFrames) f->setVisible(f == frame);
  if (!frame) {
    ShowMainMenu();
    fToolbarPanel->hide();
    fDefaultToolBar->show();
    return;
  }
  menuBar()->clear();
  for (QMenu* m : frame->Menus()) menuBar()->addMenu(m);
  fDefaultToolBar->hide();
  fToolbarPanel->setFixedHeight(std::max(frame->PreferredHeight() + 4, 30));
  fToolbarPanel->show();
  frame->UpdateControls();
}

void TMainForm::ActivateChild(TMDICADChild* window) {
  fActiveChild = window;
  // Escape anywhere in the program cancels the active window's running command.
  if (TzvApplicationKeyHook* hook = TzvApplicationKeyHook::Instance()) {
    QPointer<TMDICADChild> active(window);
    hook->SetEscapeHandler([active]() -> bool {
      TzvDesignPanel* panel = active ? active->ActivePanel() : nullptr;
      TzvKeyEvent escape;
      escape.Key = TzvDesignCADPanel::KeyEscape;
      return panel && panel->Core().DesignManager() && panel->Core().KeyDown(escape);
    });
  }
  if (!window) {
    SetActiveFrame(nullptr);
    fEditor->SetParts({});
    return;
  }
  AttachPanels(window);
  SetActiveFrame(window->PageFrame());
  DesignChanged(window);
}

// Every page of the window shares the main window's view manipulation mode and reports its
// view changes (the view buttons show the current view).
void TMainForm::AttachPanels(TMDICADChild* window) {
  for (TzvDesignPanel* panel : window->findChildren<TzvDesignPanel*>()) {
    panel->CADSystem().SetManipulator(&fManipulator);
    panel->SetFormActiveTest([this, window] { return fMdi->activeSubWindow() == window; });
    panel->SetActivateHandler([this, window] { fMdi->setActiveSubWindow(window); });
    connect(panel, &TzvDesignPanel::ViewChanged, this, &TMainForm::UpdateControls, Qt::UniqueConnection);
    connect(panel, &TzvDesignPanel::OperationsChanged, this, &TMainForm::UpdateControls, Qt::UniqueConnection);
  }
}

void TMainForm::OnSubWindowActivated(QMdiSubWindow* window) {
  FollowTranscriptState(window);
  auto* child = qobject_cast<TMDICADChild*>(window);
  if (child && !child->Closing())
    ActivateChild(child);
  else
    QTimer::singleShot(0, this, &TMainForm::RefreshActiveWindow);
  UpdateControls();
}

void TMainForm::FollowTranscriptState(QMdiSubWindow* window) {
  if (fFollowingState || !window) return;
  QMdiSubWindow* previous = fPreviousSubWindow;
  if (previous == window) return;
  fPreviousSubWindow = window;
  if (!fTranscriptChild || (window != fTranscriptChild && previous != fTranscriptChild)) return;
  const auto stateOf = [](const QMdiSubWindow* w) {
    return w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized);
  };
  const bool transcriptInFront = window == fTranscriptChild;
  // Brought forward, the transcript takes the state of the child in front before it (normal
  // without one); the child activated after it gets the state it remembered.
  const Qt::WindowStates taken = transcriptInFront && previous && previous->isVisible() ? stateOf(previous)
                                 : transcriptInFront                                 ? Qt::WindowNoState
                                                                                     : fTranscriptState;
  // Applied once the activation (often inside a show or a state change) is over. The MDI area
  // carries a maximised state over to the next window itself, restoring the old one first.
  QTimer::singleShot(0, this, [this, stateOf, transcriptInFront, taken, w = QPointer<QMdiSubWindow>(window)] {
    if (!w) return;
    Qt::WindowStates state = taken;
    if (w->isMaximized()) state = Qt::WindowMaximized;
    if (transcriptInFront) fTranscriptState = state;
    if (stateOf(w) == state) return;
    fFollowingState = true;
    if (state & Qt::WindowMaximized) w->showMaximized();
    else if (state & Qt::WindowMinimized) w->showMinimized();
    else w->showNormal();
    fFollowingState = false;
  });
}

// After a window closed or went: the window in front becomes the active design window; with
// none left the main window's own menu and tool bar come back.
void TMainForm::RefreshActiveWindow() {
  const QList<TMDICADChild*> windows = DesignWindows();
  if (windows.isEmpty()) {
    ActivateChild(nullptr);
  } else if (!fActiveChild || fActiveChild->Closing()) {
    auto* front = qobject_cast<TMDICADChild*>(fMdi->activeSubWindow());
    ActivateChild(front && !front->Closing() ? front : windows.last());
  }
  UpdateControls();
}

QList<TMDICADChild*> TMainForm::DesignWindows() const {
  QList<TMDICADChild*> windows;
  for (QMdiSubWindow* w : fMdi->subWindowList())
    if (auto* c = qobject_cast<TMDICADChild*>(w); c && !c->Closing()) windows.append(c);
  return windows;
}

void TMainForm::AddDesignWindow(TMDICADChild* window) {
  fMdi->addSubWindow(window);
  connect(window, &TMDICADChild::Destroying, this, [this](TMDICADChild* gone) {
    if (fActiveChild == gone) fActiveChild = nullptr;
    QTimer::singleShot(0, this, &TMainForm::RefreshActiveWindow);
  });
  connect(window, &TMDICADChild::Closed, this, [this] { QTimer::singleShot(0, this, &TMainForm::RefreshActiveWindow); });
  if (fMdi->subWindowList().size() == 1 || fMdi->activeSubWindow() == nullptr ||
      fMdi->activeSubWindow()->isMaximized())
    window->showMaximized();
  else
    window->show();
  fMdi->setActiveSubWindow(window);
  ActivateChild(window);
}

void TMainForm::ActivateDesignWindow(TMDICADChild* window) {
  fMdi->setActiveSubWindow(window);
  ActivateChild(window);
}

int TMainForm::ChildCount() const { return int(fMdi->subWindowList().size()); }

void TMainForm::DesignChanged(TMDICADChild* window) {
  if (window != fActiveChild || window->Closing()) return;
  AttachPanels(window);
  // Another page in front may belong to another frame (an unfolded layout page).
  if (window->PageFrame() != fActiveFrame) SetActiveFrame(window->PageFrame());
  std::vector<Partyp*> parts;
  if (auto* mesh = qobject_cast<TMDIDesignChild*>(window)) {
    if (TzvPanelDesign* design = mesh->ActiveDesign()) parts = design->Selection();
  } else if (auto* layout = qobject_cast<TMDILayoutChild*>(window)) {
    if (layout->PanelDesign()) parts = layout->PanelDesign()->Selection();
  }
  fEditor->SetParts(parts);
  UpdateControls();
}

void TMainForm::UpdateControls() {
  fActions.value("New1")->setVisible(TzvStartLogLibrary::NewLibrary().Count() > 0);
  fActions.value("Open1")->setVisible(TzvStartLogLibrary::OpenLibrary().Count() > 0);
  fActions.value("ViewShowEditor")->setChecked(EditorVisible());
  if (fActiveFrame) fActiveFrame->UpdateControls();
  // With a page of another frame in front, the window's own frame still works on it (its
  // Edit menu comes back with its page): its controls stay current too.
  if (fActiveChild && fActiveChild->Frame() && fActiveChild->Frame() != fActiveFrame)
    fActiveChild->Frame()->UpdateControls();
}

// ---------------------------------------------------------------------------------------------
// Commands

void TMainForm::PrinterSetup() {
  // The program's one printer: the page grids of the layout windows follow its page size.
  QPageSetupDialog dialog(&TzvQtPrinter::Global().QtPrinter(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  bool reset = false;
  if (!DesignWindows().isEmpty())
    reset = TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, "",
                                           ZelText(TzvTextKey::RESET_AND_ARRANGE_ALL_PRINTER_PAGE_SIZES_STR),
                                           TzvMessageButtons::YesNo) == TzvAnswer::Yes;
  emit PrinterSetupChanged(reset);
}

void TMainForm::SaveConfiguration() {
  TzvPlatform::Dialogs().Message(TzvMessageKind::Information, "", Options().SaveNow(), TzvMessageButtons::Ok);
}

void TMainForm::CreateOptionsWindow() {
  if (!fOptions) {
    SetPrinterSetupHandler([this] { PrinterSetup(); });
    fOptions = new TOptionsForm(this);
    connect(fOptions, &TOptionsForm::Accepted, this, [this] {
      for (TMDICADChild* w : DesignWindows())
        for (TzvDesignPanel* p : w->findChildren<TzvDesignPanel*>()) p->update();
    });
  }
}

void TMainForm::ShowOptions(const std::string& frameClass) {
  CreateOptionsWindow();
  fOptions->ShowOptions(frameClass);
  UpdateControls();
}

// Each window steps down and right by a title bar's height and keeps as much of the area as
// the steps leave; the MDI area's own cascade shrinks the windows to their size hints.
void TMainForm::Cascade() {
  const QList<QMdiSubWindow*> shown = ShownWindows();
  if (shown.isEmpty()) return;
  const int step = shown.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown.first()) + 4;
  const int count = int(shown.size());
  const QSize size(std::max(fMdi->viewport()->width() - (count - 1) * step, fMdi->viewport()->width() / 2),
                   std::max(fMdi->viewport()->height() - (count - 1) * step, fMdi->viewport()->height() / 2));
  for (int i = 0; i < count; ++i) {
    shown[i]->showNormal();
    shown[i]->setGeometry(QRect(QPoint(i * step, i * step), size));
    shown[i]->raise();
  }
  RefitViews();
}

QList<QMdiSubWindow*> TMainForm::ShownWindows() const {
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* w : fMdi->subWindowList())
    if (w->isVisible() && !w->isMinimized()) shown.append(w);
  return shown;
}

// The MDI area tiles in a grid; horizontal and vertical tiling stack the windows in one column
// or one row.
void TMainForm::TileHorizontally() {
  const QList<QMdiSubWindow*> shown = ShownWindows();
  if (shown.isEmpty()) return;
  const int h = fMdi->viewport()->height() / int(shown.size());
  for (int i = 0; i < shown.size(); ++i) {
    shown[i]->showNormal();
    shown[i]->setGeometry(0, i * h, fMdi->viewport()->width(), h);
  }
  RefitViews();
}

void TMainForm::TileVertically() {
  const QList<QMdiSubWindow*> shown = ShownWindows();
  if (shown.isEmpty()) return;
  const int w = fMdi->viewport()->width() / int(shown.size());
  for (int i = 0; i < shown.size(); ++i) {
    shown[i]->showNormal();
    shown[i]->setGeometry(i * w, 0, w, fMdi->viewport()->height());
  }
  RefitViews();
}

void TMainForm::RefitViews() {
  // The panels take their new sizes when the windows' layouts run; then each view is zoomed to
  // what its design draws, so nothing is left outside the smaller window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (QMdiSubWindow* w : ShownWindows())
    if (auto* design = qobject_cast<TMDICADChild*>(w); design && design->ActivePanel())
      design->ActivePanel()->CADSystem().ZoomExtents();
}

void TMainForm::MinimizeAll() {
  for (QMdiSubWindow* w : fMdi->subWindowList()) w->showMinimized();
}

void TMainForm::ArrangeAll() {
  fMdi->tileSubWindows();
  RefitViews();
}

void TMainForm::CloseActive() {
  if (QMdiSubWindow* w = fMdi->activeSubWindow()) w->close();
}

void TMainForm::CloseAll() {
  QList<QMdiSubWindow*> windows = fMdi->subWindowList();
  for (int i = int(windows.size()) - 1; i >= 0; --i)
    if (windows[i] != fTranscriptChild && !windows[i]->close()) return;
}

void TMainForm::SaveAll() {
  for (TMDICADChild* w : DesignWindows())
    if (w->Frame() && w->Frame()->CanSave(*w)) w->Frame()->SaveWindow(*w);
}

bool TMainForm::EditorVisible() const { return fParameterPanel->isVisibleTo(const_cast<TMainForm*>(this)); }

void TMainForm::ToggleEditorVisibility() {
  fParameterPanel->setVisible(!EditorVisible());
  Options().ParameterEditorVisibility.SetValue(EditorVisible() ? 1 : 0);
  UpdateControls();
}

void TMainForm::ShowTranscript() { TzvTranscript::Current().Show(); }

void TMainForm::ShowStartDialog(TzvStartLogLibrary& library) { TStartOperationDlg::ShowStartDialog(library, this); }

void TMainForm::About() {
  QMessageBox box(this);
  box.setObjectName("AboutBox");
  box.setWindowTitle(T(TzvTextKey::ABOUT_STR) + " " + kProduct);
  box.setIconPixmap(ApplicationIcon().pixmap(QSize(64, 64)));
  box.setText("<b>" + kProduct + "</b><br>" + T(TzvTextKey::VERSION_STR) + " " + OVENNA_VERSION + "<br><br>" +
              UiText(zvUiTexts::AboutText));
  box.exec();
}

void TMainForm::ShowHelp() { ShowManualPage("index.html"); }

void TMainForm::ShowManualPage(const std::string& page) {
  if (!fHelp) fHelp = new THelpForm(this);
  fHelp->ShowPage(page);
  fHelp->show();
  fHelp->raise();
  fHelp->activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Start and exit

void TMainForm::CreateTranscript() {
  const std::string opened = TzvTranscript::SessionLine(TzvTextKey::DESIGN_SESSION_OPENED_STR, std::time(nullptr));
  if (Options().MDITranscript.Value() != 0) {
    fTranscriptWindow = new TTranscriptWindowForm;
    TzvTranscript::SetCurrent(&fTranscriptWindow->Transcript());
    fTranscriptWindow->Transcript().WriteLine(opened);
  } else {
    fTranscriptChild = new TTranscriptChildForm;
    fFollowingState = true;  // it starts minimised, whatever is in front
    fMdi->addSubWindow(fTranscriptChild);
    TzvTranscript::SetCurrent(&fTranscriptChild->Transcript());
    fTranscriptChild->showMinimized();
    fFollowingState = false;
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (fShownOnce) return;
  fShownOnce = true;
  CreateTranscript();
  // The start-up file is offered once the window is up, so its progress windows have a parent;
  // the start-up dialog follows it. Opening a design can make the window anew (a window that
  // gains an OpenGL view gets a native window of another kind, shown on top): a dialog shown
  // before that would lie behind the main window where no window manager keeps it in front.
  QMetaObject::invokeMethod(this, [this] {
    if (!fStartupFile.empty())
      for (TDesignToolBarFrame* f : fFrames) f->OpenStartupFile(fStartupFile);
    fStartupFileOffered = true;
    // The start-up dialog comes with the window: some window managers activate a new window
    // only at the first click into it, which is too late.
    StartFirstActivation();
  }, Qt::QueuedConnection);
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) StartFirstActivation();
}

void TMainForm::StartFirstActivation() {
  if (fFirstActivationDone || !fStartupFileOffered) return;
  fFirstActivationDone = true;
  QMetaObject::invokeMethod(this, [this] { RunFirstActivation(); }, Qt::QueuedConnection);
}

void TMainForm::RunFirstActivation() {
  // Not in the middle of an import or unfold (its progress window is modal): later.
  if (QApplication::activeModalWidget()) {
    QTimer::singleShot(250, this, [this] { RunFirstActivation(); });
    return;
  }
  if (!Options().DontShowStartupDialog.Value()) {
    TStartupOptionsForm dialog(kProduct, this);
    // In front of the main window and with the keyboard, as soon as it is up.
    QTimer::singleShot(0, &dialog, [&dialog] {
      dialog.raise();
      dialog.activateWindow();
    });
    dialog.exec();
  }
  // The update check and the welcome page have no source in this program; the welcome is the
  // status bar's greeting.
  if (!TzvSwitches::IsSet("-nowelcome") && Options().WelcomeOnStart.Value())
    statusBar()->showMessage(T(TzvTextKey::WELCOME_STR) + " - " + kProduct, 8000);
  emit FirstActivation();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // First the design windows whose work changed: each asks its one question (Save, Discard,
  // Cancel) and closes its layout windows with it. Then the rest, last first, with the usual
  // questions.
  for (bool changedWork : {true, false}) {
    const QList<QMdiSubWindow*> windows = fMdi->subWindowList();
    for (int i = int(windows.size()) - 1; i >= 0; --i) {
      QPointer<QMdiSubWindow> window = windows[i];
      if (!window || window == fTranscriptChild) continue;
      auto* child = qobject_cast<TMDICADChild*>(window.data());
      if (child && child->Closing()) continue;
      auto* design = qobject_cast<TMDIDesignChild*>(window.data());
      if (changedWork && !(design && design->Work()->IsModified())) continue;
      if (!window->close()) {
        event->ignore();
        return;
      }
    }
  }
  if (fTranscriptChild)
    fTranscriptChild->Transcript().WriteLine(
        TzvTranscript::SessionLine(TzvTextKey::DESIGN_SESSION_CLOSED_STR, std::time(nullptr)));
  if (fTranscriptWindow) fTranscriptWindow->close();
  event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    const std::string file = FromQString(url.toLocalFile());
    for (TDesignToolBarFrame* f : fFrames)
      if (f->OpenDroppedFile(file)) break;
  }
  event->acceptProposedAction();
}
