#pragma once
// Reader of Wavefront OBJ files: vertices ("v"), faces ("f") in groups ("g"), and the
// material libraries they name. Only vertices and faces reach the face model.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "facemodel/ZelFileReader.h"

/// A face: vertex numbers as written in the file (from 1).
struct TFace {
  std::vector<int32_t> VertexIndices;
  int Count() const { return static_cast<int>(VertexIndices.size()); }
};

/// A group: its name (upper case) and its faces. Faces before the first group line
/// belong to an implicit first group with an empty name.
struct TGroup {
  std::string Name;
  std::vector<TFace> Faces;
};

/// The loaded file. `Vertices[k - 1]` is vertex number k.
struct TModel {
  std::vector<std::array<float, 3>> Vertices;
  int64_t NormalCount = 0;
  int64_t TextureCount = 0;
  std::vector<TGroup> Groups;
  int64_t VertexCount() const { return static_cast<int64_t>(Vertices.size()); }
  int GroupCount() const { return static_cast<int>(Groups.size()); }
};

/// Opens a material library named in the file; returns none when there is no such file.
using TzvOBJLibraryOpener = std::function<std::unique_ptr<std::istream>(const std::string& name)>;

/// Loads an OBJ model from a stream. @return false at the first line that does not
/// convert (a number that is not a number, a fourth vertex coordinate, two blanks
/// between numbers...), with the line number in error; model keeps what came before.
/// Material libraries are opened through openLibrary (none: not read).
bool LoadOBJModel(std::istream& in, TModel& model, std::string& error,
                  const TzvOBJLibraryOpener& openLibrary = {});
/// Loads an OBJ file; a missing file gives an empty model. Material libraries are looked
/// for beside the file.
bool LoadOBJModel(const std::string& fileName, TModel& model, std::string& error);

class TzvOBJImporter {
 public:
  using PolygonCallback = std::function<void(const std::vector<TzvReadPoint>&)>;
  TzvOBJImporter(std::string fileName, TzvFileProgresser* progresser);

  /// Receives each face's corner positions, in the order written.
  PolygonCallback OnPolygon;
  bool Cancelled() const;
  /// Loads the file and hands on every face of every group. @return false when a line
  /// does not convert (`LastError`). Faces with fewer than three corners or naming a
  /// vertex that does not exist are skipped (`SkippedFaces`).
  bool Read();
  bool Read(std::istream& in);
  const std::string& LastError() const { return FLastError; }
  int64_t SkippedFaces() const { return FSkippedFaces; }
  const TModel& Model() const { return FModel; }

 private:
  void EmitModel();
  void Clear();
  std::string FFileName;
  TzvFileProgresser* FProgresser;
  TModel FModel;
  std::vector<TzvReadPoint> FPolygon;
  std::string FLastError;
  int64_t FSkippedFaces = 0;
};
