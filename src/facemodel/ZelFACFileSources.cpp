/*
 * Adapts each model file reader to the face-model builder. Every reader callback converts its
 * corners, checks them through AcceptCorners, and then offers the face: STL, 3DS, DXF and polyface
 * faces go through the face data buffer to AddFace, while OBJ polygons go to AddPolygon.
 * FFacesRead counts the faces handed on and FFacesTaken those the builder took. The first refused
 * coordinate sets FRefusal; after that every later face is dropped and Import answers false.
 * ReadFile reads the caller's stream when one was given, else the named file.
 */
#include "facemodel/ZelFACFileSources.h"

#include <cmath>

namespace {

TmvPoint ToPoint(const TzvReadPoint& p) { return MakePoint(p.x, p.y, p.z); }

/// An OBJ face's corners as the builder reads a polygon.
class TReadPolygon : public TzvFACPolygonSource {
 public:
  // Keeps only a reference to the reader's corner vector, so it must be used inside the callback
  // that received the vector, as OBJ's OfferPolygon call does.
  explicit TReadPolygon(const std::vector<TzvReadPoint>& corners) : FCorners(corners) {}
  int PolygonCornerCount() const override { return static_cast<int>(FCorners.size()); }
  TmvPoint PolygonCorner(int i) const override { return ToPoint(FCorners[static_cast<size_t>(i)]); }

 private:
  const std::vector<TzvReadPoint>& FCorners;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// TzvFACFileSource

bool TzvFACFileSource::Import() { return ReadFile() && FRefusal.empty(); }

// Only the first refusal is kept: once FRefusal is set, every later call returns false before
// testing anything. Testing stops at the first refused corner of the face.
bool TzvFACFileSource::AcceptCorners(const TzvReadPoint* corners, size_t count) {
  // After a refusal the rest of the file is passed over: the import fails as a whole.
  if (!FRefusal.empty()) return false;
  for (size_t i = 0; i < count; ++i) {
    if (ImportCoordinateAccepted(corners[i])) continue;
    // The face number is FFacesRead + 1, the face being checked; after 41 faces an STL refusal
    // names "facet 42".
    FRefusal = ImportCoordinateRefusal(FFileName, EntityName() + (" " + std::to_string(FFacesRead + 1)), corners[i]);
    return false;
  }
  return true;
}

bool TzvFACFileSource::FillFaceBuffer(const TzvReadPoint* corners, int count) {
  // Cleared first, so a refused face leaves an empty buffer rather than the previous face's
  // corners; this also empties the name, so callers set Name afterwards.
  FaceBuffer.Clear();
  if (!AcceptCorners(corners, static_cast<size_t>(count))) {
    // The face is counted here because a refused face never reaches OfferFace.
    ++FFacesRead;
    return false;
  }
  for (int i = 0; i < count; ++i) FaceBuffer.AddPoint(ToPoint(corners[i]));
  return true;
}

void TzvFACFileSource::OfferFace() {
  // Counted before AddFace, so FacesRead includes the faces the builder rejects.
  ++FFacesRead;
  if (AddFace(FaceBuffer)) ++FFacesTaken;
}

void TzvFACFileSource::OfferPolygon(const TzvFACPolygonSource& polygon) {
  ++FFacesRead;
  if (AddPolygon(polygon)) ++FFacesTaken;
}

// ---------------------------------------------------------------------------------------
// STL

TzvFACSTLAsciiSourceImporter::TzvFACSTLAsciiSourceImporter(const std::string& fileName,
                                                           TzvFileProgresser* progresser, std::istream* in)
    : TzvFACFileSource(fileName, in), Reader(fileName, progresser) {
  // The reader hands over three corners; they are copied into an array because FillFaceBuffer
  // takes a pointer and a count.
  Reader.OnTriangle = [this](const TzvReadPoint& a, const TzvReadPoint& b, const TzvReadPoint& c) {
    const TzvReadPoint corners[3] = {a, b, c};
    if (FillFaceBuffer(corners, 3)) OfferFace();
  };
}

// A non-null FStream wins over the file name; the same choice is made by every stream-capable
// source below.
bool TzvFACSTLAsciiSourceImporter::ReadFile() { return FStream ? Reader.Read(*FStream) : Reader.Read(); }

TzvFACSTLBinarySourceImporter::TzvFACSTLBinarySourceImporter(const std::string& fileName,
                                                             TzvFileProgresser* progresser, std::istream* in)
    : TzvFACFileSource(fileName, in), Reader(fileName, progresser) {
  Reader.OnFacet = [this](const TzvSTLFacet& facet) {
    TzvReadPoint corners[3];
    // Each facet corner is a three-number array, copied as x, y, z.
    for (int c = 0; c < 3; ++c) corners[c] = {facet.Corners[c][0], facet.Corners[c][1], facet.Corners[c][2]};
    if (FillFaceBuffer(corners, 3)) OfferFace();
  };
}

bool TzvFACSTLBinarySourceImporter::ReadFile() { return FStream ? Reader.Read(*FStream) : Reader.Read(); }

// ---------------------------------------------------------------------------------------
// DXF 3DFACE

TzvFACDXFSourceImporter::TzvFACDXFSourceImporter(const std::string& fileName, TzvFileProgresser* progresser,
                                                 std::istream* in)
    : TzvFACFileSource(fileName, in), Reader(fileName, progresser) {
  Reader.OnFace = [this](const TzvDXFFace& face) {
    // CornerCount is three or four; the name is set after FillFaceBuffer because its Clear empties
    // it.
    if (!FillFaceBuffer(face.Corners, face.CornerCount)) return;
    FaceBuffer.Name = face.Name;
    OfferFace();
  };
}

bool TzvFACDXFSourceImporter::ReadFile() { return FStream ? Reader.Read(*FStream) : Reader.Read(); }

// ---------------------------------------------------------------------------------------
// 3DS and OBJ

TzvFAC3DSSourceImporter::TzvFAC3DSSourceImporter(const std::string& fileName, TzvFileProgresser* progresser,
                                                 std::istream* in)
    : TzvFACFileSource(fileName, in), Reader(fileName, progresser) {
  Reader.OnTriangle = [this](const Tzv3DSTriangle& triangle) {
    if (FillFaceBuffer(triangle.Corners, 3)) OfferFace();
  };
}

bool TzvFAC3DSSourceImporter::ReadFile() { return FStream ? Reader.Read(*FStream) : Reader.Read(); }

TzvFACOBJSourceImporter::TzvFACOBJSourceImporter(const std::string& fileName, TzvFileProgresser* progresser,
                                                 std::istream* in)
    : TzvFACFileSource(fileName, in), Reader(fileName, progresser) {
  Reader.OnPolygon = [this](const std::vector<TzvReadPoint>& corners) {
    // OBJ polygons may have more than four corners, so they skip the four-slot face buffer and go
    // to AddPolygon.
    if (!AcceptCorners(corners.data(), corners.size())) return;
    OfferPolygon(TReadPolygon(corners));
  };
}

bool TzvFACOBJSourceImporter::ReadFile() { return FStream ? Reader.Read(*FStream) : Reader.Read(); }

// ---------------------------------------------------------------------------------------
// DXF polyface meshes

TzvFACPolyfaceSourceImporter::TzvFACPolyfaceSourceImporter(std::string fileName,
                                                           std::vector<std::unique_ptr<TzvPLMPolyfaceMesh>> meshes)
    : TzvFACFileSource(std::move(fileName), nullptr), FMeshes(std::move(meshes)) {}

// Corner numbers index the mesh's vertex list. After a refusal every later face fails too, and the
// loop simply runs to the end. The mesh layer becomes the face's group name.
bool TzvFACPolyfaceSourceImporter::ReadFile() {
  TzvReadPoint corners[4];
  for (const auto& mesh : FMeshes) {
    for (const TzvPLMPolyfaceFace& face : mesh->Faces) {
      for (int k = 0; k < face.CornerCount; ++k) corners[k] = mesh->Vertices[static_cast<size_t>(face.Corners[k])];
      if (!FillFaceBuffer(corners, face.CornerCount)) continue;
      FaceBuffer.Name = mesh->Layer;
      OfferFace();
    }
  }
  return true;
}

// Sums SkippedFaces over all meshes; meshes skipping 2 and 3 records give "5 face records skipped:
// ...". With none skipped the text is empty.
std::string TzvFACPolyfaceSourceImporter::ReaderError() const {
  int64_t skipped = 0;
  for (const auto& mesh : FMeshes) skipped += mesh->SkippedFaces;
  if (skipped == 0) return {};
  return std::to_string(skipped) + " face records skipped: fewer than three corners or a vertex number outside the mesh";
}
