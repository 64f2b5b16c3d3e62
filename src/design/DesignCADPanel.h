#pragma once
// The drawing panel of a design window, without the window: it owns the design, its design
// manager, the panel's operations manager and the CAD system that routes the mouse, draws the
// design with the running command's feedback, picks parts and hands clicks and keys to the
// running command. The desktop program puts a widget around it (TzvCADPanelHost for the
// window's own services: repaint, cursor, capture, timers); tests drive it with records.
#include <functional>
#include <memory>

#include "commands/ZelOperations.h"
#include "design/DesignManager.h"
#include "views/ZelCADSystem.h"
#include "views/ZelEntity.h"

/// The panel's own conditions and operations (the window zoom of its View menu).
namespace zvPanelTags {
inline constexpr TzvIdentityTag Always{}, ZoomWindow{};
}  // namespace zvPanelTags

class TzvDesignCADPanel : public TzvEventObject, public TzvCADPanelHost {
 public:
  /// Re-announces the operations manager's OperationsRefreshed.
  static constexpr TzvSignalTag SignalOperationsRefreshed{"PanelOperationsRefreshed"};
  /// Raised with (panel, cursor) when the running command's cursor changes.
  static constexpr TzvSignalTag SignalCursorChanged{"CursorChanged"};

  /// `window` receives repaint, cursor, capture and timer requests (may be null).
  TzvDesignCADPanel(TzvCADPanelHost* window, std::unique_ptr<TzvCanvas> canvas);
  /// Frees the design manager (and with it the commands) before the design.
  ~TzvDesignCADPanel() override;

  TzvCADSystem& CADSystem() { return *fSystem; }
  Tzv3DView& View() { return fSystem->View(); }
  TzvOperationsManager& Operations() { return *fOperations; }

  Assemblytyp* Design() const { return fDesign.get(); }
  /// Owns the design from now on; the design manager (when set) shows it.
  void SetDesign(std::unique_ptr<Assemblytyp> design);
  TzvCommandDesignManager* DesignManager() const { return fManager.get(); }
  /// Owns the manager, gives it the design and this panel, rebuilds the operations.
  void SetDesignManager(std::unique_ptr<TzvCommandDesignManager> manager);
  /// The frame, or none once it was destroyed.
  TzvCADComponentFrame* Frame() const { return fFrame.expired() ? nullptr : *fFrame.lock(); }
  /// The shared tool bar frame serving this panel (not owned); rebuilds the operations.
  void SetFrame(TzvCADComponentFrame* frame);
  /// Clear; the panel's own conditions and operations ("Always", "ZoomWindow"); the frame's
  /// BuildInto; refresh.
  void Rebuild();
  /// Refreshes every component: the shared controls now drive this panel's operations.
  void RefreshOperations();

  /// The running command's feedback object (not owned); none between commands.
  TzvAction* Action() const { return fAction; }
  void SetAction(TzvAction* action);
  /// Replaces the design drawing (a spun or animated view); empty restores it.
  void SetDrawOverride(std::function<void(TzvCADStream&)> draw);
  bool HasDrawOverride() const { return static_cast<bool>(fDrawOverride); }
  /// How the design is drawn when no override is set (a window that highlights its selection);
  /// empty: the design manager's displayed parts.
  void SetDesignDraw(std::function<void(TzvCADStream&)> draw);
  /// Draws what the running command shows under the cursor (its action and a selection
  /// window being dragged) into the view, without asking the window for more.
  void PaintFeedback();
  std::int16_t CommandCursor() const { return fCursor; }
  void SetCommandCursor(std::int16_t cursor);

  /// The displayed part drawn nearest to the screen point within the pick tolerance; else the
  /// one whose closed outline holds the point (`PartAround`).
  Partyp* PickPart(double x, double y);
  /// The last displayed part with a closed outline around the screen point, or null.
  /// O(what the parts draw)
  Partyp* PartAround(double x, double y);
  /// The displayed parts whose drawing lies wholly inside the screen window.
  std::vector<Partyp*> PartsInWindow(const TzvRect2D& window);
  /// Marks the pick entities stale (the design or its drawing changed).
  void InvalidatePicking() { fEntities.reset(); }
  /// Escape and other keys: Escape goes to the design manager's Cancel.
  bool KeyDown(const TzvKeyEvent& e);
  static constexpr int KeyEscape = 0x01000000;  // the toolkit's Escape key code

  // TzvCADPanelHost
  bool FormActive() const override;
  void ActivateForm() override;
  void Redraw() override;
  void SetCursor(TzvCursor cursor) override;
  void SetMouseCapture(bool on) override;
  bool HasMouseCapture() const override;
  void Beep() override;
  void StartTimer(int milliseconds) override;
  void StopTimer() override;
  void DrawDesign(TzvCADStream& stream) override;
  void DrawFeedback() override;
  bool PressHook(const TzvMouseEvent& e) override;
  void ActionCursorPosition(double x, double y) override;
  bool ActionPress(const TzvMouseEvent& e) override;
  bool ActionKey(const TzvKeyEvent& e) override;
  void ActionEnter() override;
  void ActionLeave() override;

  /// Mouse entries that also run the press-drag-release window selection of the running
  /// command; each runs inside a processing frame, so work deferred by the command (freeing
  /// finished commands, DesignChanged) runs after the handlers returned.
  void MouseDown(const TzvMouseEvent& e);
  void MouseMove(const TzvMouseEvent& e);
  void MouseUp(const TzvMouseEvent& e);

  void SupporterDeleting(TzvEventObject* supporter) override;

  /// A press on a part in select mode: when the mouse then moves past the drag threshold with
  /// the button held, the design manager's part drag (`TzvPartDesignManager::StartPartDrag`)
  /// starts from the press point and the release places the parts.
  void ArmPartDrag(const TzvMouseEvent& press);

 private:
  /// The release of a press that picked a move's from point places the parts there, so a
  /// press-drag-release moves (or duplicates) them in one stroke.
  void PlaceOnRelease(const TzvMouseEvent& e);
  bool StartArmedDrag(const TzvMouseEvent& e);
  TzvEntities* Entities();
  TzvActionInput Input(double x, double y, const TzvShiftState& shift);
  void OnOperationsRefreshed() { Emit(SignalOperationsRefreshed, TzvArguments::Of(this)); }
  void OnConditionsChanged() { RefreshOperations(); }
  void OnDesignChanged() { InvalidatePicking(); }
  void AddPanelOperations();
  bool AlwaysTrue() const { return true; }
  void OnZoomWindow(TzvOperation*);

  TzvCADPanelHost* fWindow;
  std::unique_ptr<TzvCADSystem> fSystem;
  TzvOwned<TzvOperationsManager> fOperations;
  std::unique_ptr<Assemblytyp> fDesign;
  std::unique_ptr<TzvCommandDesignManager> fManager;
  std::weak_ptr<TzvCADComponentFrame*> fFrame;
  TzvAction* fAction = nullptr;
  std::function<void(TzvCADStream&)> fDrawOverride;
  std::function<void(TzvCADStream&)> fDesignDraw;
  std::int16_t fCursor = 0;
  std::unique_ptr<TzvEntities> fEntities;
  // A press that no action took starts a window drag (selection by window).
  bool fDragging = false;
  Tmv2DPoint fDragFrom{0.0, 0.0};
  Tmv2DPoint fDragTo{0.0, 0.0};
  TzvShiftState fDragShift;
  // A press that may become a part drag (select mode), and a press that picked a move's from
  // point (its release may pick the to point).
  bool fPartDragArmed = false;
  bool fPressPickedFrom = false;
  TzvMouseEvent fPress;
};
