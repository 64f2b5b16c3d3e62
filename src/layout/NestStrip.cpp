#include "layout/NestStrip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Candidate positions tried per move: anywhere in the strip, touching another piece, then
// close to the best so far.
constexpr int kGlobalSamples = 40;
constexpr int kLocalSamples = 20;
constexpr int kContactSamples = 20;
// Tries to step out of the deepest overlap onto the touching position, per move.
constexpr int kPushes = 3;
// Rounds of moves without less overlap before the separation starts again from its best
// state, and how often it may start again before the strip length counts as too short.
constexpr int kPatience = 25;
constexpr int kStrikes = 3;
// How much shorter each attempt makes the strip (share of its length): bolder after a
// success, more timid after a failure, within these bounds.
constexpr double kFirstShrink = 0.02;
constexpr double kLastShrink = 0.001;
// Attempts at one length after the first fails, each after two pieces trade places.
constexpr int kRetries = 2;
// Up to this many pieces the first layout is made on the true shapes.
constexpr int kExactFillLimit = 60;

struct Candidate {
  double X, Y;
};

}  // namespace

std::uint64_t NestRandom::Next() {
  // splitmix64
  std::uint64_t z = (FState += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

NestStrip::NestStrip(NestShapes& shapes, std::vector<NestPiece> pieces, double width, double margin,
                     double maxLength, NestRandom& random, NestBudget& budget)
    : FShapes(shapes),
      FPieces(std::move(pieces)),
      FWidth(width),
      FMargin(margin),
      FMaxLength(maxLength),
      FLength(maxLength),
      FRandom(random),
      FBudget(budget),
      FCount(static_cast<int>(FPieces.size())),
      FTolerance(width * 1e-9) {
  // Hefts relative to the mean piece's, so that weights and depths keep their scale.
  double sum = 0.0;
  for (const NestPiece& p : FPieces) sum += FShapes[p.Shapes.front()].Heft;
  FHeftScale = sum > 0.0 ? static_cast<double>(FPieces.size()) / sum : 1.0;
}

double NestStrip::Length() const {
  double right = 0.0;
  for (const NestPiece& p : FPieces) right = std::max(right, p.X + FShapes[p.Shape].Box.MaxX);
  return FPieces.empty() ? 0.0 : right + FMargin;
}

double NestStrip::Violation(int shape, double x, double y) const {
  const NestBox& b = FShapes[shape].Box;
  const double out = std::max(0.0, FMargin - b.MinX - x) + std::max(0.0, x + b.MaxX + FMargin - FLength) +
                     std::max(0.0, FMargin - b.MinY - y) + std::max(0.0, y + b.MaxY + FMargin - FWidth);
  return out > FTolerance ? out : 0.0;
}

double NestStrip::Overlap(int k, int shape, double x, double y, int other) {
  (void)k;
  const NestPiece& o = FPieces[other];
  const NestBox& a = FShapes[shape].Box;
  const NestBox& b = FShapes[o.Shape].Box;
  if (x + a.MaxX <= o.X + b.MinX || o.X + b.MaxX <= x + a.MinX || y + a.MaxY <= o.Y + b.MinY ||
      o.Y + b.MaxY <= y + a.MinY)
    return 0.0;
  const double depth = FShapes.Penetration(o.Shape, o.X, o.Y, shape, x, y);
  return depth > FTolerance ? depth * Heft(shape) * Heft(o.Shape) : 0.0;
}

double NestStrip::Cost(int k, int shape, double x, double y, double bound) {
  double cost = FOutWeight[k] * Violation(shape, x, y) * Heft(shape) * Heft(shape);
  const double* weight = &FWeight[static_cast<size_t>(k) * FCount];
  for (int l = 0; l < FCount && cost < bound; ++l)
    if (l != k) cost += weight[l] * Overlap(k, shape, x, y, l);
  return cost;
}

void NestStrip::Refresh(int k) {
  const NestPiece& p = FPieces[k];
  FOut[k] = Violation(p.Shape, p.X, p.Y) * Heft(p.Shape) * Heft(p.Shape);
  for (int l = 0; l < FCount; ++l) {
    const double v = l == k ? 0.0 : Overlap(k, p.Shape, p.X, p.Y, l);
    FPair[static_cast<size_t>(k) * FCount + l] = v;
    FPair[static_cast<size_t>(l) * FCount + k] = v;
  }
}

void NestStrip::RefreshAll() {
  FPair.assign(static_cast<size_t>(FCount) * FCount, 0.0);
  FOut.assign(FCount, 0.0);
  for (int k = 0; k < FCount; ++k) Refresh(k);
}

double NestStrip::TotalOverlap() const {
  double total = std::accumulate(FOut.begin(), FOut.end(), 0.0);
  for (int k = 0; k < FCount; ++k)
    for (int l = k + 1; l < FCount; ++l) total += FPair[static_cast<size_t>(k) * FCount + l];
  return total;
}

void NestStrip::Move(int k) {
  NestPiece& piece = FPieces[k];
  int bestShape = piece.Shape;
  double bestX = piece.X, bestY = piece.Y;
  double best = Cost(k, bestShape, bestX, bestY, kInfinity);
  auto attempt = [&](int shape, double x, double y) {
    const double cost = Cost(k, shape, x, y, best);
    if (cost < best) {
      best = cost;
      bestShape = shape;
      bestX = x;
      bestY = y;
      return true;
    }
    return false;
  };
  const int choices = static_cast<int>(piece.Shapes.size());
  for (int i = 0; i < kGlobalSamples && best > 0.0; ++i) {
    const int shape = piece.Shapes[FRandom.Below(choices)];
    const NestBox& b = FShapes[shape].Box;
    const double xlo = FMargin - b.MinX, xhi = std::max(xlo, FLength - FMargin - b.MaxX);
    const double ylo = FMargin - b.MinY, yhi = std::max(ylo, FWidth - FMargin - b.MaxY);
    attempt(shape, FRandom.Between(xlo, xhi), FRandom.Between(ylo, yhi));
  }
  // Touching positions: a corner of another piece's no-fit region, where pieces nest snugly.
  for (int i = 0; i < kContactSamples && best > 0.0 && FCount > 1; ++i) {
    int other = FRandom.Below(FCount - 1);
    other += other >= k ? 1 : 0;
    const int shape = piece.Shapes[FRandom.Below(choices)];
    int sign = 1;
    const NestRegion& region = FShapes.Region(FPieces[other].Shape, shape, sign);
    const NestRing& ring = region.Rings()[FRandom.Below(static_cast<int>(region.Rings().size()))];
    const NestPoint& v = ring[FRandom.Below(static_cast<int>(ring.size()))];
    attempt(shape, FPieces[other].X + sign * v.X, FPieces[other].Y + sign * v.Y);
  }
  for (int i = 0; i < kLocalSamples && best > 0.0; ++i) {
    const int shape = FRandom.Unit() < 0.2 ? piece.Shapes[FRandom.Below(choices)] : bestShape;
    const double reach = 0.5 * FShapes[shape].Size;
    attempt(shape, bestX + FRandom.Between(-reach, reach), bestY + FRandom.Between(-reach, reach));
  }
  // Coordinate descent from the best sample: eight directions, halving the step.
  static constexpr int kDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                            {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  const double size = FShapes[bestShape].Size;
  for (double step = 0.25 * size; step > 1e-4 * size && best > 0.0;) {
    bool better = false;
    for (const auto& d : kDirections) better |= attempt(bestShape, bestX + d[0] * step, bestY + d[1] * step);
    if (!better) step *= 0.5;
  }
  // Out of the deepest overlap left by the shortest way: onto the touching position.
  for (int push = 0; push < kPushes && best > 0.0; ++push) {
    int deepest = -1;
    double depth = 0.0;
    for (int l = 0; l < FCount; ++l) {
      const double v = l == k ? 0.0 : Overlap(k, bestShape, bestX, bestY, l);
      if (v > depth) {
        depth = v;
        deepest = l;
      }
    }
    if (deepest < 0) break;
    const NestPiece& o = FPieces[deepest];
    const NestPoint to = FShapes.Escape(o.Shape, o.X, o.Y, bestShape, bestX, bestY);
    // A hair beyond the boundary, so that rounding leaves no overlap.
    const double dx = to.X - bestX, dy = to.Y - bestY, d = std::hypot(dx, dy);
    const double beyond = d > 0.0 ? 1.0 + 4.0 * FTolerance / d : 1.0;
    if (!attempt(bestShape, bestX + dx * beyond, bestY + dy * beyond)) break;
  }
  piece.Shape = bestShape;
  piece.X = bestX;
  piece.Y = bestY;
  Refresh(k);
  ++FBudget.Used;
}

void NestStrip::UpdateWeights() {
  double largest = 0.0;
  for (double v : FPair) largest = std::max(largest, v);
  for (double v : FOut) largest = std::max(largest, v);
  if (largest <= 0.0) return;
  auto update = [largest](double& weight, double overlap) {
    weight = overlap > 0.0 ? weight * (1.2 + 0.8 * overlap / largest) : std::max(1.0, weight * 0.95);
  };
  for (size_t i = 0; i < FPair.size(); ++i) update(FWeight[i], FPair[i]);
  for (int k = 0; k < FCount; ++k) update(FOutWeight[k], FOut[k]);
}

bool NestStrip::Separate(double length, bool freshWeights) {
  FLength = length;
  RefreshAll();
  if (freshWeights) {
    FWeight.assign(static_cast<size_t>(FCount) * FCount, 1.0);
    FOutWeight.assign(FCount, 1.0);
  }
  double bestTotal = TotalOverlap();
  if (bestTotal == 0.0) return true;
  std::vector<NestPiece> best = FPieces;
  auto overlapping = [this](int k) {
    if (FOut[k] > 0.0) return true;
    const double* row = &FPair[static_cast<size_t>(k) * FCount];
    return std::any_of(row, row + FCount, [](double v) { return v > 0.0; });
  };
  for (int strike = 0; strike < kStrikes; ++strike) {
    for (int idle = 0; idle < kPatience;) {
      if (FBudget.Spent()) {
        FPieces = best;
        return false;
      }
      FOrder.clear();
      for (int k = 0; k < FCount; ++k)
        if (overlapping(k)) FOrder.push_back(k);
      for (size_t i = FOrder.size(); i > 1; --i) std::swap(FOrder[i - 1], FOrder[FRandom.Below(static_cast<int>(i))]);
      for (int k : FOrder)
        if (overlapping(k)) Move(k);
      const double total = TotalOverlap();
      if (total == 0.0) return true;
      if (total < bestTotal) {
        bestTotal = total;
        best = FPieces;
        idle = 0;
      } else {
        ++idle;
      }
      UpdateWeights();
    }
    FPieces = best;
    RefreshAll();
  }
  return false;
}

void NestStrip::Squeeze(double length) {
  // Takes a slice out of the strip at a random place: pieces right of it move left.
  const double cut = FRandom.Between(0.0, FLength);
  const double shift = FLength - length;
  for (NestPiece& p : FPieces) {
    const NestBox& b = FShapes[p.Shape].Box;
    if (p.X + 0.5 * (b.MinX + b.MaxX) > cut) p.X -= shift;
  }
}

void NestStrip::Disturb() {
  // Two pieces of different items trade places (centre on centre), keeping their turns.
  if (FCount < 2) return;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int a = FRandom.Below(FCount), b = FRandom.Below(FCount);
    NestPiece& p = FPieces[a];
    NestPiece& q = FPieces[b];
    if (FShapes[p.Shape].Item == FShapes[q.Shape].Item) continue;
    const NestBox& pb = FShapes[p.Shape].Box;
    const NestBox& qb = FShapes[q.Shape].Box;
    const double pcx = p.X + 0.5 * (pb.MinX + pb.MaxX), pcy = p.Y + 0.5 * (pb.MinY + pb.MaxY);
    const double qcx = q.X + 0.5 * (qb.MinX + qb.MaxX), qcy = q.Y + 0.5 * (qb.MinY + qb.MaxY);
    p.X += qcx - pcx;
    p.Y += qcy - pcy;
    q.X += pcx - qcx;
    q.Y += pcy - qcy;
    return;
  }
}

void NestStrip::Shorten(const std::function<void()>& improved) {
  if (FCount == 0) return;
  std::vector<NestPiece> best = FPieces;
  double bestLength = Length();
  double shrink = kFirstShrink;
  while (!FBudget.Spent()) {
    const double length = bestLength * (1.0 - shrink);
    FPieces = best;
    FLength = bestLength;
    Squeeze(length);
    bool separated = Separate(length, true);
    for (int retry = 0; !separated && retry < kRetries && !FBudget.Spent(); ++retry) {
      Disturb();
      separated = Separate(length, false);
    }
    if (separated) {
      best = FPieces;
      bestLength = std::min(length, Length());
      shrink = std::min(kFirstShrink, shrink * 1.5);
      if (improved) improved();
    } else {
      shrink = std::max(kLastShrink, shrink * 0.5);
    }
  }
  FPieces = best;
  FLength = bestLength;
}

bool NestStrip::Blocks(int other, int shape, double x, double y) {
  const NestPiece& o = FPieces[other];
  const NestBox& a = FShapes[shape].Box;
  const NestBox& b = FShapes[o.Shape].Box;
  if (x + a.MaxX <= o.X + b.MinX || o.X + b.MaxX <= x + a.MinX || y + a.MaxY <= o.Y + b.MinY ||
      o.Y + b.MaxY <= y + a.MinY)
    return false;
  return FShapes.Overlaps(o.Shape, o.X, o.Y, shape, x, y, FTolerance);
}

bool NestStrip::Feasible(int k, int shape, double x, double y) {
  if (Violation(shape, x, y) > 0.0) return false;
  // Neighbouring candidates are mostly refused by the same piece: ask it first.
  if (FBlocker >= 0 && FBlocker != k && Blocks(FBlocker, shape, x, y)) return false;
  for (int l : FOrder) {
    if (l != k && Blocks(l, shape, x, y)) {
      FBlocker = l;
      return false;
    }
  }
  return true;
}

std::vector<NestPiece> NestStrip::Fill() {
  std::vector<int> order(FCount);
  std::iota(order.begin(), order.end(), 0);
  auto area = [this](int k) { return std::abs(RingArea(FShapes[FPieces[k].Shapes.front()].Rings.front())); };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return area(a) > area(b); });
  FLength = FMaxLength;
  FOrder.clear();  // the pieces placed so far
  // Many pieces: the first layout goes by convex hulls (their regions cost next to nothing);
  // the search then works on the true shapes.
  FShapes.UseHulls(FCount > kExactFillLimit);
  std::vector<Candidate> candidates;
  std::vector<NestPiece> left;
  std::vector<char> placed(FCount, 0);
  for (int k : order) {
    NestPiece& piece = FPieces[k];
    double bestRight = kInfinity, bestY = kInfinity;
    Candidate best{};
    int bestShape = -1;
    for (int shape : piece.Shapes) {
      const NestBox& b = FShapes[shape].Box;
      const double xlo = FMargin - b.MinX, xhi = FLength - FMargin - b.MaxX;
      const double ylo = FMargin - b.MinY, yhi = FWidth - FMargin - b.MaxY;
      if (xhi < xlo || yhi < ylo) continue;
      candidates.clear();
      candidates.push_back({xlo, ylo});
      candidates.push_back({xlo, yhi});
      for (int l : FOrder) {
        int sign = 1;
        const NestRegion& region = FShapes.Region(FPieces[l].Shape, shape, sign);
        const double ox = FPieces[l].X, oy = FPieces[l].Y;
        for (const NestRing& ring : region.Rings()) {
          for (size_t i = 0, n = ring.size(); i < n; ++i) {
            const Candidate a{ox + sign * ring[i].X, oy + sign * ring[i].Y};
            const Candidate c{ox + sign * ring[(i + 1) % n].X, oy + sign * ring[(i + 1) % n].Y};
            candidates.push_back(a);
            // Where the region's edges cross the strip's bottom, top and left limits.
            for (double line : {ylo, yhi})
              if ((a.Y - line) * (c.Y - line) < 0.0)
                candidates.push_back({a.X + (line - a.Y) * (c.X - a.X) / (c.Y - a.Y), line});
            if ((a.X - xlo) * (c.X - xlo) < 0.0)
              candidates.push_back({xlo, a.Y + (xlo - a.X) * (c.Y - a.Y) / (c.X - a.X)});
          }
        }
      }
      std::sort(candidates.begin(), candidates.end(),
                [](const Candidate& a, const Candidate& c) { return a.X < c.X || (a.X == c.X && a.Y < c.Y); });
      for (const Candidate& c : candidates) {
        if (c.X < xlo - FTolerance || c.X > xhi + FTolerance || c.Y < ylo - FTolerance || c.Y > yhi + FTolerance)
          continue;
        const double right = c.X + b.MaxX;
        if (right > bestRight) break;
        const double x = std::clamp(c.X, xlo, xhi), y = std::clamp(c.Y, ylo, yhi);
        if (!Feasible(k, shape, x, y)) continue;
        if (right < bestRight || y < bestY) {
          bestRight = right;
          bestY = y;
          best = {x, y};
          bestShape = shape;
        }
        break;
      }
    }
    ++FBudget.Used;
    // The first layout runs to its end, but the stop callback hears of it now and then: a
    // window that asks it stays alive (its answer counts once the search begins).
    if (FBudget.Stop) FBudget.Stop();
    if (bestShape < 0) {
      left.push_back(piece);
      continue;
    }
    piece.Shape = bestShape;
    piece.X = best.X;
    piece.Y = best.Y;
    placed[k] = 1;
    FOrder.push_back(k);
  }
  FShapes.UseHulls(false);
  std::vector<NestPiece> kept;
  for (int k = 0; k < FCount; ++k)
    if (placed[k]) kept.push_back(FPieces[k]);
  FPieces = std::move(kept);
  FCount = static_cast<int>(FPieces.size());
  FLength = FPieces.empty() ? FMaxLength : std::min(FMaxLength, Length());
  return left;
}
