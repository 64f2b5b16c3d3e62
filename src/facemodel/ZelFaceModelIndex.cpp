#include "facemodel/ZelFaceModelIndex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// std::floor without the library call (the searches take several per query): exact wherever
// the integer conversion is, which covers every cell index a model has in practice.
double Floor(double f) {
  if (!(std::fabs(f) < 0x1p62)) return std::floor(f);
  const double t = static_cast<double>(static_cast<int64_t>(f));
  return t > f ? t - 1 : t;
}

// Grid of the partner search: a power of two, so that scaling by it is exact. Any size works;
// this one keeps typical meshes at about one vertex per cell.
constexpr double kRidgeCell = 1.0 / 1024.0;
// Shifts the grid walls off round coordinates (models often have vertices on integers, which
// would otherwise sit on a wall and cost neighbour probes on every query).
constexpr double kWallShift = 0.3183098861837907;

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

uint64_t CellBits(double c) {
  c += 0.0;  // -0 and +0 hash alike
  uint64_t bits;
  std::memcpy(&bits, &c, sizeof bits);
  return bits;
}

uint64_t KeyOfCells(double cx, double cy, double cz) {
  uint64_t h = Mix(CellBits(cx) ^ 0x9e3779b97f4a7c15ULL);
  h = Mix(h ^ CellBits(cy));
  h = Mix(h ^ CellBits(cz));
  return h < 2 ? h + 2 : h;  // 0 and 1 mark empty and erased slots
}

// The cell of one coordinate, and which neighbours a point within reach may fall in.
struct AxisCells {
  double Cells[3];
  int Count;
};

// `perCell` is 1 / cell: the grids' cells are powers of two, so multiplying by it is exact and
// gives the same cells as dividing, at a fraction of the cost.
AxisCells CellsOfAxis(double x, double cell, double perCell, double reach) {
  const double shifted = x + kWallShift * cell;
  const double f = shifted * perCell;
  const double c = Floor(f);
  AxisCells out{{c, 0, 0}, 1};
  // Reach in cell units, widened by the rounding of the shift.
  const double r = (reach + 4 * DBL_EPSILON * std::fabs(shifted)) * perCell;
  const double frac = f - c;
  if (frac < r) out.Cells[out.Count++] = c - 1;
  if (1 - frac < r) out.Cells[out.Count++] = c + 1;
  return out;
}

}  // namespace

bool FACEdgeOnLine(const TzvFACEdge* edge, const TmvLine& line) {
  const TmvPoint s = edge->GetStartPosition();
  if (!(std::fabs(s.x - line.start.x) < kTolerance && std::fabs(s.y - line.start.y) < kTolerance &&
        std::fabs(s.z - line.start.z) < kTolerance))
    return false;
  // Lines equal within the tolerance have ends within 2e + e * length of each other; the slack
  // covers the rounding of an end rebuilt from start, direction and length.
  const TmvPoint t = edge->GetEndPosition();
  const TmvPoint e = EndPoint(line);
  const double size = std::fabs(e.x) + std::fabs(e.y) + std::fabs(e.z) + line.length;
  const double reach = 3 * kTolerance + 2 * kTolerance * line.length + 16 * DBL_EPSILON * size;
  if (std::fabs(t.x - e.x) > reach || std::fabs(t.y - e.y) > reach || std::fabs(t.z - e.z) > reach) return false;
  return SameLine(edge->GetLine(), line);
}

uint64_t FACCellKey(const TmvPoint& p, double cell) {
  const double perCell = 1 / cell;  // exact, see CellsOfAxis
  return KeyOfCells(Floor((p.x + kWallShift * cell) * perCell), Floor((p.y + kWallShift * cell) * perCell),
                    Floor((p.z + kWallShift * cell) * perCell));
}

void FACCellsAround(const TmvPoint& p, double cell, double reach, TzvFACCellProbe& out) {
  const double perCell = 1 / cell;
  const AxisCells ax = CellsOfAxis(p.x, cell, perCell, reach);
  const AxisCells ay = CellsOfAxis(p.y, cell, perCell, reach);
  const AxisCells az = CellsOfAxis(p.z, cell, perCell, reach);
  out.Count = 0;
  for (int i = 0; i < ax.Count; ++i)
    for (int j = 0; j < ay.Count; ++j)
      for (int k = 0; k < az.Count; ++k) out.Keys[out.Count++] = KeyOfCells(ax.Cells[i], ay.Cells[j], az.Cells[k]);
}

// ---------------------------------------------------------------------------------------------

template <class V>
void TzvFACCellTable<V>::Grow() {
  TzvBigVector<Slot> old;
  old.swap(fSlots);
  size_t capacity = 64;
  while (capacity < fLive * 4) capacity *= 2;
  fSlots.assign(capacity, Slot{});
  fLive = fUsed = 0;
  for (const Slot& s : old)
    if (s.Key > kTomb) Insert(s.Key, s.Value);
}

template <class V>
void TzvFACCellTable<V>::Insert(uint64_t key, const V& value) {
  if ((fUsed + 1) * 2 > fSlots.size()) Grow();
  const size_t mask = fSlots.size() - 1;
  for (size_t i = key & mask;; i = (i + 1) & mask) {
    Slot& s = fSlots[i];
    if (s.Key <= kTomb) {
      if (s.Key == kEmpty) ++fUsed;
      s.Key = key;
      s.Value = value;
      ++fLive;
      return;
    }
  }
}

template <class V>
template <class F>
void TzvFACCellTable<V>::ForEach(uint64_t key, F&& f) const {
  if (fSlots.empty()) return;
  const size_t mask = fSlots.size() - 1;
  for (size_t i = key & mask; fSlots[i].Key != kEmpty; i = (i + 1) & mask)
    if (fSlots[i].Key == key) f(fSlots[i].Value);
}

template <class V>
template <class P>
bool TzvFACCellTable<V>::Erase(uint64_t key, P&& pred) {
  if (fSlots.empty()) return false;
  const size_t mask = fSlots.size() - 1;
  for (size_t i = key & mask; fSlots[i].Key != kEmpty; i = (i + 1) & mask) {
    Slot& s = fSlots[i];
    if (s.Key == key && pred(s.Value)) {
      s.Key = kTomb;
      --fLive;
      return true;
    }
  }
  return false;
}

template <class V>
template <class F>
void TzvFACCellTable<V>::ForAll(F&& f) {
  for (Slot& s : fSlots)
    if (s.Key > kTomb) f(s.Value);
}

// ---------------------------------------------------------------------------------------------

void TzvFACOpenRidgeIndex::Insert(TzvFACRidge* ridge, uint32_t seq) {
  fTable.Insert(FACCellKey(ridge->FirstEdge()->GetStartPosition(), kRidgeCell), Entry{ridge, seq});
}

bool TzvFACOpenRidgeIndex::Remove(TzvFACRidge* ridge, uint32_t& seq) {
  // The first edge of an indexed ridge does not change while it is indexed, so its key is the
  // one it was inserted under.
  return fTable.Erase(FACCellKey(ridge->FirstEdge()->GetStartPosition(), kRidgeCell), [&](const Entry& e) {
    if (e.Ridge != ridge) return false;
    seq = e.Seq;
    return true;
  });
}

TzvFACRidge* TzvFACOpenRidgeIndex::Find(const TmvLine& line, const TzvFACModel* model) const {
  TzvFACCellProbe probe;
  FACCellsAround(line.start, kRidgeCell, kTolerance, probe);
  const Entry* best = nullptr;
  for (int i = 0; i < probe.Count; ++i)
    fTable.ForEach(probe.Keys[i], [&](const Entry& e) {
      if (best && best->Seq < e.Seq) return;
      if (model && e.Ridge->Model() != model) return;
      if (FACEdgeOnLine(e.Ridge->FirstEdge(), line)) best = &e;
    });
  return best ? best->Ridge : nullptr;
}

void TzvFACOpenRidgeIndex::Renumber(const std::vector<uint32_t>& newRank) {
  fTable.ForAll([&](Entry& e) { e.Seq = newRank[e.Seq]; });
}

// ---------------------------------------------------------------------------------------------

TzvFACSnapIndex::TzvFACSnapIndex(double tolerance)
    // A tolerance far below the normal range still gets a normal cell, whose inverse is finite.
    : fTolerance(tolerance), fCell(std::ldexp(1.0, std::max(std::ilogb(tolerance) + 2, -1000))) {}

void TzvFACSnapIndex::AddFace(TzvFACFace* face) {
  for (int k = 0; k < face->PointCount(); ++k)
    fTable.Insert(FACCellKey(face->PointAt(k)->Position(), fCell), Entry{face, static_cast<uint32_t>(k)});
}

TmvPoint TzvFACSnapIndex::Snap(const TmvPoint& p) const {
  TzvFACCellProbe probe;
  FACCellsAround(p, fCell, fTolerance, probe);
  const Entry* best = nullptr;
  int bestFace = 0;
  for (int i = 0; i < probe.Count; ++i)
    fTable.ForEach(probe.Keys[i], [&](const Entry& e) {
      const int face = e.Face->Index();
      if (best && (bestFace < face || (bestFace == face && best->Corner < e.Corner))) return;
      if (Distance(p, e.Face->PointAt(static_cast<int>(e.Corner))->Position()) < fTolerance) {
        best = &e;
        bestFace = face;
      }
    });
  return best ? best->Face->PointAt(static_cast<int>(best->Corner))->Position() : p;
}
