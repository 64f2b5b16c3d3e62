#pragma once
// Spatial hashing for the face-model builder: points are hashed by the grid cell they fall in,
// and a query probes every cell that can hold a point within the query's reach (the point's own
// cell, plus a neighbour in each axis where the point lies closer than the reach to the cell's
// wall). A query therefore sees a superset of the exact answers; callers test each candidate
// with the exact predicate and keep the first in list order, so results equal the plain scans.

#include <cstdint>
#include <vector>

#include "facemodel/ZelFaceModel.h"

// SameLine(edge->GetLine(), line), answered without building the edge's line when the edge's
// corners are plainly elsewhere (the partner searches test many candidates that are not).
bool FACEdgeOnLine(const TzvFACEdge* edge, const TmvLine& line);

// The cells that may hold a point within `reach` (per coordinate) of p, for a grid of `cell`.
struct TzvFACCellProbe {
  uint64_t Keys[27];
  int Count = 0;
};
uint64_t FACCellKey(const TmvPoint& p, double cell);
void FACCellsAround(const TmvPoint& p, double cell, double reach, TzvFACCellProbe& out);

// Open-addressing multimap from cell keys to small values (linear probing, tombstones).
template <class V>
class TzvFACCellTable {
 public:
  void Insert(uint64_t key, const V& value);
  // Calls f(value) for every entry stored under key.
  template <class F>
  void ForEach(uint64_t key, F&& f) const;
  // Erases the first entry under key for which pred(value) holds; false when there is none.
  template <class P>
  bool Erase(uint64_t key, P&& pred);
  template <class F>
  void ForAll(F&& f);
  size_t Size() const { return fLive; }

 private:
  static constexpr uint64_t kEmpty = 0, kTomb = 1;
  struct Slot {
    uint64_t Key = kEmpty;
    V Value{};
  };
  void Grow();
  TzvBigVector<Slot> fSlots;
  size_t fLive = 0;
  size_t fUsed = 0;  // live + tombstones
};

// The open ridges a partner search may close, keyed by their first edge's start position.
// Each entry carries the ridge's rank in the list the plain search would scan (`seq`).
class TzvFACOpenRidgeIndex {
 public:
  void Insert(TzvFACRidge* ridge, uint32_t seq);
  // Removes the ridge; seq receives its rank. False when it is not indexed.
  bool Remove(TzvFACRidge* ridge, uint32_t& seq);
  // The lowest-ranked indexed ridge whose first edge's line is SameLine with line; only ridges
  // of `model` when it is given. O(ridges near line.start).
  TzvFACRidge* Find(const TmvLine& line, const TzvFACModel* model) const;
  // Replaces every rank r by newRank[r].
  void Renumber(const std::vector<uint32_t>& newRank);
  size_t Size() const { return fTable.Size(); }

 private:
  struct Entry {
    TzvFACRidge* Ridge = nullptr;
    uint32_t Seq = 0;
  };
  TzvFACCellTable<Entry> fTable;
};

// Corners of one model for snapping, keyed by position; candidates are ranked by (face index,
// corner index), the order of the plain scan.
class TzvFACSnapIndex {
 public:
  explicit TzvFACSnapIndex(double tolerance);
  void AddFace(TzvFACFace* face);
  // SnapPoint through the index (same result as TzvFACModel::SnapPoint).
  TmvPoint Snap(const TmvPoint& p) const;

 private:
  struct Entry {
    TzvFACFace* Face = nullptr;
    uint32_t Corner = 0;
  };
  double fTolerance;
  double fCell;
  TzvFACCellTable<Entry> fTable;
};
