#pragma once
// The application object's key hook: one application-wide filter that looks only at key
// presses. Escape calls the Escape handler, Delete the Delete handler, F1 the Help handler;
// an unset handler leaves the key to the widgets, and every other event passes untouched.
// The active design window sets the Escape handler to its panel's cancel; the main window
// sets the Help handler; nothing sets a Delete handler.
#include <QObject>
#include <functional>

class TzvApplicationKeyHook : public QObject {
  Q_OBJECT
 public:
  /// A handler answers whether it handled the key (then the key goes no further).
  using Handler = std::function<bool()>;

  /// Installs itself on the application until destroyed.
  TzvApplicationKeyHook();
  ~TzvApplicationKeyHook() override;
  /// The installed hook, or null.
  static TzvApplicationKeyHook* Instance();

  void SetEscapeHandler(Handler handler) { fEscape = std::move(handler); }
  void SetDeleteHandler(Handler handler) { fDelete = std::move(handler); }
  void SetHelpHandler(Handler handler) { fHelp = std::move(handler); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Handler fEscape, fDelete, fHelp;
};
