// The shaded view's triangle stream, its scaling stream and the arc ball.

#include "views/OpenGLPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TmvPoint P(double x, double y, double z) { return MakePoint(x, y, z); }

TmvPoint Apply(const TmvTransform& m, const TmvPoint& p) { return TransformPoint(m, p); }

}  // namespace

TEST(OpenGLStreamTest, TriangleGivesFrontAndBackPolygonOnlyWhenDoubleSided) {
  const std::vector<TmvPoint> triangle = {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)};
  for (bool doubleSided : {true, false}) {
    TzvOpenGLCADStream stream;
    stream.SetDoubleSided(doubleSided);
    stream.Polygon(triangle);
    EXPECT_EQ(stream.PolygonCount(), doubleSided ? 2 : 1);
    ASSERT_EQ(stream.TriangleCount(), doubleSided ? 2 : 1);
    const std::vector<float>& v = stream.Vertices();
    // Front: the right-hand normal +Z at every vertex, points unchanged.
    EXPECT_FLOAT_EQ(v[5], 1.0f);
    EXPECT_FLOAT_EQ(v[2], 0.0f);
    if (doubleSided) {
      // Back: normal -Z and moved 0.001 behind the front (along -n).
      const float* back = v.data() + 3 * TzvOpenGLCADStream::kFloatsPerVertex;
      EXPECT_FLOAT_EQ(back[5], -1.0f);
      EXPECT_FLOAT_EQ(back[2], -0.001f);
    }
  }
}

TEST(OpenGLStreamTest, ClosedFaceIsFannedWithoutTheRepeatedCornerAndLinesDrawNothing) {
  TzvOpenGLCADStream stream;
  stream.SetDoubleSided(false);
  // A face as the face model draws it: four corners and the first again.
  const std::vector<TmvPoint> quad = {P(0, 0, 0), P(2, 0, 0), P(2, 2, 0), P(0, 2, 0), P(0, 0, 0)};
  stream.PointList(quad);
  EXPECT_EQ(stream.TriangleCount(), 2);
  stream.Line(P(0, 0, 0), P(5, 5, 5));
  stream.Polyline(quad);
  stream.PointList(std::vector<TmvPoint>{P(0, 0, 0), P(1, 1, 1)});
  EXPECT_EQ(stream.TriangleCount(), 2);
  EXPECT_EQ(stream.PolygonCount(), 1);
  ASSERT_TRUE(stream.HasExtents());
  EXPECT_DOUBLE_EQ(stream.Size().x, 2.0);
  EXPECT_DOUBLE_EQ(stream.Center().y, 1.0);
}

TEST(OpenGLStreamTest, FitScalesExtentsIntoTheCubeOfDiagonalOnePointSevenFive) {
  TzvOpenGLCADStream solid;
  TzvScaledCADStream scaled(&solid);
  const TzvDrawFunction draw = [](TzvCADStream& s) {
    s.Polygon(std::vector<TmvPoint>{P(0, 0, 0), P(3, 0, 0), P(3, 4, 0)});
  };
  FitScaledStream(scaled, draw);
  EXPECT_DOUBLE_EQ(scaled.ScaleFactor(), 0.35);
  EXPECT_DOUBLE_EQ(scaled.Center().x, 1.5);
  EXPECT_DOUBLE_EQ(scaled.Center().y, 2.0);
  draw(scaled);
  // (3, 4, 0) lands at ((3 - 1.5) * 0.35, (4 - 2) * 0.35, 0).
  const float* third = solid.Vertices().data() + 2 * TzvOpenGLCADStream::kFloatsPerVertex;
  EXPECT_NEAR(third[0], 0.525, 1e-6);
  EXPECT_NEAR(third[1], 0.7, 1e-6);
}

TEST(OpenGLStreamTest, ZeroDiagonalAndEmptyDrawingKeepThePreviousScale) {
  TzvOpenGLCADStream solid;
  TzvScaledCADStream scaled(&solid);
  scaled.SetScaleFactor(0.5);
  FitScaledStream(scaled, [](TzvCADStream&) {});
  EXPECT_DOUBLE_EQ(scaled.ScaleFactor(), 0.5);
  FitScaledStream(scaled, [](TzvCADStream& s) { s.Line(P(2, 2, 2), P(2, 2, 2)); });
  EXPECT_DOUBLE_EQ(scaled.ScaleFactor(), 0.5);
  EXPECT_DOUBLE_EQ(scaled.Center().z, 2.0);
}

TEST(OpenGLStreamTest, ArcBallDragTurnsTheModelAboutTheAxisAcrossTheDrag) {
  TArcBall ball;
  ball.SetBounds(200, 200);
  EXPECT_DOUBLE_EQ(ball.Radius(), 100.0);
  // A point outside the ball is pulled onto its rim; the centre lifts to the pole facing +Z.
  const TmvVector rim = ball.MapToSphere(400, 100);
  EXPECT_DOUBLE_EQ(rim.x, 1.0);
  EXPECT_DOUBLE_EQ(rim.z, 0.0);
  EXPECT_DOUBLE_EQ(ball.MapToSphere(100, 100).z, 1.0);

  // Dragging from the centre to the right rim: the front pole (0, 0, 1) turns towards +X about
  // the Y axis, by twice the arc (the quaternion arc ball's rule): 90 degrees of arc -> 180.
  ball.BeginDrag(100, 100);
  ball.Drag(100 + 100 * std::sin(kPi / 8), 100);  // 22.5 degrees of arc
  const TmvPoint front = Apply(ball.Matrix(), P(0, 0, 1));
  EXPECT_NEAR(front.x, std::sin(kPi / 4), 1e-12);
  EXPECT_NEAR(front.y, 0.0, 1e-12);
  EXPECT_NEAR(front.z, std::cos(kPi / 4), 1e-12);
  ball.EndDrag();

  // A second drag starts from the rotation the first one left.
  ball.BeginDrag(100, 100);
  ball.Drag(100 + 100 * std::sin(kPi / 8), 100);
  const TmvPoint twice = Apply(ball.Matrix(), P(0, 0, 1));
  EXPECT_NEAR(twice.x, 1.0, 1e-12);
  EXPECT_NEAR(twice.z, 0.0, 1e-12);
}

TEST(OpenGLStreamTest, SpinRepeatsTheLastDragStepNotTheWholeDrag) {
  TArcBall ball;
  ball.SetBounds(200, 200);
  ball.BeginDrag(100, 100);
  ball.Drag(100, 100 - 100 * std::sin(kPi / 16));  // upwards, 11.25 degrees of arc
  ball.Drag(100, 100 - 100 * std::sin(kPi / 8));   // the last step: 11.25 more
  ball.EndDrag();
  const TmvPoint before = Apply(ball.Matrix(), P(0, 0, 1));
  EXPECT_NEAR(std::atan2(before.y, before.z), kPi / 4, 1e-12);
  ball.SpinStep();
  const TmvPoint after = Apply(ball.Matrix(), P(0, 0, 1));
  // The step turns by twice its 11.25 degrees of arc.
  EXPECT_NEAR(std::atan2(after.y, after.z), kPi / 4 + kPi / 8, 1e-12);
  EXPECT_NEAR(after.x, 0.0, 1e-12);
}

TEST(OpenGLStreamTest, TinyDragTurnsNothing) {
  TArcBall ball;
  ball.SetBounds(300, 300);
  ball.BeginDrag(150, 150);
  ball.Drag(150, 150);
  const TmvTransform m = ball.Matrix();
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(m.m[i], Identity().m[i]);
}
