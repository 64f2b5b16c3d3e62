#pragma once
// Figures of one finished unfold, for the batch tool's JSON report and for tests: how much of the
// mesh was placed, the flattener's total moment, the strongest node strain, how far the flat edge
// lengths are from the 3D chords, the perimeter ratio and the pattern's extents.

#include <array>
#include <string>

class MeshPatternPartyp;
class TzvMESHFlatMesh;
class TzvMESHFlattener;
class TzvMESHProgresser;
class TzvStream;

struct TzvUnfoldStatistics {
  bool Ok = false;          // the flattener finished (not cancelled, mesh not empty)
  double Seconds = 0.0;     // wall time of the unfold
  int Nodes = 0;            // flat-mesh nodes
  int Placed = 0;           // nodes placed by the flattener
  double TotalMoment = 0.0;
  double NodeStrainMaxAbs = 0.0;  // largest |Strain| over the placed nodes
  // Over the mesh edges (each once) whose two ends are placed and whose 3D chord is not zero,
  // the error |flat length / chord - 1|: its largest value and its root mean square.
  double EdgeErrorMax = 0.0;
  double EdgeErrorRms = 0.0;
  double PerimeterRatio = 1.0;                         // ideal / flat border length
  int Flipped = 0;     // faces upside down in the flat: they overlap their neighbours
  bool Disc = true;    // the mesh can lie flat without a cut (one border, no handle)
  int Crossings = 0;   // places where the pattern's outline crosses itself (a global overlap)
  bool LeftAsGrown = false;  // no disc and not relaxed: the grown placement as it came
  std::array<double, 4> Extents{0.0, 0.0, 0.0, 0.0};  // min x, min y, max x, max y of placed nodes
};

// Measures a flat mesh after its flattener ran (ok and seconds are the caller's). O(edges)
TzvUnfoldStatistics MeasureUnfold(const TzvMESHFlatMesh& mesh, const TzvMESHFlattener& flattener);

// Unfolds the pattern part (Unfold with the progress and report given, both may be null), times
// it and measures the result: Ok is Unfold's answer; without a flat mesh and flattener afterwards
// only Ok and Seconds are set.
TzvUnfoldStatistics UnfoldAndMeasure(MeshPatternPartyp& part, TzvMESHProgresser* progress, TzvStream* report);

// The JSON object of the statistics:
// {"ok": true, "seconds": s, "nodes": n, "placed": n, "total_moment": x, "node_strain_max_abs": x,
//  "edge_error_max": x, "edge_error_rms": x, "perimeter_ratio": x, "flipped": n, "disc": true,
//  "crossings": n, "extents": [x0, y0, x1, y1]}
// Numbers in the "C" locale, shortest round-trip form; a value that is not finite is written null.
std::string UnfoldStatisticsJson(const TzvUnfoldStatistics& statistics);
