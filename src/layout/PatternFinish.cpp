/*
 * Builds a pattern piece's production geometry in its own flat plane and draws it. FinishPattern
 * finds once, for each seam run, which side is outside. It makes glue tabs first so that the
 * offset cut line can be united with them, then offsets the result again for the kerf, and finally
 * places notches, labels and a grain line; each helper appends to the shared TzvPatternFinish.
 * Polygon offsets, unions and overlap areas go to the Clipper helpers, while the local helpers do
 * the point geometry. TzvPatternFinishCache reruns FinishPattern only when the options or the
 * compared outline fields differ, and DrawPatternFinish writes each kind of geometry as its own
 * group.
 */
#include "layout/PatternFinish.h"

#include "foundation/ZelOptions.h"
#include "layout/PatternClip.h"
#include "views/ZelCADStream.h"

#include <algorithm>
#include <cmath>

namespace {

Tmv2DPoint Add(const Tmv2DPoint& p, const Tmv2DPoint& v, double s = 1.0) { return {p.x + v.x * s, p.y + v.y * s}; }
Tmv2DPoint Sub(const Tmv2DPoint& a, const Tmv2DPoint& b) { return {a.x - b.x, a.y - b.y}; }
double Length(const Tmv2DPoint& v) { return std::hypot(v.x, v.y); }
// Turns a vector a quarter turn counter-clockwise: (1,0) becomes (0,1).
Tmv2DPoint Left(const Tmv2DPoint& v) { return {-v.y, v.x}; }
// A zero vector gives (1,0) instead of a division by zero, so a repeated point still yields a
// usable direction.
Tmv2DPoint Unit(const Tmv2DPoint& v) {
  const double l = Length(v);
  return l > 0.0 ? Tmv2DPoint{v.x / l, v.y / l} : Tmv2DPoint{1.0, 0.0};
}

// A polyline measured along its length: the point and the direction at an arc length.
class TzvArcWalk {
 public:
  // FAt[i] is the arc length from the first point to point i, so it never decreases and FAt[0] is
  // 0; the points (0,0),(3,4),(3,10) give 0, 5, 11. Only a reference to the points is kept, so the
  // vector must outlive the walk.
  explicit TzvArcWalk(const std::vector<Tmv2DPoint>& points) : FPoints(points) {
    FAt.reserve(points.size());
    double s = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i > 0) s += Length(Sub(points[i], points[i - 1]));
      FAt.push_back(s);
    }
  }
  double Total() const { return FAt.empty() ? 0.0 : FAt.back(); }
  // The point at arc length t (clamped to the ends) and the unit direction of its segment.
  void At(double t, Tmv2DPoint& point, Tmv2DPoint& direction) const {
    // The first index whose arc length exceeds t picks segment i-1..i; clamping to 1..size-1 maps
    // t below 0 to the first segment and t past the end to the last, so at least two points are
    // needed.
    std::size_t i = std::upper_bound(FAt.begin(), FAt.end(), t) - FAt.begin();
    i = std::clamp<std::size_t>(i, 1, FPoints.size() - 1);
    // Skip segments of no length, which have no direction.
    std::size_t j = i;
    while (j + 1 < FPoints.size() && FAt[j] - FAt[j - 1] <= 0.0) ++j;
    while (j > 1 && FAt[j] - FAt[j - 1] <= 0.0) --j;
    // When segment i has no length, the direction comes from a neighbouring segment; the point
    // below is still interpolated on segment i.
    direction = Unit(Sub(FPoints[j], FPoints[j - 1]));
    const double span = FAt[i] - FAt[i - 1];
    // f is the fraction along segment i: with t = 7 on the example above, i = 2 and f = (7-5)/6,
    // giving (3, 6).
    const double f = span > 0.0 ? std::clamp((t - FAt[i - 1]) / span, 0.0, 1.0) : 0.0;
    point = Add(FPoints[i - 1], Sub(FPoints[i], FPoints[i - 1]), f);
  }

 private:
  const std::vector<Tmv2DPoint>& FPoints;
  std::vector<double> FAt;
};

// Starts inverted (minimum at +infinity), so Valid() is false until a point is added and Meets()
// is false against an empty box.
struct Box2D {
  double MinX = HUGE_VAL, MinY = HUGE_VAL, MaxX = -HUGE_VAL, MaxY = -HUGE_VAL;
  void Add(const Tmv2DPoint& p) {
    MinX = std::min(MinX, p.x);
    MinY = std::min(MinY, p.y);
    MaxX = std::max(MaxX, p.x);
    MaxY = std::max(MaxY, p.y);
  }
  bool Valid() const { return MinX <= MaxX; }
  // Boxes that only touch at an edge count as meeting, since every test uses <=.
  bool Meets(const Box2D& o) const { return MinX <= o.MaxX && o.MinX <= MaxX && MinY <= o.MaxY && o.MinY <= MaxY; }
};

Box2D BoxOf(std::span<const TzvPatternLoop> loops) {
  Box2D box;
  for (const auto& loop : loops)
    for (const Tmv2DPoint& p : loop) box.Add(p);
  return box;
}

// +1 when the seam side's outside lies to the right of its walking direction, -1 when to the
// left: tested once, beside the middle of its longest segment.
double OutsideSign(const TzvSeamRun& run, const TzvLoopRegion& piece) {
  std::size_t best = 1;
  double longest = -1.0;
  for (std::size_t i = 1; i < run.Points.size(); ++i) {
    const double l = Length(Sub(run.Points[i], run.Points[i - 1]));
    if (l > longest) longest = l, best = i;
  }
  const Tmv2DPoint d = Sub(run.Points[best], run.Points[best - 1]);
  const Tmv2DPoint middle = Add(run.Points[best - 1], d, 0.5);
  // The probe reaches 0.05 mm, or 5% of the longest segment when that is under 1 mm, so it stays
  // close to the run on tiny pieces.
  const double probe = std::min(0.05, 0.05 * longest);
  // The probe lies left of the walking direction: if the left is inside the piece, the outside is
  // on the right and the sign is +1.
  return piece.Contains(Add(middle, Unit(Left(d)), probe)) ? 1.0 : -1.0;
}

// The outward normal of a direction for a side with the given sign.
Tmv2DPoint Outward(const Tmv2DPoint& direction, double sign) { return Add({0.0, 0.0}, Left(direction), -sign); }

// Arc lengths of a side's notches: both ends, then every spacing. The spacing steps are
// measured on the seam's surface length (the same for both sides), so both sides get the
// same number of marks at the same distances from the seam's first end.
std::vector<double> NotchPositions(const TzvSeamRun& run, double length, double spacing) {
  // Length 120, spacing 50 and no surface length give {0, 50, 120}; with Length3D 130 the bound
  // becomes 105, so 100 is added too. The spacing/2 margin keeps a step mark from crowding the end
  // mark, and the second bound keeps marks on this side.
  std::vector<double> at{0.0};
  if (spacing > 0.0) {
    // A zero Length3D falls back to this side's own length.
    const double reference = run.Length3D > 0.0 ? run.Length3D : length;
    for (int k = 1; k * spacing < reference - spacing / 2.0 && k * spacing < length; ++k) at.push_back(k * spacing);
  }
  // A side of zero length gets only the mark at 0.
  if (length > 0.0) at.push_back(length);
  return at;
}

void AddNotches(TzvPatternFinish& finish, const TzvSeamRun& run, double sign, const TzvPatternFinishOptions& o,
                double allowance) {
  const TzvArcWalk walk(run.Points);
  const double length = walk.Total();
  constexpr double kPairGap = 2.0;  // millimetres between the two marks of a doubled notch
  // Only side 1 gets pairs, and only when DoubleNotches is set; the other side gets single marks
  // at the same positions.
  const bool doubled = o.DoubleNotches && run.Side == 1;
  const double depth = o.NotchDepth;
  for (const double t : NotchPositions(run, length, o.NotchSpacing)) {
    // A pair straddles t at ±1 mm. A single mark uses only the first entry, the 0 shift, because
    // the span below then takes one element.
    const double shifts[2] = {doubled ? -kPairGap / 2 : 0.0, kPairGap / 2};
    for (const double shift : std::span(shifts, doubled ? 2 : 1)) {
      // Each mark sits on the side at its own arc length; a mark of a pair beyond an end
      // lies on the end segment's line.
      const double at = t + shift;
      Tmv2DPoint p, d;
      walk.At(std::clamp(at, 0.0, length), p, d);
      // Extends past an end along the end segment: at = -1 gives the first point moved 1 mm
      // backwards along the first segment.
      const Tmv2DPoint base = Add(p, d, at - std::clamp(at, 0.0, length));
      const Tmv2DPoint n = Outward(d, sign);
      // With allowance 10 and depth 3, the mark runs from 10 mm out, on the cut line, to its tip 7
      // mm out from the sew line.
      const Tmv2DPoint edge = Add(base, n, allowance);
      const Tmv2DPoint tip = Add(base, n, allowance - depth);
      // Style 2 draws a V of two segments that meet at the tip and open depth wide at the cut
      // line; the other styles draw one slit.
      if (o.NotchStyle == 2) {
        finish.Notches.push_back({Add(edge, d, -depth / 2), tip});
        finish.Notches.push_back({tip, Add(edge, d, depth / 2)});
      } else {
        finish.Notches.push_back({edge, tip});
      }
    }
  }
}

// Where a text fits inside the piece: the centroid of its largest loop when that lies inside,
// else the middle of the longest inside stretch across the piece's middle.
Tmv2DPoint InsidePoint(std::span<const TzvPatternLoop> loops, const TzvLoopRegion& piece, const Box2D& box) {
  // Picks the loop with the largest absolute area, so its orientation does not matter.
  const TzvPatternLoop* largest = nullptr;
  for (const auto& loop : loops)
    if (!largest || std::abs(SignedArea(loop)) > std::abs(SignedArea(*largest))) largest = &loop;
  if (largest) {
    const double area = SignedArea(*largest);
    double cx = 0.0, cy = 0.0;
    for (std::size_t i = 0, n = largest->size(); i < n; ++i) {
      const Tmv2DPoint& a = (*largest)[i];
      const Tmv2DPoint& b = (*largest)[(i + 1) % n];
      // Polygon centroid sums; dividing by 6 times the signed area cancels the orientation sign.
      const double cross = a.x * b.y - b.x * a.y;
      cx += (a.x + b.x) * cross;
      cy += (a.y + b.y) * cross;
    }
    // A zero-area loop, or a centroid outside the piece (as in a crescent), falls through to the
    // scan below.
    if (std::abs(area) > 0.0) {
      const Tmv2DPoint c{cx / (6.0 * area), cy / (6.0 * area)};
      if (piece.Contains(c)) return c;
    }
  }
  // Scans the horizontal line through the box's middle; each edge with one end above that line and
  // one not gives a crossing x.
  const double y = (box.MinY + box.MaxY) / 2.0;
  std::vector<double> xs;
  for (const auto& loop : loops)
    for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
      const Tmv2DPoint& a = loop[i];
      const Tmv2DPoint& b = loop[(i + 1) % n];
      if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
  std::sort(xs.begin(), xs.end());
  Tmv2DPoint best{(box.MinX + box.MaxX) / 2.0, y};
  double widest = -1.0;
  // After sorting, crossings pair up into inside stretches by the even-odd rule. The crossings x =
  // 0, 20, 30, 80 give 0..20 and 30..80, and the wider one's middle, 55, wins. With no crossings
  // the box centre is returned.
  for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
    if (xs[i + 1] - xs[i] > widest) widest = xs[i + 1] - xs[i], best = {(xs[i] + xs[i + 1]) / 2.0, y};
  return best;
}

// The piece's longest axis: the main direction of its outline, each stretch weighted by its
// length.
Tmv2DPoint LongestAxis(std::span<const TzvPatternLoop> loops) {
  // The first pass finds the length-weighted centre of the edge midpoints.
  double sw = 0.0, sx = 0.0, sy = 0.0;
  const auto each = [&](auto visit) {
    for (const auto& loop : loops)
      for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
        const Tmv2DPoint& a = loop[i];
        const Tmv2DPoint& b = loop[(i + 1) % n];
        visit(Add(a, Sub(b, a), 0.5), Length(Sub(b, a)));
      }
  };
  each([&](const Tmv2DPoint& m, double w) { sw += w, sx += w * m.x, sy += w * m.y; });
  // An outline of no length has no axis, so the x direction is returned.
  if (sw <= 0.0) return {1.0, 0.0};
  const Tmv2DPoint c{sx / sw, sy / sw};
  double xx = 0.0, yy = 0.0, xy = 0.0;
  each([&](const Tmv2DPoint& m, double w) {
    const Tmv2DPoint d = Sub(m, c);
    xx += w * d.x * d.x, yy += w * d.y * d.y, xy += w * d.x * d.y;
  });
  // Principal axis of the weighted second moments: edges only along x give xy = 0 and xx > yy, so
  // the angle is 0. Which way along the axis the result points is not fixed.
  const double angle = 0.5 * std::atan2(2.0 * xy, xx - yy);
  return {std::cos(angle), std::sin(angle)};
}

// The stretch of the line through `at` along `direction` that lies inside the piece around
// `at`, as parameters along the direction.
bool Chord(std::span<const TzvPatternLoop> loops, const Tmv2DPoint& at, const Tmv2DPoint& direction, double& low,
           double& high) {
  // low becomes the nearest crossing behind `at` (negative parameter) and high the nearest
  // crossing ahead.
  low = -HUGE_VAL, high = HUGE_VAL;
  const Tmv2DPoint normal = Left(direction);
  for (const auto& loop : loops)
    for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
      const Tmv2DPoint a = Sub(loop[i], at);
      const Tmv2DPoint b = Sub(loop[(i + 1) % n], at);
      const double da = a.x * normal.x + a.y * normal.y;
      const double db = b.x * normal.x + b.y * normal.y;
      // An edge end lying exactly on the line counts with the non-positive side, so an edge that
      // only touches the line from below is skipped.
      if ((da > 0.0) == (db > 0.0)) continue;
      // The crossing's place along the edge follows from the ratio of the two signed distances.
      const double f = da / (da - db);
      const Tmv2DPoint q = Add(a, Sub(b, a), f);
      const double s = q.x * direction.x + q.y * direction.y;
      // A crossing exactly at `at` (s = 0) counts as ahead.
      if (s < 0.0) low = std::max(low, s);
      else high = std::min(high, s);
    }
  // False when one of the two sides of `at` has no crossing.
  return std::isfinite(low) && std::isfinite(high);
}

void AddGrainLine(TzvPatternFinish& finish, const TzvPatternOutline& pattern, const TzvLoopRegion& piece,
                  const Tmv2DPoint& middle, double textHeight) {
  // An explicit grain angle, in radians as passed to cos and sin, takes precedence over the
  // computed axis.
  const Tmv2DPoint g =
      pattern.GrainAngle ? Tmv2DPoint{std::cos(*pattern.GrainAngle), std::sin(*pattern.GrainAngle)} : LongestAxis(pattern.Borders);
  // Beside the name, so that the two do not cover each other.
  Tmv2DPoint at = Add(middle, Left(g), -1.5 * textHeight);
  // If the side-shifted point falls outside the piece, the line goes through the middle point
  // itself.
  if (!piece.Contains(at)) at = middle;
  double low = 0.0, high = 0.0;
  if (!Chord(pattern.Borders, at, g, low, high)) return;
  // The shaft covers the middle 70% of the chord: a chord from -50 to 50 gives a shaft from -35 to
  // 35.
  const double centre = (low + high) / 2.0, half = 0.35 * (high - low);
  const Tmv2DPoint a = Add(at, g, centre - half), b = Add(at, g, centre + half);
  finish.GrainLine.push_back({a, b});
  // The head is 15% of the shaft, at most twice the text height: a 70 mm shaft with 4.8 mm text
  // gives min(10.5, 9.6) = 9.6 mm.
  const double head = std::min(0.15 * 2.0 * half, 2.0 * textHeight);
  constexpr double kHeadTurn = 0.45;  // radians either side of the shaft
  // Heads at both ends: each `back` points out through its tip, is turned by ±0.45 rad, and is
  // drawn back from the tip.
  for (const auto& [tip, back] : {std::pair{b, g}, std::pair{a, Tmv2DPoint{-g.x, -g.y}}})
    for (const double turn : {kHeadTurn, -kHeadTurn}) {
      const Tmv2DPoint r{back.x * std::cos(turn) - back.y * std::sin(turn), back.x * std::sin(turn) + back.y * std::cos(turn)};
      finish.GrainLine.push_back({tip, Add(tip, r, -head)});
    }
}

// The angle of a text along a direction, turned so that it never reads upside down.
double ReadingAngle(const Tmv2DPoint& d) {
  double angle = std::atan2(d.y, d.x);
  // A direction at 180° becomes 0 and one at -120° becomes 60°; the 1e-9 margin turns a direction
  // straight down into straight up.
  if (angle > kPi / 2.0 + 1e-9) angle -= kPi;
  if (angle <= -kPi / 2.0 + 1e-9) angle += kPi;
  return angle;
}

// The stretch of a polyline between arc lengths `from` and `to`.
std::vector<Tmv2DPoint> Stretch(const std::vector<Tmv2DPoint>& points, double from, double to) {
  const TzvArcWalk walk(points);
  std::vector<Tmv2DPoint> out;
  Tmv2DPoint p, d;
  walk.At(from, p, d);
  out.push_back(p);
  // Interior points are kept only strictly between from and to; both ends are interpolated by the
  // walk, so trimmed ends can land mid-segment.
  double at = 0.0;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    at += Length(Sub(points[i], points[i - 1]));
    if (at > from && at < to) out.push_back(points[i]);
  }
  walk.At(to, p, d);
  out.push_back(p);
  return out;
}

// One tab per nearly straight stretch of the side: the stretch as its fold, shoulders at 45
// degrees. A tab that overlaps the piece or an earlier tab is tried again lower and drawn back
// from both ends of its stretch (where neighbouring tabs meet), then dropped.
void AddTabs(TzvPatternFinish& finish, const TzvSeamRun& run, double sign, double width,
             std::span<const TzvPatternLoop> piece, std::vector<Box2D>& tabBoxes) {
  constexpr double kStraight = 0.17;  // radians a tab's fold may turn before a new tab starts
  const auto& pts = run.Points;
  std::size_t first = 0;
  while (first + 1 < pts.size()) {
    // Each later segment is compared with the stretch's first segment, not with the previous one,
    // so a slow curve is still split into several tabs.
    const Tmv2DPoint d0 = Unit(Sub(pts[first + 1], pts[first]));
    std::size_t last = first + 1;
    while (last + 1 < pts.size()) {
      const Tmv2DPoint d = Unit(Sub(pts[last + 1], pts[last]));
      if (std::acos(std::clamp(d.x * d0.x + d.y * d0.y, -1.0, 1.0)) > kStraight) break;
      ++last;
    }
    // Neighbouring stretches share their end point, since first = last below.
    const std::vector<Tmv2DPoint> stretch(pts.begin() + std::ptrdiff_t(first), pts.begin() + std::ptrdiff_t(last) + 1);
    const double length = TzvArcWalk(stretch).Total();
    // The height is at most 40% of the stretch, so the two 45° shoulders, each taking h of the
    // fold's length, leave at least 20% for the outer edge; width 10 on a 15 mm stretch gives 6.
    const double full = std::min(width, 0.4 * length);
    for (int attempt = 0; full > 0.0 && attempt < 3; ++attempt) {
      // Width 10 on a 40 mm stretch gives h = 10, 5, 2.5 and trim = 0, 5, 10 over the three
      // attempts; trim never exceeds 30% of the stretch at each end.
      const double h = full / double(1 << attempt), trim = std::min(0.5 * full * attempt, 0.3 * length);
      TzvPatternLoop tab = attempt == 0 ? stretch : Stretch(stretch, trim, length - trim);
      const Tmv2DPoint d = Unit(Sub(tab.back(), tab.front())), n = Outward(d, sign);
      const Tmv2DPoint a = tab.front(), b = tab.back();
      // The outer corners are each h out and h in from an end, giving 45° shoulders; adding the
      // b-side corner first keeps the loop from crossing itself.
      tab.push_back(Add(Add(b, n, h), d, -h));
      tab.push_back(Add(Add(a, n, h), d, h));
      // Overlap up to 0.1% of the tab's own area, plus 1e-6, still counts as clear, so the fold
      // shared with the piece's edge does not fail the test.
      const double tolerance = 1e-3 * std::abs(SignedArea(tab)) + 1e-6;
      Box2D box;
      for (const Tmv2DPoint& p : tab) box.Add(p);
      bool clear = OverlapArea(piece, tab) <= tolerance;
      // tabBoxes stays index-aligned with finish.Tabs; the box test skips the Clipper overlap for
      // tabs that lie apart.
      for (std::size_t k = 0; clear && k < finish.Tabs.size(); ++k)
        clear = !box.Meets(tabBoxes[k]) || OverlapArea(std::span(&finish.Tabs[k], 1), tab) <= tolerance;
      // The first clear attempt is kept; if all three overlap, the stretch gets no tab.
      if (clear) {
        finish.Tabs.push_back(std::move(tab));
        tabBoxes.push_back(box);
        break;
      }
    }
    first = last;
  }
}

}  // namespace

// Only switches that produce geometry count; MitreLimit, NotchDepth or NotchSpacing alone do not.
bool TzvPatternFinishOptions::Any() const {
  return SeamAllowance > 0.0 || NotchStyle != 0 || Labels || GrainLine || GlueTabs > 0.0 || Kerf > 0.0;
}

// Negative sizes from the settings become 0, and NotchStyle is clamped to 0..2.
TzvPatternFinishOptions TzvPatternFinishOptions::FromSettings() {
  TzvOptionVariables& s = TzvOptionVariables::Instance();
  TzvPatternFinishOptions o;
  o.SeamAllowance = std::max(0.0, s.SeamAllowance.Value());
  // Any SeamCorners value other than 1 means mitred.
  o.RoundCorners = s.SeamCorners.Value() == 1;
  o.NotchStyle = std::clamp(s.NotchStyle.Value(), 0, 2);
  o.NotchSpacing = std::max(0.0, s.NotchSpacing.Value());
  o.DoubleNotches = s.DoubleNotches.Value();
  o.Labels = s.PatternLabels.Value();
  o.GrainLine = s.GrainLine.Value();
  o.GlueTabs = std::max(0.0, s.GlueTabs.Value());
  o.Kerf = std::max(0.0, s.KerfWidth.Value());
  return o;
}

TzvPatternFinish FinishPattern(const TzvPatternOutline& pattern, const TzvPatternFinishOptions& o) {
  TzvPatternFinish finish;
  const std::span<const TzvPatternLoop> borders = pattern.Borders;
  const Box2D box = BoxOf(borders);
  // An outline without points gives an empty finish.
  if (!box.Valid()) return finish;
  const TzvLoopRegion piece(borders);
  const double allowance = o.SeamAllowance;
  finish.HasAllowance = allowance > 0.0;

  std::vector<double> signs;
  signs.reserve(pattern.Seams.size());
  // signs stays index-aligned with Seams; a run with fewer than two points gets a placeholder and
  // is skipped by eachRun.
  for (const TzvSeamRun& run : pattern.Seams) signs.push_back(run.Points.size() >= 2 ? OutsideSign(run, piece) : 1.0);
  const auto eachRun = [&](auto visit) {
    for (std::size_t i = 0; i < pattern.Seams.size(); ++i)
      if (pattern.Seams[i].Points.size() >= 2) visit(pattern.Seams[i], signs[i]);
  };

  // Tabs are made before the cut line because the cut line is then united with them.
  if (o.GlueTabs > 0.0) {
    std::vector<Box2D> tabBoxes;
    eachRun([&](const TzvSeamRun& run, double sign) {
      // A seam's tabs go on side Id mod 2, written so that a negative Id still gives 0 or 1: Id -3
      // gives side 1.
      if (run.Side == (run.Id % 2 + 2) % 2) AddTabs(finish, run, sign, o.GlueTabs, borders, tabBoxes);
    });
  }
  const auto corners = o.RoundCorners ? TzvOffsetCorners::Round : TzvOffsetCorners::Mitre;
  finish.CutLines = OffsetLoops(borders, allowance, corners, o.MitreLimit);
  if (!finish.Tabs.empty()) finish.CutLines = UniteLoops(finish.CutLines, finish.Tabs);
  // Half the kerf with round corners gives the tool's centre path for a cut whose edge falls on
  // the cut line.
  finish.CutterPaths =
      o.Kerf > 0.0 ? OffsetLoops(finish.CutLines, o.Kerf / 2.0, TzvOffsetCorners::Round) : finish.CutLines;

  if (o.NotchStyle != 0) eachRun([&](const TzvSeamRun& run, double sign) { AddNotches(finish, run, sign, o, allowance); });

  // Text height is 8% of the box's smaller side, clamped to 1..12 mm: a 100 x 60 box gives 4.8 mm,
  // and seam ids get half, clamped to 1..5, here 2.4 mm.
  const double size = std::min(box.MaxX - box.MinX, box.MaxY - box.MinY);
  const double nameHeight = std::clamp(0.08 * size, 1.0, 12.0);
  if (!o.Labels && !o.GrainLine) return finish;
  const Tmv2DPoint middle = InsidePoint(borders, piece, box);
  if (o.Labels) {
    finish.Labels.push_back({pattern.Name, middle, nameHeight, 0.0, true});
    const double seamHeight = std::clamp(0.5 * nameHeight, 1.0, 5.0);
    eachRun([&](const TzvSeamRun& run, double sign) {
      const TzvArcWalk walk(run.Points);
      Tmv2DPoint p, d;
      walk.At(walk.Total() / 2.0, p, d);
      // Seam ids sit 1.2 text heights inside the piece from the seam's midpoint, turned to read
      // along the seam.
      const Tmv2DPoint at = Add(p, Outward(d, sign), -1.2 * seamHeight);
      finish.Labels.push_back({"S" + std::to_string(run.Id), at, seamHeight, ReadingAngle(d), false});
    });
  }
  if (o.GrainLine) AddGrainLine(finish, pattern, piece, middle, nameHeight);
  return finish;
}

// With nothing to do, every Finish is cleared rather than left over from earlier options.
void FinishPatterns(std::span<TzvPatternOutline> patterns, const TzvPatternFinishOptions& options) {
  const bool any = options.Any();
  for (TzvPatternOutline& pattern : patterns) {
    if (any) pattern.Finish = FinishPattern(pattern, options);
    else pattern.Finish.reset();
  }
}

namespace {

// Coordinates compare exactly, and sequences of different sizes are unequal.
bool SamePoints(const std::vector<Tmv2DPoint>& a, const std::vector<Tmv2DPoint>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Tmv2DPoint& p, const Tmv2DPoint& q) { return p.x == q.x && p.y == q.y; });
}

// Compares only the fields the finish is made from, exactly, so any change in a coordinate or
// length counts.
bool SameMaking(const TzvPatternOutline& a, const TzvPatternOutline& b) {
  if (a.Name != b.Name || a.GrainAngle != b.GrainAngle || a.Borders.size() != b.Borders.size() ||
      a.Seams.size() != b.Seams.size())
    return false;
  for (std::size_t i = 0; i < a.Borders.size(); ++i)
    if (!SamePoints(a.Borders[i], b.Borders[i])) return false;
  for (std::size_t i = 0; i < a.Seams.size(); ++i) {
    const TzvSeamRun& r = a.Seams[i];
    const TzvSeamRun& q = b.Seams[i];
    if (r.Id != q.Id || r.Side != q.Side || r.Length3D != q.Length3D || !SamePoints(r.Points, q.Points)) return false;
  }
  return true;
}

}  // namespace

const TzvPatternFinish& TzvPatternFinishCache::For(const TzvPatternOutline& pattern,
                                                   const TzvPatternFinishOptions& options) {
  // The result refers to FFinish, so a reference kept by a caller shows the new finish after a
  // later miss.
  if (FValid && options == FOptions && SameMaking(pattern, FSource)) return FFinish;
  FFinish = FinishPattern(pattern, options);
  FOptions = options;
  // Only the fields that SameMaking reads are copied.
  FSource.Name = pattern.Name;
  FSource.GrainAngle = pattern.GrainAngle;
  FSource.Borders = pattern.Borders;
  FSource.Seams = pattern.Seams;
  FValid = true;
  return FFinish;
}

void DrawPatternFinish(TzvCADStream& stream, const TzvPatternFinish& finish, const TmvTransform& place, bool cutter) {
  // Points are lifted to z = 0 and moved through `place`.
  const auto at = [&](const Tmv2DPoint& p) { return TransformPoint(place, MakePoint(p.x, p.y, 0.0)); };
  std::vector<TmvPoint> line;
  const auto loop = [&](const TzvPatternLoop& points) {
    if (points.empty()) return;
    line.clear();
    for (const Tmv2DPoint& p : points) line.push_back(at(p));
    // Closes each loop by repeating its first point.
    line.push_back(line.front());
    stream.Polyline(line);
  };
  // Each kind in its own group (the SVG's layers), drawn only when there is something.
  const auto group = [&](std::string_view kind, TzvColor color, bool any, auto draw) {
    if (!any) return;
    stream.BeginGroup(kind);
    stream.SetColor(color);
    draw();
    stream.EndGroup();
  };
  // `cutter` switches only the cut group; the groups are drawn as tabs, cut, notches, grain, then
  // labels.
  const auto& cut = cutter ? finish.CutterPaths : finish.CutLines;
  group("tab", zvColors::Gray, !finish.Tabs.empty(), [&] {
    for (const TzvPatternLoop& tab : finish.Tabs) loop(tab);
  });
  group("cut", zvColors::Blue, !cut.empty(), [&] {
    for (const TzvPatternLoop& c : cut) loop(c);
  });
  group("notch", zvColors::Blue, !finish.Notches.empty(), [&] {
    for (const TzvPatternSegment& s : finish.Notches) stream.Line(at(s[0]), at(s[1]));
  });
  group("grain", zvColors::Black, !finish.GrainLine.empty(), [&] {
    for (const TzvPatternSegment& s : finish.GrainLine) stream.Line(at(s[0]), at(s[1]));
  });
  group("label", zvColors::Black, !finish.Labels.empty(), [&] {
    for (const TzvPatternLabel& label : finish.Labels) stream.Text(label.Text, at(label.At), {1, 1}, 0.0);
  });
}
