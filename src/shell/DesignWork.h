#pragma once
// The work of a mesh design window: its design, the pattern pages beside it and the layout
// windows that depend on it, as one project. It keeps the window's undo history (one state per
// change, see design/DesignHistory.h), knows whether the work changed since it was last saved
// or opened, saves and opens projects, and writes the recovery file.
//
// Changes are found, not announced: after a menu item or tool button ran, and after the design
// announced a change, the work takes a snapshot (the project's bytes) and compares it with the
// last one; a difference is one undoable change, named after the control that caused it. A
// snapshot is taken only while no interactive command runs, so a move, a node-mode cut or a
// face deletion becomes one change when it ends.
#include <QObject>
#include <QString>
#include <string>

#include "design/DesignHistory.h"
#include "design/ProjectFile.h"
#include "shell/CADChildwin.h"

class TMDIDesignChild;

class TzvDesignWork : public QObject {
  Q_OBJECT
 public:
  explicit TzvDesignWork(TMDIDesignChild& window);
  ~TzvDesignWork() override;

  /// The project bytes of the window's work now. O(elements)
  std::string Snapshot() const;
  /// Makes the window show the work of a project: its design, pages and layout windows.
  void Apply(TzvProject& project);
  /// Shows a project read from `projectFile` as unchanged work; with no file (work restored
  /// after a crash) the work counts as changed.
  void Open(TzvProject& project, const std::string& projectFile);

  // ---- changes and undo
  /// A menu item or tool button ran: when it changed the design or started a command, the
  /// next change is named after it; then looks for the change.
  void ControlRan(const QString& caption);
  /// A design of the work announced a change: looks for it once the current event is handled
  /// (many change signals make one look).
  void DesignEdited();
  /// When a design announced a change since the last look and no command runs: takes a
  /// snapshot and records a change when it differs.
  void Commit();
  void CommitLater();
  bool CanUndo() const;
  bool CanRedo() const;
  /// "Undo Split Selected" / "Redo Unfold"; "Undo" / "Redo" when there is nothing to do.
  QString UndoText() const;
  QString RedoText() const;
  bool Undo();
  bool Redo();
  TzvDesignHistory& History() { return fHistory; }

  // ---- saving
  /// The work differs from what was last opened or saved.
  bool IsModified() const;
  /// Forgets every change: the work as it is now is where undo stops, and counts as saved
  /// unless `saved` is false (work restored after a crash). A window never started starts at
  /// its first look.
  void StartFresh(bool saved = true);
  /// StartFresh for a model just opened, whose first look waits until the window has painted
  /// it: the look writes the whole design (seconds for a million triangles) and the user
  /// should see the model first. Whatever needs the state sooner (a control, undo, saving,
  /// closing) takes the look then.
  void StartFreshAfterPaint();
  const std::string& ProjectFile() const { return fProjectFile; }
  /// Writes the project (atomically); the work counts as saved there. False with `error`.
  bool Save(const std::string& fileName, std::string& error);
  /// Save Project: under the project's name, or asks for one. False when nothing was saved.
  bool SaveInteractively(bool askName);
  /// The question before the window closes with changes: Save, Discard or Cancel.
  TzvCloseAnswer ConfirmClose();

 signals:
  /// The history or the modified state changed (window title, Undo/Redo captions).
  void Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  void Forget(bool saved);
  /// An interactive command other than the selection runs (face mode counted when asked).
  bool CommandRuns(bool faceModeToo = false) const;
  void Restore(const std::string& state);
  TMDIDesignChild& fWindow;
  TzvDesignHistory fHistory;
  std::string fSaved;  // the state last opened or saved
  std::string fProjectFile;
  QString fPending;  // the caption of the control that ran last
  bool fCommitQueued = false;
  bool fApplying = false;
  bool fStarted = false;      // the first state was taken
  bool fDirty = false;        // a design announced a change since the last look
  bool fStartsSaved = true;
};

/// The work a window belongs to: a mesh design window's own, a layout window's master's.
TzvDesignWork* WorkOf(TMDICADChild* window);
