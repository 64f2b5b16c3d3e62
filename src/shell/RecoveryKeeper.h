#pragma once
// Keeps the open work recoverable: every "Autosave Minutes" minutes each mesh design window
// whose work has unsaved changes writes it to its recovery file (a window without changes
// removes its file: its work is on disk already). A clean exit removes the process's files; at
// the next start the files of a process that crashed or was killed are offered for restoring.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <filesystem>

#include "design/RecoveryStore.h"

class TMainForm;
class TMDIDesignChild;

class TzvRecoveryKeeper : public QObject {
  Q_OBJECT
 public:
  explicit TzvRecoveryKeeper(TMainForm& main, std::filesystem::path folder = TzvRecoveryStore::DefaultFolder());
  ~TzvRecoveryKeeper() override;

  /// Writes the work of every changed window now.
  void SaveNow();
  /// The clean exit: no recovery file of this process stays.
  void Finish();
  /// Asks whether to restore the work a crashed or killed run left; a yes opens each in a mesh
  /// design window as changed work. The files go either way. Answers the windows opened.
  int OfferRecovery();
  const TzvRecoveryStore& Store() const { return fStore; }

 private:
  void Restart();
  int SlotOf(TMDIDesignChild* window);
  TMainForm& fMain;
  TzvRecoveryStore fStore;
  QTimer fTimer;
  QHash<QObject*, int> fSlots;
  int fNextSlot = 1;
};
