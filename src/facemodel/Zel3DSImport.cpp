/*
 * Parses 3D Studio data held in memory into named objects of vertices and faces, then hands each
 * face on as a triangle. T3DModel::LoadFromFile or LoadFromBytes runs T3DSParser, whose Load
 * checks the main chunk; ProcessChunk and ProcessObjectChunk then descend the chunk tree and fill
 * the model's object list. Tzv3DSImporter::Read loads a model and, unless it is damaged, emits
 * every face through OnTriangle. The model's damaged flag tells a foreign file from a broken one
 * and decides whether Read gives true or false.
 */
#include "facemodel/Zel3DSImport.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <sstream>

#include "platform/TzvPlatform.h"

namespace {

constexpr uint16_t MainChunk = 0x4D4D;
constexpr uint16_t VersionChunk = 0x0002;
constexpr uint16_t EditorChunk = 0x3D3D;
constexpr uint16_t MeshVersionChunk = 0x3D3E;
constexpr uint16_t ObjectChunk = 0x4000;
constexpr uint16_t TriangleMeshChunk = 0x4100;
constexpr uint16_t VertexListChunk = 0x4110;
constexpr uint16_t FaceListChunk = 0x4120;
constexpr uint16_t FaceMaterialChunk = 0x4130;
constexpr size_t HeaderSize = 6;
// Chunks nest a few levels in real files; a deeper nesting is damage, and the limit
// keeps a hostile file from exhausting the stack.
constexpr int MaxDepth = 64;

std::string Hex(uint32_t v) {
  std::ostringstream s;
  s << "0x" << std::hex << std::uppercase << v;
  return s.str();
}

}  // namespace

/// Walks the chunk tree of bytes in memory. Every read is checked against the end of
/// the chunk that contains it, so damaged lengths and counts end loading cleanly.
class T3DSParser {
 public:
  T3DSParser(std::string_view data, T3DModel& model) : FData(data), FModel(model) {}

  // One chunk while it is being read: Pos moves from just after the header up to End as its
  // contents are consumed.
  struct TChunk {
    uint16_t ID = 0;
    size_t Start = 0;  ///< offset of the header
    size_t End = 0;    ///< offset after the chunk
    size_t Pos = 0;    ///< next unread byte
    bool HasMore() const { return Pos < End; }
  };

  bool Load() {
    TChunk main;
    // Data that is too short, or starts with the wrong id, is reported without the damaged flag.
    // The importer therefore treats it as a foreign file rather than a broken one.
    if (FData.size() < HeaderSize) {
      FModel.FLastError = "not a 3DS file: only " + std::to_string(FData.size()) + " bytes";
      return false;
    }
    if (U16(0) != MainChunk) {
      FModel.FLastError = "not a 3DS file: first chunk id " + Hex(U16(0)) + " is not the main chunk " +
                          Hex(MainChunk);
      return false;
    }
    // The main chunk may not claim more bytes than the data holds.
    if (!ReadHeader(0, FData.size(), main)) return false;
    return ProcessChunk(main, 0);
  }

 private:
  // Little-endian: bytes 0x10 0x27 give 0x2710. The caller must have checked that both bytes lie
  // inside the data.
  uint16_t U16(size_t at) const {
    return static_cast<uint16_t>(static_cast<unsigned char>(FData[at]) |
                                 (static_cast<unsigned char>(FData[at + 1]) << 8));
  }
  uint32_t U32(size_t at) const {
    return static_cast<uint32_t>(U16(at)) | (static_cast<uint32_t>(U16(at + 2)) << 16);
  }
  float F32(size_t at) const {
    uint32_t bits = U32(at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

  // Always returns false, so callers can end with return Damage(...). The flag marks the stop as
  // damage rather than a foreign file.
  bool Damage(size_t at, const std::string& what) {
    FModel.FDamaged = true;
    FModel.FLastError = "byte " + std::to_string(at) + ": " + what;
    return false;
  }

  /// The header at pos, whose chunk must lie inside [pos, limit).
  bool ReadHeader(size_t pos, size_t limit, TChunk& chunk) {
    // Written as limit - pos so that pos + HeaderSize cannot overflow. Every caller passes pos <
    // limit.
    if (limit - pos < HeaderSize) return Damage(pos, "chunk header runs past its parent");
    chunk.ID = U16(pos);
    uint32_t length = U32(pos + 2);
    // A length under the header size would put End at or before Pos. A length of 0 would make the
    // caller's loop set Pos back to the same header forever.
    if (length < HeaderSize) {
      return Damage(pos, "chunk " + Hex(chunk.ID) + " has length " + std::to_string(length));
    }
    // Example: a chunk at offset 100 in a parent ending at 150 may be at most 50 bytes long.
    if (length > limit - pos) {
      return Damage(pos, "chunk " + Hex(chunk.ID) + " of " + std::to_string(length) +
                             " bytes runs past " + (limit == FData.size() ? "the end of the file"
                                                                          : "its parent chunk"));
    }
    chunk.Start = pos;
    chunk.End = pos + length;
    chunk.Pos = pos + HeaderSize;
    return true;
  }

  /// Bytes up to a zero byte inside the chunk; the zero is consumed.
  bool ReadName(TChunk& chunk, std::string& name) {
    // The search runs past the chunk, so a zero found at or after End counts as missing.
    size_t zero = FData.find('\0', chunk.Pos);
    if (zero == std::string_view::npos || zero >= chunk.End) {
      return Damage(chunk.Pos, "name without closing zero byte in chunk " + Hex(chunk.ID));
    }
    name.assign(FData.substr(chunk.Pos, zero - chunk.Pos));
    chunk.Pos = zero + 1;
    return true;
  }

  // The count is 16-bit, so count * itemSize cannot overflow. For example, 3 vertices of 12 bytes
  // need 36 bytes after the count.
  bool ReadCount(TChunk& chunk, size_t itemSize, size_t& count) {
    if (chunk.End - chunk.Pos < 2) return Damage(chunk.Pos, "list count runs past chunk " + Hex(chunk.ID));
    count = U16(chunk.Pos);
    chunk.Pos += 2;
    if (count * itemSize > chunk.End - chunk.Pos) {
      return Damage(chunk.Pos, "list of " + std::to_string(count) + " items exceeds chunk " +
                                   Hex(chunk.ID));
    }
    return true;
  }

  /// The sub-chunks of main or editor.
  bool ProcessChunk(TChunk& parent, int depth) {
    if (depth > MaxDepth) return Damage(parent.Start, "chunks nested too deeply");
    while (parent.HasMore()) {
      TChunk child;
      if (!ReadHeader(parent.Pos, parent.End, child)) return false;
      switch (child.ID) {
        case VersionChunk: {
          uint32_t version = 0;
          // Reads up to four bytes, little-endian; a shorter version chunk is read as far as it
          // goes and does not count as damage.
          size_t n = std::min<size_t>(4, child.End - child.Pos);
          for (size_t i = 0; i < n; ++i) {
            version |= static_cast<uint32_t>(static_cast<unsigned char>(FData[child.Pos + i])) << (8 * i);
          }
          if (version > 3 && FModel.OnWarning) FModel.OnWarning("Unsupported file version.");
          break;
        }
        case EditorChunk: {
          // Its first sub-chunk is the mesh version: read whole and ignored. Files
          // without one start with their first object, which is walked like the rest.
          if (child.HasMore()) {
            TChunk first;
            if (!ReadHeader(child.Pos, child.End, first)) return false;
            // When the first sub-chunk is not the mesh version, Pos stays put and ProcessChunk
            // reads that header again.
            if (first.ID == MeshVersionChunk) child.Pos = first.End;
          }
          if (!ProcessChunk(child, depth + 1)) return false;
          break;
        }
        case ObjectChunk: {
          // The object is added before its name is read, so a damaged name leaves an unnamed
          // object in the list when loading fails.
          FModel.Objects.emplace_back();
          // The object is filled through its index: a nested object may grow the list.
          size_t index = FModel.Objects.size() - 1;
          std::string name;
          if (!ReadName(child, name)) return false;
          FModel.Objects[index].Name = std::move(name);
          if (!ProcessObjectChunk(child, index, depth + 1)) return false;
          break;
        }
        default:  // materials, keyframer and everything else are not used
          break;
      }
      parent.Pos = child.End;
    }
    return true;
  }

  /// The sub-chunks of one object.
  bool ProcessObjectChunk(TChunk& parent, size_t object, int depth) {
    if (depth > MaxDepth) return Damage(parent.Start, "chunks nested too deeply");
    while (parent.HasMore()) {
      TChunk child;
      if (!ReadHeader(parent.Pos, parent.End, child)) return false;
      size_t next = child.End;
      switch (child.ID) {
        // The triangle mesh's sub-chunks are read into the same object, so its vertex and face
        // lists land there.
        case TriangleMeshChunk:
          if (!ProcessObjectChunk(child, object, depth + 1)) return false;
          break;
        case VertexListChunk: {
          size_t n = 0;
          if (!ReadCount(child, 12, n)) return false;
          auto& vertices = FModel.Objects[object].Vertices;
          // Each vertex is 12 bytes, three floats. A later vertex list in the same object replaces
          // the earlier one.
          vertices.resize(n);
          for (size_t k = 0; k < n; ++k) {
            size_t at = child.Pos + 12 * k;
            float x = F32(at), y = F32(at + 4), z = F32(at + 8);
            vertices[k] = {x, z, -y};
          }
          break;
        }
        case FaceListChunk: {
          size_t m = 0;
          if (!ReadCount(child, 8, m)) return false;
          auto& faces = FModel.Objects[object].Faces;
          faces.resize(m);
          // Entries are 8 bytes apart, and only the first six, three 16-bit indices, are read.
          // Indices are not checked here but when the faces are emitted.
          for (size_t k = 0; k < m; ++k) {
            size_t at = child.Pos + 8 * k;
            faces[k] = {U16(at), U16(at + 2), U16(at + 4)};
          }
          // The face list's own sub-chunks follow as further object sub-chunks.
          next = child.Pos + 8 * m;
          break;
        }
        case FaceMaterialChunk: {
          std::string material;
          // The material name is read only to check that it ends inside the chunk. It is then
          // dropped, and the rest of the chunk is skipped.
          if (!ReadName(child, material)) return false;
          break;
        }
        default:
          break;
      }
      parent.Pos = next;
    }
    return true;
  }

  std::string_view FData;
  T3DModel& FModel;
};

// ---------------------------------------------------------------------------------------
// T3DModel

bool T3DModel::LoadFromFile(const std::string& fileName) {
  std::string bytes, error;
  // Cleared first so that a file that cannot be opened leaves an empty model with only the read
  // error set.
  Objects.clear();
  FDamaged = false;
  if (!ReadFileBytes(fileName, bytes, error)) {
    FLastError = error;
    return false;
  }
  return LoadFromBytes(bytes);
}

bool T3DModel::LoadFromBytes(std::string_view data) {
  Objects.clear();
  FDamaged = false;
  FLastError.clear();
  // The parser holds a view of the data and a reference to this model only for the length of the
  // call.
  return T3DSParser(data, *this).Load();
}

// ---------------------------------------------------------------------------------------
// Tzv3DSImporter

Tzv3DSImporter::Tzv3DSImporter(std::string fileName, TzvFileProgresser* progresser)
    : FFileName(std::move(fileName)), FProgresser(progresser) {}

bool Tzv3DSImporter::Cancelled() const { return FProgresser && FProgresser->CancelRequested(); }

namespace {

void ShowVersionWarning(const std::string& text) {
  TzvPlatform::Dialogs().Message(TzvMessageKind::Information, "Warning", text, TzvMessageButtons::Ok);
}

}  // namespace

bool Tzv3DSImporter::Read() {
  TzvProgressScope progress(FProgresser);
  T3DModel model;
  model.OnWarning = ShowVersionWarning;
  bool loaded = model.LoadFromFile(FFileName);
  return Load(model, loaded);
}

bool Tzv3DSImporter::Read(std::istream& in) {
  TzvProgressScope progress(FProgresser);
  std::ostringstream bytes;
  // The whole stream is copied into memory because the parser reads at arbitrary offsets. The view
  // stays valid for as long as bytes lives.
  bytes << in.rdbuf();
  T3DModel model;
  model.OnWarning = ShowVersionWarning;
  bool loaded = model.LoadFromBytes(bytes.view());
  return Load(model, loaded);
}

// Damaged data gives false with the error. Data that did not load but is not damaged (no file,
// foreign data) gives true with the error and no triangles. Loaded data emits every object and
// gives true.
bool Tzv3DSImporter::Load(T3DModel& model, bool loaded) {
  FLastError = model.LastError();
  FSkippedFaces = 0;
  if (model.Damaged()) return false;
  if (loaded) EmitModel(model);
  return true;
}

void Tzv3DSImporter::EmitModel(const T3DModel& model) {
  for (const T3DObject& object : model.Objects) EmitObject(object);
  // The skip message is set only when no load error is already there.
  if (FSkippedFaces > 0 && FLastError.empty()) {
    FLastError = std::to_string(FSkippedFaces) + " faces skipped: a vertex index outside their object's list";
  }
}

void Tzv3DSImporter::EmitObject(const T3DObject& object) {
  Tzv3DSTriangle triangle;
  const size_t count = object.Vertices.size();
  for (const auto& face : object.Faces) {
    // Indices are checked against this object's own vertices: with 4 vertices, index 4 causes the
    // face to be skipped.
    if (face[0] >= count || face[1] >= count || face[2] >= count) {
      ++FSkippedFaces;
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      const auto& v = object.Vertices[face[i]];
      triangle.Corners[i] = {v[0], v[1], v[2]};
    }
    if (OnTriangle) OnTriangle(triangle);
  }
}
