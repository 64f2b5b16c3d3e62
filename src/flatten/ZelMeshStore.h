#pragma once
// A flat mesh as binary record and back: its options and draw set, and per node its 3D position,
// its face-model node, its neighbours (gaps included) with the local ideal positions, and the
// node's flat placement as one matrix. A read mesh draws, measures and reports exactly as the
// written one did; it has no flattener behind it (a further unfold makes a new mesh).
//
// Record (little-endian; counts u32, indexes i32, coordinates f64):
//   options: thickness, curvature (u8), passes (u8), unfold type (u8), local draw (u8),
//            local options (u8), relaxation (u8), auto cut (u8); draw set (u8)
//   node count, then per node: x y z, face-model node index (-1 none), level, strain snapshot,
//     the 16 numbers of its flat matrix (row by row), next count, then per next: neighbour index
//     (-1 for a gap), local position x y z, local valid (u8)

#include <memory>
#include <string>

class TzvByteReader;
class TzvByteWriter;
class TzvFACModel;
class TzvMESHFlatMesh;

struct TzvMESHOptionsData;

class TzvMESHFlatMeshStore {
 public:
  /// The flatten options record (a mesh part keeps one too): thickness, then curvature,
  /// passes, unfold type, local draw, local options, relaxation, auto cut (u8 each).
  static void WriteOptions(const TzvMESHOptionsData& options, TzvByteWriter& out);
  static TzvMESHOptionsData ReadOptions(TzvByteReader& in);
  /// Appends the mesh's record. `source` (may be null) is the face model the mesh was converted
  /// from: nodes made from its nodes record their index there. O(nodes + nexts)
  static void Write(const TzvMESHFlatMesh& mesh, TzvFACModel* source, TzvByteWriter& out);
  /// The mesh of a record, its nodes linked to the nodes of `source` by the recorded indexes
  /// (none when the source is null or has no such node); none with a message for a damaged
  /// record.
  static std::unique_ptr<TzvMESHFlatMesh> Read(TzvByteReader& in, TzvFACModel* source, std::string& error);
};
