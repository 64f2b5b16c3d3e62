#pragma once
// The face sources of the model file readers: each owns its reader and hands every face
// it reads to the face-model builder (triangles and 3DFACEs as face data through
// `AddFace`, OBJ polygons through `AddPolygon`).
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "facemodel/Zel3DSImport.h"
#include "facemodel/ZelDXFImport.h"
#include "facemodel/ZelFaceModelImporter.h"
#include "facemodel/ZelOBJImport.h"
#include "facemodel/ZelPolylineMesh.h"
#include "facemodel/ZelSTLAsciiImport.h"
#include "facemodel/ZelSTLBinaryImport.h"

/// What every file source shares: its reader's name and last error for messages, counts of
/// the faces read and of those the builder took, and the refusal of a file whose coordinates
/// are not finite or beyond `kImportCoordinateLimit` (the whole file is refused, not the face).
class TzvFACFileSource : public TzvFACSourceImporter {
 public:
  /// Reads the file through `ReadFile`; false when it failed or a coordinate was refused.
  bool Import() final;
  /// The reader's name for messages ("STL ASCII reader").
  virtual std::string ReaderName() const = 0;
  /// The refusal when there is one, else why the reader stopped or what it passed over,
  /// with the line or byte offset.
  std::string LastError() const { return FRefusal.empty() ? ReaderError() : FRefusal; }
  /// "file: entity N: coordinate ... is beyond ..." after a refused coordinate; else empty.
  const std::string& Refusal() const { return FRefusal; }
  /// Faces the reader handed on, and those of them that became faces of a model.
  int64_t FacesRead() const { return FFacesRead; }
  int64_t FacesTaken() const { return FFacesTaken; }

 protected:
  /// fileName: named in refusals. in: read from this stream (kept alive by the caller)
  /// instead of the named file.
  TzvFACFileSource(std::string fileName, std::istream* in) : FStream(in), FFileName(std::move(fileName)) {}
  virtual bool ReadFile() = 0;
  virtual std::string ReaderError() const = 0;
  /// What a face is called in refusals ("facet", "3DFACE").
  virtual const char* EntityName() const = 0;
  /// `AddFace` of the face data buffer, counted.
  void OfferFace();
  /// `AddPolygon`, counted.
  void OfferPolygon(const TzvFACPolygonSource& polygon);
  /// Fills the face data buffer with the corners (dropping repeated ones, as face-data
  /// `AddPoint` does). @return false when a corner is refused (the face is counted as read
  /// and dropped, the refusal recorded) or an earlier one was.
  bool FillFaceBuffer(const TzvReadPoint* corners, int count);
  /// Whether the next face's corners are all accepted; records the refusal when not.
  bool AcceptCorners(const TzvReadPoint* corners, size_t count);

  std::istream* FStream;
  TzvFACFaceData FaceBuffer;

 private:
  std::string FFileName;
  std::string FRefusal;
  int64_t FFacesRead = 0;
  int64_t FFacesTaken = 0;
};

class TzvFACSTLAsciiSourceImporter : public TzvFACFileSource {
 public:
  TzvFACSTLAsciiSourceImporter(const std::string& fileName, TzvFileProgresser* progresser,
                               std::istream* in = nullptr);
  bool ReadFile() override;
  const char* EntityName() const override { return "facet"; }
  std::string ReaderName() const override { return "STL ASCII reader"; }
  std::string ReaderError() const override { return Reader.LastError(); }
  TzvSTLAsciiImporter Reader;
};

class TzvFACSTLBinarySourceImporter : public TzvFACFileSource {
 public:
  TzvFACSTLBinarySourceImporter(const std::string& fileName, TzvFileProgresser* progresser,
                                std::istream* in = nullptr);
  bool ReadFile() override;
  const char* EntityName() const override { return "facet"; }
  std::string ReaderName() const override { return "STL binary reader"; }
  std::string ReaderError() const override { return Reader.LastError(); }
  TzvSTLBinaryImporter Reader;
};

class TzvFACDXFSourceImporter : public TzvFACFileSource {
 public:
  TzvFACDXFSourceImporter(const std::string& fileName, TzvFileProgresser* progresser,
                          std::istream* in = nullptr);
  bool ReadFile() override;
  const char* EntityName() const override { return "3DFACE"; }
  std::string ReaderName() const override { return "DXF 3DFACE reader"; }
  std::string ReaderError() const override { return Reader.LastError(); }
  TzvFACDXFImporter Reader;
};

class TzvFAC3DSSourceImporter : public TzvFACFileSource {
 public:
  TzvFAC3DSSourceImporter(const std::string& fileName, TzvFileProgresser* progresser,
                          std::istream* in = nullptr);
  bool ReadFile() override;
  const char* EntityName() const override { return "triangle"; }
  std::string ReaderName() const override { return "3DS reader"; }
  std::string ReaderError() const override { return Reader.LastError(); }
  Tzv3DSImporter Reader;
};

class TzvFACOBJSourceImporter : public TzvFACFileSource {
 public:
  TzvFACOBJSourceImporter(const std::string& fileName, TzvFileProgresser* progresser,
                          std::istream* in = nullptr);
  bool ReadFile() override;
  const char* EntityName() const override { return "face"; }
  std::string ReaderName() const override { return "OBJ reader"; }
  std::string ReaderError() const override { return Reader.LastError(); }
  TzvOBJImporter Reader;
};

/// The faces of polyface meshes already read by the POLYLINE reader, each with its mesh's
/// layer as group name (so meshes on different layers start in different models).
class TzvFACPolyfaceSourceImporter : public TzvFACFileSource {
 public:
  /// fileName: the file the meshes came from, for refusals.
  TzvFACPolyfaceSourceImporter(std::string fileName, std::vector<std::unique_ptr<TzvPLMPolyfaceMesh>> meshes);
  /// Always true: the meshes are in memory.
  bool ReadFile() override;
  const char* EntityName() const override { return "polyface face"; }
  std::string ReaderName() const override { return "DXF polyface reader"; }
  /// How many face records the reader left out, when any.
  std::string ReaderError() const override;

 private:
  std::vector<std::unique_ptr<TzvPLMPolyfaceMesh>> FMeshes;
};
