#pragma once
// POLYLINE polygon meshes of DXF files: a grid of M rows of N vertices each, written as
// VERTEX entities row after row. Each mesh becomes one face model.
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

/// Reads every POLYLINE mesh of a DXF file.
class TzvPLMDXFPolylineImporter : public TzvDXFImporter {
 public:
  static constexpr int32_t ClosedAlongFlag = 1;   ///< the first row follows the last
  static constexpr int32_t ClosedAcrossFlag = 32; ///< every row's first vertex follows its last

  TzvPLMDXFPolylineImporter(std::string fileName, TzvFileProgresser* progresser);

  bool ClosedAcross() const { return (FMeshFlags & ClosedAcrossFlag) != 0; }
  bool ClosedAlong() const { return (FMeshFlags & ClosedAlongFlag) != 0; }
  /// Index of vertex j of row i among the VERTEX entities after the POLYLINE.
  int64_t VertexIndex(int64_t j, int64_t i) const { return j + i * FColumnCount; }

  /// Hands over every mesh read; the list is emptied (the caller owns them now).
  std::vector<std::unique_ptr<TzvPLMPolylineMesh>> TakeMeshes();
  int MeshCount() const { return static_cast<int>(FMeshes.size()); }
  TzvPLMPolylineMesh* MeshAt(int i) const { return FMeshes[static_cast<size_t>(i)].get(); }

 protected:
  /// Reads meshes until one fails; true when at least one was read.
  bool Scan(TzvFileReader& reader) override;

 private:
  bool ReadMesh(TzvFileReader& reader);
  bool FindPolyline(TzvFileReader& reader);
  bool ReadPolylineHeader(TzvFileReader& reader, bool& found);
  bool ReadVertices(TzvFileReader& reader);
  bool BuildMesh();
  void AddMesh(std::unique_ptr<TzvPLMPolylineMesh> mesh);
  void ClearAll();

  TzvDXFData FPolylinePairs;
  TzvDXFData FVertexPairs;
  int32_t FColumnCount = 0;
  int32_t FRowCount = 0;
  int32_t FMeshFlags = 0;
  std::vector<TzvReadPoint> FPoints;
  std::vector<std::unique_ptr<TzvPLMPolylineMesh>> FMeshes;
  std::string FWhy;
};

/// The face model of a grid: one face per cell with corners (c, r), (c + 1, r),
/// (c + 1, r + 1), (c, r + 1), dropping corners of collapsed sides (a cell at a pole
/// becomes a triangle). The sides on the grid's outer rows and columns are paired only by
/// the local probe, so a closed mesh stays open along its seam. Connected and bordered;
/// not split into components.
std::unique_ptr<TzvFACModel> FaceModelFromPolylineMesh(const TzvPLMPolylineMesh& mesh);
