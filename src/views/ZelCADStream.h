#pragma once
// Drawing streams: the sink into which parts, icons and dimensions draw themselves in world
// coordinates. Streams differ by what they do with the calls: the view stream projects them
// into a view, the extents stream measures them, the pick stream measures distances to a pick
// line, the building stream turns them into entities.
//
// How a part draws:
//   stream.SetColor(zvColors::Red);
//   stream.Line(p1, p2);                          // or MoveTo(p) / LineTo(q) ...
//   stream.Polyline(points);                      // open polyline through a span of points
//   stream.Polygon(points);                       // filled polygon
//   stream.PointList(points);                     // one open polyline (faces)
//   stream.Text("A", anchor, {1, 1}, 0.0);        // codes: see TzvTextCodes
//   stream.Circle({frame, radius});               // tessellated into "Circle Segments" lines
//   stream.SelectableScope(face, face, [&](TzvCADStream& s) { ... });  // pickable group

#include "foundation/ZelLine.h"
#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"
#include "views/ZelCanvas.h"
#include "views/ZelView.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TzvEntity;
class TzvDimensionEntities;

// A circle: its local XY plane is the circle's plane and its origin the centre.
struct TzvCircle {
  TmvTransform Frame = Identity();
  double Radius = 1.0;
};

// An arc of a circle from StartAngle to EndAngle (radians, counter-clockwise about the local Z
// axis from local +X).
struct TzvArc {
  TmvTransform Frame = Identity();
  double Radius = 1.0;
  double StartAngle = 0.0;
  double EndAngle = 0.0;
};

// What a scoped drawing draws into the stream it is given.
using TzvDrawFunction = std::function<void(TzvCADStream&)>;

// StreamFlags: the drawing is seen in motion (a pan, turn or zoom under way, or a first look at
// a model). A very large model may then draw an even sample of its lines; the view draws it in
// full once it rests.
constexpr std::uint32_t kStreamInMotion = 1u;

class TzvCADStream : public TzvEventObject {
 public:
  TzvCADStream() = default;
  TzvCADStream(const TzvCADStream&) = delete;
  TzvCADStream& operator=(const TzvCADStream&) = delete;

  virtual void SetColor(TzvColor) {}
  // The colour that fills the next polygons (their outline keeps the pen colour).
  virtual void SetFillColor(TzvColor) {}
  virtual TzvColor Color() const { return zvColors::White; }
  // The view the stream draws into, or null.
  virtual TzvView* View() const { return nullptr; }
  virtual double Elevation() const { return 0.0; }
  virtual void SetMode(std::uint8_t mode) { FMode = mode; }
  virtual std::uint8_t Mode() const { return FMode; }
  virtual std::uint32_t StreamFlags() const { return 0; }

  // Where the stream's own transformation puts a point or a line (unchanged in the base).
  virtual TmvPoint MapPoint(const TmvPoint& p) const { return p; }
  virtual TmvLine MapLine(const TmvLine& l) const { return l; }

  // Called by entity collections for each member; answers false to stop the walk.
  virtual bool VisitEntity(const TzvEntity& entity);

  virtual void Text(std::string_view /*text*/, const TmvPoint& /*anchor*/, TzvTextCodes /*codes*/,
                    double /*gap*/) {}
  virtual void SegmentText(const TmvLine& /*segment*/, std::string_view /*text*/, TzvTextCodes /*codes*/,
                           double /*gap*/) {}
  virtual void Point(const TmvPoint& /*p*/) {}
  // A circle tessellated into "Circle Segments" + 1 points, drawn with MoveTo/LineTo.
  virtual void Circle(const TzvCircle& circle);
  virtual void Marker(const TmvPoint& /*p*/, double /*size*/) {}
  virtual void Box(const TmvPoint& /*p*/, TzvBoxMargins /*margins*/) {}
  virtual void MoveTo(const TmvPoint& /*p*/) {}
  virtual void LineTo(const TmvPoint& /*p*/) {}
  virtual void Line(const TmvPoint& p1, const TmvPoint& p2) { MoveTo(p1); LineTo(p2); }
  // One open polyline (a single point only moves).
  virtual void PointList(std::span<const TmvPoint> points);
  virtual void Polyline(std::span<const TmvPoint> points);
  // A filled polygon; streams without fills draw its outline as given (not closed).
  virtual void Polygon(std::span<const TmvPoint> points);

  // The circle and arc forms that keep their curve (entities, exports); nothing in the base.
  virtual void CircleEntity(const TzvCircle& /*circle*/) {}
  virtual void CircleCenterNormal(const TmvPoint& /*center*/, const TmvVector& /*normal*/,
                                  double /*radius*/) {}
  virtual void Arc(const TzvArc& /*arc*/) {}
  virtual void ArcCenterNormal(const TmvPoint& /*center*/, const TmvVector& /*normal*/, double /*radius*/,
                               double /*startAngle*/, double /*endAngle*/) {}

  // Draws an entity the caller keeps.
  virtual void Entity(const TzvEntity& entity);
  // Takes an entity: the base draws it and destroys it; the building stream adopts it.
  virtual void Entity(std::unique_ptr<TzvEntity> entity);

  // Dimensions and labelled values. The base draws nothing and answers null; the view stream
  // draws the matching dimension entity, the building stream keeps it and answers it.
  virtual TzvEntity* ValueDimension(std::string_view /*text*/, double /*value*/, std::string_view /*unit*/,
                                    const TmvPoint& /*anchor*/) { return nullptr; }
  virtual TzvEntity* LineDimension(const TmvPoint& /*p1*/, const TmvPoint& /*p2*/, double /*offset*/,
                                   std::string_view /*unit*/) { return nullptr; }
  virtual TzvEntity* ArcDimension(const TzvArc& /*arc*/, std::string_view /*unit*/) { return nullptr; }
  virtual TzvEntity* LabelValue(std::string_view /*label*/, const TmvPoint& /*anchor*/) { return nullptr; }
  virtual TzvEntity* BooleanValue(std::string_view /*label*/, bool /*value*/, const TmvPoint& /*anchor*/) {
    return nullptr;
  }
  virtual TzvEntity* IntegerValue(std::string_view /*label*/, int /*value*/, const TmvPoint& /*anchor*/) {
    return nullptr;
  }
  virtual TzvEntity* OptionValue(std::string_view /*label*/, int /*index*/, std::span<const std::string> /*options*/,
                                 const TmvPoint& /*anchor*/) {
    return nullptr;
  }
  virtual TzvDimensionEntities* BeginDimensions(std::string_view /*text*/) { return nullptr; }
  virtual TzvDimensionEntities* EndDimensions() { return nullptr; }

  // Scoped drawing. The base only calls the function (when set); the building stream groups
  // what it draws: ColorScope wraps it in the colour packet, SelectableScope makes a selectable
  // group whose source is `source` and connects it to the stream's pick receiver, PlainScope
  // makes a plain group whose source is `source`. `object` is what draws (often the source).
  virtual void ColorScope(const TzvDrawColorPacket& packet, const TzvDrawFunction& draw);
  virtual void SelectableScope(TzvEventObject* object, TzvEventObject* source, const TzvDrawFunction& draw);
  virtual void PlainScope(TzvEventObject* object, TzvEventObject* source, const TzvDrawFunction& draw);

  // Groups what is drawn until the matching EndGroup under a kind's name ("cut", "notches"),
  // where the output keeps groups (SVG); nothing in the base.
  virtual void BeginGroup(std::string_view /*kind*/) {}
  virtual void EndGroup() {}

  // Whether "View Solid Accuracy" / "Output Solid Accuracy" is 1.
  bool ViewSolidAccurate() const;
  bool OutputSolidAccurate() const;

 private:
  std::uint8_t FMode = 0;
};

// Draws into a view: every call goes to the view's 3D operation of the same kind.
class TzvViewCADStream : public TzvCADStream {
 public:
  explicit TzvViewCADStream(TzvView* view) : FView(view) {}
  TzvView* View() const override { return FView; }
  void SetView(TzvView* view) { FView = view; }
  std::uint32_t StreamFlags() const override { return FFlags; }
  void SetStreamFlags(std::uint32_t flags) { FFlags = flags; }

  void SetColor(TzvColor c) override;
  void SetFillColor(TzvColor c) override;
  TzvColor Color() const override;
  void Text(std::string_view text, const TmvPoint& anchor, TzvTextCodes codes, double gap) override;
  void SegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap) override;
  void Point(const TmvPoint& p) override;
  void Marker(const TmvPoint& p, double size) override;
  void Box(const TmvPoint& p, TzvBoxMargins margins) override;
  void MoveTo(const TmvPoint& p) override;
  void LineTo(const TmvPoint& p) override;
  void Line(const TmvPoint& p1, const TmvPoint& p2) override;
  void PointList(std::span<const TmvPoint> points) override;
  void Polyline(std::span<const TmvPoint> points) override;
  void Polygon(std::span<const TmvPoint> points) override;
  void BeginGroup(std::string_view kind) override;
  void EndGroup() override;

  TzvEntity* ValueDimension(std::string_view text, double value, std::string_view unit,
                            const TmvPoint& anchor) override;
  TzvEntity* LineDimension(const TmvPoint& p1, const TmvPoint& p2, double offset, std::string_view unit) override;
  TzvEntity* ArcDimension(const TzvArc& arc, std::string_view unit) override;
  TzvEntity* LabelValue(std::string_view label, const TmvPoint& anchor) override;
  TzvEntity* BooleanValue(std::string_view label, bool value, const TmvPoint& anchor) override;
  TzvEntity* IntegerValue(std::string_view label, int value, const TmvPoint& anchor) override;
  TzvEntity* OptionValue(std::string_view label, int index, std::span<const std::string> options,
                         const TmvPoint& anchor) override;

 private:
  // Draws a dimension entity made for one call and lets it go.
  void DrawOnce(std::unique_ptr<TzvEntity> entity);
  TzvView* FView;
  std::uint32_t FFlags = 0;
};

// Forwards every call to a target stream (not owned).
class TzvWrapperCADStream : public TzvCADStream {
 public:
  explicit TzvWrapperCADStream(TzvCADStream* target) : FTarget(target) {}
  TzvCADStream* Target() const { return FTarget; }
  void SetTarget(TzvCADStream* target) { FTarget = target; }

  void SetColor(TzvColor c) override { FTarget->SetColor(c); }
  TzvColor Color() const override { return FTarget->Color(); }
  TzvView* View() const override { return FTarget->View(); }
  double Elevation() const override { return FTarget->Elevation(); }
  void SetMode(std::uint8_t mode) override { FTarget->SetMode(mode); }
  std::uint8_t Mode() const override { return FTarget->Mode(); }
  std::uint32_t StreamFlags() const override { return FTarget->StreamFlags(); }
  TmvPoint MapPoint(const TmvPoint& p) const override { return FTarget->MapPoint(p); }
  TmvLine MapLine(const TmvLine& l) const override { return FTarget->MapLine(l); }
  void Text(std::string_view text, const TmvPoint& anchor, TzvTextCodes codes, double gap) override {
    FTarget->Text(text, Map(anchor), codes, gap);
  }
  void SegmentText(const TmvLine& segment, std::string_view text, TzvTextCodes codes, double gap) override {
    FTarget->SegmentText(Map(segment), text, codes, gap);
  }
  void Point(const TmvPoint& p) override { FTarget->Point(Map(p)); }
  void Circle(const TzvCircle& circle) override { FTarget->Circle(Map(circle)); }
  void Marker(const TmvPoint& p, double size) override { FTarget->Marker(Map(p), size); }
  void Box(const TmvPoint& p, TzvBoxMargins margins) override { FTarget->Box(Map(p), margins); }
  void MoveTo(const TmvPoint& p) override { FTarget->MoveTo(Map(p)); }
  void LineTo(const TmvPoint& p) override { FTarget->LineTo(Map(p)); }
  void Line(const TmvPoint& p1, const TmvPoint& p2) override { FTarget->Line(Map(p1), Map(p2)); }
  void PointList(std::span<const TmvPoint> points) override;
  void Polyline(std::span<const TmvPoint> points) override;
  void Polygon(std::span<const TmvPoint> points) override;
  void CircleEntity(const TzvCircle& circle) override { FTarget->CircleEntity(Map(circle)); }
  void CircleCenterNormal(const TmvPoint& center, const TmvVector& normal, double radius) override {
    FTarget->CircleCenterNormal(Map(center), Map(normal), radius);
  }
  void Arc(const TzvArc& arc) override { FTarget->Arc(Map(arc)); }
  void ArcCenterNormal(const TmvPoint& center, const TmvVector& normal, double radius, double a0,
                       double a1) override {
    FTarget->ArcCenterNormal(Map(center), Map(normal), radius, a0, a1);
  }
  TzvEntity* ValueDimension(std::string_view text, double value, std::string_view unit,
                            const TmvPoint& anchor) override {
    return FTarget->ValueDimension(text, value, unit, Map(anchor));
  }
  TzvEntity* LineDimension(const TmvPoint& p1, const TmvPoint& p2, double offset, std::string_view unit) override {
    return FTarget->LineDimension(Map(p1), Map(p2), offset, unit);
  }
  TzvEntity* ArcDimension(const TzvArc& arc, std::string_view unit) override {
    return FTarget->ArcDimension(Map(arc), unit);
  }
  TzvEntity* LabelValue(std::string_view label, const TmvPoint& anchor) override {
    return FTarget->LabelValue(label, Map(anchor));
  }
  TzvEntity* BooleanValue(std::string_view label, bool value, const TmvPoint& anchor) override {
    return FTarget->BooleanValue(label, value, Map(anchor));
  }
  TzvEntity* IntegerValue(std::string_view label, int value, const TmvPoint& anchor) override {
    return FTarget->IntegerValue(label, value, Map(anchor));
  }
  TzvEntity* OptionValue(std::string_view label, int index, std::span<const std::string> options,
                         const TmvPoint& anchor) override {
    return FTarget->OptionValue(label, index, options, Map(anchor));
  }
  TzvDimensionEntities* BeginDimensions(std::string_view text) override { return FTarget->BeginDimensions(text); }
  void BeginGroup(std::string_view kind) override { FTarget->BeginGroup(kind); }
  void EndGroup() override { FTarget->EndGroup(); }
  TzvDimensionEntities* EndDimensions() override { return FTarget->EndDimensions(); }
  // Scopes run the function on this stream, so that what it draws still passes the wrapper.
  void ColorScope(const TzvDrawColorPacket& packet, const TzvDrawFunction& draw) override;
  void SelectableScope(TzvEventObject* object, TzvEventObject* source, const TzvDrawFunction& draw) override;
  void PlainScope(TzvEventObject* object, TzvEventObject* source, const TzvDrawFunction& draw) override;

 protected:
  // The wrapper's own change of points and lines before they reach the target (none here).
  virtual TmvPoint Map(const TmvPoint& p) const { return p; }
  virtual TmvVector Map(const TmvVector& v) const { return v; }
  virtual TmvTransform Map(const TmvTransform& t) const { return t; }
  TmvLine Map(const TmvLine& l) const;
  TzvCircle Map(const TzvCircle& c) const { return {Map(c.Frame), c.Radius}; }
  TzvArc Map(const TzvArc& a) const { return {Map(a.Frame), a.Radius, a.StartAngle, a.EndAngle}; }

 private:
  std::vector<TmvPoint> MapAll(std::span<const TmvPoint> points) const;
  TzvCADStream* FTarget;
};

// Carries every point and line by a transform before forwarding.
class TzvTransformedCADStream : public TzvWrapperCADStream {
 public:
  TzvTransformedCADStream(TzvCADStream* target, const TmvTransform& t) : TzvWrapperCADStream(target), FTransform(t) {}
  const TmvTransform& Transform() const { return FTransform; }
  void SetTransform(const TmvTransform& t) { FTransform = t; }
  // The target's mapping first, then this stream's transform.
  TmvPoint MapPoint(const TmvPoint& p) const override;
  TmvLine MapLine(const TmvLine& l) const override;

 protected:
  TmvPoint Map(const TmvPoint& p) const override { return TransformPoint(FTransform, p); }
  TmvVector Map(const TmvVector& v) const override { return TransformVector(FTransform, v); }
  TmvTransform Map(const TmvTransform& t) const override { return Multiply(t, FTransform); }

 private:
  TmvTransform FTransform;
};

// An axis-aligned 3D box that starts empty.
struct TzvExtents {
  bool Valid = false;
  /// Points offered that were not finite; they are left out of the box.
  std::size_t NonFinite = 0;
  TmvPoint Min = MakePoint(0.0, 0.0, 0.0);
  TmvPoint Max = MakePoint(0.0, 0.0, 0.0);

  void Add(const TmvPoint& p);
  // Merges another box; an invalid one adds nothing.
  void Merge(const TzvExtents& other);
  TmvPoint Center() const;
  TmvVector Size() const;
};

// Measures what is drawn into it: the anchors of texts and every MoveTo and LineTo point (so
// lines, point lists, polylines, polygons and circles are measured too).
class TzvExtentsCADStream : public TzvCADStream {
 public:
  bool IsValid() const { return FBox.Valid; }
  TmvPoint Minimum() const { return FBox.Min; }
  TmvPoint Maximum() const { return FBox.Max; }
  TmvPoint Center() const { return FBox.Center(); }
  TmvVector Size() const { return FBox.Size(); }
  const TzvExtents& Extents() const { return FBox; }
  void Merge(const TzvExtents& other) { FBox.Merge(other); }
  void Clear() { FBox = {}; }

  void Text(std::string_view, const TmvPoint& anchor, TzvTextCodes, double) override { FBox.Add(anchor); }
  void MoveTo(const TmvPoint& p) override { FBox.Add(p); }
  void LineTo(const TmvPoint& p) override { FBox.Add(p); }

  // The box of what one entity draws; an entity that draws nothing yields the origin.
  static TzvExtents EntityExtents(const TzvEntity& entity);
  static TmvPoint EntityCenter(const TzvEntity& entity);
  static TmvPoint EntityMinimum(const TzvEntity& entity);
  static TmvPoint EntityMaximum(const TzvEntity& entity);
  // The box of what a draw function draws.
  static TzvExtents Measure(const TzvDrawFunction& draw);

 private:
  TzvExtents FBox;
};

// Sizes symbols (axis icons, arrowheads) so that they keep a constant size on the output.
class TzvCADScale : public TzvEventObject {
 public:
  // The rectangle the symbol size refers to, the factor applied to it, and the view.
  virtual TzvRect2D ReferenceRect() const = 0;
  virtual double Factor() const = 0;
  virtual const TzvView* ScaleView() const = 0;

  // factor x max(A.w / B.w, A.h / B.h) world units, with B the bounding rectangle of the
  // projections of the origin and the three unit points and A the reference rectangle.
  double SymbolSize() const;
  // The world size of one output unit: max(1 / B.w, 1 / B.h).
  double WorldPerOutput() const;

 private:
  TzvRect2D UnitBox() const;
};

// A symbol scale on a view: mode 1 refers to the view's device rectangle with the screen
// factor, any other mode to the view's window with the view factor.
class TzvViewCADScale : public TzvCADScale {
 public:
  TzvViewCADScale(const TzvView* view, int mode, double screenFactor, double viewFactor)
      : FView(view), FMode(mode), FScreenFactor(screenFactor), FViewFactor(viewFactor) {}
  TzvRect2D ReferenceRect() const override;
  double Factor() const override { return FMode == 1 ? FScreenFactor : FViewFactor; }
  const TzvView* ScaleView() const override { return FView; }
  void SetView(const TzvView* view) { FView = view; }

 private:
  const TzvView* FView;
  int FMode;
  double FScreenFactor;
  double FViewFactor;
};
