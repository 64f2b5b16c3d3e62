// The "Solid" page: the shaded cube in the solid colour, the square placement, the arc ball
// with Ctrl-release spin, and the page that explains why OpenGL could not be used.

#include "ui/OpenGLDesignPanel.h"

#include "foundation/ZelOptions.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include "QtTestApplication.h"
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// The six faces of the axis-aligned cube [0, 1]^3, each wound outwards.
void DrawUnitCube(TzvCADStream& s) {
  using Face = std::array<TmvPoint, 4>;
  auto p = [](double x, double y, double z) { return MakePoint(x, y, z); };
  const std::array<Face, 6> faces = {{
      {p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)},  // +Z, faces the viewer
      {p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)},  // -Z
      {p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)},  // +X
      {p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0)},  // -X
      {p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0)},  // +Y
      {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)},  // -Y
  }};
  for (const Face& f : faces) s.Polygon(f);
}

// Sets an option for the length of a test.
class ScopedColor {
 public:
  ScopedColor(TzvColorGlobalVariable& v, TzvColor c) : FVar(v), FOld(v.Value()) { FVar.SetValue(c); }
  ~ScopedColor() { FVar.SetValue(FOld); }

 private:
  TzvColorGlobalVariable& FVar;
  TzvColor FOld;
};

class OpenGLDesignPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    reason_ = TzvOpenGLDesignPanel::ProbeOpenGL();
  }
  bool HasOpenGL() const { return reason_.isEmpty(); }
  QString reason_;
};

#define REQUIRE_OPENGL()                                                                            \
  if (!HasOpenGL()) GTEST_SKIP() << "OpenGL is not available on this display (" << reason_.toStdString() \
                                 << "); run the tests under Xvfb to render the solid"

void ExpectColor(const QImage& image, int x, int y, int r, int g, int b, const char* where) {
  const QColor c = image.pixelColor(x, y);
  EXPECT_NEAR(c.red(), r, 3) << where;
  EXPECT_NEAR(c.green(), g, 3) << where;
  EXPECT_NEAR(c.blue(), b, 3) << where;
}

}  // namespace

TEST_F(OpenGLDesignPanelTest, CubeIsShadedInTheSolidColourOnTheBackground) {
  REQUIRE_OPENGL();
  TzvOptionVariables& options = TzvOptionVariables::Instance();
  ScopedColor solid(options.OpenGLSolidColor, MakeColor(100, 50, 150));
  ScopedColor background(options.OpenGLSolidBackgroundColor, MakeColor(128, 128, 128));

  TzvOpenGLDesignPanel host;
  host.resize(200, 200);
  host.SetDrawFunction(DrawUnitCube);
  host.show();
  ASSERT_NE(host.DrawPanel(), nullptr);
  TzvOpenGLDrawPanel& panel = *host.DrawPanel();
  EXPECT_EQ(panel.TriangleCount(), 6 * 2 * 2);  // six quads, two triangles, both sides

  // Facing the viewer, the front face takes the full light: (0.4 ambient + 1.0 diffuse) x colour.
  QImage image = panel.grabFramebuffer();
  ASSERT_EQ(image.width(), 200);
  ExpectColor(image, 100, 100, 140, 70, 210, "centre of the front face");
  // The cube fills a square of side 1.75 / sqrt(3) of the 2-unit view: corners stay background.
  ExpectColor(image, 5, 5, 128, 128, 128, "corner");
  ExpectColor(image, 100, 20, 128, 128, 128, "above the cube");

  // Turned 60 degrees about Y, the front face gets cos 60 of the light: 0.9 x colour.
  TmvTransform turn;
  turn(0, 0) = turn(2, 2) = std::cos(kPi / 3);
  turn(0, 2) = -std::sin(kPi / 3);
  turn(2, 0) = std::sin(kPi / 3);
  panel.SetModelMatrix(turn);
  image = panel.grabFramebuffer();
  // The front face now shows on the left half (the +X face turned away or to the right).
  const QColor left = image.pixelColor(80, 100);
  const QColor right = image.pixelColor(120, 100);
  const bool frontLeft = std::abs(left.red() - 90) <= 3 && std::abs(left.blue() - 135) <= 3;
  const bool frontRight = std::abs(right.red() - 90) <= 3 && std::abs(right.blue() - 135) <= 3;
  EXPECT_TRUE(frontLeft || frontRight) << "no face lit at cos 60: left " << left.name().toStdString()
                                       << " right " << right.name().toStdString();

  // Plain colours: the default grey material on black.
  panel.SetModelMatrix(Identity());
  panel.SetPlainColors(true);
  image = panel.grabFramebuffer();
  ExpectColor(image, 100, 100, 224, 224, 224, "plain front face");
  ExpectColor(image, 5, 5, 0, 0, 0, "plain background");
}

TEST_F(OpenGLDesignPanelTest, DrawPanelStaysSquareAndCentredInItsHost) {
  REQUIRE_OPENGL();
  TzvOpenGLDesignPanel host;
  host.resize(400, 300);
  host.show();
  ASSERT_NE(host.DrawPanel(), nullptr);
  EXPECT_EQ(host.DrawPanel()->geometry(), QRect(50, 0, 300, 300));
  host.resize(200, 500);
  EXPECT_EQ(host.DrawPanel()->geometry(), QRect(0, 150, 200, 200));
}

TEST_F(OpenGLDesignPanelTest, DragTurnsTheModelAndCtrlReleaseSpinsItUntilTheNextPress) {
  REQUIRE_OPENGL();
  TzvOpenGLDesignPanel host;
  host.resize(300, 300);
  host.SetDrawFunction(DrawUnitCube);
  host.show();
  ASSERT_NE(host.DrawPanel(), nullptr);
  TzvOpenGLDrawPanel& panel = *host.DrawPanel();
  auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers mods) {
    QMouseEvent e(type, at, panel.mapToGlobal(at), button, buttons, mods);
    QCoreApplication::sendEvent(&panel, &e);
  };
  send(QEvent::MouseButtonPress, {150, 150}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  send(QEvent::MouseMove, {180, 150}, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  send(QEvent::MouseButtonRelease, {180, 150}, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
  const TmvTransform dragged = panel.ModelMatrix();
  EXPECT_GT(TransformPoint(dragged, MakePoint(0, 0, 1)).x, 0.1) << "a drag to the right turns the front right";
  ASSERT_TRUE(panel.Spinning());

  panel.Spin();
  EXPECT_GT(TransformPoint(panel.ModelMatrix(), MakePoint(0, 0, 1)).x,
            TransformPoint(dragged, MakePoint(0, 0, 1)).x);

  // A press stops the spin; a release without Ctrl does not start it again.
  send(QEvent::MouseButtonPress, {150, 150}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(panel.Spinning());
  send(QEvent::MouseButtonRelease, {150, 150}, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_FALSE(panel.Spinning());
}

TEST_F(OpenGLDesignPanelTest, FailureShowsTheReasonOnThePageInsteadOfEndingTheProgram) {
  TzvOpenGLDesignPanel host;
  host.resize(300, 200);
  host.SetDrawFunction(DrawUnitCube);
  host.show();
  if (HasOpenGL()) {
    // A context that comes up but cannot build its shaders fails later, from the draw panel.
    ASSERT_NE(host.DrawPanel(), nullptr);
    emit host.DrawPanel()->Failed(QStringLiteral("shader compilation failed"));
    reason_ = QStringLiteral("shader compilation failed");
  }
  EXPECT_EQ(host.DrawPanel(), nullptr);
  ASSERT_NE(host.FailureLabel(), nullptr);
  const QString text = host.FailureLabel()->text();
  EXPECT_TRUE(text.startsWith("The shaded view is not available: ")) << text.toStdString();
  EXPECT_TRUE(text.contains(reason_)) << text.toStdString();
  EXPECT_EQ(host.FailureLabel()->geometry(), host.rect());
  // The page goes on taking designs and rebuilds without a surface to draw on.
  host.SetDrawFunction(DrawUnitCube);
  host.Rebuild();
  EXPECT_EQ(host.DrawPanel(), nullptr);
}
