/*
 * Installs one application-wide event filter that sends Escape, Delete and F1 presses to handlers
 * that can be set. A file-level pointer records the most recently constructed hook for Instance.
 * Construction installs the filter only if an application object already exists.
 */
#include "ui/ApplicationHook.h"

#include <QApplication>
#include <QKeyEvent>

namespace {
TzvApplicationKeyHook* gHook = nullptr;
}

TzvApplicationKeyHook::TzvApplicationKeyHook() {
  gHook = this;
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TzvApplicationKeyHook::~TzvApplicationKeyHook() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  // Cleared only while it still names this hook, so a newer hook stays reachable through Instance.
  if (gHook == this) gHook = nullptr;
}

TzvApplicationKeyHook* TzvApplicationKeyHook::Instance() { return gHook; }

bool TzvApplicationKeyHook::eventFilter(QObject* watched, QEvent* event) {
  // Keys go to widgets; an open dialog or pop-up menu keeps its own Escape.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget())
    return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const Handler* handler = nullptr;
  switch (key->key()) {
    case Qt::Key_Escape: handler = &fEscape; break;
    case Qt::Key_Delete: handler = &fDelete; break;
    case Qt::Key_F1: handler = &fHelp; break;
    default: break;
  }
  // A handler that returns false lets the key go on to the watched widget.
  if (handler && *handler && (*handler)()) return true;
  return QObject::eventFilter(watched, event);
}
