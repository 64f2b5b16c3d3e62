#include "shell/CADChildwin.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <filesystem>

#include "foundation/ZelLangbase.h"
#include "platform/TzvPlatform.h"
#include "shell/DesignToolbar.h"
#include "ui/DesignPanel.h"
#include "ui/PagedPanel.h"
#include "ui/QtPlatform.h"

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

bool TMDICADChild::CloseDependents() {
  PruneDependents();
  for (int i = int(fDependents.size()) - 1; i >= 0; --i) {
    QPointer<TMDICADChild> d = fDependents.value(i);
    if (d && !d->close()) return false;
  }
  PruneDependents();
  return fDependents.isEmpty();
}

void TMDICADChild::RecomposeCaption() {
  setWindowTitle(Title());
  PruneDependents();
  for (const auto& d : fDependents) d->RecomposeCaption();
}

void TMDICADChild::closeEvent(QCloseEvent* event) {
  PruneDependents();
  if (!fDependents.isEmpty()) {
    const std::string ask =
        SubstituteText(ZelText(TzvTextKey::CLOSE_ALL_VIEWS_STR), {std::to_string(fDependents.size())});
    if (TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, "", ask, TzvMessageButtons::YesNo) !=
        TzvAnswer::Yes) {
      event->ignore();
      return;
    }
    if (!CloseDependents()) {
      event->ignore();
      return;
    }
  }
  if (fFrame && !fFrame->CanClose(*this)) {
    event->ignore();
    return;
  }
  fClosing = true;
  QMdiSubWindow::closeEvent(event);
}

void TMDICADChild::contextMenuEvent(QContextMenuEvent* event) {
  if (fPopup)
    fPopup->exec(event->globalPos());
  else
    QMdiSubWindow::contextMenuEvent(event);
}
