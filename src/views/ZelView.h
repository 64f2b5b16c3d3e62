#pragma once
// Views: the projection from world coordinates to a canvas's output coordinates, with the
// navigation state (view direction, origin, scale, extents, working plane), the zoom and pan
// operations, the arc ball, the user coordinate system and the standard view directions.

#include "foundation/ZelGeometry.h"
#include "foundation/ZelLine.h"
#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"
#include "views/ZelCanvas.h"

#include <array>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised for a view direction index outside the registered directions ("Invalid view").
class EzvInvalidViewException : public std::runtime_error {
 public:
  EzvInvalidViewException() : std::runtime_error("Invalid view") {}
};

// Something that supplies a custom plane (its local XY plane) for the user coordinates.
class TzvPlaneSource : public TzvEventObject {
 public:
  virtual TmvTransform PlaneTransform() const = 0;
};

// A plane described by a frame: the frame's local XY plane.
class TzvTransformPlane : public TzvPlaneSource {
 public:
  TzvTransformPlane() = default;
  explicit TzvTransformPlane(const TmvTransform& frame) : FFrame(frame) {}
  TmvTransform PlaneTransform() const override { return FFrame; }
  const TmvTransform& Frame() const { return FFrame; }
  void SetFrame(const TmvTransform& frame) { FFrame = frame; }
  void Assign(const TzvTransformPlane& other) { FFrame = other.FFrame; }

 private:
  TmvTransform FFrame = Identity();
};

// The user coordinate system used when points are picked: a plane kind (XY, ZX, YZ frame or a
// custom plane), a user transform on top, and the depth rules for the working plane.
class TzvUserCoordinates : public TzvEventObject {
 public:
  enum : std::uint8_t { XYPlane = 0, ZXPlane = 1, YZPlane = 2, CustomPlane = 3 };

  TzvUserCoordinates() = default;
  ~TzvUserCoordinates() override;
  TzvUserCoordinates(const TzvUserCoordinates&) = delete;
  TzvUserCoordinates& operator=(const TzvUserCoordinates&) = delete;

  const TmvTransform& UserTransform() const { return FUserTransform; }
  void SetUserTransform(const TmvTransform& t);
  std::uint8_t PlaneKind() const { return FPlaneKind; }
  void SetPlaneKind(std::uint8_t kind);
  bool LockDepth() const { return FLockDepth; }
  void SetLockDepth(bool on);
  bool UseDepth() const { return FUseDepth; }
  void SetUseDepth(bool on) { FUseDepth = on; }
  bool DepthLocked() const { return FDepthLocked; }
  double LockedDepth() const { return FLockedDepth; }

  // The watched plane source (cleared when the source is destroyed); setting one makes the
  // plane kind custom.
  TzvPlaneSource* PlaneSource() const { return FPlaneSource; }
  void SetPlaneSource(TzvPlaneSource* source);
  void SupporterDeleting(TzvEventObject* supporter) override;
  // The own custom plane, used when there is no source; setting it makes the kind custom.
  const TmvTransform& OwnPlane() const { return FOwnPlane; }
  void SetCustomPlane(const TmvTransform& t);

  TmvTransform PlaneTransform() const;
  // Multiply(PlaneTransform, UserTransform).
  TmvTransform CoordinateTransform() const;
  // Offset from the user plane to the plane through p (or the locked depth), as a world vector.
  // Locks the depth on the first call after the lock state was cleared.
  TmvVector DepthOffset(const TmvPoint& p);
  // The working plane parallel to the user plane through p (at the locked depth when locked).
  TmvTransform PlaneThrough(const TmvPoint& p);

  void Assign(const TzvUserCoordinates& other);
  std::unique_ptr<TzvUserCoordinates> Clone() const;

 private:
  void WatchSource(TzvPlaneSource* source);

  TmvTransform FUserTransform = Identity();
  std::uint8_t FPlaneKind = XYPlane;
  bool FLockDepth = true;
  bool FUseDepth = true;
  bool FDepthLocked = false;
  double FLockedDepth = 0.0;
  TzvPlaneSource* FPlaneSource = nullptr;
  TmvTransform FOwnPlane = Identity();
};

// A named standard view direction.
class TzvViewDirection : public TzvEventObject {
 public:
  TzvViewDirection(std::string name, const TmvTransform& t) : FName(std::move(name)), FTransform(t) {}
  const std::string& Name() const { return FName; }
  const TmvTransform& Transform() const { return FTransform; }

 private:
  std::string FName;
  TmvTransform FTransform;
};

// The registered view directions, 0-based in registration order. The global instance holds the
// eight standard directions ("Isometric", "XY", "XZ", "YZ", "Y+X+", then three isometrics).
class TzvViewManager : public TzvEventObject {
 public:
  enum : int { Isometric = 0, XY = 1, XZ = 2, YZ = 3, YPlusXPlus = 4, IsoXPlusYMinus = 5,
               IsoXMinusYMinus = 6, IsoXMinusYPlus = 7 };

  static TzvViewManager& Instance();
  // A manager holding the eight standard directions.
  static std::unique_ptr<TzvViewManager> WithStandardDirections();

  int Add(std::unique_ptr<TzvViewDirection> direction);
  int Register(std::string name, const TmvTransform& t);
  int Count() const { return static_cast<int>(FDirections.size()); }
  // Throws EzvInvalidViewException outside 0 .. Count() - 1.
  const TzvViewDirection& Direction(int index) const;
  TmvTransform DirectionTransform(int index) const { return Direction(index).Transform(); }
  // The first direction whose transform equals t within tolerance, -1 when none. O(count).
  int IndexOfTransform(const TmvTransform& t) const;

 private:
  std::vector<std::unique_ptr<TzvViewDirection>> FDirections;
};

// The angle of the isometric directions: pi/2 + arctan(1/sqrt 2).
inline constexpr double zvIsometricElevation = 2.186276035465284;

// Offsets of a box drawn around a projected point, in whole output units.
struct TzvBoxMargins {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The base view: identity transform, origin (0, 0, 0), scale 1; every 3D operation projects
// through the virtual ViewTransform, Origin and Scale.
class TzvView : public TzvEventObject {
 public:
  TzvView() = default;
  explicit TzvView(TzvCanvas* canvas) : FCanvas(canvas) {}
  // A plain view without canvas, for code that needs a view but draws nowhere.
  static TzvView& Global();
  ~TzvView() override;
  TzvView(const TzvView&) = delete;
  TzvView& operator=(const TzvView&) = delete;

  // The output surface (not owned unless adopted). A view releases an adopted canvas when it
  // is destroyed or when SetCanvas replaces it; a canvas shared by several views is owned by
  // their owner and only set (never adopted).
  TzvCanvas* Canvas() const { return FCanvas; }
  void SetCanvas(TzvCanvas* canvas);
  void AdoptCanvas(std::unique_ptr<TzvCanvas> canvas);

  virtual TmvTransform ViewTransform() const { return Identity(); }
  virtual void SetViewTransform(const TmvTransform&) {}
  // The index of the first registered direction equal to the view transform, -1 when none.
  int ViewDirectionIndex(const TzvViewManager& manager = TzvViewManager::Instance()) const;
  // Throws EzvInvalidViewException for an unknown index.
  void SetViewDirection(int index, const TzvViewManager& manager = TzvViewManager::Instance());

  virtual TmvPoint Origin() const { return MakePoint(0.0, 0.0, 0.0); }
  virtual void SetOrigin(const TmvPoint&) {}
  virtual double Scale() const { return 1.0; }
  virtual void SetScale(double) {}
  virtual TmvPoint RotationCenter() const { return MakePoint(0.0, 0.0, 0.0); }
  virtual void SetRotationCenter(const TmvPoint&) {}
  static TmvPoint DefaultExtentsMax() { return MakePoint(1000.0, 1400.0, 500.0); }

  virtual TzvUserCoordinates* UserCoordinates() const { return nullptr; }
  std::uint8_t PlaneKind() const;
  void SetPlaneKind(std::uint8_t kind);
  TzvPlaneSource* PlaneSource() const;
  void SetPlaneSource(TzvPlaneSource* source);
  TmvTransform CustomPlane() const;
  void SetCustomPlane(const TmvTransform& t);
  virtual TzvTransformPlane* WorkingPlane() const { return nullptr; }
  // Sets the working plane to the user plane through p and returns it (identity without user
  // coordinates).
  TmvTransform WorkingPlaneThrough(const TmvPoint& p);

  TzvRect2D Window() const;
  TzvRect2D DeviceRect() const;
  Tmv2DPoint WindowCenter() const;
  TmvVector ScreenDirection() const;
  // The screen direction carried into world coordinates; false when it cannot be normalised.
  bool WorldViewDirection(TmvVector& out) const;
  // The line through p along the world view direction.
  TmvLine ViewLineThrough(const TmvPoint& p) const;

  // Output coordinates of a world point (the depth is dropped).
  Tmv2DPoint Project(const TmvPoint& p) const;
  // The world point at output (x, y) and view depth z.
  TmvPoint Unproject(const TmvPoint& screen) const;
  // The line from Unproject(x, y, 0) to Unproject(x, y, -1).
  TmvLine PickRay(double x, double y) const;
  // The world point under (x, y) on the working plane through `point`; false (and the ray's
  // start) when the ray runs parallel to the plane. The base view answers Unproject(x, y, 0).
  virtual bool ScreenToPlane(TmvPoint& point, double x, double y);

  // 2D drawing in output coordinates, forwarded to the canvas.
  void Pixel(double x, double y);
  void Circle(double x, double y, double radius);
  void MoveTo2D(double x, double y);
  void LineTo2D(double x, double y);
  void Line2D(double x1, double y1, double x2, double y2);
  void Rectangle2D(double x1, double y1, double x2, double y2);
  void Text2D(std::string_view text, TzvTextCodes codes, double gap, double x, double y);
  void SegmentText2D(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap);
  void Polyline2D(std::span<const Tmv2DPoint> points);
  void Polygon2D(std::span<const Tmv2DPoint> points);

  // 3D drawing: project, then the 2D call.
  void DrawPoint(const TmvPoint& p);
  void DrawMarker(const TmvPoint& p, double radius);
  void DrawBox(const TmvPoint& p, TzvBoxMargins margins);
  void DrawLine(const TmvPoint& p1, const TmvPoint& p2);
  void MoveTo(const TmvPoint& p);
  void LineTo(const TmvPoint& p);
  void DrawPointList(std::span<const TmvPoint> points);
  void DrawPolyline(std::span<const TmvPoint> points);
  void DrawPolygon(std::span<const TmvPoint> points);
  void DrawText(std::string_view text, const TmvPoint& p, TzvTextCodes codes, double gap);
  void DrawSegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap);

  // Zoom and pan; the base view has no navigation state, so these only reach the virtual
  // ZoomWindow, ZoomAbout and PanBy, which do nothing here.
  virtual void ZoomAbout(const TzvRect2D& window, double cx, double cy, double f);
  virtual void ZoomWindow(const TzvRect2D& window, const TzvRect2D& target);
  virtual void ZoomExtentsMargin(const TmvPoint& min, const TmvPoint& max, double margin);
  void ZoomExtents(const TmvPoint& min, const TmvPoint& max);
  void ZoomByFactor(double f);
  void ZoomAboutPoint(double px, double py, double f);
  void ZoomDefault();
  void ZoomAboutCenter(double cx, double cy, double f);
  void ZoomRectangle(double x1, double y1, double x2, double y2);
  void Pan(double fx, double fy);
  virtual void PanBy(const TmvVector&) {}

  // The arc ball: the ball point under screen point p for the view transform T, in world
  // coordinates, and the rotation that turns the ball from p1 to p2.
  TmvVector ArcBallPoint(const Tmv2DPoint& p, const TmvTransform& t) const;
  TmvTransform ArcBallRotation(const Tmv2DPoint& p1, const Tmv2DPoint& p2, const TmvTransform& t) const;

  // Signals, raised with the pack (view).
  static constexpr TzvSignalTag SignalTransformChanged{"TransformChanged"};
  static constexpr TzvSignalTag SignalScaleChanged{"ScaleChanged"};
  static constexpr TzvSignalTag SignalRefreshRequested{"RefreshRequested"};
  // Asks the panels showing this view to redraw (SignalRefreshRequested).
  void Refresh();

 protected:
  void NotifyTransformChanged();
  void NotifyScaleChanged();

 private:
  TzvCanvas* FCanvas = nullptr;
  TzvOwned<TzvCanvas> FOwnedCanvas;
  std::vector<Tmv2DPoint> FScratch;  // projected polygon, reused between calls
};

// A view with its own origin (output units), scale (output units per world unit), extents,
// rotation centre and user coordinates.
class TzvScaledView : public TzvView {
 public:
  TzvScaledView();
  explicit TzvScaledView(TzvCanvas* canvas);
  ~TzvScaledView() override;

  TmvPoint Origin() const override { return FOrigin; }
  void SetOrigin(const TmvPoint& o) override { FOrigin = o; }
  double Scale() const override { return FScale; }
  void SetScale(double s) override;
  TmvPoint RotationCenter() const override { return FRotationCenter; }
  void SetRotationCenter(const TmvPoint& c) override { FRotationCenter = c; }
  const TmvPoint& ExtentsMin() const { return FExtentsMin; }
  const TmvPoint& ExtentsMax() const { return FExtentsMax; }
  TzvUserCoordinates* UserCoordinates() const override { return FUserCoordinates.get(); }

  void ZoomAbout(const TzvRect2D& window, double cx, double cy, double f) override;
  void ZoomWindow(const TzvRect2D& window, const TzvRect2D& target) override;
  void ZoomExtentsMargin(const TmvPoint& min, const TmvPoint& max, double margin) override;
  void PanBy(const TmvVector& v) override;

 private:
  TmvPoint FOrigin = MakePoint(0.0, 0.0, 0.0);
  double FScale = 1.0;
  TmvPoint FExtentsMin = MakePoint(0.0, 0.0, 0.0);
  TmvPoint FExtentsMax = MakePoint(1.0, 1.0, 1.0);
  TmvPoint FRotationCenter = MakePoint(0.0, 0.0, 0.0);
  std::unique_ptr<TzvUserCoordinates> FUserCoordinates;
};

// The view of the drawing panels: a free view transform and a working plane.
class Tzv3DView : public TzvScaledView {
 public:
  Tzv3DView();
  explicit Tzv3DView(TzvCanvas* canvas);
  ~Tzv3DView() override;

  TmvTransform ViewTransform() const override { return FTransform; }
  // Stores t and emits TransformChanged.
  void SetViewTransform(const TmvTransform& t) override;
  // Stores t without the signal (used while a drag turns the view).
  void SetViewTransformSilently(const TmvTransform& t) { FTransform = t; }
  TzvTransformPlane* WorkingPlane() const override { return FWorkingPlane.get(); }
  bool ScreenToPlane(TmvPoint& point, double x, double y) override;

 private:
  TmvTransform FTransform = Identity();
  std::unique_ptr<TzvTransformPlane> FWorkingPlane;
};

// A vector read from a view when asked: the world direction the view looks along (the zero
// vector without a view). The view must outlive the provider.
class TmvViewVector final : public TmvVectorProvider {
 public:
  explicit TmvViewVector(const TzvView* view) : FView(view) {}
  TmvVector Value() const override;

 private:
  const TzvView* FView;
};

// Colours per draw state (0 to 8): one table for pens and one for fills.
class TzvDrawColorPacket : public TzvEventObject {
 public:
  static constexpr int StateCount = 9;
  TzvDrawColorPacket();  // the default colours
  explicit TzvDrawColorPacket(const std::array<TzvColor, StateCount>& colors);
  TzvColor PenColor(int state) const { return FPens[Slot(state)]; }
  TzvColor FillColor(int state) const { return FFills[Slot(state)]; }
  void SetColor(int state, TzvColor c);
  void SetColors(int state, TzvColor pen, TzvColor fill);

  static const TzvDrawColorPacket& Default();
  // The default packet with states 1 and 3 changed.
  static const TzvDrawColorPacket& Second();
  static const TzvDrawColorPacket& AllBlack();

 private:
  // Only the low 7 bits of a state count; states beyond the table read its last entry.
  static int Slot(int state);
  std::array<TzvColor, StateCount> FPens{};
  std::array<TzvColor, StateCount> FFills{};
};

class TzvCADStream;
class TzvCADScale;

// Applies a draw state's colours of a colour packet to a view's canvas or to a stream.
class TzvDrawPacket : public TzvEventObject {
 public:
  TzvDrawPacket() = default;
  void SetTargetView(TzvView* view);
  void SetTargetStream(TzvCADStream* stream);
  std::uint8_t State() const { return FState; }
  void SetState(std::uint8_t state);
  const TzvDrawColorPacket& ColorPacket() const { return *FColors; }
  void SetColorPacket(const TzvDrawColorPacket& packet);
  // What scales symbol sizes (not owned); ScaleFactor is its symbol size, 1.0 without one.
  void SetScaleSource(const TzvCADScale* scale) { FScale = scale; }
  double ScaleFactor() const;

 private:
  void Apply();
  TzvView* FView = nullptr;
  TzvCADStream* FStream = nullptr;
  std::uint8_t FState = 0;
  const TzvDrawColorPacket* FColors = &TzvDrawColorPacket::Default();
  const TzvCADScale* FScale = nullptr;
};
