/*
 * Finds the seams between the flat pieces of one part by matching border edges on their 3D end
 * points. The constructor collects an edge for each border node of each loop of each non-null
 * piece, in piece, loop and node order, then pairs the edges with PairEdges. Build then visits the
 * edges in that order and grows each pair whose two edges are still free into a maximal seam. The
 * assigned_ marks are shared by all Grow calls, so an edge ends up in at most one seam.
 */
#include "flatten/ZelSeams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <utility>

#include "flatten/ZelMesh.h"

namespace {

// One border edge: from node Loop[Index] to node Loop[Index + 1] (wrapped).
struct BorderEdge {
  int Piece;
  int Loop;
  int Index;
  // LoopSize is stored in each edge so Along can wrap without the loop. The edges of a loop sit
  // next to each other in edges_, in Index order, and Along depends on that.
  int LoopSize;
  int From;  // node indexes in the piece's flat mesh
  int To;
};

using Key = std::array<double, 6>;

// Orders the two end points lexicographically, so an edge and its reverse get the same key:
// (1,0,0)→(0,0,0) and (0,0,0)→(1,0,0) both give (0,0,0,1,0,0). Positions are compared exactly.
Key PositionKey(const TmvPoint& a, const TmvPoint& b) {
  Key k{a.x, a.y, a.z, b.x, b.y, b.z};
  if (std::tie(k[3], k[4], k[5]) < std::tie(k[0], k[1], k[2])) {
    std::swap(k[0], k[3]);
    std::swap(k[1], k[4]);
    std::swap(k[2], k[5]);
  }
  return k;
}

class SeamBuilder {
 public:
  explicit SeamBuilder(const std::vector<const TzvMESHFlatMesh*>& pieces) : pieces_(pieces) {
    for (int p = 0; p < static_cast<int>(pieces.size()); ++p) {
      // A null piece adds no edges but still uses up its index p, so Piece stays an index into the
      // caller's vector.
      if (!pieces[static_cast<std::size_t>(p)]) continue;
      const TzvMESHFlatMesh& mesh = *pieces[static_cast<std::size_t>(p)];
      for (int l = 0; l < mesh.BorderCount(); ++l) {
        const TzvMESHBorder& loop = *mesh.Border(l);
        const int n = loop.NodeCount();
        // A loop of fewer than two nodes has no edge.
        if (n < 2) continue;
        for (int i = 0; i < n; ++i)
          edges_.push_back({p, l, i, n, loop.Node(i)->Index(), loop.NodeWrapped(i + 1)->Index()});
      }
    }
    // Pairing must see the edges of every piece, because a seam's two sides may lie on different
    // pieces.
    PairEdges();
  }

  std::vector<TzvSeam> Build() {
    std::vector<TzvSeam> seams;
    assigned_.assign(edges_.size(), false);
    for (int e = 0; e < static_cast<int>(edges_.size()); ++e) {
      const int q = partner_[static_cast<std::size_t>(e)];
      // Skips edges without a partner, which are the part's own border, and pairs already taken by
      // an earlier seam.
      if (q < 0 || assigned_[static_cast<std::size_t>(e)] || assigned_[static_cast<std::size_t>(q)]) continue;
      seams.push_back(Grow(e, q));
      // The seam is numbered after it is pushed, so ids run 1, 2, ... in the order the seams are
      // found.
      seams.back().Id = static_cast<int>(seams.size());
    }
    return seams;
  }

 private:
  const TzvMESH2DNode* Node(int piece, int index) const {
    return pieces_[static_cast<std::size_t>(piece)]->Node(index);
  }
  const TmvPoint& Position(const BorderEdge& e, bool to) const { return Node(e.Piece, to ? e.To : e.From)->Position; }

  // Edges sharing both 3D end points are partners: of two, each other; of more (a
  // part whose surface meets itself along an edge), each with the next unpaired one
  // that runs the other way, else with any unpaired one.
  void PairEdges() {
    partner_.assign(edges_.size(), -1);
    std::vector<std::pair<Key, int>> keyed;
    keyed.reserve(edges_.size());
    for (int e = 0; e < static_cast<int>(edges_.size()); ++e) {
      const BorderEdge& edge = edges_[static_cast<std::size_t>(e)];
      keyed.push_back({PositionKey(Position(edge, false), Position(edge, true)), e});
    }
    // Sorting puts equal keys next to each other. Ties are ordered by edge index, so the pairing
    // inside a group is deterministic.
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size();) {
      std::size_t j = i;
      while (j < keyed.size() && keyed[j].first == keyed[i].first) ++j;
      for (int pass = 0; pass < 2; ++pass)
        for (std::size_t a = i; a < j; ++a)
          for (std::size_t b = a + 1; b < j; ++b) {
            const int x = keyed[a].second, y = keyed[b].second;
            if (partner_[static_cast<std::size_t>(x)] >= 0 || partner_[static_cast<std::size_t>(y)] >= 0) continue;
            if (pass == 0 && !Opposite(x, y)) continue;
            partner_[static_cast<std::size_t>(x)] = y;
            partner_[static_cast<std::size_t>(y)] = x;
          }
      i = j;
    }
  }

  // Called only for edges with equal keys. A's start equal to b's end then means they run in
  // opposite directions.
  bool Opposite(int a, int b) const {
    const BorderEdge& x = edges_[static_cast<std::size_t>(a)];
    const BorderEdge& y = edges_[static_cast<std::size_t>(b)];
    const TmvPoint& p = Position(x, false);
    const TmvPoint& q = Position(y, true);
    return p.x == q.x && p.y == q.y && p.z == q.z;
  }

  // The edge `step` places further along the same loop (wrapped).
  int Along(int e, int step) const {
    const BorderEdge& edge = edges_[static_cast<std::size_t>(e)];
    // The double modulo keeps negative steps in range: Index 0, step -1, LoopSize 5 gives (-1 + 5)
    // % 5 = 4.
    const int i = ((edge.Index + step) % edge.LoopSize + edge.LoopSize) % edge.LoopSize;
    // e - Index is the loop's first edge in edges_.
    return e - edge.Index + i;
  }

  // The maximal run through the pair (e, q): extended forward and backward along e's
  // loop while the partners continue along q's loop, each edge used once.
  TzvSeam Grow(int e, int q) {
    const bool sameWay = !Opposite(e, q);
    // If the partner runs the other way, a step forward on e's loop is a step backward on q's
    // loop.
    const int partnerStep = sameWay ? 1 : -1;
    std::vector<int> run{e}, partners{q};
    assigned_[static_cast<std::size_t>(e)] = assigned_[static_cast<std::size_t>(q)] = true;
    // Next extends the run only if its partner is exactly the edge expected next on q's loop and
    // both are still free. The assigned checks stop a seam that goes all the way round a loop when
    // it comes back to e.
    const auto extends = [&](int next, int expected) {
      const int p = partner_[static_cast<std::size_t>(next)];
      return p >= 0 && p == expected && next != p && !assigned_[static_cast<std::size_t>(next)] &&
             !assigned_[static_cast<std::size_t>(p)];
    };
    for (;;) {
      const int next = Along(run.back(), 1);
      if (!extends(next, Along(partners.back(), partnerStep))) break;
      run.push_back(next);
      partners.push_back(partner_[static_cast<std::size_t>(next)]);
      assigned_[static_cast<std::size_t>(next)] = assigned_[static_cast<std::size_t>(partners.back())] = true;
    }
    std::vector<int> before, beforePartners;
    // The backward walk starts from the original first pair, because the forward loop has only
    // appended to run.
    for (int first = run.front(), firstPartner = partners.front();;) {
      const int previous = Along(first, -1);
      if (!extends(previous, Along(firstPartner, -partnerStep))) break;
      first = previous;
      firstPartner = partner_[static_cast<std::size_t>(previous)];
      before.push_back(first);
      beforePartners.push_back(firstPartner);
      assigned_[static_cast<std::size_t>(first)] = assigned_[static_cast<std::size_t>(firstPartner)] = true;
    }
    // Before holds the edges nearest first, so it is reversed when prepended: before = [e-1, e-2]
    // makes run [e-2, e-1, e, ...].
    run.insert(run.begin(), before.rbegin(), before.rend());
    partners.insert(partners.begin(), beforePartners.rbegin(), beforePartners.rend());
    if (!sameWay) std::reverse(partners.begin(), partners.end());  // into their loop's walking order

    TzvSeam seam;
    seam.SameWay = sameWay;
    seam.Sides[0] = Side(run);
    seam.Sides[1] = Side(partners);
    const auto order = [&](const std::vector<int>& side) {
      const BorderEdge& f = edges_[static_cast<std::size_t>(side.front())];
      return std::make_tuple(f.Piece, f.Loop, f.Index);
    };
    // The tuple comparison picks the side by piece, then loop, then first edge index, whichever
    // edge the search started from.
    if (order(partners) < order(run)) std::swap(seam.Sides[0], seam.Sides[1]);
    const TzvSeamSide& side = seam.Sides[0];
    // Length3D is summed over Sides[0] only; the other side has the same 3D points.
    for (std::size_t i = 1; i < side.Nodes.size(); ++i)
      seam.Length3D += Distance(Node(side.Piece, side.Nodes[i - 1])->Position, Node(side.Piece, side.Nodes[i])->Position);
    return seam;
  }

  // A side from its edges in walking order.
  TzvSeamSide Side(const std::vector<int>& run) const {
    TzvSeamSide side;
    const BorderEdge& first = edges_[static_cast<std::size_t>(run.front())];
    side.Piece = first.Piece;
    side.Loop = first.Loop;
    side.Nodes.push_back(first.From);
    for (int e : run) side.Nodes.push_back(edges_[static_cast<std::size_t>(e)].To);
    for (std::size_t i = 1; i < side.Nodes.size(); ++i) {
      const TmvPoint a = Node(side.Piece, side.Nodes[i - 1])->FlatPosition();
      const TmvPoint b = Node(side.Piece, side.Nodes[i])->FlatPosition();
      side.FlatLength += std::hypot(b.x - a.x, b.y - a.y);
    }
    return side;
  }

  // A reference to the caller's vector, so the builder must not outlive FindSeams's argument.
  const std::vector<const TzvMESHFlatMesh*>& pieces_;
  std::vector<BorderEdge> edges_;
  // Holds the paired edge index, or -1 for an edge with no partner.
  std::vector<int> partner_;
  std::vector<bool> assigned_;
};

}  // namespace

std::vector<TzvSeam> FindSeams(const std::vector<const TzvMESHFlatMesh*>& pieces) {
  // The builder is a temporary, so its state never carries over from one call to the next.
  return SeamBuilder(pieces).Build();
}

double TotalSeamLength(const std::vector<TzvSeam>& seams) {
  double total = 0.0;
  // Gives 0 for no seams.
  for (const TzvSeam& seam : seams) total += seam.Length3D;
  return total;
}
