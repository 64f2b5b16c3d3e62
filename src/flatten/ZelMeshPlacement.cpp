// Flat-mesh node: placement, the ideal exchange between neighbours, flat motions
// and the local solve (one translation step, then rotation steps).

#include <algorithm>
#include <cmath>

#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshFlattener.h"

// ---------------------------------------------------------------------------------------------
// Placement

TmvTransform TzvMESH2DNode::PlacementMatrix() const { return Placement ? Placement->Value() : Identity(); }

TmvPoint TzvMESH2DNode::PlacedOrigin() const { return TransformPoint(PlacementMatrix(), LocalOrigin()); }

TzvMESH2DIdeal* TzvMESH2DNode::PlacementIdeal() const { return Placement ? Placement->Ideal : nullptr; }

TzvMESH2DIdeal* TzvMESH2DNode::PlacementReverseIdeal() const {
  const TzvMESH2DIdeal* ideal = PlacementIdeal();
  return ideal ? ideal->ReverseIdeal() : nullptr;
}

const TmvTransform& TzvMESH2DNode::WorldMatrix() const {
  // A dirty placement is recomputed here, at the same read as without the cache.
  if (WorldDirty || PlacementDirty) {
    const TmvTransform placement = PlacementMatrix();
    WorldCache = Multiply(Correction, placement);
    WorldDirty = false;
  }
  return WorldCache;
}

TmvPoint TzvMESH2DNode::FlatPosition() const { return TransformPoint(WorldMatrix(), LocalOrigin()); }

void TzvMESH2DNode::ResetCorrection() {
  SetCorrection(Identity());
  InvalidatePlacement();
}

void TzvMESH2DNode::SetPlacement(TmvMESHConnectedIdealTransform* transform, TzvMESHFlattener& flattener) {
  if (Placement) Placement->Connect(nullptr);
  Placement = transform;
  InverseDirty = true;
  ResetCorrection();
  if (transform) {
    transform->Connect(this);
    SolveLocally(flattener);
    // Accepting may not change the received list, so an index walk is safe.
    for (std::size_t i = 0; i < ReceivedIdeals.size(); ++i)
      if (!HasAccepted(ReceivedIdeals[i])) AcceptIdeal(ReceivedIdeals[i], flattener);
  }
  PublishIdeals(flattener);
}

void TzvMESH2DNode::Unplace(TzvMESHFlattener& flattener) {
  SetPlacement(nullptr, flattener);
  ClearAccepted();
}

void TzvMESH2DNode::Place(TzvMESHFlattener& flattener) {
  if (HasAnyReceived())
    PlaceFromIdeal(flattener);
  else
    PlaceAsSeed(flattener);
}

void TzvMESH2DNode::PlaceAsSeed(TzvMESHFlattener& flattener) {
  SetPlacement(&Mesh->SeedTransform, flattener);
  Level = 0;
}

void TzvMESH2DNode::PlaceFromIdeal(TzvMESHFlattener& flattener) { PlaceBy(flattener, FirstReceived()); }

void TzvMESH2DNode::PlaceBy(TzvMESHFlattener& flattener, TzvMESH2DIdeal* ideal) {
  SetPlacement(&ideal->Transform, flattener);
  Level = ideal->Sender()->Level + 1;
}

void TzvMESH2DNode::MoveFlat(const TmvPoint& centre, double factor) {
  const TmvPoint p = FlatPosition();
  const TmvPoint q = ScaleAbout(p, centre, factor);
  ApplyMotion(Translation(VectorBetween(p, q)));
}

// ---------------------------------------------------------------------------------------------
// Ideal exchange

void TzvMESH2DNode::PublishIdeals(TzvMESHFlattener& flattener) {
  for (auto& next : Nexts) next->PublishIdeal(flattener);
}

bool TzvMESH2DNode::HasReceived(const TzvMESH2DIdeal* ideal) const {
  for (const TzvMESH2DIdeal* r : ReceivedIdeals)
    if (r == ideal) return true;
  return false;
}

bool TzvMESH2DNode::HasAccepted(const TzvMESH2DIdeal* ideal) const {
  for (const TzvMESH2DIdeal* a : AcceptedIdeals)
    if (a == ideal) return true;
  return false;
}

TzvMESH2DIdeal* TzvMESH2DNode::ReceivedFrom(const TzvMESH2DNode* node) const {
  for (TzvMESH2DIdeal* r : ReceivedIdeals)
    if (r->Sender() == node) return r;
  return nullptr;
}

void TzvMESH2DNode::ReceiveIdeal(TzvMESH2DIdeal* ideal, TzvMESHFlattener& flattener) {
  if (HasReceived(ideal)) return;
  ReceivedIdeals.push_back(ideal);
  flattener.ReceivedCountChanged(this);
  if (!IsPlaced() || HasAccepted(ideal)) return;
  SolveLocally(flattener);
  AcceptIdeal(ideal, flattener);
  switch (flattener.Passes()) {
    case 2:
      flattener.MarkRework(this);
      break;
    case 1:
      if (AcceptedCount() == static_cast<int>(NeighbourCount)) flattener.MarkRework(this);
      break;
    default:
      break;
  }
}

void TzvMESH2DNode::WithdrawIdeal(TzvMESH2DIdeal* ideal, TzvMESHFlattener& flattener) {
  for (auto it = ReceivedIdeals.begin(); it != ReceivedIdeals.end(); ++it)
    if (*it == ideal) {
      ReceivedIdeals.erase(it);
      flattener.ReceivedCountChanged(this);
      return;
    }
}

void TzvMESH2DNode::AcceptIdeal(TzvMESH2DIdeal* ideal, TzvMESHFlattener& flattener) {
  if (HasAccepted(ideal)) return;
  AcceptedIdeals.push_back(ideal);
  if (AcceptedCount() == static_cast<int>(NeighbourCount)) flattener.NodeCompleted(this);
}

void TzvMESH2DNode::RemoveAccepted(const TzvMESH2DIdeal* ideal) {
  for (auto it = AcceptedIdeals.begin(); it != AcceptedIdeals.end(); ++it)
    if (*it == ideal) {
      AcceptedIdeals.erase(it);
      return;
    }
}

void TzvMESH2DNode::OfferNeighbours(TzvMESHFlattener& flattener) {
  for (auto& next : Nexts) flattener.AddCandidate(next->Neighbour);
}

// ---------------------------------------------------------------------------------------------
// Flat motions

TmvTransform TzvMESH2DNode::CorrectionFor(const TmvTransform& motion) const {
  const TmvTransform placement = PlacementMatrix();
  if (InverseDirty) {
    PlacementInverse = Inverse(placement);
    InverseDirty = false;
  }
  return Multiply(Multiply(Multiply(Correction, placement), motion), PlacementInverse);
}

void TzvMESH2DNode::ApplyMotion(const TmvTransform& motion) { SetCorrection(CorrectionFor(motion)); }

bool TzvMESH2DNode::IdealOffset(const TzvMESH2DIdeal* ideal, TmvVector& v) const {
  v = ZeroVector();
  if (!ideal || !ideal->SenderPlaced()) return false;
  v = VectorBetween(FlatPosition(), ideal->Target());
  return true;
}

// ---------------------------------------------------------------------------------------------
// Local solve

namespace {

// One counted edge of a local solve.
struct TurnTerm {
  double x, y;          // ideal vector at the start
  double fx, fy;        // unit flat direction
  double ux, uy;        // unit flat direction in the XY plane (for the quick test)
  double length;        // of the ideal vector
  double perPlanar;     // 1 / length of the ideal vector in the XY plane
  double flatX, flatY;  // flat vector
  bool onAxis;          // a flat component within the tolerance (AzimuthXY snaps it) or no planar direction
  bool measured;        // the azimuths below are known
  double flatAzimuth;   // of the flat vector, as AzimuthXY gives it
  double idealAzimuth;  // unsnapped azimuth of the ideal vector at the start
};

// The angle d from the ideal direction (x, y), the start ideal turned by turned,
// to the flat one, measured with arc tangents: the flat and start azimuths (each
// read once per solve, when first needed) and the turned angle added. An ideal
// direction within the tolerance of an axis is measured directly, so the snapping
// of AzimuthXY there is kept.
double MeasuredDifference(TurnTerm& t, double x, double y, double turned) {
  if (!t.measured) {
    t.flatAzimuth = ArcTan2Tol(t.flatY, t.flatX);
    t.idealAzimuth = std::atan2(t.y, t.x);
    t.measured = true;
  }
  const double azimuth = IsZero(x) || IsZero(y) ? ArcTan2Tol(y, x) : t.idealAzimuth + turned;
  return t.flatAzimuth - NormalizeAngle(azimuth, t.flatAzimuth);
}

// Whether the edge turns the node: its angle difference d lies outside the dead
// zone. The decision is taken without arc tangents where that is safe: with c and
// s the cosine and sine of the angle between (x, y) and the flat direction,
// |d| <= dead zone exactly when c > 0 and |s| <= sin(dead zone). Off the axes (no
// snapping) the measured d differs from that angle by rounding only (a few units
// in the last place from the arc tangents, the added turned angle and the
// normalisation: far below 1e-12), so a sine more than kMargin away from the
// bound decides as the measured d would. Nearer the bound, or on an axis, d is
// measured.
bool EdgeTurns(TurnTerm& t, double x, double y, double turned) {
  constexpr double kMargin = 1e-9;
  static const double bound = std::sin(TzvMESH2DNext::kDeadZone);
  if (!t.onAxis && !IsZero(x) && !IsZero(y)) {
    const double sine = std::fabs(x * t.uy - y * t.ux) * t.perPlanar;
    if (x * t.ux + y * t.uy <= 0.0 || sine > bound + kMargin) return true;
    if (sine < bound - kMargin) return false;
  }
  return TzvMESH2DNext::Turns(MeasuredDifference(t, x, y, turned));
}

// The rotation steps of one local solve, done on angles instead of matrices.
// During the steps only the node turns, about its own flat position: its
// neighbours' flat directions stay put and every ideal direction turns by the
// step's angle. So each counted edge's flat direction is read once, each ideal
// direction follows as its start value turned by the angle turned so far, and
// the node turns once by the sum at the end. cos d and sin d come from the dot
// and cross products of the unit ideal and flat directions. Per step that is one
// sine/cosine pair and one arc tangent instead of, per edge, two arc tangents, a
// sine/cosine pair and two matrix products. The moments and angles equal those
// of the matrix steps (RotateStep) within rounding (about 1e-15 per step).
// A step that leaves the turned angle exactly as it was leaves every later step
// reading the same numbers: those steps only add the same moment again. Returns
// false (nothing done) for a node with more counted edges than the fixed buffer
// holds; the caller then takes the matrix steps.
bool RotateByAngles(TzvMESH2DNode& node, TzvMESHFlattener& flattener, int steps) {
  constexpr int kMaxTerms = 32;
  TurnTerm terms[kMaxTerms];
  int count = 0;
  for (const auto& next : node.Nexts) {
    if (!next->Neighbour || !node.ReceivedFrom(next->Neighbour)) continue;
    const TmvVector flat = next->FlatVector();
    const TmvVector ideal = next->IdealVector();
    if (IsZeroVector(flat) || IsZeroVector(ideal)) continue;
    if (count == kMaxTerms) return false;
    const double flatLength = Length(flat);
    const double flatPlanar = std::sqrt(flat.x * flat.x + flat.y * flat.y);
    const double idealPlanar = std::sqrt(ideal.x * ideal.x + ideal.y * ideal.y);
    TurnTerm& t = terms[count++];
    t.x = ideal.x;
    t.y = ideal.y;
    t.fx = flat.x / flatLength;
    t.fy = flat.y / flatLength;
    t.length = Length(ideal);
    t.perPlanar = IsZero(idealPlanar) ? 0.0 : 1.0 / idealPlanar;
    t.flatX = flat.x;
    t.flatY = flat.y;
    // A flat or ideal vector (nearly) along Z has no planar direction to compare.
    t.onAxis = IsZero(flat.x) || IsZero(flat.y) || IsZero(flatPlanar) || IsZero(idealPlanar);
    t.ux = t.onAxis ? 0.0 : flat.x / flatPlanar;
    t.uy = t.onAxis ? 0.0 : flat.y / flatPlanar;
    t.measured = false;
  }
  double turned = 0.0;
  double c = 1.0;
  double s = 0.0;
  for (int step = 0; step < steps && count > 0; ++step) {
    double sumA = 0.0;
    double sumB = 0.0;
    for (int k = 0; k < count; ++k) {
      TurnTerm& t = terms[k];
      const double x = t.x * c - t.y * s;
      const double y = t.x * s + t.y * c;
      if (!EdgeTurns(t, x, y, turned)) continue;  // adds a = b = 0
      double a = 0.0;
      double b = 0.0;
      TzvMESH2DNext::TurningTerms(t.length, (x * t.fx + y * t.fy) / t.length, (x * t.fy - y * t.fx) / t.length, a,
                                  b);
      sumA += a;
      sumB += b;
    }
    // A step that does not turn the node leaves everything it reads unchanged, so
    // every following step would do nothing as well: stop there.
    if (!IsLess(0.0, std::fabs(sumA))) break;
    const double mean = sumA / count;
    flattener.TotalMoment += sumB;
    const double before = turned;
    turned += ArcTan2Tol(sumB / mean, mean) / count;
    if (turned == before) {
      double moment = flattener.TotalMoment;
      for (int rest = step + 1; rest < steps; ++rest) moment += sumB;
      flattener.TotalMoment = moment;
      break;
    }
    if (step + 1 < steps) {
      c = std::cos(turned);
      s = std::sin(turned);
    }
  }
  if (turned != 0.0) node.ApplyRotation(RotationAboutLine(node.FlatPosition(), ZAxis(), turned));
  return true;
}

}  // namespace

void TzvMESH2DNode::SolveLocally(TzvMESHFlattener& flattener) {
  ResetCorrection();
  TranslateStep(flattener);
  // "Mesh Node Iterations" 0 or 1 both give one rotation step.
  const int steps = std::max(1, flattener.NodeIterations());
  if (RotateByAngles(*this, flattener, steps)) return;
  for (int i = 0; i < steps; ++i)
    if (!RotateStep(flattener)) break;
}

bool TzvMESH2DNode::SolveTranslation(TzvMESHTranslationRecord& record) {
  if (ReceivedIdeals.empty()) return false;
  const TmvPoint here = FlatPosition();
  TmvVector sum = ZeroVector();
  for (const TzvMESH2DIdeal* ideal : ReceivedIdeals) sum = Add(sum, VectorBetween(here, ideal->Target()));
  const double count = static_cast<double>(ReceivedIdeals.size());
  const TmvVector mean = MakeVector(sum.x / count, sum.y / count, sum.z / count);
  record.Shift = Length(mean);
  record.Translation = Translation(mean);
  return true;
}

bool TzvMESH2DNode::SolveTranslationByEdges(TzvMESHTranslationRecord& record) { return SolveTranslation(record); }

void TzvMESH2DNode::TranslateStep(TzvMESHFlattener& flattener) {
  TzvMESHTranslationRecord record{this, &flattener};
  if (!SolveTranslation(record)) return;
  flattener.TotalShift += record.Shift;
  ApplyTranslation(record.Translation);
}

bool TzvMESH2DNode::SolveRotation(TzvMESHRotationRecord& record) {
  int counted = 0;
  double sumA = 0.0;
  double sumB = 0.0;
  for (const auto& next : Nexts) {
    if (!next->Neighbour || !ReceivedFrom(next->Neighbour)) continue;
    double a = 0.0;
    double b = 0.0;
    if (!next->MomentTerms(a, b)) continue;
    ++counted;
    sumA += a;
    sumB += b;
  }
  if (counted == 0 || !IsLess(0.0, std::fabs(sumA))) return false;
  record.Moment = sumB;
  record.MeanCosine = sumA / counted;
  record.Ratio = sumB / record.MeanCosine;
  const double theta = ArcTan2Tol(record.Ratio, record.MeanCosine) / counted;
  record.Rotation = RotationAboutLine(FlatPosition(), ZAxis(), theta);
  return true;
}

bool TzvMESH2DNode::RotateStep(TzvMESHFlattener& flattener) {
  TzvMESHRotationRecord record{this, &flattener};
  if (!SolveRotation(record)) return false;
  flattener.TotalMoment += record.Moment;
  ApplyRotation(record.Rotation);
  return true;
}

void TzvMESH2DNode::Rotate(TzvMESHFlattener& flattener) { RotateStep(flattener); }
