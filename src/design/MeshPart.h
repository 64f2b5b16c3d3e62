#pragma once
// A mesh part: one connected 3D surface of a mesh design, owning its face model.
#include <memory>

#include "design/Part.h"
#include "facemodel/ZelFaceModel.h"

class TzvPLMPolylineMesh;
class TzvMeshPartPatterns;

class MeshPartyp : public Partyp {
 public:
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
  /// Mesh parts are copied with their face model, which comes with the recombination
  /// of meshes; until then a mesh part cannot be copied (none).
  std::unique_ptr<Partyp> Clone() const override;
  /// "Object: " + `Name`, then the face model's counts ("Faces: ", "Nodes: ", "Ridges: ",
  /// "Borders: ") one level indented.
  void Report(TzvStream& transcript) const override;

 private:
  std::unique_ptr<TzvFACModel> FModel;
  std::unique_ptr<TzvMeshPartPatterns> FPatterns;  // over FModel: declared after it, freed before it
};
