#pragma once
// A mesh part: one connected 3D surface of a mesh design, owning its face model. Its flatten
// settings (the part's own flatten options record) and its draw settings (a mode and a set of
// draw flags) are shown as two parameter groups: flatten settings first, draw settings second.
#include <cstdint>
#include <memory>

#include "design/DimensionPart.h"
#include "facemodel/ZelFaceModel.h"

class TzvPLMPolylineMesh;
class TzvMeshPartPatterns;
struct TzvMESHOptionsData;

class MeshPartyp : public DimensionPartyp {
 public:
  // Draw flag bits.
  enum : int { DrawBorderBit = 0, DrawMeshLinesBit = 1, DrawPatternBit = 2 };
  // Draw modes: follow the global "Draw 3D Mesh ..." options, or the part's own flags.
  enum : std::uint8_t { DrawGlobal = 0, DrawLocal = 1 };
  // Parameter tags: which field of the part a parameter of its groups is bound to.
  enum Tag : int {
    TagOptions = 1,  // flatten options record's LocalOptions (0 Global, 1 Local)
    TagThickness,
    TagCurvature,
    TagPasses,
    TagUnfold,
    TagRelaxation,
    TagAutoCut,
    TagDrawOptions,  // draw mode (0 Global, 1 Local)
    TagMeshLines,    // draw flag bit 1
    TagBorder,       // draw flag bit 0
    TagAutoPieces,
    TagStrainLimit,
  };

  /// Takes ownership of the model and sets its back reference.
  explicit MeshPartyp(std::unique_ptr<TzvFACModel> model);
  /// Converts the polyline mesh into a face model first.
  explicit MeshPartyp(const TzvPLMPolylineMesh& mesh);
  ~MeshPartyp() override;

  /// "Mesh".
  std::string KindName() const override;
  TzvFACModel& FaceModel() const { return *FModel; }
  /// The face model has no faces.
  bool ModelIsEmpty() const { return FModel->IsEmpty(); }
  /// The node and face selections, the central pattern, the placement order and the flatten
  /// options of this part (MeshPartPatterns.h).
  TzvMeshPartPatterns& Patterns() const { return *FPatterns; }
  /// The part's flatten options record (with LocalOptions 0 the flattening reads the globals).
  TzvMESHOptionsData& LocalOptions() const;
  /// One pickable entity per node (face) of the face model, in model order, whose Source is
  /// that node (face); used by node mode and face mode. O(nodes), O(faces)
  void DrawNodeEntities(TzvCADStream& stream) const;
  void DrawFaceEntities(TzvCADStream& stream) const;

  /// A mesh part over a copy of the face model (faces of up to four corners; none when the
  /// model cannot be rebuilt), with the identity, links, transform, flatten options and draw
  /// settings of this part. The node and face selections are not copied. O(faces)
  std::unique_ptr<Partyp> Clone() const override;
  /// Copies the flatten options and draw settings too when `other` is a mesh part.
  void Assign(const Partyp& other) override;
  /// "Object: " + `Name`, then the face model's counts ("Faces: ", "Nodes: ", "Ridges: ",
  /// "Borders: ") one level indented.
  void Report(TzvStream& transcript) const override;

  // ---- draw settings
  std::uint8_t DrawMode() const { return FDrawMode; }
  /// Sets the mode without touching the flags (the parameter "Draw Options" also copies the
  /// global options into the flags when Local is chosen).
  void SetDrawMode(std::uint8_t mode);
  std::uint8_t DrawFlags() const { return FDrawFlags; }
  /// Bit test; bits outside 0..7 read as false.
  bool DrawFlag(int bit) const { return bit >= 0 && bit < 8 && (FDrawFlags >> bit) & 1U; }
  /// Bit set or clear; bits outside 0..7 are ignored.
  void SetDrawFlag(int bit, bool on);
  /// Whether a layer (a flag bit) is drawn: the flag with the local mode, else the global
  /// "Draw 3D Mesh Border" / "Draw 3D Mesh Lines" / "Draw 3D Mesh Pattern".
  bool Shows(int bit) const;

  // ---- parameter groups
  /// Brings the two groups up to date with the part: titles (`Name` + ": Variable" and
  /// `Name` + ": Draw"; the name follows the part's position in its owner), the mode choices,
  /// and the parameters that follow a Local mode. Call it before showing the groups after the
  /// part moved or its settings were changed in code.
  void RefreshGroups();

 protected:
  void ApplyParameter(DimensionGrouptyp& group, Dimensiontyp& parameter) override;
  /// Mesh lines, border and pattern (the chosen nodes and their chain) as the draw settings
  /// say, each in its own colour, then the parameter groups, all in one draw group.
  void DrawOwn(TzvCADStream& stream) const override;

 private:
  void OnGlobalDrawChanged() { NotifyChanged(); }
  void FillFlattenGroup(DimensionGrouptyp& group) const;
  void FillDrawGroup(DimensionGrouptyp& group) const;

  std::unique_ptr<TzvFACModel> FModel;
  std::unique_ptr<TzvMeshPartPatterns> FPatterns;  // over FModel: declared after it, freed before it
  std::uint8_t FDrawMode = DrawGlobal;
  std::uint8_t FDrawFlags = 2;
  bool FRefreshing = false;  // RefreshGroups sets parameter values: not edits to apply
};
