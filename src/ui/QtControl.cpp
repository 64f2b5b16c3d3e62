/*
 * Adapts either a QAction or a QAbstractButton to one control interface. A trigger or click calls
 * the handler, and each getter and setter goes to whichever of the two is set. The connection is
 * kept so the destructor can cut it, since the lambda captures this.
 */
#include "ui/QtControl.h"

#include <QAbstractButton>
#include <QAction>

TzvQtControl::TzvQtControl(QAction* action, TzvControlKind kind) : fAction(action), fKind(kind) {
  fConnection = QObject::connect(action, &QAction::triggered, [this] { Clicked(); });
}

TzvQtControl::TzvQtControl(QAbstractButton* button, TzvControlKind kind) : fButton(button), fKind(kind) {
  fConnection = QObject::connect(button, &QAbstractButton::clicked, [this] { Clicked(); });
}

TzvQtControl::~TzvQtControl() { QObject::disconnect(fConnection); }

void TzvQtControl::Clicked() {
  if (fHandler) fHandler();
}

bool TzvQtControl::Enabled() const {
  if (fAction) return fAction->isEnabled();
  // With neither an action nor a button, the getters answer false.
  return fButton && fButton->isEnabled();
}

void TzvQtControl::SetEnabled(bool enabled) {
  if (fAction) fAction->setEnabled(enabled);
  if (fButton) fButton->setEnabled(enabled);
}

bool TzvQtControl::Visible() const {
  if (fAction) return fAction->isVisible();
  return fButton && !fButton->isHidden();
}

void TzvQtControl::SetVisible(bool visible) {
  if (fAction) fAction->setVisible(visible);
  if (fButton) fButton->setVisible(visible);
}

bool TzvQtControl::Checked() const {
  if (fAction) return fAction->isChecked();
  return fButton && fButton->isChecked();
}

void TzvQtControl::SetChecked(bool checked) {
  // A state shown by the component, not a click: the widget's own signals stay quiet.
  if (fAction) {
    const bool blocked = fAction->blockSignals(true);
    // Made checkable first, since Qt ignores setChecked on an item that is not checkable.
    fAction->setCheckable(true);
    fAction->setChecked(checked);
    fAction->blockSignals(blocked);
  }
  if (fButton) {
    const bool blocked = fButton->blockSignals(true);
    fButton->setCheckable(true);
    fButton->setChecked(checked);
    fButton->blockSignals(blocked);
  }
}

void TzvQtControl::SetFontColour(std::uint32_t colour) {
  fFontColour = colour;
  if (!fButton) return;
  // The low byte is red and the third byte blue, so 0x0000FF is red and 0xFF0000 blue. For an
  // action, only the value is kept.
  const QColor c(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
  QPalette palette = fButton->palette();
  palette.setColor(QPalette::ButtonText, c);
  fButton->setPalette(palette);
}
