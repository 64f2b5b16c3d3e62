/*
 * Loads Wavefront OBJ text into a TModel and hands its faces on as lists of corner positions.
 * LoadOBJModel reads line by line and upper-cases a copy of each line so that keywords match in
 * any case. It then acts on the first character: vertices are stored, normals and texture
 * coordinates are only checked and counted, faces go into the current group, and material
 * libraries are opened through a callback and checked for numbers. All these helpers share one
 * TOBJLineParser, so the first failure writes a single message with its line number into the
 * caller's error string and stops the load. TzvOBJImporter resets its model and loads it, then
 * EmitModel walks every group's faces and turns valid vertex numbers into positions for OnPolygon.
 */
#include "facemodel/ZelOBJImport.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <istream>

namespace {

/// Reports the first line that does not convert.
class TOBJLineParser {
 public:
  // FError refers to the caller's string, so the parser must not outlive it. FWhere prefixes every
  // message: it is empty for the model file and "material library name: " for a library.
  TOBJLineParser(std::string where, std::string& error) : FWhere(std::move(where)), FError(error) {}
  // Callers increment this for every line read, empty and comment lines included, so messages
  // carry the file's own line numbers.
  int64_t Line = 0;

  bool Fail(const std::string& what) {
    FError = FWhere + "line " + std::to_string(Line) + ": " + what;
    return false;
  }

  // Converts through double so that ParseImportFloat's whole-text rules and its refusal of
  // infinities apply, then narrows the result to float.
  bool Number(std::string_view text, float& value) {
    double parsed = 0;
    if (!ParseImportFloat(text, parsed)) return Fail("\"" + std::string(text) + "\" is not a number");
    value = static_cast<float>(parsed);
    return true;
  }

  /// Three numbers separated by exactly one blank each: x up to the first blank, y up to
  /// the second, z all the rest (so a fourth number makes z fail to convert).
  bool Triple(std::string_view text, std::array<float, 3>& xyz) {
    // Example: for "1 2 3", first = 1 and second = 3, so x = "1", y = "2" and z = "3"; "1  2 3"
    // leaves y empty, which fails as not a number.
    text = TrimControls(text);
    size_t first = text.find(' ');
    size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    if (second == std::string_view::npos) return Fail("three numbers expected");
    return Number(text.substr(0, first), xyz[0]) &&
           Number(text.substr(first + 1, second - first - 1), xyz[1]) &&
           Number(text.substr(second + 1), xyz[2]);
  }

 private:
  std::string FWhere;
  std::string& FError;
};

// Takes the whole line, such as "VT 0.5 0.25": the first blank ends the keyword, the second
// separates u from v, and v is all the rest, so a third coordinate makes v fail. Both values must
// convert.
bool ParseTexture(TOBJLineParser& parser, std::string_view line) {
  size_t first = line.find(' ');
  size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  if (second == std::string_view::npos) return parser.Fail("two texture coordinates expected");
  float u, v;
  return parser.Number(line.substr(first + 1, second - first - 1), u) &&
         parser.Number(line.substr(second + 1), v);
}

bool ParseIndex(TOBJLineParser& parser, std::string_view text, int32_t& index) {
  if (ParseImportInteger(text, index)) return true;
  return parser.Fail("\"" + std::string(text) + "\" is not a vertex reference number");
}

/// A reference: v, v/t, v/t/n or v//n. Only the vertex number is kept.
bool ParseReference(TOBJLineParser& parser, std::string_view ref, int32_t& vertex) {
  // Examples: "5" stops after the vertex; "5/2" checks 2; "5/2/7" checks 2 and 7; "5//7" skips the
  // empty texture part and checks 7. The texture and normal numbers must convert even though only
  // the vertex is kept.
  size_t slash = ref.find('/');
  if (!ParseIndex(parser, ref.substr(0, slash), vertex)) return false;
  if (slash == std::string_view::npos) return true;
  std::string_view rest = ref.substr(slash + 1);
  size_t second = rest.find('/');
  int32_t unused = 0;
  if (second == std::string_view::npos) return ParseIndex(parser, rest, unused);
  std::string_view texture = rest.substr(0, second);
  if (!texture.empty() && !ParseIndex(parser, texture, unused)) return false;
  return ParseIndex(parser, rest.substr(second + 1), unused);
}

bool ParseFace(TOBJLineParser& parser, std::string_view line, TFace& face) {
  // Skips the keyword up to the first blank, so "F 1 2 3" gives the list "1 2 3". Numbers are
  // stored as written, negative ones included; EmitModel later skips any face with a number
  // outside 1..VertexCount.
  size_t blank = line.find(' ');
  std::string_view list = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  list = TrimControls(list);
  // The caller reuses one face object for every F line, so it is cleared here before it is filled.
  face.VertexIndices.clear();
  while (!list.empty()) {
    size_t next = list.find(' ');
    std::string_view ref = list.substr(0, next);
    if (ref.empty()) return parser.Fail("two blanks in a row between face references");
    int32_t vertex = 0;
    if (!ParseReference(parser, ref, vertex)) return false;
    face.VertexIndices.push_back(vertex);
    if (next == std::string_view::npos) break;
    list.remove_prefix(next + 1);
  }
  return true;
}

/// Reads a material library: only its numbers can refuse the model.
bool LoadMaterialLibrary(std::istream& in, const std::string& name, std::string& error) {
  TOBJLineParser parser("material library " + name + ": ", error);
  std::string line;
  while (ReadTextLine(in, line)) {
    ++parser.Line;
    if (line.empty() || line[0] == '#') continue;
    UpperCaseAscii(line);
    std::array<float, 3> colour;
    float shininess;
    // Any line starting with K (KA, KD, KS and so on) must hold three numbers after its two-letter
    // keyword, and a bare "K" fails with "three numbers expected". NS must hold one number. Every
    // other line is ignored.
    if (line[0] == 'K') {
      if (!parser.Triple(std::string_view(line).substr(std::min<size_t>(2, line.size())), colour)) {
        return false;
      }
    } else if (line.starts_with("NS")) {
      if (!parser.Number(TrimControls(std::string_view(line).substr(2)), shininess)) return false;
    }
  }
  return true;
}

}  // namespace

bool LoadOBJModel(std::istream& in, TModel& model, std::string& error,
                  const TzvOBJLibraryOpener& openLibrary) {
  TOBJLineParser parser("", error);
  std::string raw, line;
  TFace face;
  // The raw line is kept unchanged for the library name while its upper-cased copy is matched,
  // because file names keep their case.
  while (ReadTextLine(in, raw)) {
    ++parser.Line;
    if (raw.empty() || raw[0] == '#') continue;
    line = raw;
    UpperCaseAscii(line);
    std::string_view view(line);
    switch (line[0]) {
      case 'V': {
        // The second character decides: "V " is a vertex, "VN" a normal and "VT" a texture
        // coordinate; any other V line is ignored. Only vertices are stored; normals and texture
        // coordinates must convert and are counted.
        char second = line.size() > 1 ? line[1] : '\0';
        std::array<float, 3> xyz;
        if (second == ' ') {
          if (!parser.Triple(view.substr(2), xyz)) return false;
          model.Vertices.push_back(xyz);
        } else if (second == 'N') {
          // min keeps substr in range for a bare "VN", which then fails with "three numbers
          // expected".
          if (!parser.Triple(view.substr(std::min<size_t>(2, view.size())), xyz)) return false;
          ++model.NormalCount;
        } else if (second == 'T') {
          if (!ParseTexture(parser, view)) return false;
          ++model.TextureCount;
        }
        break;
      }
      case 'F':
        // The face is copied into the last group, so the shared face object can be overwritten on
        // the next F line.
        if (!ParseFace(parser, view, face)) return false;
        // Faces before the first group line go into an implicit first group.
        if (model.Groups.empty()) model.Groups.emplace_back();
        model.Groups.back().Faces.push_back(face);
        break;
      case 'G':
        // The name is taken from the upper-cased line and trimmed; a bare "G" opens a group with
        // an empty name.
        model.Groups.push_back(TGroup{std::string(TrimControls(view.substr(1))), {}});
        break;
      case 'M':
        // Without an opener, as in Read(std::istream&), library lines are ignored. A library that
        // cannot be opened is skipped; only a library that opens and holds a bad number fails the
        // model.
        if (line.starts_with("MTLLIB") && openLibrary) {
          size_t blank = raw.find(' ');
          std::string name = blank == std::string::npos ? std::string() : raw.substr(blank + 1);
          name = std::string(TrimControls(name));
          if (auto library = name.empty() ? nullptr : openLibrary(name)) {
            if (!LoadMaterialLibrary(*library, name, error)) return false;
          }
        }
        break;
      default:  // materials in use, objects, smoothing groups, lines...
        break;
    }
  }
  return true;
}

bool LoadOBJModel(const std::string& fileName, TModel& model, std::string& error) {
  // errno is cleared first so the reported reason comes from this open.
  errno = 0;
  // Binary mode leaves carriage returns in place for ReadTextLine to handle.
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    error = EzxFileOpenFailedException(fileName, EzxFileException::SystemReason(errno)).what();
    return true;  // a missing file is an empty model
  }
  // Libraries are looked up in the model's own folder, and the lambda holds its own copy of that
  // path.
  std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
  auto opener = [folder](const std::string& name) -> std::unique_ptr<std::istream> {
    // Library names are taken as written: file names on this platform are case-sensitive.
    auto library = std::make_unique<std::ifstream>(folder / name, std::ios::binary);
    if (!*library) return nullptr;
    return library;
  };
  return LoadOBJModel(file, model, error, opener);
}

// ---------------------------------------------------------------------------------------
// TzvOBJImporter

TzvOBJImporter::TzvOBJImporter(std::string fileName, TzvFileProgresser* progresser)
    : FFileName(std::move(fileName)), FProgresser(progresser) {}

bool TzvOBJImporter::Cancelled() const { return FProgresser && FProgresser->CancelRequested(); }

void TzvOBJImporter::Clear() { FPolygon.clear(); }

// The progresser is started and finished around the load. The model and message are reset so a
// second Read does not add to the previous one. A missing file returns true with an empty model
// and the open message left in LastError.
bool TzvOBJImporter::Read() {
  TzvProgressScope progress(FProgresser);
  FModel = TModel();
  FLastError.clear();
  if (!LoadOBJModel(FFileName, FModel, FLastError)) return false;
  EmitModel();
  return true;
}

// Passes no library opener, so MTLLIB lines are not followed when reading from a stream.
bool TzvOBJImporter::Read(std::istream& in) {
  TzvProgressScope progress(FProgresser);
  FModel = TModel();
  FLastError.clear();
  if (!LoadOBJModel(in, FModel, FLastError)) return false;
  EmitModel();
  return true;
}

void TzvOBJImporter::EmitModel() {
  FSkippedFaces = 0;
  const int64_t count = FModel.VertexCount();
  for (const TGroup& group : FModel.Groups) {
    for (const TFace& face : group.Faces) {
      // A face is emitted only when it has at least three corners and every number lies in
      // 1..count; with 8 vertices, a 0, 9 or -1 skips the face.
      bool inside = face.Count() >= 3;
      for (int32_t index : face.VertexIndices) inside = inside && index >= 1 && index <= count;
      if (!inside) {
        ++FSkippedFaces;
        continue;
      }
      // FPolygon is reused for every face, so the vector passed to the callback holds its contents
      // only during the call.
      Clear();
      for (int32_t index : face.VertexIndices) {
        const auto& v = FModel.Vertices[static_cast<size_t>(index - 1)];
        FPolygon.push_back({v[0], v[1], v[2]});
      }
      if (OnPolygon) OnPolygon(FPolygon);
    }
  }
  // The summary never replaces an earlier message such as the missing-file one; 2 skipped faces
  // with 8 vertices give "2 faces skipped: fewer than three corners or a vertex number outside
  // 1..8".
  if (FSkippedFaces > 0 && FLastError.empty()) {
    FLastError = std::to_string(FSkippedFaces) +
                 " faces skipped: fewer than three corners or a vertex number outside 1.." +
                 std::to_string(count);
  }
}
