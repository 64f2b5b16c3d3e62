#include "shell/CADChildwin.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <filesystem>

#include "foundation/ZelLangbase.h"
#include "platform/TzvPlatform.h"
#include "shell/DesignToolbar.h"
#include "shell/DesignWork.h"
#include "ui/DesignPanel.h"
#include "ui/PagedPanel.h"
#include "ui/QtPlatform.h"
#include "ui/UiTexts.h"

TMDICADChild::TMDICADChild(bool paged, QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  if (paged) {
    fPaged = new TzvPagedPanel(this);
    fPanel = fPaged->DesignPage();
    setWidget(fPaged);
  } else {
    fPanel = new TzvDesignPanel(this);
    setWidget(fPanel);
  }
  setWindowTitle(ToQString(ZelText(TzvTextKey::DESIGN_STR)));
  TranslateWindowMenu(*this);
  resize(640, 480);
}

TMDICADChild::~TMDICADChild() {
  emit Destroying(this);
  if (fMaster) fMaster->RemoveDependent(this);
}

TzvDesignPanel* TMDICADChild::ActivePanel() const { return fPaged ? fPaged->ActivePanel() : fPanel; }

void TMDICADChild::SetKind(const QString& kind) {
  fKind = kind;
  RecomposeCaption();
}

void TMDICADChild::SetFileName(const std::string& name) {
  fFileName = name;
  RecomposeCaption();
}

QString TMDICADChild::PanelTitle() const { return ToQString(fFileName); }

QString TMDICADChild::Title() const { return fKind + ": " + PanelTitle(); }

void TMDICADChild::SetMaster(TMDICADChild* master) {
  if (fMaster) fMaster->RemoveDependent(this);
  fMaster = master;
  if (master) master->AddDependent(this);
  RecomposeCaption();
  // The master's work gained a layout window.
  if (TzvDesignWork* work = WorkOf(master)) work->DesignEdited();
}

void TMDICADChild::AddDependent(TMDICADChild* window) {
  PruneDependents();
  if (!fDependents.contains(window)) fDependents.append(window);
}

void TMDICADChild::RemoveDependent(TMDICADChild* window) {
  fDependents.removeAll(window);
  PruneDependents();
  for (const auto& d : fDependents) d->RecomposeCaption();
}

void TMDICADChild::PruneDependents() { fDependents.removeAll(QPointer<TMDICADChild>()); }

bool TMDICADChild::CloseDependents(bool quietly) {
  PruneDependents();
  for (int i = int(fDependents.size()) - 1; i >= 0; --i) {
    QPointer<TMDICADChild> d = fDependents.value(i);
    if (d && !(quietly ? d->CloseQuietly() : d->close())) return false;
    fDependents.removeAll(d);
  }
  PruneDependents();
  return fDependents.isEmpty();
}

void TMDICADChild::RecomposeCaption() {
  setWindowTitle(Title());
  PruneDependents();
  for (const auto& d : fDependents) d->RecomposeCaption();
}

bool TMDICADChild::CloseQuietly() {
  fQuiet = true;
  const bool closed = close();
  fQuiet = closed;
  return closed;
}

void TMDICADChild::closeEvent(QCloseEvent* event) {
  PruneDependents();
  // A window with changes asks once (Save, Discard, Cancel) and then closes its dependents
  // without asking; a window without changes asks the usual questions.
  const TzvCloseAnswer changes = fQuiet ? TzvCloseAnswer::Close : ConfirmChanges();
  if (changes == TzvCloseAnswer::Stay) {
    event->ignore();
    return;
  }
  const bool ask = changes == TzvCloseAnswer::Unchanged;
  if (!fDependents.isEmpty()) {
    const std::string text =
        SubstituteText(ZelText(TzvTextKey::CLOSE_ALL_VIEWS_STR), {std::to_string(fDependents.size())});
    if (ask && TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, "", text, TzvMessageButtons::YesNo) !=
                   TzvAnswer::Yes) {
      event->ignore();
      return;
    }
    if (!CloseDependents(!ask)) {
      event->ignore();
      return;
    }
  }
  if (ask && fFrame && !fFrame->CanClose(*this)) {
    event->ignore();
    return;
  }
  fClosing = true;
  // A closed window leaves its master's dependents at once (it is destroyed later); the
  // master's work lost a layout.
  if (TMDICADChild* master = fMaster) {
    fMaster = nullptr;
    master->RemoveDependent(this);
    if (TzvDesignWork* work = WorkOf(master); work && !fQuiet) work->DesignEdited();
  }
  QMdiSubWindow::closeEvent(event);
  emit Closed(this);
}

void TMDICADChild::contextMenuEvent(QContextMenuEvent* event) {
  if (fPopup)
    fPopup->exec(event->globalPos());
  else
    QMdiSubWindow::contextMenuEvent(event);
}
