/*
 * Drives autosave for the design windows. A QTimer fires at the configured number of minutes.
 * SaveNow then walks the MDI sub-windows and hands each changed window's current history state to
 * the recovery store under a per-window slot number. Finish stops the timer and empties the store.
 * OfferRecovery deals with other runs' leftover files.
 */
#include "shell/RecoveryKeeper.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "platform/TzvPlatform.h"
#include "shell/DesignChildwin.h"
#include "shell/Main.h"
#include "shell/MeshToolbar.h"
#include "ui/QtPlatform.h"

TzvRecoveryKeeper::TzvRecoveryKeeper(TMainForm& main, std::filesystem::path folder)
    : fMain(main), fStore(std::move(folder)) {
  connect(&fTimer, &QTimer::timeout, this, [this] {
    SaveNow();
    Restart();  // follows a changed setting
  });
  Restart();
}

TzvRecoveryKeeper::~TzvRecoveryKeeper() = default;

void TzvRecoveryKeeper::Restart() {
  const long minutes = TzvOptionVariables::Instance().AutosaveMinutes.Value();
  // Zero or a negative setting stops the timer, and with it every further tick and save.
  if (minutes <= 0) {
    fTimer.stop();
    return;
  }
  // Capped at one day so the millisecond count fits an int: 1440 minutes gives 86,400,000 ms, and
  // 5 minutes gives 300,000.
  const int interval = static_cast<int>(std::min<long>(minutes, 24 * 60) * 60 * 1000);
  // Calling start() on a running timer resets its countdown, so it is called only when the timer
  // is idle or the interval really changed.
  if (!fTimer.isActive() || fTimer.interval() != interval) fTimer.start(interval);
}

// Returns the window's existing slot, or gives it the next number (1, 2, 3, ...) on first sight;
// numbers are not reused within a run.
int TzvRecoveryKeeper::SlotOf(TMDIDesignChild* window) {
  if (const auto found = fSlots.find(window); found != fSlots.end()) return found.value();
  const int slot = fNextSlot++;
  fSlots.insert(window, slot);
  // A closed window's work leaves the recovery folder with it.
  connect(window, &QObject::destroyed, this, [this, window, slot] {
    fSlots.remove(window);
    fStore.Remove(slot);
  });
  return slot;
}

void TzvRecoveryKeeper::SaveNow() {
  for (QMdiSubWindow* sub : fMain.MdiArea()->subWindowList()) {
    auto* window = qobject_cast<TMDIDesignChild*>(sub);
    // Skips sub-windows that are not design windows, windows that are closing, and windows without
    // a design.
    if (!window || window->Closing() || !window->Design()) continue;
    TzvDesignWork* work = window->Work();
    work->Commit();
    if (work->IsModified())
      fStore.Save(SlotOf(window), work->History().Current());
    else if (fSlots.contains(window))
      fStore.Remove(SlotOf(window));
  }
}

void TzvRecoveryKeeper::Finish() {
  fTimer.stop();
  fStore.RemoveAll();
}

int TzvRecoveryKeeper::OfferRecovery() {
  const std::vector<std::filesystem::path> files = TzvRecoveryStore::Orphans(fStore.Folder());
  if (files.empty()) return 0;
  // The prompt shows the modification time of the last path Orphans returned.
  const QDateTime saved = QFileInfo(ToQString(files.back().string())).lastModified();
  const std::string ask =
      SubstituteText(ZelText(TzvTextKey::RECOVER_WORK_STR), {FromQString(saved.toString("yyyy-MM-dd HH:mm"))});
  int opened = 0;
  if (TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, "", ask, TzvMessageButtons::YesNo) == TzvAnswer::Yes)
    for (const auto& file : files)
      if (TMeshToolBarFrame* frame = TMeshToolBarFrame::Instance(); frame && frame->OpenProjectFile(file.string(), true))
        ++opened;
  // Restored work is this run's now (its next save goes under this process); refused work goes.
  std::error_code error;
  for (const auto& file : files) std::filesystem::remove(file, error);
  return opened;
}
