#pragma once
// The drawing panel of a design window: a QWidget around the design CAD panel, which owns the
// design, its design manager, the panel's operations and the CAD system. paintEvent runs the
// design's drawing and the running command's feedback (rubber band, moving parts, marks)
// through the view into a QPainter canvas. Mouse, wheel and keys go to the CAD panel, which
// pans, rotates, zooms or hands them to the running command; the widget is its host
// (activation, redraw, cursor, capture, the spin timer).
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "design/DesignCADPanel.h"
#include "views/ZelCADSystem.h"

class TzvQtCanvas;

class TzvDesignPanel : public QWidget, public TzvCADPanelHost {
  Q_OBJECT
 public:
  explicit TzvDesignPanel(QWidget* parent = nullptr);
  ~TzvDesignPanel() override;

  TzvCADSystem& CADSystem() { return fCore->CADSystem(); }
  Tzv3DView& View() { return fCore->View(); }
  /// The design CAD panel: the design, its manager, the operations and the running command.
  TzvDesignCADPanel& Core() { return *fCore; }

  /// What the panel draws (the design and its selection); painting and zoom extents use it.
  /// Empty: the design manager's displayed parts.
  void SetDrawFunction(TzvDrawFunction draw) { fCore->SetDesignDraw(std::move(draw)); }
  /// A press the running command may not see: answers true when it took the press (the
  /// window's part selection uses it).
  void SetPressHook(std::function<bool(const TzvMouseEvent&)> hook) { fPressHook = std::move(hook); }
  /// Called when the panel is clicked while its window is not the active one.
  void SetActivateHandler(std::function<void()> handler) { fActivate = std::move(handler); }
  void SetFormActiveTest(std::function<bool()> test) { fFormActive = std::move(test); }

  /// Background colour of the drawing (black by default).
  void SetBackground(const QColor& color) { fBackground = color; update(); }

  /// Paints one frame of the drawing into `painter` over a surface of `size` (also used by
  /// the offscreen benchmark and by copies of the panel into images).
  void PaintInto(QPainter& painter, const QSize& size);

  // TzvCADPanelHost
  bool FormActive() const override;
  void ActivateForm() override;
  void Redraw() override { update(); }
  void SetCursor(TzvCursor cursor) override;
  void SetMouseCapture(bool on) override { fCapture = on; }
  bool HasMouseCapture() const override { return fCapture; }
  void Beep() override;
  void StartTimer(int milliseconds) override { fSpinTimer.start(milliseconds); }
  void StopTimer() override { fSpinTimer.stop(); }
  void DrawFeedback() override;
  bool PressHook(const TzvMouseEvent& e) override { return fPressHook && fPressHook(e); }

 signals:
  /// The user turned, moved or zoomed the view with the mouse, the wheel or a key.
  void ViewChanged();
  /// The panel's operations were refreshed (a condition changed: a command started or ended,
  /// the selection or the design changed).
  void OperationsChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateWindow(const QSize& size);
  // The running command's cursor (the pan command's four-way move) over the activity's.
  void ShowCommandCursor();
  void OnOperationsRefreshed() { emit OperationsChanged(); }
  // Draws the next frames in motion (kStreamInMotion: a very large model draws a sample of
  // its lines) and the full drawing once the view has rested `restMs`.
  void BeginMotion(int restMs);
  TzvQtCanvas* fCanvas = nullptr;  // owned by the CAD system
  std::unique_ptr<TzvDesignCADPanel> fCore;
  bool fPainting = false;
  std::function<bool(const TzvMouseEvent&)> fPressHook;
  std::function<void()> fActivate;
  std::function<bool()> fFormActive;
  QTimer fSpinTimer;
  QTimer fMotionRest;
  bool fPaintedOnce = false;
  QColor fBackground = Qt::black;
  bool fCapture = false;
};

/// The mouse event of the CAD system for a Qt mouse event.
TzvMouseEvent ToMouseEvent(const QMouseEvent& event);
