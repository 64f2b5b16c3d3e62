/*
 * Groups the seam runs of all patterns by seam id and measures each side's flat polyline length.
 * It then flags seams whose two sides differ by more than the strain limit times a reference
 * length, and writes the results to a report. The std::map keeps the output ordered by id.
 */
#include "layout/SeamCheck.h"

#include "foundation/ZelLangbase.h"
#include "foundation/ZelStream.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Sum of segment lengths; fewer than two points give 0.
double PolylineLength(const std::vector<Tmv2DPoint>& points) {
  double length = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i)
    length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  return length;
}

}  // namespace

std::vector<TzvSeamCheck> CheckSeams(std::span<const TzvPatternOutline> patterns, double strainLimit) {
  std::map<int, TzvSeamCheck> seams;
  for (const TzvPatternOutline& pattern : patterns)
    for (const TzvSeamRun& run : pattern.Seams) {
      TzvSeamCheck& check = seams[run.Id];
      check.Id = run.Id;
      check.Length3D = std::max(check.Length3D, run.Length3D);
      // Any side value other than 1 counts as side 0, and a repeated side overwrites the earlier
      // length.
      const int side = run.Side == 1 ? 1 : 0;
      check.Flat[side] = PolylineLength(run.Points);
      check.Sides |= 1 << side;
    }
  std::vector<TzvSeamCheck> checks;
  checks.reserve(seams.size());
  for (auto& [id, check] : seams) {
    const int found = check.Sides;
    // Turns the bitmask of sides seen into a count of 0 to 2.
    check.Sides = (found & 1) + (found >> 1 & 1);
    const double length = check.Length3D > 0.0 ? check.Length3D : std::max(check.Flat[0], check.Flat[1]);
    // Example: Flat lengths of 100 and 103, a 3D length of 101 and a limit of 0.02 give 3 > 2.02,
    // so the seam is flagged.
    check.Flagged = found == 3 && std::abs(check.Flat[0] - check.Flat[1]) > strainLimit * length;
    checks.push_back(check);
  }
  return checks;
}

void ReportSeamCheck(TzvStream& report, std::span<const TzvSeamCheck> checks) {
  if (checks.empty()) return;
  report.WriteLine("[" + ZelText(TzvTextKey::SEAM_CHECK_STR) + "]");
  // Every Indent is paired with an Outdent so that nesting stays balanced.
  report.Indent();
  for (const TzvSeamCheck& check : checks) {
    report.WriteLine(ZelText(TzvTextKey::SEAM_STR) + " S" + std::to_string(check.Id));
    report.Indent();
    report.WriteFloat(ZelText(TzvTextKey::SEAM_LENGTH_3D_STR) + ": ", check.Length3D, true);
    report.WriteFloat(ZelText(TzvTextKey::SEAM_SIDE_LENGTHS_STR) + ": ", check.Flat[0], false);
    report.WriteFloat(", ", check.Flat[1], true);
    if (check.Flagged) report.WriteLine("! " + ZelText(TzvTextKey::SEAM_DIFFERS_STR));
    report.Outdent();
  }
  report.Outdent();
  report.WriteLine("[COMPLETE]");
}
