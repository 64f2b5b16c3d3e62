#include "design/MeshPart.h"

#include "design/MeshPartPatterns.h"
#include "facemodel/ZelPolylineMesh.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelStream.h"

MeshPartyp::MeshPartyp(std::unique_ptr<TzvFACModel> model) : FModel(std::move(model)) {
  FModel->Owner = this;
  FPatterns = std::make_unique<TzvMeshPartPatterns>(FModel.get());
}

MeshPartyp::MeshPartyp(const TzvPLMPolylineMesh& mesh) : MeshPartyp(FaceModelFromPolylineMesh(mesh)) {}

MeshPartyp::~MeshPartyp() {
  if (FModel) FModel->Owner = nullptr;
}

std::string MeshPartyp::KindName() const { return ZelText(TzvTextKey::MESH_STR); }

std::unique_ptr<Partyp> MeshPartyp::Clone() const { return nullptr; }

void MeshPartyp::Report(TzvStream& transcript) const {
  Partyp::Report(transcript);
  transcript.Indent();
  transcript.WriteLine("Faces: " + std::to_string(FModel->FaceCount()));
  transcript.WriteLine("Nodes: " + std::to_string(FModel->NodeCount()));
  transcript.WriteLine("Ridges: " + std::to_string(FModel->RidgeCount()));
  transcript.WriteLine("Borders: " + std::to_string(FModel->BorderCount()));
  transcript.Outdent();
}
