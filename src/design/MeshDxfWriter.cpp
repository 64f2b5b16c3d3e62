/*
 * Turns mesh outlines into DXF text. One layer is declared for the chosen kind, then each part's
 * ridges become LINE entities or its faces become 3DFACE entities, each tagged with the part's
 * "EXT=" comment. The output counts non-finite coordinates, and WriteMeshDxf passes that count on
 * to SaveFiniteText together with the text.
 */
#include "design/MeshDxfWriter.h"

#include "design/DxfOutput.h"

namespace {

constexpr const char* kFaceLayer = "FACES";
constexpr const char* kWireLayer = "WIRE";

// One 3DFACE of three or four corners; a triangle repeats its third corner, as CAD programs do.
void Face(TzvDXFOutput& dxf, const std::string& comment, const TmvPoint& a, const TmvPoint& b, const TmvPoint& c,
          const TmvPoint& d, bool faceEdges) {
  dxf.Pair(0, "3DFACE");
  dxf.Comment(comment);
  dxf.Pair(8, kFaceLayer);
  dxf.PointPair(10, a);
  dxf.PointPair(11, b);
  dxf.PointPair(12, c);
  dxf.PointPair(13, d);
  if (!faceEdges) dxf.Pair(70, 15);  // all four edges invisible
}

}  // namespace

std::string MeshDxfText(std::span<const TzvMeshOutline> parts, TzvMeshDxfKind kind, bool faceEdges,
                        std::size_t* nonFinite) {
  TzvDXFOutput dxf;
  // Only the layer of the chosen kind is declared: FACES for faces, WIRE for ridges.
  const std::string_view layers[] = {kind == TzvMeshDxfKind::Faces ? kFaceLayer : kWireLayer};
  dxf.BeginFile(layers);
  dxf.BeginSection("ENTITIES");
  for (const TzvMeshOutline& part : parts) {
    const std::string comment = "EXT=" + part.Name;
    if (kind == TzvMeshDxfKind::Wire) {
      for (const auto& [a, b] : part.Ridges) {
        dxf.Pair(0, "LINE");
        dxf.Comment(comment);
        dxf.Pair(8, kWireLayer);
        dxf.PointPair(10, a);
        dxf.PointPair(11, b);
      }
      continue;
    }
    for (const auto& corners : part.Faces) {
      const size_t n = corners.size();
      // Faces with fewer than three corners are skipped. With three, corners[n - 1] is the third
      // corner again, so the triangle repeats it.
      if (n < 3) continue;
      if (n <= 4) {
        Face(dxf, comment, corners[0], corners[1], corners[2], corners[n - 1], faceEdges);
        continue;
      }
      // Larger faces become a fan from corner 0. Six corners give (0,1,2), (0,2,3), (0,3,4) and
      // (0,4,5), each with its last corner repeated.
      for (size_t i = 1; i + 1 < n; ++i)
        Face(dxf, comment, corners[0], corners[i], corners[i + 1], corners[i + 1], faceEdges);
    }
  }
  dxf.EndFile();
  if (nonFinite) *nonFinite = dxf.NonFinite();
  return dxf.Text();
}

bool WriteMeshDxf(const std::string& path, std::span<const TzvMeshOutline> parts, TzvMeshDxfKind kind,
                  bool faceEdges, std::string& error) {
  std::size_t nonFinite = 0;
  const std::string text = MeshDxfText(parts, kind, faceEdges, &nonFinite);
  return SaveFiniteText(path, text, nonFinite, error);
}
