#pragma once
// A menu item, tool button, push button, speed button or check box that an operation
// component drives: the component sets its enabled, visible, ticked and colour state from the
// operation's condition and installs its own click handler. The desktop program wraps a
// QAction or QAbstractButton; tests use TzvScriptedControl (TzvScriptedPlatform.h).
//
// Lifetime: windows destroy their controls while operation components may still refer to
// them. A control therefore hands out a watch (TzvControlWatch) that turns empty the moment
// the control is destroyed; a component keeps watches, never raw pointers it would have to
// trust. The other direction is the component's job: it takes its handler off every live
// control when it goes, so a control never calls a destroyed component.
#include <cstdint>
#include <memory>

#include "foundation/ZelObject.h"

/// What a control is; the display modes and the click hooking depend on it.
enum class TzvControlKind : std::uint8_t {
  MenuItem,     ///< ticks in Tick mode; click and help context hooked at binding
  ToolButton,   ///< down in Tick mode; hooked at binding
  PushButton,   ///< coloured in Colour mode; hooked at binding
  SpeedButton,  ///< down in Tick mode, coloured in Colour mode; hooked at the first refresh
  CheckBox,     ///< ticked in Tick mode; hooked at binding
  Other         ///< only enabled and visible apply; never hooked
};

/// The click handler of a control: a bound method, comparable, so that a component can tell
/// its own handler from another one.
using TzvClickHandler = TzvBound<void()>;

class TzvControl;

/// Weak reference to a control: empty once the control is destroyed.
class TzvControlWatch {
 public:
  TzvControlWatch() = default;
  TzvControl* Get() const noexcept { return fLife.expired() ? nullptr : *fLife.lock(); }
  explicit operator bool() const noexcept { return !fLife.expired(); }

 private:
  friend class TzvControl;
  explicit TzvControlWatch(const std::shared_ptr<TzvControl*>& life) : fLife(life) {}
  std::weak_ptr<TzvControl*> fLife;
};

class TzvControl {
 public:
  /// Font colours of the Colour display mode (0x00BBGGRR: 255 is red).
  static constexpr std::uint32_t ColourBlack = 0;
  static constexpr std::uint32_t ColourRed = 255;

  TzvControl() : fLife(std::make_shared<TzvControl*>(this)) {}
  TzvControl(const TzvControl&) = delete;
  TzvControl& operator=(const TzvControl&) = delete;
  virtual ~TzvControl() = default;

  TzvControlWatch Watch() const { return TzvControlWatch(fLife); }

  virtual TzvControlKind Kind() const = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  /// Ticked (menu item, check box) or down (tool and speed button). Setting it never fires
  /// the click handler.
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
  virtual std::uint32_t FontColour() const = 0;
  virtual void SetFontColour(std::uint32_t colour) = 0;
  virtual int HelpContext() const = 0;
  virtual void SetHelpContext(int context) = 0;
  /// The handler the control calls when the user activates it (none: nothing happens).
  virtual TzvClickHandler ClickHandler() const = 0;
  virtual void SetClickHandler(TzvClickHandler handler) = 0;

 private:
  std::shared_ptr<TzvControl*> fLife;
};
