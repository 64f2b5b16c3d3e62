#pragma once
// A face model as binary record and back, element for element: the faces with their corners and
// groups, every ridge with the edges it pairs (or leaves open), every node with its ridge ends in
// their stored order. Reading gives the same lists in the same order, so a model cut open along a
// seam (ridges opened while their faces stay side by side), or left with faces deleted, comes
// back as it was; rebuilding it from its faces would close the seams again.
//
// Record (little-endian; counts u32, indexes i32, coordinates f64):
//   group count, then each group name (u32 length + UTF-8 bytes)
//   face count, then per face: corner count, group index (-1 none), x y z per corner
//   ridge count, then per ridge: first edge (face index, edge index; -1 -1 none),
//                                second edge (the same; -1 -1 for an open ridge)
//   node count, then per node: end count, then per end: ridge index, side (u8, 0 start 1 end)
//   flags (u8): bit 0 the borders are built (they are rebuilt from the ridges on reading)

#include <memory>
#include <string>

class TzvByteReader;
class TzvByteWriter;
class TzvFACModel;

class TzvFACModelStore {
 public:
  /// Appends the model's record. O(elements)
  static void Write(TzvFACModel& model, TzvByteWriter& out);
  /// The model of a record; none, with a message saying what was wrong, for a damaged record
  /// (an index out of range, an edge paired twice, an end left without a node, ...).
  static std::unique_ptr<TzvFACModel> Read(TzvByteReader& in, std::string& error);
};
