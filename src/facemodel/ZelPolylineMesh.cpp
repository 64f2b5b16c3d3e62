#include "facemodel/ZelPolylineMesh.h"

// ---------------------------------------------------------------------------------------
// Grid

TzvPLM3DNode* TzvPLMLine::NodeInRow(int i) const {
  if (i < 0 || i >= NodeCount()) return nullptr;
  return FNodes[static_cast<size_t>(i)].get();
}

void TzvPLMLine::AddNode(std::unique_ptr<TzvPLM3DNode> node) {
  node->Line = this;
  FNodes.push_back(std::move(node));
}

TzvPLMLine* TzvPLMPolylineMesh::LineAt(int i) const {
  if (i < 0 || i >= LineCount()) return nullptr;
  return FLines[static_cast<size_t>(i)].get();
}

void TzvPLMPolylineMesh::AddLine(std::unique_ptr<TzvPLMLine> line) {
  line->Mesh = this;
  line->RowIndex = LineCount();
  FLines.push_back(std::move(line));
}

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

std::vector<std::unique_ptr<TzvPLMPolylineMesh>> TzvPLMDXFPolylineImporter::TakeMeshes() {
  std::vector<std::unique_ptr<TzvPLMPolylineMesh>> meshes;
  meshes.swap(FMeshes);
  return meshes;
}

void TzvPLMDXFPolylineImporter::AddMesh(std::unique_ptr<TzvPLMPolylineMesh> mesh) {
  FMeshes.push_back(std::move(mesh));
}

void TzvPLMDXFPolylineImporter::ClearAll() {
  FPoints.clear();
  FPolylinePairs.Clear();
  FVertexPairs.Clear();
}

bool TzvPLMDXFPolylineImporter::Scan(TzvFileReader& reader) {
  int read = 0;
  FWhy.clear();
  while (ReadMesh(reader)) {
    ++read;
    if (Cancelled()) {
      SetLastError(reader, "cancelled");
      return false;
    }
  }
  if (read == 0) SetLastError(reader, FWhy.empty() ? "no POLYLINE mesh" : FWhy);
  return read > 0;
}

bool TzvPLMDXFPolylineImporter::ReadMesh(TzvFileReader& reader) {
  ClearAll();
  return FindPolyline(reader) && ReadVertices(reader) && BuildMesh();
}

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
  const TzvDXFPair* columns = FPolylinePairs.FindCode(72);
  const TzvDXFPair* rows = FPolylinePairs.FindCode(71);
  if (!columns || !rows || !columns->GetInteger(FColumnCount) || !rows->GetInteger(FRowCount)) {
    return false;
  }
  FMeshFlags = 0;
  if (const TzvDXFPair* flags = FPolylinePairs.FindCode(70)) {
    if (!flags->GetInteger(FMeshFlags)) FMeshFlags = 0;
  }
  return FColumnCount > 0 && FRowCount > 0;
}

bool TzvPLMDXFPolylineImporter::ReadVertices(TzvFileReader& reader) {
  // Each vertex consumes file data or fails, so a count larger than the file ends here.
  int64_t total = static_cast<int64_t>(FRowCount) * FColumnCount;
  for (int64_t k = 0; k < total; ++k) {
    FVertexPairs.Clear();
    TzvReadPoint p;
    const TzvDXFPair *x, *y, *z;
    if (!FVertexPairs.SeekPairAndRead(reader, 0, 0, "VERTEX") ||
        !FVertexPairs.TryFindCode(10, x) || !FVertexPairs.TryFindCode(20, y) ||
        !FVertexPairs.TryFindCode(30, z) || !x->GetDouble(p.x) || !y->GetDouble(p.y) ||
        !z->GetDouble(p.z)) {
      FWhy = "POLYLINE mesh of " + std::to_string(FRowCount) + " x " +
             std::to_string(FColumnCount) + " vertices: vertex " + std::to_string(k + 1) +
             " missing or incomplete";
      return false;
    }
    FPoints.push_back(p);
  }
  return true;
}

bool TzvPLMDXFPolylineImporter::BuildMesh() {
  if (FColumnCount <= 1 || FRowCount <= 1 || FPoints.empty()) {
    FWhy = "POLYLINE mesh of " + std::to_string(FRowCount) + " x " +
           std::to_string(FColumnCount) + " vertices has no cells";
    return false;
  }
  auto mesh = std::make_unique<TzvPLMPolylineMesh>();
  for (int32_t i = 0; i < FRowCount; ++i) {
    auto line = std::make_unique<TzvPLMLine>();
    for (int32_t j = 0; j < FColumnCount; ++j) {
      line->AddNode(std::make_unique<TzvPLM3DNode>(FPoints[static_cast<size_t>(VertexIndex(j, i))]));
    }
    if (ClosedAcross() && line->NodeCount() > 0) {
      line->AddNode(std::make_unique<TzvPLM3DNode>(line->NodeInRow(0)->Position));
    }
    mesh->AddLine(std::move(line));
  }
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
