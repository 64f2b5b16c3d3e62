#pragma once
// The flat mesh: the working structure of the unfolder. One node per surface
// vertex, each with its 3D position, its edges in fan order (a gap edge marks an
// open side of the fan), the ideal positions it wants for its neighbours in its
// own local frame, and the 2D placement the flattener gives it.
//
// Memory layout: a node owns its edges through unique pointers so that edges,
// their ideals and their placement transforms keep their addresses for the life
// of the mesh (nodes hold raw pointers to received ideals and to the placement
// transform). The ideal, its transform and the independent node live inside the
// edge object: one allocation per directed edge.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ZelLine.h"
#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"
#include "foundation/ZelPlane.h"

class TzvMESHFlattener;
class TzvMESHProgresser;
class TzvMESHFlatMesh;
class TzvMESH2DNode;
class TzvMESH2DNext;
class TzvMESH2DIdeal;
class TzvMESHPattern;
class TzvMESHCentralPattern;
class TzvStream;
class TzvCADStream;

// Flatten options of one mesh (and of one mesh part). Copied by value.
struct TzvMESHOptionsData {
  double Thickness = 0.0;       // reported only
  bool Curvature = false;       // ideal lengths follow the surface (arc length)
  std::uint8_t Passes = 1;      // 0 Single, 1 Medium, 2 Extended
  std::uint8_t UnfoldType = 1;  // 0 "3D-to-2D", 1 "2D-to-3D"
  std::uint8_t LocalDraw = 0;   // 1: draw items follow the mesh's own draw set
  std::uint8_t LocalOptions = 1;  // 1: the options above and below come from this record
  bool Relaxation = false;      // relax the grown pattern toward the 3D shape, without overlaps
  bool AutoCut = false;         // cut a part that is not a disc into one before unfolding
  bool AutoPieces = false;      // cut the part into pieces each within StrainLimit (relaxed)
  double StrainLimit = 0.02;    // largest |flat / 3D - 1| of any edge of a piece

  // The current global "Mesh Thickness", "Mesh Curvature", "Mesh Passes",
  // "Mesh Unfold Type", "Mesh Relaxation", "Mesh Auto Cut", "Mesh Auto Pieces" and
  // "Mesh Strain Limit", with LocalDraw 0 and LocalOptions 1.
  static TzvMESHOptionsData SnapshotOptions();
};

// Root of the light mesh objects.
class TzvMESHBase {
 public:
  void* Source = nullptr;  // the object this item was made from (nodes only)
};

// The transform that places a node where one placed neighbour (the ideal's
// sender) wants it. The seed transform of a mesh has no ideal and is the
// identity. The computed matrix is cached in the node it places (a transform is
// connected to at most one node that reads it, its receiver), which keeps the
// per-edge storage small.
class TmvMESHConnectedIdealTransform {
 public:
  explicit TmvMESHConnectedIdealTransform(TzvMESH2DIdeal* ideal = nullptr) : Ideal(ideal) {}

  // What the placement matrix is made of: where the sender wants the receiver
  // and in which direction (both in the flat), and the receiver's own local
  // direction towards the sender.
  struct Inputs {
    TmvPoint target;
    TmvVector direction;
    TmvVector local;
  };

  // The placement matrix: recomputed when the node marked it dirty and what it is
  // made of changed since it was last computed.
  TmvTransform Value() const;
  void Connect(TzvMESH2DNode* node);
  TmvTransform Compute() const;
  Inputs CurrentInputs() const;
  static TmvTransform ComputeFrom(const Inputs& in);
  bool IsConnectedIdealTransform() const { return true; }

  TzvMESH2DNode* Node = nullptr;
  TzvMESH2DIdeal* Ideal = nullptr;
};

// What an edge's owner (the sender) wants of the edge's neighbour (the receiver).
class TzvMESH2DIdeal : public TzvMESHBase {
 public:
  explicit TzvMESH2DIdeal(TzvMESH2DNext* next) : Next(next), Transform(this) {}
  TzvMESH2DIdeal(const TzvMESH2DIdeal&) = delete;
  TzvMESH2DIdeal& operator=(const TzvMESH2DIdeal&) = delete;

  TzvMESH2DNode* Sender() const;
  TzvMESH2DNode* Receiver() const;
  TmvMESHConnectedIdealTransform* SenderPlacement() const;
  TmvTransform SenderPlacementMatrix() const;
  TmvTransform SenderWorldMatrix() const;
  TmvPoint LocalTarget() const;
  TmvVector LocalVector() const;
  TmvPoint PlacedTarget() const;
  TmvVector PlacedVector() const;
  TmvPoint Target() const;
  TmvVector Vector() const;
  bool SenderPlaced() const;
  TzvMESH2DIdeal* ReverseIdeal() const;
  void Publish(TzvMESHFlattener& flattener);

  TzvMESH2DNext* Next;
  TmvMESHConnectedIdealTransform Transform;
};

// The neighbour's ideal position in the owner's local frame.
class TzvMESH2DIndependentNode : public TzvMESHBase {
 public:
  explicit TzvMESH2DIndependentNode(TzvMESH2DNext* next) : Next(next) {}
  const TmvPoint& GetPosition() const { return Position; }
  void SetPosition(const TmvPoint& p) {
    Position = p;
    Valid = true;
  }
  void Invalidate() { Valid = false; }
  void Scale(double factor);

  TzvMESH2DNext* Next;
  TmvPoint Position = Origin();
  bool Valid = false;
};

// The directed edge from its owner to one neighbour (none for a gap).
class TzvMESH2DNext : public TzvMESHBase {
 public:
  TzvMESH2DNext(TzvMESH2DNode* owner, TzvMESH2DNode* neighbour)
      : Owner(owner), Neighbour(neighbour), Ideal(this), Local(this) {}
  TzvMESH2DNext(const TzvMESH2DNext&) = delete;
  TzvMESH2DNext& operator=(const TzvMESH2DNext&) = delete;
  // From a pool of huge-page chunks: a flat mesh of a million triangles has six million.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  TzvMESHFlatMesh* Mesh() const;
  TmvMESHConnectedIdealTransform* OwnerPlacement() const;
  TmvTransform OwnerPlacementMatrix() const;
  TmvTransform OwnerWorldMatrix() const;
  TmvPoint IdealPlacedTarget() const;
  TmvPoint IdealTarget() const;
  TmvPoint IdealTargetCopy() const { return IdealTarget(); }
  bool OwnerPlaced() const;
  TmvPoint LocalPosition() const { return Local.Position; }
  void SetLocalPosition(const TmvPoint& p) { Local.SetPosition(p); }
  TmvVector LocalVector() const;
  TmvVector FlatVector() const;
  TmvLine FlatLine() const;
  TmvVector IdealPlacedVector() const;
  TmvVector IdealVector() const;
  TmvLine IdealLine() const;
  int IndexInOwner() const;  // O(degree)
  TzvMESH2DNext* Following() const;
  TzvMESH2DNext* Preceding() const;
  TzvMESH2DNext* Reverse() const;  // O(degree of the neighbour)
  TzvMESH2DNext* ReversePrevious() const;
  double Strain() const;
  double FlatLength() const;
  bool OffsetFromNeighbourIdeal(TmvVector& v) const;
  TmvVector Vector3D() const;
  double Chord() const;
  bool PlaneWithFollowing(TmvPlane& plane) const;
  bool PlaneWithPreceding(TmvPlane& plane) const;
  bool MeanNormal(TmvVector& normal) const;
  void NormalSectionPlane(TmvPlane& plane) const;
  double Angle() const;
  double BendAngle() const;
  double ArcLength() const;
  double IdealLength() const;
  void PublishIdeal(TzvMESHFlattener& flattener) { Ideal.Publish(flattener); }
  void ScaleLocal(double factor) { Local.Scale(factor); }
  void ComputeInteriorLocal();
  void ComputeBorderLocal();
  bool IsOwnIdeal(const TzvMESH2DIdeal* ideal) const { return ideal == &Ideal; }
  // Rotation-step terms of this edge; false when the edge does not count.
  bool MomentTerms(double& a, double& b) const;
  // The terms for an angle difference d (flat azimuth minus ideal azimuth) and an
  // ideal vector of the given length.
  static void MomentTermsOf(double d, double idealLength, double& a, double& b);
  // The same with cos d and sin d given (computed only when |d| > 0.001).
  template <class CosSin>
  static void MomentTermsOf(double d, double idealLength, const CosSin& cosSin, double& a, double& b) {
    a = 0.0;
    b = 0.0;
    if (!Turns(d)) return;
    double c = 0.0;
    double s = 0.0;
    cosSin(c, s);
    TurningTerms(idealLength, c, s, a, b);
  }
  // Differences up to kDeadZone rad contribute nothing, yet the edge is counted.
  static constexpr double kDeadZone = 0.001;
  static bool Turns(double d) { return std::fabs(d) > kDeadZone; }
  // The terms of an edge that turns (Turns(d)), from cos d and sin d.
  static void TurningTerms(double idealLength, double c, double s, double& a, double& b) {
    const double h = idealLength / 2;
    const double hc = h * c;
    a = hc;
    b = (h * s) * hc;
  }
  bool Displacement(TmvVector& v) const;

  TzvMESH2DNode* const Owner;
  TzvMESH2DNode* Neighbour;
  TzvMESH2DIdeal Ideal;
  TzvMESH2DIndependentNode Local;
};

// One local-solve step's record.
struct TzvMESHRotationRecord {
  TzvMESH2DNode* Node = nullptr;
  TzvMESHFlattener* Flattener = nullptr;
  double Moment = 0.0;
  double MeanCosine = 0.0;
  double Ratio = 0.0;
  TmvTransform Rotation = Identity();
};

struct TzvMESHTranslationRecord {
  TzvMESH2DNode* Node = nullptr;
  TzvMESHFlattener* Flattener = nullptr;
  double Shift = 0.0;
  TmvTransform Translation = Identity();
};

class TzvMESH2DNode : public TzvMESHBase {
 public:
  explicit TzvMESH2DNode(const TmvPoint& position);
  TzvMESH2DNode(const TzvMESH2DNode&) = delete;
  TzvMESH2DNode& operator=(const TzvMESH2DNode&) = delete;
  // From a pool of huge-page chunks, like the nexts.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  // Edges.
  int Index() const { return fIndex; }  // position in the mesh's Nodes
  int NextCount() const { return static_cast<int>(Nexts.size()); }
  TzvMESH2DNext* Next(int i) const { return Nexts[static_cast<std::size_t>(i)].get(); }
  TzvMESH2DNext* NextWrapped(int i) const;
  TzvMESH2DNode* Neighbour(int i) const { return Next(i)->Neighbour; }
  void SetNeighbour(int i, TzvMESH2DNode* node) { Next(i)->Neighbour = node; }
  TzvMESH2DNode* NeighbourWrapped(int i) const;
  bool IsInterior() const { return Interior; }
  static TmvPoint LocalOrigin() { return Origin(); }

  // Placement.
  void SetPlacement(TmvMESHConnectedIdealTransform* transform, TzvMESHFlattener& flattener);
  TmvTransform PlacementMatrix() const;
  bool IsPlaced() const { return Placement != nullptr; }
  TmvPoint PlacedOrigin() const;
  TzvMESH2DIdeal* PlacementIdeal() const;
  TzvMESH2DIdeal* PlacementReverseIdeal() const;
  const TmvTransform& GetCorrection() const { return Correction; }
  void SetCorrection(const TmvTransform& m) {
    Correction = m;
    WorldDirty = true;
  }
  // The cached matrix; valid until the node's correction or placement changes.
  const TmvTransform& WorldMatrix() const;
  TmvPoint FlatPosition() const;
  static TmvVector UpAxis() { return MakeVector(0, 0, 1); }
  static TmvVector StrainDirection() { return UpAxis(); }
  TmvPoint FlatPoint() const { return FlatPosition(); }

  // Strain.
  double AverageStrain() const;
  double PeakEdgeStrain() const;
  double Strain() const;

  // Counts and border walking.
  void UpdateNeighbourCount();
  int CountNeighbours() const;
  bool AllNeighbours() const { return CountNeighbours() == NextCount(); }
  void PublishIdeals(TzvMESHFlattener& flattener);
  int FirstAfterGap() const;
  TzvMESH2DNode* NextBorderNode() const;
  bool HasCoincidentNeighbour() const;
  void NeighbourRun(int& first, int& last) const;
  void SolveLocally(TzvMESHFlattener& flattener);
  void ResetCorrection();
  void SnapshotStrain() { StrainSnapshot = AverageStrain(); }
  void ShrinkIdeals();
  void Unplace(TzvMESHFlattener& flattener);
  void Detach(TzvMESHFlattener& flattener) { SetPlacement(nullptr, flattener); }
  void ScalePosition(const TmvPoint& centre, double factor);
  TzvMESH2DNext* AddNext(TzvMESH2DNode* neighbour);
  bool HasNeighbour(const TzvMESH2DNode* node) const { return IndexOfNeighbour(node) >= 0; }
  TzvMESH2DNext* NextTo(const TzvMESH2DNode* node) const;  // O(degree)
  int IndexOfNext(const TzvMESH2DNext* edge) const;
  bool OwnsNext(const TzvMESH2DNext* edge) const { return edge && edge->Owner == this; }
  int IndexOfNeighbour(const TzvMESH2DNode* node) const;
  bool OwnsIdeal(const TzvMESH2DIdeal* ideal) const { return ideal && OwnsNext(ideal->Next); }

  // Ideal exchange.
  void ReceiveIdeal(TzvMESH2DIdeal* ideal, TzvMESHFlattener& flattener);
  void WithdrawIdeal(TzvMESH2DIdeal* ideal, TzvMESHFlattener& flattener);
  int ReceivedCount() const { return static_cast<int>(ReceivedIdeals.size()); }
  TzvMESH2DIdeal* Received(int i) const { return ReceivedIdeals[static_cast<std::size_t>(i)]; }
  bool HasReceived(const TzvMESH2DIdeal* ideal) const;
  bool HasAnyReceived() const { return !ReceivedIdeals.empty(); }
  TzvMESH2DIdeal* ReceivedFrom(const TzvMESH2DNode* node) const;
  void AcceptIdeal(TzvMESH2DIdeal* ideal, TzvMESHFlattener& flattener);
  void RemoveAccepted(const TzvMESH2DIdeal* ideal);
  int AcceptedCount() const { return static_cast<int>(AcceptedIdeals.size()); }
  TzvMESH2DIdeal* Accepted(int i) const { return AcceptedIdeals[static_cast<std::size_t>(i)]; }
  bool HasAccepted(const TzvMESH2DIdeal* ideal) const;
  void ClearAccepted() { AcceptedIdeals.clear(); }
  void OfferNeighbours(TzvMESHFlattener& flattener);

  // Angles (3D, radians).
  double AngleBetweenNeighbours(const TzvMESH2DNode* p, const TzvMESH2DNode* q) const;
  TmvVector LocalDirectionTo(const TzvMESH2DNode* node) const;
  double InteriorAngleOf(const TzvMESH2DNode* node) const;  // O(degree)
  double AngleSum() const;
  double AngleScale() const;
  double BorderAngleOf(const TzvMESH2DNode* node) const;  // O(degree)
  double AngleOf(const TzvMESH2DNode* node) const;
  TzvMESH2DNext* DirectionAtAngle(double angle, TmvVector& direction) const;
  TzvMESH2DNext* InteriorDirectionAtAngle(double angle, TmvVector& direction) const;
  TzvMESH2DNext* BorderDirectionAtAngle(double angle, TmvVector& direction) const;

  // Local ideals and placement.
  void ComputeLocalIdeals();
  void ComputeInteriorIdeals();
  void ComputeBorderIdeals();
  void Place(TzvMESHFlattener& flattener);
  void PlaceAsSeed(TzvMESHFlattener& flattener);
  void PlaceFromIdeal(TzvMESHFlattener& flattener);
  void PlaceBy(TzvMESHFlattener& flattener, TzvMESH2DIdeal* ideal);
  TzvMESH2DIdeal* FirstReceived() const { return ReceivedIdeals.empty() ? nullptr : ReceivedIdeals.front(); }
  void ClearCorrection() { ResetCorrection(); }
  void InvalidatePlacement() { PlacementDirty = true; }
  void Invalidate() { InvalidatePlacement(); }
  void MoveFlat(const TmvPoint& centre, double factor);

  // Local solve.
  bool SolveRotation(TzvMESHRotationRecord& record);
  void ApplyRotation(const TmvTransform& m) { ApplyMotion(m); }
  // One rotation step; false when the node did not turn.
  bool RotateStep(TzvMESHFlattener& flattener);
  void Rotate(TzvMESHFlattener& flattener);
  bool SolveTranslationEntry(TzvMESHTranslationRecord& record) { return SolveTranslation(record); }
  bool SolveTranslation(TzvMESHTranslationRecord& record);
  bool SolveTranslationByEdges(TzvMESHTranslationRecord& record);
  void ApplyTranslation(const TmvTransform& m) { ApplyMotion(m); }
  void TranslateStep(TzvMESHFlattener& flattener);
  void Translate(TzvMESHFlattener& flattener) { TranslateStep(flattener); }
  void Relax(TzvMESHFlattener& flattener) { SolveLocally(flattener); }
  bool IdealOffset(const TzvMESH2DIdeal* ideal, TmvVector& v) const;
  TmvTransform CorrectionFor(const TmvTransform& motion) const;
  void ApplyMotion(const TmvTransform& motion);

  // Drawing and reports.
  void DrawLines(TzvCADStream& stream) const;
  void DrawSenders(TzvCADStream& stream) const;
  void DrawIdeals(TzvCADStream& stream) const;
  void DrawCell(TzvCADStream& stream) const;
  void DrawStrain(TzvCADStream& stream) const;
  void DrawSenderTargets(TzvCADStream& stream) const;
  void ReportStrain(TzvStream& report) const;
  void ReportPosition(TzvStream& report) const;
  void ReportIdeals(TzvStream& report) const;

  // The fields the flattener reads at every placement come first, with the
  // index and the cache flags, away from the matrices: looking at a node then
  // touches fewer cache lines.
  TmvMESHConnectedIdealTransform* Placement = nullptr;
  std::vector<std::unique_ptr<TzvMESH2DNext>> Nexts;
  std::vector<TzvMESH2DIdeal*> ReceivedIdeals;
  std::vector<TzvMESH2DIdeal*> AcceptedIdeals;
  std::uint32_t NeighbourCount = 0;
  bool Interior = true;
  std::int32_t Level = -1;

 private:
  friend class TmvMESHConnectedIdealTransform;
  friend class TzvMESHFlatMesh;
  std::int32_t fIndex = -1;
  mutable bool PlacementDirty = true;
  mutable bool InverseDirty = true;
  mutable bool WorldDirty = true;
  mutable bool PlacementInputsKnown = false;

 public:
  TzvMESHFlatMesh* Mesh = nullptr;
  TmvPoint Position;
  double StrainSnapshot = 0.0;

 private:
  // Local correction applied before the placement; change it through SetCorrection,
  // ResetCorrection or ApplyMotion, which keep the caches below right.
  TmvTransform Correction = Identity();
  // Caches, each recomputed on the first read after what it depends on changed, so
  // that every read yields exactly the value a fresh computation would give at that
  // moment: the placement transform's matrix (see TmvMESHConnectedIdealTransform)
  // with the inputs it was computed from, its inverse, and the world matrix
  // Correction * placement.
  mutable TmvTransform PlacementCache = Identity();
  mutable TmvMESHConnectedIdealTransform::Inputs PlacementInputs{};
  mutable TmvTransform PlacementInverse = Identity();
  mutable TmvTransform WorldCache = Identity();
};

// One border loop, nodes in walking order.
class TzvMESHBorder : public TzvEventObject {
 public:
  int NodeCount() const { return static_cast<int>(Nodes.size()); }
  TzvMESH2DNode* Node(int i) const { return Nodes[static_cast<std::size_t>(i)]; }
  TzvMESH2DNode* NodeWrapped(int i) const;
  double IdealPerimeter() const;
  double FlatPerimeter() const;
  void Add(TzvMESH2DNode* node) { Nodes.push_back(node); }
  bool Contains(const TzvMESH2DNode* node) const;  // O(border length)
  void Draw(TzvCADStream& stream) const;

  std::vector<TzvMESH2DNode*> Nodes;
};

// Options access shared by the flat mesh and the mesh part.
class TzvMESHAbstractMesh : public TzvEventObject {
 public:
  // Raised by RaiseChanged with its two values.
  static constexpr TzvSignalTag SignalChanged{"Changed"};

  virtual ~TzvMESHAbstractMesh() = default;

  virtual double Thickness() const;
  virtual bool Curvature() const;
  virtual int Passes() const;
  virtual int UnfoldType() const;
  virtual bool Relaxation() const;
  virtual bool AutoCut() const;
  virtual bool AutoPieces() const;
  virtual double StrainLimit() const;
  virtual int NodeIterations() const;  // always the global "Mesh Node Iterations"
  virtual double DampingFactor() const;  // always the global "Mesh Damping Factor"
  virtual void AssignOptions(const TzvMESHAbstractMesh& other) { Options = other.Options; }
  virtual void ScaleModel(const TmvPoint& centre, double factor);
  virtual void OptionsChanged() { RaiseChanged(0, 0); }
  virtual void RaiseChanged(int a, int b);
  virtual void ReportOptions(TzvStream& report) const;

  TzvMESHOptionsData Options;
};

class TzvMESHFlatMesh : public TzvMESHAbstractMesh {
 public:
  TzvMESHFlatMesh();
  ~TzvMESHFlatMesh() override;
  TzvMESHFlatMesh(const TzvMESHFlatMesh&) = delete;
  TzvMESHFlatMesh& operator=(const TzvMESHFlatMesh&) = delete;

  void ScaleModel(const TmvPoint& centre, double factor) override;
  void ReportOptions(TzvStream& report) const override;

  bool HasDrawItem(int i) const { return i >= 0 && i <= 7 && (DrawSet >> i) & 1u; }
  void SetDrawItem(int i, bool on);
  TzvMESH2DNode* Node(int i) const { return Nodes[static_cast<std::size_t>(i)].get(); }
  int NodeCount() const { return static_cast<int>(Nodes.size()); }
  double FlatPerimeter() const;
  double IdealPerimeter() const;
  double PerimeterRatio() const;
  int BorderCount() const { return static_cast<int>(Borders.size()); }
  TzvMESHBorder* Border(int i) const { return Borders[static_cast<std::size_t>(i)].get(); }
  void FreeBorders();
  void AddBorder(std::unique_ptr<TzvMESHBorder> border);
  bool OnBorder(const TzvMESH2DNode* node) const;  // O(1) after BuildBorders
  TzvMESH2DNode* NextBorderStart() const;          // O(nodes)
  void ComputeMeanEdgeLength();
  void BuildBorders();  // O(nodes + edges)
  void UpdateNeighbourCounts();
  void ShrinkAllIdeals();
  void Clear();
  void ResetPlacement(TzvMESHFlattener& flattener);
  void Finish();
  void WatchDrawOptions();
  TzvMESH2DNode* AddNode(std::unique_ptr<TzvMESH2DNode> node);
  bool ComputeAllLocalIdeals(TzvMESHProgresser& progresser);
  bool FlattenPlain(TzvMESHPattern* pattern, TzvMESHProgresser* progresser, TzvStream* report);
  void ResetAllCorrections();
  void ScaleFlat(const TmvPoint& centre, double factor);
  void SnapshotAllStrain();
  TzvMESH2DNode* FindNode(const void* source) const;  // O(nodes)

  void Draw(TzvCADStream& stream) const;
  void DrawLines(TzvCADStream& stream) const;
  void DrawBorders(TzvCADStream& stream) const;
  void DrawIdeals(TzvCADStream& stream) const;
  void DrawStrain(TzvCADStream& stream) const;
  void ReportMesh(TzvStream& report) const;
  void ReportResidualStrain(TzvStream& report) const;
  void ReportDistances(TzvStream& report) const;

  std::vector<std::unique_ptr<TzvMESH2DNode>> Nodes;
  std::uint8_t DrawSet = 0x0F;  // bit 4: the strain map (ZelMeshStrainMap.h), off at first
  std::vector<std::unique_ptr<TzvMESHBorder>> Borders;
  double MeanEdgeLength = 0.0;
  TmvMESHConnectedIdealTransform SeedTransform;

 private:
  // Per node: on some border (kept by BuildBorders so that OnBorder is O(1)).
  std::vector<bool> BorderMember;
};
