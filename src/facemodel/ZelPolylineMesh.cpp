/*
 * Turns DXF POLYLINE entities into meshes of two kinds: grids stored row by row, where
 * TzvPLMPolylineMesh owns TzvPLMLine rows that own TzvPLM3DNode nodes, and polyface meshes made of
 * vertices and faces. Scan repeats ReadMesh, which clears the per-mesh state and seeks a POLYLINE
 * header with usable 71 and 72 counts. It then reads either the polyface vertex and face records
 * or the grid's vertices, and for a grid it builds the mesh. The header and vertex pairs, counts,
 * flags, layer, points and the FWhy and FRefusal messages are member state rewritten for each
 * mesh. Finished meshes accumulate until TakeMeshes or TakePolyfaces moves them out.
 */
#include "facemodel/ZelPolylineMesh.h"

// ---------------------------------------------------------------------------------------
// Grid

TzvPLM3DNode* TzvPLMLine::NodeInRow(int i) const {
  // An index out of range gives null instead of failing, so GridNode can probe positions past an
  // edge.
  if (i < 0 || i >= NodeCount()) return nullptr;
  return FNodes[static_cast<size_t>(i)].get();
}

void TzvPLMLine::AddNode(std::unique_ptr<TzvPLM3DNode> node) {
  // The line takes ownership of the node and sets the node's back pointer to itself.
  node->Line = this;
  FNodes.push_back(std::move(node));
}

TzvPLMLine* TzvPLMPolylineMesh::LineAt(int i) const {
  if (i < 0 || i >= LineCount()) return nullptr;
  return FLines[static_cast<size_t>(i)].get();
}

void TzvPLMPolylineMesh::AddLine(std::unique_ptr<TzvPLMLine> line) {
  line->Mesh = this;
  // RowIndex is the count before the push, so the first line gets 0 and the next gets 1.
  line->RowIndex = LineCount();
  FLines.push_back(std::move(line));
}

// Only the first row's width is read. BuildMesh gives every row the same node count, so the value
// holds for the meshes it builds.
int TzvPLMPolylineMesh::Columns() const { return LineCount() > 0 ? FLines[0]->NodeCount() : 0; }

TzvPLM3DNode* TzvPLMPolylineMesh::GridNode(int column, int row) const {
  TzvPLMLine* line = LineAt(row);
  return line ? line->NodeInRow(column) : nullptr;
}

// ---------------------------------------------------------------------------------------
// TzvPLMDXFPolylineImporter

TzvPLMDXFPolylineImporter::TzvPLMDXFPolylineImporter(std::string fileName,
                                                     TzvFileProgresser* progresser)
    : TzvDXFImporter(std::move(fileName), progresser), FPolylinePairs(this), FVertexPairs(this) {}

// Swapping moves ownership to the caller and leaves the member empty, so a second call returns
// nothing until another Scan adds meshes.
std::vector<std::unique_ptr<TzvPLMPolylineMesh>> TzvPLMDXFPolylineImporter::TakeMeshes() {
  std::vector<std::unique_ptr<TzvPLMPolylineMesh>> meshes;
  meshes.swap(FMeshes);
  return meshes;
}

std::vector<std::unique_ptr<TzvPLMPolyfaceMesh>> TzvPLMDXFPolylineImporter::TakePolyfaces() {
  std::vector<std::unique_ptr<TzvPLMPolyfaceMesh>> meshes;
  meshes.swap(FPolyfaces);
  return meshes;
}

void TzvPLMDXFPolylineImporter::AddMesh(std::unique_ptr<TzvPLMPolylineMesh> mesh) {
  FMeshes.push_back(std::move(mesh));
}

// Resets only the per-mesh state; meshes already built stay in FMeshes and FPolyfaces.
void TzvPLMDXFPolylineImporter::ClearAll() {
  FPoints.clear();
  FLayer.clear();
  FPolylinePairs.Clear();
  FVertexPairs.Clear();
}

// The first mesh that fails to read ends the loop. Two good meshes followed by a truncated one
// give read = 2 and a result of true; FWhy is reported only when no mesh was read at all.
bool TzvPLMDXFPolylineImporter::Scan(TzvFileReader& reader) {
  int read = 0;
  FWhy.clear();
  FRefusal.clear();
  // FMeshesSeen numbers the meshes from 1 for refusal messages.
  FMeshesSeen = 0;
  while (ReadMesh(reader)) {
    ++read;
    if (Cancelled()) {
      SetLastError(reader, "cancelled");
      return false;
    }
  }
  if (!FRefusal.empty()) {
    // One refused coordinate refuses the whole file: no mesh of it is kept.
    FMeshes.clear();
    FPolyfaces.clear();
    SetLastError(reader, FRefusal);
    return false;
  }
  if (read == 0) SetLastError(reader, FWhy.empty() ? "no POLYLINE mesh" : FWhy);
  return read > 0;
}

bool TzvPLMDXFPolylineImporter::ReadMesh(TzvFileReader& reader) {
  ClearAll();
  if (!FindPolyline(reader)) return false;
  ++FMeshesSeen;
  if (Polyface()) return ReadPolyface(reader);
  return ReadVertices(reader) && BuildMesh();
}

// A POLYLINE whose header is unusable is passed over and the search goes on. Only when no further
// POLYLINE is found does the pairs' error become the reason.
bool TzvPLMDXFPolylineImporter::FindPolyline(TzvFileReader& reader) {
  while (!Cancelled()) {
    ClearAll();
    bool found = false;
    if (ReadPolylineHeader(reader, found)) return true;
    if (!found) {
      FWhy = FPolylinePairs.LastError();
      return false;
    }
  }
  return false;
}

bool TzvPLMDXFPolylineImporter::ReadPolylineHeader(TzvFileReader& reader, bool& found) {
  found = FPolylinePairs.SeekEntity(reader, "POLYLINE", 0);
  if (!found) return false;
  // 72 gives the column count and 71 the row count; ReadPolyface reads these same two values as
  // the face count and the vertex count.
  const TzvDXFPair* columns = FPolylinePairs.FindCode(72);
  const TzvDXFPair* rows = FPolylinePairs.FindCode(71);
  if (!columns || !rows || !columns->GetInteger(FColumnCount) || !rows->GetInteger(FRowCount)) {
    return false;
  }
  // The flags are reset first so that a header without a readable 70 does not keep the previous
  // mesh's flags.
  FMeshFlags = 0;
  if (const TzvDXFPair* layer = FPolylinePairs.FindCode(8)) FLayer = std::string(TrimBlanks(layer->Code().Value));
  if (const TzvDXFPair* flags = FPolylinePairs.FindCode(70)) {
    if (!flags->GetInteger(FMeshFlags)) FMeshFlags = 0;
  }
  // A zero or negative count makes the header unusable, so FindPolyline moves on to the next
  // POLYLINE.
  return FColumnCount > 0 && FRowCount > 0;
}

bool TzvPLMDXFPolylineImporter::ReadVertexRecord(TzvFileReader& reader) {
  // The pairs are cleared first so that codes from the previous record cannot be found in this
  // one.
  FVertexPairs.Clear();
  return FVertexPairs.SeekPairAndRead(reader, 0, 0, "VERTEX");
}

bool TzvPLMDXFPolylineImporter::VertexPosition(TzvReadPoint& p) const {
  const TzvDXFPair *x, *y, *z;
  // All three codes 10, 20 and 30 must be present and convert; a vertex without 30 counts as
  // incomplete.
  return FVertexPairs.TryFindCode(10, x) && FVertexPairs.TryFindCode(20, y) && FVertexPairs.TryFindCode(30, z) &&
         x->GetDouble(p.x) && y->GetDouble(p.y) && z->GetDouble(p.z);
}

bool TzvPLMDXFPolylineImporter::AcceptVertex(const TzvReadPoint& p, int64_t k) {
  if (ImportCoordinateAccepted(p)) return true;
  // The fifth vertex of the second mesh gives the entity "POLYLINE mesh 5 vertex" with mesh 2 and
  // vertex 5, read as "POLYLINE mesh 2 vertex 5". A non-empty FRefusal makes Scan drop every mesh
  // of the file.
  FRefusal = ImportCoordinateRefusal(FileName(), (Polyface() ? "polyface mesh " : "POLYLINE mesh ") +
                                                     std::to_string(FMeshesSeen) + " vertex " + std::to_string(k + 1),
                                     p);
  return false;
}

bool TzvPLMDXFPolylineImporter::ReadVertices(TzvFileReader& reader) {
  // Each vertex consumes file data or fails, so a count larger than the file ends here.
  int64_t total = static_cast<int64_t>(FRowCount) * FColumnCount;
  // The product is formed in 64 bits so two large 32-bit counts cannot overflow; 3 rows of 4
  // columns read 12 vertex records.
  for (int64_t k = 0; k < total; ++k) {
    TzvReadPoint p;
    if (!ReadVertexRecord(reader) || !VertexPosition(p)) {
      FWhy = "POLYLINE mesh of " + std::to_string(FRowCount) + " x " +
             std::to_string(FColumnCount) + " vertices: vertex " + std::to_string(k + 1) +
             " missing or incomplete";
      return false;
    }
    if (!AcceptVertex(p, k)) return false;
    FPoints.push_back(p);
  }
  return true;
}

bool TzvPLMDXFPolylineImporter::ReadPolyface(TzvFileReader& reader) {
  // 71 counts the vertex records and 72 the face records that follow them. Every record
  // consumes file data or fails, and the lists grow only with records actually read, so
  // counts larger than the file end the mesh without allocating for them.
  const int64_t vertexCount = FRowCount, faceCount = FColumnCount;
  auto fail = [&](const std::string& what) {
    FWhy = "polyface mesh of " + std::to_string(vertexCount) + " vertices and " + std::to_string(faceCount) +
           " faces: " + what;
    return false;
  };
  auto mesh = std::make_unique<TzvPLMPolyfaceMesh>();
  mesh->Layer = FLayer;
  for (int64_t k = 0; k < vertexCount; ++k) {
    TzvReadPoint p;
    if (!ReadVertexRecord(reader) || !VertexPosition(p)) {
      return fail("vertex " + std::to_string(k + 1) + " missing or incomplete");
    }
    // A refused coordinate returns without calling fail, so FRefusal carries the reason and FWhy
    // does not.
    if (!AcceptVertex(p, k)) return false;
    mesh->Vertices.push_back(p);
  }
  for (int64_t k = 0; k < faceCount; ++k) {
    // Face records are also read as VERTEX entities. A record whose corners do not form a face is
    // counted in SkippedFaces and does not end the mesh.
    if (!ReadVertexRecord(reader)) return fail("face record " + std::to_string(k + 1) + " missing");
    TzvPLMPolyfaceFace face;
    if (PolyfaceFace(vertexCount, face)) {
      mesh->Faces.push_back(face);
    } else {
      ++mesh->SkippedFaces;
    }
  }
  FPolyfaces.push_back(std::move(mesh));
  return true;
}

bool TzvPLMDXFPolylineImporter::PolyfaceFace(int64_t vertexCount, TzvPLMPolyfaceFace& face) const {
  // Group codes 71 to 74 give the corners as vertex numbers from 1; a negative number
  // marks the edge that starts at that corner invisible; 0 or a missing code ends the face.
  face = {};
  // Example: 71 = 1, 72 = -2, 73 = 3 with 74 absent give corners 0, 1, 2 and InvisibleEdges = 2,
  // which is bit 1, set by the second corner.
  for (int k = 0; k < 4; ++k) {
    const TzvDXFPair* pair = FVertexPairs.FindCode(71 + k);
    int32_t index = 0;
    if (!pair) break;
    if (!pair->GetInteger(index)) return false;
    if (index == 0) break;
    const int64_t number = index < 0 ? -static_cast<int64_t>(index) : index;
    // A number beyond the mesh's vertex count rejects the whole face, as does a code that does not
    // convert.
    if (number > vertexCount) return false;
    face.Corners[face.CornerCount] = static_cast<int32_t>(number - 1);
    if (index < 0) face.InvisibleEdges = static_cast<uint8_t>(face.InvisibleEdges | (1U << face.CornerCount));
    ++face.CornerCount;
  }
  // Fewer than three corners make no face; 71 = 0 ends the face at once with no corners.
  return face.CornerCount >= 3;
}

bool TzvPLMDXFPolylineImporter::BuildMesh() {
  // A grid needs at least 2 x 2 vertices to form a single cell.
  if (FColumnCount <= 1 || FRowCount <= 1 || FPoints.empty()) {
    FWhy = "POLYLINE mesh of " + std::to_string(FRowCount) + " x " +
           std::to_string(FColumnCount) + " vertices has no cells";
    return false;
  }
  auto mesh = std::make_unique<TzvPLMPolylineMesh>();
  for (int32_t i = 0; i < FRowCount; ++i) {
    auto line = std::make_unique<TzvPLMLine>();
    for (int32_t j = 0; j < FColumnCount; ++j) {
      // Row i takes each column j through VertexIndex, and each node holds its own copy of the
      // position.
      line->AddNode(std::make_unique<TzvPLM3DNode>(FPoints[static_cast<size_t>(VertexIndex(j, i))]));
    }
    // Closing across repeats each row's first position at its end, so the closing cells become
    // ordinary cells; 3 rows of 4 nodes become 3 rows of 5.
    if (ClosedAcross() && line->NodeCount() > 0) {
      line->AddNode(std::make_unique<TzvPLM3DNode>(line->NodeInRow(0)->Position));
    }
    mesh->AddLine(std::move(line));
  }
  // Closing along appends a copy of the first row, which is already widened when the mesh is also
  // closed across; 3 rows of 5 become 4 rows of 5.
  if (ClosedAlong() && mesh->LineCount() > 0) {
    auto line = std::make_unique<TzvPLMLine>();
    const TzvPLMLine* first = mesh->LineAt(0);
    for (int j = 0; j < first->NodeCount(); ++j) {
      line->AddNode(std::make_unique<TzvPLM3DNode>(first->NodeInRow(j)->Position));
    }
    mesh->AddLine(std::move(line));
  }
  AddMesh(std::move(mesh));
  return true;
}
