#pragma once
// The main window: the frame of all design windows. The tool bar panel shows the active
// window's tool bar frame (whose menus replace the main menu meanwhile), the dock panel holds
// the default tool bar and the view manipulation buttons, the property editor sits on the
// left, the status bar shows command prompts and a progress bar.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>

#include "shell/CADChildwin.h"
#include "shell/DesignToolbar.h"
#include "views/ZelCADSystem.h"

class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QToolBar;
class TOptionsForm;
class TTranscriptChildForm;
class THelpForm;
class TTranscriptWindowForm;
class TzvDimensionEditor;

class TzvStatusBarCommandDisplayer;

class TMainForm : public QMainWindow, public TzvMainFormUtility {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  QMdiArea* MdiArea() const { return fMdi; }
  QWidget* ToolbarPanel() const { return fToolbarPanel; }
  QWidget* ParameterPanel() const { return fParameterPanel; }
  QToolBar* DefaultToolBar() const { return fDefaultToolBar; }
  QProgressBar* ProgressBar() const { return fProgressBar; }
  TzvDimensionEditor* PropertyEditor() const { return fEditor; }
  TzvViewManipulator& Manipulator() { return fManipulator; }
  /// The main window's own menu item or button with that object name.
  QAction* Action(const QString& name) const { return fActions.value(name); }
  TDesignToolBarFrame* ActiveFrame() const { return fActiveFrame; }
  const QList<TDesignToolBarFrame*>& Frames() const { return fFrames; }
  TOptionsForm* OptionsForm() const { return fOptions; }
  TTranscriptWindowForm* TranscriptWindow() const { return fTranscriptWindow; }
  TTranscriptChildForm* TranscriptChild() const { return fTranscriptChild; }

  /// Creates the options window (hidden) after the main window (the start sequence's step).
  void CreateOptionsWindow();
  /// The file named on the command line, offered to the frames when the window first shows.
  void SetStartupFile(const std::string& fileName) { fStartupFile = fileName; }
  /// Hides the dialogs of the first activation (tests).
  void SetFirstActivationDone() { fFirstActivationDone = true; }

  /// The window a child's activation makes current; none hides the frames.
  void ActivateChild(TMDICADChild* window);
  void SetActiveFrame(TDesignToolBarFrame* frame);

  // TzvMainFormUtility
  void PrinterSetup() override;
  void SaveConfiguration() override;
  void ShowOptions(const std::string& frameClass = {}) override;
  void Cascade() override;
  void TileHorizontally() override;
  void TileVertically() override;
  void MinimizeAll() override;
  void ArrangeAll() override;
  void Exit() override { close(); }
  void CloseActive() override;
  void CloseAll() override;
  void SaveAll() override;
  void ToggleEditorVisibility() override;
  bool EditorVisible() const override;
  void ShowTranscript() override;
  void ShowStartDialog(TzvStartLogLibrary& library) override;
  void About() override;
  void ShowHelp() override;
  void ShowManualPage(const std::string& page) override;
  /// The help window (null until the manual was first shown).
  THelpForm* HelpWindow() const { return fHelp; }
  void AddDesignWindow(TMDICADChild* window) override;
  TMDICADChild* ActiveDesignWindow() const override { return fActiveChild; }
  void ActivateDesignWindow(TMDICADChild* window) override;
  int ChildCount() const override;
  void UpdateControls() override;
  void DesignChanged(TMDICADChild* window) override;

 signals:
  /// The printer set-up was confirmed; `resetPages` when the user asked to reset and arrange
  /// every printer page size.
  void PrinterSetupChanged(bool resetPages);
  /// The first activation ran (start-up options dialog, update check, welcome).
  void FirstActivation();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateLayout();
  void CreateMenus();
  void CreateViewManipulator();
  void CreateRegisteredFrames();
  void CreateTranscript();
  /// Queues the first activation's work (the start-up dialog) once.
  void StartFirstActivation();
  /// The design windows shown (not minimised, not hidden).
  QList<QMdiSubWindow*> ShownWindows() const;
  /// Zooms every shown design window's view to its design after the windows were arranged.
  void RefitViews();
  void RunFirstActivation();
  void OnSubWindowActivated(QMdiSubWindow* window);
  /// The transcript child takes the window state of the child in front before it, and gives
  /// that state on to the child activated after it.
  void FollowTranscriptState(QMdiSubWindow* window);
  void AttachPanels(TMDICADChild* window);
  void RefreshActiveWindow();
  QAction* NewAction(const QString& name, const QString& caption, const QKeySequence& key = {});
  QList<TMDICADChild*> DesignWindows() const;
  void ShowMainMenu();

  QMdiArea* fMdi = nullptr;
  QWidget* fToolbarPanel = nullptr;
  QWidget* fDockPanel = nullptr;
  QWidget* fParameterPanel = nullptr;
  QToolBar* fDefaultToolBar = nullptr;
  QToolBar* fViewManipulatorBar = nullptr;
  QProgressBar* fProgressBar = nullptr;
  TzvDimensionEditor* fEditor = nullptr;
  QList<QMenu*> fMainMenus;
  QHash<QString, QAction*> fActions;
  QList<TDesignToolBarFrame*> fFrames;
  TDesignToolBarFrame* fActiveFrame = nullptr;
  QPointer<TMDICADChild> fActiveChild;
  QPointer<QMdiSubWindow> fPreviousSubWindow;  // the child window active before the current one
  Qt::WindowStates fTranscriptState = Qt::WindowNoState;
  bool fFollowingState = false;
  TzvViewManipulator fManipulator;
  TOptionsForm* fOptions = nullptr;
  TTranscriptWindowForm* fTranscriptWindow = nullptr;
  TTranscriptChildForm* fTranscriptChild = nullptr;
  THelpForm* fHelp = nullptr;
  std::string fStartupFile;
  bool fShownOnce = false;
  bool fFirstActivationDone = false;
  bool fStartupFileOffered = false;  // the start-up dialog waits for the start-up file
  int fDockHeight = 26;
  // Shows the running command's prompt path ("Select Window > Select First Point").
  std::unique_ptr<TzvStatusBarCommandDisplayer> fDisplayer;
};
