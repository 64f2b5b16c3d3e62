#include "design/MeshPatternPart.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "design/MeshPartPatterns.h"
#include "design/PatternOutlines.h"
#include "design/SeamPartners.h"
#include "flatten/ZelMeshAutoPieces.h"
#include "flatten/ZelMeshFaces.h"
#include "flatten/ZelMeshStore.h"
#include "foundation/ZelBinary.h"
#include "foundation/ZelStream.h"
#include "foundation/ZelLangbase.h"

namespace {

// A point inside the flat pattern for its name: the middle of the face nearest to the
// area-weighted centre (the centre itself may lie outside a bent piece).
TmvPoint InnerPoint(const TzvMESHFlatMesh& mesh, const TzvMESHFaces& faces) {
  const auto middle = [&](const std::array<int, 3>& f) {
    double x = 0.0, y = 0.0;
    for (int n : f) {
      const TmvPoint p = mesh.Node(n)->FlatPosition();
      x += p.x / 3;
      y += p.y / 3;
    }
    return MakePoint(x, y, 0.0);
  };
  double sx = 0.0, sy = 0.0, area = 0.0;
  for (const auto& f : faces.Corners) {
    const double a = std::fabs(FlatDoubleArea(mesh, f));
    const TmvPoint m = middle(f);
    sx += a * m.x;
    sy += a * m.y;
    area += a;
  }
  if (area <= 0.0) return MakePoint(0.0, 0.0, 0.0);
  const TmvPoint centre = MakePoint(sx / area, sy / area, 0.0);
  TmvPoint best = centre;
  double nearest = std::numeric_limits<double>::infinity();
  for (const auto& f : faces.Corners) {
    const TmvPoint m = middle(f);
    const double d = Distance(m, centre);
    if (d < nearest && FlatDoubleArea(mesh, f) != 0.0) {
      nearest = d;
      best = m;
    }
  }
  return best;
}

}  // namespace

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

void MeshPatternPartyp::DrawOwn(TzvCADStream& stream) const {
  if (fFlatMesh) fFlatMesh->Draw(stream);
  if (fFlattener) fFlattener->DrawPattern(stream);
  const TzvPatternFinishOptions options = TzvPatternFinishOptions::FromSettings();
  // A piece always shows its name (the labels, when on, show it with the seam ids).
  if (fFlatMesh && fPieceNumber > 0 && !options.Labels) DrawPenLabel(stream, Name(), fFound.LabelAt);
  if (!fFlatMesh || !options.Any()) return;
  TzvPatternOutline outline = PatternOutlineOf(*this, false);
  AddOwnSeams(outline, *this);
  DrawPatternFinish(stream, fFinish.For(outline, options), Identity());
}

std::string MeshPatternPartyp::KindName() const { return ZelText(TzvTextKey::PATTERN_MESH_STR); }

std::unique_ptr<Partyp> MeshPatternPartyp::Clone() const {
  auto copy = std::make_unique<MeshPatternPartyp>();
  copy->Assign(*this);
  // A flat mesh cannot be shared or copied (its nodes refer into their own mesh), so a copy
  // of an unfolded pattern unfolds its source again: the same part with the same settings
  // gives the same pattern. Without this a duplicated pattern would draw and export nothing.
  // A flat mesh read back from a project has no flattener to unfold again with: it is copied
  // through its record instead, which gives the same nodes at the same places.
  if (fFlatMesh && !fFlattener) {
    TzvByteWriter record;
    TzvFACModel* model = fSource ? &fSource->FaceModel() : nullptr;
    TzvMESHFlatMeshStore::Write(*fFlatMesh, model, record);
    TzvByteReader in(record.Data());
    std::string error;
    copy->RestoreFlatMesh(TzvMESHFlatMeshStore::Read(in, model, error), fFound);
  } else if (fFlatMesh) {
    copy->EnsureUnfolded();
  }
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

void MeshPatternPartyp::RestoreFlatMesh(std::unique_ptr<TzvMESHFlatMesh> mesh, const TzvMeshPatternFindings& findings) {
  SetFlatMesh(std::move(mesh));
  fFound = findings;
}

void MeshPatternPartyp::RestorePiece(int number, std::vector<int> faces, std::shared_ptr<const TzvMeshPieceSet> set) {
  fPieceNumber = number;
  fPieceFaces = std::move(faces);
  fPieceSet = std::move(set);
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
    fFound.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (finished) {
      MeasureResult();
      if (report) ReportOverlaps(*report);
    }
    return finished;
  }
  fFlatMesh = patterns.MakeFlatMesh();
  fFound.Cut = {};
  if (fFlatMesh->AutoCut() && !IsDisc(*fFlatMesh, TzvMESHFaces::Of(*fFlatMesh))) {
    // The cut changes the part's face model as a cut in node mode would; the flat
    // mesh is made again from the opened model.
    fFound.Cut = CutToDisc(fSource->FaceModel());
    if (!fFound.Cut.Chains.empty()) {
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
  fFound.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  patterns.TakeOrderFrom(*fFlattener);
  if (finished) {
    MeasureResult();
    if (report) ReportOverlaps(*report);
  }
  return finished;
}

void MeshPatternPartyp::MeasureResult() {
  const TzvMESHFaces faces = TzvMESHFaces::Of(*fFlatMesh);
  fFound.Measure = MeasurePiece(*fFlatMesh);
  fFound.Flipped = fFound.Measure.Flipped;
  fFound.Disc = IsDisc(*fFlatMesh, faces);
  fFound.Relaxed = fFlattener && fFlattener->RelaxResult.Relaxed;
  fFound.LabelAt = InnerPoint(*fFlatMesh, faces);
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

std::string MeshPatternPartyp::Name() const {
  return fPieceNumber > 0 && fSource ? PieceName() : LayoutPartyp::Name();
}

std::string MeshPatternPartyp::PieceName() const {
  if (!fSource) return {};
  return fPieceNumber > 0 ? fSource->Name() + " P" + std::to_string(fPieceNumber) : fSource->Name();
}

void MeshPatternPartyp::ReportCut(TzvStream& report) const {
  for (const std::vector<int>& chain : fFound.Cut.Chains) {
    std::string nodes;
    for (int node : chain) nodes += (nodes.empty() ? "" : " ") + std::to_string(node);
    report.WriteLine(ZelText(TzvTextKey::AUTO_CUT_CHAIN_MESH_STR) + ": " + nodes);
  }
}

void MeshPatternPartyp::ReportOverlaps(TzvStream& report) const {
  report.WriteInteger(ZelText(TzvTextKey::FLIPPED_FACES_MESH_STR) + ":", fFound.Flipped, true);
  report.WriteInteger(ZelText(TzvTextKey::CROSSINGS_MESH_STR) + ":", fFound.Measure.Crossings, true);
  if (!fFound.Disc) report.WriteLine(ZelText(TzvTextKey::NOT_DISC_MESH_STR));
  // A part that is no disc keeps its grown placement where the relaxation did not run (it is
  // off, or could not solve): the person cutting it has to know that its strain is unchecked.
  if (LeftAsGrown())
    report.WriteLine(SubstituteText(ZelText(TzvTextKey::LEFT_AS_GROWN_MESH_STR), {Name(), std::to_string(fFound.Flipped)}));
}

bool MeshPatternPartyp::LeftAsGrown() const {
  return fFlatMesh && !fFound.Disc && !fFound.Relaxed;
}

bool MeshPatternPartyp::EnsureUnfolded() { return HasFlattener() || Unfold(nullptr, nullptr); }

std::unique_ptr<MeshPatternPartyp> CreatePatternPart(MeshPartyp& part) {
  return std::make_unique<MeshPatternPartyp>(&part);
}
