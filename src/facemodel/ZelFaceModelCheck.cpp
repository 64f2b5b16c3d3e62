/*
 * Checks a face model for consistency and collects one text line per problem found. A Checker
 * holds the model, the options and the growing problem list. Run first checks that each face,
 * ridge and node sits at its own index in this model's lists. It then checks each face's corner
 * ring, each ridge's edges and ends, and each node's ends and fan order, and finally, when the
 * options ask, connectivity from face 0 and the borders. FACCheckModel builds a fresh Checker for
 * each call, because Run moves the list out.
 */
#include "facemodel/ZelFaceModelCheck.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

class Checker {
 public:
  Checker(TzvFACModel& model, const TzvFACCheckOptions& options) : m(model), o(options) {}

  std::vector<std::string> Run() {
    Lists();
    for (int i = 0; i < m.FaceCount(); ++i) Face(m.FaceAt(i), i);
    for (int i = 0; i < m.RidgeCount(); ++i) Ridge(m.RidgeAt(i), i);
    for (int i = 0; i < m.NodeCount(); ++i) Node(m.NodeAt(i), i);
    if (o.Connected) Connected();
    if (o.Borders) Borders();
    return std::move(fProblems);
  }

 private:
  // The number after the message is an element index, except in Connected (faces reached) and the
  // first border check (border count).
  void Fail(const std::string& what, int index) { fProblems.push_back(what + " " + std::to_string(index)); }

  void Lists() {
    for (int i = 0; i < m.FaceCount(); ++i)
      if (m.FaceAt(i)->Model() != &m || m.FaceAt(i)->Index() != i) Fail("face not listed at its index:", i);
    for (int i = 0; i < m.RidgeCount(); ++i)
      if (m.RidgeAt(i)->Model() != &m || m.RidgeAt(i)->Index() != i) Fail("ridge not listed at its index:", i);
    for (int i = 0; i < m.NodeCount(); ++i)
      if (m.NodeAt(i)->Model() != &m || m.NodeAt(i)->Index() != i) Fail("node not listed at its index:", i);
  }

  void Face(TzvFACFace* f, int i) {
    const int n = f->PointCount();
    // Returns early because the loop below reads edge k for every corner k and would go past the
    // edges if the counts differed.
    if (n < 1 || f->EdgeCount() != n) return Fail("face without a closed corner ring:", i);
    for (int k = 0; k < n; ++k) {
      TzvFACEdge* e = f->EdgeAt(k);
      TzvFACPoint* p = f->PointAt(k);
      if (e->Face() != f || p->Face() != f) Fail("corner or edge of another face in face", i);
      // Edge k must run from corner k to corner k+1, wrapping: with n = 3, edge 2 ends at corner
      // 0.
      if (e->StartPoint() != p || e->EndPoint() != f->PointAt((k + 1) % n)) Fail("edge not between its corners in face", i);
      // Corner k's incoming edge is edge k-1, written (k+n-1)%n to stay non-negative: k = 0, n = 3
      // gives edge 2.
      if (p->OutEdge() != e || p->InEdge() != f->EdgeAt((k + n - 1) % n)) Fail("corner edges wrong in face", i);
      TzvFACRidge* r = e->Ridge();
      if (!r) {
        Fail("edge without ridge in face", i);
      } else {
        if (r->FirstEdge() != e && r->SecondEdge() != e) Fail("ridge does not list its edge in face", i);
        if (o.Connected && r->Model() != &m) Fail("ridge of another model at face", i);
      }
    }
    TzvFACFaceData data;
    // A face fails when GetFaceData fails, when the data's corner count differs from the ring's,
    // or when the data is invalid.
    if (o.ValidFaces && !(f->GetFaceData(data) && data.CornerCount == n && data.IsValid()))
      Fail("face with invalid corners:", i);
  }

  // Side 0 is the start end and side 1 the end end; at is the matching corner of the ridge's first
  // edge.
  void RidgeEnd(const TzvFACRidgeEnd* end, TzvFACRidge* r, int side, const TmvPoint& at, int i) {
    if (end->Ridge() != r || end->Side() != side) Fail("ridge end with wrong ridge or side at ridge", i);
    if (o.Positions && !SamePoint(end->GetPosition(), at)) Fail("ridge end away from its edge's corner at ridge", i);
    TzvFACNode* n = end->Node();
    if (!n) return Fail("ridge end without node at ridge", i);
    const auto& ends = n->RidgeEnds();
    // The node must list this end exactly once, so a duplicate entry fails as well as a missing
    // one.
    if (std::count(ends.begin(), ends.end(), end) != 1) Fail("node does not list ridge end of ridge", i);
    if (o.Connected && n->Model() != &m) Fail("ridge end's node in another model at ridge", i);
    if (o.Connected && end->FindFanNode() != n) Fail("ridge end's fan has another node at ridge", i);
  }

  void Ridge(TzvFACRidge* r, int i) {
    TzvFACEdge* e1 = r->FirstEdge();
    TzvFACEdge* e2 = r->SecondEdge();
    // Returns because both end positions below are taken from the first edge.
    if (!e1) return Fail("ridge without first edge:", i);
    if (e1->Ridge() != r || (e2 && e2->Ridge() != r)) Fail("edge does not point back to ridge", i);
    if (e2) {
      if (e2->Face() == e1->Face()) Fail("ridge joins a face to itself:", i);
      // The second edge must equal the first edge reversed, as SameLine judges it.
      if (o.Positions && !SameLine(e2->GetLine(), ReverseLine(e1->GetLine()))) Fail("ridge edges do not run opposite:", i);
    }
    RidgeEnd(r->StartEnd(), r, 0, e1->GetStartPosition(), i);
    RidgeEnd(r->EndEnd(), r, 1, e1->GetEndPosition(), i);
  }

  void Node(TzvFACNode* n, int i) {
    const auto& ends = n->RidgeEnds();
    if (ends.empty()) return Fail("node without ends:", i);
    for (const TzvFACRidgeEnd* e : ends) {
      if (e->Node() != n) Fail("node lists an end of another node:", i);
      if (o.Positions && !SamePoint(e->GetPosition(), n->GetPosition())) Fail("node ends at different positions:", i);
    }
    // In fan order each end's forward face is the next end's backward face, so a missing forward
    // face before the last end fails.
    if (!o.Sorted) return;
    const size_t c = ends.size();
    for (size_t k = 0; k + 1 < c; ++k)
      if (!ends[k]->ForwardFace() || ends[k]->ForwardFace() != ends[k + 1]->BackwardFace())
        return Fail("node ends not in fan order:", i);
    // A fan whose first end has no backward edge is open, and its last end must then have no
    // forward edge; otherwise the last forward face must close onto the first backward face.
    const bool open = ends.front()->BackwardEdge() == nullptr;
    if (open ? ends.back()->ForwardEdge() != nullptr : ends.back()->ForwardFace() != ends.front()->BackwardFace())
      Fail("node fan does not close or end at open ridges:", i);
  }

  // Depth-first search over partner edges from face 0; an empty model passes.
  void Connected() {
    if (m.FaceCount() == 0) return;
    std::unordered_set<TzvFACFace*> seen{m.FaceAt(0)};
    std::vector<TzvFACFace*> todo{m.FaceAt(0)};
    while (!todo.empty()) {
      TzvFACFace* f = todo.back();
      todo.pop_back();
      for (int k = 0; k < f->EdgeCount(); ++k)
        if (TzvFACEdge* p = f->EdgeAt(k)->PartnerEdge())
          if (seen.insert(p->Face()).second) todo.push_back(p->Face());
    }
    if (static_cast<int>(seen.size()) != m.FaceCount()) Fail("model is not connected; faces reached:", static_cast<int>(seen.size()));
  }

  void Borders() {
    if (!m.HasFlag(TzvFACModel::kBordersBuilt)) Fail("borders not built, border count", m.BorderCount());
    std::unordered_map<const TzvFACRidgeEnd*, int> listed;
    for (int b = 0; b < m.BorderCount(); ++b) {
      const auto& ends = m.BorderAt(b)->RidgeEnds();
      for (size_t k = 0; k < ends.size(); ++k) {
        const TzvFACRidgeEnd* e = ends[k];
        // Counts how often each ridge end appears across all borders, for the open-ridge check
        // below.
        ++listed[e];
        if (!e->Ridge()->IsOpen() || e->Side() != 0) Fail("border lists a closed ridge or an end end:", b);
        // End k's opposite end must share a node with end k+1, wrapping to the first, so the list
        // forms one closed loop.
        if (e->OppositeEnd()->Node() != ends[(k + 1) % ends.size()]->Node()) Fail("border is not a closed chain:", b);
      }
    }
    for (int i = 0; i < m.RidgeCount(); ++i) {
      TzvFACRidge* r = m.RidgeAt(i);
      // operator[] yields zero for an end no border lists, so an unlisted open ridge fails here
      // too.
      if (r->IsOpen() && listed[r->StartEnd()] != 1) Fail("open ridge not in exactly one border:", i);
    }
  }

  // Both references must outlive the Checker; a defaulted options argument lives until
  // FACCheckModel returns.
  TzvFACModel& m;
  const TzvFACCheckOptions& o;
  std::vector<std::string> fProblems;
};

}  // namespace

std::vector<std::string> FACCheckModel(TzvFACModel& model, const TzvFACCheckOptions& options) {
  return Checker(model, options).Run();
}
