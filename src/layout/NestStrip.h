#pragma once
// The search on one strip of material: a bottom-left fill on no-fit regions, and the guided
// overlap-removing local search over a shrinking strip. Works in the shapes' units.

#include <cstdint>
#include <functional>
#include <vector>

#include "layout/NestShapes.h"

/// Counts steps (piece placements and moves) against the budget and asks the stop callback.
struct NestBudget {
  std::uint64_t Used = 0;
  std::uint64_t Limit = 0;
  std::function<bool()> Stop;
  bool Spent() const { return Used >= Limit || (Stop && Stop()); }
};

/// Small, fast, and the same numbers on every platform (the runs must repeat).
class NestRandom {
 public:
  explicit NestRandom(std::uint64_t seed) : FState(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  std::uint64_t Next();
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  std::uint64_t FState;
};

struct NestPiece {
  std::vector<int> Shapes;  // allowed orientations
  int Shape = -1;           // current one
  double X = 0.0, Y = 0.0;
};

class NestStrip {
 public:
  /// width: the fixed side; margin: room kept free along every edge; maxLength: the sheet's
  /// length, or infinity for a roll.
  NestStrip(NestShapes& shapes, std::vector<NestPiece> pieces, double width, double margin,
            double maxLength, NestRandom& random, NestBudget& budget);

  /// Places the pieces one by one, largest first, each at its lowest-leftmost touching
  /// position. Returns the pieces that found no room (sheets only) and keeps only the others.
  std::vector<NestPiece> Fill();
  /// Shortens the strip while the budget lasts; improved is called with every shorter layout.
  void Shorten(const std::function<void()>& improved);

  const std::vector<NestPiece>& Pieces() const { return FPieces; }
  /// Used length: right edge of the rightmost piece plus the margin.
  double Length() const;

 private:
  // How much an overlap of this shape counts: its depth times the hefts of both pieces (and a
  // piece out of the strip by its heft squared), so that the search would rather move a small
  // piece out of a large one than the large one away.
  double Heft(int shape) const { return FShapes[shape].Heft * FHeftScale; }
  double Violation(int shape, double x, double y) const;
  double Overlap(int k, int shape, double x, double y, int other);
  // Weighted overlap of piece k if it were at (shape, x, y); stops adding beyond bound.
  double Cost(int k, int shape, double x, double y, double bound);
  void Refresh(int k);
  void RefreshAll();
  void Move(int k);
  bool Separate(double length, bool freshWeights);
  void Disturb();
  void Squeeze(double length);
  void UpdateWeights();
  double TotalOverlap() const;
  bool Blocks(int other, int shape, double x, double y);
  bool Feasible(int k, int shape, double x, double y);

  NestShapes& FShapes;
  std::vector<NestPiece> FPieces;
  double FWidth, FMargin, FMaxLength;
  double FLength;  // current container length
  NestRandom& FRandom;
  NestBudget& FBudget;
  int FCount;
  std::vector<double> FPair;      // overlap between pieces k and l, FCount x FCount
  std::vector<double> FWeight;    // guided weights of those overlaps
  std::vector<double> FOut;       // how far piece k sticks out of the strip
  std::vector<double> FOutWeight;
  std::vector<int> FOrder;
  double FTolerance;
  double FHeftScale = 1.0;
  int FBlocker = -1;  // the piece that refused the last candidate of the first layout
};
