// Picking: the entity nearest to the pick line within the tolerance.

#include "views/ZelEntityPick.h"
#include "views/ZelViewOptions.h"

#include <algorithm>
#include <cmath>

// Returns the distance from the pick line to segment a-b at the segment's nearest point. It sets
// `fraction` to that point's position from a (0) to b (1). A zero-length segment measures a alone,
// with fraction 0.
double LineSegmentDistance(const TmvLine& line, const TmvPoint& a, const TmvPoint& b, double& fraction) {
  fraction = 0.0;
  const TmvVector u = Difference(a, b);
  const double length = Length(u);
  if (IsZero(length)) return DistanceToLine(line, a);
  const TmvVector v = line.direction;
  const TmvVector unit = Scale(u, 1.0 / length);
  // Parallel: every point of the segment is equally far; the start stands for it.
  if (!IsZero(GramDeterminant(unit, v))) {
    const TmvVector w0 = Difference(line.start, a);
    const double uu = Dot(u, u), uv = Dot(u, v), vv = Dot(v, v), uw = Dot(u, w0), vw = Dot(v, w0);
    // The distance along the segment is convex, so the clamped optimum is the segment's nearest point.
    fraction = std::clamp((uv * vw - vv * uw) / (uu * vv - uv * uv), 0.0, 1.0);
  }
  return DistanceToLine(line, Offset(a, Scale(u, fraction)));
}

// ---------------------------------------------------------------------------------------------
// TzvSelectEntityPacket

TzvSelectEntityPacket::TzvSelectEntityPacket(TzvEntity* root, const TzvPickPanel* panel, const TmvPoint& point,
                                             const TzvBoxMargins& screenPoint)
    : FRoot(root), FPanel(panel), FScreenPoint(screenPoint), FPickPoint(point) {
  const TzvView* view = panel ? panel->PickView() : nullptr;
  // Without a view, the pick line runs straight down -Z through the point.
  FPickLine = view ? view->ViewLineThrough(point) : LineFromPointDirection(point, MakeVector(0.0, 0.0, -1.0), 1.0);
  // The tolerance option is in output units; it is scaled to world units by the panel, or left
  // unscaled when there is no panel.
  FTolerance = zvViewOption::SelectionTolerance() * (panel ? panel->WorldPerOutput() : 1.0);
}

TzvSelectEntityPacket::~TzvSelectEntityPacket() = default;

TzvEntity* TzvSelectEntityPacket::Run() {
  if (!FRoot) return nullptr;
  TzvSelectEntityPacketCADStream stream(*this, FRoot);
  // Drawing the tree through the pick stream reports every primitive to Candidate, so the filter
  // decides which subtrees can be hit.
  FRoot->DrawFiltered(stream, FFilter);
  if (FBest) FBest->Selected(*this);
  return FBest;
}

void TzvSelectEntityPacket::Candidate(TzvEntity* entity, double d, bool nearEnd) {
  if (std::fabs(d) > FTolerance) return;
  if (FBest && !(d < FBestDistance)) return;  // equal distances keep the earlier entity
  // A new best starts a new chain of enclosing entities. VisitEntity refills the path as the draw
  // unwinds.
  FPath.clear();
  FBest = entity;
  FBestDistance = d;
  FNearEnd = nearEnd;
  // FAccepted only grows. VisitEntity compares it before and after a member's draw to learn
  // whether something inside that member was hit.
  ++FAccepted;
}

void TzvSelectEntityPacket::AddToPath(TzvEntity* entity) {
  if (std::find(FPath.begin(), FPath.end(), entity) == FPath.end()) FPath.push_back(entity);
}

// ---------------------------------------------------------------------------------------------
// TzvSelectEntityPacketCADStream

TzvView* TzvSelectEntityPacketCADStream::View() const {
  return FPacket.FPanel ? FPacket.FPanel->PickView() : nullptr;
}

bool TzvSelectEntityPacketCADStream::VisitEntity(const TzvEntity& member) {
  // Filtered-out members are skipped together with everything they contain, and the walk
  // continues.
  if (FPacket.FFilter && !FPacket.FFilter(member)) return true;
  // Entities are drawn through const references; the pick hands out the (non-const) entity
  // that a collection owns.
  auto* entity = const_cast<TzvEntity*>(&member);
  const long acceptedBefore = FPacket.FAccepted;
  const bool selectable = member.Selectable();
  if (selectable) ++FPacket.FDepth;
  TzvEntity* outer = FCurrent;
  FCurrent = entity;
  member.Draw(*this);
  FCurrent = outer;
  if (selectable) --FPacket.FDepth;
  // After a hit inside this member, the best is lifted to the member when it is selectable or sits
  // under a selectable ancestor (FDepth > 0). Outer members finish last, so the outermost
  // selectable entity ends up as FBest, and the path runs from inner to outer.
  if (FPacket.FAccepted != acceptedBefore && (selectable || FPacket.FDepth > 0)) {
    FPacket.FBest = entity;
    FPacket.AddToPath(entity);
  }
  return true;
}

void TzvSelectEntityPacketCADStream::Marker(const TmvPoint& p, double) {
  // Markers are measured as points and never count as near the end.
  FPacket.Candidate(FCurrent, DistanceToLine(FPacket.FPickLine, p), false);
}

void TzvSelectEntityPacketCADStream::LineTo(const TmvPoint& p) {
  double fraction = 0.0;
  const double d = LineSegmentDistance(FPacket.FPickLine, FLast, p, fraction);
  // nearEnd means the nearest point lies past the middle, towards p. Example: a fraction of 0.7 is
  // near the end.
  FPacket.Candidate(FCurrent, d, fraction > 0.5);
  // Each LineTo measures from the previous point, so a run must begin with MoveTo setting FLast.
  FLast = p;
}
