#pragma once
// Commands that change only the view: zoom to a window and pan by two points.
#include "commands/ManagedCommands.h"

/// Two screen points: the first with a plain click, the second with a rubber band from the
/// first; `WindowPicked` runs once both are in.
class TzvWindowCommand : public TzvManagedCommands {
 public:
  TzvWindowCommand();
  Tmv2DPoint FirstCorner() const { return fFirst->Point(); }
  Tmv2DPoint SecondCorner() const { return fSecond->Point(); }
  void ChildFinished(TzvCommand* child) override;
  void Finished() override;

 protected:
  /// Both corners are in (screen units).
  virtual void WindowComplete(const TzvRect2D&) {}

 private:
  TzvSelect2DPointCommand* fFirst;
  TzvSelect2DPointCommand* fSecond;
  TzvWindowAction* fBand;
};

/// Zooms the view to the window spanned by the two corners.
class TzvZoomCommand : public TzvWindowCommand {
 protected:
  void WindowComplete(const TzvRect2D& window) override;
};

/// Pans the view: the drawing follows the cursor from the first point to the second;
/// cancelling puts the view back.
class TzvPanCommand : public TzvManagedCommands {
 public:
  static constexpr std::int16_t MoveCursor = -22;  // the platform's four-way move cursor

  TzvPanCommand();
  ~TzvPanCommand() override;
  void ChildFinished(TzvCommand* child) override;
  void CancelledHook() override { Reset(); }
  /// Puts the remembered origin back.
  void Reset();

 private:
  void OnMoved();
  void SupporterDeleting(TzvEventObject* supporter) override;
  TzvSelect2DPointCommand* fFrom;
  TzvSelect2DPointCommand* fTo;
  TzvView* fView = nullptr;
  TmvPoint fOrigin = MakePoint(0, 0, 0);
};
