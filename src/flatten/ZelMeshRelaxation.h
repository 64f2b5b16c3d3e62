#pragma once
// Relaxation of a grown pattern: moves every flat position toward a pattern whose
// faces keep their 3D shape as closely as a flat sheet allows, without turning any
// face over.
//
// Method: as-rigid-as-possible. Each face has its 3D triangle laid flat in a frame
// of its own; the energy is, over the faces' sides, the cotangent-weighted squared
// difference between the flat side and the face's own side turned by the face's
// best rotation, plus (SideWeight) every mesh side's squared relative length error,
// which pulls the result toward true side lengths where the faces' rigidity alone
// would trade them for angles. Local step: the best rotation of every face (closed
// form in 2D) and the best direction of every side. Global step: the positions that
// minimise the energy for those, one sparse linear system whose matrix never changes
// (one node is held, the border is free), so it is factorized once (supernodal
// Cholesky, unknowns in nested-dissection order) and every iteration only
// back-substitutes, both coordinates at once. Each step goes 1.5 times as far as
// the solved positions (still lowering the energy, see StepToward) unless a face
// would turn over first. Meshes of 20,000 nodes and more share the work between two
// threads; the result is the same on every run.
//
// No face turns over: the step from the old positions toward the solved ones is
// cut short before the first face that was the right way up would reach zero area
// (the first root of its area along the step, a quadratic). For fixed rotations the
// energy is a convex quadratic with its minimum at the full step and symmetric about
// it, so any step short of twice the full one still lowers it. When the grown
// pattern already has faces upside down and the mesh is a disc, the relaxation
// starts instead from a flip-free embedding of the same disc (Tutte: border on a
// circle of the 3D border length, every inner node at the mean of its neighbours;
// solved while the global step's matrix is made). Elsewhere it starts from the grown pattern and never
// turns over a face that lies the right way up.
//
// The target is the 3D chord of every side (not the arc length of "Mesh
// Curvature"): a developable surface comes out exact.

class TzvMESHFlatMesh;
class TzvMESHProgresser;

struct TzvMESHRelaxOptions {
  int MaxIterations = 300;
  // Stops when an iteration lowers the energy by less than this fraction of it. The
  // edge error gains little after that (hemisphere: RMS 0.097 here, 0.095 at 1e-3
  // with three times the iterations).
  double Tolerance = 3e-3;
  // Weight of a second term beside the faces' rigidity: every side's squared relative
  // length error (the same local/global scheme, each side with its own best direction).
  double SideWeight = 0.1;
  // Peaks: when, after the iterations, sides are still stretched or squeezed beyond
  // PeakLimit (relative), their length terms weigh PeakFactor times more and the
  // iterations go on, up to PeakRounds times. The energy's optimum spreads the error
  // evenly in the mean; this trades a little of the mean for the few worst sides,
  // which decide whether a piece can be cut within a strain limit.
  double PeakLimit = 0.0;  // 0: no peak rounds
  int PeakRounds = 10;
  double PeakFactor = 10.0;
};

struct TzvMESHRelaxResult {
  bool Relaxed = false;      // positions were changed (false: nothing to relax, or no placed faces)
  bool FromEmbedding = false;  // started from the Tutte embedding (the grown pattern had flips)
  int Iterations = 0;
  int PeakRounds = 0;        // rounds with heavier peaks (see PeakLimit)
  int FlippedBefore = 0;     // faces upside down in the grown pattern
  int FlippedAfter = 0;      // and after the relaxation (0 unless the start had flips and was no disc)
  double EnergyBefore = 0.0;  // at the start the relaxation took
  double EnergyAfter = 0.0;
};

// Relaxes the placed flat mesh in place (every node must be placed; otherwise
// nothing changes). The progresser, when given, is idled once per iteration and a
// cancel stops the iterations with the positions reached so far (still without a
// new flip). O(faces) per iteration after one factorization.
TzvMESHRelaxResult RelaxFlatMesh(TzvMESHFlatMesh& mesh, const TzvMESHRelaxOptions& options = {},
                                 TzvMESHProgresser* progresser = nullptr);
