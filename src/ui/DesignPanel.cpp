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
  fCAD = std::make_unique<TzvCADSystem>(*this, std::move(canvas));
  setObjectName("DesignPanel");
  setAccessibleName("Design drawing");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(120, 90);
  connect(&fSpinTimer, &QTimer::timeout, this, [this] { fCAD->SpinTick(); });
  UpdateWindow(size());
}

TzvDesignPanel::~TzvDesignPanel() {
  fSpinTimer.stop();
  fCAD.reset();
}

void TzvDesignPanel::UpdateWindow(const QSize& size) {
  fCanvas->SetWindow({0.0, 0.0, double(std::max(size.width(), 1)), double(std::max(size.height(), 1))});
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect g = screen->geometry();
    fCanvas->SetDeviceRect({0.0, 0.0, double(g.width()), double(g.height())});
  }
}

void TzvDesignPanel::DrawDesign(TzvCADStream& stream) {
  if (fDraw) fDraw(stream);
}

void TzvDesignPanel::PaintInto(QPainter& painter, const QSize& size) {
  if (QSizeF(size) != QSizeF(fCanvas->Window().Width(), fCanvas->Window().Height())) UpdateWindow(size);
  painter.fillRect(QRect(QPoint(0, 0), size), fBackground);
  fCanvas->Begin(&painter);
  fCAD->Paint();
  fCanvas->End();
}

void TzvDesignPanel::paintEvent(QPaintEvent*) {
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
  fCAD->PanelMouseDown(ToMouseEvent(*event));
}

void TzvDesignPanel::mouseReleaseEvent(QMouseEvent* event) { fCAD->PanelMouseUp(ToMouseEvent(*event)); }

void TzvDesignPanel::mouseMoveEvent(QMouseEvent* event) { fCAD->PanelMouseMove(ToMouseEvent(*event)); }

void TzvDesignPanel::wheelEvent(QWheelEvent* event) {
  TzvWheelEvent e;
  e.Delta = event->angleDelta().y();
  if (e.Delta == 0) return event->ignore();
  e.Shift = ShiftOf(event->modifiers(), event->buttons());
  e.X = event->position().x();
  e.Y = event->position().y();
  if (fCAD->PanelMouseWheel(e))
    event->accept();
  else
    event->ignore();
}

void TzvDesignPanel::keyPressEvent(QKeyEvent* event) {
  TzvKeyEvent e;
  e.Key = event->key();
  e.Shift = ShiftOf(event->modifiers(), QApplication::mouseButtons());
  if (!fCAD->PanelKeyDown(e)) QWidget::keyPressEvent(event);
}
