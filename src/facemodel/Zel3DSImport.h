#pragma once
// Reader of 3D Studio mesh files: a tree of chunks (16-bit id, 32-bit length including
// the 6-byte header). Only the objects' vertex and face lists reach the face model.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "facemodel/ZelFileReader.h"

/// One named object of a 3DS file: vertices after the axis mapping (file z up becomes
/// model y up: (x, y, z) is stored as (x, z, -y)) and faces as vertex indices from 0.
struct T3DObject {
  std::string Name;
  std::vector<std::array<float, 3>> Vertices;
  std::vector<std::array<uint32_t, 3>> Faces;
};

/// The objects of a 3DS file in file order.
class T3DModel {
 public:
  std::vector<T3DObject> Objects;
  int ObjectCount() const { return static_cast<int>(Objects.size()); }

  /// Loads a file. @return false when it cannot be opened, is not a 3DS file (its first
  /// chunk is not the main chunk) or is damaged; `LastError` says why and where.
  bool LoadFromFile(const std::string& fileName);
  /// Loads from bytes in memory. O(size).
  bool LoadFromBytes(std::string_view data);
  /// Why loading stopped (byte offset included); empty after a complete load.
  const std::string& LastError() const { return FLastError; }
  /// True when loading stopped at damaged data (not merely a foreign file).
  bool Damaged() const { return FDamaged; }
  /// Called with "Unsupported file version." when a version chunk holds more than 3.
  std::function<void(const std::string&)> OnWarning;

 private:
  friend class T3DSParser;
  std::string FLastError;
  bool FDamaged = false;
};

/// One triangle handed on by the reader: a normal slot (not filled) and three corners.
struct Tzv3DSTriangle {
  TzvReadPoint Normal;
  TzvReadPoint Corners[3];
};

class Tzv3DSImporter {
 public:
  using TriangleCallback = std::function<void(const Tzv3DSTriangle&)>;
  Tzv3DSImporter(std::string fileName, TzvFileProgresser* progresser);

  TriangleCallback OnTriangle;
  bool Cancelled() const;
  /// Loads the file and hands on every face of every object. A file that cannot be
  /// opened or is not a 3DS file gives true without triangles (so the import finds no
  /// mesh); a damaged file gives false. Faces that name a vertex outside their
  /// object's list are skipped.
  bool Read();
  /// The same over a stream the caller keeps alive.
  bool Read(std::istream& in);
  const std::string& LastError() const { return FLastError; }
  /// Faces skipped because an index named no vertex of their object.
  int64_t SkippedFaces() const { return FSkippedFaces; }

 private:
  bool Load(T3DModel& model, bool loaded);
  void EmitModel(const T3DModel& model);
  void EmitObject(const T3DObject& object);

  std::string FFileName;
  TzvFileProgresser* FProgresser;
  std::string FLastError;
  int64_t FSkippedFaces = 0;
};
