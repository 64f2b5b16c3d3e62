// Arc ball, OpenGL triangle stream and scaling stream of the shaded solid view.

#include "views/OpenGLPanel.h"

#include <cmath>

namespace {

// Vectors shorter than this are taken as zero, so that a drag that barely moved turns nothing.
constexpr double kArcBallEpsilon = 1e-5;

// The unit quaternion (x, y, z, w) as a rotation in row-vector form (p' = p * M).
TmvTransform QuaternionMatrix(double x, double y, double z, double w) {
  const double n = x * x + y * y + z * z + w * w;
  const double s = n > 0.0 ? 2.0 / n : 0.0;
  const double xs = x * s, ys = y * s, zs = z * s;
  const double wx = w * xs, wy = w * ys, wz = w * zs;
  const double xx = x * xs, xy = x * ys, xz = x * zs;
  const double yy = y * ys, yz = y * zs, zz = z * zs;
  // Column-vector rotation R; the row-vector form stores its transpose.
  const double r[3][3] = {{1.0 - (yy + zz), xy - wz, xz + wy},
                          {xy + wz, 1.0 - (xx + zz), yz - wx},
                          {xz - wy, yz + wx, 1.0 - (xx + yy)}};
  TmvTransform m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m(i, j) = r[j][i];
  return m;
}

// The polygon's normal by Newell's rule: the sum over its edges, exact for planar polygons and
// a fair average for slightly warped ones.
TmvVector PolygonNormal(std::span<const TmvPoint> points) {
  TmvVector n{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TmvPoint& a = points[i];
    const TmvPoint& b = points[(i + 1) % points.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return Normalize(n);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Arc ball

TmvTransform ArcBallRotation(const TmvVector& from, const TmvVector& to) {
  const TmvVector axis = Cross(from, to);
  if (Length(axis) < kArcBallEpsilon) return Identity();
  return QuaternionMatrix(axis.x, axis.y, axis.z, Dot(from, to));
}

void TArcBall::SetBounds(double width, double height) {
  FCenterX = width / 2.0;
  FCenterY = height / 2.0;
  FRadius = width > 0.0 ? width / 2.0 : 0.5;
}

TmvVector TArcBall::MapToSphere(double x, double y) const {
  const double px = (x - FCenterX) / FRadius;
  const double py = (FCenterY - y) / FRadius;
  const double length2 = px * px + py * py;
  if (length2 > 1.0) {
    const double k = 1.0 / std::sqrt(length2);
    return MakeVector(px * k, py * k, 0.0);
  }
  return MakeVector(px, py, std::sqrt(1.0 - length2));
}

void TArcBall::BeginDrag(double x, double y) {
  FDragging = true;
  FLast = FMatrix;
  FStart = MapToSphere(x, y);
  FPrevious = FStart;
  FStep = Identity();
}

void TArcBall::Drag(double x, double y) {
  if (!FDragging) return;
  const TmvVector to = MapToSphere(x, y);
  FStep = ArcBallRotation(FPrevious, to);
  FPrevious = to;
  FMatrix = Multiply(FLast, ArcBallRotation(FStart, to));
}

void TArcBall::SpinStep() { FMatrix = Multiply(FMatrix, FStep); }

void TArcBall::SetMatrix(const TmvTransform& m) {
  FMatrix = m;
  FLast = m;
}

// ---------------------------------------------------------------------------------------------
// OpenGL stream

void TzvOpenGLCADStream::AddPoints(std::span<const TmvPoint> points) {
  for (const TmvPoint& p : points) FBox.Add(p);
}

void TzvOpenGLCADStream::Clear() {
  FBox = {};
  FPolygons = 0;
  FVertices.clear();
}

void TzvOpenGLCADStream::AddPolygon(std::span<const TmvPoint> points) {
  // Faces arrive closed (the first corner repeated at the end); the repeat adds no corner.
  if (points.size() > 1 && SamePoint(points.front(), points.back())) points = points.first(points.size() - 1);
  if (points.size() < 3) return;
  AddPoints(points);
  const TmvVector n = PolygonNormal(points);
  AddFan(points, n, ZeroVector());
  if (FDoubleSided) AddFan(points, Negate(n), Scale(n, -0.001));
}

void TzvOpenGLCADStream::AddFan(std::span<const TmvPoint> points, const TmvVector& normal, const TmvVector& shift) {
  ++FPolygons;
  // The back face runs the other way round, so that it faces the other side too.
  const bool reverse = shift.x != 0.0 || shift.y != 0.0 || shift.z != 0.0;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    AddVertex(points[0] + shift, normal);
    AddVertex(points[reverse ? i + 1 : i] + shift, normal);
    AddVertex(points[reverse ? i : i + 1] + shift, normal);
  }
}

void TzvOpenGLCADStream::AddVertex(const TmvPoint& p, const TmvVector& n) {
  const float v[kFloatsPerVertex] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                                     static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
  FVertices.insert(FVertices.end(), std::begin(v), std::end(v));
}

// ---------------------------------------------------------------------------------------------
// Scaling stream

void TzvScaledCADStream::SetCenter(const TmvPoint& c) {
  FCenter = c;
  Update();
}

void TzvScaledCADStream::SetScaleFactor(double s) {
  FScale = s;
  Update();
}

void TzvScaledCADStream::Update() {
  TmvTransform scale;
  scale(0, 0) = scale(1, 1) = scale(2, 2) = FScale;
  SetTransform(Multiply(Translation(-FCenter.x, -FCenter.y, -FCenter.z), scale));
}

void FitScaledStream(TzvScaledCADStream& stream, const TzvDrawFunction& draw) {
  const TzvExtents box = TzvExtentsCADStream::Measure(draw);
  if (!box.Valid) return;
  stream.SetCenter(box.Center());
  const double d = Length(box.Size());
  if (!IsZero(d)) stream.SetScaleFactor(kOpenGLFitDiagonal / d);
}
