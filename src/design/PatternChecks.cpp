#include "design/PatternChecks.h"

#include <algorithm>
#include <cmath>

#include "design/MeshPatternPart.h"
#include "design/PatternOutlines.h"
#include "flatten/ZelMeshStrainMap.h"

TzvPatternChecks& TzvPatternChecks::operator+=(const TzvPatternChecks& other) {
  Flipped += other.Flipped;
  Crossings += other.Crossings;
  BeyondLimit += other.BeyondLimit;
  NotDisc += other.NotDisc;
  UnevenSeams += other.UnevenSeams;
  return *this;
}

namespace {

struct Side {
  Tmv2DPoint a, b;
  int loop, index, loopSize;
};

double Orient(const Tmv2DPoint& a, const Tmv2DPoint& b, const Tmv2DPoint& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool Neighbours(const Side& s, const Side& t) {
  if (s.loop != t.loop) return false;
  const int d = std::abs(s.index - t.index);
  return d == 1 || d == s.loopSize - 1;
}

// The two sides cross at one point inside both (each one's ends strictly on either side of
// the other's line).
bool Cross(const Side& s, const Side& t) {
  const double d1 = Orient(s.a, s.b, t.a), d2 = Orient(s.a, s.b, t.b);
  const double d3 = Orient(t.a, t.b, s.a), d4 = Orient(t.a, t.b, s.b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

int CountOutlineCrossings(const TzvPatternOutline& outline) {
  std::vector<Side> sides;
  double length = 0.0;
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (std::size_t l = 0; l < outline.Borders.size(); ++l) {
    const auto& loop = outline.Borders[l];
    const int n = int(loop.size());
    if (n < 3) continue;
    for (int i = 0; i < n; ++i) {
      const Tmv2DPoint& a = loop[std::size_t(i)];
      const Tmv2DPoint& b = loop[std::size_t((i + 1) % n)];
      if (!std::isfinite(a.x) || !std::isfinite(a.y)) return 0;
      sides.push_back({a, b, int(l), i, n});
      length += std::hypot(b.x - a.x, b.y - a.y);
      minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
      minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
    }
  }
  if (sides.size() < 4) return 0;
  // A grid of cells about two mean sides wide; each side is listed in the cells its box covers,
  // and a pair is tested in the first cell both boxes share only.
  // At most four cells per side: long thin outlines get wider cells.
  const double n = double(sides.size());
  double cell = std::max(2.0 * length / n, 1e-12);
  if ((maxX - minX) * (maxY - minY) / (cell * cell) > 4.0 * n) cell = std::sqrt((maxX - minX) * (maxY - minY) / (4.0 * n));
  const int columns = int(std::clamp((maxX - minX) / cell + 1.0, 1.0, 4.0 * n));
  const int rows = int(std::clamp((maxY - minY) / cell + 1.0, 1.0, std::max(1.0, 4.0 * n / columns)));
  const double cellX = (maxX - minX) / columns + 1e-300, cellY = (maxY - minY) / rows + 1e-300;
  struct Box {
    int x0, y0, x1, y1;
  };
  auto column = [&](double x) { return std::clamp(int((x - minX) / cellX), 0, columns - 1); };
  auto row = [&](double y) { return std::clamp(int((y - minY) / cellY), 0, rows - 1); };
  std::vector<Box> boxes(sides.size());
  std::vector<std::vector<int>> cells(std::size_t(columns) * std::size_t(rows));
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const Side& s = sides[i];
    Box& b = boxes[i];
    b = {column(std::min(s.a.x, s.b.x)), row(std::min(s.a.y, s.b.y)), column(std::max(s.a.x, s.b.x)),
         row(std::max(s.a.y, s.b.y))};
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) cells[std::size_t(y) * std::size_t(columns) + std::size_t(x)].push_back(int(i));
  }
  int crossings = 0;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const std::vector<int>& here = cells[c];
    const int cx = int(c % std::size_t(columns)), cy = int(c / std::size_t(columns));
    for (std::size_t p = 0; p < here.size(); ++p)
      for (std::size_t q = p + 1; q < here.size(); ++q) {
        const Box &bp = boxes[std::size_t(here[p])], &bq = boxes[std::size_t(here[q])];
        if (std::max(bp.x0, bq.x0) != cx || std::max(bp.y0, bq.y0) != cy) continue;
        const Side &s = sides[std::size_t(here[p])], &t = sides[std::size_t(here[q])];
        if (!Neighbours(s, t) && Cross(s, t)) ++crossings;
      }
  }
  return crossings;
}

TzvPatternChecks CheckPattern(const MeshPatternPartyp& pattern, double strainLimit) {
  TzvPatternChecks checks;
  const TzvMESHFlatMesh* mesh = pattern.FlatMesh();
  if (!mesh || !pattern.HasFlattener()) return checks;
  checks.Flipped = pattern.FlippedFaces();
  checks.NotDisc = pattern.IsDiscPattern() ? 0 : 1;
  checks.Crossings = CountOutlineCrossings(PatternOutlineOf(pattern, false));
  for (const TzvMESHFaceStrain& face : FaceStrains(*mesh))
    if (face.Peak > strainLimit) ++checks.BeyondLimit;
  return checks;
}

TzvPatternChecks CheckPatterns(const Assemblytyp& design, double strainLimit) {
  TzvPatternChecks checks;
  for (int i = 1; i <= design.Count(); ++i)
    if (const auto* pattern = dynamic_cast<const MeshPatternPartyp*>(design.Part(i)))
      checks += CheckPattern(*pattern, strainLimit);
  return checks;
}
