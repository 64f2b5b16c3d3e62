/*
 * Measures how closely a flattened mesh keeps its 3D shape and writes those figures as one JSON
 * object. UnfoldAndMeasure times Unfold, then hands the part's flat mesh and flattener to
 * MeasureUnfold. MeasureUnfold walks the placed nodes once for extents, strain and edge errors,
 * then runs the face, disc and outline checks. UnfoldStatisticsJson only formats a finished
 * record.
 */
#include "design/UnfoldReport.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "design/MeshPatternPart.h"
#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshFaces.h"
#include "flatten/ZelMeshFlattener.h"
#include "flatten/ZelMeshPieceCheck.h"

TzvUnfoldStatistics MeasureUnfold(const TzvMESHFlatMesh& mesh, const TzvMESHFlattener& flattener) {
  TzvUnfoldStatistics s;
  s.Nodes = mesh.NodeCount();
  s.Placed = flattener.PlacedCount();
  s.TotalMoment = flattener.TotalMoment;
  s.PerimeterRatio = mesh.PerimeterRatio();

  // Extents start from the first placed node; with no node placed they stay all zero.
  bool anyPlaced = false;
  double sumSquares = 0.0;
  int edges = 0;
  for (int i = 0; i < mesh.NodeCount(); ++i) {
    const TzvMESH2DNode* node = mesh.Node(i);
    if (!node->IsPlaced()) continue;
    const TmvPoint p = node->FlatPosition();
    if (!anyPlaced) {
      s.Extents = {p.x, p.y, p.x, p.y};
      anyPlaced = true;
    } else {
      s.Extents = {std::min(s.Extents[0], p.x), std::min(s.Extents[1], p.y), std::max(s.Extents[2], p.x),
                   std::max(s.Extents[3], p.y)};
    }
    s.NodeStrainMaxAbs = std::max(s.NodeStrainMaxAbs, std::abs(node->Strain()));
    for (int e = 0; e < node->NextCount(); ++e) {
      const TzvMESH2DNode* m = node->Neighbour(e);
      // Each mesh edge once: from its end of lower index.
      if (!m || m->Index() <= node->Index() || !m->IsPlaced()) continue;
      // Example: a 3D chord of 10 laid flat at 10.5 gives |10.5 / 10 - 1| = 0.05. Zero chords are
      // skipped so the division never meets zero.
      const double chord = Distance(node->Position, m->Position);
      if (IsZero(chord)) continue;
      const double error = std::abs(Distance(p, m->FlatPosition()) / chord - 1.0);
      s.EdgeErrorMax = std::max(s.EdgeErrorMax, error);
      sumSquares += error * error;
      ++edges;
    }
  }
  // Root mean square over the counted edges: errors 0.03 and 0.04 give sqrt((0.0009 + 0.0016) / 2)
  // ≈ 0.035. The result is zero when no edge qualified.
  s.EdgeErrorRms = edges > 0 ? std::sqrt(sumSquares / edges) : 0.0;
  const TzvMESHFaces faces = TzvMESHFaces::Of(mesh);
  s.Flipped = CountFlippedFaces(mesh, faces);
  s.Disc = IsDisc(mesh, faces);
  s.Crossings = CountOutlineCrossings(mesh);
  const auto* unfold = dynamic_cast<const TzvMESHUnfoldFlattener*>(&flattener);
  // Only a non-disc mesh can be left as grown. It counts as such when the flattener is not an
  // unfold flattener or its relax step reports no relaxation.
  s.LeftAsGrown = !s.Disc && (!unfold || !unfold->RelaxResult.Relaxed);
  return s;
}

TzvUnfoldStatistics UnfoldAndMeasure(MeshPatternPartyp& part, TzvMESHProgresser* progress, TzvStream* report) {
  const auto start = std::chrono::steady_clock::now();
  const bool ok = part.Unfold(progress, report);
  // Only the unfold is timed; the measuring that follows is not part of Seconds.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  TzvUnfoldStatistics s;
  if (part.FlatMesh() && part.Flattener()) s = MeasureUnfold(*part.FlatMesh(), *part.Flattener());
  s.Ok = ok;
  s.Seconds = seconds;
  return s;
}

namespace {
void AppendNumber(std::string& out, double value) {
  // JSON has no infinity or NaN, so such values are written as null.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // 32 characters hold the shortest round-trip form of any double.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Every field is written with a leading comma, so the ok field must already be in place before the
// first call.
void AppendField(std::string& out, const char* name, double value) {
  out += ", \"";
  out += name;
  out += "\": ";
  AppendNumber(out, value);
}
}  // namespace

std::string UnfoldStatisticsJson(const TzvUnfoldStatistics& s) {
  std::string out = "{\"ok\": ";
  out += s.Ok ? "true" : "false";
  AppendField(out, "seconds", s.Seconds);
  AppendField(out, "nodes", s.Nodes);
  AppendField(out, "placed", s.Placed);
  AppendField(out, "total_moment", s.TotalMoment);
  AppendField(out, "node_strain_max_abs", s.NodeStrainMaxAbs);
  AppendField(out, "edge_error_max", s.EdgeErrorMax);
  AppendField(out, "edge_error_rms", s.EdgeErrorRms);
  AppendField(out, "perimeter_ratio", s.PerimeterRatio);
  AppendField(out, "flipped", s.Flipped);
  out += ", \"disc\": ";
  out += s.Disc ? "true" : "false";
  AppendField(out, "crossings", s.Crossings);
  out += ", \"left_as_grown\": ";
  out += s.LeftAsGrown ? "true" : "false";
  out += ", \"extents\": [";
  for (size_t i = 0; i < s.Extents.size(); ++i) {
    if (i > 0) out += ", ";
    AppendNumber(out, s.Extents[i]);
  }
  out += "]}";
  return out;
}
