#pragma once
// What the tests that drive a drawing panel with the mouse share: the main window shown at a
// fixed size, Escape routed through the program's key hook, forms docked as the program docks
// them, no shaded page, and panels seen from above at 40 pixels per unit.
#include <QtTest/QTest>
#include <cmath>
#include <memory>

#include "ShellTestSupport.h"
#include "foundation/ZelGeometry.h"
#include "shell/FormPresenter.h"
#include "ui/ApplicationHook.h"
#include "ui/DesignPanel.h"

namespace shelltest {

inline QPoint Pixel(const Tmv2DPoint& p) { return QPoint(int(std::lround(p.x)), int(std::lround(p.y))); }

class PanelTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The shaded "Solid" page is not the subject here, and a shown QOpenGLWidget brings the
    // offscreen platform down when a GL display is present (the test command runs under Xvfb).
    TzvOptionVariables::Instance().DisplaySolids.SetValue(false);
    keys = std::make_unique<TzvApplicationKeyHook>();
    presenter = std::make_unique<TzvDockFormPresenter>(*main);
    main->resize(1200, 800);
    main->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    presenter.reset();
    ShellTest::TearDown();
    keys.reset();
  }
  // The panel shows the XY plane from above, 40 pixels per unit, the origin at (1, 1).
  void LookFromAbove(TzvDesignPanel* shown) {
    panel = shown;
    panel->View().SetViewDirection(TzvViewManager::XY);
    panel->View().SetScale(40.0);
    panel->View().SetOrigin(MakePoint(1, 1, 0));
  }

  std::unique_ptr<TzvApplicationKeyHook> keys;
  std::unique_ptr<TzvDockFormPresenter> presenter;
  TzvDesignPanel* panel = nullptr;
};

}  // namespace shelltest
