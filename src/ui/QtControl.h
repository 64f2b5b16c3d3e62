#pragma once
// A menu item, tool button, push button or check box as an operation component drives it:
// TzvControl over a QAction or a QAbstractButton. The control follows the widget's life: once
// the QAction or button is destroyed, the control answers as a disabled, hidden one and its
// click handler is never called again.
#include <QMetaObject>
#include <QPointer>

#include "platform/TzvControl.h"

class QAction;
class QAbstractButton;

class TzvQtControl : public TzvControl {
 public:
  /// A QAction: a menu item, or the tool button that shows it.
  TzvQtControl(QAction* action, TzvControlKind kind = TzvControlKind::MenuItem);
  /// A push button, tool button or check box.
  TzvQtControl(QAbstractButton* button, TzvControlKind kind);
  ~TzvQtControl() override;
  TzvQtControl(const TzvQtControl&) = delete;
  TzvQtControl& operator=(const TzvQtControl&) = delete;

  QAction* ActionWidget() const { return fAction; }
  QAbstractButton* Button() const { return fButton; }

  TzvControlKind Kind() const override { return fKind; }
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  bool Visible() const override;
  void SetVisible(bool visible) override;
  bool Checked() const override;
  void SetChecked(bool checked) override;
  std::uint32_t FontColour() const override { return fFontColour; }
  void SetFontColour(std::uint32_t colour) override;
  int HelpContext() const override { return fHelpContext; }
  void SetHelpContext(int context) override { fHelpContext = context; }
  TzvClickHandler ClickHandler() const override { return fHandler; }
  void SetClickHandler(TzvClickHandler handler) override { fHandler = handler; }

 private:
  void Clicked();
  QPointer<QAction> fAction;
  QPointer<QAbstractButton> fButton;
  TzvControlKind fKind;
  std::uint32_t fFontColour = ColourBlack;
  int fHelpContext = 0;
  TzvClickHandler fHandler;
  QMetaObject::Connection fConnection;
};
