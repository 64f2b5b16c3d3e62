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

void WriteMeshPart(TzvByteWriter& out, const MeshPartyp& part) {
  out.U8(KindMeshPart);
  out.I32(part.ID());
  WriteTransform(out, part.GetTransform());
  TzvMESHFlatMeshStore::WriteOptions(part.Patterns().Options, out);
  out.U8(part.DrawMode());
  out.U8(part.DrawFlags());
  TzvMeshPartPatterns& patterns = part.Patterns();
  out.U32(static_cast<std::uint32_t>(patterns.NodeCount()));
  for (int i = 0; i < patterns.NodeCount(); ++i) out.I32(patterns.Node(i)->Index());
  TzvFACModelStore::Write(part.FaceModel(), out);
}

void WritePattern(TzvByteWriter& out, const MeshPatternPartyp& part) {
  out.U8(KindPattern);
  out.I32(part.ID());
  out.I32(part.SourceID());
  WriteTransform(out, part.GetTransform());
  out.I32(part.FlippedFaces());
  out.U8(part.IsDiscPattern() ? 1 : 0);
  out.U8(part.FlatMesh() ? 1 : 0);
  if (part.FlatMesh())
    TzvMESHFlatMeshStore::Write(*part.FlatMesh(), part.Source() ? &part.Source()->FaceModel() : nullptr, out);
}

// ---- version 1

bool ReadMeshPartV1(TzvByteReader& in, Assemblytyp& design, std::string& error) {
  if (in.U8() != KindMeshPart) {
    error = "an unknown kind of part";
    return false;
  }
  const std::int32_t id = in.I32();
  const TmvTransform placement = ReadTransform(in);
  const TzvMESHOptionsData options = TzvMESHFlatMeshStore::ReadOptions(in);
  const std::uint8_t drawMode = in.U8();
  const std::uint8_t drawFlags = in.U8();
  const std::uint32_t chosen = in.Count(4);
  std::vector<std::int32_t> nodes;
  for (std::uint32_t i = 0; i < chosen; ++i) nodes.push_back(in.I32());
  if (!in.Ok()) return false;
  std::unique_ptr<TzvFACModel> model = TzvFACModelStore::Read(in, error);
  if (!model) return false;
  auto part = std::make_unique<MeshPartyp>(std::move(model));
  part->SetID(id);
  part->SetTransform(placement);
  part->Patterns().Options = options;
  part->SetDrawMode(drawMode);
  for (int bit = 0; bit < 8; ++bit) part->SetDrawFlag(bit, (drawFlags >> bit) & 1U);
  for (std::int32_t n : nodes) {
    if (n < 0 || n >= part->FaceModel().NodeCount()) {
      error = "a chosen node out of range";
      return false;
    }
    part->Patterns().ToggleNode(part->FaceModel().NodeAt(n));
  }
  part->RefreshGroups();
  design.AddPartKeepID(std::move(part));
  return true;
}

bool ReadPatternV1(TzvByteReader& in, const Assemblytyp& design, LayoutAssemblytyp& layout, std::string& error) {
  if (in.U8() != KindPattern) {
    error = "an unknown kind of pattern";
    return false;
  }
  const std::int32_t id = in.I32();
  const std::int32_t sourceId = in.I32();
  const TmvTransform placement = ReadTransform(in);
  const std::int32_t flipped = in.I32();
  const bool disc = in.U8() != 0;
  const bool hasMesh = in.U8() != 0;
  if (!in.Ok()) return false;
  auto* source = dynamic_cast<MeshPartyp*>(design.PartByID(sourceId));
  auto part = std::make_unique<MeshPatternPartyp>(source);
  part->SetID(id);
  part->SetTransform(placement);
  if (hasMesh) {
    std::unique_ptr<TzvMESHFlatMesh> mesh =
        TzvMESHFlatMeshStore::Read(in, source ? &source->FaceModel() : nullptr, error);
    if (!mesh) return false;
    part->RestoreFlatMesh(std::move(mesh), flipped, disc);
  }
  layout.AddPartKeepID(std::move(part));
  return true;
}

bool ReadBodyV1(TzvByteReader& in, TzvProject& project, std::string& error) {
  project.ModelFile = in.Text();
  project.Design = std::make_unique<Assemblytyp>();
  const std::uint32_t parts = in.Count(1);
  for (std::uint32_t i = 0; i < parts && in.Ok(); ++i)
    if (!ReadMeshPartV1(in, *project.Design, error)) return false;
  const std::uint32_t layouts = in.Count(1);
  for (std::uint32_t i = 0; i < layouts && in.Ok(); ++i) {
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
    layout.Layout = std::make_unique<LayoutAssemblytyp>();
    const std::uint32_t patterns = in.Count(1);
    for (std::uint32_t k = 0; k < patterns && in.Ok(); ++k)
      if (!ReadPatternV1(in, *project.Design, *layout.Layout, error)) return false;
    project.Layouts.push_back(std::move(layout));
  }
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
    std::vector<const MeshPatternPartyp*> patterns;
    for (int i = 1; ref.Layout && i <= ref.Layout->Count(); ++i)
      if (const auto* pattern = dynamic_cast<const MeshPatternPartyp*>(ref.Layout->Part(i))) patterns.push_back(pattern);
    out.U32(static_cast<std::uint32_t>(patterns.size()));
    for (const MeshPatternPartyp* pattern : patterns) WritePattern(out, *pattern);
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
  // One body reader per file version; an older body is read into the current data, so
  // upgrading a file is reading it and saving it again.
  switch (version) {
    case 1:
      read = ReadBodyV1(in, project, reason);
      break;
    default:
      if (version > kProjectVersion) {
        error = Message(TzvTextKey::PROJECT_NEWER_VERSION_STR,
                        {name, std::to_string(version), std::to_string(kProjectVersion)});
        project = TzvProject{};
        return false;
      }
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
