/*
 * Implements the mesh part, which owns a face model and the patterns object built over it, and
 * shows its flatten options and draw settings as two parameter groups. The constructor connects
 * the part to two global draw options, so that changing them notifies the part, and fills both
 * groups through RefreshGroups. Edits come back through ApplyParameter, which writes the bound
 * field and refills a group when a mode changes. DrawOwn asks Shows for each layer, and Shows
 * picks between the part's own flags and the global options.
 */
#include "design/MeshPart.h"

#include <array>
#include <string>
#include <vector>

#include "design/MeshPartPatterns.h"
#include "facemodel/ZelFaceModelImporter.h"
#include "facemodel/ZelPolylineMesh.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "foundation/ZelStream.h"
#include "views/ZelPickRegistry.h"

namespace {

// Each layer's colour also serves as the key Packet uses to pick its static packet.
constexpr TzvColor kMeshLinesColor = zvColors::Red;
constexpr TzvColor kBorderColor = zvColors::Fuchsia;
constexpr TzvColor kPatternColor = zvColors::Aqua;

TzvOptionVariables& Vars() { return TzvOptionVariables::Instance(); }

// A colour packet with one colour in every state; static because a building stream keeps a
// reference to the packet of the entity it makes.
const TzvDrawColorPacket& Packet(TzvColor colour) {
  static const auto make = [](TzvColor c) {
    std::array<TzvColor, TzvDrawColorPacket::StateCount> colours{};
    colours.fill(c);
    return TzvDrawColorPacket(colours);
  };
  static const TzvDrawColorPacket lines = make(kMeshLinesColor);
  static const TzvDrawColorPacket border = make(kBorderColor);
  static const TzvDrawColorPacket pattern = make(kPatternColor);
  // Any colour other than the lines or border colour falls through to the pattern packet.
  return colour == kMeshLinesColor ? lines : colour == kBorderColor ? border : pattern;
}

std::vector<std::string> Texts(std::initializer_list<TzvTextKey> keys) {
  std::vector<std::string> texts;
  for (TzvTextKey key : keys) texts.push_back(ZelText(key));
  return texts;
}

// Choice 0 is Global and choice 1 is Local, matching DrawGlobal/DrawLocal and LocalOptions 0/1.
std::vector<std::string> GlobalLocal() { return Texts({TzvTextKey::GLOBAL_MESH_STR, TzvTextKey::LOCAL_MESH_STR}); }

std::unique_ptr<Dimensiontyp> Parameter(TzvTextKey caption, TzvDimensionKind kind, double value, int tag,
                                        std::vector<std::string> choices = {}) {
  return std::make_unique<Dimensiontyp>(ZelText(caption), kind, value, tag, std::move(choices));
}

// A new face model of the model's faces (up to four corners each); none when it cannot be built.
std::unique_ptr<TzvFACModel> CopyModel(TzvFACModel& model) {
  std::vector<TzvFACFace*> faces;
  faces.reserve(static_cast<size_t>(model.FaceCount()));
  for (int i = 0; i < model.FaceCount(); ++i) faces.push_back(model.FaceAt(i));
  TzvFACImporter builder(std::make_unique<TzvFACFacesListSourceImporter>(faces), nullptr);
  const bool built = builder.Execute();
  std::vector<std::unique_ptr<TzvFACModel>> models;
  // The models are moved into owning pointers before ReleaseModels, so every model the builder
  // made is freed with this vector when the copy is refused.
  for (int i = 0; i < builder.ModelCount(); ++i) models.emplace_back(builder.ModelAt(i));
  builder.ReleaseModels();
  // A rebuild is accepted only as one model with the same face count. A model whose faces fall
  // into two connected groups comes back as two models and gives null, and so does an import that
  // drops faces.
  if (!built || models.size() != 1 || models.front()->FaceCount() != model.FaceCount()) return nullptr;
  return std::move(models.front());
}

}  // namespace

MeshPartyp::MeshPartyp(std::unique_ptr<TzvFACModel> model) : FModel(std::move(model)) {
  // Both global draw options fire OnGlobalDrawChanged, which notifies the part's listeners; the
  // destructor disconnects the same pair.
  Vars().Draw3DMeshLines.Connect(this, &MeshPartyp::OnGlobalDrawChanged, TzvGlobalVariable::SignalValueChanged);
  Vars().Draw3DMeshBorder.Connect(this, &MeshPartyp::OnGlobalDrawChanged, TzvGlobalVariable::SignalValueChanged);
  FModel->Owner = this;
  // The patterns object keeps a raw pointer to the model, so it is made only once FModel holds the
  // model.
  FPatterns = std::make_unique<TzvMeshPartPatterns>(FModel.get());
  AddGroup(std::make_unique<DimensionGrouptyp>(""));  // flatten settings
  AddGroup(std::make_unique<DimensionGrouptyp>(""));  // draw settings
  // Group(0) and Group(1) are the two groups just added, in that order; RefreshGroups and
  // ApplyParameter address them by these indices.
  RefreshGroups();
}

MeshPartyp::MeshPartyp(const TzvPLMPolylineMesh& mesh) : MeshPartyp(FaceModelFromPolylineMesh(mesh)) {}

MeshPartyp::~MeshPartyp() {
  Vars().Draw3DMeshLines.Disconnect(this, &MeshPartyp::OnGlobalDrawChanged, TzvGlobalVariable::SignalValueChanged);
  Vars().Draw3DMeshBorder.Disconnect(this, &MeshPartyp::OnGlobalDrawChanged, TzvGlobalVariable::SignalValueChanged);
  ClearGroups();
  if (FModel) FModel->Owner = nullptr;
}

std::string MeshPartyp::KindName() const { return ZelText(TzvTextKey::MESH_STR); }

TzvMESHOptionsData& MeshPartyp::LocalOptions() const { return FPatterns->Options; }

std::unique_ptr<Partyp> MeshPartyp::Clone() const {
  // This is null when the model cannot be rebuilt as one piece, so callers must handle a clone
  // that yields nothing.
  std::unique_ptr<TzvFACModel> model = CopyModel(*FModel);
  if (!model) return nullptr;
  auto copy = std::make_unique<MeshPartyp>(std::move(model));
  // The new part's constructor already filled its groups from a snapshot of the global options;
  // Assign then overwrites the settings and refreshes the groups.
  copy->Assign(*this);
  return copy;
}

void MeshPartyp::Assign(const Partyp& other) {
  DimensionPartyp::Assign(other);
  const auto* mesh = dynamic_cast<const MeshPartyp*>(&other);
  // The base fields are copied even from a non-mesh part; only the mesh settings need a mesh, and
  // assigning a part to itself leaves them as they are.
  if (!mesh || mesh == this) return;
  FPatterns->Options = mesh->FPatterns->Options;
  FDrawMode = mesh->FDrawMode;
  FDrawFlags = mesh->FDrawFlags;
  // Refreshes the groups so that the parameters show the copied values.
  RefreshGroups();
}

void MeshPartyp::Report(TzvStream& transcript) const {
  Partyp::Report(transcript);
  transcript.Indent();
  transcript.WriteLine("Faces: " + std::to_string(FModel->FaceCount()));
  transcript.WriteLine("Nodes: " + std::to_string(FModel->NodeCount()));
  transcript.WriteLine("Ridges: " + std::to_string(FModel->RidgeCount()));
  transcript.WriteLine("Borders: " + std::to_string(FModel->BorderCount()));
  transcript.Outdent();
}

// Any value other than DrawLocal maps to DrawGlobal; for example, 5 becomes 0.
void MeshPartyp::SetDrawMode(std::uint8_t mode) { FDrawMode = mode == DrawLocal ? DrawLocal : DrawGlobal; }

void MeshPartyp::SetDrawFlag(int bit, bool on) {
  if (bit < 0 || bit > 7) return;
  // For example, bit 2 gives mask 4: flags 2 become 6 when the bit is set, and stay 2 when it is
  // cleared (2 & ~4).
  const auto mask = static_cast<std::uint8_t>(1U << bit);
  FDrawFlags = static_cast<std::uint8_t>(on ? FDrawFlags | mask : FDrawFlags & ~mask);
}

bool MeshPartyp::Shows(int bit) const {
  // In local mode every bit comes from the part's own flags, the pattern bit included; bits out of
  // range read false through DrawFlag.
  if (FDrawMode == DrawLocal) return DrawFlag(bit);
  switch (bit) {
    case DrawBorderBit: return Vars().Draw3DMeshBorder.Value();
    case DrawMeshLinesBit: return Vars().Draw3DMeshLines.Value();
    case DrawPatternBit: return Vars().Draw3DMeshPattern.Value();
    default: return false;
  }
}

void MeshPartyp::RefreshGroups() {
  FRefreshing = true;
  FillFlattenGroup(Group(0));
  FillDrawGroup(Group(1));
  FRefreshing = false;
}

void MeshPartyp::FillFlattenGroup(DimensionGrouptyp& group) const {
  const TzvMESHOptionsData& o = FPatterns->Options;
  group.SetTitle(Name() + ": " + ZelText(TzvTextKey::VARIABLE_MESH_STR));
  // The mode parameter is created once and kept. Later calls only update its value, so a parameter
  // being edited is not destroyed under ApplyParameter.
  if (group.Count() == 0)
    group.Add(Parameter(TzvTextKey::OPTIONS_MESH_STR, TzvDimensionKind::Option, o.LocalOptions, TagOptions, GlobalLocal()));
  else
    group.Parameter(0).SetValue(o.LocalOptions);
  // Everything after the mode is dropped and rebuilt from the current record. A switch to Global
  // leaves only the mode, and a switch back adds the eight Local parameters again with their
  // stored values.
  group.Truncate(1);
  if (o.LocalOptions != 1) return;
  group.Add(Parameter(TzvTextKey::THICKNESS_MESH_STR, TzvDimensionKind::Float, o.Thickness, TagThickness));
  // Booleans are passed as 1 or 0 because a parameter's value is a double.
  group.Add(Parameter(TzvTextKey::CURVATURE_MESH_STR, TzvDimensionKind::Boolean, o.Curvature ? 1 : 0, TagCurvature));
  group.Add(Parameter(TzvTextKey::PASSES_MESH_STR, TzvDimensionKind::Option, o.Passes, TagPasses,
                      Texts({TzvTextKey::PASSES_SINGLE_MESH_STR, TzvTextKey::PASSES_MEDIUM_MESH_STR,
                             TzvTextKey::PASSES_EXTENDED_MESH_STR})));
  group.Add(Parameter(TzvTextKey::UNFOLD_MESH_STR, TzvDimensionKind::Option, o.UnfoldType, TagUnfold,
                      Texts({TzvTextKey::UNFOLD_3DTO2D_MESH_STR, TzvTextKey::UNFOLD_2DTO3D_MESH_STR})));
  group.Add(Parameter(TzvTextKey::RELAX_MESH_STR, TzvDimensionKind::Boolean, o.Relaxation ? 1 : 0, TagRelaxation));
  group.Add(Parameter(TzvTextKey::AUTO_CUT_MESH_STR, TzvDimensionKind::Boolean, o.AutoCut ? 1 : 0, TagAutoCut));
  group.Add(Parameter(TzvTextKey::AUTO_PIECES_MESH_STR, TzvDimensionKind::Boolean, o.AutoPieces ? 1 : 0, TagAutoPieces));
  group.Add(Parameter(TzvTextKey::STRAIN_LIMIT_MESH_STR, TzvDimensionKind::Float, o.StrainLimit, TagStrainLimit));
}

void MeshPartyp::FillDrawGroup(DimensionGrouptyp& group) const {
  group.SetTitle(Name() + ": " + ZelText(TzvTextKey::DRAW_MESH_STR));
  if (group.Count() == 0)
    group.Add(Parameter(TzvTextKey::DRAW_OPTIONS_MESH_STR, TzvDimensionKind::Option, FDrawMode, TagDrawOptions, GlobalLocal()));
  else
    group.Parameter(0).SetValue(FDrawMode);
  group.Truncate(1);
  // Only Local mode adds the two flag checkboxes; the pattern bit gets no parameter here.
  if (FDrawMode != DrawLocal) return;
  group.Add(Parameter(TzvTextKey::MESH_LINES_STR, TzvDimensionKind::Boolean, DrawFlag(DrawMeshLinesBit), TagMeshLines));
  group.Add(Parameter(TzvTextKey::BORDER_MESH_STR, TzvDimensionKind::Boolean, DrawFlag(DrawBorderBit), TagBorder));
}

void MeshPartyp::ApplyParameter(DimensionGrouptyp& /*group*/, Dimensiontyp& parameter) {
  if (FRefreshing) return;
  TzvMESHOptionsData& o = FPatterns->Options;
  const auto asByte = [&parameter] { return static_cast<std::uint8_t>(parameter.AsInteger()); };
  switch (parameter.Tag()) {
    case TagOptions:
      o.LocalOptions = asByte();
      FillFlattenGroup(Group(0));  // the editing parameter is the first: it stays
      break;
    case TagThickness: o.Thickness = parameter.Value(); break;
    case TagCurvature: o.Curvature = parameter.AsBoolean(); break;
    case TagPasses: o.Passes = asByte(); break;
    case TagUnfold: o.UnfoldType = asByte(); break;
    case TagRelaxation: o.Relaxation = parameter.AsBoolean(); break;
    case TagAutoCut: o.AutoCut = parameter.AsBoolean(); break;
    case TagAutoPieces: o.AutoPieces = parameter.AsBoolean(); break;
    case TagStrainLimit:
      // A limit of zero or less could never be met by a curved piece.
      if (parameter.Value() > 0) o.StrainLimit = parameter.Value();
      break;
    case TagDrawOptions:
      // On a switch to Local, the flags are seeded from the current global options before the mode
      // changes, so lines and border look the same right after the switch. The pattern bit keeps
      // whatever it held.
      if (parameter.AsInteger() == DrawLocal) {
        SetDrawFlag(DrawMeshLinesBit, Vars().Draw3DMeshLines.Value());
        SetDrawFlag(DrawBorderBit, Vars().Draw3DMeshBorder.Value());
      }
      SetDrawMode(asByte());
      // Refills the draw group so the flag checkboxes appear or disappear with the mode; the mode
      // parameter itself stays.
      FillDrawGroup(Group(1));
      break;
    case TagMeshLines: SetDrawFlag(DrawMeshLinesBit, parameter.AsBoolean()); break;
    case TagBorder: SetDrawFlag(DrawBorderBit, parameter.AsBoolean()); break;
    default: break;
  }
}

void MeshPartyp::DrawOwn(TzvCADStream& stream) const {
  // Draws one set of lines inside a colour scope that holds that colour's static packet, and sets
  // the plain colour too.
  auto layer = [&stream](TzvColor colour, const TzvDrawFunction& draw) {
    stream.ColorScope(Packet(colour), [colour, &draw](TzvCADStream& s) {
      s.SetColor(colour);  // plain streams ignore the packet
      draw(s);
    });
  };
  auto* self = const_cast<MeshPartyp*>(this);  // the group's source is the part itself
  // The layers go into one scope made for this part in the order lines, border, pattern, and the
  // groups come last.
  stream.PlainScope(self, self, [&](TzvCADStream& stream) {
    if (Shows(DrawMeshLinesBit)) layer(kMeshLinesColor, [this](TzvCADStream& s) { FModel->DrawAllRidges(s); });
    if (Shows(DrawBorderBit)) layer(kBorderColor, [this](TzvCADStream& s) { FModel->DrawBorders(s); });
    if (Shows(DrawPatternBit))
      layer(kPatternColor, [this](TzvCADStream& s) {
        FPatterns->NodePatch().DrawChain(s);
        FPatterns->NodePatch().DrawNodes(s);
      });
    // The groups are drawn at the origin.
    DrawGroups(stream, TmvPoint{});
  });
}

void MeshPartyp::DrawNodeEntities(TzvCADStream& stream) const {
  // The registry is built fresh from the model on each call, so nothing is cached between calls.
  TzvPickRegistry registry;
  FModel->RegisterNodePicks(registry);
  registry.Draw(stream);
}

void MeshPartyp::DrawFaceEntities(TzvCADStream& stream) const {
  TzvPickRegistry registry;
  FModel->RegisterFacePicks(registry);
  registry.Draw(stream);
}
