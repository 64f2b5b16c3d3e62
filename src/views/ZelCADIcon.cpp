// Icons drawn by a panel besides the design: the base, the axis icon and the icon manager.

#include "views/ZelCADSystem.h"
#include "views/ZelDesignCADStream.h"
#include "views/ZelViewOptions.h"

// ---------------------------------------------------------------------------------------------
// TzvCADIcon

void TzvCADIcon::ShownDrawIcon(TzvCADStream& stream, const TmvTransform& placement) {
  // Draws only while the view option ShowViewIcon is on. When it is off, the extents and the
  // manager's caches receive nothing at all.
  if (zvViewOption::ShowViewIcon()) DrawIcon(stream, placement);
}

void TzvCADIcon::ShownDrawGrips(TzvCADStream& stream, const TmvTransform& placement) {
  if (zvViewOption::ShowViewIcon()) DrawGrips(stream, placement);
}

void TzvCADIcon::ShownDrawThird(TzvCADStream& stream, const TmvTransform& placement) {
  if (zvViewOption::ShowViewIcon()) DrawThird(stream, placement);
}

// Measures only what ShownDrawIcon draws, not the grips or the third drawing. When the icon is
// hidden the measured box is invalid and the merge adds nothing.
void TzvCADIcon::AddExtents(TzvExtents& extents, const TmvTransform& placement) {
  TzvExtentsCADStream stream;
  ShownDrawIcon(stream, placement);
  extents.Merge(stream.Extents());
}

// These three helpers carry icon-unit points through the placement before they reach the stream,
// so DrawIcon can work in a unit frame.
void TzvCADIcon::MoveToPlaced(TzvCADStream& stream, const TmvTransform& placement, const TmvPoint& p) {
  stream.MoveTo(TransformPoint(placement, p));
}

void TzvCADIcon::LineToPlaced(TzvCADStream& stream, const TmvTransform& placement, const TmvPoint& p) {
  stream.LineTo(TransformPoint(placement, p));
}

void TzvCADIcon::LinePlaced(TzvCADStream& stream, const TmvTransform& placement, const TmvPoint& p1,
                            const TmvPoint& p2) {
  stream.Line(TransformPoint(placement, p1), TransformPoint(placement, p2));
}

// The grip's own point is moved into the placement, tagged with the code and wired to
// GripSelected. Ownership then passes to the stream, which either adopts the grip or draws and
// destroys it.
void TzvCADIcon::AddGrip(TzvCADStream& stream, std::unique_ptr<TzvNodeGripEntity> grip,
                         const TmvTransform& placement, int code) {
  grip->SetPoint(TransformPoint(placement, grip->Point()));
  grip->SetCode(code);
  grip->ConnectPick(this, TzvCallback::Method(this, &TzvCADIcon::GripSelected), code);
  stream.Entity(std::move(grip));
}

// Builds a new grip from the first three placed points of the given one, and the given grip is
// destroyed when this returns.
void TzvCADIcon::AddGrip(TzvCADStream& stream, std::unique_ptr<TzvCoordsGripEntity> grip,
                         const TmvTransform& placement, int code) {
  auto placed = std::make_unique<TzvCoordsGripEntity>(TransformPoint(placement, grip->PointAt(0)),
                                                      TransformPoint(placement, grip->PointAt(1)),
                                                      TransformPoint(placement, grip->PointAt(2)));
  placed->SetCode(code);
  placed->ConnectPick(this, TzvCallback::Method(this, &TzvCADIcon::GripSelected), code);
  stream.Entity(std::move(placed));
}

// Re-emits with the icon first and the grip second. The manager reads argument 1 as the picked
// entity, so this order must hold.
void TzvCADIcon::GripSelected(TzvEventObject* grip, const TzvArguments&) {
  EmitValues(SignalGripPicked, this, grip);
}

// The manager answers this by dropping all its caches.
void TzvCADIcon::IconChanged() { EmitValues(SignalIconChanged, this); }

// ---------------------------------------------------------------------------------------------
// TzvProngsIcon

void TzvProngsIcon::DrawIcon(TzvCADStream& s, const TmvTransform& t) {
  // The L-shaped double arrow along X and Y: shaft 0.25 wide, heads from 0.6875 to the tips.
  MoveToPlaced(s, t, MakePoint(0, 0, 0));
  // The outline runs from the origin out to the X tip at (1,0), back to the head corner
  // (0.6875,0.3125), and into the shaft at (0.6875,0.25). It then goes to the inner corner
  // (0.25,0.25), up the Y shaft, out to the tip (0,1) and back to the origin.
  for (const TmvPoint& p : {MakePoint(1, 0, 0), MakePoint(0.6875, 0.3125, 0), MakePoint(0.6875, 0.25, 0),
                            MakePoint(0.25, 0.25, 0), MakePoint(0.25, 0.6875, 0), MakePoint(0.3125, 0.6875, 0),
                            MakePoint(0, 1, 0), MakePoint(0, 0, 0)})
    LineToPlaced(s, t, p);
  // The Z arrow.
  MoveToPlaced(s, t, MakePoint(0, 0.15625, 0));
  // The arrow rises in the YZ plane at y = 0.15625 and reaches the tip (0,0,1). It comes down in
  // the XZ plane at x = 0.15625, so its two sides lie in different planes.
  for (const TmvPoint& p : {MakePoint(0, 0.15625, 0.6875), MakePoint(0, 0.21875, 0.6875), MakePoint(0, 0, 1),
                            MakePoint(0.21875, 0, 0.6875), MakePoint(0.15625, 0, 0.6875), MakePoint(0.15625, 0, 0)})
    LineToPlaced(s, t, p);
  // The Z axis and the letters X and Y inside their shafts.
  const double third = 0.25 / 3.0, upper = 0.125 + 0.25 / 6.0;
  LinePlaced(s, t, MakePoint(0, 0, 0), MakePoint(0, 0, 1));
  LinePlaced(s, t, MakePoint(0.75, upper, 0), MakePoint(0.625, third, 0));
  LinePlaced(s, t, MakePoint(0.75, third, 0), MakePoint(0.625, upper, 0));
  // The short arm of the Y ends at (0.125, 0.6875), which is the midpoint of this diagonal.
  LinePlaced(s, t, MakePoint(upper, 0.75, 0), MakePoint(third, 0.625, 0));
  LinePlaced(s, t, MakePoint(third, 0.75, 0), MakePoint(0.125, 0.6875, 0));
}

// All grip points are in icon units, and AddGrip places them. Point grips use codes 0, 4, 8 and
// 12, and plane grips use codes 16 to 36 in steps of 4.
void TzvProngsIcon::DrawGrips(TzvCADStream& s, const TmvTransform& t) {
  const TmvPoint origin = MakePoint(0, 0, 0), x = MakePoint(1, 0, 0), y = MakePoint(0, 1, 0), z = MakePoint(0, 0, 1);
  AddGrip(s, std::make_unique<TzvNodeGripEntity>(origin), t, 0);
  AddGrip(s, std::make_unique<TzvNodeGripEntity>(x), t, 4);
  AddGrip(s, std::make_unique<TzvNodeGripEntity>(y), t, 8);
  AddGrip(s, std::make_unique<TzvNodeGripEntity>(z), t, 12);
  struct PlaneGrip {
    TmvPoint end, side;
    int code;
  };
  // Each plane grip spans the origin, one axis end and a point 0.4 along a second axis. Every pair
  // of axes appears twice, with the roles of end and side swapped.
  const PlaneGrip planes[] = {{x, MakePoint(0, 0.4, 0), 16}, {y, MakePoint(0.4, 0, 0), 20},
                              {x, MakePoint(0, 0, 0.4), 24}, {z, MakePoint(0.4, 0, 0), 28},
                              {y, MakePoint(0, 0, 0.4), 32}, {z, MakePoint(0, 0.4, 0), 36}};
  for (const auto& g : planes) AddGrip(s, std::make_unique<TzvCoordsGripEntity>(origin, g.end, g.side), t, g.code);
}

// ---------------------------------------------------------------------------------------------
// TzvCADIconManager

TzvCADIconManager::TzvCADIconManager(const TzvView* view, const TzvCADScale* scale) : FView(view), FScale(scale) {}

// Also clears the picked grip, which pointed into the grip entities.
TzvCADIconManager::~TzvCADIconManager() { ClearCaches(); }

// The old icon is disconnected first so that its signals no longer reach this manager. The caches
// are then dropped because the old icon drew them. A null icon is allowed, and the caches then
// build with nothing drawn.
void TzvCADIconManager::SetIcon(std::unique_ptr<TzvCADIcon> icon) {
  if (FIcon) {
    FIcon->Disconnect(this, &TzvCADIconManager::OnIconGripPicked, TzvCADIcon::SignalGripPicked);
    FIcon->Disconnect(this, &TzvCADIconManager::OnIconChanged, TzvCADIcon::SignalIconChanged);
  }
  ClearCaches();
  FIcon.reset(icon.release());
  if (FIcon) {
    FIcon->Connect(this, &TzvCADIconManager::OnIconGripPicked, TzvCADIcon::SignalGripPicked);
    FIcon->Connect(this, &TzvCADIconManager::OnIconChanged, TzvCADIcon::SignalIconChanged);
  }
}

// Without a scale the icon keeps its unit size.
double TzvCADIconManager::IconScale() const { return FScale ? FScale->SymbolSize() : 1.0; }

// Emits on every call, even when the value does not change.
void TzvCADIconManager::SetGripsShown(bool shown) {
  FGripsShown = shown;
  EmitValues(SignalGripsChanged, this);
}

// Falls back to the identity when there is no view or the view has no user coordinates.
TmvTransform TzvCADIconManager::IconPlacement() const {
  const TzvUserCoordinates* ucs = FView ? FView->UserCoordinates() : nullptr;
  return ucs ? ucs->UserTransform() : Identity();
}

TmvPoint TzvCADIconManager::PlacementOrigin() const { return TransformPoint(IconPlacement(), MakePoint(0, 0, 0)); }

namespace {
// Scaling by k about the point c.
TmvTransform ScalingAbout(const TmvPoint& c, double k) {
  // The result composes the translation by -c, the scale and the translation by c, in that order
  // of Multiply.
  TmvTransform scale;
  scale(0, 0) = scale(1, 1) = scale(2, 2) = k;
  return Multiply(Multiply(Translation(-c.x, -c.y, -c.z), scale), Translation(c.x, c.y, c.z));
}
}  // namespace

// Returns the cached entities only while the placement, the scale and the ShowViewIcon flag all
// match the values they were built with. The placement is compared exactly, so any change at all
// rebuilds. Changes to the icon itself are not part of this key. SetIcon and OnIconChanged clear
// the caches instead.
TzvEntities& TzvCADIconManager::Cached(Cache& cache, void (TzvCADIcon::*draw)(TzvCADStream&, const TmvTransform&)) {
  const TmvTransform placement = IconPlacement();
  const double scale = IconScale();
  const bool shown = zvViewOption::ShowViewIcon();
  if (cache.Entities && cache.Scale == scale && cache.Shown == shown && SameTransformExact(cache.Placement, placement))
    return *cache.Entities;
  // The picked grip is cleared before the old grip entities are replaced.
  if (&cache == &FGripCache) FPickedGrip = nullptr;  // it pointed into the old grips
  // Drawing through the scaled placement builds the entities already scaled about the origin.
  const TmvTransform scaled = Multiply(placement, ScalingAbout(PlacementOrigin(), scale));
  cache.Entities = TzvDesignCADStream::BuildEntities([&](TzvCADStream& stream) {
    // With no icon nothing is drawn.
    if (FIcon) (FIcon.get()->*draw)(stream, scaled);
  });
  // The key is stored unscaled, matching how it is compared above.
  cache.Placement = placement;
  cache.Scale = scale;
  cache.Shown = shown;
  return *cache.Entities;
}

// The three caches are independent, and each one is rebuilt on its own first request after a
// change.
TzvEntities& TzvCADIconManager::IconEntities() { return Cached(FIconCache, &TzvCADIcon::ShownDrawIcon); }

TzvEntities& TzvCADIconManager::GripEntities() { return Cached(FGripCache, &TzvCADIcon::ShownDrawGrips); }

TzvEntities& TzvCADIconManager::ThirdEntities() { return Cached(FThirdCache, &TzvCADIcon::ShownDrawThird); }

// Dropping the entities is enough to force a rebuild, because Cached checks Entities before it
// compares the key.
void TzvCADIconManager::ClearCaches() {
  FIconCache.Entities.reset();
  FGripCache.Entities.reset();
  FThirdCache.Entities.reset();
  FPickedGrip = nullptr;
}

// The stored pointer lives inside FGripCache and stays valid only until that cache is rebuilt or
// cleared.
void TzvCADIconManager::OnIconGripPicked(TzvEventObject*, const TzvArguments& args) {
  FPickedGrip = args.As<TzvEntity>(1);
  EmitValues(SignalGripPicked, this, FPickedGrip);
}

// The caches are cleared before emitting, so listeners that ask for entities get fresh ones.
void TzvCADIconManager::OnIconChanged() {
  ClearCaches();
  EmitValues(SignalIconChanged, this);
}

// 0 selects the icon, 1 the grips, and any other value the third drawing.
TzvEntity* TzvCADIconManagerEntitiesSource::Entities() {
  switch (FWhich) {
    case 0: return &FManager.IconEntities();
    case 1: return &FManager.GripEntities();
    default: return &FManager.ThirdEntities();
  }
}
