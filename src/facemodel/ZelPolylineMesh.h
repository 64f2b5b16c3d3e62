#pragma once
// POLYLINE meshes of DXF files. A polygon mesh is a grid of M rows of N vertices each,
// written as VERTEX entities row after row; each grid becomes one face model. A polyface
// mesh (flag 64) lists its vertices, then face records naming 3 or 4 of them; its faces go
// through the face-model builder like 3DFACE entities, grouped by the POLYLINE's layer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "facemodel/ZelDXFImport.h"

class TzvFACModel;
class TzvPLMLine;
class TzvPLMPolylineMesh;

class TzvPLMBase {
 public:
  virtual ~TzvPLMBase() = default;
};

/// One grid vertex.
class TzvPLM3DNode : public TzvPLMBase {
 public:
  explicit TzvPLM3DNode(const TzvReadPoint& position) : Position(position) {}
  TzvPLMLine* Line = nullptr;  ///< the row it belongs to
  TzvReadPoint Position;
};

/// One row of a grid.
class TzvPLMLine : public TzvPLMBase {
 public:
  TzvPLMPolylineMesh* Mesh = nullptr;
  int RowIndex = -1;  ///< -1 until the line is added to a mesh
  /// none when i is out of range.
  TzvPLM3DNode* NodeInRow(int i) const;
  int NodeCount() const { return static_cast<int>(FNodes.size()); }
  /// Appends the node (owned) and sets its `Line`.
  void AddNode(std::unique_ptr<TzvPLM3DNode> node);

 private:
  std::vector<std::unique_ptr<TzvPLM3DNode>> FNodes;
};

/// A grid of rows (lines) and columns (nodes of a row). A closed mesh carries its
/// closing row or column as a copy of the first.
class TzvPLMPolylineMesh {
 public:
  TzvPLMLine* LineAt(int i) const;
  int LineCount() const { return static_cast<int>(FLines.size()); }
  /// Appends the line (owned), sets its `Mesh` and `RowIndex`.
  void AddLine(std::unique_ptr<TzvPLMLine> line);
  int Rows() const { return LineCount(); }
  /// The node count of row 0; 0 without rows.
  int Columns() const;
  /// `LineAt`(row).`NodeInRow`(column); none when the row or column does not exist.
  TzvPLM3DNode* GridNode(int column, int row) const;

 private:
  std::vector<std::unique_ptr<TzvPLMLine>> FLines;
};

/// One face record of a polyface mesh: 3 or 4 corners as indices from 0 into the mesh's
/// vertices, in file order.
struct TzvPLMPolyfaceFace {
  int CornerCount = 0;
  int32_t Corners[4] = {};
  /// Bit k: the edge from corner k to the next is invisible (a negative index in the file).
  uint8_t InvisibleEdges = 0;
};

/// A polyface mesh: its vertices and the faces that name them. The face model has no use for
/// invisible edges (they only hide lines in a CAD program), so they are kept here only.
class TzvPLMPolyfaceMesh {
 public:
  /// The POLYLINE's layer (group code 8), trimmed; the faces' group name.
  std::string Layer;
  std::vector<TzvReadPoint> Vertices;
  std::vector<TzvPLMPolyfaceFace> Faces;
  /// Face records left out: fewer than three corners, or a corner naming no vertex.
  int64_t SkippedFaces = 0;
};

/// Reads every POLYLINE mesh of a DXF file: grids and polyface meshes.
class TzvPLMDXFPolylineImporter : public TzvDXFImporter {
 public:
  static constexpr int32_t ClosedAlongFlag = 1;   ///< the first row follows the last
  static constexpr int32_t ClosedAcrossFlag = 32; ///< every row's first vertex follows its last
  static constexpr int32_t PolyfaceFlag = 64;     ///< 71 counts vertices, 72 face records

  TzvPLMDXFPolylineImporter(std::string fileName, TzvFileProgresser* progresser);

  bool ClosedAcross() const { return (FMeshFlags & ClosedAcrossFlag) != 0; }
  bool ClosedAlong() const { return (FMeshFlags & ClosedAlongFlag) != 0; }
  bool Polyface() const { return (FMeshFlags & PolyfaceFlag) != 0; }
  /// Index of vertex j of row i among the VERTEX entities after the POLYLINE.
  int64_t VertexIndex(int64_t j, int64_t i) const { return j + i * FColumnCount; }

  /// Hands over every mesh read; the list is emptied (the caller owns them now).
  std::vector<std::unique_ptr<TzvPLMPolylineMesh>> TakeMeshes();
  int MeshCount() const { return static_cast<int>(FMeshes.size()); }
  TzvPLMPolylineMesh* MeshAt(int i) const { return FMeshes[static_cast<size_t>(i)].get(); }
  /// Hands over every polyface mesh read; the list is emptied.
  std::vector<std::unique_ptr<TzvPLMPolyfaceMesh>> TakePolyfaces();
  int PolyfaceCount() const { return static_cast<int>(FPolyfaces.size()); }
  TzvPLMPolyfaceMesh* PolyfaceAt(int i) const { return FPolyfaces[static_cast<size_t>(i)].get(); }
  /// "file: POLYLINE mesh 2 vertex 5: coordinate ..." when a vertex held a coordinate that is not
  /// finite or beyond `kImportCoordinateLimit`: the read then fails and keeps no mesh.
  const std::string& Refusal() const { return FRefusal; }

 protected:
  /// Reads meshes until one fails; true when at least one was read.
  bool Scan(TzvFileReader& reader) override;

 private:
  bool ReadMesh(TzvFileReader& reader);
  bool FindPolyline(TzvFileReader& reader);
  bool ReadPolylineHeader(TzvFileReader& reader, bool& found);
  bool ReadVertices(TzvFileReader& reader);
  bool BuildMesh();
  /// The next VERTEX entity's pairs into `FVertexPairs`; false when there is none.
  bool ReadVertexRecord(TzvFileReader& reader);
  /// The vertex records, then the face records of a polyface mesh.
  bool ReadPolyface(TzvFileReader& reader);
  /// The position (10, 20, 30) of the VERTEX entity in `FVertexPairs`.
  bool VertexPosition(TzvReadPoint& p) const;
  /// Whether p is accepted as vertex k (0-based) of the current mesh; records the refusal when not.
  bool AcceptVertex(const TzvReadPoint& p, int64_t k);
  /// One face record from `FVertexPairs`: false when it is to be skipped.
  bool PolyfaceFace(int64_t vertexCount, TzvPLMPolyfaceFace& face) const;
  void AddMesh(std::unique_ptr<TzvPLMPolylineMesh> mesh);
  void ClearAll();

  TzvDXFData FPolylinePairs;
  TzvDXFData FVertexPairs;
  int32_t FColumnCount = 0;
  int32_t FRowCount = 0;
  int32_t FMeshFlags = 0;
  std::string FLayer;
  std::vector<TzvReadPoint> FPoints;
  std::vector<std::unique_ptr<TzvPLMPolylineMesh>> FMeshes;
  std::vector<std::unique_ptr<TzvPLMPolyfaceMesh>> FPolyfaces;
  std::string FWhy;
  std::string FRefusal;
  int FMeshesSeen = 0;
};

/// The face model of a grid: one face per cell with corners (c, r), (c + 1, r),
/// (c + 1, r + 1), (c, r + 1), dropping corners of collapsed sides (a cell at a pole
/// becomes a triangle). The sides on the grid's outer rows and columns are paired only by
/// the local probe, so a closed mesh stays open along its seam. Connected and bordered;
/// not split into components.
std::unique_ptr<TzvFACModel> FaceModelFromPolylineMesh(const TzvPLMPolylineMesh& mesh);
