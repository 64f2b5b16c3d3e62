#include "ui/DesignPanel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include "ui/QtCanvas.h"

namespace {

// How long the view rests after a pan, turn or zoom before it is drawn in full.
constexpr int kMotionRestMs = 250;

TzvShiftState ShiftOf(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons) {
  TzvShiftState s;
  s.Shift = keys & Qt::ShiftModifier;
  s.Ctrl = keys & Qt::ControlModifier;
  s.Alt = keys & Qt::AltModifier;
  s.Left = buttons & Qt::LeftButton;
  s.Right = buttons & Qt::RightButton;
  s.Middle = buttons & Qt::MiddleButton;
  return s;
}

int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return zvRightButton;
    case Qt::MiddleButton: return zvMiddleButton;
    default: return zvLeftButton;
  }
}

}  // namespace

TzvMouseEvent ToMouseEvent(const QMouseEvent& event) {
  TzvMouseEvent e;
  e.Button = ButtonOf(event.button());
  // A release no longer holds its button; the CAD system's shift state names the buttons held.
  e.Shift = ShiftOf(event.modifiers(), event.buttons());
  e.X = event.position().x();
  e.Y = event.position().y();
  return e;
}

TzvDesignPanel::TzvDesignPanel(QWidget* parent) : QWidget(parent) {
  auto canvas = std::make_unique<TzvQtCanvas>();
  fCanvas = canvas.get();
  fCore = std::make_unique<TzvDesignCADPanel>(this, std::move(canvas));
  fCore->Connect(this, &TzvDesignPanel::OnOperationsRefreshed, TzvDesignCADPanel::SignalOperationsRefreshed);
  setObjectName("DesignPanel");
  setAccessibleName("Design drawing");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(120, 90);
  connect(&fSpinTimer, &QTimer::timeout, this, [this] {
    BeginMotion(kMotionRestMs);
    CADSystem().SpinTick();
  });
  fMotionRest.setSingleShot(true);
  connect(&fMotionRest, &QTimer::timeout, this, [this] {
    CADSystem().ViewStream().SetStreamFlags(0);
    update();
  });
  UpdateWindow(size());
}

TzvDesignPanel::~TzvDesignPanel() {
  fSpinTimer.stop();
  fCore->Disconnect(this, &TzvDesignPanel::OnOperationsRefreshed, TzvDesignCADPanel::SignalOperationsRefreshed);
  fCore.reset();  // the manager and its commands, then the design
}

void TzvDesignPanel::UpdateWindow(const QSize& size) {
  fCanvas->SetWindow({0.0, 0.0, double(std::max(size.width(), 1)), double(std::max(size.height(), 1))});
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect g = screen->geometry();
    fCanvas->SetDeviceRect({0.0, 0.0, double(g.width()), double(g.height())});
  }
}

// The feedback is part of every paint (a QWidget draws only inside paintEvent): asking for it
// outside a paint asks for a repaint.
void TzvDesignPanel::DrawFeedback() {
  if (!fPainting) update();
  ShowCommandCursor();
}

void TzvDesignPanel::ShowCommandCursor() {
  // The platform's four-way move cursor of the pan command.
  if (fCore->CommandCursor() == -22)
    setCursor(Qt::SizeAllCursor);
  else if (CADSystem().CurrentActivityKind() == TzvCADSystem::NormalActivity)
    unsetCursor();
}

void TzvDesignPanel::PaintInto(QPainter& painter, const QSize& size) {
  if (QSizeF(size) != QSizeF(fCanvas->Window().Width(), fCanvas->Window().Height())) UpdateWindow(size);
  painter.fillRect(QRect(QPoint(0, 0), size), fBackground);
  fPainting = true;
  fCanvas->Begin(&painter);
  // Every frame starts from the canvas's defaults, whatever the last frame ended with.
  fCanvas->SetPenMode(TzvPenMode::Copy);
  fCanvas->SetPenColor(zvColors::White);
  CADSystem().Paint();
  // The command's marks, rubber band and moving parts over the drawing, exclusive-or white.
  const TzvPenMode mode = fCanvas->PenMode();
  const TzvColor color = fCanvas->PenColor();
  fCanvas->SetPenMode(TzvPenMode::Xor);
  fCanvas->SetPenColor(zvColors::White);
  fCore->PaintFeedback();
  fCanvas->SetPenMode(mode);
  fCanvas->SetPenColor(color);
  fCanvas->End();
  fPainting = false;
}

void TzvDesignPanel::BeginMotion(int restMs) {
  CADSystem().ViewStream().SetStreamFlags(kStreamInMotion);
  fMotionRest.start(restMs);
}

void TzvDesignPanel::paintEvent(QPaintEvent*) {
  // The first look at a model comes at once, sampled if it is very large; the full drawing
  // follows when the events waiting now are done.
  if (!fPaintedOnce) {
    fPaintedOnce = true;
    BeginMotion(0);
  }
  QPainter painter(this);
  PaintInto(painter, size());
}

void TzvDesignPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateWindow(size());
}

bool TzvDesignPanel::FormActive() const { return fFormActive ? fFormActive() : true; }

void TzvDesignPanel::ActivateForm() {
  if (fActivate) fActivate();
  setFocus();
}

void TzvDesignPanel::SetCursor(TzvCursor cursor) {
  switch (cursor) {
    case TzvCursor::Pan: setCursor(Qt::ClosedHandCursor); break;
    case TzvCursor::Rotate: setCursor(Qt::SizeAllCursor); break;
    default: unsetCursor(); break;
  }
}

void TzvDesignPanel::Beep() { QApplication::beep(); }

void TzvDesignPanel::mousePressEvent(QMouseEvent* event) {
  setFocus();
  fCore->MouseDown(ToMouseEvent(*event));
}

void TzvDesignPanel::mouseReleaseEvent(QMouseEvent* event) {
  fCore->MouseUp(ToMouseEvent(*event));
  emit ViewChanged();
}

void TzvDesignPanel::mouseMoveEvent(QMouseEvent* event) {
  // A drag pans, turns or pulls a rubber band: the frames it draws are frames in motion.
  if (event->buttons() != Qt::NoButton) BeginMotion(kMotionRestMs);
  fCore->MouseMove(ToMouseEvent(*event));
}

void TzvDesignPanel::wheelEvent(QWheelEvent* event) {
  TzvWheelEvent e;
  e.Delta = event->angleDelta().y();
  if (e.Delta == 0) return event->ignore();
  e.Shift = ShiftOf(event->modifiers(), event->buttons());
  e.X = event->position().x();
  e.Y = event->position().y();
  BeginMotion(kMotionRestMs);
  if (CADSystem().PanelMouseWheel(e)) {
    event->accept();
    emit ViewChanged();
  } else {
    event->ignore();
  }
}

void TzvDesignPanel::keyPressEvent(QKeyEvent* event) {
  TzvKeyEvent e;
  e.Key = event->key();
  e.Shift = ShiftOf(event->modifiers(), QApplication::mouseButtons());
  if (fCore->KeyDown(e)) {
    BeginMotion(kMotionRestMs);
    emit ViewChanged();
  } else {
    QWidget::keyPressEvent(event);
  }
}
