#pragma once
// The face model: planar faces whose shared sides are paired into ridges, whose ridge ends are
// grouped into nodes (one node per fan of faces around a vertex), with the closed loops of
// unshared sides (borders) and the splitting of a set of faces into connected models.
//
// Connectivity is topological and directional: two faces meet only through a ridge, and a ridge
// pairs two edges that run between the same two positions in opposite directions (within the
// system tolerance of 1e-9). Faces are never re-oriented.
//
// Memory. A model may hold millions of elements, so elements are compact:
// - Faces (with their points and edges in one block), ridges (with their two ends inside) and
//   nodes are placed in an arena shared by every model that holds elements made in it; an
//   element's storage is given back when the arena goes, not when the element is destroyed.
// - The links the model keeps consistent when an element goes (edge->ridge, ridge->edges,
//   ridge end->node, the model's lists, node ends) are direct back-links maintained by the
//   elements' destructors instead of per-element deletion subscriptions: same observable
//   behaviour, no signal bookkeeping per element.
// - Points, edges and ridge ends are parts of their face or ridge: they live and die with it and
//   nothing subscribes to them, so they are plain objects, not event objects (twelve 32-byte
//   event-object headers per triangle would double the model's size). Faces, ridges, nodes,
//   borders, groups and models are event objects.
// - A point's in/out edges, an edge's face and start/end points, and a ridge end's ridge are
//   derived from their positions in the face block or the ridge instead of being stored.
// - The link slot `Tag` sits on faces, ridges and nodes (TzvFACModelBase), the elements other
//   layers attach data to; points, edges and ridge ends carry none.
// Element lists are index-addressed and keep creation order; removing an element leaves a hole
// that the next indexed access closes, so moving a whole model element by element stays linear.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "facemodel/ZelFaceModelArena.h"
#include "facemodel/ZelFaceModelEndList.h"
#include "foundation/ZelLine.h"
#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"

class MeshPartyp;
class TzvFACImporter;
class TzvFACModel;
class TzvFACFace;
class TzvFACEdge;
class TzvFACPoint;
class TzvFACRidge;
class TzvFACRidgeEnd;
class TzvFACNode;
class TzvFACBorder;
class TzvFACGroup;
class TzvFACArena;
class TzvCADStream;
class TzvPickRegistry;
class TzvStream;
class TzvFACOpenRidgeIndex;

// ---------------------------------------------------------------------------------------------
// Face data: the record in which a face travels from a reader to the model (copied by value).

struct TzvFACFaceData {
  static constexpr int kMaxCorners = 4;

  int32_t CornerCount = 0;
  TmvPoint Corners[kMaxCorners];
  std::string Name;  // group (layer) name; empty for none

  // CornerCount = 0 and an empty name.
  void Clear();
  // Appends p unless it equals a stored corner (SamePoint) or all four slots are used; returns
  // the new index, or -1 when nothing was stored.
  int AddPoint(const TmvPoint& p);
  // The index of the first corner equal to p, else AddPoint(p).
  int AddOrFindPoint(const TmvPoint& p);
  // Cyclic index (any integer; wrapped into the used corners). Needs CornerCount > 0.
  TmvPoint GetCorner(int i) const;
  void SetCorner(int i, const TmvPoint& p);
  int IndexOfPoint(const TmvPoint& p) const;  // -1 when absent
  bool ContainsPoint(const TmvPoint& p) const { return IndexOfPoint(p) >= 0; }
  // LineFromPoints(corner i, corner i + 1), cyclic.
  TmvLine GetSideLineOf(int i) const;
  // At least three corners, no two equal, and no corner on the infinite line through its two
  // predecessors (cyclic, so the wrap-around corners are tested too).
  bool IsValid() const;
};

// Any object that yields a corner polygon (used to make faces without face data or a group).
class TzvFACPolygonSource {
 public:
  virtual ~TzvFACPolygonSource() = default;
  virtual int PolygonCornerCount() const = 0;
  virtual TmvPoint PolygonCorner(int i) const = 0;
};

// A receiver of corner polygons (DrawPolygon, EmitFacePolygons).
class TzvFACPolygonSink {
 public:
  virtual ~TzvFACPolygonSink() = default;
  virtual void SetLayer(std::string_view layerName) = 0;
  virtual void Polygon(const TmvPoint* corners, int count) = 0;
  virtual void CloseItem() = 0;
};

// One edge of one face at one vertex: AtEnd is false when the vertex is the edge's start point.
struct TzvFACEdgeCursor {
  TzvFACEdge* Edge = nullptr;
  bool AtEnd = false;
};

// StepInFace: the face's other edge at the same vertex. CrossRidge: the neighbouring face's edge
// at the same vertex (none on an open ridge). RotateAroundVertex: CrossRidge, then StepInFace.
TzvFACEdgeCursor StepInFace(const TzvFACEdgeCursor& c);
TzvFACEdgeCursor CrossRidge(const TzvFACEdgeCursor& c);
TzvFACEdgeCursor RotateAroundVertex(const TzvFACEdgeCursor& c);

// ---------------------------------------------------------------------------------------------
// Element bases

class TzvFACBase : public TzvEventObject {
 public:
  TzvFACBase() = default;
  TzvFACBase(const TzvFACBase&) = delete;
  TzvFACBase& operator=(const TzvFACBase&) = delete;
};

class TzvFACModelBase : public TzvFACBase {
  // The two small fields come first so that they fill the event object's tail padding.
 public:
  uint8_t ModelFlags = 0;  // no defined use

 protected:
  template <class T>
  friend class TzvFACElementList;
  uint32_t fListIndex = 0;  // position in the model's list (exact when the list has no holes)

 public:
  // A pointer-sized slot for other layers (the flat-mesh conversion keeps its node here).
  void* Tag = nullptr;
};

// The model's ordered list of one element class (faces, ridges or nodes). Not owning by itself:
// the model destroys its elements. Holes left by removals are closed on the next indexed access;
// At(0) skips leading holes without closing them, which keeps "take the first face until the
// model is empty" linear.
template <class T>
class TzvFACElementList {
 public:
  int Count() const { return static_cast<int>(fLive); }
  bool IsEmpty() const { return fLive == 0; }
  T* At(int i);  // nullptr outside 0..Count()-1
  int IndexOf(const T* item);  // -1 when not listed
  void Add(T* item);
  void Remove(T* item);  // item must be listed here
  void Reserve(size_t n) { fItems.reserve(n); }
  void ShrinkToFit() { fItems.shrink_to_fit(); }

 private:
  void Compact();
  TzvBigVector<T*> fItems;
  uint32_t fLive = 0;
  uint32_t fHead = 0;   // no live item before this slot
  bool fHoles = false;
};

// ---------------------------------------------------------------------------------------------
// Elements

class TzvFACPoint final {
 public:
  TzvFACFace* Face() const { return fFace; }
  TzvFACEdge* InEdge() const;   // the face's edge that ends here
  TzvFACEdge* OutEdge() const;  // the face's edge that starts here
  TmvPoint Position() const { return {fPos[0], fPos[1], fPos[2], 1.0}; }
  TzvFACModel* Model() const;
  TzvFACPoint* NextPoint() const;
  TzvFACPoint* PriorPoint() const;
  int Index() const;  // corner index in the face

 private:
  friend class TzvFACFace;
  TzvFACPoint(TzvFACFace* face, const TmvPoint& position);
  TzvFACPoint(const TzvFACPoint&) = delete;
  TzvFACPoint& operator=(const TzvFACPoint&) = delete;
  TzvFACFace* fFace;
  double fPos[3];
};

class TzvFACEdge final {
 public:
  static constexpr int kNoOpenRidgeSearch = 0;  // flag: paired only by the local probe

  TzvFACFace* Face() const;  // derived: the edges sit at a fixed offset in their face's block
  TzvFACRidge* Ridge() const { return fRidge; }
  TzvFACPoint* StartPoint() const;
  TzvFACPoint* EndPoint() const;
  TzvFACModel* Model() const;
  bool HasFlag(int bit) const { return bit >= 0 && bit < 8 && (fFlags >> bit) & 1; }
  void SetFlag(int bit, bool on);
  TzvFACPoint* PointOnSide(int side) const { return side == 1 ? EndPoint() : StartPoint(); }
  TmvPoint GetStartPosition() const;
  TmvPoint GetEndPosition() const;
  TzvFACEdge* PriorEdge() const;
  TzvFACEdge* NextEdge() const;
  TzvFACEdge* PartnerEdge() const;
  TmvPoint GetPosition(int side) const { return PointOnSide(side)->Position(); }
  TmvLine GetLine() const;
  int Index() const;      // position in its face
  int FaceIndex() const;  // position of its face in the model; O(faces) after removals
  void AssignRidge(TzvFACImporter* builder, TzvFACRidge* ridge);
  void SetRidge(TzvFACRidge* ridge) { fRidge = ridge; }
  // The one candidate reached by crossing two ridges around each vertex of this edge.
  TzvFACRidge* FindNeighbourRidge(const TmvLine& line) const;
  // The first open ridge, in list order, whose first edge has this line (builder's open-ridge
  // list with "ImportModelCombine", else the model's ridges); none for NoOpenRidgeSearch edges.
  TzvFACRidge* FindOpenRidge(TzvFACImporter* builder, const TmvLine& line) const;
  // Closes the partner's open ridge or opens a new one; returns the edge's ridge.
  TzvFACRidge* ConnectRidge(TzvFACImporter* builder);

 private:
  friend class TzvFACFace;
  friend class TzvFACRidge;
  TzvFACEdge(TzvFACImporter* builder, uint32_t index);
  TzvFACEdge(const TzvFACEdge&) = delete;
  TzvFACEdge& operator=(const TzvFACEdge&) = delete;
  ~TzvFACEdge();
  TzvFACRidge* fRidge = nullptr;
  uint8_t fFlags = 0;
  uint32_t fIndex;  // position in the face (fits beside the flags; the walks use it constantly)
};

class TzvFACRidgeEnd final {
 public:
  TzvFACRidge* Ridge() const;  // derived: the two ends are members of their ridge
  int Side() const { return fSide; }
  TzvFACNode* Node() const { return fNode; }
  TzvFACModel* Model() const;
  TmvPoint GetPosition() const;
  void AttachToNode(TzvFACImporter* builder, TzvFACNode* node);
  void SetNode(TzvFACNode* node) { fNode = node; }
  int RidgeIndex() const;
  TzvFACRidgeEnd* OppositeEnd() const;
  TmvLine GetLine() const;
  TzvFACEdgeCursor ForwardCursor() const;   // the ridge's edge leaving the vertex
  TzvFACEdgeCursor BackwardCursor() const;  // the ridge's edge arriving at the vertex
  TzvFACEdgeCursor CursorOnSide(bool backward) const { return backward ? BackwardCursor() : ForwardCursor(); }
  TzvFACEdge* ForwardEdge() const { return ForwardCursor().Edge; }
  TzvFACEdge* BackwardEdge() const { return BackwardCursor().Edge; }
  TzvFACEdge* EdgeOnSide(bool backward) const { return CursorOnSide(backward).Edge; }
  TzvFACFace* ForwardFace() const;
  TzvFACFace* BackwardFace() const;
  TzvFACFace* FaceOnSide(bool backward) const { return backward ? BackwardFace() : ForwardFace(); }
  TzvFACEdgeCursor FirstFanCursor() const;
  TzvFACEdgeCursor LastFanCursor() const;
  TzvFACNode* FindFanNode() const;
  bool ConnectNode(TzvFACImporter* builder);
  bool IsBorderStart() const { return ForwardEdge() && !BackwardEdge(); }
  bool BorderSide() const { return !IsBorderStart(); }
  TzvFACRidgeEnd* NextBorderEnd() const;
  bool InBorder() const { return fInBorder; }  // listed by some border of the model

 private:
  friend class TzvFACRidge;
  friend class TzvFACBorder;
  friend class TzvFACModel;
  friend class TzvFACNode;
  friend class TzvFACFanWalk;
  explicit TzvFACRidgeEnd(int side) : fSide(static_cast<uint8_t>(side)) {}
  TzvFACRidgeEnd(const TzvFACRidgeEnd&) = delete;
  TzvFACRidgeEnd& operator=(const TzvFACRidgeEnd&) = delete;
  ~TzvFACRidgeEnd();
  TzvFACNode* fNode = nullptr;
  uint8_t fSide;
  bool fInBorder = false;
  // While the builder connects nodes: 1 + the index of the node this end will join (its fan's
  // node, made by an earlier end of the fan); 0 otherwise. Fits the padding beside the flags.
  uint32_t fFanMark = 0;
};

class TzvFACRidge final : public TzvFACModelBase {
 public:
  TzvFACModel* Model() const { return fModel; }
  TzvFACEdge* FirstEdge() const { return fFirstEdge; }
  TzvFACEdge* SecondEdge() const { return fSecondEdge; }
  TzvFACRidgeEnd* StartEnd() { return &fEnds[0]; }
  TzvFACRidgeEnd* EndEnd() { return &fEnds[1]; }
  const TzvFACRidgeEnd* StartEnd() const { return &fEnds[0]; }
  const TzvFACRidgeEnd* EndEnd() const { return &fEnds[1]; }
  bool IsOpen() const { return fSecondEdge == nullptr; }

  void AssignFirstEdge(TzvFACImporter* builder, TzvFACEdge* edge);
  void AssignSecondEdge(TzvFACImporter* builder, TzvFACEdge* edge);
  void SetFirstEdge(TzvFACEdge* edge) { fFirstEdge = edge; }
  void SetSecondEdge(TzvFACEdge* edge) { fSecondEdge = edge; }
  TzvFACEdge* EdgeByIndex(int i) const { return i == 1 ? fSecondEdge : fFirstEdge; }
  TzvFACFace* FirstFace() const;
  TzvFACFace* SecondFace() const;
  TzvFACFace* FaceByIndex(int i) const { return i == 1 ? SecondFace() : FirstFace(); }
  // FirstEdge's line, else SecondEdge's; false (line untouched) when the ridge has no edge.
  bool GetLine(TmvLine& line) const;
  TmvPoint GetStartPosition() const;
  TmvPoint GetEndPosition() const;
  TmvPoint GetPosition(int side) const { return side == 1 ? GetEndPosition() : GetStartPosition(); }
  TzvFACRidgeEnd* End(int side) { return &fEnds[side == 1 ? 1 : 0]; }
  TzvFACNode* StartNode() const { return fEnds[0].fNode; }
  TzvFACNode* EndNode() const { return fEnds[1].fNode; }
  TzvFACNode* Node(int side) const { return side == 1 ? EndNode() : StartNode(); }
  int Index() const;  // position in the model's ridges
  TzvFACRidgeEnd* EndAtCursor(const TzvFACEdgeCursor& cursor);
  bool ConnectNodes(TzvFACImporter* builder);
  TzvFACEdge* PartnerOf(const TzvFACEdge* edge) const;
  // The second edge becomes the first and the two ends exchange roles.
  void SwapEdges();
  bool FacesAway(const TmvVector& v) const;
  // Cuts the model open along this closed ridge; false (nothing changed) for an open ridge.
  bool Separate();
  // A line from start to end.
  void Draw(TzvCADStream& stream) const;

 private:
  friend class TzvFACModel;
  friend class TzvFACEdge;
  friend class TzvFACRidgeEnd;
  TzvFACRidge(TzvFACImporter* builder, TzvFACEdge* first, TzvFACEdge* second, TzvFACModel* model);
  ~TzvFACRidge() override;
  TzvFACModel* fModel;
  TzvFACEdge* fFirstEdge = nullptr;
  TzvFACEdge* fSecondEdge = nullptr;
  TzvFACRidgeEnd fEnds[2];
};

// An end finds its ridge from the offset of the ends in the ridge. The ridge is not a
// standard-layout class, but it has no virtual base, so the member's offset is fixed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
inline TzvFACRidge* TzvFACRidgeEnd::Ridge() const {
  const TzvFACRidgeEnd* first = this - fSide;  // fEnds[0]
  return reinterpret_cast<TzvFACRidge*>(reinterpret_cast<char*>(const_cast<TzvFACRidgeEnd*>(first)) -
                                        offsetof(TzvFACRidge, fEnds));
}
#pragma GCC diagnostic pop

class TzvFACNode final : public TzvFACModelBase {
 public:
  TzvFACModel* Model() const { return fModel; }
  int RidgeEndCount() const { return static_cast<int>(fEnds.size()); }
  TzvFACRidgeEnd* RidgeEnd(int i) const;  // cyclic index; none when the node has no ends
  TzvFACRidgeEnd* FarEnd(int i) const { return RidgeEnd(i)->OppositeEnd(); }
  TmvPoint GetPosition() const { return RidgeEnd(0)->GetPosition(); }
  int Index() const;
  int Valence() const { return RidgeEndCount(); }
  TzvFACNode* Neighbour(int i) const { return FarEnd(i)->Node(); }
  TzvFACRidgeEnd* FirstForwardOpenEnd() const;
  TzvFACRidgeEnd* FirstBackwardOpenEnd() const;
  TzvFACRidgeEnd* NextEnd(const TzvFACRidgeEnd* end) const;
  bool TryNextEnd(const TzvFACRidgeEnd* end, TzvFACRidgeEnd*& next) const;
  TzvFACRidgeEnd* PriorEnd(const TzvFACRidgeEnd* end) const;
  bool TryPriorEnd(const TzvFACRidgeEnd* end, TzvFACRidgeEnd*& prior) const;
  void SortEnds(TzvFACImporter* builder);
  void AddEnd(TzvFACRidgeEnd* end) { fEnds.push_back(end); }
  void RemoveEnd(TzvFACRidgeEnd* end);
  void InsertEnd(int i, TzvFACRidgeEnd* end);
  bool IsNeighbour(const TzvFACNode* node) const;
  bool IsBorder() const;
  TzvFACRidgeEnd* EndTowards(const TzvFACNode* node) const;
  std::span<TzvFACRidgeEnd* const> RidgeEnds() const { return fEnds.View(); }
  // Marker size of the node entities.
  static constexpr double kEntitySize = 1.0;
  // A node entity at the node's position whose source is `tag`, added to the stream (the pick
  // callbacks of the node-selection mode).
  void AddTaggedEntity(TzvCADStream& stream, TzvEventObject* tag) const;
  void DrawRidges(TzvCADStream& stream) const;
  void AddEntity(TzvCADStream& stream) const;
  // Hands the registry of the node-selection mode this node with its AddTaggedEntity.
  void RegisterPick(TzvPickRegistry& registry);

 private:
  friend class TzvFACModel;
  friend class TzvFACRidgeEnd;
  friend class TzvFACRidge;
  TzvFACNode(TzvFACModel* model) : fModel(model) {}
  ~TzvFACNode() override;
  TzvFACModel* fModel;
  TzvFACEndList fEnds;
};

class TzvFACFace final : public TzvFACModelBase {
 public:
  static constexpr int kNormalValid = 0;  // flag: Normal holds the current normal

  TzvFACModel* Model() const { return fModel; }
  TzvFACGroup* Group() const { return fGroup; }
  uint8_t Flags() const { return fFlags; }
  TzvFACPoint* PointAt(int i) const;  // 0..PointCount()-1
  int PointCount() const { return static_cast<int>(fPointCount); }
  TzvFACEdge* EdgeAt(int i) const;  // 0..EdgeCount()-1
  int EdgeCount() const { return static_cast<int>(fEdgeCount); }
  TmvPoint GetPosition(int i) const;  // cyclic index
  TmvLine GetSideLine(int i, int direction) const;
  TmvVector GetSideDirection(int i, int direction) const { return GetSideLine(i, direction).direction; }
  TmvVector GetNormal();
  int Index() const;  // position in the model's faces
  void SetGroup(TzvFACGroup* group) { fGroup = group; }
  int EdgeIndex(const TzvFACEdge* edge) const;
  bool ConnectRidges(TzvFACImporter* builder);
  static double PlaneAngle(const TmvVector& v);
  double CornerAngle(int i, const TmvVector& normal) const;
  TmvVector ComputeNormal() const;
  // The first four corners without repeats and an empty name; false for more than four corners.
  bool GetFaceData(TzvFACFaceData& data) const;
  bool PointsAway(const TmvVector& v);
  void DrawPolygon(TzvFACPolygonSink& sink) const;
  // A face entity over the closed corner polygon whose source is `tag`, added to the stream.
  void AddTaggedEntity(TzvCADStream& stream, TzvEventObject* tag) const;
  // One line per edge, start to end, in edge order.
  void DrawEdges(TzvCADStream& stream) const;
  // Hands the registry of the face-selection mode this face with its AddTaggedEntity.
  void RegisterPick(TzvPickRegistry& registry);

 private:
  friend class TzvFACModel;
  friend class TzvFACPoint;
  friend class TzvFACEdge;
  TzvFACFace(TzvFACModel* model, int capacity);
  ~TzvFACFace() override;
  void AddPoint(const TmvPoint& position);
  void AddEdge(TzvFACImporter* builder);
  // The face's block: the face, then room for fCapacity edges, then for fCapacity points. The
  // edges come first so that an edge finds its face from its own index alone.
  static size_t EdgesOffset();
  static size_t PointsOffset(uint32_t capacity);
  static size_t BlockSize(uint32_t capacity);
  TzvFACPoint* Points() const;
  TzvFACEdge* Edges() const;
  TzvFACModel* fModel;
  TzvFACGroup* fGroup = nullptr;
  double fNormal[3] = {0, 0, 0};
  uint32_t fCapacity;
  uint32_t fPointCount = 0;
  uint32_t fEdgeCount = 0;
  uint8_t fFlags = 0;
};

inline size_t TzvFACFace::EdgesOffset() {
  return (sizeof(TzvFACFace) + alignof(TzvFACEdge) - 1) / alignof(TzvFACEdge) * alignof(TzvFACEdge);
}
inline size_t TzvFACFace::PointsOffset(uint32_t capacity) {
  const size_t end = EdgesOffset() + sizeof(TzvFACEdge) * capacity;
  return (end + alignof(TzvFACPoint) - 1) / alignof(TzvFACPoint) * alignof(TzvFACPoint);
}
inline size_t TzvFACFace::BlockSize(uint32_t capacity) { return PointsOffset(capacity) + sizeof(TzvFACPoint) * capacity; }
inline TzvFACPoint* TzvFACFace::Points() const {
  return reinterpret_cast<TzvFACPoint*>(reinterpret_cast<char*>(const_cast<TzvFACFace*>(this)) + PointsOffset(fCapacity));
}
inline TzvFACEdge* TzvFACFace::Edges() const {
  return reinterpret_cast<TzvFACEdge*>(reinterpret_cast<char*>(const_cast<TzvFACFace*>(this)) + EdgesOffset());
}
inline TzvFACFace* TzvFACEdge::Face() const {
  return reinterpret_cast<TzvFACFace*>(reinterpret_cast<char*>(const_cast<TzvFACEdge*>(this - fIndex)) -
                                       TzvFACFace::EdgesOffset());
}

// The steps of the walks around a vertex (inline: the fan walks and partner probes call them
// millions of times). PriorEdge and NextEdge are StartPoint()->InEdge() and EndPoint()->OutEdge()
// without going through the points.
inline TzvFACEdge* TzvFACEdge::PriorEdge() const {
  if (fIndex > 0) return const_cast<TzvFACEdge*>(this) - 1;
  const TzvFACFace* f = Face();
  const bool closed = f->fEdgeCount == f->fPointCount;
  return closed ? const_cast<TzvFACEdge*>(this) + (f->fEdgeCount - 1) : nullptr;
}

inline TzvFACEdge* TzvFACEdge::NextEdge() const {
  const uint32_t k = fIndex + 1;
  const TzvFACFace* f = Face();
  if (k == f->fPointCount) return const_cast<TzvFACEdge*>(this) - fIndex;  // corner 0's edge
  return k < f->fEdgeCount ? const_cast<TzvFACEdge*>(this) + 1 : nullptr;
}

inline TzvFACEdge* TzvFACRidge::PartnerOf(const TzvFACEdge* edge) const {
  if (!edge) return nullptr;
  if (edge == fFirstEdge) return fSecondEdge;
  if (edge == fSecondEdge) return fFirstEdge;
  return nullptr;
}

inline TzvFACEdge* TzvFACEdge::PartnerEdge() const { return fRidge ? fRidge->PartnerOf(this) : nullptr; }

inline TzvFACRidgeEnd* TzvFACRidge::EndAtCursor(const TzvFACEdgeCursor& cursor) {
  if (!cursor.Edge) return nullptr;
  if (cursor.Edge == fFirstEdge) return cursor.AtEnd ? EndEnd() : StartEnd();
  if (cursor.Edge == fSecondEdge) return cursor.AtEnd ? StartEnd() : EndEnd();
  return nullptr;
}

class TzvFACGroup final : public TzvEventObject {
 public:
  TzvFACGroup(TzvFACModel* model, std::string name) : fModel(model), fName(std::move(name)) {}
  ~TzvFACGroup() override;
  TzvFACModel* Model() const { return fModel; }
  const std::string& Name() const { return fName; }

 private:
  friend class TzvFACModel;
  TzvFACModel* fModel;
  std::string fName;
};

class TzvFACBorder final : public TzvFACBase {
 public:
  explicit TzvFACBorder(TzvFACModel* model);
  ~TzvFACBorder() override;
  TzvFACModel* Model() const { return fModel; }
  int RidgeEndCount() const { return static_cast<int>(fEnds.size()); }
  TzvFACRidgeEnd* RidgeEnd(int i) const;  // cyclic index
  void AddEnd(TzvFACRidgeEnd* end);
  bool ContainsEnd(const TzvFACRidgeEnd* end) const;  // O(ends)
  // A closed polyline through the ends' positions; nothing for fewer than two ends.
  void Draw(TzvCADStream& stream) const;
  const std::vector<TzvFACRidgeEnd*>& RidgeEnds() const { return fEnds; }

 private:
  TzvFACModel* fModel;
  std::vector<TzvFACRidgeEnd*> fEnds;
};

// Moves one ridge's two faces apart (see TzvFACRidge::Separate).
class TzvFACRidgeSeparateProcessor final : public TzvFACBase {
 public:
  TzvFACRidgeSeparateProcessor(TzvFACModel* model, TzvFACRidge* ridge) : fModel(model), fRidge(ridge) {}
  bool Execute();
  bool Run() { return Execute(); }

 private:
  TzvFACModel* fModel;
  TzvFACRidge* fRidge;
  std::vector<TzvFACRidgeEnd*> fStartEnds;
  std::vector<TzvFACRidgeEnd*> fEndEnds;
};

// ---------------------------------------------------------------------------------------------
// The model

class TzvFACModel : public TzvEventObject {
 public:
  static constexpr int kBordersBuilt = 0;

  TzvFACModel();
  // A model whose elements go to the given arena (shared by the models of one build).
  explicit TzvFACModel(const std::shared_ptr<TzvFACArena>& arena);
  // Sub-model: moves the faces of the list, with their ridges and nodes, out of source.
  TzvFACModel(TzvFACModel& source, const std::vector<TzvFACFace*>& faces);
  ~TzvFACModel() override;
  TzvFACModel(const TzvFACModel&) = delete;
  TzvFACModel& operator=(const TzvFACModel&) = delete;

  MeshPartyp* Owner = nullptr;

  TzvFACFace* FaceAt(int i) { return fFaces.At(i); }
  int FaceCount() const { return fFaces.Count(); }
  TzvFACRidge* RidgeAt(int i) { return fRidges.At(i); }
  int RidgeCount() const { return fRidges.Count(); }
  TzvFACNode* NodeAt(int i) { return fNodes.At(i); }
  int NodeCount() const { return fNodes.Count(); }
  TzvFACBorder* BorderAt(int i) const;
  int BorderCount() const { return static_cast<int>(fBorders.size()); }
  TzvFACGroup* GroupAt(int i) const;
  int GroupCount() const { return static_cast<int>(fGroups.size()); }
  bool HasFlag(int bit) const { return bit >= 0 && bit < 8 && (fFlags >> bit) & 1; }
  void SetFlag(int bit, bool on);

  // Literal scan of Ridges: the first open ridge whose first edge's line is `line`. O(ridges).
  TzvFACRidge* FindOpenRidgeByLine(const TmvLine& line);
  void TakeFace(TzvFACImporter* builder, TzvFACFace* face);
  void TakeRidge(TzvFACImporter* builder, TzvFACRidge* ridge);
  void TakeNode(TzvFACImporter* builder, TzvFACNode* node);
  bool CreateRidges(TzvFACImporter* builder);
  bool CreateNodes(TzvFACImporter* builder);
  void ConnectEndByFan(TzvFACImporter* builder, TzvFACRidgeEnd* end);
  bool SortNodes(TzvFACImporter* builder);
  // Literal: scans Ridges from the start and all borders. O(ridges x border ends).
  TzvFACRidgeEnd* FindBorderStart();
  TzvFACBorder* BuildBorder(TzvFACImporter* builder);
  // The first corner (faces, then corners, in order) closer than tolerance, else point. O(corners).
  TmvPoint SnapPoint(const TmvPoint& point, double tolerance);
  void SnapFaceData(TzvFACFaceData& data, double tolerance);
  void Clear();
  void CollectFaces(std::vector<TzvFACFace*>& faces, std::vector<TzvFACNode*>& nodes,
                    std::vector<TzvFACRidge*>& ridges, const std::vector<TzvFACFace*>& list) const;
  bool Connect(TzvFACImporter* builder);
  bool Build();
  TzvFACFace* NewFace(TzvFACImporter* builder, const TzvFACFaceData& data);
  TzvFACFace* NewFaceFromPolygon(TzvFACImporter* builder, const TzvFACPolygonSource& polygon);
  void AddFace(TzvFACFace* face);
  void RemoveFace(TzvFACFace* face);
  int IndexOfFace(const TzvFACFace* face) { return fFaces.IndexOf(face); }
  bool ContainsFace(const TzvFACFace* face) const { return face && face->Model() == this; }
  bool IsEmpty() const { return FaceCount() == 0; }
  // Destroys every face of the list (each once), gives every vertex fan left apart at a node
  // a node of its own (SeparateNodeFans), then rebuilds the borders.
  void DeleteFaces(const std::vector<TzvFACFace*>& list);
  // Splits each node whose ends form more than one fan (faces meeting only at the vertex, as a
  // deletion can leave them): the first fan keeps the node, every further fan gets a new node;
  // the ends of each are sorted. Answers the number of nodes made. O(ridge ends)
  int SeparateNodeFans();
  void AddGroup(TzvFACGroup* group);
  void GroupDestroyed(TzvFACGroup* group);
  TzvFACGroup* FindGroup(std::string_view name) const;  // O(groups)
  TzvFACGroup* GroupByName(std::string_view name);
  void AddRidge(TzvFACRidge* ridge);
  void RemoveRidge(TzvFACRidge* ridge);
  int IndexOfRidge(const TzvFACRidge* ridge) { return fRidges.IndexOf(ridge); }
  bool ContainsRidge(const TzvFACRidge* ridge) const { return ridge && ridge->Model() == this; }
  void AddNode(TzvFACNode* node);
  void RemoveNode(TzvFACNode* node);
  int IndexOfNode(const TzvFACNode* node) { return fNodes.IndexOf(node); }
  bool ContainsNode(const TzvFACNode* node) const { return node && node->Model() == this; }
  void AddBorder(TzvFACBorder* border) { fBorders.push_back(border); }
  bool InAnyBorder(const TzvFACRidgeEnd* end) const;  // O(border ends)
  bool BuildBorders(TzvFACImporter* builder);
  void ClearBorders();
  void EmitFacePolygons(TzvFACPolygonSink& sink);
  void Draw(TzvCADStream& stream) { DrawAllRidges(stream); }
  void DrawOpenRidges(TzvCADStream& stream);
  // Every ridge; a stream in motion (kStreamInMotion) gets an even sample of at most
  // kRidgesInMotion of them.
  void DrawAllRidges(TzvCADStream& stream);
  static constexpr int kRidgesInMotion = 150000;
  void DrawEdges(TzvCADStream& stream);
  void DrawBorders(TzvCADStream& stream) const;
  void AddNodeEntities(TzvCADStream& stream);
  // RegisterPick of every node, of every face, in model order. O(nodes), O(faces)
  void RegisterNodePicks(TzvPickRegistry& registry);
  void RegisterFacePicks(TzvPickRegistry& registry);
  // "Faces: ", "Nodes: ", "Ridges: " and "Borders: " with their counts, one line each.
  void ReportCounts(TzvStream& report) const;

  // Partner search, border starts and snapping through indexes (default) or the literal scans;
  // both give the same elements in the same order.
  bool IndexedSearch() const { return fIndexed; }
  void SetIndexedSearch(bool on) { fIndexed = on; }
  const std::shared_ptr<TzvFACArena>& Arena() const { return fArena; }

 private:
  friend class TzvFACRidge;
  friend class TzvFACNode;
  friend class TzvFACFace;
  friend class TzvFACEdge;
  friend class TzvFACGroup;
  friend class TzvFACBorder;
  friend class TzvFACRidgeEnd;
  friend class TzvFACRidgeSeparateProcessor;
  friend class TzvFACMultiModel;
  friend class TzvFACModelStore;

  void Adopt(TzvFACModel* from);  // keeps the arena of an element moved in from `from` alive
  TzvFACFace* AllocateFace(int corners);
  TzvFACRidge* NewRidge(TzvFACImporter* builder, TzvFACEdge* first, TzvFACEdge* second);
  TzvFACNode* NewNode(TzvFACImporter* builder, TzvFACRidgeEnd* end);
  TzvFACNode* NewNodeFromEnds(const std::vector<TzvFACRidgeEnd*>& ends);
  void DestroyFace(TzvFACFace* face);
  void DestroyRidge(TzvFACRidge* ridge);
  void DestroyNode(TzvFACNode* node);
  TzvFACRidgeEnd* NextBorderStart();  // indexed FindBorderStart, from fBorderCursor
  // Room in the lists for as many elements as `other` has; ShrinkLists gives unused room back.
  void ReserveLists(TzvFACModel& other);
  void ShrinkLists();

  TzvFACElementList<TzvFACFace> fFaces;
  TzvFACElementList<TzvFACRidge> fRidges;
  TzvFACElementList<TzvFACNode> fNodes;
  std::vector<TzvFACBorder*> fBorders;
  std::vector<TzvFACGroup*> fGroups;
  std::shared_ptr<TzvFACArena> fArena;
  std::vector<std::shared_ptr<TzvFACArena>> fAdopted;
  TzvFACOpenRidgeIndex* fOpenIndex = nullptr;  // set while CreateRidges runs without a builder
  int fBorderCursor = 0;
  uint8_t fFlags = 0;
  bool fIndexed = true;
};

class TzvFACMultiModel : public TzvEventObject {
 public:
  TzvFACMultiModel();
  ~TzvFACMultiModel() override;
  TzvFACMultiModel(const TzvFACMultiModel&) = delete;
  TzvFACMultiModel& operator=(const TzvFACMultiModel&) = delete;

  int ModelCount() const { return static_cast<int>(fModels.size()); }
  bool ConnectAll(TzvFACImporter* builder);
  void RemoveEmptyModels();
  bool SplitComponents(TzvFACImporter* builder);
  bool SeparateModels(TzvFACImporter* builder);
  bool BuildAllBorders(TzvFACImporter* builder);
  bool BuildAll(TzvFACImporter* builder);
  void ReleaseModels() { fModels.clear(); }
  void AddModel(TzvFACModel* model) { fModels.push_back(model); }
  void RemoveModel(TzvFACModel* model);
  TzvFACModel* ModelAt(int i) const;
  TzvFACModel* FirstModel() const { return fModels.empty() ? nullptr : fModels.front(); }
  TzvFACModel* LastModel() const { return fModels.empty() ? nullptr : fModels.back(); }
  TzvFACModel* NewModel();
  void SetIndexedSearch(bool on) { fIndexed = on; }

 private:
  std::vector<TzvFACModel*> fModels;  // owned
  std::shared_ptr<TzvFACArena> fArena;
  bool fIndexed = true;
};
