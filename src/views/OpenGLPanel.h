#pragma once
// The toolkit-free half of the shaded solid view: the arc ball that turns the model with the
// mouse, the drawing stream that turns every filled polygon of a design into lit triangles,
// and the scaling stream that centres and normalises the design in front of it. The desktop
// program's OpenGL widget uploads the stream's triangles once and draws them every frame with
// the arc ball's matrix.
//
//   TzvOpenGLCADStream solid;                       // collects triangles
//   TzvScaledCADStream scaled(&solid);              // (p - centre) * scale, then on
//   FitScaledStream(scaled, draw);                  // into a cube of diagonal 1.75
//   draw(scaled);                                   // faces become triangles
//   solid.Vertices();                               // x y z nx ny nz per vertex

#include "foundation/ZelMath.h"
#include "views/ZelCADStream.h"

#include <span>
#include <vector>

/// The quaternion arc ball: a drag from one panel point to another turns the model about the
/// axis perpendicular to both points lifted onto a sphere over the panel. The sphere's centre
/// is the panel's centre and its radius half the panel's width; the viewer looks along -Z, so
/// the lifted point lies on the hemisphere facing +Z.
class TArcBall {
 public:
  /// Panel size in pixels: centre at the middle, radius half the width.
  void SetBounds(double width, double height);
  double Radius() const { return FRadius; }

  /// A drag starts at a panel point (pixels, y downwards).
  void BeginDrag(double x, double y);
  /// The rotation from the drag's start to this point, after the rotation the drag started with.
  void Drag(double x, double y);
  void EndDrag() { FDragging = false; }
  bool Dragging() const { return FDragging; }

  /// Repeats the last drag step (the turn between the last two drag points) once more.
  void SpinStep();

  /// The model rotation (row vectors: p' = p * Matrix()).
  const TmvTransform& Matrix() const { return FMatrix; }
  void SetMatrix(const TmvTransform& m);
  const TmvTransform& StepMatrix() const { return FStep; }

  /// A panel point lifted onto the unit sphere (on its rim when outside the ball).
  TmvVector MapToSphere(double x, double y) const;

 private:
  double FCenterX = 0.5, FCenterY = 0.5, FRadius = 0.5;
  bool FDragging = false;
  TmvVector FStart{};
  TmvVector FPrevious{};
  TmvTransform FLast;    // the rotation when the drag started
  TmvTransform FMatrix;  // the current rotation
  TmvTransform FStep;    // the last drag step, repeated by spinning
};

/// Rotation (row-vector form) that turns unit vector `from` onto unit vector `to` about their
/// common perpendicular: the arc ball's quaternion (cross, dot) as a matrix. Parallel or zero
/// vectors give the identity.
TmvTransform ArcBallRotation(const TmvVector& from, const TmvVector& to);

/// Collects every filled polygon (point lists and polygons) as lit triangles: a fan over the
/// polygon's corners with the polygon's unit normal at every vertex. A double-sided stream
/// draws each polygon twice, the second time moved by -0.001 x normal and facing the other
/// way, so that both sides are lit. Lines, texts and markers draw nothing. It also keeps the
/// bounding box of the points it was given.
class TzvOpenGLCADStream : public TzvCADStream {
 public:
  /// Floats per vertex: position x y z, normal x y z.
  static constexpr int kFloatsPerVertex = 6;

  bool DoubleSided() const { return FDoubleSided; }
  void SetDoubleSided(bool b) { FDoubleSided = b; }

  void PointList(std::span<const TmvPoint> points) override { AddPolygon(points); }
  void Polygon(std::span<const TmvPoint> points) override { AddPolygon(points); }
  void Polyline(std::span<const TmvPoint>) override {}

  /// Grows the bounding box.
  void AddPoints(std::span<const TmvPoint> points);
  bool HasExtents() const { return FBox.Valid; }
  TmvPoint Center() const { return FBox.Center(); }
  TmvVector Size() const { return FBox.Size(); }

  /// Forgets every triangle and the bounding box.
  void Clear();
  /// Polygons drawn, a double-sided polygon counting twice.
  int PolygonCount() const { return FPolygons; }
  int TriangleCount() const { return static_cast<int>(FVertices.size() / (3 * kFloatsPerVertex)); }
  const std::vector<float>& Vertices() const { return FVertices; }

 private:
  void AddPolygon(std::span<const TmvPoint> points);
  void AddFan(std::span<const TmvPoint> points, const TmvVector& normal, const TmvVector& shift);
  void AddVertex(const TmvPoint& p, const TmvVector& n);

  bool FDoubleSided = true;
  TzvExtents FBox;
  int FPolygons = 0;
  std::vector<float> FVertices;
};

/// Maps every point to (p - centre) x scale before passing it on.
class TzvScaledCADStream : public TzvTransformedCADStream {
 public:
  explicit TzvScaledCADStream(TzvCADStream* target) : TzvTransformedCADStream(target, Identity()) {}
  const TmvPoint& Center() const { return FCenter; }
  double ScaleFactor() const { return FScale; }
  void SetCenter(const TmvPoint& c);
  void SetScaleFactor(double s);

 private:
  void Update();
  TmvPoint FCenter = MakePoint(0.0, 0.0, 0.0);
  double FScale = 1.0;
};

/// The diagonal of the cube a fitted model fills.
inline constexpr double kOpenGLFitDiagonal = 1.75;

/// Measures what `draw` draws and sets the stream's centre to the middle of that box and its
/// scale to 1.75 / diagonal. An empty drawing or a zero diagonal keeps the previous scale.
void FitScaledStream(TzvScaledCADStream& stream, const TzvDrawFunction& draw);
