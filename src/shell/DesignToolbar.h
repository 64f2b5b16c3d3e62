#pragma once
// The tool bar frames: one per kind of design window, created at start and shared by every
// window of that kind. A frame owns the menus and tool bars the main window shows while one
// of its windows is active, binds their actions to operations with enabling conditions, and
// answers the close and save questions for its windows.
//
// The main window is reached only through TzvMainFormUtility.
#include <QList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/TzvPlatform.h"

class QAction;
class QMenu;
class QToolBar;
class TMDICADChild;
class TDesignToolBarFrame;
class TzvStartLogLibrary;

/// What tool bar frames may ask of the main window.
class TzvMainFormUtility {
 public:
  virtual ~TzvMainFormUtility() = default;
  static TzvMainFormUtility* Instance();
  static void SetInstance(TzvMainFormUtility* utility);

  virtual void PrinterSetup() = 0;
  virtual void SaveConfiguration() = 0;
  /// The options window, on the page of that frame class when one is named.
  virtual void ShowOptions(const std::string& frameClass = {}) = 0;
  virtual void Cascade() = 0;
  virtual void TileHorizontally() = 0;
  virtual void TileVertically() = 0;
  virtual void MinimizeAll() = 0;
  virtual void ArrangeAll() = 0;
  virtual void Exit() = 0;
  virtual void CloseActive() = 0;
  virtual void CloseAll() = 0;
  virtual void SaveAll() = 0;
  virtual void ToggleEditorVisibility() = 0;
  virtual bool EditorVisible() const = 0;
  virtual void ShowTranscript() = 0;
  virtual void ShowStartDialog(TzvStartLogLibrary& library) = 0;
  virtual void About() = 0;
  /// The manual's contents in the help window (F1 anywhere in the program).
  virtual void ShowHelp() = 0;
  /// A page of the manual ("home.html", "whatsnew.html") in the help window.
  virtual void ShowManualPage(const std::string& page) = 0;
  /// Adds a new design window to the frame window and makes it the active one.
  virtual void AddDesignWindow(TMDICADChild* window) = 0;
  virtual TMDICADChild* ActiveDesignWindow() const = 0;
  /// Brings a design window to the front and makes it the active one.
  virtual void ActivateDesignWindow(TMDICADChild* window) = 0;
  virtual int ChildCount() const = 0;
  /// Re-evaluates every condition bound to a control.
  virtual void UpdateControls() = 0;
  /// The selection or the design of a window changed (the property editor follows it).
  virtual void DesignChanged(TMDICADChild* window) = 0;
};

/// How a condition shows on its control.
enum class TzvControlMode { Enable, Show, Tick, Untick };

class TDesignToolBarFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TDesignToolBarFrame(const QString& kind, QWidget* parent = nullptr);
  ~TDesignToolBarFrame() override;

  /// The design kind text ("Mesh", "Layout").
  QString Kind() const { return fKind; }
  /// The menus that replace the main window's while one of this frame's windows is active.
  const QList<QMenu*>& Menus() const { return fMenus; }
  const QList<QToolBar*>& ToolBars() const { return fToolBars; }
  /// The action (menu item or tool button) with this object name, or null.
  QAction* Action(const QString& name) const;
  int PreferredHeight() const;

  /// The close question for a window of this frame (save, or confirm the exit).
  virtual bool CanClose(TMDICADChild& window);
  bool AskToSave = true;
  bool AskToExit = true;
  virtual bool CanSave(const TMDICADChild&) const { return false; }
  /// Writes the window's design to `fileName`; false with `error` set when it failed.
  virtual bool SaveDesignAs(TMDICADChild&, const std::string& /*fileName*/, std::string& /*error*/) {
    return false;
  }
  virtual std::string ChangeToDesignExtension(const std::string& name) const;
  virtual std::vector<TzvFileFilter> DesignFileFilter() const;
  /// The kinds of file of the export dialogs, named in the current language.
  static std::vector<TzvFileFilter> DxfFilter();
  static std::vector<TzvFileFilter> TextFilter();
  /// The title of the file dialog an action opens: its caption without the accelerator mark.
  std::string DialogTitle(const char* actionName);
  /// Asks for a file name (confirming an existing file) and saves there; false when the user
  /// gave none or saving failed (the error is shown).
  bool SaveAsDialog(TMDICADChild& window);
  /// Saves under the window's file name (or asks for one); false when nothing was saved.
  bool SaveWindow(TMDICADChild& window);
  /// A file named on the command line, offered to every frame at start.
  virtual void OpenStartupFile(const std::string&) {}
  /// Files dropped on the main window; answers true when the frame opened one.
  virtual bool OpenDroppedFile(const std::string&) { return false; }

  /// The active design window when this frame serves it, else null.
  TMDICADChild* ActiveWindow() const;
  /// Every control's state from its condition.
  void UpdateControls();

 protected:
  QMenu* AddMenu(const QString& title, const QString& name);
  QToolBar* AddToolBar(const QString& name);
  /// Puts the action `name` on `menu`; the action is made here unless an earlier menu (or the
  /// base frame) made it already, so one action can stand in several menus and tool bars.
  QAction* AddMenuAction(QMenu* menu, const QString& name, const QString& caption, const QString& hint = {},
                         const QKeySequence& key = {});
  /// A submenu of `menu` with its object name.
  static QMenu* AddSubMenu(QMenu* menu, const QString& title, const QString& name);
  /// The "Pan" sub-menu both frames share (left, right, up, down with their shortcuts).
  void AddPanMenu(QMenu* view);
  /// The "Strain Map" toggle of the View menus: colours the unfolded patterns by their strain
  /// ("Draw Mesh Strain Map") and redraws the active window.
  void AddStrainMapAction(QMenu* view);
  /// A new action with its object name, caption, hint and shortcut.
  QAction* NewAction(const QString& name, const QString& caption, const QString& hint = {},
                     const QKeySequence& shortcut = {});
  /// Binds an action to an operation: a click runs `run` when `condition` holds; the control
  /// shows the condition as `mode` says.
  void Bind(QAction* action, std::function<bool()> condition, std::function<void()> run,
            TzvControlMode mode = TzvControlMode::Enable);
  /// Runs the operation of an action that has no control of its own.
  void Handle(QAction* action, std::function<void()> run);
  /// The base frame's operations (New, Open, the window arrangement, Exit, Close, Close All,
  /// Save All, Toggle Editor Visibility): actions bound through the main-window service.
  void CreateBaseActions();
  /// "Undo" (Ctrl+Z) and "Redo" (Ctrl+Shift+Z) of the active window's work on `edit`, each
  /// named after the change it takes back or makes again ("Undo Split Selected").
  void AddUndoActions(QMenu* edit);
  /// Every action of the frame, once its operation ran, lets the active window's work look
  /// for the change it made and name it. Called last in a frame's constructor.
  void RecordChanges();
  static TzvMainFormUtility* Main() { return TzvMainFormUtility::Instance(); }

 private:
  struct Binding {
    QAction* action;
    std::function<bool()> condition;
    TzvControlMode mode;
  };
  QString fKind;
  QList<QMenu*> fMenus;
  QList<QToolBar*> fToolBars;
  std::vector<Binding> fBindings;
};

/// The registry of tool bar frame classes: every registered class gets one instance at start.
struct TzvToolbarInstance {
  std::function<TDesignToolBarFrame*(QWidget* parent)> create;
  TDesignToolBarFrame* instance = nullptr;
};
std::vector<TzvToolbarInstance>& ToolbarRegistry();
void RegisterFrameClass(std::function<TDesignToolBarFrame*(QWidget* parent)> create);
