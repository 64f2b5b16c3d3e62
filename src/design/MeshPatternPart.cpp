#include "design/MeshPatternPart.h"

#include <chrono>

#include "design/MeshPartPatterns.h"
#include "flatten/ZelMeshAutoPieces.h"
#include "flatten/ZelMeshFaces.h"
#include "foundation/ZelStream.h"
#include "foundation/ZelLangbase.h"

MeshPatternPartyp::MeshPatternPartyp(MeshPartyp* source) { SetSource(source); }

MeshPatternPartyp::~MeshPatternPartyp() {
  // The peaks refer to the flattener, the flattener to the mesh.
  DropFlattener();
  fFlatMesh.reset();
}

void MeshPatternPartyp::DropFlattener() {
  fPeaks.reset();
  fFlattener.reset();
}

std::string MeshPatternPartyp::KindName() const { return ZelText(TzvTextKey::PATTERN_MESH_STR); }

std::unique_ptr<Partyp> MeshPatternPartyp::Clone() const {
  auto copy = std::make_unique<MeshPatternPartyp>();
  copy->Assign(*this);
  // A flat mesh cannot be shared or copied (its nodes refer into their own mesh), so a copy
  // of an unfolded pattern unfolds its source again: the same part with the same settings
  // gives the same pattern. Without this a duplicated pattern would draw and export nothing.
  if (fFlatMesh) copy->EnsureUnfolded();
  return copy;
}

void MeshPatternPartyp::Assign(const Partyp& other) {
  LayoutPartyp::Assign(other);
  if (const auto* pattern = dynamic_cast<const MeshPatternPartyp*>(&other)) {
    SetSource(pattern->Source());
    fPieceNumber = pattern->fPieceNumber;
    fPieceFaces = pattern->fPieceFaces;
    fPieceSet = pattern->fPieceSet;
  }
}

void MeshPatternPartyp::SetSource(MeshPartyp* source) {
  if (fSource == source) return;
  if (fSource) fSource->DisconnectDeleting(this, &MeshPatternPartyp::SourceDeleting);
  fSource = source;
  if (fSource) fSource->ConnectDeleting(this, &MeshPatternPartyp::SourceDeleting);
}

void MeshPatternPartyp::SetFlatMesh(std::unique_ptr<TzvMESHFlatMesh> mesh) {
  DropFlattener();
  fFlatMesh = std::move(mesh);
}

void MeshPatternPartyp::SourceDeleting(TzvEventObject*, const TzvArguments&) { fSource = nullptr; }

bool MeshPatternPartyp::Unfold(TzvMESHProgresser* progress, TzvStream* report) {
  SetFlatMesh(nullptr);
  if (!fSource) return false;
  TzvMeshPartPatterns& patterns = fSource->Patterns();
  if (fPieceNumber > 0) {
    // A piece is relaxed always: it was cut to lie within the limit relaxed.
    TzvMESHOptionsData options = patterns.PassOptions();
    options.Relaxation = true;
    options.LocalOptions = 1;
    fFlatMesh = FlatMeshFromFaces(fSource->FaceModel(), fPieceFaces, options);
    fFlattener = std::make_unique<TzvMESHUnfoldFlattener>(fFlatMesh.get(), report, progress, nullptr);
    fPeaks = std::make_unique<TzvMESHStrainPeakManager>(fFlattener.get());
    const auto start = std::chrono::steady_clock::now();
    const bool finished = fFlattener->Run();
    fUnfoldSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (finished) {
      MeasureResult();
      if (report) ReportOverlaps(*report);
    }
    return finished;
  }
  fFlatMesh = patterns.MakeFlatMesh();
  fCut = {};
  if (fFlatMesh->AutoCut() && !IsDisc(*fFlatMesh, TzvMESHFaces::Of(*fFlatMesh))) {
    // The cut changes the part's face model as a cut in node mode would; the flat
    // mesh is made again from the opened model.
    fCut = CutToDisc(fSource->FaceModel());
    if (!fCut.Chains.empty()) {
      fSource->NotifyChanged();
      fFlatMesh = patterns.MakeFlatMesh();
    }
    if (report) ReportCut(*report);
  }
  fFlattener = std::make_unique<TzvMESHUnfoldFlattener>(fFlatMesh.get(), report, progress,
                                                        &patterns.CentralPattern());
  fPeaks = std::make_unique<TzvMESHStrainPeakManager>(fFlattener.get());
  const auto start = std::chrono::steady_clock::now();
  const bool finished = fFlattener->Run();
  fUnfoldSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  patterns.TakeOrderFrom(*fFlattener);
  if (finished) {
    MeasureResult();
    if (report) ReportOverlaps(*report);
  }
  return finished;
}

void MeshPatternPartyp::MeasureResult() {
  const TzvMESHFaces faces = TzvMESHFaces::Of(*fFlatMesh);
  fMeasure = MeasurePiece(*fFlatMesh);
  fFlipped = fMeasure.Flipped;
  fDisc = IsDisc(*fFlatMesh, faces);
}

void MeshPatternPartyp::AdoptPiece(int number, std::vector<int> faces, std::unique_ptr<TzvMESHFlatMesh> mesh,
                                   std::unique_ptr<TzvMESHUnfoldFlattener> flattener,
                                   std::shared_ptr<const TzvMeshPieceSet> set) {
  SetFlatMesh(std::move(mesh));
  fPieceNumber = number;
  fPieceFaces = std::move(faces);
  fPieceSet = std::move(set);
  fFlattener = std::move(flattener);
  if (!fFlatMesh || !fFlattener) return;
  fPeaks = std::make_unique<TzvMESHStrainPeakManager>(fFlattener.get());
  MeasureResult();
}

std::string MeshPatternPartyp::PieceName() const {
  if (!fSource) return {};
  return fPieceNumber > 0 ? fSource->Name() + " P" + std::to_string(fPieceNumber) : fSource->Name();
}

void MeshPatternPartyp::ReportCut(TzvStream& report) const {
  for (const std::vector<int>& chain : fCut.Chains) {
    std::string nodes;
    for (int node : chain) nodes += (nodes.empty() ? "" : " ") + std::to_string(node);
    report.WriteLine(ZelText(TzvTextKey::AUTO_CUT_CHAIN_MESH_STR) + ": " + nodes);
  }
}

void MeshPatternPartyp::ReportOverlaps(TzvStream& report) const {
  report.WriteInteger(ZelText(TzvTextKey::FLIPPED_FACES_MESH_STR) + ":", fFlipped, true);
  report.WriteInteger(ZelText(TzvTextKey::CROSSINGS_MESH_STR) + ":", fMeasure.Crossings, true);
  if (!fDisc) report.WriteLine(ZelText(TzvTextKey::NOT_DISC_MESH_STR));
}

bool MeshPatternPartyp::EnsureUnfolded() { return HasFlattener() || Unfold(nullptr, nullptr); }

std::unique_ptr<MeshPatternPartyp> CreatePatternPart(MeshPartyp& part) {
  return std::make_unique<MeshPatternPartyp>(&part);
}
