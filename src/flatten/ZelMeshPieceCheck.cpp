/*
 * Measures a flattened piece: per-edge strain against 3D chord length, the flipped-face count, and
 * the self-crossings of its border outline. The crossing count collects every border segment whose
 * two ends are placed and buckets each one into the grid cells its bounding box covers. It then
 * tests each pair only where they meet in a cell, so it avoids comparing all pairs. MeasurePiece
 * runs the strain pass itself and delegates the face and outline checks.
 */
#include "flatten/ZelMeshPieceCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshFaces.h"

namespace {

struct Segment {
  double ax, ay, bx, by;
  int a, b;  // mesh node indexes of the ends
};

// Twice the signed area of triangle a, b, c: positive when c is left of a to b. Example: a=(0,0),
// b=(1,0), c=(0,1) gives 1.
double Turn(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Proper crossing: each segment's ends lie strictly on opposite sides of the other.
bool Cross(const Segment& s, const Segment& t) {
  // Segments sharing a node index are rejected before any geometry, so neighbouring outline
  // segments never count.
  if (s.a == t.a || s.a == t.b || s.b == t.a || s.b == t.b) return false;
  const double d1 = Turn(s.ax, s.ay, s.bx, s.by, t.ax, t.ay);
  const double d2 = Turn(s.ax, s.ay, s.bx, s.by, t.bx, t.by);
  const double d3 = Turn(t.ax, t.ay, t.bx, t.by, s.ax, s.ay);
  const double d4 = Turn(t.ax, t.ay, t.bx, t.by, s.bx, s.by);
  // Strict signs make touching or collinear pairs, where a turn is zero, not count.
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

int CountOutlineCrossings(const TzvMESHFlatMesh& mesh) {
  std::vector<Segment> segments;
  double total = 0.0;
  for (int l = 0; l < mesh.BorderCount(); ++l) {
    const TzvMESHBorder& loop = *mesh.Border(l);
    const int n = loop.NodeCount();
    if (n < 2) continue;
    for (int i = 0; i < n; ++i) {
      const TzvMESH2DNode* a = loop.Node(i);
      const TzvMESH2DNode* b = loop.NodeWrapped(i + 1);
      // A segment with an unplaced end has no flat position and is left out.
      if (!a->IsPlaced() || !b->IsPlaced()) continue;
      const TmvPoint p = a->FlatPosition(), q = b->FlatPosition();
      segments.push_back({p.x, p.y, q.x, q.y, a->Index(), b->Index()});
      total += std::hypot(q.x - p.x, q.y - p.y);
    }
  }
  // Fewer than four placed segments report no crossing.
  if (segments.size() < 4) return 0;
  double minX = std::numeric_limits<double>::infinity(), minY = minX, longest = 0.0;
  for (const Segment& s : segments) {
    minX = std::min({minX, s.ax, s.bx});
    minY = std::min({minY, s.ay, s.by});
    longest = std::max(longest, std::hypot(s.bx - s.ax, s.by - s.ay));
  }
  // About the mean length, but no segment spans more than 8 x 8 cells.
  const double cell = std::max({total / static_cast<double>(segments.size()), longest / 8, 1e-12});
  const auto cellOf = [&](double v, double origin) { return static_cast<std::int64_t>(std::floor((v - origin) / cell)); };
  struct Range {
    std::int64_t x0, y0, x1, y1;
  };
  std::vector<Range> ranges(segments.size());
  std::unordered_map<std::int64_t, std::vector<int>> grid;
  grid.reserve(segments.size() * 2);
  const auto key = [](std::int64_t x, std::int64_t y) { return x * 73856093LL ^ y * 19349663LL; };
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    Range& r = ranges[i];
    r = {cellOf(std::min(s.ax, s.bx), minX), cellOf(std::min(s.ay, s.by), minY), cellOf(std::max(s.ax, s.bx), minX),
         cellOf(std::max(s.ay, s.by), minY)};
    // A segment is entered in every cell of its bounding-box range, so two segments whose boxes
    // overlap share at least one cell.
    for (std::int64_t x = r.x0; x <= r.x1; ++x)
      for (std::int64_t y = r.y0; y <= r.y1; ++y) grid[key(x, y)].push_back(static_cast<int>(i));
  }
  int crossings = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Range& r = ranges[i];
    for (std::int64_t x = r.x0; x <= r.x1; ++x)
      for (std::int64_t y = r.y0; y <= r.y1; ++y) {
        const auto it = grid.find(key(x, y));
        if (it == grid.end()) continue;
        for (int j : it->second) {
          // Only pairs with j above i are tested, so each pair is considered from its lower-index
          // segment.
          if (j <= static_cast<int>(i)) continue;
          // Counted only in the first cell both ranges share (and whose key is this cell's).
          const Range& o = ranges[static_cast<std::size_t>(j)];
          // Example: ranges (2,1)-(4,3) and (3,0)-(5,2) overlap from cell (3,1), so the pair is
          // tested only while visiting x=3, y=1.
          if (x != std::max(r.x0, o.x0) || y != std::max(r.y0, o.y0)) continue;
          if (Cross(segments[i], segments[static_cast<std::size_t>(j)])) ++crossings;
        }
      }
  }
  return crossings;
}

TzvMESHPieceMeasure MeasurePiece(const TzvMESHFlatMesh& mesh) {
  TzvMESHPieceMeasure m;
  double sum = 0.0;
  long count = 0;
  for (int i = 0; i < mesh.NodeCount(); ++i)
    for (const auto& next : mesh.Node(i)->Nexts)
      if (next->Neighbour) {
        sum += next->Chord();
        ++count;
      }
  // Chords at most a millionth of the mean chord are skipped. With no edges at all the threshold
  // is 0, which still skips zero-length chords.
  const double shortest = count ? 1e-6 * sum / static_cast<double>(count) : 0.0;
  for (int i = 0; i < mesh.NodeCount(); ++i) {
    const TzvMESH2DNode* node = mesh.Node(i);
    // An unplaced node forces infinite strain. The last unplaced node in index order is the one
    // reported.
    if (!node->IsPlaced()) {
      m.MaxStrain = std::numeric_limits<double>::infinity();
      m.WorstNode = i;
      continue;
    }
    for (const auto& next : node->Nexts) {
      // Each edge is measured once, from its end with the lower index, and only when both ends are
      // placed.
      if (!next->Neighbour || next->Neighbour->Index() < i || !next->Neighbour->IsPlaced()) continue;
      const double chord = next->Chord();
      if (chord <= shortest) continue;
      const double strain = std::fabs(next->FlatLength() / chord - 1.0);
      // A NaN ratio is recorded as infinite strain so it cannot hide behind a comparison that is
      // always false.
      if (strain > m.MaxStrain || std::isnan(strain)) {
        m.MaxStrain = std::isnan(strain) ? std::numeric_limits<double>::infinity() : strain;
        m.WorstNode = i;
        m.WorstNeighbour = next->Neighbour->Index();
      }
    }
  }
  m.Flipped = CountFlippedFaces(mesh);
  m.Crossings = CountOutlineCrossings(mesh);
  return m;
}
