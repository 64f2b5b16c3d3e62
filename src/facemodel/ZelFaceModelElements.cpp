// Points, edges, ridge ends, ridges, nodes, faces, groups and borders: fields, links and the
// back-links that replace deletion watching (see ZelFaceModel.h).

#include <algorithm>
#include <cmath>

#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelFaceModelImporter.h"

// ---------------------------------------------------------------------------------------------
// TzvFACPoint

TzvFACPoint::TzvFACPoint(TzvFACFace* face, const TmvPoint& position)
    : fFace(face), fPos{position.x, position.y, position.z} {}

// The face keeps its points in one contiguous block, so a point's corner number is its offset from
// the first point. This holds only for points the face built in place through AddPoint.
int TzvFACPoint::Index() const { return static_cast<int>(this - fFace->Points()); }

// Edge k − 1 ends at corner k. So corner 3 gets edge 2 once the face has at least three edges.
// While the face is still being built, the result is null.
TzvFACEdge* TzvFACPoint::InEdge() const {
  const uint32_t k = static_cast<uint32_t>(Index());
  if (k > 0) return k - 1 < fFace->fEdgeCount ? &fFace->Edges()[k - 1] : nullptr;
  // Corner 0 is reached by the closing edge, which exists once the face is complete.
  const bool closed = fFace->fEdgeCount > 0 && fFace->fEdgeCount == fFace->fPointCount;
  return closed ? &fFace->Edges()[fFace->fEdgeCount - 1] : nullptr;
}

// Edge k starts at corner k, so the out-edge has the point's own index. The result stays null
// until that edge has been added.
TzvFACEdge* TzvFACPoint::OutEdge() const {
  const uint32_t k = static_cast<uint32_t>(Index());
  return k < fFace->fEdgeCount ? &fFace->Edges()[k] : nullptr;
}

TzvFACModel* TzvFACPoint::Model() const { return fFace->Model(); }

// Both neighbours are found through the edges rather than by index arithmetic. During the build,
// the last corner has no next point until the closing edge exists, and corner 0 has no prior point
// until then either.
TzvFACPoint* TzvFACPoint::NextPoint() const {
  TzvFACEdge* e = OutEdge();
  return e ? e->EndPoint() : nullptr;
}

TzvFACPoint* TzvFACPoint::PriorPoint() const {
  TzvFACEdge* e = InEdge();
  return e ? e->StartPoint() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TzvFACEdge

TzvFACEdge::TzvFACEdge(TzvFACImporter*, uint32_t index) : fIndex(index) {}

// If this edge is the ridge's first and a second exists, they are swapped so the survivor keeps
// the ridge. For example, ridge (E, F) losing E becomes (F, E), then (F, null). A ridge losing its
// only edge is destroyed through the model.
TzvFACEdge::~TzvFACEdge() {
  TzvFACRidge* r = fRidge;
  if (!r) return;
  // SwapEdges also exchanges the two ends' nodes, so the ends stay with the positions of the
  // surviving edge.
  if (r->fFirstEdge == this && r->fSecondEdge) r->SwapEdges();  // the survivor becomes the first edge
  if (r->fSecondEdge == this) {
    r->fSecondEdge = nullptr;
  } else if (r->fFirstEdge == this) {
    r->fFirstEdge = nullptr;
    r->Model()->DestroyRidge(r);
  }
}

int TzvFACEdge::Index() const { return static_cast<int>(fIndex); }

// An edge's index is also its start corner's index in the face's point block.
TzvFACPoint* TzvFACEdge::StartPoint() const { return Face()->Points() + fIndex; }

TzvFACPoint* TzvFACEdge::EndPoint() const {
  // Edge k ends at corner k + 1; the closing edge at corner 0.
  const uint32_t k = fIndex + 1;
  const TzvFACFace* f = Face();
  // In a triangle, fPointCount is 3, so edge 2 gives k = 3 and ends at corner 0.
  return f->Points() + (k == f->fPointCount ? 0 : k);
}

TzvFACModel* TzvFACEdge::Model() const { return Face()->Model(); }

void TzvFACEdge::SetFlag(int bit, bool on) {
  // fFlags holds eight bits, so a bit outside 0..7 is ignored.
  if (bit < 0 || bit > 7) return;
  fFlags = on ? static_cast<uint8_t>(fFlags | (1u << bit)) : static_cast<uint8_t>(fFlags & ~(1u << bit));
}

TmvPoint TzvFACEdge::GetStartPosition() const { return StartPoint()->Position(); }
TmvPoint TzvFACEdge::GetEndPosition() const { return EndPoint()->Position(); }

TmvLine TzvFACEdge::GetLine() const { return LineFromPoints(GetStartPosition(), GetEndPosition()); }
int TzvFACEdge::FaceIndex() const { return Face()->Index(); }

// The builder is notified on every call, including the call made with a null ridge when an edge is
// detached.
void TzvFACEdge::AssignRidge(TzvFACImporter* builder, TzvFACRidge* ridge) {
  SetRidge(ridge);
  if (builder) builder->EdgeConnected();
}

// ---------------------------------------------------------------------------------------------
// TzvFACRidgeEnd

TzvFACRidgeEnd::~TzvFACRidgeEnd() {
  // fNode is cleared before the node is told, and the node is destroyed once its last end leaves.
  // Because the end has already left the list, the node's destructor never reaches this end.
  if (TzvFACNode* node = fNode) {
    fNode = nullptr;
    node->RemoveEnd(this);
    if (node->fEnds.empty()) node->Model()->DestroyNode(node);
  }
}

TzvFACModel* TzvFACRidgeEnd::Model() const { return Ridge()->Model(); }
TmvPoint TzvFACRidgeEnd::GetPosition() const { return Ridge()->GetPosition(fSide); }
int TzvFACRidgeEnd::RidgeIndex() const { return Ridge()->Index(); }
// fSide is 0 or 1, so 1 − fSide names the other end of the same ridge.
TzvFACRidgeEnd* TzvFACRidgeEnd::OppositeEnd() const { return Ridge()->End(1 - fSide); }
// The line runs from this end toward the opposite end.
TmvLine TzvFACRidgeEnd::GetLine() const { return LineFromPoints(GetPosition(), OppositeEnd()->GetPosition()); }

// The end leaves its old node before joining the new one, so it is never listed twice. Unlike in
// the destructor, an old node left empty here stays in place.
void TzvFACRidgeEnd::AttachToNode(TzvFACImporter* builder, TzvFACNode* node) {
  if (fNode) fNode->RemoveEnd(this);
  SetNode(node);
  if (node) node->AddEnd(this);
  if (builder) builder->EndAttached();
}

TzvFACEdgeCursor TzvFACRidgeEnd::ForwardCursor() const {
  // Side 0 goes forward along the first edge and side 1 along the second. The backward cursor uses
  // the other edge with the flag set to true.
  return {fSide == 0 ? Ridge()->fFirstEdge : Ridge()->fSecondEdge, false};
}

TzvFACEdgeCursor TzvFACRidgeEnd::BackwardCursor() const {
  return {fSide == 0 ? Ridge()->fSecondEdge : Ridge()->fFirstEdge, true};
}

TzvFACFace* TzvFACRidgeEnd::ForwardFace() const {
  TzvFACEdge* e = ForwardEdge();
  return e ? e->Face() : nullptr;
}

TzvFACFace* TzvFACRidgeEnd::BackwardFace() const {
  TzvFACEdge* e = BackwardEdge();
  return e ? e->Face() : nullptr;
}

TzvFACRidgeEnd* TzvFACRidgeEnd::NextBorderEnd() const {
  // The method returns the first other end at this node, in list order, that fails EdgeOnSide for
  // this end's BorderSide. It returns null when the end has no node.
  if (!fNode) return nullptr;
  const bool side = BorderSide();
  for (TzvFACRidgeEnd* e : fNode->fEnds)
    if (e != this && !e->EdgeOnSide(side)) return e;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TzvFACRidge

TzvFACRidge::TzvFACRidge(TzvFACImporter* builder, TzvFACEdge* first, TzvFACEdge* second, TzvFACModel* model)
    : fModel(nullptr), fEnds{TzvFACRidgeEnd(0), TzvFACRidgeEnd(1)} {
  // The ridge is added to the model before any edge is attached, so RidgeOpened and RidgeClosed
  // receive a ridge already listed there.
  model->AddRidge(this);
  AssignFirstEdge(builder, first);
  // A ridge built with two edges reports first RidgeOpened and then RidgeClosed to the builder.
  if (second) AssignSecondEdge(builder, second);
}

TzvFACRidge::~TzvFACRidge() {
  // Borders list ridge ends: a border that would outlive one of them goes first.
  if ((fEnds[0].fInBorder || fEnds[1].fInBorder) && fModel) fModel->ClearBorders();
  // Only links that still point at this ridge are cleared, so an edge already moved to another
  // ridge keeps its link.
  if (fFirstEdge && fFirstEdge->fRidge == this) fFirstEdge->fRidge = nullptr;
  if (fSecondEdge && fSecondEdge->fRidge == this) fSecondEdge->fRidge = nullptr;
  if (fModel) fModel->fRidges.Remove(this);
  // The two ends are members: their destructors detach them from their nodes.
}

void TzvFACRidge::AssignFirstEdge(TzvFACImporter* builder, TzvFACEdge* edge) {
  // The old first edge is detached before the new one is attached. Passing null only detaches, and
  // it reports nothing to the builder as opened.
  if (fFirstEdge) fFirstEdge->AssignRidge(builder, nullptr);
  SetFirstEdge(edge);
  if (edge) {
    edge->AssignRidge(builder, this);
    if (builder) builder->RidgeOpened(this);
  }
}

void TzvFACRidge::AssignSecondEdge(TzvFACImporter* builder, TzvFACEdge* edge) {
  if (fSecondEdge) fSecondEdge->AssignRidge(builder, nullptr);
  SetSecondEdge(edge);
  if (edge) {
    edge->AssignRidge(builder, this);
    if (builder) builder->RidgeClosed(this);
  }
}

TzvFACFace* TzvFACRidge::FirstFace() const { return fFirstEdge ? fFirstEdge->Face() : nullptr; }
TzvFACFace* TzvFACRidge::SecondFace() const { return fSecondEdge ? fSecondEdge->Face() : nullptr; }

// The line comes from the first edge when there is one, otherwise from the second. Its direction
// follows that edge, and the method returns false only when the ridge has no edges.
bool TzvFACRidge::GetLine(TmvLine& line) const {
  if (fFirstEdge) {
    line = fFirstEdge->GetLine();
  } else if (fSecondEdge) {
    line = fSecondEdge->GetLine();
  } else {
    return false;
  }
  return true;
}

TmvPoint TzvFACRidge::GetStartPosition() const {
  TmvLine l;
  // A ridge with no edges yields a default-constructed point.
  return GetLine(l) ? StartPoint(l) : TmvPoint{};
}

TmvPoint TzvFACRidge::GetEndPosition() const {
  TmvLine l;
  return GetLine(l) ? EndPoint(l) : TmvPoint{};
}

int TzvFACRidge::Index() const { return fModel ? fModel->IndexOfRidge(this) : -1; }


bool TzvFACRidge::ConnectNodes(TzvFACImporter* builder) {
  // Both ends are connected before the results are combined, so a failure at the start end does
  // not skip the end end.
  const bool a = StartEnd()->ConnectNode(builder);
  const bool b = EndEnd()->ConnectNode(builder);
  return a && b;
}


namespace {
// Only the first occurrence is replaced. A list without `from` is left unchanged.
void ReplaceEnd(TzvFACEndList& ends, TzvFACRidgeEnd* from, TzvFACRidgeEnd* to) {
  auto it = std::find(ends.begin(), ends.end(), from);
  if (it != ends.end()) *it = to;
}
}  // namespace

void TzvFACRidge::SwapEdges() {
  std::swap(fFirstEdge, fSecondEdge);
  // The end objects live inside the ridge, so instead of moving the objects the start end takes
  // over the end end's node and vice versa, and each node's list is pointed at the other object.
  if (fEnds[0].fInBorder || fEnds[1].fInBorder) fModel->ClearBorders();
  TzvFACNode* a = fEnds[0].fNode;
  TzvFACNode* b = fEnds[1].fNode;
  fEnds[0].fNode = b;
  fEnds[1].fNode = a;
  // When both ends share one node (or none), the two list entries trade places. Two ReplaceEnd
  // calls would fail here: with [e0, X, e1], the first call gives [e1, X, e1], and the second call
  // turns the first e1 back into e0, leaving the list unchanged.
  if (a == b) {
    if (a) {
      auto& ends = a->fEnds;
      auto i0 = std::find(ends.begin(), ends.end(), &fEnds[0]);
      auto i1 = std::find(ends.begin(), ends.end(), &fEnds[1]);
      if (i0 != ends.end() && i1 != ends.end()) std::iter_swap(i0, i1);
    }
    return;
  }
  if (a) ReplaceEnd(a->fEnds, &fEnds[0], &fEnds[1]);
  if (b) ReplaceEnd(b->fEnds, &fEnds[1], &fEnds[0]);
}

bool TzvFACRidge::FacesAway(const TmvVector& v) const {
  TzvFACFace* f1 = FirstFace();
  TzvFACFace* f2 = SecondFace();
  // The result is true when either existing face's normal points away from v.
  return (f1 && f1->PointsAway(v)) || (f2 && f2->PointsAway(v));
}

bool TzvFACRidge::Separate() {
  TzvFACRidgeSeparateProcessor processor(fModel, this);
  processor.Run();
  // The result is true whatever the processor did.
  return true;
}

// ---------------------------------------------------------------------------------------------
// TzvFACNode

TzvFACNode::~TzvFACNode() {
  // Back-links of ends still pointing here are cleared, so a later end destructor does not call
  // into this node.
  for (TzvFACRidgeEnd* e : fEnds)
    if (e->fNode == this) e->fNode = nullptr;
  if (fModel) fModel->fNodes.Remove(this);
}

TzvFACRidgeEnd* TzvFACNode::RidgeEnd(int i) const {
  // An empty list returns null before the range 0..count − 1 could become 0..−1.
  if (fEnds.empty()) return nullptr;
  return fEnds[static_cast<size_t>(WrapInteger(i, 0, RidgeEndCount() - 1))];
}

int TzvFACNode::Index() const { return fModel ? fModel->IndexOfNode(this) : -1; }

TzvFACRidgeEnd* TzvFACNode::FirstForwardOpenEnd() const {
  for (TzvFACRidgeEnd* e : fEnds)
    if (!e->ForwardEdge()) return e;
  return RidgeEnd(0);
}

TzvFACRidgeEnd* TzvFACNode::FirstBackwardOpenEnd() const {
  for (TzvFACRidgeEnd* e : fEnds)
    if (!e->BackwardEdge()) return e;
  return RidgeEnd(0);
}

TzvFACRidgeEnd* TzvFACNode::NextEnd(const TzvFACRidgeEnd* end) const {
  // The end that follows around the vertex is the one whose backward face is this end's forward
  // face. The first match in list order wins.
  TzvFACFace* f = end->ForwardFace();
  if (!f) return nullptr;
  for (TzvFACRidgeEnd* e : fEnds)
    if (e != end && e->BackwardFace() == f) return e;
  return nullptr;
}

bool TzvFACNode::TryNextEnd(const TzvFACRidgeEnd* end, TzvFACRidgeEnd*& next) const {
  next = NextEnd(end);
  return next != nullptr;
}

TzvFACRidgeEnd* TzvFACNode::PriorEnd(const TzvFACRidgeEnd* end) const {
  TzvFACFace* f = end->BackwardFace();
  if (!f) return nullptr;
  for (TzvFACRidgeEnd* e : fEnds)
    if (e != end && e->ForwardFace() == f) return e;
  return nullptr;
}

bool TzvFACNode::TryPriorEnd(const TzvFACRidgeEnd* end, TzvFACRidgeEnd*& prior) const {
  prior = PriorEnd(end);
  return prior != nullptr;
}

void TzvFACNode::SortEnds(TzvFACImporter* builder) {
  // The walk starts at an end open backward, or at the first end when the vertex is closed all
  // round. It moves each end it reaches to the next slot, so the list takes the order of the faces
  // around the vertex. Ends the walk never reaches stay after these, in their old relative order.
  // The walk stops at an open end or when it returns to a.
  TzvFACRidgeEnd* a = FirstBackwardOpenEnd();
  TzvFACRidgeEnd* p = a;
  int i = -1;
  // Each end is placed at most once; the bound also stops the walk on a face that meets the
  // vertex twice (possible only for unvalidated polygons).
  for (int steps = 0; p && steps < RidgeEndCount(); ++steps) {
    RemoveEnd(p);
    InsertEnd(i + 1, p);
    ++i;
    TzvFACRidgeEnd* q = NextEnd(p);
    p = q == a ? nullptr : q;
  }
  if (builder) builder->NodeSorted();
}

void TzvFACNode::RemoveEnd(TzvFACRidgeEnd* end) {
  auto it = std::find(fEnds.begin(), fEnds.end(), end);
  if (it != fEnds.end()) fEnds.erase(it);
}

void TzvFACNode::InsertEnd(int i, TzvFACRidgeEnd* end) {
  // The index is clamped, so an out-of-range position inserts at the front or the back.
  fEnds.insert(fEnds.begin() + std::clamp(i, 0, RidgeEndCount()), end);
}

bool TzvFACNode::IsNeighbour(const TzvFACNode* node) const {
  for (int i = 0; i < RidgeEndCount(); ++i)
    if (Neighbour(i) == node) return true;
  return false;
}

bool TzvFACNode::IsBorder() const {
  for (TzvFACRidgeEnd* e : fEnds)
    if (!e->ForwardEdge() || !e->BackwardEdge()) return true;
  return false;
}

TzvFACRidgeEnd* TzvFACNode::EndTowards(const TzvFACNode* node) const {
  for (TzvFACRidgeEnd* e : fEnds)
    if (e->OppositeEnd()->Node() == node) return e;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TzvFACFace

TzvFACFace::TzvFACFace(TzvFACModel* model, int capacity)
    : fModel(nullptr), fCapacity(static_cast<uint32_t>(capacity)) {
  model->AddFace(this);
}

TzvFACFace::~TzvFACFace() {
  if (fModel) {
    // The ridges of this face may be listed in borders, so the borders go first. Edges are
    // placement-built in the face's storage and are destroyed explicitly before the points. Their
    // destructors may destroy ridges and, through the ridge ends, nodes.
    fModel->ClearBorders();
    fModel->fFaces.Remove(this);
  }
  for (uint32_t i = 0; i < fEdgeCount; ++i) Edges()[i].~TzvFACEdge();
  for (uint32_t i = 0; i < fPointCount; ++i) Points()[i].~TzvFACPoint();
}

void TzvFACFace::AddPoint(const TmvPoint& position) {
  // The point is constructed in slot fPointCount, so callers must stay within the capacity given
  // at construction. A new corner also invalidates the cached normal.
  new (&Points()[fPointCount]) TzvFACPoint(this, position);
  ++fPointCount;
  fFlags &= static_cast<uint8_t>(~(1u << kNormalValid));
}

void TzvFACFace::AddEdge(TzvFACImporter* builder) {
  // The edge takes its slot number as its index, which is also its start corner.
  new (&Edges()[fEdgeCount]) TzvFACEdge(builder, fEdgeCount);
  ++fEdgeCount;
  if (builder) builder->EdgeCreated();
}

TzvFACPoint* TzvFACFace::PointAt(int i) const {
  return i >= 0 && static_cast<uint32_t>(i) < fPointCount ? &Points()[i] : nullptr;
}

TzvFACEdge* TzvFACFace::EdgeAt(int i) const {
  return i >= 0 && static_cast<uint32_t>(i) < fEdgeCount ? &Edges()[i] : nullptr;
}

TmvPoint TzvFACFace::GetPosition(int i) const {
  // The index passes through WrapInteger over 0..PointCount() − 1, which lets GetPosition(i + 1)
  // be used at the last corner.
  return Points()[WrapInteger(i, 0, PointCount() - 1)].Position();
}

TmvLine TzvFACFace::GetSideLine(int i, int direction) const {
  // Direction 0 pairs corner i with the next corner, and any other direction pairs it with the
  // prior corner.
  return LineFromPoints(GetPosition(i), GetPosition(direction == 0 ? i + 1 : i - 1));
}

TmvVector TzvFACFace::GetNormal() {
  // The normal is computed only when the cached one is marked invalid, and AddPoint clears that
  // mark. The returned vector has 0 as its fourth component.
  if (!(fFlags & (1u << kNormalValid))) {
    const TmvVector n = ComputeNormal();
    fNormal[0] = n.x;
    fNormal[1] = n.y;
    fNormal[2] = n.z;
    fFlags |= static_cast<uint8_t>(1u << kNormalValid);
  }
  return {fNormal[0], fNormal[1], fNormal[2], 0.0};
}

int TzvFACFace::Index() const { return fModel ? fModel->IndexOfFace(this) : -1; }

int TzvFACFace::EdgeIndex(const TzvFACEdge* edge) const {
  return edge && edge->Face() == this ? edge->Index() : -1;
}

bool TzvFACFace::ConnectRidges(TzvFACImporter* builder) {
  for (uint32_t i = 0; i < fEdgeCount; ++i) {
    // A cancel stops the loop early, but the method still returns true.
    if (builder && builder->Cancelled()) break;
    Edges()[i].ConnectRidge(builder);
  }
  return true;
}

// The atan2 angle is measured from +y toward +z, so (0, 0, 1) gives π/2.
double TzvFACFace::PlaneAngle(const TmvVector& v) { return std::atan2(v.z, v.y); }

double TzvFACFace::CornerAngle(int i, const TmvVector& normal) const {
  const TmvTransform toFrame = Inverse(FrameFromNormal(Origin(), normal));
  // u is the incoming side, from corner i − 1 to corner i, and v is the outgoing side. Both are
  // mapped into the frame built from the normal before their plane angles are compared.
  const TmvVector u = TransformVector(toFrame, Normalize(VectorBetween(GetPosition(i - 1), GetPosition(i))));
  const TmvVector v = TransformVector(toFrame, GetSideDirection(i, 0));
  return NormalizeAngle(PlaneAngle(v), PlaneAngle(u));
}

TmvVector TzvFACFace::ComputeNormal() const {
  // With fewer than two corners, the face's normal is the zero vector.
  if (fPointCount < 2) return ZeroVector();
  TmvVector n = Cross(GetSideDirection(0, 0), GetSideDirection(0, 1));
  // The cross product at corner 0 points the wrong way when corner 0 is a reflex corner; the
  // polygon's area vector (Newell) follows the corner order in every case, so n is turned to
  // agree with it.
  TmvVector area = ZeroVector();
  for (int i = 0; i < PointCount(); ++i) {
    const TmvPoint p = GetPosition(i), q = GetPosition(i + 1);
    // These are Newell's sums. The square (0,0,0), (1,0,0), (1,1,0), (0,1,0) gives area.z = 0 + 0
    // + 2 + 0 = 2, which is twice the area, along +z.
    area.x += (p.y - q.y) * (p.z + q.z);
    area.y += (p.z - q.z) * (p.x + q.x);
    area.z += (p.x - q.x) * (p.y + q.y);
  }
  if (Dot(n, area) < 0) n = Negate(n);
  return n;
}

bool TzvFACFace::GetFaceData(TzvFACFaceData& data) const {
  data.Clear();
  // At most kMaxCorners corners are copied. The method returns false when corners had to be left
  // out.
  for (int i = 0; i < std::min(PointCount(), TzvFACFaceData::kMaxCorners); ++i) data.AddPoint(GetPosition(i));
  return PointCount() <= TzvFACFaceData::kMaxCorners;
}

// v counts as pointing away when it makes at most a right angle with the reversed normal.
bool TzvFACFace::PointsAway(const TmvVector& v) { return IsLessOrEqual(AngleBetween(v, Negate(GetNormal())), kPi / 2); }

void TzvFACFace::DrawPolygon(TzvFACPolygonSink& sink) const {
  TmvPoint corners[64];
  std::vector<TmvPoint> many;
  TmvPoint* p = corners;
  // Faces with up to 64 corners use the stack array, and larger faces use a heap vector.
  if (fPointCount > 64) {
    many.resize(fPointCount);
    p = many.data();
  }
  for (uint32_t i = 0; i < fPointCount; ++i) p[i] = Points()[i].Position();
  sink.Polygon(p, PointCount());
}

// ---------------------------------------------------------------------------------------------
// TzvFACGroup, TzvFACBorder

TzvFACGroup::~TzvFACGroup() {
  if (fModel) fModel->GroupDestroyed(this);
}

TzvFACBorder::TzvFACBorder(TzvFACModel* model) : fModel(model) { model->AddBorder(this); }

TzvFACBorder::~TzvFACBorder() {
  // The in-border marks are cleared, so later ridge destructors no longer clear the model's
  // borders on these ends' account.
  for (TzvFACRidgeEnd* e : fEnds) e->fInBorder = false;
}

TzvFACRidgeEnd* TzvFACBorder::RidgeEnd(int i) const {
  if (fEnds.empty()) return nullptr;
  return fEnds[static_cast<size_t>(WrapInteger(i, 0, RidgeEndCount() - 1))];
}

void TzvFACBorder::AddEnd(TzvFACRidgeEnd* end) {
  // The same end can be added twice, and every call marks it as in a border.
  fEnds.push_back(end);
  end->fInBorder = true;
}

bool TzvFACBorder::ContainsEnd(const TzvFACRidgeEnd* end) const {
  return std::find(fEnds.begin(), fEnds.end(), end) != fEnds.end();
}
