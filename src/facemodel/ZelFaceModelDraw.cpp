// Drawing the face model into a drawing stream, and its report.

#include <algorithm>
#include <memory>
#include <vector>

#include "facemodel/ZelFaceModel.h"
#include "foundation/ZelStream.h"
#include "views/ZelCADStream.h"
#include "views/ZelEntity.h"
#include "views/ZelEntityKinds.h"
#include "views/ZelPickRegistry.h"

// Draws the ridge as one straight line between its end positions.
void TzvFACRidge::Draw(TzvCADStream& stream) const { stream.Line(GetStartPosition(), GetEndPosition()); }

// Tags the node entity with its source so that picking it can lead back to that source.
void TzvFACNode::AddTaggedEntity(TzvCADStream& stream, TzvEventObject* tag) const {
  auto entity = std::make_unique<TzvNodeEntity>(GetPosition(), kEntitySize);
  entity->SetSource(tag);
  stream.Entity(std::move(entity));
}

// Registers a draw callback bound to this node, which later adds its tagged entity.
void TzvFACNode::RegisterPick(TzvPickRegistry& registry) {
  registry.Register(this, TzvTaggedDraw::Method(this, &TzvFACNode::AddTaggedEntity));
}

// Draws every ridge that has an end at this node.
void TzvFACNode::DrawRidges(TzvCADStream& stream) const {
  for (const TzvFACRidgeEnd* e : fEnds) e->Ridge()->Draw(stream);
}

void TzvFACNode::AddEntity(TzvCADStream& stream) const {
  stream.Entity(std::make_unique<TzvNodeEntity>(GetPosition(), kEntitySize));
}

// Builds a closed outline by repeating the first corner at the end; a face without points yields
// an empty entity.
void TzvFACFace::AddTaggedEntity(TzvCADStream& stream, TzvEventObject* tag) const {
  std::vector<TmvPoint> corners;
  corners.reserve(fPointCount + 1);
  for (int i = 0; i < PointCount(); ++i) corners.push_back(GetPosition(i));
  if (!corners.empty()) corners.push_back(corners.front());
  auto entity = std::make_unique<TzvFaceEntity>(std::move(corners));
  entity->SetSource(tag);
  stream.Entity(std::move(entity));
}

void TzvFACFace::RegisterPick(TzvPickRegistry& registry) {
  registry.Register(this, TzvTaggedDraw::Method(this, &TzvFACFace::AddTaggedEntity));
}

void TzvFACFace::DrawEdges(TzvCADStream& stream) const {
  for (int i = 0; i < EdgeCount(); ++i) stream.Line(EdgeAt(i)->GetStartPosition(), EdgeAt(i)->GetEndPosition());
}

// Draws the border as a closed polyline through its ends' positions; fewer than two ends draw
// nothing.
void TzvFACBorder::Draw(TzvCADStream& stream) const {
  if (fEnds.size() < 2) return;
  std::vector<TmvPoint> points;
  points.reserve(fEnds.size() + 1);
  for (const TzvFACRidgeEnd* e : fEnds) points.push_back(e->GetPosition());
  points.push_back(points.front());
  stream.Polyline(points);
}

void TzvFACModel::DrawOpenRidges(TzvCADStream& stream) {
  for (int i = 0; i < RidgeCount(); ++i)
    if (RidgeAt(i)->IsOpen()) RidgeAt(i)->Draw(stream);
}

void TzvFACModel::DrawAllRidges(TzvCADStream& stream) {
  // In motion, every step-th ridge: ridges are listed face by face, so the sample spreads
  // evenly over the surface, and a turn or a zoom of a million faces stays fluid.
  int step = 1;
  // Rounding the division up keeps the drawn count at most kRidgesInMotion: with three times that
  // many ridges, step is 3.
  if (stream.StreamFlags() & kStreamInMotion) step = std::max(1, (RidgeCount() + kRidgesInMotion - 1) / kRidgesInMotion);
  for (int i = 0; i < RidgeCount(); i += step) RidgeAt(i)->Draw(stream);
}

void TzvFACModel::DrawEdges(TzvCADStream& stream) {
  for (int i = 0; i < FaceCount(); ++i) FaceAt(i)->DrawEdges(stream);
}

void TzvFACModel::DrawBorders(TzvCADStream& stream) const {
  for (const TzvFACBorder* b : fBorders) b->Draw(stream);
}

void TzvFACModel::AddNodeEntities(TzvCADStream& stream) {
  for (int i = 0; i < NodeCount(); ++i) NodeAt(i)->AddEntity(stream);
}

// Reserves room for the entries already registered plus one per node.
void TzvFACModel::RegisterNodePicks(TzvPickRegistry& registry) {
  registry.Reserve(static_cast<size_t>(registry.Count() + NodeCount()));
  for (int i = 0; i < NodeCount(); ++i) NodeAt(i)->RegisterPick(registry);
}

void TzvFACModel::RegisterFacePicks(TzvPickRegistry& registry) {
  registry.Reserve(static_cast<size_t>(registry.Count() + FaceCount()));
  for (int i = 0; i < FaceCount(); ++i) FaceAt(i)->RegisterPick(registry);
}

// Writes the four element counts, one per line.
void TzvFACModel::ReportCounts(TzvStream& report) const {
  report.WriteInteger("Faces: ", FaceCount(), true);
  report.WriteInteger("Nodes: ", NodeCount(), true);
  report.WriteInteger("Ridges: ", RidgeCount(), true);
  report.WriteInteger("Borders: ", BorderCount(), true);
}
