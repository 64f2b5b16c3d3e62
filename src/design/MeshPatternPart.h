#pragma once
// A mesh pattern part: one unfolded pattern of a mesh part. It keeps the flat mesh of its last
// unfold and the flattener that placed it (for drawing, peaks and reports); every Unfold replaces
// both.

#include <memory>
#include <string>
#include <vector>

#include "design/MeshPart.h"
#include "flatten/ZelFaceModelAutoCut.h"
#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshFlattener.h"
#include "flatten/ZelMeshPieceCheck.h"
#include "flatten/ZelMeshStrainPeaks.h"
#include "flatten/ZelSeams.h"
#include "layout/LayoutPart.h"
#include "layout/PatternFinish.h"

class TzvMESHProgresser;
class TzvStream;

// The pieces "Mesh Auto Pieces" cut one mesh part into, shared by the pieces' pattern parts:
// the limit they were cut for, the lower bound curvature puts on their count, and the seams
// between them (a side's Piece is the piece's number - 1; its nodes are nodes of that piece's
// flat mesh, see ZelSeams.h).
struct TzvMeshPieceSet {
  int Count = 0;
  double StrainLimit = 0.0;
  double CurvatureBound = 0.0;
  std::vector<TzvSeam> Seams;
};

// What the last finished Unfold of a pattern found, kept with its flat mesh (a project keeps
// it too, so that a pattern read back reports as the unfolded one did).
struct TzvMeshPatternFindings {
  int Flipped = 0;       // faces upside down
  bool Disc = true;      // the mesh had one border
  bool Relaxed = false;  // the relaxation changed the grown placement
  TzvMESHPieceMeasure Measure;
  TmvPoint LabelAt = MakePoint(0.0, 0.0, 0.0);  // where a piece's name is drawn (pattern plane)
  double Seconds = 0.0;  // wall time of the unfold
  TzvFACAutoCutResult Cut;
};

class MeshPatternPartyp : public LayoutPartyp {
 public:
  // source: the mesh part this pattern is made from (not owned).
  explicit MeshPatternPartyp(MeshPartyp* source = nullptr);
  ~MeshPatternPartyp() override;

  // "Pattern".
  std::string KindName() const override;
  // A piece's PieceName ("Mesh-1 P3"), so that a person can tell which piece goes where;
  // "Pattern-2" otherwise.
  std::string Name() const override;
  // A pattern part of the same source, not unfolded yet.
  std::unique_ptr<Partyp> Clone() const override;
  void Assign(const Partyp& other) override;

  // The source mesh part (cleared when it goes first).
  MeshPartyp* Source() const override { return fSource; }
  void SetSource(MeshPartyp* source);
  TzvMESHFlatMesh* FlatMesh() const { return fFlatMesh.get(); }
  void SetFlatMesh(std::unique_ptr<TzvMESHFlatMesh> mesh);
  TzvMESHUnfoldFlattener* Flattener() const { return fFlattener.get(); }
  bool HasFlattener() const { return fFlattener != nullptr; }
  void DropFlattener();
  // The strain peaks of the last unfold (made with its flattener, empty until FindPeaks); null
  // without flattener.
  TzvMESHStrainPeakManager* Peaks() const { return fPeaks.get(); }

  // Frees the previous flattener and flat mesh, converts the source's face model, runs an unfold
  // flattener with the source's central pattern (progress and report may be null) and gives the
  // placement order back to the source. True when the unfold finished; false when it was
  // cancelled, the mesh is empty, or there is no source.
  bool Unfold(TzvMESHProgresser* progress, TzvStream* report);
  // Wall time of the last Unfold in seconds (0 before the first).
  double UnfoldSeconds() const { return fFound.Seconds; }
  // Unfolds, without progress and report, when there is no flattener yet.
  bool EnsureUnfolded();
  // Of the last finished Unfold: faces that lie upside down (they overlap their
  // neighbours; a pattern with such faces cannot be cut as it is), and whether the
  // mesh was a disc (one border; otherwise it has to be cut, or "Mesh Auto Cut" on).
  int FlippedFaces() const { return fFound.Flipped; }
  bool IsDiscPattern() const { return fFound.Disc; }
  // The node chains "Mesh Auto Cut" cut the source along before the last Unfold.
  const TzvFACAutoCutResult& AutoCut() const { return fFound.Cut; }
  const TzvMeshPatternFindings& Findings() const { return fFound; }
  // A flat mesh read back from a project, with what its unfold found; no flattener.
  void RestoreFlatMesh(std::unique_ptr<TzvMESHFlatMesh> mesh, const TzvMeshPatternFindings& findings);
  // Of the last finished Unfold: where the outline crosses itself, and the largest strain of
  // any edge with the faces upside down (ZelMeshPieceCheck.h).
  int OutlineCrossings() const { return fFound.Measure.Crossings; }
  // The last finished Unfold left a part that is no disc as it was grown: not relaxed
  // (relaxation off, or it could not run).
  bool LeftAsGrown() const;
  const TzvMESHPieceMeasure& Measure() const { return fFound.Measure; }

  // A piece of the source ("Mesh Auto Pieces"): its number from 1 (0: the whole source), the
  // source's faces it is made of, and the set of pieces it belongs to. Unfold then flattens
  // and relaxes those faces only.
  int PieceNumber() const { return fPieceNumber; }
  const std::vector<int>& PieceFaces() const { return fPieceFaces; }
  const std::shared_ptr<const TzvMeshPieceSet>& PieceSet() const { return fPieceSet; }
  // "Mesh-1 P3" for a piece, the source's name otherwise (empty without source).
  std::string PieceName() const;
  // Makes this pattern the given piece, already flattened (the flattener placed the mesh).
  void AdoptPiece(int number, std::vector<int> faces, std::unique_ptr<TzvMESHFlatMesh> mesh,
                  std::unique_ptr<TzvMESHUnfoldFlattener> flattener, std::shared_ptr<const TzvMeshPieceSet> set);
  // Makes this pattern the given piece as a project recorded it (its flat mesh is restored
  // on its own); number 0 makes it the whole source again.
  void RestorePiece(int number, std::vector<int> faces, std::shared_ptr<const TzvMeshPieceSet> set);

 protected:
  // The flat mesh as its draw settings show it, then the last unfold's step view of its
  // placement order, in the pattern's own plane (the layout's placement is the part's transform).
  // With any of the production options on, the pattern's cut line, notches, labels, grain
  // line and tabs follow.
  void DrawOwn(TzvCADStream& stream) const override;


 private:
  void SourceDeleting(TzvEventObject* source, const TzvArguments& args);
  // Transcript lines: every auto-cut chain; the overlapping faces with the hint for a
  // part that is no disc.
  void ReportCut(TzvStream& report) const;
  void ReportOverlaps(TzvStream& report) const;
  // The figures of the flat mesh just made (flipped faces, disc, measure).
  void MeasureResult();

  MeshPartyp* fSource = nullptr;
  std::unique_ptr<TzvMESHFlatMesh> fFlatMesh;
  TzvMeshPatternFindings fFound;
  int fPieceNumber = 0;
  std::vector<int> fPieceFaces;
  std::shared_ptr<const TzvMeshPieceSet> fPieceSet;
  std::unique_ptr<TzvMESHUnfoldFlattener> fFlattener;
  std::unique_ptr<TzvMESHStrainPeakManager> fPeaks;  // refers to fFlattener: declared after it
  mutable TzvPatternFinishCache fFinish;  // made again only when the outline or the options change
};

// The mesh part's CreatePatternPart: a new pattern part whose source is the part.
std::unique_ptr<MeshPatternPartyp> CreatePatternPart(MeshPartyp& part);
