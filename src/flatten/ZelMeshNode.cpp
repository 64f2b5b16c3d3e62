// Flat-mesh node: topology around the node, angles, local ideals and strain.

#include <algorithm>
#include <cmath>

#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshSettings.h"

TzvMESH2DNode::TzvMESH2DNode(const TmvPoint& position) : Position(position) {}

TzvMESH2DNext* TzvMESH2DNode::NextWrapped(int i) const {
  // An empty fan returns before the wrap, so WrapInteger never gets the empty range 0 to -1.
  if (Nexts.empty()) return nullptr;
  return Next(WrapInteger(i, 0, NextCount() - 1));
}

// Null both for an empty fan and for a gap slot, whose next has no neighbour.
TzvMESH2DNode* TzvMESH2DNode::NeighbourWrapped(int i) const {
  const TzvMESH2DNext* next = NextWrapped(i);
  return next ? next->Neighbour : nullptr;
}

TzvMESH2DNext* TzvMESH2DNode::AddNext(TzvMESH2DNode* neighbour) {
  // Each next is owned through a unique_ptr, so the returned pointer survives Nexts reallocating.
  Nexts.push_back(std::make_unique<TzvMESH2DNext>(this, neighbour));
  return Nexts.back().get();
}

TzvMESH2DNext* TzvMESH2DNode::NextTo(const TzvMESH2DNode* node) const {
  if (!node) return nullptr;
  for (const auto& next : Nexts)
    if (next->Neighbour == node) return next.get();
  return nullptr;
}

int TzvMESH2DNode::IndexOfNext(const TzvMESH2DNext* edge) const {
  for (int i = 0; i < NextCount(); ++i)
    if (Next(i) == edge) return i;
  return -1;
}

int TzvMESH2DNode::IndexOfNeighbour(const TzvMESH2DNode* node) const {
  if (!node) return -1;
  for (int i = 0; i < NextCount(); ++i)
    if (Neighbour(i) == node) return i;
  return -1;
}

void TzvMESH2DNode::ScalePosition(const TmvPoint& centre, double factor) {
  Position = ScaleAbout(Position, centre, factor);
}

bool TzvMESH2DNode::HasCoincidentNeighbour() const {
  for (const auto& next : Nexts) {
    const TzvMESH2DNode* m = next->Neighbour;
    if (m && IsEqual(m->Position.x, Position.x) && IsEqual(m->Position.y, Position.y) &&
        IsEqual(m->Position.z, Position.z))
      return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Fan order and gaps

int TzvMESH2DNode::CountNeighbours() const {
  int count = 0;
  for (const auto& next : Nexts)
    if (next->Neighbour) ++count;
  return count;
}

void TzvMESH2DNode::UpdateNeighbourCount() {
  NeighbourCount = static_cast<std::uint32_t>(CountNeighbours());
  // Interior means no gap slot; an empty fan compares 0 == 0 and counts as interior too.
  Interior = static_cast<int>(NeighbourCount) == NextCount();
}

int TzvMESH2DNode::FirstAfterGap() const {
  const int n = NextCount();
  bool gapSeen = false;
  // Runs n + 1 steps so slot 0 is seen again after a gap in the last slot: [A, gap, B, C] gives 2,
  // [A, B, gap] gives 3, which callers wrap. No gap gives -1.
  for (int i = 0; i <= n && n > 0; ++i) {
    if (!NeighbourWrapped(i))
      gapSeen = true;
    else if (gapSeen)
      return i;
  }
  return -1;
}

TzvMESH2DNode* TzvMESH2DNode::NextBorderNode() const { return NeighbourWrapped(FirstAfterGap()); }

void TzvMESH2DNode::NeighbourRun(int& first, int& last) const {
  const int n = NextCount();
  int gap = -1;
  for (int i = 0; i < n && gap < 0; ++i)
    if (!Neighbour(i)) gap = i;
  // No gap: an interior fan has no border run, reported as first = last = -1.
  if (gap < 0) {
    first = last = -1;
    return;
  }
  // Indices are left unwrapped: for [A, gap, B, C] the gap is 1, first 2 and last 4, the run B, C,
  // A read through NeighbourWrapped.
  first = -1;
  for (int i = gap; i < gap + n; ++i)
    if (NeighbourWrapped(i)) {
      first = i;
      break;
    }
  if (first < 0) {
    // Only gaps: last - first + 1 is 0, so callers see an empty run.
    last = -2;
    return;
  }
  // The gap at index gap + n ends the run at the latest.
  last = first;
  while (NeighbourWrapped(last + 1)) ++last;
}

// ---------------------------------------------------------------------------------------------
// Angles

double TzvMESH2DNode::AngleBetweenNeighbours(const TzvMESH2DNode* p, const TzvMESH2DNode* q) const {
  // A missing neighbour adds no angle, so gaps give 0 in the sums below.
  if (!p || !q) return 0.0;
  return AngleBetween(VectorBetween(Position, p->Position), VectorBetween(Position, q->Position));
}

TmvVector TzvMESH2DNode::LocalDirectionTo(const TzvMESH2DNode* node) const {
  const TzvMESH2DNext* next = NextTo(node);
  return next ? next->LocalVector() : ZeroVector();
}

double TzvMESH2DNode::AngleSum() const {
  const int n = NextCount();
  double sum = 0.0;
  // The pair (n - 1, 0) closes the fan, so an interior sum is the full 3D angle around the node.
  for (int i = 0; i < n; ++i) sum += AngleBetweenNeighbours(Neighbour(i), NeighbourWrapped(i + 1));
  return sum;
}

double TzvMESH2DNode::AngleScale() const {
  // Neighbours that all lie in one direction give no angle to spread over 2 pi;
  // such a node keeps its (zero) angles unscaled.
  const double sum = AngleSum();
  // The factor spreads the 3D angle sum over a full flat turn: a sum of 5.0 gives 2 pi / 5.0,
  // about 1.257.
  return IsZero(sum) ? 1.0 : 2 * kPi / sum;
}

double TzvMESH2DNode::InteriorAngleOf(const TzvMESH2DNode* node) const {
  const int n = NextCount();
  // Angles are measured from neighbour 0 going round the fan, so neighbour 0 itself is at 0.
  if (n > 0 && Neighbour(0) == node) return 0.0;
  double sum = 0.0;
  for (int i = 1; i < n; ++i) {
    sum += AngleBetweenNeighbours(Neighbour(i - 1), Neighbour(i));
    if (Neighbour(i) == node) return AngleScale() * sum;
  }
  return sum;
}

double TzvMESH2DNode::BorderAngleOf(const TzvMESH2DNode* node) const {
  int first = 0;
  int last = 0;
  NeighbourRun(first, last);
  // A border fan does not close, so its angles run from the first node of the run and stay
  // unscaled; fewer than two neighbours give 0.
  if (last - first + 1 < 2) return 0.0;
  if (NeighbourWrapped(first) == node) return 0.0;
  double sum = 0.0;
  for (int i = first + 1; i <= last; ++i) {
    sum += AngleBetweenNeighbours(NeighbourWrapped(i - 1), NeighbourWrapped(i));
    if (NeighbourWrapped(i) == node) return sum;
  }
  return sum;
}

double TzvMESH2DNode::AngleOf(const TzvMESH2DNode* node) const {
  return IsInterior() ? InteriorAngleOf(node) : BorderAngleOf(node);
}

TzvMESH2DNext* TzvMESH2DNode::DirectionAtAngle(double angle, TmvVector& direction) const {
  return IsInterior() ? InteriorDirectionAtAngle(angle, direction) : BorderDirectionAtAngle(angle, direction);
}

namespace {

// Walks the pairs (lower, upper) given by the edge indices in pairs; the first
// pair whose angles bracket theta gives the interpolated 3D direction.
template <class Indices>
TzvMESH2DNext* Bracket(const TzvMESH2DNode& node, int lowerIndex, const Indices& upperIndices, double theta,
                       TmvVector& direction) {
  TzvMESH2DNext* lower = node.NextWrapped(lowerIndex);
  // The lower next must exist: its Angle is read without a null check.
  double a = lower->Angle();
  for (int upperIndex : upperIndices) {
    TzvMESH2DNext* upper = node.NextWrapped(upperIndex);
    const double u = NormalizeAngle(upper->Angle(), a + kPi);
    const double t = NormalizeAngle(theta, a + kPi);
    if (IsLessOrEqual(a, t) && IsGreaterOrEqual(u, t)) {
      // Two neighbours at the same angle bracket only their own angle: take the lower one.
      const double f = IsZero(u - a) ? 0.0 : (t - a) / (u - a);
      const TmvVector low = lower->Vector3D();
      // Linear blend: a = 0, u = 1, t = 0.25 give f = 0.25, a quarter of the way from lower to
      // upper; lower is returned.
      direction = Add(low, Scale(Subtract(upper->Vector3D(), low), f));
      return lower;
    }
    lower = upper;
    a = u;
  }
  return nullptr;
}

// The upper indices k + 1 for k = 1 .. n - 1 of an interior fan, and first + 1 .. last
// of a border run. A tiny range object keeps the walk allocation-free.
struct IndexRange {
  int from;
  int to;  // inclusive
  struct It {
    int v;
    int operator*() const { return v; }
    It& operator++() {
      ++v;
      return *this;
    }
    bool operator!=(const It& o) const { return v != o.v; }
  };
  It begin() const { return {from}; }
  // The max turns from > to into an empty range instead of a loop that never meets its end.
  It end() const { return {std::max(from, to + 1)}; }
};

}  // namespace

TzvMESH2DNext* TzvMESH2DNode::InteriorDirectionAtAngle(double angle, TmvVector& direction) const {
  const int n = NextCount();
  if (n < 2) return nullptr;
  // The pairs are (0, 2), (2, 3), ..., (n - 1, 0): the walk starts at edge 0 and
  // its first upper edge is edge 2.
  return Bracket(*this, 0, IndexRange{2, n}, angle, direction);
}

TzvMESH2DNext* TzvMESH2DNode::BorderDirectionAtAngle(double angle, TmvVector& direction) const {
  int first = 0;
  int last = 0;
  NeighbourRun(first, last);
  // Covers a run of one neighbour and the -1/-1 and -1/-2 results of NeighbourRun.
  if (last <= first) return nullptr;
  return Bracket(*this, first, IndexRange{first + 1, last}, angle, direction);
}

// ---------------------------------------------------------------------------------------------
// Local ideals

void TzvMESH2DNode::ComputeLocalIdeals() {
  if (IsInterior())
    ComputeInteriorIdeals();
  else
    ComputeBorderIdeals();
}

void TzvMESH2DNode::ComputeInteriorIdeals() {
  for (auto& next : Nexts) next->ComputeInteriorLocal();
}

void TzvMESH2DNode::ComputeBorderIdeals() {
  for (auto& next : Nexts) next->ComputeBorderLocal();
}

void TzvMESH2DNode::ShrinkIdeals() {
  // Each local ideal shrinks by the snapshotted strain: 0.1 scales it by 0.9, while a negative
  // strain enlarges it.
  for (auto& next : Nexts) next->ScaleLocal(1.0 - StrainSnapshot);
}

// ---------------------------------------------------------------------------------------------
// Strain

double TzvMESH2DNode::AverageStrain() const {
  int count = 0;
  double sum = 0.0;
  for (const auto& next : Nexts)
    if (next->Neighbour) {
      ++count;
      sum += next->Strain();
    }
  // Gap slots are skipped; a node with no neighbours averages to 0.
  return count == 0 ? 0.0 : sum / count;
}

double TzvMESH2DNode::PeakEdgeStrain() const {
  double peak = 0.0;
  for (const auto& next : Nexts) {
    const double s = next->Strain();
    // Keeps the signed strain of largest magnitude, the earlier one on a tie: 0.2 and -0.3 give
    // -0.3; no nexts give 0.
    if (std::fabs(s) > std::fabs(peak)) peak = s;
  }
  return peak;
}

// A StrainValue of 1 selects the peak edge strain; any other value selects the average.
double TzvMESH2DNode::Strain() const { return MeshSettings::StrainValue() == 1 ? PeakEdgeStrain() : AverageStrain(); }
