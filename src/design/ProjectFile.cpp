#include "design/ProjectFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "design/DxfOutput.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "design/MeshPatternPart.h"
#include "facemodel/ZelFaceModelStore.h"
#include "flatten/ZelMeshStore.h"
#include "foundation/ZelBinary.h"
#include "foundation/ZelLangbase.h"

namespace {

constexpr std::string_view kMagic = "OVENNAPJ";
constexpr std::string_view kEndMark = "END.";
enum : std::uint8_t { KindMeshPart = 1, KindPattern = 1 };

void WriteTransform(TzvByteWriter& out, const TmvTransform& t) {
  for (double v : t.m) out.F64(v);
}

TmvTransform ReadTransform(TzvByteReader& in) {
  TmvTransform t;
  for (double& v : t.m) v = in.F64();
  return t;
}

// The piece sets the patterns of all layouts share, each once, in the order they are met.
class PieceSetTable {
 public:
  int IndexOf(const TzvMeshPieceSet* set) const {
    const auto found = std::find(fSets.begin(), fSets.end(), set);
    return found == fSets.end() ? -1 : static_cast<int>(found - fSets.begin());
  }
  void Add(const TzvMeshPieceSet* set) {
    if (set && IndexOf(set) < 0) fSets.push_back(set);
  }
  const std::vector<const TzvMeshPieceSet*>& Sets() const { return fSets; }

 private:
  std::vector<const TzvMeshPieceSet*> fSets;
};

void WriteInts(TzvByteWriter& out, const std::vector<int>& values) {
  out.U32(static_cast<std::uint32_t>(values.size()));
  for (int v : values) out.I32(v);
}

std::vector<int> ReadInts(TzvByteReader& in) {
  const std::uint32_t count = in.Count(4);
  std::vector<int> values;
  values.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) values.push_back(in.I32());
  return values;
}

void WritePieceSet(TzvByteWriter& out, const TzvMeshPieceSet& set) {
  out.I32(set.Count);
  out.F64(set.StrainLimit);
  out.F64(set.CurvatureBound);
  out.U32(static_cast<std::uint32_t>(set.Seams.size()));
  for (const TzvSeam& seam : set.Seams) {
    out.I32(seam.Id);
    out.U8(seam.SameWay ? 1 : 0);
    out.F64(seam.Length3D);
    for (const TzvSeamSide& side : seam.Sides) {
      out.I32(side.Piece);
      out.I32(side.Loop);
      out.F64(side.FlatLength);
      WriteInts(out, side.Nodes);
    }
  }
}

std::shared_ptr<const TzvMeshPieceSet> ReadPieceSet(TzvByteReader& in) {
  auto set = std::make_shared<TzvMeshPieceSet>();
  set->Count = in.I32();
  set->StrainLimit = in.F64();
  set->CurvatureBound = in.F64();
  // A seam is at least its id, way, length and two sides of piece, loop, length and count.
  const std::uint32_t seams = in.Count(4 + 1 + 8 + 2 * (4 + 4 + 8 + 4));
  set->Seams.resize(seams);
  for (TzvSeam& seam : set->Seams) {
    seam.Id = in.I32();
    seam.SameWay = in.U8() != 0;
    seam.Length3D = in.F64();
    for (TzvSeamSide& side : seam.Sides) {
      side.Piece = in.I32();
      side.Loop = in.I32();
      side.FlatLength = in.F64();
      side.Nodes = ReadInts(in);
    }
  }
  return set;
}

void WriteNest(TzvByteWriter& out, const std::optional<TzvProjectNest>& nest) {
  out.U8(nest ? 1 : 0);
  if (!nest) return;
  out.F64(nest->Options.SheetWidth);
  out.F64(nest->Options.SheetHeight);
  out.F64(nest->Options.Spacing);
  out.U8(static_cast<std::uint8_t>(nest->Options.Rotation));
  out.U32(static_cast<std::uint32_t>(nest->Sheets.size()));
  for (const NestBox& b : nest->Sheets)
    for (double v : {b.MinX, b.MinY, b.MaxX, b.MaxY}) out.F64(v);
}

bool ReadNest(TzvByteReader& in, std::optional<TzvProjectNest>& nest, std::string& error) {
  if (in.U8() == 0) return true;
  TzvProjectNest read;
  read.Options.SheetWidth = in.F64();
  read.Options.SheetHeight = in.F64();
  read.Options.Spacing = in.F64();
  const std::uint8_t rotation = in.U8();
  if (rotation > static_cast<std::uint8_t>(NestRotation::GrainOnly)) {
    error = "an unknown nest rotation";
    return false;
  }
  read.Options.Rotation = static_cast<NestRotation>(rotation);
  read.Sheets.resize(in.Count(4 * 8));
  for (NestBox& b : read.Sheets)
    for (double* v : {&b.MinX, &b.MinY, &b.MaxX, &b.MaxY}) *v = in.F64();
  nest = std::move(read);
  return true;
}

void WriteMeshPart(TzvByteWriter& out, const MeshPartyp& part) {
  out.U8(KindMeshPart);
  out.I32(part.ID());
  WriteTransform(out, part.GetTransform());
  const TzvMESHOptionsData& options = part.Patterns().Options;
  TzvMESHFlatMeshStore::WriteOptions(options, out);
  out.U8(options.AutoPieces ? 1 : 0);
  out.F64(options.StrainLimit);
  out.U8(part.DrawMode());
  out.U8(part.DrawFlags());
  TzvMeshPartPatterns& patterns = part.Patterns();
  out.U32(static_cast<std::uint32_t>(patterns.NodeCount()));
  for (int i = 0; i < patterns.NodeCount(); ++i) out.I32(patterns.Node(i)->Index());
  TzvFACModelStore::Write(part.FaceModel(), out);
}

void WritePattern(TzvByteWriter& out, const MeshPatternPartyp& part, const PieceSetTable& sets) {
  out.U8(KindPattern);
  out.I32(part.ID());
  out.I32(part.SourceID());
  WriteTransform(out, part.GetTransform());
  const TzvMeshPatternFindings& found = part.Findings();
  out.I32(found.Flipped);
  out.U8(found.Disc ? 1 : 0);
  out.U8(part.FlatMesh() ? 1 : 0);
  if (part.FlatMesh())
    TzvMESHFlatMeshStore::Write(*part.FlatMesh(), part.Source() ? &part.Source()->FaceModel() : nullptr, out);
  if (part.FlatMesh()) {
    out.U8(part.FlatMesh()->Options.AutoPieces ? 1 : 0);
    out.F64(part.FlatMesh()->Options.StrainLimit);
  }
  out.I32(part.PieceNumber());
  out.I32(sets.IndexOf(part.PieceSet().get()));
  WriteInts(out, part.PieceFaces());
  out.U8(found.Relaxed ? 1 : 0);
  out.F64(found.Measure.MaxStrain);
  out.I32(found.Measure.WorstNode);
  out.I32(found.Measure.WorstNeighbour);
  out.I32(found.Measure.Crossings);
  out.F64(found.LabelAt.x);
  out.F64(found.LabelAt.y);
  out.F64(found.Seconds);
  out.U32(static_cast<std::uint32_t>(found.Cut.Chains.size()));
  for (const std::vector<int>& chain : found.Cut.Chains) WriteInts(out, chain);
}

// ---- reading, every version: a field a version lacks keeps its default

// What the reader of one file needs besides the bytes.
struct BodyReader {
  TzvByteReader& in;
  std::uint32_t version;
  std::vector<std::shared_ptr<const TzvMeshPieceSet>> sets;
  std::string& error;

  bool Since(std::uint32_t v) const { return version >= v; }
  bool Fail(const char* why) {
    error = why;
    return false;
  }
};

bool ReadMeshPart(BodyReader& r, Assemblytyp& design) {
  TzvByteReader& in = r.in;
  if (in.U8() != KindMeshPart) return r.Fail("an unknown kind of part");
  const std::int32_t id = in.I32();
  const TmvTransform placement = ReadTransform(in);
  TzvMESHOptionsData options = TzvMESHFlatMeshStore::ReadOptions(in);
  if (r.Since(2)) {
    options.AutoPieces = in.U8() != 0;
    options.StrainLimit = in.F64();
  }
  const std::uint8_t drawMode = in.U8();
  const std::uint8_t drawFlags = in.U8();
  const std::vector<int> nodes = ReadInts(in);
  if (!in.Ok()) return false;
  std::unique_ptr<TzvFACModel> model = TzvFACModelStore::Read(in, r.error);
  if (!model) return false;
  auto part = std::make_unique<MeshPartyp>(std::move(model));
  part->SetID(id);
  part->SetTransform(placement);
  part->Patterns().Options = options;
  part->SetDrawMode(drawMode);
  for (int bit = 0; bit < 8; ++bit) part->SetDrawFlag(bit, (drawFlags >> bit) & 1U);
  for (int n : nodes) {
    if (n < 0 || n >= part->FaceModel().NodeCount()) return r.Fail("a chosen node out of range");
    part->Patterns().ToggleNode(part->FaceModel().NodeAt(n));
  }
  part->RefreshGroups();
  design.AddPartKeepID(std::move(part));
  return true;
}

bool ReadPiece(BodyReader& r, MeshPatternPartyp& part, TzvMeshPatternFindings& found) {
  TzvByteReader& in = r.in;
  const std::int32_t number = in.I32();
  const std::int32_t set = in.I32();
  std::vector<int> faces = ReadInts(in);
  found.Relaxed = in.U8() != 0;
  found.Measure.MaxStrain = in.F64();
  found.Measure.WorstNode = in.I32();
  found.Measure.WorstNeighbour = in.I32();
  found.Measure.Crossings = in.I32();
  const double labelX = in.F64();  // read in order: argument order is unspecified
  found.LabelAt = MakePoint(labelX, in.F64(), 0.0);
  found.Seconds = in.F64();
  found.Cut.Chains.resize(in.Count(4));
  for (std::vector<int>& chain : found.Cut.Chains) chain = ReadInts(in);
  if (!in.Ok()) return false;
  if (number < 0 || set < -1 || set >= static_cast<std::int32_t>(r.sets.size()))
    return r.Fail("a piece out of range");
  // The faces index the mesh part's face model; a piece of a lost part keeps none.
  const int modelFaces = part.Source() ? part.Source()->FaceModel().FaceCount() : 0;
  for (int f : faces)
    if (f < 0 || f >= modelFaces) return r.Fail("a piece face out of range");
  part.RestorePiece(number, std::move(faces), set < 0 ? nullptr : r.sets[static_cast<std::size_t>(set)]);
  return true;
}

bool ReadPattern(BodyReader& r, const Assemblytyp& design, LayoutAssemblytyp& layout) {
  TzvByteReader& in = r.in;
  if (in.U8() != KindPattern) return r.Fail("an unknown kind of pattern");
  const std::int32_t id = in.I32();
  const std::int32_t sourceId = in.I32();
  const TmvTransform placement = ReadTransform(in);
  TzvMeshPatternFindings found;
  found.Flipped = in.I32();
  found.Disc = in.U8() != 0;
  const bool hasMesh = in.U8() != 0;
  if (!in.Ok()) return false;
  auto* source = dynamic_cast<MeshPartyp*>(design.PartByID(sourceId));
  auto part = std::make_unique<MeshPatternPartyp>(source);
  part->SetID(id);
  part->SetTransform(placement);
  std::unique_ptr<TzvMESHFlatMesh> mesh;
  if (hasMesh) {
    mesh = TzvMESHFlatMeshStore::Read(in, source ? &source->FaceModel() : nullptr, r.error);
    if (!mesh) return false;
  }
  found.Measure.Flipped = found.Flipped;
  if (mesh && r.Since(2)) {
    mesh->Options.AutoPieces = in.U8() != 0;
    mesh->Options.StrainLimit = in.F64();
  }
  if (r.Since(2) && !ReadPiece(r, *part, found)) return false;
  if (mesh) part->RestoreFlatMesh(std::move(mesh), found);
  layout.AddPartKeepID(std::move(part));
  return true;
}

bool ReadLayout(BodyReader& r, TzvProject& project) {
  TzvByteReader& in = r.in;
  TzvProjectLayout layout;
  layout.Caption = in.Text();
  layout.OwnWindow = in.U8() != 0;
  if (in.U8() != 0) {
    TzvProjectPageGrid grid;
    grid.Wide = in.I32();
    grid.High = in.I32();
    grid.PageHeight = in.F64();
    grid.PageWidth = in.F64();
    grid.FollowsLayout = in.U8() != 0;
    layout.Grid = grid;
  }
  if (r.Since(2) && !ReadNest(in, layout.Nest, r.error)) return false;
  layout.Layout = std::make_unique<LayoutAssemblytyp>();
  const std::uint32_t patterns = in.Count(1);
  for (std::uint32_t k = 0; k < patterns && in.Ok(); ++k)
    if (!ReadPattern(r, *project.Design, *layout.Layout)) return false;
  project.Layouts.push_back(std::move(layout));
  return in.Ok();
}

bool ReadBody(BodyReader& r, TzvProject& project) {
  TzvByteReader& in = r.in;
  project.ModelFile = in.Text();
  project.Design = std::make_unique<Assemblytyp>();
  const std::uint32_t parts = in.Count(1);
  for (std::uint32_t i = 0; i < parts && in.Ok(); ++i)
    if (!ReadMeshPart(r, *project.Design)) return false;
  if (r.Since(2)) {
    const std::uint32_t sets = in.Count(4 + 8 + 8 + 4);
    for (std::uint32_t i = 0; i < sets && in.Ok(); ++i) r.sets.push_back(ReadPieceSet(in));
  }
  const std::uint32_t layouts = in.Count(1);
  for (std::uint32_t i = 0; i < layouts && in.Ok(); ++i)
    if (!ReadLayout(r, project)) return false;
  return in.Ok();
}

std::string Message(TzvTextKey key, std::initializer_list<std::string_view> arguments) {
  return SubstituteText(ZelText(key), arguments);
}

}  // namespace

std::string WriteProject(const std::string& modelFile, const Assemblytyp& design,
                         const std::vector<TzvProjectLayoutRef>& layouts) {
  TzvByteWriter out;
  out.Bytes(kMagic);
  out.U32(kProjectVersion);
  out.Text(modelFile);
  std::vector<const MeshPartyp*> parts;
  for (int i = 1; i <= design.Count(); ++i)
    if (const auto* mesh = dynamic_cast<const MeshPartyp*>(design.Part(i))) parts.push_back(mesh);
  out.U32(static_cast<std::uint32_t>(parts.size()));
  for (const MeshPartyp* part : parts) WriteMeshPart(out, *part);
  const auto patternsOf = [](const TzvProjectLayoutRef& ref) {
    std::vector<const MeshPatternPartyp*> patterns;
    for (int i = 1; ref.Layout && i <= ref.Layout->Count(); ++i)
      if (const auto* pattern = dynamic_cast<const MeshPatternPartyp*>(ref.Layout->Part(i))) patterns.push_back(pattern);
    return patterns;
  };
  PieceSetTable sets;
  for (const TzvProjectLayoutRef& ref : layouts)
    for (const MeshPatternPartyp* pattern : patternsOf(ref)) sets.Add(pattern->PieceSet().get());
  out.U32(static_cast<std::uint32_t>(sets.Sets().size()));
  for (const TzvMeshPieceSet* set : sets.Sets()) WritePieceSet(out, *set);
  out.U32(static_cast<std::uint32_t>(layouts.size()));
  for (const TzvProjectLayoutRef& ref : layouts) {
    out.Text(ref.Caption);
    out.U8(ref.OwnWindow ? 1 : 0);
    out.U8(ref.Grid ? 1 : 0);
    if (ref.Grid) {
      out.I32(ref.Grid->Wide);
      out.I32(ref.Grid->High);
      out.F64(ref.Grid->PageHeight);
      out.F64(ref.Grid->PageWidth);
      out.U8(ref.Grid->FollowsLayout ? 1 : 0);
    }
    WriteNest(out, ref.Nest);
    const std::vector<const MeshPatternPartyp*> patterns = patternsOf(ref);
    out.U32(static_cast<std::uint32_t>(patterns.size()));
    for (const MeshPatternPartyp* pattern : patterns) WritePattern(out, *pattern, sets);
  }
  out.Bytes(kEndMark);
  return out.Take();
}

bool ReadProject(std::string_view bytes, const std::string& name, TzvProject& project, std::string& error) {
  project = TzvProject{};
  TzvByteReader in(bytes);
  if (in.Bytes(kMagic.size()) != kMagic) {
    error = Message(TzvTextKey::PROJECT_NOT_A_PROJECT_STR, {name});
    return false;
  }
  const std::uint32_t version = in.U32();
  bool read = false;
  std::string reason;
  if (version > kProjectVersion) {
    error = Message(TzvTextKey::PROJECT_NEWER_VERSION_STR,
                    {name, std::to_string(version), std::to_string(kProjectVersion)});
    return false;
  }
  // An older body is read into the current data, so upgrading a file is reading it and
  // saving it again.
  if (version >= 1) {
    BodyReader reader{in, version, {}, reason};
    read = ReadBody(reader, project);
  } else {
    reason = "unknown file version " + std::to_string(version);
  }
  if (read && (in.Bytes(kEndMark.size()) != kEndMark || in.Left() != 0)) read = false;
  if (!read) {
    if (reason.empty()) reason = "the file ends early or has extra bytes";
    error = Message(TzvTextKey::PROJECT_DAMAGED_STR, {name, reason});
    project = TzvProject{};
    return false;
  }
  project.Version = version;
  return true;
}

bool SaveProject(const std::string& fileName, const std::string& modelFile, const Assemblytyp& design,
                 const std::vector<TzvProjectLayoutRef>& layouts, std::string& error) {
  return SaveProjectBytes(fileName, WriteProject(modelFile, design, layouts), error);
}

bool SaveProjectBytes(const std::string& fileName, std::string_view bytes, std::string& error) {
  if (SaveTextAtomically(fileName, bytes, error)) return true;
  error = Message(TzvTextKey::PROJECT_CANNOT_WRITE_STR, {fileName});
  return false;
}

bool LoadProject(const std::string& fileName, TzvProject& project, std::string& error) {
  // Read in one piece at its size: a project of a big model is tens of megabytes, and a
  // growing stream buffer would copy it several times over.
  std::ifstream file(fileName, std::ios::binary | std::ios::ate);
  std::string bytes;
  if (file) {
    const std::streamoff size = file.tellg();
    if (size >= 0) {
      bytes.resize(static_cast<std::size_t>(size));
      file.seekg(0);
      file.read(bytes.data(), size);
    }
  }
  if (!file || file.bad()) {
    error = Message(TzvTextKey::PROJECT_CANNOT_READ_STR, {fileName, std::strerror(errno)});
    return false;
  }
  return ReadProject(bytes, fileName, project, error);
}

bool IsProjectFileName(const std::string& fileName) {
  const std::string_view ext = kProjectExtension;
  if (fileName.size() < ext.size()) return false;
  return std::equal(ext.begin(), ext.end(), fileName.end() - static_cast<std::ptrdiff_t>(ext.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}
