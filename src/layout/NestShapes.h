#pragma once
// The shapes a nesting run places: every allowed orientation of every item, grown by half the
// spacing, and the no-fit regions between pairs of them, made when first asked for.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "layout/NestGeometry.h"

/// One allowed orientation of one item.
struct NestShape {
  int Item = 0;
  double Angle = 0.0;
  bool Mirrored = false;
  std::vector<NestRing> Rings;  // grown by half the spacing: outline first, then holes
  NestBox Box;                  // of the grown outline
  NestBox TrueBox;              // of the item's own outline in this orientation
  double Size = 0.0;            // larger side of Box
  NestRing Hull;                // convex hull of the grown outline
  double Heft = 0.0;            // square root of the grown outline's area
};

class NestShapes {
 public:
  int Add(NestShape shape);
  const NestShape& operator[](int id) const { return FShapes[id]; }
  int Count() const { return static_cast<int>(FShapes.size()); }

  /// How deep shape b at (bx, by) reaches into shape a at (ax, ay): 0 when they do not overlap
  /// (touching is no overlap). The region pair is made on first use and kept.
  double Penetration(int a, double ax, double ay, int b, double bx, double by);
  /// Whether b at (bx, by) reaches into a at (ax, ay) by more than tolerance.
  bool Overlaps(int a, double ax, double ay, int b, double bx, double by, double tolerance);
  /// The same for the shapes' convex hulls while UseHulls is on: far cheaper regions for a
  /// quick first layout of many pieces (hulls apart means shapes apart).
  void UseHulls(bool hulls) { FHulls = hulls; }
  /// Where b must go, by the shortest way from (bx, by), to just touch a at (ax, ay).
  NestPoint Escape(int a, double ax, double ay, int b, double bx, double by);
  /// The region of b's origin positions, relative to a's origin, at which b overlaps a:
  /// sign -1 when the stored region is a's relative to b (read it mirrored).
  const NestRegion& Region(int a, int b, int& sign);

 private:
  // Which of two shapes stays put in their stored region: the one with holes, so that a shape
  // may sit in another's hole; otherwise the lower id (one region serves both orders).
  bool Fixed(int a, int b) const;

  // The stored region of a shape pair (null until made). The search asks for regions millions
  // of times: up to kTableCells pairs they are kept in a table indexed by fixed * Count() +
  // moving (a hash lookup was a tenth of the search); beyond that in hash maps of the pairs
  // asked for, since free turns in 5 degree steps give a piece 72 shapes, and a table for 200
  // pieces would take gigabytes.
  std::unique_ptr<NestRegion>& Slot(int fixed, int moving);
  static constexpr size_t kTableCells = size_t{1} << 22;  // 32 MiB of pointers a table

  std::vector<NestShape> FShapes;
  std::vector<std::unique_ptr<NestRegion>> FTable, FHullTable;
  std::unordered_map<std::uint64_t, std::unique_ptr<NestRegion>> FMap, FHullMap;
  bool FHulls = false;
};
