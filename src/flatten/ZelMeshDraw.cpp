// Drawing of the flat mesh, its nodes and borders, and of the flattener's pattern.
//
// Each drawn item sets its colour on the stream and draws its lines in the flat
// (z = 0). The drawing streams have no layers, so the "Mesh" and "Strain" layers
// of the items are not selected.

#include <vector>

#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshFlattener.h"
#include "flatten/ZelMeshSettings.h"
#include "flatten/ZelMeshStrainMap.h"
#include "views/ZelCADStream.h"

namespace {
constexpr TzvColor kLinesColor = zvColors::Red;
constexpr TzvColor kBorderColor = zvColors::Fuchsia;
constexpr TzvColor kIdealsColor = zvColors::Yellow;
constexpr TzvColor kStrainColor = zvColors::Lime;
constexpr TzvColor kNodeColor = zvColors::Red;
constexpr TzvColor kPatternColor = zvColors::Aqua;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Node

void TzvMESH2DNode::DrawLines(TzvCADStream& stream) const {
  // A line to each present neighbour; gaps are skipped.
  const TmvPoint p = FlatPosition();
  for (const auto& next : Nexts)
    if (next->Neighbour) stream.Line(p, next->Neighbour->FlatPosition());
}

// One line from this node to the flat position of each node whose ideal it has received.
void TzvMESH2DNode::DrawSenders(TzvCADStream& stream) const {
  const TmvPoint p = FlatPosition();
  for (const TzvMESH2DIdeal* ideal : ReceivedIdeals) stream.Line(p, ideal->Sender()->FlatPosition());
}

// For each received ideal, a line to where this node's own next back towards the sender wants the
// sender; a sender this node has no next to is skipped.
void TzvMESH2DNode::DrawSenderTargets(TzvCADStream& stream) const {
  const TmvPoint p = FlatPosition();
  for (const TzvMESH2DIdeal* ideal : ReceivedIdeals)
    if (const TzvMESH2DNext* back = NextTo(ideal->Sender())) stream.Line(p, back->IdealTarget());
}

// The node's own colours are set here, so the marker is drawn in the node colour even when the
// caller chose another.
void TzvMESH2DNode::DrawIdeals(TzvCADStream& stream) const {
  const TmvPoint p = FlatPosition();
  stream.SetColor(kNodeColor);
  stream.Marker(p, 1.0);
  stream.SetColor(kIdealsColor);
  for (const auto& next : Nexts)
    if (next->Neighbour) stream.Line(p, next->IdealTarget());
}

// The cell joins, in fan order, the points halfway from this node to each present neighbour,
// closed by repeating the first; with no neighbours nothing is drawn.
void TzvMESH2DNode::DrawCell(TzvCADStream& stream) const {
  const TmvPoint p = FlatPosition();
  std::vector<TmvPoint> cell;
  cell.reserve(Nexts.size() + 1);
  for (const auto& next : Nexts)
    if (next->Neighbour) cell.push_back(ScaleAbout(next->Neighbour->FlatPosition(), p, 0.5));
  if (cell.empty()) return;
  cell.push_back(cell.front());
  stream.Polygon(cell);
}

void TzvMESH2DNode::DrawStrain(TzvCADStream& stream) const {
  double s = Strain();
  // With unfold type 1 the sign is turned, so the strain stick points the other way.
  if (Mesh && Mesh->UnfoldType() == 1) s = -s;
  // Height is magnify × mean edge length × strain, e.g. 10 × 2 × 0.01 = 0.2; without a mesh the
  // length is 0 and the stick has no length.
  const double h = MeshSettings::StrainMagnify() * (Mesh ? Mesh->MeanEdgeLength : 0.0) * s;
  const TmvPoint p = FlatPosition();
  stream.Line(p, Offset(p, Scale(UpAxis(), h)));
}

// ---------------------------------------------------------------------------------------------
// Border and mesh

void TzvMESHBorder::Draw(TzvCADStream& stream) const {
  // A closed polyline through the border's nodes, the first point repeated at the end; an empty
  // border draws nothing.
  if (Nodes.empty()) return;
  std::vector<TmvPoint> points;
  points.reserve(Nodes.size() + 1);
  for (const TzvMESH2DNode* node : Nodes) points.push_back(node->FlatPosition());
  points.push_back(points.front());
  stream.Polyline(points);
}

void TzvMESHFlatMesh::Draw(TzvCADStream& stream) const {
  // With LocalDraw 1 the mesh's own draw bits decide (0 border, 1 lines, 2 ideals, 3 strain, 4
  // strain map); otherwise the global settings do.
  auto shown = [this](int bit, bool global) { return Options.LocalDraw == 1 ? HasDrawItem(bit) : global; };
  auto item = [&stream](TzvColor colour, auto draw) {
    stream.SetColor(colour);
    draw(stream);
  };
  // The strain map first: the lines are drawn over its fills.
  if (shown(4, MeshSettings::DrawStrainMap())) DrawStrainMap(*this, stream, MeshSettings::StrainLimit());
  if (shown(1, MeshSettings::DrawLines())) item(kLinesColor, [this](TzvCADStream& s) { DrawLines(s); });
  if (shown(0, MeshSettings::DrawBorder())) item(kBorderColor, [this](TzvCADStream& s) { DrawBorders(s); });
  if (shown(2, MeshSettings::DrawIdeals())) item(kIdealsColor, [this](TzvCADStream& s) { DrawIdeals(s); });
  if (shown(3, MeshSettings::DrawStrain())) item(kStrainColor, [this](TzvCADStream& s) { DrawStrain(s); });
}

void TzvMESHFlatMesh::DrawLines(TzvCADStream& stream) const {
  for (const auto& node : Nodes) {
    const TmvPoint p = node->FlatPosition();
    for (const auto& next : node->Nexts)
      if (next->Neighbour && next->Neighbour->Index() > node->Index()) stream.Line(p, next->Neighbour->FlatPosition());
  }
}

void TzvMESHFlatMesh::DrawBorders(TzvCADStream& stream) const {
  for (const auto& border : Borders) border->Draw(stream);
}

void TzvMESHFlatMesh::DrawIdeals(TzvCADStream& stream) const {
  for (const auto& node : Nodes) node->DrawIdeals(stream);
}

void TzvMESHFlatMesh::DrawStrain(TzvCADStream& stream) const {
  for (const auto& node : Nodes) node->DrawStrain(stream);
}

// ---------------------------------------------------------------------------------------------
// Flattener

void TzvMESHFlattener::DrawPattern(TzvCADStream& stream) {
  if (!MeshSettings::DrawPattern()) return;
  stream.SetColor(kPatternColor);
  DrawPlacedPattern(stream);
}

void TzvMESHFlattener::DrawPlacedPattern(TzvCADStream& stream) {
  // Only the first PatternStepCount placed nodes are drawn, never more than have been placed.
  const int steps = std::min(PatternStepCount, PlacedCount());
  for (int i = 0; i < steps; ++i) PlacedNode(i)->DrawLines(stream);
  // A negative or out-of-range SingleNodeIndex draws no single node.
  if (SingleNodeIndex >= 0 && SingleNodeIndex < mesh_->NodeCount()) mesh_->Node(SingleNodeIndex)->DrawLines(stream);
}
