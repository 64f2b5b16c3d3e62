/*
 * Gathers a mesh design's geometry for export. DesignMeshOutlines walks the design's parts, keeps
 * only those that are mesh parts, and hands each to MeshOutlineOf. MeshOutlineOf copies the part's
 * name, each face's corner positions in model order, and each ridge's start and end into one
 * outline.
 */
#include "design/MeshOutlines.h"

#include "design/MeshPart.h"

TzvMeshOutline MeshOutlineOf(const MeshPartyp& part) {
  TzvMeshOutline outline;
  outline.Name = part.Name();
  TzvFACModel& model = part.FaceModel();
  outline.Faces.reserve(static_cast<size_t>(model.FaceCount()));
  for (int f = 0; f < model.FaceCount(); ++f) {
    const TzvFACFace* face = model.FaceAt(f);
    std::vector<TmvPoint>& corners = outline.Faces.emplace_back();
    for (int i = 0; i < face->PointCount(); ++i) corners.push_back(face->GetPosition(i));
  }
  outline.Ridges.reserve(static_cast<size_t>(model.RidgeCount()));
  for (int r = 0; r < model.RidgeCount(); ++r) {
    const TzvFACRidge* ridge = model.RidgeAt(r);
    outline.Ridges.emplace_back(ridge->GetStartPosition(), ridge->GetEndPosition());
  }
  return outline;
}

std::vector<TzvMeshOutline> DesignMeshOutlines(const Assemblytyp& design) {
  std::vector<TzvMeshOutline> outlines;
  // Parts are numbered from 1 through Count, and any part that is not a mesh part is skipped
  // without leaving an entry.
  for (int i = 1; i <= design.Count(); ++i)
    if (const auto* mesh = dynamic_cast<const MeshPartyp*>(design.Part(i))) outlines.push_back(MeshOutlineOf(*mesh));
  return outlines;
}
